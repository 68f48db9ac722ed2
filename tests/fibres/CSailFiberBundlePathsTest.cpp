// Fibre bundle paths on flat and cambered molds: where they are laid, paths that
// leave the sail, the spread table and uneven chains, crossings of a measuring line,
// every string's path, lengths and weights, and the outputs of the paths.
#include "fibres/CSailFiberBundle.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/LineLists.h"
#include "support/RecordingPanelWriter.h"
#include "support/FiberGroups.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace bundlepaths_test {

using testsupport::TestMold;
using B = CSailFiberBundle;

// Lengths are in hundredths of a millimetre, 100000 to the metre, so this foot is 10 m and the
// luff below 20 m. Expected heights follow from it: a share of 0.3 of the luff is z = 600000.
constexpr double kFoot = 1000000.0;
constexpr double kLuff = 2000000.0;
constexpr double kHeadAft = 200000.0;

// The arguments are x and z of the start, then x and z of the end, as shares of foot and luff. The
// inner control points lie at the thirds of the chord.
BezierCurveD (&Line)(double, double, double, double) = testsupport::StraightOutline;

// A free bundle between two given outlines.
std::unique_ptr<B> Between(TestMold& mold, const BezierCurveD& a, const BezierCurveD& b, int inner = 4)
{
    // SetNumPaths takes the inner paths alone; the two outlines come on top, so the default of 4
    // gives paths 0 to 5. Path 0 runs along outline 0 and the last path along outline 1. The
    // bundle goes on using the mold by its address, so callers declare the mold first and it
    // outlives the bundle.
    auto bundle = std::make_unique<B>(B::free_end, B::free_end, 0, 0, &mold, false);
    bundle->SetEdgeCurve(0, a);
    bundle->SetEdgeCurve(1, b);
    bundle->SetNumPaths(inner);
    return bundle;
}

// Keeps one entry per polyline, its point count, whichever overload is called. The size of the
// vector is therefore the number of lines written.
class PolylineRecorder : public MeshWriter {
public:
    void WritePolyLine(Point3i*, int n) override { counts.push_back(n); }
    void WritePolyLine(Point3d*, int n) override { counts.push_back(n); }
    std::vector<int> counts;
};

TEST(CSailFiberBundlePathsTest, PathsLieOnTheCamberedSurfaceBetweenTheirEdges)
{
    TestMold mold(kFoot, kLuff, kHeadAft, 50000.0);
    B bundle(B::luff, B::leech, 0, 0, &mold, false);
    bundle.rebuild();
    EXPECT_FALSE(bundle.GetDirty());
    // rebuild() lays the main paths and clears their mark. The string paths are built in a
    // separate step by buildEveryPath(), so their mark stays set.
    EXPECT_TRUE(bundle.GetAllPathsDirty());
    EXPECT_EQ(bundle.GetSrcKind(), B::kind_luff);
    EXPECT_EQ(bundle.GetDstKind(), B::kind_leech);
    for (int i = 0; i < 6; ++i) {
        const int n = bundle.GetPathCount(i);
        ASSERT_GT(n, 2) << i;
        const Point3d* p = bundle.GetPath(i);
        // Inner path i starts on the luff at its share of the outlines' heights.
        EXPECT_NEAR(p[0].x, 0.0, 1e-6) << i;
        // The luff ends of the outlines lie at 0.50 and 0.52 of the luff, and the six paths divide
        // that gap into five equal parts. Path 1 starts at 0.504 * 2000000 = 1008000, path 5 at
        // 1040000.
        EXPECT_NEAR(p[0].z, kLuff * (0.5 + 0.02 * i / 5.0), 1e-3) << i;
        // The end is compared with the leech at the height where the path really ends, so the test
        // does not depend on that height.
        EXPECT_NEAR(p[n - 1].x, mold.LeechX(p[n - 1].z), 1e-3) << i;
        for (int k = 0; k < n; ++k) {
            EXPECT_TRUE(bundle.GetPathFlags(i)[k]) << i << " " << k;
            EXPECT_NEAR(p[k].y, mold.Depth(p[k].x, p[k].z), 1e-6) << i << " " << k;
        }
        // Somewhere in the middle the camber lifts the path off the flat.
        EXPECT_GT(p[n / 2].y, 40000.0) << i;
    }
}

