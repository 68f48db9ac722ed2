// Fibre bundles in the editor: the handles a bundle reports, drawing in a headless
// view, dragging handles, moving the bundle, guide outlines and parallel outlines.
#include "fibres/CSailFiberBundle.h"

#include "geometry/fiberSelectPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"
#include "support/SettingScope.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace bundleedit_test {

using testsupport::TestMold;
using B = CSailFiberBundle;

constexpr double kFoot = 1000000.0;
constexpr double kLuff = 2000000.0;
constexpr double kHeadAft = 200000.0;

std::set<int> Indices(const std::vector<fiberSelectPoint>& picks)
{
    std::set<int> out;
    for (const fiberSelectPoint& p : picks)
        out.insert(p.index);
    return out;
}

fiberSelectPoint Pick(int index) { return fiberSelectPoint(Point2i(0, 0), Point3i(0, 0, 0), 5, index, 0, {}); }

void ExpectNear(const Point3d& a, const Point3d& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CSailFiberBundleEditTest, SelectedHandlesFollowLinksAndStraightOutlines)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    B bundle(B::tack, B::head, 0, 0, &mold, false);
    B next(B::tack, B::clew, 0, 0, &mold, false);
    std::vector<fiberSelectPoint> picks;
    bundle.PushControlPoints(picks);
    EXPECT_EQ(Indices(picks), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(picks.front().data, B::sub_end_point);
    EXPECT_EQ(picks[1].data, B::sub_inner_point);
    EXPECT_EQ(picks.back().data, B::sub_distribution);

    // Linked on its next side, outline B belongs to the next bundle.
    bundle.LinkWith(&next, 0, 1, true);
    picks.clear();
    bundle.PushControlPoints(picks);
    EXPECT_EQ(Indices(picks), (std::set<int>{0, 1, 2, 3, 8, 9, 10, 11}));

    // Straight outlines have no inner points and no quarter points.
    B straight(B::tack, B::head, 0, 0, &mold, true);
    picks.clear();
    straight.PushControlPoints(picks);
    EXPECT_EQ(Indices(picks), (std::set<int>{0, 3, 4, 7, 8}));

    // An unselected bundle offers its inner points, any of which selects it.
    picks.clear();
    straight.PushControlPointsNotSelected(picks);
    ASSERT_EQ(picks.size(), 4u);
    EXPECT_EQ(picks[0].index, 0);
    EXPECT_EQ(picks[0].data, B::sub_not_selected);

    picks.clear();
    straight.SetSelected(true);
    straight.PushSnapControlPoints(picks);
    ASSERT_EQ(picks.size(), 8u);
    EXPECT_TRUE(std::none_of(picks.begin(), picks.end(), [](const fiberSelectPoint& p) { return p.enabled; }));
}

TEST(CSailFiberBundleEditTest, ChainHandlesAndTheDistributionHandleIndex)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    B bundle(B::tack, B::head, 0, 0, &mold, false);
    bundle.AddEdgePoint();
    // Two chains of three segments.
    for (B::Chain& chain : bundle.GetEdgePoints()) {
        BezierCurveD* last = chain.back();
        chain.pop_back();
        auto* a = new BezierCurveD;
        auto* b = new BezierCurveD;
        last->Split(*a, *b, 0.5);
        delete last;
        chain.push_back(a);
        chain.push_back(b);
    }
    EXPECT_EQ(bundle.GetDistributionHandleIndex(), 24);
    std::vector<fiberSelectPoint> picks;
    bundle.PushControlPoints(picks);
    EXPECT_EQ(picks.size(), 25u);
    EXPECT_EQ(picks.back().index, 24);

    // Dragging the end of a chain's first segment keeps the chain joined.
    const Point3d target(300000.0, 0.0, 400000.0);
    fiberSelectPoint end = Pick(3);
    bundle.UpdateUI(&end, target);
    const B::Chain& first = bundle.GetEdgePoints().front();
    ExpectNear(first.front()->GetControlPoint(3), Point3d(0.3, 0.0, 0.2));
    ExpectNear((*std::next(first.begin()))->GetControlPoint(0), Point3d(0.3, 0.0, 0.2));
    EXPECT_TRUE(bundle.GetDirty());
}

