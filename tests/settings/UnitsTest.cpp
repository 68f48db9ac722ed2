/*
 * Pins down how GlobalSettings converts between model units, 100000 to the metre, and the lengths,
 * areas, loads and texts a user sees. The tests set a unit on the fixture's m_settings and then
 * call converters that take their scale from that stored unit, unless a unit is passed in. DXF
 * lengths follow a unit of their own. Unit values outside the known ones are fed in too, so a
 * changed table or fallback shows up here.
 */
#include "geometry/GeomUtil.h"
#include "settings/GlobalSettings.h"
#include "settings/Units.h"

#include "support/DataFolderScope.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

class UnitsTest : public testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so this scope is in place
    // before the settings are constructed and outlasts them.
    testsupport::DataFolderScope m_data;
    GlobalSettings m_settings;
};

// A foot is 30480 model units, whose square is 929030400; the table holds the next double above
// it. The comparison is exact, so replacing the entry with the plain square fails here.
TEST_F(UnitsTest, TheSquareFootIsOneDoubleStepAboveThirtyFourEightyThousandSquared)
{
    const double squareFoot = UnitTables::kModelAreaPerUnitArea[GlobalSettings::UNITS_FT];
    EXPECT_NE(squareFoot, 929030400.0);
    EXPECT_EQ(squareFoot, std::nextafter(929030400.0, std::numeric_limits<double>::infinity()));
}

