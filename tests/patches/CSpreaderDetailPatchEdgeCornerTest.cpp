// Spreader, stanchion and slide patches on the reference main where the sail edge meets
// the shape at a corner or an end: small oval and pointed patches, whose widest points
// (plus and minus half the width across the patch axis) lie on the edge itself, and
// rounded slots whose straight sides end at the edge or run over it. The edge must still
// cut the shape there and close it, or the patch writes nothing, a zero-length edge, an
// open outline, or a part beyond the sail.
#include "patches/CSpreaderDetailPatch.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/EdgeEnum.h"
#include "sail/CBasicSail.h"

#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace spreaderedgecornertest {

double EdgeCornerLength(const std::vector<Point2d>& line)
{
    double sum = 0.0;
    for (size_t i = 1; i < line.size(); ++i)
        sum += (line[i] - line[i - 1]).norm();
    return sum;
}

// How far the developed lines reach past the edge mark, along the patch axis.
double ReachPastEdgeMark(const CSpreaderDetailPatch& patch, std::initializer_list<const std::vector<Point2d>*> lines)
{
    const Point2d M = patch.GetEdgeMark();
    const Point2d u = (M - patch.GetPatchMark()).normal();
    double reach = -1e9;
    for (const std::vector<Point2d>* line : lines)
        for (const Point2d& p : *line)
            reach = std::max(reach, (p - M).dot(u));
    return reach;
}

CSpreaderDetailPatch EdgeCornerPatch(CSpreaderDetailPatch::DetailPatchObjectType kind, int edge, int shape, double at,
                                     int width, int length)
{
    CSpreaderDetailPatch patch(kind);
    patch.SetSailEdge(edge);
    patch.SetPatchShape(shape);
    patch.SetEdgePosition(at);
    patch.SetPatchWidth(width);
    patch.SetPatchLength(length);
    return patch;
}

TEST(CSpreaderDetailPatchEdgeCornerTest, ShapesWithCornersOnTheSailEdgeAreCutThereAndClosedByIt)
{
    struct Case {
        const char* what;
        CSpreaderDetailPatch::DetailPatchObjectType kind;
        int edge, shape;
        double at;
        int width, length;
    };
    using K = CSpreaderDetailPatch;
    const Case cases[] = {
        // Both corners on one developed luff segment: wrote nothing.
        {"slide oval 4000 x 6000 at mid-luff", K::Slide, EdgeEnum::Luff, 1, 0.5, 4000, 6000},
        {"slide pointed 4000 x 6000 at mid-luff", K::Slide, EdgeEnum::Luff, 0, 0.5, 4000, 6000},
        // Each corner on a segment of its own: an edge of two equal points.
        {"oval 25000 x 6000 on the luff", K::Spreader, EdgeEnum::Luff, 1, 0.5, 25000, 6000},
        // A corner a little inside the edge: the whole oval, outer half and all.
        {"oval 10000 x 10000 on the luff", K::Spreader, EdgeEnum::Luff, 1, 0.5, 10000, 10000},
        {"pointed 10000 x 10000 on the luff", K::Stanchion, EdgeEnum::Luff, 0, 0.2, 10000, 10000},
        {"oval 4000 x 6000 on the leech", K::Spreader, EdgeEnum::Leech, 1, 0.5, 4000, 6000},
        {"pointed 4000 x 6000 on the foot", K::Stanchion, EdgeEnum::Foot, 0, 0.5, 4000, 6000},
        {"oval 25000 x 25000 on the luff", K::Slide, EdgeEnum::Luff, 1, 0.5, 25000, 25000},
    };
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSpreaderDetailPatch patch = EdgeCornerPatch(c.kind, c.edge, c.shape, c.at, c.width, c.length);
        patch.RebuildNow(*sail);
        EXPECT_FALSE(patch.IsStale());
        EXPECT_TRUE(patch.ValidOutput());

        // On the covering panel: the outline reaches past the edge mark (along the patch
        // axis) no further than the edge slants across the width, not the patch length
        // of an uncut outer half; the edge piece spans the width; outline and edge meet
        // end to end.
        const std::vector<Point2d> outline = patch.GetOutline2d();
        const std::vector<Point2d> edge = patch.GetEdge2d();
        EXPECT_GE(outline.size(), 3u);
        EXPECT_GE(edge.size(), 2u);
        if (outline.size() < 3 || edge.size() < 2)
            continue;
        EXPECT_LT(ReachPastEdgeMark(patch, {&outline}), c.width * 0.01);
        EXPECT_NEAR(EdgeCornerLength(edge), c.width, c.width * 0.002);
        EXPECT_LT((outline.back() - edge.front()).norm(), 1.0);
        EXPECT_LT((outline.front() - edge.back()).norm(), 1.0);

        testsupport::RecordingPanelWriter writer(false, true);
        patch.WritePatches(*sail, 0, writer, Point2d(0, 0), -1, false);
        int starts = 0;
        int cuts = 0;
        for (const auto& call : writer.calls) {
            starts += call.op == "StartPattern";
            cuts += call.op == "WritePolyLine" && call.layer == "cut";
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(cuts, 2);
    }
}

TEST(CSpreaderDetailPatchEdgeCornerTest, SlotsRunningOverOrEndingAtTheSailEdgeAreClosedByIt)
{
    // Width 4000, length 6000: the straight part D = inner length - width ends 2000
    // inside the edge, at it (one side over it where the developed edge slants), or
    // 2000 beyond it.
    struct Case {
        const char* what;
        int edge;
        int straight;
    };
    const Case cases[] = {
        {"foot, inside", EdgeEnum::Foot, 4000},   {"foot, at the edge", EdgeEnum::Foot, 6000},
        {"foot, over", EdgeEnum::Foot, 8000},     {"luff, at the edge", EdgeEnum::Luff, 6000},
        {"luff, over", EdgeEnum::Luff, 8000},     {"leech, inside", EdgeEnum::Leech, 4000},
        {"leech, at the edge", EdgeEnum::Leech, 6000}, {"leech, over", EdgeEnum::Leech, 8000},
    };
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        using K = CSpreaderDetailPatch;
        CSpreaderDetailPatch patch = EdgeCornerPatch(K::Spreader, c.edge, K::kRoundedSlot, 0.5, 4000, 6000);
        patch.SetPatchInnerLength(4000 + c.straight);
        patch.RebuildNow(*sail);
        EXPECT_TRUE(patch.ValidOutput());

        // The written loop: side 2 from its outer end inward, the near cap, side 1
        // outward, then the closing piece from side 1's outer end back to side 2's.
        const std::vector<Point2d>& side1 = patch.GetSide1_2d();
        const std::vector<Point2d>& side2 = patch.GetSide2_2d();
        const std::vector<Point2d>& edge = patch.GetEdge2d();
        EXPECT_GE(edge.size(), 2u);
        if (side1.empty() || side2.empty() || edge.size() < 2)
            continue;
        EXPECT_LT((side2.front() - edge.front()).norm(), 1.0);
        EXPECT_LT((side1.front() - edge.back()).norm(), 1.0);
        // Where the cap stood past the edge it reached 2000 beyond it.
        EXPECT_LT(ReachPastEdgeMark(patch, {&side1, &side2, &edge, &patch.GetOutline2d()}), 40.0);
    }
}

} // namespace spreaderedgecornertest