TEST(CSailFiberBundleEditTest, DraggingEndsKeepsTheirTangentAndQuarterPointsRefit)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    B bundle(B::tack, B::head, 0, 0, &mold, false);
    const BezierCurveD before = bundle.GetEdgeCurve(0);
    fiberSelectPoint p0 = Pick(0);
    bundle.UpdateUI(&p0, Point3d(100000.0, 999.0, 200000.0));
    const BezierCurveD after = bundle.GetEdgeCurve(0);
    ExpectNear(after.GetControlPoint(0), Point3d(0.1, 0.0, 0.1));
    const Point3d was = before.GetControlPoint(1) - before.GetControlPoint(0);
    const Point3d now = after.GetControlPoint(1) - after.GetControlPoint(0);
    EXPECT_NEAR(now.x, was.x, 1e-12);
    EXPECT_NEAR(now.z, was.z, 1e-12);
    ExpectNear(bundle.GetEdgeQuarterPoint(0, 1), after.Evaluate(0.5));

    // Quarter point 10 pulls the middle of outline A towards it; the ends stay.
    const Point3d target = bundle.GetEdgeQuarterPoint(0, 1) + Point3d(0.05, 0.0, 0.0);
    fiberSelectPoint q = Pick(10);
    bundle.UpdateUI(&q, bundle.scale_data(target));
    const BezierCurveD refit = bundle.GetEdgeCurve(0);
    ExpectNear(refit.GetControlPoint(0), after.GetControlPoint(0));
    ExpectNear(refit.GetControlPoint(3), after.GetControlPoint(3));
    EXPECT_LT((refit.Evaluate(0.5) - target).norm(), (after.Evaluate(0.5) - target).norm());
}

TEST(CSailFiberBundleEditTest, MovingByAnEndShiftsTheWholeBundle)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    B prev(B::tack, B::clew, 0, 0, &mold, false);
    B bundle(B::tack, B::head, 0, 0, &mold, false);
    prev.LinkWith(&bundle, 0, 1, true);
    prev.SetDirty(false);
    bundle.SetDirty(false);
    const BezierCurveD a = bundle.GetEdgeCurve(0);
    const BezierCurveD b = bundle.GetEdgeCurve(1);

    // An inner point moves nothing but marks the bundle and its neighbours.
    fiberSelectPoint inner = Pick(1);
    bundle.UpdateUIMove(&inner, Point3d(500000.0, 0.0, 500000.0));
    ExpectNear(bundle.GetEdgeCurve(0).GetControlPoint(1), a.GetControlPoint(1));
    EXPECT_TRUE(bundle.GetDirty());
    EXPECT_TRUE(prev.GetDirty());

    fiberSelectPoint end = Pick(7);
    bundle.UpdateUIMove(&end, Point3d(100000.0, 0.0, 1800000.0));
    const Point3d shift = bundle.GetEdgeCurve(1).GetControlPoint(3) - b.GetControlPoint(3);
    ExpectNear(bundle.GetEdgeCurve(1).GetControlPoint(3), Point3d(0.1, 0.0, 0.9));
    ExpectNear(bundle.GetEdgeCurve(0).GetControlPoint(2), a.GetControlPoint(2) + shift);
}

TEST(CSailFiberBundleEditTest, GuideOutlinesComeAndGoButNeverTheOuterOnes)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    B bundle(B::tack, B::head, 0, 0, &mold, false);
    bundle.AddMidPath();
    bundle.AddMidPath();
    auto& chains = bundle.GetEdgePoints();
    ASSERT_EQ(chains.size(), 4u);
    const BezierCurveD* first = chains.front().front();
    const BezierCurveD* second = (*std::next(chains.begin(), 2)).front();
    const BezierCurveD* added = (*std::next(chains.begin())).front();
    ExpectNear(added->GetControlPoint(2), (first->GetControlPoint(2) + second->GetControlPoint(2)) * 0.5);

    // A pick in the first chain removes the chain after it.
    fiberSelectPoint inFirst = Pick(1);
    bundle.DeleteMidPath(&inFirst);
    ASSERT_EQ(chains.size(), 3u);
    EXPECT_EQ(chains.front().front(), first);
    fiberSelectPoint inLast = Pick(11);
    bundle.DeleteMidPath(&inLast);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains.front().front(), first);
    EXPECT_FALSE(bundle.IsMultiSeg());

    // Parallel outlines: only the eight outline control points take part.
    const BezierCurveD a = bundle.GetEdgeCurve(0);
    fiberSelectPoint quarter = Pick(9);
    bundle.MakeOutlinesParallel(&quarter);
    ExpectNear(bundle.GetEdgeCurve(0).GetControlPoint(2), a.GetControlPoint(2));
}

