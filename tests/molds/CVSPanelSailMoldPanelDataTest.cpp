// One mold panel of the panel mold on the reference main: its placement both ways,
// its lines and outline in the layout, flat paths mapped onto the sail through it, its
// flat model and line lists.
#include "molds/CVSPanelSailMold.h"

#include "PanelMoldMain.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "render/Model3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace panelmoldrecord_test {

using panelmoldmain::PanelMoldMain;
using PanelData = CVSPanelSailMold::PanelData;

std::vector<Point2d> LayoutCut(const PanelData& d, int edge)
{
    int n = 0;
    std::unique_ptr<Point2d[]> pts(d.GetLayoutCutPoints(edge, n));
    return std::vector<Point2d>(pts.get(), pts.get() + n);
}

// The middle of a panel's layout: halfway between the middles of its bottom and top.
Point2d Middle(const PanelData& d)
{
    const std::vector<Point2d> b = LayoutCut(d, 0), t = LayoutCut(d, 2);
    return (b.front() + b.back() + t.front() + t.back()) * 0.25;
}

// The distance from p to the nearest segment of the ring.
double DistanceToRing(const std::vector<Point3i>& ring, const Point3d& p)
{
    double d = 1e300;
    for (size_t k = 0; k + 1 < ring.size(); ++k)
        d = std::min(d, GeomUtil::LinePointDistance(Point3d(ring[k]), Point3d(ring[k + 1]), p));
    return d;
}

class PanelDataOnMain : public ::testing::Test {
protected:
    PanelMoldMain m;
    CVSPanelSailMold& mold = m.Built();
    PanelData& record = mold.GetPanelData()[1];
};

TEST(CVSPanelSailMoldPanelDataTest, FromLayoutUndoesToLayoutForAnyPlacement)
{
    struct Case {
        Point2d offset;
        Point2d pivot;
        double angle;
    };
    const Case cases[] = {{{0, 0}, {0, 0}, 0.0}, {{1000, -250000}, {0, 0}, 0.0}, {{-3000, 7000}, {120000, 40000}, 0.3},
                          {{0, 0}, {500, 500}, -2.5}};
    const Point2d p(314159.0, -27182.0);
    for (const Case& c : cases) {
        PanelData d;
        d.offset = c.offset;
        d.pivot = c.pivot;
        d.angle = c.angle;
        const Point2d there = d.ToLayout(p.x, p.y);
        if (c.angle == 0.0) {
            EXPECT_EQ(there, p + c.offset);
        }
        const Point2d back = d.FromLayout(there.x, there.y);
        EXPECT_NEAR(back.x, p.x, 1e-6);
        EXPECT_NEAR(back.y, p.y, 1e-6);
    }
    // A quarter turn about the pivot.
    PanelData d;
    d.pivot = Point2d(10, 0);
    d.angle = std::acos(0.0);
    const Point2d turned = d.ToLayout(20, 0);
    EXPECT_NEAR(turned.x, 10.0, 1e-9);
    EXPECT_NEAR(turned.y, 10.0, 1e-9);
}

TEST_F(PanelDataOnMain, CutOutlineRunsBottomRightTopLeftAndCloses)
{
    const std::vector<Point2d> B = LayoutCut(record, 0), L = LayoutCut(record, 1), T = LayoutCut(record, 2),
                               R = LayoutCut(record, 3);
    const std::vector<Point2d> outline = record.GetLayoutCutOutline();
    ASSERT_EQ(outline.size(), B.size() + R.size() + T.size() + L.size() - 3);
    EXPECT_EQ(outline.front(), B.front());
    EXPECT_EQ(outline[B.size()], R[1]);
    EXPECT_EQ(outline[B.size() + R.size() - 1], T[T.size() - 2]);
    EXPECT_EQ(outline[B.size() + R.size() + T.size() - 2], L[L.size() - 2]);
    EXPECT_EQ(outline.back(), outline.front());
    // The cut line is the panel's own, moved by the placement.
    int n = 0;
    const Point2d* own = record.panel->GetCutPoints(0, n);
    ASSERT_EQ(n, static_cast<int>(B.size()));
    EXPECT_EQ(B[3], record.ToLayout(own[3].x, own[3].y));
}

