// Small oval and pointed spreader, stanchion and slide patches on the reference main.
// Their widest points, the corners at plus and minus half the width across the patch
// axis, lie on the sail edge itself: the edge must still cut the shape there and close
// it, or the patch writes nothing, a zero-length edge, or its outer half beyond the sail.
#include "patches/CSpreaderDetailPatch.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/EdgeEnum.h"
#include "sail/CBasicSail.h"

#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        CSpreaderDetailPatch patch(c.kind);
        patch.SetSailEdge(c.edge);
        patch.SetPatchShape(c.shape);
        patch.SetEdgePosition(c.at);
        patch.SetPatchWidth(c.width);
        patch.SetPatchLength(c.length);
        patch.SetEnabled(true);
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
        const Point2d M = patch.GetEdgeMark();
        const Point2d u = (M - patch.GetPatchMark()).normal();
        double beyond = 0.0;
        for (const Point2d& p : outline)
            beyond = std::max(beyond, (p - M).dot(u));
        EXPECT_LT(beyond, c.width * 0.01);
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

} // namespace spreaderedgecornertest