TEST(CSailFiberBundlePathsTest, LinkedBundleTakesTheNextBundlesFirstOutline)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    auto a = Between(mold, Line(0.1, 0.1, 0.5, 0.1), Line(0.1, 0.2, 0.5, 0.2));
    auto b = Between(mold, Line(0.1, 0.3, 0.5, 0.3), Line(0.1, 0.4, 0.5, 0.4));
    // The arguments 0 and 1 are the layout indices of this bundle and of the next one. The link
    // alone changes no path; the next outline is taken over when the bundle is rebuilt.
    a->LinkWith(b.get(), 0, 1, false);
    a->rebuild();
    EXPECT_EQ(a->GetEdgeCurve(1).GetControlPoint(3), b->GetEdgeCurve(0).GetControlPoint(3));
    // Outline 1 was set at 0.2 of the luff, but the last path now starts at 0.3, where the next
    // bundle begins.
    EXPECT_NEAR(a->GetPath(5)[0].z, 0.3 * kLuff, 1e-6);
    // The sixth path coincides with the next bundle's first, so it is left out of this count to
    // keep it from being counted twice.
    EXPECT_EQ(a->GetNumberOfPathsActual(), 5);
}

TEST(CSailFiberBundlePathsTest, PathLeavingTheSailEndsOnTheEdgeAndContinuesStraight)
{
    TestMold mold(kFoot, kLuff, kHeadAft, 30000.0);
    // The outlines run to 1.6 times the foot, well aft of the leech, so the path starts on the
    // sail and must leave it.
    auto bundle = Between(mold, Line(0.2, 0.25, 1.6, 0.45), Line(0.2, 0.3, 1.6, 0.5), 1);
    bundle->rebuild();
    const int n = bundle->GetPathCount(0);
    const Point3d* p = bundle->GetPath(0);
    const bool* f = bundle->GetPathFlags(0);
    // Finds the end of the leading run of on-sail points. The search takes point 0 as on the sail,
    // which holds here because the path starts at 0.2 of the foot.
    int last = 0;
    while (last + 1 < n && f[last + 1])
        ++last;
    // At least two points must follow the edge point, otherwise the loop below would have next to
    // nothing to check.
    ASSERT_LT(last + 2, n);
    // The last on-sail point was moved onto the leech.
    EXPECT_NEAR(p[last].x, mold.LeechX(p[last].z), 2.0);
    for (int k = last + 1; k < n; ++k) {
        EXPECT_FALSE(f[k]) << k;
        // With k = last + 3 the two steps join points last + 1, last + 2 and last + 3, all off the
        // sail. Smaller k would include the edge point, which was moved onto the leech and so need
        // not lie in line with the sampled steps.
        if (k >= last + 3) {
            // Straight on: each step keeps the direction of the step before.
            const Point3d u = p[k - 1] - p[k - 2];
            const Point3d v = p[k] - p[k - 1];
            // The norm of the cross product over both lengths is the sine of the angle between the
            // steps, so zero means parallel whatever the step lengths are.
            EXPECT_NEAR(u.cross_prod(v).norm() / (u.norm() * v.norm()), 0.0, 1e-9) << k;
        }
    }
}

TEST(CSailFiberBundlePathsTest, OffSailPointsBetweenOnSailOnesTakeTheEdgeDepth)
{
    TestMold mold(kFoot, kLuff, kHeadAft, 30000.0);
    B bundle(B::luff, B::leech, 0, 0, &mold, false);
    // Point 1 lies at x = 1200000, aft of the clew at 1000000. Its depth of 777 occurs nowhere
    // else in the path, so a point left alone can be told from one that was rewritten.
    Point3d p[4] = {{100000, 5000, 100000}, {1200000, 777, 100000}, {300000, 5000, 100000}, {400000, 5000, 100000}};
    bool f[4] = {true, false, true, true};
    bundle.SmoothOffSailSegments(p, f, 4);
    // x and z are kept and just the depth changes: the edge has depth 0 although the mold is
    // cambered.
    EXPECT_EQ(p[1], Point3d(1200000, 0, 100000));

    // A path whose second point leaves the sail for good has no direction to continue
    // in: the point stays.
    Point3d q[3] = {{100000, 5000, 100000}, {1200000, 777, 100000}, {1300000, 777, 100000}};
    bool g[3] = {true, false, false};
    bundle.SmoothOffSailSegments(q, g, 3);
    EXPECT_EQ(q[1], Point3d(1200000, 777, 100000));
}

