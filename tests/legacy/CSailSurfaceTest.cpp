// The legacy sail's surface queries: depths and outline clamps by mode, distances and
// corner angles measured on the surface, girths, seams with the deepest station, and
// the plot points of battens, stripes, windows, the maker's mark and reefs.
#include "legacy/model/CSail.h"
#include "LegacySailFixture.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/model/CPanels.h"
#include "legacy/model/CShape.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// A complete sail (straight edges, tack at the origin, clew (150, 10), head (0, 400))
// whose surface is flat; it counts the offsets asked for.
template <class Base>
class FlatSail : public Base {
public:
    FlatSail() { legacysail::MakeComplete(*this); }
    void ComputeOffset(point3d& p, int mode) override
    {
        ++offsets;
        if (mode == 0)
            p.y = 0;
        else
            Base::ComputeOffset(p, mode);
    }
    int offsets = 0;
};

int CountCode(const CPlotPnts& points, char code)
{
    int n = 0;
    for (int i = 0; i < points.GetSize(); ++i)
        n += points.GetAt(i)->code == code ? 1 : 0;
    return n;
}

} // namespace

TEST(CSailSurfaceTest, OffsetClampsIntoTheOutlineAndTheLuffWinsWhenTheyCross)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    const point3d leechAt200 = sail.leech.PointAtHeight(200);
    point3d p{-30, 5, 200};
    sail.ComputeOffset(p, 0);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_EQ(p.z, 200);
    EXPECT_NEAR(p.y, 0, 1e-6) << "the section's depth at the luff";
    p = {500, 0, 200};
    sail.ComputeOffset(p, 0);
    EXPECT_NEAR(p.x, leechAt200.x, 1e-9);
    p = {40, 0, 200};
    sail.ComputeOffset(p, 0);
    EXPECT_GT(p.y, 1) << "a cambered section has depth inside";

    // Edge modes replace every coordinate.
    p = {40, 9, 200};
    sail.ComputeOffset(p, 1);
    EXPECT_NEAR(p.x, 0, 1e-9);
    p = {40, 9, 200};
    sail.ComputeOffset(p, 2);
    EXPECT_NEAR(p.x, leechAt200.x, 1e-9);
    p = {75, 9, 200};
    sail.ComputeOffset(p, 3);
    EXPECT_NEAR(p.x, 75, 0.01);
    EXPECT_NEAR(p.z, 5, 0.01);

    // A luff aft of the leech at some height: the luff's x wins.
    legacysail::SetStraight(sail.luff, {0, 0, 0}, {200, 0, 400});
    p = {10, 0, 300};
    sail.ComputeOffset(p, 0);
    EXPECT_NEAR(p.x, sail.luff.PointAtHeight(300).x, 1e-9);
}

TEST(CSailSurfaceTest, ConstrainToOutlineByMode)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    const point3d u = sail.luff.PointAtHeight(200);
    const point3d l = sail.leech.PointAtHeight(200);
    const struct {
        int mode;
        double x;
        double expectedX;
        int inside;
    } cases[] = {
        {0, 40, 40, 1},   {0, -5, u.x, 0},  {0, 500, l.x, 0}, // surface
        {1, 40, u.x, 0},  {1, 500, u.x, 0},                   // the luff, always
        {2, 40, l.x, 0},  {3, 40, 40, 1},                     // leech; foot at x
    };
    for (const auto& c : cases) {
        point3d p{c.x, 3, 200};
        int inside = -1;
        sail.ConstrainToOutline(p, inside, c.mode);
        EXPECT_NEAR(p.x, c.expectedX, 0.01) << c.mode << " " << c.x;
        EXPECT_EQ(inside, c.inside) << c.mode << " " << c.x;
        if (c.mode == 3)
            EXPECT_NEAR(p.z, 40 / 15.0, 0.01);
        else
            EXPECT_EQ(p.z, 200);
    }
}

