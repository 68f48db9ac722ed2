// Fibre bundles: construction on a mold, the normalised frame, accessors and change
// marks, links between bundles, edge-point chains and the spacing law of the paths.
#include "fibres/CSailFiberBundle.h"

#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bundle_test {

using testsupport::TestMold;
using B = CSailFiberBundle;

// A 10 m foot, 20 m luff, the aft head 2 m aft of the luff.
constexpr double kFoot = 1000000.0;
constexpr double kLuff = 2000000.0;

void ExpectNear(const Point3d& a, const Point3d& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void Unmark(B& b)
{
    b.SetDirty(false);
    b.SetViewDirty(false);
    b.ResetEditingViewDirtyMainPath();
    b.ResetEditingViewDirtyAllPaths();
}

bool Marked(const B& b)
{
    return b.GetDirty() && b.GetViewDirty() && b.GetEditingViewDirtyMainPath() && b.GetEditingViewDirtyAllPaths();
}


TEST(CSailFiberBundleTest, NormalisedFrameScalesFromTheTack)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    B bundle(B::luff, B::leech, 0, 0, &mold, false);
    ExpectNear(bundle.scale_data(Point3d(0.5, 7.0, 0.25)), Point3d(500000.0, 7.0, 500000.0));
    // The array form adds no tack and leaves y.
    Point3d pts[2] = {{0.5, 7.0, 0.25}, {1.0, 1.0, 1.0}};
    bundle.scale_data(pts, 2);
    ExpectNear(pts[1], Point3d(kFoot, 1.0, kLuff));
    // Back into the frame the depth is dropped.
    ExpectNear(bundle.scale_data_rev(Point3d(500000.0, 123.0, 500000.0)), Point3d(0.5, 0.0, 0.25));
}

TEST(CSailFiberBundleTest, SpreadAndWeightKeepTheirHandlePosition)
{
    B bundle;
    struct Case {
        double value;
        double log;
    };
    for (const Case c : {Case{-2.0, -std::log(2.0)}, Case{2.0, std::log(2.0)}, Case{1.0, 0.0}}) {
        bundle.SetSpread(c.value);
        EXPECT_DOUBLE_EQ(bundle.GetSpreadLog(), c.log) << c.value;
    }
    for (const Case c : {Case{1.0, 0.5}, Case{-2.0, 0.5 + std::log(2.0)}, Case{2.0, 0.5 - std::log(2.0)}}) {
        bundle.SetWeight(c.value);
        EXPECT_DOUBLE_EQ(bundle.GetWeightLog(), c.log) << c.value;
    }
}