TEST(CSailFiberBundlePathsTest, LastPathOfAVeryFullBundleReadsTheLastSpreadTableEntry)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    // 1999 inner paths make 2000 gaps. The outlines lie at z = 0 and z = 1, so the z of an inner
    // path's control point is its interpolation fraction itself.
    auto bundle = Between(mold, Line(0.1, 0.0, 0.5, 0.0), Line(0.1, 1.0, 0.5, 1.0), 1999);
    Point2d pts[2] = {{0.0, 0.0}, {14142.0, 0.0}};
    bundle->SetCurve(new CEditableCurve(pts, 2), 0);
    bundle->SetUseSpreadFunc(true);
    // The table is made from the curve set at this moment, so the curve has to be in place first.
    // The straight curve on the axis makes entry k about k / 1000.
    bundle->CreateSpreadFuncFromCurve();
    ASSERT_EQ(bundle->GetSpreadTable().size(), 1000u);
    // t = 1999 / 2000 rounds to entry 1000: the table's last entry, 999 / 1000.
    const BezierCurveD last = bundle->curve_intrepolator(1999);
    EXPECT_NEAR(last.GetControlPoint(1).z, 0.999, 1e-3);
}

TEST(CSailFiberBundlePathsTest, UnevenChainsInterpolateAsFarAsTheShortest)
{
    B bundle;
    auto& chains = bundle.GetEdgePoints();
    // The first chain has two segments and the second has one. Just the first pair can be
    // interpolated, so the result has a single segment.
    chains.emplace_back(B::Chain{new BezierCurveD(Line(0, 0, 0.5, 0)), new BezierCurveD(Line(0.5, 0, 1, 0))});
    chains.emplace_back(B::Chain{new BezierCurveD(Line(0, 1, 1, 1))});
    std::unique_ptr<B::Chain> inner(bundle.multi_curve_interpolator(1));
    ASSERT_EQ(inner->size(), 1u);
    // A default bundle has four inner paths, so path 1 lies at 1 / 5 between z = 0 and z = 1.
    EXPECT_NEAR(inner->front()->GetControlPoint(0).z, 0.2, 1e-12);
    // The chain holds plain pointers. The unique_ptr frees the container, so the curves of the
    // returned chain have to be deleted one by one.
    for (BezierCurveD* c : *inner)
        delete c;
}

TEST(CSailFiberBundlePathsTest, PlainBundleCountsTheSegmentsAMeasuringLineCrosses)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    auto bundle = Between(mold, Line(0.1, 0.3, 0.7, 0.3), Line(0.1, 0.4, 0.7, 0.4));
    const Point3i a(300000, 0, 500000), b(300000, 0, 900000);
    // The paths lie at z = 600000, 640000 and so on up to 800000, all within the line's 500000 to
    // 900000. With no head configuration a crossing counts 1, which gives 6. No rebuild() came
    // before, so the call lays the paths itself.
    EXPECT_DOUBLE_EQ(bundle->DensityIntersect(a, b, 0), 6.0);
    EXPECT_DOUBLE_EQ(bundle->DensityIntersect(Point3i(300000, 0, 100000), Point3i(300000, 0, 200000), 0), 0.0);
    bundle->SetShow(false);
    EXPECT_DOUBLE_EQ(bundle->DensityIntersect(a, b, 0), 0.0);
}