TEST(CSailSurfaceTest, DistancesAlongTheSurface)
{
    FlatSail<CGenoaSail> flat;
    EXPECT_EQ(flat.GetGeoDistance({10, 0, 50}, {10, 0, 50}, 1, 0), 0);
    const point3d a{10, 0, 50};
    const point3d b{60, 0, 170};
    EXPECT_NEAR(flat.GetGeoDistance(a, b, 1, 0), Distance3(a, b), 1e-9);
    // Relaxing only with smooth set and mode 0: 21 offsets without it.
    flat.offsets = 0;
    flat.GetGeoDistance(a, b, 0, 0);
    EXPECT_EQ(flat.offsets, 21);
    flat.offsets = 0;
    flat.GetGeoDistance(a, b, 1, 1);
    EXPECT_EQ(flat.offsets, 21);

    // On a cambered sail the distance across is longer than the chord.
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    const point3d u = sail.luff.PointAtHeight(200);
    const point3d l = sail.leech.PointAtHeight(200);
    EXPECT_GT(sail.GetGeoDistance(u, l, 1, 0), Distance3(u, l) + 1);

    CPoly3 line;
    sail.BuildSurfaceLine(line, 7, u, l);
    ASSERT_EQ(line.GetSize(), 7);
    EXPECT_NEAR(line.GetAt(0).x, u.x, 1e-9);
    EXPECT_NEAR(line.GetAt(6).x, l.x, 1e-9);
    point3d mid = line.GetAt(3);
    const double depth = mid.y;
    sail.ComputeOffset(mid, 0);
    EXPECT_NEAR(depth, mid.y, 0.05);
}

TEST(CSailSurfaceTest, DistancesMayBeMeasuredWhileAnotherIsUnderWay)
{
    // A surface whose every depth asks for a distance of its own: each measure keeps
    // its points apart, so the outer one is still the flat distance.
    class NestingSail : public FlatSail<CGenoaSail> {
    public:
        void ComputeOffset(point3d& p, int mode) override
        {
            if (m_nested == 0) {
                ++m_nested;
                inner += GetGeoDistance({0, 0, 20}, {100, 0, 80}, 1, 0);
                --m_nested;
            }
            FlatSail<CGenoaSail>::ComputeOffset(p, mode);
        }
        double inner = 0;

    private:
        int m_nested = 0;
    };
    NestingSail sail;
    const point3d a{10, 0, 50};
    const point3d b{60, 0, 170};
    EXPECT_NEAR(sail.GetGeoDistance(a, b, 1, 0), Distance3(a, b), 1e-9);
    EXPECT_GT(sail.inner, 0);
}

TEST(CSailSurfaceTest, CornerAnglesMeasureBesideTheCorners)
{
    FlatSail<CGenoaSail> flat;
    flat.headAft = flat.head; // no head board
    flat.base.sizes.design.headWidth = 0;
    double head = 0;
    double clew = 0;
    double tack = 0;
    flat.GetCornerAngles(head, clew, tack);
    const double deg = legacyunits::kDegreesPerRadian;
    // Straight edges: the angles between them, 10 below the head and 5 from the others.
    EXPECT_NEAR(head, std::atan2(150.0, 390.0) * deg, 1e-6);
    EXPECT_NEAR(tack, (std::atan2(150.0, 10.0)) * deg, 1e-6);
    // At the clew, between the directions (-150, 390) to the head and (-150, -10) to the tack.
    EXPECT_NEAR(clew, std::acos((150.0 * 150 - 390.0 * 10) / (std::hypot(150.0, 390.0) * std::hypot(150.0, 10.0))) * deg,
                1e-6);
}

TEST(CSailSurfaceTest, GirthsAcrossTheSail)
{
    FlatSail<CGenoaSail> flat;
    // A vertical luff: the shortest way across from a leech point is level.
    const point3d p = flat.leech.PointAtHeight(205);
    flat.offsets = 0;
    EXPECT_NEAR(flat.GirthFromLeechPoint(p, 0), p.x, 0.05);
    EXPECT_EQ(flat.offsets % 15, 0) << "15 directions";
    EXPECT_NEAR(flat.GetGirth(0.5), p.x, 0.05);
    EXPECT_EQ(CSail().GetGirth(0.3), 0.3);

    // A headsail measures out[0] only.
    double out[2] = {-1, -7};
    flat.ComputeGirthAt(0.5, out);
    EXPECT_GT(out[0], 0);
    EXPECT_EQ(out[1], -7);

    FlatSail<CMainSail> main;
    main.ComputeGirthAt(0.5, out);
    EXPECT_GT(out[0], 0);
    EXPECT_NE(out[1], -7);
}