TEST_F(PanelDataOnMain, SeamPointsFollowThePanelOrAreNull)
{
    for (int edge = 0; edge < 4; ++edge) {
        SCOPED_TRACE(edge);
        int own = 0;
        const Point2d* seam = record.panel->GetSeam(edge, own);
        int n = -1;
        std::unique_ptr<Point2d[]> layout(record.GetLayoutSeamPoints(edge, n));
        if (!seam || own < 1) {
            EXPECT_EQ(layout, nullptr);
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_EQ(n, own);
        EXPECT_EQ(layout[0], record.ToLayout(seam[0].x, seam[0].y));
    }
    int n = -1;
    EXPECT_EQ(record.GetLayoutExtraLine(record.panel->GetNumExtraLines(), n), nullptr);
}

TEST_F(PanelDataOnMain, OutlinesAreTheSameRingInTheLayoutAndOnTheSail)
{
    std::vector<Point2d> flat;
    std::vector<Point3i> onSail;
    record.GetOutlines(flat, onSail);
    ASSERT_GT(flat.size(), 8u);
    EXPECT_EQ(flat.front(), flat.back());
    EXPECT_EQ(onSail.front(), onSail.back());
    int n = 0;
    std::unique_ptr<Point2d[]> bottom(record.panel->Get2dBottomPoints(n));
    EXPECT_EQ(flat.front(), record.ToLayout(bottom[0].x, bottom[0].y));
    std::unique_ptr<Point3i[]> bottom3d(record.panel->Get3dBottomPoints(n));
    EXPECT_EQ(onSail.front(), bottom3d[0]);
    const size_t joint = static_cast<size_t>(n);
    std::unique_ptr<Point3i[]> right3d(record.panel->GetRight3d(n));
    EXPECT_EQ(onSail[joint], right3d[1]);
    // Appended to what the vectors held.
    const size_t size = flat.size();
    record.GetOutlines(flat, onSail);
    EXPECT_EQ(flat.size(), 2 * size);
}

// A path across the panel is mapped onto the sail and both its ends are carried out to
// the panel's outline there, with or without a tape width; kept inside, an end that
// lay inside stays where it mapped.
TEST_F(PanelDataOnMain, MappedPathsReachTheOutlineUnlessKeptInside)
{
    std::vector<Point2d> flat;
    std::vector<Point3i> onSail;
    record.GetOutlines(flat, onSail);
    const Point2d mid = Middle(record);
    std::vector<Point3d> across;
    for (int k = 0; k <= 40; ++k)
        across.emplace_back(mid.x - 400000.0 + 20000.0 * k, 0.0, mid.y + 3000.0 * (k % 2));
    const int count = static_cast<int>(across.size());
    const std::vector<Point3d> plain = record.MapPathTo3D(across.data(), count, flat, onSail, 0, false);
    ASSERT_GE(plain.size(), 3u);
    EXPECT_LT(DistanceToRing(onSail, plain.front()), 5.0);
    EXPECT_LT(DistanceToRing(onSail, plain.back()), 5.0);
    for (size_t k = 1; k < plain.size(); ++k)
        EXPECT_GE((plain[k] - plain[k - 1]).norm(), 500.0);
    // A tape reaches the outline with its whole width: its centre goes further.
    const std::vector<Point3d> tape = record.MapPathTo3D(across.data(), count, flat, onSail, 3000, false);
    ASSERT_EQ(tape.size(), plain.size());
    const Point3d& inner = plain[plain.size() - 2];
    EXPECT_GE((tape.back() - inner).norm(), (plain.back() - inner).norm() - 1.0);
    EXPECT_LT((tape.back() - plain.back()).norm(), 3000.0);

    // Ending 10 cm inside the leech side of the panel.
    const std::vector<Point2d> R = LayoutCut(record, 3);
    const Point2d r = R[R.size() / 2];
    std::vector<Point3d> half;
    for (int k = 0; k <= 20; ++k)
        half.emplace_back(r.x - 600000.0 + 29500.0 * k, 0.0, r.y);
    const int n = static_cast<int>(half.size());
    const std::vector<Point3d> kept = record.MapPathTo3D(half.data(), n, flat, onSail, 0, true);
    const std::vector<Point3d> carried = record.MapPathTo3D(half.data(), n, flat, onSail, 0, false);
    ASSERT_GE(kept.size(), 2u);
    Point3i end;
    Point3i tri;
    const Point2d last = record.FromLayout(half.back().x, half.back().z);
    ASSERT_TRUE(record.panel->find3d_from_2d_triangle(last, end, tri));
    EXPECT_EQ(Point3i(kept.back()), end);
    EXPECT_GT(DistanceToRing(onSail, kept.back()), 1000.0);
    EXPECT_LT(DistanceToRing(onSail, carried.back()), 5.0);
    // The start lay outside the panel: carried out either way.
    EXPECT_EQ(kept.front(), carried.front());
}

TEST_F(PanelDataOnMain, APathOffThePanelMapsToNothing)
{
    std::vector<Point2d> flat;
    std::vector<Point3i> onSail;
    record.GetOutlines(flat, onSail);
    const Point2d mid = Middle(record);
    Point3d below[2] = {Point3d(mid.x - 50000, 0, mid.y - 900000), Point3d(mid.x + 50000, 0, mid.y - 900000)};
    EXPECT_TRUE(record.MapPathTo3D(below, 2, flat, onSail, 0, false).empty());
    // Inside a region that holds the panel, but with every point beside its triangles.
    const std::vector<Point2d> wide = {{mid.x - 2e6, mid.y - 2e6}, {mid.x + 2e6, mid.y - 2e6},
                                       {mid.x + 2e6, mid.y + 2e6}, {mid.x - 2e6, mid.y + 2e6},
                                       {mid.x - 2e6, mid.y - 2e6}};
    Point3d beside[2] = {Point3d(mid.x - 1.5e6, 0, mid.y), Point3d(mid.x - 1.4e6, 0, mid.y)};
    EXPECT_TRUE(record.MapPathTo3D(beside, 2, wide, onSail, 0, false).empty());
}

// A path of which one point alone lies on the panel gives the two points 0.1 mm either
// side of it on the sail; a path of two equal points has no direction and keeps its
// ends where they mapped.
TEST_F(PanelDataOnMain, OnePointIsWidenedAndAPointlessEndStays)
{
    std::vector<Point2d> flat;
    std::vector<Point3i> onSail;
    record.GetOutlines(flat, onSail);
    const Point2d mid = Middle(record);
    const std::vector<Point2d> wide = {{mid.x - 2e6, mid.y - 2e6}, {mid.x + 2e6, mid.y - 2e6},
                                       {mid.x + 2e6, mid.y + 2e6}, {mid.x - 2e6, mid.y + 2e6},
                                       {mid.x - 2e6, mid.y - 2e6}};
    Point3d path[3] = {Point3d(mid.x, 0, mid.y - 1.5e6), Point3d(mid.x, 0, mid.y), Point3d(mid.x, 0, mid.y + 1.5e6)};
    const std::vector<Point3d> widened = record.MapPathTo3D(path, 3, wide, onSail, 0, true);
    ASSERT_EQ(widened.size(), 2u);
    EXPECT_NEAR((widened[1] - widened[0]).norm(), 20.0, 2.0);

    Point3d still[2] = {Point3d(mid.x, 0, mid.y), Point3d(mid.x, 0, mid.y)};
    const std::vector<Point3d> same = record.MapPathTo3D(still, 2, flat, onSail, 3000, false);
    for (const Point3d& p : same) {
        EXPECT_FALSE(std::isnan(p.x));
        EXPECT_GT(DistanceToRing(onSail, p), 1000.0);
    }
}

TEST_F(PanelDataOnMain, FlatModelIsOneFanInThePlane)
{
    Model3D model;
    record.GetFlatModel(model);
    const std::vector<Point2d> L = LayoutCut(record, 1), T = LayoutCut(record, 2), R = LayoutCut(record, 3),
                               B = LayoutCut(record, 0);
    const size_t fan = 1 + L.size() + (T.size() - 1) + (R.size() - 1) + (B.size() - 1);
    ASSERT_FALSE(model.Vertices().empty());
    for (const ModelVertex& v : model.Vertices())
        EXPECT_EQ(v.position.y, 0.0f);
    const Point2d centre = (T.front() + T.back() + B.front() + B.back()) * 0.25;
    EXPECT_FLOAT_EQ(model.Vertices().front().position.x, static_cast<float>(centre.x));
    EXPECT_EQ(model.Faces().size(), fan - 2);
}

TEST_F(PanelDataOnMain, LineListsHoldEverySegmentInTheLayout)
{
    std::vector<Point3f> outline;
    record.GetOutlineLines(outline);
    size_t segments = 0;
    for (int edge : {1, 3, 0, 2})
        segments += LayoutCut(record, edge).size() - 1;
    ASSERT_EQ(outline.size(), 2 * segments);
    const Point2d firstLeft = LayoutCut(record, 1).front();
    EXPECT_FLOAT_EQ(outline[0].x, static_cast<float>(firstLeft.x));
    EXPECT_FLOAT_EQ(outline[0].z, static_cast<float>(firstLeft.y));

    std::vector<Point3f> seams;
    record.GetSeamLines(seams);
    EXPECT_EQ(seams.size() % 2, 0u);
    std::vector<Point3f> details;
    std::vector<Point3f> edges;
    record.panel->AddDetailLine(Point2d(1000, 1000), Point2d(5000, 1000));
    record.GetDetailLines(details, edges);
    ASSERT_GE(details.size(), 2u);
    const Point2d a = record.ToLayout(1000, 1000);
    EXPECT_FLOAT_EQ(details[details.size() - 2].x, static_cast<float>(a.x));
}

} // namespace panelmoldrecord_test