TEST(CSailFiberBundlePathsTest, StringsLieAtTheirOffsetsForEachOrigin)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    auto bundle = Between(mold, Line(0.1, 0.3, 0.7, 0.3), Line(0.1, 0.4, 0.7, 0.4), 1);
    bundle->rebuild();
    CFiberHeadConfig head;
    head.SetNumStrings(3);
    head.SetSpacing(2000, 0);
    head.SetSpacing(3000, 1);
    struct Case {
        CFiberMachine::origin_t origin;
        int offsets[3];
    };
    const int mid = bundle->GetPathCount(0) / 2;
    const double z = bundle->GetPath(0)[mid].z;
    // The spacings of 2000 and 3000 make a head 5000 wide. Measured from the first string the
    // offsets are 0, 2000 and 5000; the middle origin takes off half the width, 2500, and the last
    // origin all 5000.
    for (const Case& c : {Case{CFiberMachine::ORIGIN_MIDDLE, {-2500, -500, 2500}},
                          Case{CFiberMachine::ORIGIN_FIRST, {0, 2000, 5000}},
                          Case{CFiberMachine::ORIGIN_LAST, {-5000, -3000, 0}}}) {
        CFiberMachine machine;
        machine.SetOriginPosition(c.origin);
        bundle->SetDirty(false);
        // String paths of the previous origin are dropped first, so that the ones read below come
        // from this machine.
        bundle->clearAllPaths();
        bundle->buildEveryPath(&head, &machine);
        for (int j = 0; j < 3; ++j) {
            ASSERT_NE(bundle->GetStringPath(0, j), nullptr);
            // Along +x the right-hand side is -z.
            EXPECT_NEAR(bundle->GetStringPath(0, j)[mid].z, z - c.offsets[j], 10.0) << c.origin << " " << j;
            EXPECT_TRUE(bundle->GetStringPathFlags(0, j)[mid]);
        }
    }
    // A single point has no direction: it is copied where it is.
    Point3d one(500000, 0, 500000);
    // The out flag starts as false, so reading true afterwards proves that the flag was copied
    // along with the point. The returned array belongs to the caller.
    bool flag = true, out = false;
    std::unique_ptr<Point3d[]> copy(bundle->copyParallel(&one, 1, &flag, 2500, &out));
    EXPECT_EQ(copy[0], one);
    EXPECT_TRUE(out);
}