TEST(CSailSurfaceTest, SeamsFollowTheEdgesAndMaxDepthTruncates)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    sail.footBlendHeight = -100;
    sail.maxDepth = 99;
    sail.ComputeSeams();
    EXPECT_EQ(sail.luffSeam.mode, 1);
    EXPECT_EQ(sail.leechSeam.mode, 2);
    EXPECT_EQ(sail.footSeam.mode, 3);
    EXPECT_NEAR(sail.footSeam.finePoints.GetAt(0).x, 150, 1e-9) << "the foot seam runs from the clew";
    EXPECT_NEAR(sail.draftSeam.finePoints.GetAt(40).z, 400, 1e-9);
    double deepest = 0;
    for (const CSeam3D& seam : sail.stationSeams)
        for (int j = 0; j < seam.finePoints.GetSize(); ++j)
            deepest = std::max(deepest, seam.finePoints.GetAt(j).y);
    EXPECT_GT(deepest, 1);
    EXPECT_EQ(sail.maxDepth, static_cast<int>(deepest)) << "rebuilt from 0, truncated";
    EXPECT_NEAR(sail.stationSeams[2].finePoints.GetAt(0).z, sail.base.shape->sections[2].height * 400, 1e-9);
}

TEST(CSailSurfaceTest, LegacyIntegersTruncateAndGiveIntMinOutsideTheirRange)
{
    const struct {
        double value;
        int expected;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {2147483647.5, INT_MAX},
                 {3e9, INT_MIN},
                 {-3e9, INT_MIN},
                 {std::numeric_limits<double>::infinity(), INT_MIN},
                 {std::numeric_limits<double>::quiet_NaN(), INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(legacyunits::TruncateToInt(c.value), c.expected) << c.value;
}

TEST(CSailSurfaceTest, PlotPointsOfBattensStripesWindowsMarkAndReefs)
{
    CMainSail sail;
    legacysail::MakeComplete(sail);
    CDetails& details = sail.base.details;

    // Nothing in use: no points, and the leech curve is left as it was.
    sail.ComputePlotPoints();
    EXPECT_EQ(sail.plotPoints.GetSize(), 0);
    EXPECT_EQ(sail.leechCurve.GetPointCount(), 0);

    // A full batten placed by its luff height: leech position 0, luff height 0.5.
    CBatten& batten = *details.battens.Get(0);
    batten.full = 1;
    batten.fullValue = 0.5;
    batten.leechPosition = 0;
    batten.angle = 0;
    details.battens.inUse = 1;
    // Reefs of 3 points and of none.
    details.reefs.inUse = 2;
    details.reefs.Get(0)->reefPoints = 3;
    details.reefs.Get(0)->luffHeight = 60;
    details.reefs.Get(0)->leechHeight = 80;
    details.reefs.Get(0)->pointDrop = 2;
    details.reefs.Get(1)->reefPoints = 0;
    details.reefs.Get(1)->luffHeight = 120;
    details.reefs.Get(1)->leechHeight = 140;
    details.draftStripes.inUse = 1;
    details.draftStripes.heights[0] = 0.5;
    details.windows.inUse = 1;
    details.windows.Get(0)->height = 0.25;
    details.windows.Get(0)->position = 0.5;
    details.makerMark.inUse = 1;
    details.makerMark.height = 0.75;
    details.makerMark.position = 0.25;
    sail.ComputePlotPoints();

    EXPECT_EQ(CountCode(sail.plotPoints, 'B'), 2);
    EXPECT_EQ(CountCode(sail.plotPoints, 'D'), 2);
    EXPECT_EQ(CountCode(sail.plotPoints, 'W'), 1);
    EXPECT_EQ(CountCode(sail.plotPoints, 'M'), 1);
    EXPECT_EQ(CountCode(sail.plotPoints, 'R'), (2 + 3) + 2);
    const CPlotPnt& luffEnd = *sail.plotPoints.GetAt(1);
    EXPECT_EQ(luffEnd.flags, 1);
    EXPECT_NEAR(luffEnd.position.y, 200, 1e-9);
    EXPECT_NEAR(luffEnd.position.x, sail.luff.PointAtHeight(200).x + 0.5, 1e-9);
    EXPECT_NEAR(batten.fullValue, 0.5, 1e-12);
    const CPlotPnt& leechEnd = *sail.plotPoints.GetAt(0);
    EXPECT_EQ(leechEnd.flags, 2);
    EXPECT_NEAR(leechEnd.position.x, sail.leech.PointAtHeight(200).x - 0.75, 0.01);
    // The leech through the batten end runs from the head to the clew.
    ASSERT_EQ(sail.leechCurve.GetPointCount(), 3);
    EXPECT_EQ(sail.leechCurve.GetPoint(0), sail.leech.GetLastPoint());
    EXPECT_NEAR(sail.leechCurve.GetPoint(1).x, leechEnd.position.x + 0.25, 1e-9);
    // The window halfway between leech and luff, the mark a quarter from the luff.
    const CPlotPnt* window = nullptr;
    for (int i = 0; i < sail.plotPoints.GetSize(); ++i)
        if (sail.plotPoints.GetAt(i)->code == 'W')
            window = sail.plotPoints.GetAt(i);
    ASSERT_NE(window, nullptr);
    EXPECT_NEAR(window->position.x, sail.leech.PointAtHeight(100).x / 2, 1e-9);
    EXPECT_EQ(window->digit, '1');
    // Reef points lie on the line between the reef's ends, dropped.
    const CPlotPnt& last = *sail.plotPoints.GetAt(sail.plotPoints.GetSize() - 3);
    EXPECT_EQ(last.code, 'R');
    EXPECT_LT(last.position.y, 80);
}

TEST(CSailSurfaceTest, MainBattenPlotPointsGrowAndMove)
{
    CMainSail sail;
    sail.SetPlotPoint(2, 'B', {5, 6});
    ASSERT_EQ(sail.battenPlotPoints.GetSize(), 3);
    EXPECT_EQ(sail.battenPlotPoints.GetAt(0), nullptr);
    EXPECT_EQ(sail.battenPlotPoints.GetAt(2)->digit, '3');
    EXPECT_EQ(sail.battenPlotPoints.GetAt(2)->flags, 2);
    CPlotPnt* kept = sail.battenPlotPoints.GetAt(2);
    sail.SetPlotPoint(2, 'X', {7, 8});
    EXPECT_EQ(sail.battenPlotPoints.GetAt(2), kept);
    EXPECT_EQ(kept->code, 'B');
    EXPECT_EQ(kept->position.x, 7);
    sail.SetPlotPoint(0, 'B', {1, 1});
    EXPECT_NE(sail.battenPlotPoints.GetAt(0), nullptr);
}

TEST(CSailSurfaceTest, LuffEndOfASeamAlongTheLayoutsSeamAngle)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail, 20, 400, 150, 10);
    CPanels& panels = *sail.base.panels;
    panels.zoneManager.curves[0] = {1e-5, 30, 50, 0};
    panels.BuildSeamCurve();
    point3d out;
    const point3d p = sail.leech.PointAtHeight(200);
    sail.GetLuffPointForSeam(1.0, out, p, nullptr);
    EXPECT_EQ(out, sail.luff.GetLastPoint());
    sail.GetLuffPointForSeam(0.0, out, p, nullptr);
    EXPECT_EQ(out, sail.luff.GetFirstPoint());
    // Between the ends: the luff point on the line through p square to the seam.
    sail.GetLuffPointForSeam(0.5, out, p, nullptr);
    const double angle = panels.GetSeamAngle(200);
    EXPECT_EQ(out, sail.luff.GetSpline().PointInRotatedFrame(p, angle));
    EXPECT_NEAR((out.x - p.x) * std::sin(angle) + (out.z - p.z) * std::cos(angle), 0, 1e-6);
}

TEST(CSailSurfaceTest, NearestSegmentCrossingTakesTheSailsDepthWhenASailIsGiven)
{
    CGenoaSail sail;
    legacysail::MakeComplete(sail);
    // A vertical line at x = 60 and the level line at 200 through it.
    CPoly3 line;
    line.Add({60, 0, 0});
    line.Add({60, 0, 400});
    const point3d flat = line.IntersectNearestSegment({20, 0, 200}, {100, 0, 200});
    EXPECT_EQ(flat, (point3d{60, 0, 200})) << "no sail: y stays 0";
    point3d expected = flat;
    sail.ComputeOffset(expected, 0);
    ASSERT_GT(expected.y, 1) << "the point lies inside a cambered section";
    const point3d onSail = line.IntersectNearestSegment({20, 0, 200}, {100, 0, 200}, &sail);
    EXPECT_EQ(onSail, expected);
}