TEST(CSailFiberBundleTest, LocationsAndPointsOutsideTheTwoOutlinesOnlyMarkTheBundle)
{
    B bundle(B::tack, Point3i(1, 2, 3), B::head, Point3i(4, 5, 6), false);
    Unmark(bundle);
    bundle.SetSrcLocation(2, B::clew);
    EXPECT_TRUE(Marked(bundle));
    EXPECT_EQ(bundle.GetSrcLocation(0), B::tack);
    EXPECT_EQ(bundle.GetSrcLocation(1), B::tack);
    // Any index but 0 answers the second outline.
    bundle.SetDstLocation(1, B::clew);
    EXPECT_EQ(bundle.GetDstLocation(7), B::clew);
    EXPECT_EQ(bundle.GetDstLocation(0), B::head);
    bundle.SetSrcPoint(1, Point3i(9, 9, 9));
    EXPECT_EQ(bundle.GetSrcPoint(5), Point3i(9, 9, 9));
    EXPECT_EQ(bundle.GetSrcPoint(0), Point3i(1, 2, 3));

    // Plain setters leave the marks alone.
    Unmark(bundle);
    bundle.SetHeadConfig(5);
    bundle.SetGroupCol(colourRef(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(bundle.GetDirty());
    bundle.SetSelected(true);
    EXPECT_FALSE(bundle.GetDirty());
    EXPECT_TRUE(bundle.GetEditingViewDirtyMainPath());
}

TEST(CSailFiberBundleTest, SameEndsOnASpanningMoldRunAlongThatEdge)
{
    TestMold surface(kFoot, kLuff, 200000.0);
    TestMold imported(kFoot, kLuff, 200000.0, 0.0, CSailMold::mold_imported);
    B leech(B::leech, B::leech, 0, 0, &surface, false);
    B luff(B::luff, B::luff, 0, 0, &surface, false);
    B other(B::leech, B::leech, 0, 0, &imported, false);
    EXPECT_TRUE(leech.IsLeechSpecial());
    EXPECT_TRUE(luff.IsLuffSpecial());
    EXPECT_FALSE(other.IsLeechSpecial());
    // A leech bundle with four inner paths hands out five: its last path is the leech.
    EXPECT_EQ(leech.GetNumberOfPathsActual(), 5);
    EXPECT_EQ(other.GetNumberOfPathsActual(), 6);

    B reef(B::reef_end, B::reef_end, 3, 0, nullptr, false);
    EXPECT_EQ(reef.GetReef(), 3);
    EXPECT_EQ(reef.GetBatten(), -1);
}

TEST(CSailFiberBundleTest, LuffToLuffOutlinesSpanTheirShareOfTheLuff)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    B bundle(B::luff, B::luff, 0, 0, &mold, false);
    // The same ends on a surface mold make it a luff bundle; the outlines are laid
    // for an imported mold.
    TestMold imported(kFoot, kLuff, 200000.0, 0.0, CSailMold::mold_imported);
    B plain(B::luff, B::luff, 0, 0, &imported, false);
    const BezierCurveD a = plain.GetEdgeCurve(0);
    const BezierCurveD b = plain.GetEdgeCurve(1);
    ExpectNear(a.GetControlPoint(0), Point3d(0.0, 0.0, 0.1));
    ExpectNear(a.GetControlPoint(3), Point3d(0.0, 0.0, 0.7));
    ExpectNear(a.GetControlPoint(1), Point3d(0.0, 0.0, 0.1 + 0.3 * 0.6));
    ExpectNear(b.GetControlPoint(0), Point3d(0.0, 0.0, 0.12));
    ExpectNear(b.GetControlPoint(3), Point3d(0.0, 0.0, 0.68));
    ExpectNear(plain.GetEdgeQuarterPoint(0, 1), Point3d(0.0, 0.0, 0.4));
}

TEST(CSailFiberBundleTest, BowsTurnWithTheSideOfTheClew)
{
    TestMold right(kFoot, kLuff, 200000.0);
    TestMold left(-kFoot, kLuff, -200000.0);
    B a(B::tack, B::head, 0, 0, &right, false);
    B b(B::tack, B::head, 0, 0, &left, false);
    // The normalised frame divides by the (negative) foot, so both sails' heads are
    // at (0, 0, 1); the bows must still lie on opposite sides of the luff in x.
    const double ax = a.GetEdgeCurve(0).GetControlPoint(1).x * right.GetFootLength();
    const double bx = b.GetEdgeCurve(0).GetControlPoint(1).x * left.GetFootLength();
    EXPECT_GT(ax, 0.0);
    EXPECT_LT(bx, 0.0);
}

TEST(CSailFiberBundleTest, LuffToHeadSecondOutlineHasAnUnscaledEnd)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    TestMold imported(kFoot, kLuff, 200000.0, 0.0, CSailMold::mold_imported);
    B bundle(B::luff, B::head, 0, 0, &imported, false);
    const BezierCurveD o1 = bundle.GetEdgeCurve(1);
    // d = H - T = (0, 0, 1): Rot(-35) d = (-sin 35, 0, cos 35), taken whole.
    const double a = -35.0 * 3.14159265358979323846 / 180.0;
    ExpectNear(o1.GetControlPoint(2), Point3d(0.0 - std::sin(a), 0.0, 1.0 - std::cos(a)));
    const double b = 70.0 * 3.14159265358979323846 / 180.0;
    ExpectNear(o1.GetControlPoint(1), Point3d(0.3 * std::sin(b), 0.0, 0.3 * std::cos(b)));
}