TEST(CSailFiberBundlePathsTest, MaterialLengthsAndWeightsInKilograms)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    auto* material = new FiberMaterial(CString("BundlePathsYarn"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    material->SetGlueFraction(0.5);
    GetGlobalSettings()->GetFiberMaterialLib().Add(material);
    // The id is read after Add() and kept, because the head's strings name their material by id
    // and the clean-up at the end needs it too.
    const int materialId = material->GetId();
    auto* head = new CFiberHeadConfig;
    head->SetName("BundlePathsHead");
    head->SetNumStrings(2);
    head->SetMaterials({materialId, materialId});
    GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);

    // Four paths of 2 m, wholly on the sail.
    auto bundle = Between(mold, Line(0.1, 0.3, 0.3, 0.3), Line(0.1, 0.4, 0.3, 0.4), 2);
    bundle->SetHeadConfig(head->GetId());
    // Four paths of 200000 each. This is the length of the main paths; the two strings of the head
    // do not multiply it.
    EXPECT_NEAR(bundle->GetLength(), 800000.0, 1e-6);
    int* ids = nullptr;
    double *lengths = nullptr, *weights = nullptr, *glue = nullptr;
    int n = 0;
    bundle->GetMaterialLengths(&ids, &lengths, &weights, &glue, n);
    // The call allocates the arrays and leaves them to the caller. They are taken over here
    // because the raw pointers are used again for the second call, which overwrites them.
    const std::unique_ptr<int[]> ownedIds(ids);
    const std::unique_ptr<double[]> ownedLengths(lengths), ownedWeights(weights), ownedGlue(glue);
    // Both strings use the same material, so they are merged into one entry with twice the path
    // length: 2 * 8 m = 16 m, or 1600000 units.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(ids[0], materialId);
    EXPECT_NEAR(lengths[0], 1600000.0, 1e-6);
    // The yarn's 1000 is in denier, grams per 9000 m, so dividing by 9000000 gives kilograms per
    // metre. Two strings of 8 m make 16 * 1000 / 9000000 = 0.00178 kg.
    EXPECT_NEAR(weights[0], 2 * 1000.0 / 9000000.0 * 8.0, 1e-12);
    EXPECT_NEAR(bundle->GetPhysicalWeight(), 0.0017777777777777779, 1e-12);
    EXPECT_NEAR(bundle->GetPhysicalWeightGlue(), 0.5 * bundle->GetPhysicalWeight(), 1e-15);

    // Without a configuration: nothing, and the weights are reset.
    bundle->SetHeadConfig(0);
    bundle->GetMaterialLengths(&ids, &lengths, &weights, &glue, n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(bundle->GetPhysicalWeight(), 0.0);
    // The libraries are global and shared by all tests in the process, so entries added here are
    // taken out again.
    GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
    GetGlobalSettings()->GetFiberMaterialLib().erase(materialId);
}

TEST(CSailFiberBundlePathsTest, OutlineTransformsAndPathMultiplier)
{
    B bundle;
    bundle.SetEdgeCurve(0, Line(0, 0, 3, 3));
    BezierCurveD bent = Line(0, 0, 3, 0);
    // Lifts one inner control point off the chord. Straightening must bring it back to a third of
    // the way from (0, 0, 0) to (3, 0, 0), with both ends kept.
    bent.SetControlPoint(1, Point3d(1, 0, 2));
    bundle.SetEdgeCurve(1, bent);
    bundle.StraightenOutline();
    EXPECT_EQ(bundle.GetEdgeCurve(1).GetControlPoint(1), Point3d(1, 0, 0));
    EXPECT_EQ(bundle.GetEdgeCurve(1).GetControlPoint(2), Point3d(2, 0, 0));
    // Quarter point 1 is the middle of the outline, at 1.5 of 3.
    EXPECT_EQ(bundle.GetEdgeQuarterPoint(1, 1), Point3d(1.5, 0, 0));
    bundle.FlipX();
    EXPECT_EQ(bundle.GetEdgeCurve(0).GetControlPoint(3), Point3d(-3, 0, 3));

    // From the default four inner paths, 1.5 gives 6 and 1.0 leaves 4, but 0.5 gives 3 and not the
    // plain product of 2. A new bundle per case keeps the factors from compounding.
    for (const auto& [factor, paths] : std::vector<std::pair<double, int>>{{0.5, 3}, {1.5, 6}, {1.0, 4}}) {
        B b;
        b.ApplyPathMultiplier(factor);
        EXPECT_EQ(b.GetNumPaths(), paths) << factor;
    }
}

TEST(CSailFiberBundlePathsTest, PathSharedWithThePreviousBundleIsWrittenOnce)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    auto prev = Between(mold, Line(0.1, 0.1, 0.5, 0.1), Line(0.1, 0.2, 0.5, 0.2));
    auto bundle = Between(mold, Line(0.1, 0.2, 0.5, 0.2), Line(0.1, 0.3, 0.5, 0.3));
    // The link makes prev the previous bundle of this one. Its outline 1 is this bundle's outline
    // 0, so path 0 would be drawn by both.
    prev->LinkWith(bundle.get(), 0, 1, false);
    PolylineRecorder mesh;
    // The 3 is stored as the group index, which DrawFibersToPanels() passes on further down; that
    // call therefore has to come after this one.
    bundle->DrawMesh(mesh, 3, 0);
    EXPECT_EQ(mesh.counts.size(), 5u);
    EXPECT_EQ(bundle->GetGroupIndex(), 3);

    testsupport::RecordingPanelWriter writer;
    bundle->WriteMoldProjection(7, &writer);
    const auto lines = writer.Of("WritePolyLineFiber");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].layer, "p");
    // The first line written has the point count of path 1, since the shared path 0 is skipped.
    EXPECT_EQ(lines[0].points.size(), static_cast<size_t>(bundle->GetPathCount(1)));

    bundle->DrawFibersToPanels();
    ASSERT_EQ(mold.panelCalls.size(), 1u);
    // The panels receive all six paths, the shared one included, unlike the mesh and the
    // projection.
    EXPECT_EQ(mold.panelCalls[0].npaths, 6);
    EXPECT_EQ(mold.panelCalls[0].group, 3);
}

} // namespace bundlepaths_test

