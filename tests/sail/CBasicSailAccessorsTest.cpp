// The sail's plain accessors and options: which setters invalidate the derived
// geometry, which only flag the sail, which only redraw it and which mark nothing, and
// the forced update.
#include "sail/CBasicSail.h"

#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The four outcomes a setter can have, as the checks further down read them. Cascade raises the
// geometry flag and also marks the sections and the basic leech; GeomFlag raises the geometry flag
// alone; ViewOnly raises just the view flag; Nothing leaves all of these down. No kind expects the
// geometry and view flags together.
enum class Marks { Cascade, GeomFlag, ViewOnly, Nothing };

struct Setter {
    // Printed with each failed expectation, since the loop would not otherwise tell which row
    // failed. A suffix in brackets separates rows that call one setter with different arguments.
    const char* name;
    std::function<void(CBasicSail&)> call;
    Marks marks;
};

// Cast from plain numbers. The table's rows marked as unchanged rely on a new sail having leech
// style 0 and luff type 1.
constexpr auto kStraight = static_cast<LeechStyle_t>(0);
constexpr auto kSmooth = static_cast<LeechStyle_t>(1);
constexpr auto kHollow = static_cast<LeechStyle_t>(2);

} // namespace

// Runs each row on its own sail: the flags are lowered, one setter is called, and the flags it
// raised are compared with the row's kind.
TEST(CBasicSailAccessorsTest, SettersMarkTheSailAsTheirKindAsks)
{
    // Some outcomes depend on the argument. SetLuffType marks nothing when given the type the sail
    // already has, kSmooth, but cascades for kHollow. SetLeechStyle raises the geometry flag even
    // for an unchanged style, and SetLeechHollow does so even for segment 7, which the sail does
    // not have.
    const Setter setters[] = {
        {"SetTackHeight", [](CBasicSail& s) { s.SetTackHeight(5000.0); }, Marks::Cascade},
        {"SetLuffLength", [](CBasicSail& s) { s.SetLuffLength(1000000, false); }, Marks::Cascade},
        {"SetGaffDiagonal", [](CBasicSail& s) { s.SetGaffDiagonal(900000, false); }, Marks::Cascade},
        {"SetHeadBoardHeight", [](CBasicSail& s) { s.SetHeadBoardHeight(30000); }, Marks::GeomFlag},
        {"SetHeadBoardAngle", [](CBasicSail& s) { s.SetHeadBoardAngle(80.0); }, Marks::GeomFlag},
        {"SetDiagIncHeadBoard", [](CBasicSail& s) { s.SetDiagIncHeadBoard(false); }, Marks::GeomFlag},
        {"SetGaffTwist", [](CBasicSail& s) { s.SetGaffTwist(3.0); }, Marks::GeomFlag},
        {"SetSheetingAngle", [](CBasicSail& s) { s.SetSheetingAngle(7.0); }, Marks::GeomFlag},
        {"SetSheetingPosition", [](CBasicSail& s) { s.SetSheetingPosition(0.5); }, Marks::GeomFlag},
        {"SetIsFisherman", [](CBasicSail& s) { s.SetIsFisherman(true); }, Marks::GeomFlag},
        {"SetUseTackAngle", [](CBasicSail& s) { s.SetUseTackAngle(true); }, Marks::GeomFlag},
        {"SetFootCurve", [](CBasicSail& s) { s.SetFootCurve(CSailSection(&s, 5.0, 40.0, 0, 0, 0, 0, 0)); }, Marks::GeomFlag},
        {"SetLuffRope", [](CBasicSail& s) { s.SetLuffRope(3000); }, Marks::ViewOnly},
        {"SetSetback", [](CBasicSail& s) { s.SetSetback(2000); }, Marks::ViewOnly},
        {"Set3DScale", [](CBasicSail& s) { s.Set3DScale(2.0); }, Marks::ViewOnly},
        {"SetHeadPointByLeech", [](CBasicSail& s) { s.SetHeadPointByLeech(true); }, Marks::Nothing},
        {"SetSpinLeechPerp", [](CBasicSail& s) { s.SetSpinLeechPerp(false); }, Marks::Nothing},
        {"SetCunninghamHeight", [](CBasicSail& s) { s.SetCunninghamHeight(3.0); }, Marks::Nothing},
        {"SetFinihsedDiagonal", [](CBasicSail& s) { s.SetFinihsedDiagonal(800000); }, Marks::Nothing},
        {"SetLuffHollow", [](CBasicSail& s) { s.SetLuffHollow({0.02}); }, Marks::Cascade},
        {"SetLuffType (changed)", [](CBasicSail& s) { s.SetLuffType(kHollow); }, Marks::Cascade},
        {"SetHeadBoardWidth", [](CBasicSail& s) { s.SetHeadBoardWidth(25000, false); }, Marks::Cascade},
        {"SetLeechStyle", [](CBasicSail& s) { s.SetLeechStyle(kSmooth); }, Marks::GeomFlag},
        {"SetLeechStyle (same)", [](CBasicSail& s) { s.SetLeechStyle(kStraight); }, Marks::GeomFlag},
        {"SetLeechHollow", [](CBasicSail& s) { s.SetLeechHollow(0, 0.1); }, Marks::GeomFlag},
        {"SetLeechHollow (no segment)", [](CBasicSail& s) { s.SetLeechHollow(7, 0.1); }, Marks::GeomFlag},
        {"SetLeechHollowAbs", [](CBasicSail& s) { s.SetLeechHollowAbs(0, 500); }, Marks::GeomFlag},
        {"SetNumLeechSegments", [](CBasicSail& s) { s.SetNumLeechSegments(4); }, Marks::Nothing},
        {"SetLuffType (same)", [](CBasicSail& s) { s.SetLuffType(kSmooth); }, Marks::Nothing},
        {"SetClewPosByLeech", [](CBasicSail& s) { s.SetClewPosByLeech(false); }, Marks::Nothing},
        {"SetUsingFinishedLengths", [](CBasicSail& s) { s.SetUsingFinishedLengths(true); }, Marks::Nothing},
        {"SetHeadParallelSection", [](CBasicSail& s) { s.SetHeadParallelSection(true); }, Marks::Nothing},
        {"SetGaffSpreadSection", [](CBasicSail& s) { s.SetGaffSpreadSection(true); }, Marks::Nothing},
        {"SetUseForeAftMaxHandleLength", [](CBasicSail& s) { s.SetUseForeAftMaxHandleLength(true); }, Marks::Nothing},
        {"SetUseAutoTopBatten", [](CBasicSail& s) { s.SetUseAutoTopBatten(true); }, Marks::Nothing},
        {"SetUseRollerReefing", [](CBasicSail& s) { s.SetUseRollerReefing(true); }, Marks::Nothing},
        {"SetIsCunningHamHeightAbs", [](CBasicSail& s) { s.SetIsCunningHamHeightAbs(true); }, Marks::Nothing},
        {"SetDetailPatchesUseAbs", [](CBasicSail& s) { s.SetDetailPatchesUseAbs(true); }, Marks::Nothing},
        {"SetCodeZeroSail", [](CBasicSail& s) { s.SetCodeZeroSail(true); }, Marks::Nothing},
        {"SetSailglanceExport", [](CBasicSail& s) { s.SetSailglanceExport(true); }, Marks::Nothing},
        {"SetShowStarboardTack", [](CBasicSail& s) { s.SetShowStarboardTack(true); }, Marks::Nothing},
        {"SetTrimStripeWidth", [](CBasicSail& s) { s.SetTrimStripeWidth(3000); }, Marks::Nothing},
        {"SetRasterOutputBackgroundColourPanel",
         [](CBasicSail& s) { s.SetRasterOutputBackgroundColourPanel(colourRef(0.5, 0.5, 0.5)); }, Marks::Nothing},
        {"ShowSurface", [](CBasicSail& s) { s.ShowSurface(false); }, Marks::Nothing},
        {"SetSelInfo", [](CBasicSail& s) { s.SetSelInfo({2, 1, -1}); }, Marks::Nothing},
    };
    for (const Setter& setter : setters) {
        // A fresh sail for each row keeps one setter's value or marks from reaching the next, and
        // gives the unchanged rows their starting values.
        CBasicSail sail;
        // The flags go down before the call, so that one found raised afterwards is the setter's
        // work. The basic leech is not lowered here, so rows other than Cascade also need it to be
        // unmarked already.
        sail.SetGeomDirty(false);
        sail.SetViewDirty(false);
        for (CSailSection* section : sail.GetSections())
            section->SetDirty(false);
        setter.call(sail);
        // The foot section is the sample for all the sections.
        const bool sectionsDirty = sail.GetFootSection().IsDirty();
        EXPECT_EQ(sail.IsGeomDirty(), setter.marks == Marks::Cascade || setter.marks == Marks::GeomFlag) << setter.name;
        // A full marking reaches the sections and the basic leech as well.
        EXPECT_EQ(sectionsDirty, setter.marks == Marks::Cascade) << setter.name;
        EXPECT_EQ(sail.IsBasicLeechDirty(), setter.marks == Marks::Cascade) << setter.name;
        // A Cascade row also expects the view flag to stay down: invalidating the geometry does
        // not raise it.
        EXPECT_EQ(sail.IsViewDirty(), setter.marks == Marks::ViewOnly) << setter.name;
    }
}

