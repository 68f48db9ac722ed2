// The cross panel laid flat: its side edges, the spinnaker half, the straightened top
// and the foot laid again from a polyline; a sliver of the reference main that the
// lengths over the surface cannot close.
#include "cutting/panels/CrossPanel2d.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace stripfixture;
using testsupport::Near;

std::vector<Point2d> AsLine(const Point2d* points, int n)
{
    return points == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(points, points + n);
}

// A new edge array of the panel, taken over.
std::vector<Point2d> TakeLine(Point2d* (CrossPanel2d::*get)(int&), CrossPanel2d& panel)
{
    int n = 0;
    std::unique_ptr<Point2d[]> owned((panel.*get)(n));
    return AsLine(owned.get(), n);
}

bool Finite(const Point2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

TEST_F(PanelSurface, LeftEdgeKeepsItsSegmentLengthsWhileTheRightEdgeDropsTheirDepth)
{
    Build(30000.0);
    // Both side edges bow forward out of the surface's depth by the same amount.
    constexpr int kBow = 8000;
    std::unique_ptr<CrossPanel2d> panel = Strip<CrossPanel2d>(4, false, false, kBow);
    int n = 0;
    std::unique_ptr<Point3i[]> left(panel->GetLeft3d(n));
    std::unique_ptr<Point3i[]> right(panel->GetRight3d(n));
    const std::vector<Point2d> left2d = TakeLine(&CrossPanel2d::GetLeft2d, *panel);
    const std::vector<Point2d> right2d = TakeLine(&CrossPanel2d::GetRight2d, *panel);
    ASSERT_EQ(left2d.size(), 5u);
    ASSERT_EQ(right2d.size(), 5u);
    // The first segment steps out of the surface by the bow: the left edge keeps its
    // whole length, the right edge only what lies in the plane of its chord.
    const double leftStep = (left[1] - left[0]).norm();
    const double rightStep = (right[1] - right[0]).norm();
    EXPECT_NEAR((left2d[1] - left2d[0]).norm(), leftStep, 2.0);
    EXPECT_LT((right2d[1] - right2d[0]).norm(), rightStep - 500.0);
    // Both end exactly on the developed corners.
    const Point2d* q = panel->GetPoints2d(n);
    EXPECT_EQ(left2d.back(), q[4]);
    EXPECT_EQ(right2d.back(), q[7]);
}

TEST_F(PanelSurface, RightChordWithoutHeightOrDepthDevelopsWithoutNaN)
{
    Build(0.0);
    // The right side closes in a level chord: its top corner lies beside its bottom one.
    const std::vector<Point3i> bottom = {Point3i(0, 0, 0), Point3i(10000, 0, 0)};
    const std::vector<Point3i> top = {Point3i(0, 0, 5000), Point3i(12000, 0, 0)};
    std::unique_ptr<CrossPanel2d> panel = MakeStrip<CrossPanel2d>(bottom, top);
    std::vector<Point3i> right = {Point3i(10000, 0, 0), Point3i(11000, 0, 0), Point3i(12000, 0, 0)};
    panel->SetRightPoints(right.data(), 3);
    panel->DevelopPanel(true, *surface, false, false);
    const std::vector<Point2d> right2d = TakeLine(&CrossPanel2d::GetRight2d, *panel);
    ASSERT_EQ(right2d.size(), 3u);
    for (const Point2d& p : right2d)
        EXPECT_TRUE(Finite(p)) << testsupport::Str(p);
}

TEST_F(PanelSurface, GaffEdgeOfAStripWithoutASecondBandIsLaidAsAPlainEdge)
{
    Build(30000.0);
    std::vector<Point2d> plain;
    for (const bool gaff : {false, true}) {
        std::unique_ptr<ImagePanel2d> panel = Strip(2, false, gaff);
        ASSERT_EQ(panel->GetNumTris(), 2);
        const std::vector<Point2d> left = TakeLine(&CrossPanel2d::GetLeft2d, *panel);
        ASSERT_EQ(left.size(), 5u);
        if (!gaff)
            plain = left;
        else
            EXPECT_EQ(left, plain);
    }
}

TEST_F(PanelSurface, SpinnakerHalfKeepsItsFlagAndLeavesTheRightEdgeAlone)
{
    Build(0.0);
    std::unique_ptr<ImagePanel2d> panel = Strip(4);
    int n = 0;
    const std::vector<Point2d> right = TakeLine(&CrossPanel2d::GetRight2d, *panel);
    panel->DevelopPanelSpin(*surface);
    EXPECT_EQ(TakeLine(&CrossPanel2d::GetRight2d, *panel), right);
    // The flag stays set: the output is the whole symmetric panel (2m - 1 points).
    panel->BuildOutputSimple(nullptr, CPanelSeamData());
    panel->GetCutPoints(0, n);
    EXPECT_EQ(n, 7);

    // A spinnaker development through the common entry clears it again.
    panel->DevelopPanel(true, *surface, true, false);
    panel->BuildOutputSimple(nullptr, CPanelSeamData());
    panel->GetCutPoints(0, n);
    EXPECT_EQ(n, 4);
}

TEST_F(PanelSurface, OddStripsDevelopedTopEndsWithTheTopsLastVertex)
{
    Build(0.0);
    std::vector<Point3i> bottom;
    std::vector<Point3i> top;
    for (int i = 0; i < 3; ++i)
        bottom.push_back(OnSurface(kStripLeft + i * kStep, kStripBottom));
    for (int i = 0; i < 4; ++i)
        top.push_back(OnSurface(kStripLeft + i * kStep, kStripTop));
    std::unique_ptr<CrossPanel2d> panel = MakeStrip<CrossPanel2d>(bottom, top);
    panel->DevelopPanel(true, *surface, false, false);
    int n = 0;
    const Point2d* q = panel->GetPoints2d(n);
    const std::vector<Point2d> top2d = TakeLine(&CrossPanel2d::Get2dTopPoints, *panel);
    ASSERT_EQ(top2d.size(), 3u);
    EXPECT_EQ(top2d[1], q[4]);
    EXPECT_EQ(top2d[2], q[6]); // the last, past the second-last q[5]
    std::unique_ptr<Point3i[]> bottom3d(panel->Get3dBottomPoints(n));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(bottom3d[3], top[3]);
}

TEST(CrossPanel2dDevelop, FlattenLeavesAStraightTopAndBendsTheBottomByItsCurve)
{
    std::unique_ptr<CrossPanel2d> panel(new CrossPanel2d(nullptr, 0, nullptr, 0));
    panel->Flatten(true); // no lines: nothing to do
    std::vector<Point2d> top;
    std::vector<Point2d> bottom;
    for (int i = 0; i <= 8; ++i) {
        const double x = i * 5000.0;
        top.emplace_back(x, 20000.0 + 2000.0 * std::sin(modelunits::kFullPi * i / 8.0)); // bows up by 2000
        bottom.emplace_back(x, 0.0);
    }
    int nt = 0;
    int nb = 0;
    Point2d* topLine = newarray::Copy(top, nt);
    panel->SetCut(2, topLine, nt);
    Point2d* bottomLine = newarray::Copy(bottom, nb);
    panel->SetCut(0, bottomLine, nb);
    panel->Flatten(false);
    panel->GetCutPoints(2, nt);
    EXPECT_EQ(nt, 9);

    panel->Flatten(true);
    const std::vector<Point2d> flatTop = Own(*panel, &CrossPanel2d::GetCutPoints, 2);
    ASSERT_EQ(flatTop.size(), 2u);
    EXPECT_EQ(flatTop[0], top.front());
    EXPECT_EQ(flatTop[1], top.back());
    const std::vector<Point2d> bent = Own(*panel, &CrossPanel2d::GetCutPoints, 0);
    ASSERT_EQ(bent.size(), 9u);
    EXPECT_TRUE(Near(bent.front(), bottom.front(), 1e-6));
    EXPECT_TRUE(Near(bent.back(), bottom.back(), 1e-6));
    EXPECT_NEAR(bent[4].y, -2000.0, 1.0); // the seam above can be cut straight
    EXPECT_NEAR(bent[2].y, -2000.0 * std::sin(modelunits::kFullPi / 4.0), 20.0);
}

TEST_F(PanelSurface, FootLaidAgainPlacesTheInnerBottomVerticesAlongIt)
{
    Build(0.0);
    std::unique_ptr<ImagePanel2d> panel = Strip(5);
    int n = 0;
    const Point2d* q = panel->GetPoints2d(n);
    const Point2d first = q[0];
    const Point2d last = q[4];
    // A level foot with a dip of 3000 in the middle and other spacings.
    std::vector<Point3i> foot = {Point3i(0, 0, 0), Point3i(30000, 0, -1000), Point3i(80000, 0, -3000),
                                       Point3i(120000, 0, -1000), Point3i(160000, 0, 0)};
    panel->UpdateFoot(foot.data(), 5);
    EXPECT_EQ(q[0], first);
    EXPECT_TRUE(Near(q[1], Point2d(30000.0, -1000.0), 1e-6));
    EXPECT_TRUE(Near(q[2], Point2d(80000.0, -3000.0), 1e-6));
    EXPECT_TRUE(Near(q[3], Point2d(120000.0, -1000.0), 1e-6));
    EXPECT_EQ(q[4], last); // the last vertex stays
}

} // namespace