// The expected values follow floor(x + 0.5) on the scaled length: 0.125 mm is 12.5 units and gives
// 13, while -12.5 gives floor(-12.0) = -12. std::round would give -13 there.
TEST_F(UnitsTest, LengthsRoundHalfUpIntoModelUnits)
{
    struct Case {
        GlobalSettings::UiUnits_t unit;
        double value;
        int model;
    };
    const Case cases[] = {
        {GlobalSettings::UNITS_M, 1.0, 100000},
        {GlobalSettings::UNITS_MM, 0.125, 13},  // 12.5 goes up
        {GlobalSettings::UNITS_MM, -0.125, -12}, // -12.5 goes up too
        {GlobalSettings::UNITS_MM, -0.127, -13}, // -12.7 rounds, it is not truncated
        {GlobalSettings::UNITS_MM, 0.127, 13},
        {GlobalSettings::UNITS_CM, 1.5, 1500},
        {GlobalSettings::UNITS_FT, 1.0, 30480},
        {GlobalSettings::UNITS_IN, 2.0, 5080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m_settings.SetUiUnits(c.unit);
        EXPECT_EQ(m_settings.FromUiUnits(c.value), c.model);
        EXPECT_EQ(m_settings.FromUiUnits(c.unit, c.value), c.model);
    }
    // An unknown unit passed as an argument yields zero, unlike one stored through SetUiUnits,
    // where small lengths fall back to metres.
    EXPECT_EQ(m_settings.FromUiUnits(static_cast<GlobalSettings::UiUnits_t>(5), 1.0), 0);
}

// A negative fraction below the half rounds away from zero, and a length beyond the
// int range saturates as GeomUtil::FromMeters does instead of wrapping.
TEST_F(UnitsTest, LengthsRoundHalfUpBelowZeroAndSaturateBeyondTheIntRange)
{
    m_settings.SetUiUnits(GlobalSettings::UNITS_MM);
    EXPECT_EQ(m_settings.FromUiUnits(-0.127), -13);
    EXPECT_EQ(m_settings.FromUiUnits(Point3d(-0.127, 0.127, -0.125)), Point3i(-13, 13, -12));
    m_settings.SetUiUnits(GlobalSettings::UNITS_M);
    // 30000 m is 3e9 model units, above INT_MAX at 2147483647. The limit must be applied before
    // the cast, since converting an out-of-range double to int is undefined.
    EXPECT_EQ(m_settings.FromUiUnits(30000.0), INT_MAX);
    EXPECT_EQ(m_settings.FromUiUnits(-30000.0), INT_MIN);
    EXPECT_EQ(m_settings.FromUiUnits(30000.0), GeomUtil::FromMeters(30000.0));
    EXPECT_EQ(m_settings.FromUiUnits(GlobalSettings::UNITS_M, 30000.0), INT_MAX);
    EXPECT_EQ(m_settings.FromUiUnits(Point3d(30000.0, -30000.0, 1.0)), Point3i(INT_MAX, INT_MIN, 100000));
    // The small unit that goes with metres is the millimetre, 100 model units, so 3.0e7 comes to
    // 3e9 as well.
    EXPECT_EQ(m_settings.FromUiUnitsSmall(3.0e7), INT_MAX);
    // NaN compares false with both limits, so range checks alone would let it through to the cast.
    EXPECT_EQ(m_settings.FromUiUnits(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_F(UnitsTest, TwoDimensionalPointsAreNotRoundedButThreeDimensionalOnesAre)
{
    const Point2d flat = m_settings.FromUiUnits(Point2d(0.333, 0.5));
    // No unit has been set yet, so this relies on metres being the default. Repeating the product
    // gives the identical double for an exact comparison.
    EXPECT_EQ(flat.x, 0.333 * 100000.0);
    EXPECT_EQ(flat.y, 50000.0);
    m_settings.SetUiUnits(GlobalSettings::UNITS_MM);
    const Point3i solid = m_settings.FromUiUnits(Point3d(0.333, 0.125, -0.125));
    EXPECT_EQ(solid.x, 33);
    EXPECT_EQ(solid.y, 13);
    EXPECT_EQ(solid.z, -12);
}

// The number is padded to four characters before the unit is appended, so 1.5 gains a leading
// blank and 0.15 does not.
TEST_F(UnitsTest, TextsCarryTheUnitWithoutASpaceAndPadToWidthFour)
{
    struct Case {
        GlobalSettings::UiUnits_t unit;
        double model;
        const char* text;
        const char* smallText;
    };
    const Case cases[] = {
        {GlobalSettings::UNITS_M, 123456, "1.235m", "1234.6mm"},
        {GlobalSettings::UNITS_MM, 150, " 1.5mm", " 1.5mm"},
        {GlobalSettings::UNITS_CM, 150, "0.15cm", " 1.5mm"},
        {GlobalSettings::UNITS_FT, 30480, "1.000Ft", "12.00In"},
        {GlobalSettings::UNITS_IN, 2540, "1.00In", "1.00In"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_settings.SetUiUnits(c.unit);
        EXPECT_EQ(m_settings.ToUiUnitStr(c.model), c.text);
        EXPECT_EQ(m_settings.ToUiUnitSmallStr(c.model), c.smallText);
    }
}

TEST_F(UnitsTest, AreasShowInSquareMetresOrSquareFeetWithTheWindows1252SuperscriptTwo)
{
    m_settings.SetUiUnits(GlobalSettings::UNITS_CM);
    EXPECT_EQ(m_settings.GetUiUnitSqrStr(), "m\xB2");
    EXPECT_EQ(m_settings.ToUiUnitSqrStr(2.5e10), "2.500m\xB2");

    m_settings.SetUiUnits(GlobalSettings::UNITS_FT);
    EXPECT_EQ(m_settings.GetUiUnitSqrStr(), "Ft\xB2");
    // Dividing by the slightly larger table value leaves a hair under 1, which three decimals
    // still print as 1.000.
    EXPECT_LT(m_settings.ToUiUnitsSqr(929030400.0), 1.0);
    EXPECT_EQ(m_settings.ToUiUnitSqrStr(929030400.0), "1.000Ft\xB2");
    // The superscript is a single byte here; in UTF-8 it would take two and the length would be 4.
    EXPECT_EQ(m_settings.GetUiUnitSqrStr().GetLength(), 3);
}

TEST_F(UnitsTest, AUnitOutsideTheTablesFallsBackAsStated)
{
    m_settings.SetUiUnits(static_cast<GlobalSettings::UiUnits_t>(9));
    EXPECT_EQ(m_settings.GetUiUnitPrecision(), 4);
    EXPECT_EQ(m_settings.GetUiUnitSmallStr(), "m");
    EXPECT_EQ(m_settings.GetUiUnitSqrStr(), "m\xB2");
    EXPECT_EQ(m_settings.ToUiUnitsSqr(12.5), 12.5);
    EXPECT_EQ(m_settings.FromUiUnitsSqr(12.5), 12.5);
    EXPECT_EQ(m_settings.ToUiUnitsSmall(100000.0), 1.0);
    EXPECT_EQ(m_settings.FromUiUnitsSmall(1.0), 100000);
}

// Feet are set only to show they have no influence: 250 model units at 100 per millimetre give
// 2.5.
TEST_F(UnitsTest, DXFConversionsUseTheDXFUnitNotTheUserUnit)
{
    m_settings.SetUiUnits(GlobalSettings::UNITS_FT);
    EXPECT_EQ(m_settings.GetDXFUnits(), GlobalSettings::UNITS_MM);
    EXPECT_EQ(m_settings.ToDXFUnits(250), 2.5);
    const Point3d p = m_settings.ToDXFUnits(Point3i(100, 200, -300));
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.z, -3.0);
    EXPECT_EQ(m_settings.FromDXFUnits(Point2d(0.125, 1.0)).x, 12.5);
}

// A tonne counts as 9810 N and a kilogram as 9.81 N, so 98.1 N shows as 10.
TEST_F(UnitsTest, LoadsConvertThroughNewtons)
{
    struct Case {
        GlobalSettings::LoadUnit_t unit;
        double newtons;
        double shown;
        const char* text;
        const char* shortText;
    };
    const Case cases[] = {
        {GlobalSettings::LOAD_NEWTON, 5.0, 5.0, "Newton", "N"},
        {GlobalSettings::LOAD_TONNE, 9810.0, 1.0, "Tonne", "t"},
        {GlobalSettings::LOAD_KG, 98.1, 10.0, "Kg", "Kg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_settings.SetLoadOutputUnit(c.unit);
        EXPECT_DOUBLE_EQ(m_settings.ToUILoadUnit(c.newtons, 1.0), c.shown);
        EXPECT_DOUBLE_EQ(m_settings.FromUILoadUnit(c.shown, 1.0), c.newtons);
        EXPECT_EQ(m_settings.GetUILoadUnitStr(), c.text);
        EXPECT_EQ(m_settings.GetUILoadUnitStrShort(), c.shortText);
    }
    m_settings.SetLoadOutputUnit(GlobalSettings::LOAD_GPA);
    EXPECT_DOUBLE_EQ(m_settings.ToUILoadUnit(2e9, 4.0), 0.5); // a stress over the given area
    m_settings.SetLoadOutputUnit(static_cast<GlobalSettings::LoadUnit_t>(7));
    EXPECT_EQ(m_settings.ToUILoadUnit(3.0, 1.0), 3.0);
    EXPECT_EQ(m_settings.GetUILoadUnitStr(), "");
}

} // namespace