namespace bundlepaths_test {

TEST(CSailFiberBundlePathsTest, EdgeBundlesFollowTheEdgeSegmentBySegment)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    for (const B::fiber_endpoint_t edge : {B::leech, B::luff}) {
        B bundle(edge, edge, 0, 0, &mold, false);
        bundle.rebuild();
        // The mold's leech has two segments and its luff one. That makes 41 points on a leech path
        // and 21 on a luff path.
        const int edgeSegments = edge == B::leech ? 2 : 1;
        // Every path is sampled 21 times a segment, the joints once.
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(bundle.GetPathCount(i), 20 * edgeSegments + 1) << edge << " " << i;
        // The last path is the edge itself, and inner paths join at the edge's joint
        // heights.
        const Point3d* last = bundle.GetPath(5);
        EXPECT_NEAR(last[0].x, edge == B::leech ? kFoot : 0.0, 1e-6);
        if (edge == B::leech) {
            // Index 20 is the joint: the first segment fills points 0 to 20 and the second goes on
            // from 21.
            EXPECT_NEAR(last[20].z, kLuff / 2, 1e-6);
            EXPECT_NEAR(bundle.GetPath(2)[20].z, kLuff / 2, 1.0);
        }
        // The last path counts as shared with the edge on the leech alone; a luff bundle still
        // counts all six.
        EXPECT_EQ(bundle.GetNumberOfPathsActual(), edge == B::leech ? 5 : 6);
    }
}

TEST(CSailFiberBundlePathsTest, ChainsAreSampledWithSharedJointsOnce)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    B bundle(B::luff, B::leech, 0, 0, &mold, false);
    B::Chain chain{new BezierCurveD(Line(0.1, 0.1, 0.4, 0.3)), new BezierCurveD(Line(0.4, 0.3, 0.5, 0.8))};
    int n0 = 0, n1 = 0, n = 0;
    std::unique_ptr<Point3d[]> a(bundle.buildPath(*chain.front(), n0));
    std::unique_ptr<Point3d[]> b(bundle.buildPath(*chain.back(), n1));
    std::unique_ptr<Point3d[]> both(bundle.buildPath(chain, n));
    EXPECT_EQ(n, n0 + n1 - 1);
    // Index n0 - 1 holds the joint, which is both a's last point and b[0], so the next point has
    // to be b[1]. With n0 = 21 the joint is point 20 and b[1] is point 21.
    EXPECT_EQ(both[n0], b[1]);
    B::Chain empty;
    // An empty chain gives no array and resets the count, which still held the size of the path
    // before.
    EXPECT_EQ(bundle.buildPath(empty, n), nullptr);
    EXPECT_EQ(n, 0);
    for (BezierCurveD* c : chain)
        delete c;
}

TEST(CSailFiberBundlePathsTest, StraightSpreadCurveOnItsAxisGivesTheEvenSpacing)
{
    B bundle;
    Point2d pts[3] = {{0.0, 0.0}, {7000.0, 0.0}, {14142.2, 0.0}};
    bundle.SetCurve(new CEditableCurve(pts, 3), 0);
    bundle.SetUseSpreadFunc(true);
    bundle.CreateSpreadFuncFromCurve();
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(bundle.compute_interp_frac(i), i / 5.0, 1e-4) << i;
    // Without the table the curve is not read: the power law holds.
    B noTable;
    noTable.SetCurve(new CEditableCurve(pts, 3), 0);
    noTable.SetUseSpreadFunc(true);
    noTable.SetSpread(2.0);
    // CreateSpreadFuncFromCurve() was not called here, so the fraction is the share raised to the
    // spread: (1 / 5) squared = 0.04.
    EXPECT_DOUBLE_EQ(noTable.compute_interp_frac(1), 0.04);
}