TEST(CSailFiberBundleTest, CopyTakesLinksAndOutlinesButNotPathsAndIsMarked)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    B first(B::tack, B::clew, 0, 0, &mold, false);
    B second(B::tack, B::head, 0, 0, &mold, false);
    first.LinkWith(&second, 0, 1, true);
    first.SetName("Group A");
    first.AddEdgePoint();
    first.rebuild();
    ASSERT_GT(first.GetPathCount(0), 0);
    Unmark(first);

    B copy(first);
    EXPECT_EQ(copy.GetLink(1), &second);
    EXPECT_EQ(copy.GetName(), CString("Group A"));
    EXPECT_EQ(copy.GetPathCount(0), 0);
    EXPECT_TRUE(Marked(copy));
    ASSERT_EQ(copy.GetEdgePoints().size(), 2u);
    // The chains are the copy's own.
    EXPECT_NE(copy.GetEdgePoints().front().front(), first.GetEdgePoints().front().front());
}

TEST(CSailFiberBundleTest, LinksFollowDeletionsAndSwaps)
{
    B bundles[5];
    bundles[1].LinkWith(&bundles[3], 1, 3, true);
    bundles[3].LinkWith(&bundles[4], 3, 4, true);
    // Bundle 3 of the layout is deleted: 1 loses its next, 4's previous... is 3 itself.
    bundles[1].UpdateLinksDeleted(3);
    bundles[4].UpdateLinksDeleted(3);
    int links[2];
    bundles[1].GetLinks(links);
    EXPECT_EQ(links[1], -1);
    bundles[4].GetLinks(links);
    EXPECT_EQ(links[0], -1);

    B a, b, c;
    a.LinkWith(&b, 0, 4, true);
    b.UpdateLinksDeleted(3);
    a.UpdateLinksDeleted(3);
    a.GetLinks(links);
    EXPECT_EQ(links[1], 3); // the bundle after the deleted one moves down
    a.SwapLinkIndex(3, 0);
    a.GetLinkIndex(links);
    EXPECT_EQ(links[1], 0);
    (void)c;
}

TEST(CSailFiberBundleTest, RemoveLinksDissolvesTheWholeChain)
{
    B a, b, c;
    a.LinkWith(&b, 0, 1, true);
    b.LinkWith(&c, 1, 2, true);
    b.RemoveLinks();
    for (B* x : {&a, &b, &c}) {
        EXPECT_EQ(x->GetLink(0), nullptr);
        EXPECT_EQ(x->GetLink(1), nullptr);
        EXPECT_TRUE(x->GetDirty());
    }
}

TEST(CSailFiberBundleTest, EdgePointsSplitAndFoldTheOutlines)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    B bundle(B::tack, B::head, 0, 0, &mold, false);
    const BezierCurveD a = bundle.GetEdgeCurve(0);
    bundle.AddEdgePoint();
    ASSERT_TRUE(bundle.get_has_multiseg_edgepoints());
    const auto& chains = bundle.GetEdgePoints();
    ASSERT_EQ(chains.front().size(), 2u);
    ExpectNear(chains.front().front()->GetControlPoint(3), a.Evaluate(0.5));
    bundle.DeleteEdgePoint();
    EXPECT_FALSE(bundle.IsMultiSeg());
    ASSERT_EQ(chains.front().size(), 1u);
    ExpectNear(chains.front().front()->GetControlPoint(0), a.GetControlPoint(0));
    ExpectNear(chains.front().front()->GetControlPoint(3), a.GetControlPoint(3));

    // Chains of one segment stand in for the outlines: the last one for outline 1.
    bundle.AddMidPath();
    ASSERT_EQ(bundle.GetEdgePoints().size(), 3u);
    EXPECT_FALSE(bundle.get_has_multiseg_edgepoints());
    ExpectNear(bundle.GetEdgeCurve(1).GetControlPoint(3), bundle.GetEdgePoints().back().front()->GetControlPoint(3));

    // A linked neighbour with split outlines splits this bundle's too.
    B plain(B::tack, B::clew, 0, 0, &mold, false);
    B split(B::tack, B::clew, 0, 0, &mold, false);
    split.AddEdgePoint();
    plain.LinkWith(&split, 0, 1, true);
    EXPECT_TRUE(plain.get_has_multiseg_edgepoints());
}

