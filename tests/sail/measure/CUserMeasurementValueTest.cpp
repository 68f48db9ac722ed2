// User measurements measured on a sail: where their points lie, straight, over the
// surface and to an edge, out to the luff rope, and drawn as the surface path.
#include "sail/measure/CUserMeasurement.h"

#include "TestSails.h"
#include "geometry/curves/BezierCurve.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "sail/measure/CUserPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/LineLists.h"
#include "support/GlFixture.h"
#include "support/Points.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <vector>

namespace {

using testsails::kH;
using testsails::kW;
constexpr int kRope = 2000;

using testsupport::Str;

// The rectangle kW x kH in y = 0 as a main: luff up x = 0, leech up x = kW; with a
// library of points on it (main group) that the test removes again.
struct Rectangle {
    CBasicSail sail;
    // The points go into the library of the global settings because a measurement knows them by
    // name only and GetValue is given no library.
    CUserMeasurementLib& lib = GetGlobalSettings()->GetUserMeasurementLib();
    // Both vectors remember what this fixture added, so the destructor removes exactly that and
    // leaves other entries of the shared library alone.
    std::vector<CUserPoint*> points;
    std::vector<CUserMeasurement*> measures;

    Rectangle()
    {
        // The outline and the surface are built separately from the same size, so a point on an
        // edge also lies on the surface.
        testsails::MakeStraightMain(sail, kW, kH, kW);
        surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
        Add(new CUserPoint("L25", EdgeEnum::Luff, 25.0));
        Add(new CUserPoint("L50", EdgeEnum::Luff, 50.0));
        Add(new CUserPoint("L75", EdgeEnum::Luff, 75.0));
        Add(new CUserPoint("E50", EdgeEnum::Leech, 50.0));
        Add(new CUserPoint("E75", EdgeEnum::Leech, 75.0));
    }
    // Each pointer has to leave the global list before its object is deleted, or later tests would
    // find dangling entries there.
    ~Rectangle()
    {
        auto& pl = lib.GetPointList(CBasicSail::Main);
        for (CUserPoint* p : points) {
            // The search relies on the entry still being in the list. A test must not remove one
            // itself, because erasing at end() is undefined.
            pl.erase(std::find(pl.begin(), pl.end(), p));
            delete p;
        }
        auto& ml = lib.GetMeasureList(CBasicSail::Main);
        for (CUserMeasurement* m : measures) {
            ml.erase(std::find(ml.begin(), ml.end(), m));
            delete m;
        }
    }
    CUserPoint* Add(CUserPoint* p)
    {
        lib.GetPointList(CBasicSail::Main).push_back(p);
        points.push_back(p);
        return p;
    }
    CUserMeasurement* Add(CUserMeasurement* m)
    {
        lib.GetMeasureList(CBasicSail::Main).push_back(m);
        measures.push_back(m);
        return m;
    }
};

TEST(CUserPointTest, PositionsAlongTheEdgesFromEitherEndAndClamped)
{
    Rectangle r;
    struct Case {
        CUserPoint point;
        Point3i at;
    };
    // A percentage counts from the base corner: 25 from the tack is z = 150000 on a luff of
    // 600000, and from the throat or the head 600000 - 150000 = 450000. Values beyond 100 or below
    // 0 stop at the ends of the edge. An edge number without a name gives the origin.
    const Case cases[] = {
        {CUserPoint("a", EdgeEnum::Luff, 25.0), Point3i(0, 0, 150000)},
        {CUserPoint("b", EdgeEnum::Luff, 25.0, false, CornerEnum::Throat), Point3i(0, 0, 450000)},
        {CUserPoint("c", EdgeEnum::Luff, 25.0, false, CornerEnum::HeadFwd), Point3i(0, 0, 450000)},
        {CUserPoint("d", EdgeEnum::Luff, 120000.0, true, CornerEnum::Tack), Point3i(0, 0, 120000)},
        {CUserPoint("e", EdgeEnum::Luff, 150.0), Point3i(0, 0, kH)},
        {CUserPoint("f", EdgeEnum::Luff, -10.0), Point3i(0, 0, 0)},
        {CUserPoint("g", EdgeEnum::Leech, 50.0), Point3i(kW, 0, 300000)},
        {CUserPoint("h", EdgeEnum::Leech, 50000.0, true, CornerEnum::HeadAft), Point3i(kW, 0, kH - 50000)},
        {CUserPoint("i", EdgeEnum::Foot, 10.0, false, CornerEnum::Clew), Point3i(kW - 30000, 0, 0)},
        {CUserPoint("j", static_cast<EdgeEnum::EdgeType>(9), 10.0), Point3i(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(testsupport::Within(c.point.GetSailPosition(&r.sail), c.at, 2.0))
            << c.point.GetName().GetString() << " " << Str(c.point.GetSailPosition(&r.sail));
    // Without a sail the position is the origin, which cannot be told from a real point at the
    // tack.
    EXPECT_EQ(CUserPoint(EdgeEnum::Luff, 50.0).GetSailPosition(nullptr), Point3i(0, 0, 0));

    // A reserved point is the measure's girth point.
    Point3i q, h, t, u;
    r.sail.GetMeasure().GetGirthLeechPoints(q, h, t, u);
    EXPECT_EQ(CUserPoint(CUserPoint::HalfLeechPoint).GetSailPosition(&r.sail), h);
    // A number that stands for no reserved point gives the origin too.
    EXPECT_EQ(CUserPoint(static_cast<CUserPoint::FIXED_POINT_TYPE>(7)).GetSailPosition(&r.sail), Point3i(0, 0, 0));
}

TEST(CUserMeasurementValueTest, StraightSurfaceAndToEdgeMeasurements)
{
    Rectangle r;
    struct Case {
        const char* what;
        CUserMeasurement m;
        double value;
        double tolerance;
    };
    // L25 and L75 lie at z = 150000 and 450000, so they are 300000 apart. The straight distance
    // has to be exact, while a path over the surface may be off by 30. A point that is not found,
    // or an edge without curves, gives 0.
    const Case cases[] = {
        {"straight up the luff", CUserMeasurement("m", "L25", "L75", true), 300000.0, 0.0},
        {"over the flat surface", CUserMeasurement("m", "L25", "L75", false), 300000.0, 30.0},
        {"across the sail", CUserMeasurement("m", "L50", "E50", false), kW, 30.0},
        {"to the luff curve", CUserMeasurement("m", "E75", EdgeEnum::Luff), kW, 30.0},
        {"missing second point", CUserMeasurement("m", "L25", "Nowhere", true), 0.0, 0.0},
        {"missing first point", CUserMeasurement("m", "Nowhere", EdgeEnum::Luff), 0.0, 0.0},
        {"edge without curves", CUserMeasurement("m", "L25", static_cast<EdgeEnum::EdgeType>(7)), 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.m.GetValue(&r.sail, true), c.value, c.tolerance) << c.what;
    EXPECT_EQ(CUserMeasurement("m", "L25", "L75", true).GetValue(nullptr, true), 0.0);

    // A line cut short after its point-to-edge flag leaves a straight measurement
    // marked as point-to-edge too: it is measured straight between its two points.
    CUserMeasurement both("m", "L25", "L75", true);
    // FromStr fails at the missing edge but has already set the flag, and it does not undo that.
    // An object whose FromStr returned false is therefore not in its former state.
    ASSERT_FALSE(both.FromStr("Ver1 m 1 L25"));
    ASSERT_TRUE(both.GetStraight() && both.GetToCurve());
    // The two point names are still L25 and L75, so the result is again 450000 - 150000.
    EXPECT_EQ(both.GetValue(&r.sail, true), 300000.0);
}

TEST(CUserMeasurementValueTest, ALuffEndIsCarriedOutToTheLuffRope)
{
    Rectangle r;
    r.sail.SetLuffRope(kRope);
    const CUserMeasurement across("m", "L50", "E50", false);
    const CUserMeasurement backwards("m", "E50", "L50", false);
    const CUserMeasurement toLuff("m", "E50", EdgeEnum::Luff);
    const CUserMeasurement leechOnly("m", "E50", "E75", true);
    // One end lies on the luff, so the rope's 2000 is added once to the width, whichever end comes
    // first and also when the luff is the edge measured to.
    EXPECT_NEAR(across.GetValue(&r.sail, true), kW + kRope, 30.0);
    EXPECT_NEAR(backwards.GetValue(&r.sail, true), kW + kRope, 30.0);
    EXPECT_NEAR(toLuff.GetValue(&r.sail, true), kW + kRope, 30.0);
    // With false as the second argument the luff rope is left out.
    EXPECT_NEAR(across.GetValue(&r.sail, false), kW, 30.0);
    // Neither end touches the luff, so nothing is added: 75 less 50 percent of 600000 is 150000.
    EXPECT_NEAR(leechOnly.GetValue(&r.sail, true), 150000.0, 1e-9);
}

TEST(CUserMeasurementValueTest, TheSurfacePathGoesIntoTheLineListOnlyWhenMeasurable)
{
    Rectangle r;
    LineList3D lines;
    // The measurement is marked as straight, yet the lines follow the surface.
    CUserMeasurement("m", "L50", "E50", true).GetLines3D(&r.sail, lines);
    const int n = testsupport::SegmentCount(lines);
    ASSERT_GT(n, 0);
    // The path starts at the first point, L50, halfway up the luff. Only x and z of the first
    // vertex are compared.
    EXPECT_TRUE(testsupport::Within(Point3i(0, 0, 300000), Point3i(static_cast<int>(lines.GetData().front().x), 0,
                                                                  static_cast<int>(lines.GetData().front().z)),
                                    2.0));
    // With a missing point, and below without a sail, nothing is appended and what the list
    // already holds stays.
    CUserMeasurement("m", "L50", "Nowhere", true).GetLines3D(&r.sail, lines);
    CUserMeasurement("m", "L50", "E50", true).GetLines3D(nullptr, lines);
    EXPECT_EQ(testsupport::SegmentCount(lines), n);
}

TEST(CUserMeasurementClosestPointTest, ThreePassesOverTheParameterAndTheNearestCurve)
{
    // Evenly spaced control points on a line make the position proportional to the parameter, z =
    // 300000 t. The height 100000 is then t = 3/9, which is why it can be hit exactly.
    const Point3i up[4] = {Point3i(0, 0, 0), Point3i(0, 0, 100000), Point3i(0, 0, 200000), Point3i(0, 0, 300000)};
    const Point3i aft[4] = {Point3i(0, 0, 300000), Point3i(100000, 0, 300000), Point3i(200000, 0, 300000),
                            Point3i(300000, 0, 300000)};
    BezierCurve a, b;
    a.SetControlPoints(up);
    b.SetControlPoints(aft);
    // A ninth of the way is a sample of the first pass; beyond the ends the ends.
    EXPECT_EQ(CUserMeasurement::GetClosestPointOnCurve(a, Point3i(5000, 0, 100000)), Point3i(0, 0, 100000));
    EXPECT_EQ(CUserMeasurement::GetClosestPointOnCurve(a, Point3i(0, 0, 400000)), Point3i(0, 0, 300000));
    EXPECT_EQ(CUserMeasurement::GetClosestPointOnCurve(a, Point3i(0, 0, -5000)), Point3i(0, 0, 0));
    // In between samples the last pass's spacing (2/81 of the curve) bounds the miss.
    const Point3i between = CUserMeasurement::GetClosestPointOnCurve(a, Point3i(1000, 0, 123456));
    // The nearest sample is at most half a spacing away: half of 2/81 of 300000 is about 3704.
    EXPECT_NEAR(between.z, 123456, 300000.0 / 81);

    // The point tested is 10000 above the second curve but about 200000 from the first, so the
    // second has to win although it comes later in the list.
    std::list<BezierCurve*> curves{&a, &b};
    bool found = false;
    EXPECT_EQ(CUserMeasurement::GetClosestPointOnCurve(curves, Point3i(200000, 0, 310000), found),
              Point3i(200000, 0, 300000));
    EXPECT_TRUE(found);
    std::list<BezierCurve*> none;
    // The flag has to be cleared by the caller before the list form is used, since that form only
    // sets it.
    found = false;
    EXPECT_EQ(CUserMeasurement::GetClosestPointOnCurve(none, Point3i(1, 2, 3), found), Point3i(0, 0, 0));
    EXPECT_FALSE(found);
    found = true;
    CUserMeasurement::GetClosestPointOnCurve(none, Point3i(1, 2, 3), found);
    EXPECT_TRUE(found); // the list form never clears it

    Rectangle r;
    // Starting from true shows that the form taking a sail does clear the flag when the edge has
    // no curves.
    found = true;
    EXPECT_EQ(CUserMeasurement::GetClosestPointOnCurve(&r.sail, Point3i(1, 2, 3), static_cast<EdgeEnum::EdgeType>(8),
                                                       found),
              Point3i(0, 0, 0));
    EXPECT_FALSE(found);
    const Point3i onLuff = CUserMeasurement::GetClosestPointOnCurve(&r.sail, Point3i(100000, 0, 200000),
                                                                    EdgeEnum::Luff, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(onLuff.x, 0);
    // The nearest point is at the same height, but the search works on samples, so z may be off by
    // up to 3000 while x is exactly on the luff.
    EXPECT_NEAR(onLuff.z, 200000, 3000.0);
}

class UserMeasurementGl : public GlTest {};

TEST_F(UserMeasurementGl, DrawnAsOneRedStripOfTheSurfacePath)
{
    Rectangle r;
    const CUserMeasurement m("m", "L50", "E50", true);
    LineList3D lines;
    m.GetLines3D(&r.sail, lines);

    // Green is set first, so red segments prove that DrawGL chooses its own colour. The second
    // measurement lacks a point and has to draw nothing.
    const auto drawn = DrawnLineSegments([&] {
        glColor3f(0.0f, 1.0f, 0.0f);
        m.DrawGL(&r.sail);
        CUserMeasurement("m", "L50", "Nowhere", true).DrawGL(&r.sail);
    });
    // The segments are counted by colour, so a single entry means that nothing was drawn in green.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.begin()->first, (Rgb{1.0f, 0.0f, 0.0f}));
    // The count equals that of the first measurement's path alone, so the one that cannot be
    // measured added no segment.
    EXPECT_EQ(drawn.begin()->second, testsupport::SegmentCount(lines));
}

} // namespace