namespace {

// A straight foot, level or sloping, laid again under a strip whose developed bottom
// chord is level or tilted: the foot's own slope is taken out and the chord's put in,
// so that every inner bottom vertex lies on the developed chord at the foot's own
// distance from the first vertex.
TEST_F(PanelSurface, FootLaidAgainTurnsByTheBottomsAngleLessTheFootsAngle)
{
    Build(0.0);
    struct Case {
        const char* name;
        int bottomRise; // of the strip's bottom over its last three steps
        int footRise;   // of the laid foot per step
    };
    for (const Case& c : {Case{"tilted bottom, level foot", 10000, 0}, Case{"level bottom, rising foot", 0, 10000},
                          Case{"tilted bottom, falling foot", 10000, -10000}}) {
        SCOPED_TRACE(c.name);
        std::vector<Point3i> bottom;
        std::vector<Point3i> top;
        for (int i = 0; i < 5; ++i) {
            bottom.push_back(OnSurface(kStripLeft + i * kStep, kStripBottom + std::max(i - 1, 0) * c.bottomRise));
            top.push_back(OnSurface(kStripLeft + i * kStep, kStripTop + 3 * c.bottomRise));
        }
        std::unique_ptr<ImagePanel2d> panel = MakeStrip(bottom, top);
        std::vector<Point3i> left = {bottom.front(), top.front()};
        std::vector<Point3i> right = {bottom.back(), top.back()};
        panel->SetLeftPoints(left.data(), 2);
        panel->SetRightPoints(right.data(), 2);
        panel->DevelopPanel(true, *surface, false, false);
        int n = 0;
        const Point2d* q = panel->GetPoints2d(n);
        const Point2d chord = q[4] - q[0];
        const double g = std::atan2(chord.y, chord.x);
        if (c.bottomRise != 0) {
            ASSERT_GT(std::fabs(g), 0.1);
        }
        std::vector<Point3i> foot;
        for (int i = 0; i < 5; ++i)
            foot.push_back(Point3i(i * kStep, 0, i * c.footRise));
        panel->UpdateFoot(foot.data(), 5);
        const double step = std::hypot(kStep, c.footRise);
        for (int k = 1; k <= 3; ++k) {
            const Point2d v = q[k] - q[0];
            EXPECT_NEAR(std::atan2(v.y, v.x), g, 1e-6) << k;
            EXPECT_NEAR(v.norm(), k * step, 1e-6) << k;
        }
    }
}

// A band of the reference main as zone-edge shaping lays its companions beside a seam:
// one edge along the seam, 2.75 m from the luff 8.25 m up, the other starting 0.22 m
// along it and 9 mm beside it (the first triangle of a radial main's shaped gore). The
// sliver's lengths over the surface, measured along paths of very different spans, do
// not close; it still develops with an area, turned the way of the strip, and no
// corner is left on the first side at the origin.
TEST(CrossPanel2dDevelopOnTheReferenceMain, ASliverBesideAnEdgeKeepsAnArea)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    SailSurface& surface = main->GetSurface(0.0);
    const auto onSail = [&surface](int x, int z) {
        Point3i p(x, 0, z);
        EXPECT_TRUE(surface.GetOffset(p));
        return p;
    };
    std::vector<Point3i> seam = {onSail(0, 824950), onSail(47055, 1095406)};
    std::vector<Point3i> beside = {onSail(2858, 846495), onSail(44197, 1073861)};
    std::unique_ptr<CrossPanel2d> band(CrossPanel2d::MakePanelFromEdges(beside.data(), 2, seam.data(), 2));
    ASSERT_NE(band, nullptr);
    band->DevelopPanel(false, surface, false, false);
    int count = 0;
    int numTris = 0;
    const Point2d* flat = band->GetPoints2d(count);
    const Point3i* sail = band->GetPoints3d(count);
    const Point3i* tris = band->GetTris(numTris);
    ASSERT_EQ(numTris, 2);
    for (int k = 0; k < numTris; ++k) {
        const Point3i& t = tris[k];
        const Point3d s0(sail[t.x]);
        ASSERT_GT((Point3d(sail[t.y]) - s0).cross_prod(Point3d(sail[t.z]) - s0).norm(), 0.0);
        const double developed = (flat[t.y] - flat[t.x]).perp_dot(flat[t.z] - flat[t.x]) / 2.0;
        EXPECT_GT(developed, 0.0) << "triangle " << k;
    }
    for (int i = 2; i < count; ++i)
        EXPECT_GT(std::fabs(flat[i].y), 0.0) << "corner " << i;
}

} // namespace