TEST(CSailFiberBundleTest, SpacingLawPlacesTheInnerPaths)
{
    B bundle;
    struct Case {
        double spread, weight;
        int path;
        double fraction;
    };
    // Four inner paths: t = i / 5.
    for (const Case c : {Case{1, 1, 1, 0.2}, Case{1, 1, 4, 0.8}, Case{2, 1, 2, 0.16}, Case{-2, 1, 2, 1 - 0.36},
                         Case{0, 1, 3, 0.0}, Case{1, 2, 1, 0.08}, Case{1, -2, 1, (1 - 0.36) / 2}}) {
        bundle.SetSpread(c.spread);
        bundle.SetWeight(c.weight);
        EXPECT_NEAR(bundle.compute_interp_frac(c.path), c.fraction, 1e-12) << c.spread << " " << c.weight;
    }
    // The S-shaping around the middle leaves the middle.
    B five;
    five.SetNumPaths(1);
    five.SetWeight(2.0);
    EXPECT_DOUBLE_EQ(five.compute_interp_frac(1), 0.5);
}

TEST(CSailFiberBundleTest, DistributionHandleAtTheChordMiddleIsTheEvenSpacing)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    B bundle(B::luff, B::leech, 0, 0, &mold, false);
    const Point3d mA = bundle.scale_data(bundle.GetEdgeCurve(0).Evaluate(0.5));
    const Point3d mB = bundle.scale_data(bundle.GetEdgeCurve(1).Evaluate(0.5));
    const Point3d mid = (mA + mB) * 0.5;
    bundle.UpdateDistrib(bundle.scale_data_rev(mid));
    EXPECT_NEAR(bundle.GetSpread(), 1.0, 1e-9);
    EXPECT_NEAR(bundle.GetWeight(), 1.0, 1e-9);

    // Peaks are held inside the chord.
    for (const double K : {1.2, -0.1}) {
        bundle.build_dist_curve(0.0, K, 0.0);
        const double D = (mB - mA).norm();
        const double along = (bundle.GetDistCurve().GetControlPoint(3) - mA).norm() / D;
        EXPECT_NEAR(along, K > 1 ? 0.99 : 0.01, 1e-9);
    }
}

TEST(CSailFiberBundleTest, WeightedInterpolationMovesTheInnerControlPointsByTheWeighting)
{
    B bundle;
    BezierCurveD a, b;
    const Point3d pa[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    const Point3d pb[4] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}};
    a.SetControlPoints(pa);
    b.SetControlPoints(pb);
    for (const double w : {1.0, 2.0}) {
        bundle.SetInterpolateWeighting(w);
        BezierCurveD work = a;
        std::unique_ptr<BezierCurveD> out(bundle.curve_intrepolatorWeighted(work, b, 0));
        EXPECT_DOUBLE_EQ(out->GetControlPoint(1).z, w - 1.0);
        EXPECT_DOUBLE_EQ(work.GetControlPoint(2).z, w - 1.0);
        EXPECT_DOUBLE_EQ(out->GetControlPoint(3).z, 0.0);
    }
}

} // namespace bundle_test