TEST(CSailFiberBundlePathsTest, HeadDensityAndTheDensityMap)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    auto* material = new FiberMaterial(CString("BundlePathsMapYarn"), 1.0, 1.0, 0.3, 1400.0, 500.0);
    GetGlobalSettings()->GetFiberMaterialLib().Add(material);
    const int materialId = material->GetId();
    auto* head = new CFiberHeadConfig;
    head->SetName("BundlePathsMapHead");
    head->SetNumStrings(3);
    head->SetSpacing(2000, 0);
    head->SetSpacing(2001, 1);
    head->SetMaterials({materialId, materialId, materialId});
    GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
    auto* machine = new CFiberMachine;
    machine->SetName("BundlePathsMapMachine");
    machine->SetOriginPosition(CFiberMachine::ORIGIN_MIDDLE);
    GetGlobalSettings()->GetFiberMachineLib().Add(machine);

    // Both outlines on one level line at z = 600000, no inner paths.
    auto bundle = Between(mold, Line(0.1, 0.3, 0.5, 0.3), Line(0.1, 0.3, 0.5, 0.3), 0);
    bundle->SetHeadConfig(head->GetId());
    // A vertical line across meets the three strings of each of the two paths.
    const double crossed = bundle->DensityIntersect(Point3i(333333, 0, 590000), Point3i(333333, 0, 610000),
                                                    machine->GetId());
    // With a head configuration a crossing counts the denier of its string, not 1: two paths,
    // three strings and 500 each make 3000.
    EXPECT_DOUBLE_EQ(crossed, 2 * 3 * 500.0);
    EXPECT_DOUBLE_EQ(bundle->DensityIntersect(Point3i(333333, 0, 700000), Point3i(333333, 0, 710000), 0), 0.0);

    // The centred head halves the width truncated: -(4001 / 2) = -2000.
    bundle->SetSystem(machine->GetId());
    bundle->rebuild();
    bundle->buildEveryPath(head, machine);
    const int mid = bundle->GetPathCount(0) / 2;
    // Offsets are subtracted from z along +x, so the first string, at -2000, lies above the path
    // at 602000.
    EXPECT_NEAR(bundle->GetStringPath(0, 0)[mid].z, 600000.0 + 2000.0, 10.0);

    Point3i samples[2] = {{333333, 0, 600000}, {333333, 0, 800000}};
    Point2d out[2] = {{0, 0}, {0, 0}};
    // The reach of 3000 has to cover the outer strings, which lie about 2000 above and below the
    // first sample. The second sample is 200000 higher and meets none. The density goes into y; x
    // is left as it was.
    bundle->BuildDensityMap(samples, out, 2, 3000);
    EXPECT_DOUBLE_EQ(out[0].x, 0.0);
    EXPECT_DOUBLE_EQ(out[0].y, 2 * 3 * 500.0);
    EXPECT_DOUBLE_EQ(out[1].y, 0.0);
    // Without a machine the map is left alone.
    bundle->SetSystem(0);
    bundle->BuildDensityMap(samples, out, 2, 3000);
    // The array still holds the result of the first call, so a second result added to it would
    // show as 6000.
    EXPECT_DOUBLE_EQ(out[0].y, 2 * 3 * 500.0);

    GetGlobalSettings()->GetFiberMachineLib().erase(machine->GetId());
    GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
    GetGlobalSettings()->GetFiberMaterialLib().erase(materialId);
}

} // namespace bundlepaths_test

namespace bundlepaths_test {

TEST(CSailFiberBundlePathsTest, LineListsTablesAndTubesTakeWholePathsOrTheirOnSailSegments)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    // Outlines running past the leech.
    auto bundle = Between(mold, Line(0.2, 0.25, 1.6, 0.45), Line(0.2, 0.3, 1.6, 0.5), 1);
    LineList3D whole, onSail;
    // No rebuild() was made, so this call lays the paths. The counts and flags read below are
    // valid because they are read after it.
    bundle->GetPathLineSegments3D(whole, true);
    bundle->GetPathLineSegments3D(onSail, false);
    int all = 0, flagged = 0;
    for (int i = 0; i < 3; ++i) {
        // A path of n points has n - 1 segments. A segment is on the sail when both of its ends
        // are, so the one that crosses the edge outward is not counted.
        all += bundle->GetPathCount(i) - 1;
        for (int k = 1; k < bundle->GetPathCount(i); ++k)
            flagged += bundle->GetPathFlags(i)[k - 1] && bundle->GetPathFlags(i)[k];
    }
    EXPECT_EQ(testsupport::SegmentCount(whole), all);
    EXPECT_EQ(testsupport::SegmentCount(onSail), flagged);
    EXPECT_LT(flagged, all);