TEST(CSailFiberBundleEditTest, UnevenChainsTakeDragsOnlyWhereTheyHaveSegments)
{
    // Without a mold the frame is the model's: a point drags to itself.
    B bundle;
    bundle.AddMidPath();
    auto& chains = bundle.GetEdgePoints();
    chains.front().push_back(new BezierCurveD);
    chains.back().push_back(new BezierCurveD);
    ASSERT_TRUE(bundle.IsMultiSeg());
    // Chain 1 has one segment: its points are 8 to 11 and chain 2 starts at 12.
    fiberSelectPoint p = Pick(12);
    bundle.UpdateUI(&p, Point3d(0.5, 0.0, 0.5));
    EXPECT_EQ(chains.back().front()->GetControlPoint(0), Point3d(0.5, 0.0, 0.5));
    EXPECT_EQ(chains.front().front()->GetControlPoint(0), Point3d(0, 0, 0));
    EXPECT_EQ((*std::next(chains.begin())).front()->GetControlPoint(0), Point3d(0, 0, 0));
}

class BundleGlTest : public GlTest {};

TEST_F(BundleGlTest, PathsAreDrawnInTheGroupColourAndSelectedHandlesGivePickRecords)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    B bundle(B::luff, B::leech, 0, 0, &mold, false);
    bundle.SetGroupCol(colourRef(0.0f, 0.0f, 1.0f));
    const auto lines = DrawnLineSegments([&] { bundle.DrawGL(nullptr, 2, 0, true, false); });
    int segments = 0;
    for (int i = 0; i < 6; ++i)
        segments += bundle.GetPathCount(i) - 1;
    EXPECT_EQ(lines.at(Rgb{0.0f, 0.0f, 1.0f}), segments);
    EXPECT_EQ(bundle.GetGroupIndex(), 2);

    testsupport::SettingScope<double> factor(&GlobalSettings::GetSelectPointDisplayRadiusFactor,
                                             &GlobalSettings::SetSelectPointDisplayRadiusFactor, 1.9);
    bundle.SetSelected(true);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1e7, 1e7, -1e7, 1e7, -1e7, 1e7);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::list<fiberSelectPoint*> picks;
    bundle.DrawGL(&picks, 2, 0, true, true);
    std::set<int> indices;
    for (const fiberSelectPoint* p : picks)
        indices.insert(p->index);
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    const fiberSelectPoint* first = picks.front();
    EXPECT_EQ(first->pickRadius, 9);
    EXPECT_EQ(first->ownerId, 2);
    // Outline A starts at mid-luff (0, 0, 1000000): window (32, 32) in this view.
    EXPECT_EQ(first->screenPoint, Point2i(32, 32));
    // The handles are 15 pixels at the near plane, in model units.
    EXPECT_NEAR(bundle.handle_size(), 15.0 * 2e7 / 64.0, 1.0);
    for (fiberSelectPoint* p : picks)
        delete p;

    // Dragged on the stored view: the mouse 8 pixels right of the end is 2.5 m aft.
    fiberSelectPoint end = Pick(0);
    end.modelPoint = Point3i(0, 0, 1000000);
    bundle.UpdateUI(&end, Point2i(40, 32));
    EXPECT_NEAR(bundle.GetEdgeCurve(0).GetControlPoint(0).x, 2500000.0 / kFoot, 1e-6);
}

} // namespace bundleedit_test