// Passing false still sets the flag. The first expectation shows it down beforehand, so the true
// read at the end comes from the call.
TEST(CBasicSailAccessorsTest, ForceUpdateIsSetWhateverTheArgument)
{
    CBasicSail sail;
    EXPECT_FALSE(sail.GetForceUpdate());
    sail.SetForceUpdate(false);
    EXPECT_TRUE(sail.GetForceUpdate());
}

TEST(CBasicSailAccessorsTest, ACopiedWindowGroupHasItsOwnWindows)
{
    CBasicSail sail;
    SailWindowLinkGroup group;
    EXPECT_EQ(group.m_material, 0);
    EXPECT_FALSE(group.m_ply);
    group.m_windows = {2, 5};
    sail.GetWindowLinks().push_back(group);
    // Changes the local group after it was stored. The sail's copy must still hold 2 and 5,
    // without the 7.
    group.m_windows.push_back(7);
    EXPECT_EQ(sail.GetWindowLinks()[0].m_windows, (std::vector<int>{2, 5}));
}

// Valid bars are 0 to 2. Reading an unset bar or one past the end gives an empty name and 0.0.
TEST(CBasicSailAccessorsTest, CustomMeasureBarsHoldThreeNamedValues)
{
    CBasicSail sail;
    // Start values that differ from the empty result, so the first read must really overwrite
    // both.
    CString name = "x";
    double value = 1.0;
    sail.GetCustomMeasureBarData(2, name, value);
    EXPECT_EQ(name, "");
    EXPECT_EQ(value, 0.0);
    sail.SetCustomMeasureBarData(2, "Mid girth", 4.5);
    sail.SetCustomMeasureBarData(3, "Beyond", 9.0); // no fourth bar: nothing stored
    sail.GetCustomMeasureBarData(2, name, value);
    EXPECT_EQ(name, "Mid girth");
    EXPECT_EQ(value, 4.5);
    // Both variables still hold bar 2's name and 4.5 here, so this read shows that an index past
    // the end clears the outputs instead of leaving them untouched.
    sail.GetCustomMeasureBarData(3, name, value);
    EXPECT_EQ(name, "");
    EXPECT_EQ(value, 0.0);
}