    // String paths only with a head configuration, and only the strings of the material.
    auto* head = new CFiberHeadConfig;
    head->SetName("BundlePathsLineHead");
    head->SetNumStrings(3);
    head->SetMaterials({11, 12, 11});
    GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
    LineList3D none;
    bundle->GetPathLineSegments3DAll(none, 11, true);
    EXPECT_EQ(testsupport::SegmentCount(none), 0);
    // The null pointer and the -1 are marks: without a head configuration the call returns null
    // and must not write to its outputs.
    int* untouched = nullptr;
    int noStrings = -1;
    EXPECT_EQ(bundle->GetAllFiberPaths(&untouched, noStrings, 0), nullptr);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(noStrings, -1);
    bundle->SetHeadConfig(head->GetId());
    LineList3D strings;
    bundle->GetPathLineSegments3DAll(strings, 11, true);
    // Strings 0 and 2 have material 11, so each path segment appears twice.
    EXPECT_EQ(testsupport::SegmentCount(strings), 2 * all);
    // The points go into the lists as they are, not rounded to whole model units.
    const Point3d first = bundle->GetStringPath(0, 0)[0];
    EXPECT_EQ(testsupport::VertexPoint(strings.GetData()[0]), Point3d(Point3f(first)));
    // Makes sure that the point has a fractional part. If it had none, the comparison above would
    // hold for rounded points as well.
    EXPECT_NE(Point3d(Point3f(first)), Point3d(Point3i(first)));

    // The same string paths as pointer tables, and the plain paths.
    int* counts = nullptr;
    int stringCount = 0;
    Point3d*** table = bundle->GetAllFiberPaths(&counts, stringCount, 0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(stringCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(counts[i], bundle->GetPathCount(i));
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(table[i][j], bundle->GetStringPath(i, j));
    }
    int* plainCounts = nullptr;
    Point3d** plain = bundle->GetFiberPaths(&plainCounts);
    EXPECT_EQ(plain[2], bundle->GetPath(2));
    EXPECT_EQ(plainCounts[2], bundle->GetPathCount(2));

    // The same strings as tubes: every segment whole, or only the on-sail ones.
    int stringSegments = 0, stringOnSail = 0;
    for (int j : {0, 2})
        for (int i = 0; i < 3; ++i) {
            // Strings have their own flags: a string beside the path can meet the leech at another
            // point than the path does.
            const bool* f = bundle->GetStringPathFlags(i, j);
            for (int k = 1; k < bundle->GetPathCount(i); ++k) {
                ++stringSegments;
                stringOnSail += f[k - 1] && f[k];
            }
        }
    // Ensures that some segments lie off the sail, so the two models must differ, and that the
    // divisor below is not zero.
    ASSERT_LT(stringOnSail, stringSegments);
    Model3D wholeTubes, onSailTubes, otherTubes;
    bundle->GetPathLineSegmentsGeom3DAll(wholeTubes, 11, true, 300.0);
    bundle->GetPathLineSegmentsGeom3DAll(onSailTubes, 11, false, 300.0);
    bundle->GetPathLineSegmentsGeom3DAll(otherTubes, 13, true, 300.0);
    ASSERT_FALSE(wholeTubes.Faces().empty());
    // The faces of one tube segment are derived from the whole model. The next check shows that
    // the division leaves no remainder, so the number can be used for the on-sail model.
    const size_t perSegment = wholeTubes.Faces().size() / static_cast<size_t>(stringSegments);
    EXPECT_EQ(wholeTubes.Faces().size(), perSegment * static_cast<size_t>(stringSegments));
    EXPECT_EQ(onSailTubes.Faces().size(), perSegment * static_cast<size_t>(stringOnSail));
    // No string has material 13, so nothing is added to the model.
    EXPECT_TRUE(otherTubes.Faces().empty());
    GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
}

} // namespace bundlepaths_test
