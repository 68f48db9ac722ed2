// Slicing panel edges at a cutting line and rebuilding them around a knockback
// cut-out: pieces by coordinate, the reordering of a falling edge's crossings, one or
// two cut edges, corners shared, guessed or found through a connecting edge.
#include "geometry/GeomUtil.h"
#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

using testsupport::AsVector;
using testsupport::OwnedArray;
using testsupport::SamePath;

namespace {

using Pieces = std::vector<std::vector<Point2d>>;

// Slices and frees the pieces, returning their points.
Pieces Slice(std::vector<Point2d> pts, std::vector<Point2d> cut)
{
    auto raw = GeomUtil::SlicePolyline(pts.empty() ? nullptr : pts.data(), static_cast<int>(pts.size()),
                                       cut.empty() ? nullptr : cut.data(), static_cast<int>(cut.size()));
    Pieces pieces;
    for (auto& piece : raw) {
        const std::unique_ptr<Point2d[]> owned(piece.second);
        EXPECT_NE(owned, nullptr);
        pieces.push_back(AsVector(owned, piece.first));
    }
    return pieces;
}

::testing::AssertionResult SamePieces(const Pieces& got, const Pieces& want)
{
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i)
        same = SamePath(got[i], want[i]);
    if (same)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "got";
    for (const auto& p : got)
        failure << " " << testsupport::Str(p);
    return failure;
}

// A set of edge polylines as the panels hold them: heap arrays and a heap count array.
class EdgeSet {
public:
    explicit EdgeSet(const std::vector<std::vector<Point2d>>& edges)
        : k_(static_cast<int>(edges.size())), polys_(new Point2d*[k_]), counts_(new int[k_])
    {
        for (int i = 0; i < k_; ++i) {
            counts_[i] = static_cast<int>(edges[i].size());
            polys_[i] = new Point2d[counts_[i]];
            std::copy(edges[i].begin(), edges[i].end(), polys_[i]);
        }
    }
    ~EdgeSet()
    {
        // The cut replaces single edges (freeing the old ones) but never the tables,
        // so the edges stay raw pointers the set frees.
        testsupport::FreeTables<Point2d>({std::span<Point2d* const>(polys_.get(), k_)});
    }
    EdgeSet(const EdgeSet&) = delete;
    EdgeSet& operator=(const EdgeSet&) = delete;

    int Cut(std::vector<Point2d> cut, bool insertCut, bool guessCorner)
    {
        return GeomUtil::CutAndAddPolylines(polys_.Ref(), counts_.Ref(), k_, cut.data(),
                                            static_cast<int>(cut.size()), insertCut, guessCorner);
    }
    std::vector<Point2d> Edge(int i) const { return AsVector(polys_[i], counts_[i]); }
    bool IsNull(int i) const { return polys_[i] == nullptr && counts_[i] == 0; }

private:
    int k_;
    OwnedArray<Point2d*> polys_;
    OwnedArray<int> counts_;
};

const std::vector<Point2d> kFoot = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
// A V-shaped cut crossing the foot at x = 135 and x = 165.
const std::vector<Point2d> kVee = {{120, 50}, {150, -50}, {180, 50}};

} // namespace

TEST(GeomUtilSliceTest, SlicePiecesRunBetweenCrossingsByCoordinate)
{
    const std::vector<Point2d> falling(kFoot.rbegin(), kFoot.rend());
    struct Case {
        const char* what;
        std::vector<Point2d> pts;
        std::vector<Point2d> cut;
        Pieces pieces;
    };
    const Case cases[] = {
        {"no crossing: one copy", kFoot, {{400, -50}, {400, 50}}, {kFoot}},
        {"one crossing", kFoot, {{150, -50}, {150, 50}}, {{{0, 0}, {100, 0}, {150, 0}}, {{150, 0}, {200, 0}, {300, 0}}}},
        // The cut stops 20 short of the edge; its ends are carried a metre further.
        {"cut stopping short", kFoot, {{150, 20}, {150, 50}},
         {{{0, 0}, {100, 0}, {150, 0}}, {{150, 0}, {200, 0}, {300, 0}}}},
        {"two crossings", kFoot, kVee,
         {{{0, 0}, {100, 0}, {135, 0}}, {{135, 0}, {165, 0}}, {{165, 0}, {200, 0}, {300, 0}}}},
        // Crossings on one segment are put in the edge's direction, whichever way the
        // cut was drawn.
        {"two crossings on a falling edge", falling, kVee,
         {{{300, 0}, {200, 0}, {165, 0}}, {{165, 0}, {135, 0}}, {{135, 0}, {100, 0}, {0, 0}}}},
        {"the cut drawn the other way", kFoot, {kVee.rbegin(), kVee.rend()},
         {{{0, 0}, {100, 0}, {135, 0}}, {{135, 0}, {165, 0}}, {{165, 0}, {200, 0}, {300, 0}}}},
        {"falling edge, cut drawn the other way", falling, {kVee.rbegin(), kVee.rend()},
         {{{300, 0}, {200, 0}, {165, 0}}, {{165, 0}, {135, 0}}, {{135, 0}, {100, 0}, {0, 0}}}},
        {"cut across y", {{0, 0}, {0, 100}, {0, 300}}, {{-50, 150}, {50, 150}},
         {{{0, 0}, {0, 100}, {0, 150}}, {{0, 150}, {0, 300}}}},
        // Through an inner vertex: both segments report it, yet it is one crossing.
        {"through an inner vertex", kFoot, {{100, -50}, {100, 50}},
         {{{0, 0}, {100, 0}, {100, 0}}, {{100, 0}, {200, 0}, {300, 0}}}},
        // A first cut point repeated: the end is carried away from the next distinct
        // point, not from the origin.
        {"repeated first cut point", kFoot, {{150, 20}, {150, 20}, {150, 50}},
         {{{0, 0}, {100, 0}, {150, 0}}, {{150, 0}, {200, 0}, {300, 0}}}},
        {"a one-point cut: one copy", kFoot, {{150, 0}}, {kFoot}},
        {"a one-point polyline: one copy", {{150, 0}}, {{150, -50}, {150, 50}}, {{{150, 0}}}},
        {"no polyline: no piece", {}, {{150, -50}, {150, 50}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SamePieces(Slice(c.pts, c.cut), c.pieces));
    }
}

TEST(GeomUtilSliceTest, CutLeavesTheSetAloneUnlessOneOrTwoEdgesAreCrossed)
{
    const std::vector<std::vector<Point2d>> edges = {kFoot, {{0, 10}, {300, 10}}, {{0, 20}, {300, 20}}};
    {
        EdgeSet set(edges);
        EXPECT_EQ(set.Cut({{150, 100}, {150, 200}}, true, true), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(SamePath(set.Edge(i), edges[i]));
    }
    {
        EdgeSet set(edges);
        EXPECT_EQ(set.Cut({{400, -50}, {400, 50}}, true, true), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(SamePath(set.Edge(i), edges[i]));
    }
}

TEST(GeomUtilSliceTest, OneEdgeCrossedOnceKeepsThePartAfterTheCrossing)
{
    EdgeSet set({kFoot});
    EXPECT_EQ(set.Cut({{250, -50}, {250, 50}}, true, true), 1);
    EXPECT_TRUE(SamePath(set.Edge(0), {{250, 0}, {300, 0}}));
}

TEST(GeomUtilSliceTest, OneEdgeCrossedTwiceTakesTheCutInPlaceOfItsMiddle)
{
    const std::vector<Point2d> veeBack(kVee.rbegin(), kVee.rend());
    struct Case {
        const char* what;
        std::vector<Point2d> cut;
        bool insertCut;
        std::vector<Point2d> edge;
    };
    // The cut's end nearer to the first part comes first, whichever way it is given.
    const std::vector<Point2d> withCut = {{0, 0},     {100, 0},  {135, 0}, {120, 50}, {150, -50},
                                          {180, 50}, {165, 0},  {200, 0}, {300, 0}};
    const Case cases[] = {
        {"cut inserted", kVee, true, withCut},
        {"cut given backwards", veeBack, true, withCut},
        {"middle dropped", kVee, false, {{0, 0}, {100, 0}, {135, 0}, {165, 0}, {200, 0}, {300, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EdgeSet set({kFoot});
        EXPECT_EQ(set.Cut(c.cut, c.insertCut, true), 1);
        EXPECT_TRUE(SamePath(set.Edge(0), c.edge));
    }
}

TEST(GeomUtilSliceTest, TwoEdgesMeetingAtACornerLoseTheCorner)
{
    // Luff going up to the corner (0, 200) and head going right from it; the cut
    // y = x + 150 crosses the luff at (0, 150) and the head at (50, 200).
    const std::vector<Point2d> luff = {{0, 0}, {0, 200}};
    const std::vector<Point2d> head = {{0, 200}, {200, 200}};
    const std::vector<Point2d> cut = {{-20, 130}, {70, 220}};
    {
        EdgeSet set({luff, head});
        EXPECT_EQ(set.Cut(cut, true, true), 2);
        // The luff's corner is its last point: it keeps its first part, runs along
        // the cut and ends where the cut crosses the head.
        EXPECT_TRUE(SamePath(set.Edge(0), {{0, 0}, {0, 150}, {-20, 130}, {70, 220}, {50, 200}}));
        EXPECT_TRUE(SamePath(set.Edge(1), {{50, 200}, {200, 200}}));
    }
    {
        EdgeSet set({head, luff});
        EXPECT_EQ(set.Cut(cut, true, true), 2);
        // Now the head's corner is its first point: it starts at the luff crossing.
        EXPECT_TRUE(SamePath(set.Edge(0), {{0, 150}, {-20, 130}, {70, 220}, {50, 200}, {200, 200}}));
        EXPECT_TRUE(SamePath(set.Edge(1), {{0, 0}, {0, 150}}));
    }
    {
        EdgeSet set({luff, head});
        EXPECT_EQ(set.Cut(cut, false, true), 2);
        EXPECT_TRUE(SamePath(set.Edge(0), {{0, 0}, {0, 150}}));
        EXPECT_TRUE(SamePath(set.Edge(1), {{50, 200}, {200, 200}}));
    }
}

TEST(GeomUtilSliceTest, TwoEdgesApartFindTheirCornerByGuessOrThroughAConnector)
{
    // The luff stops at (0, 190) and the head starts at (10, 200); a short connector
    // joins them. A longer edge joins the luff's foot to the head's end, parallel to
    // the cut y = x + 150, so the cut crosses only luff and head.
    const std::vector<Point2d> luff = {{0, 0}, {0, 190}};
    const std::vector<Point2d> head = {{10, 200}, {200, 200}};
    const std::vector<Point2d> shortJoin = {{0, 190}, {10, 200}};
    const std::vector<Point2d> longJoin = {{0, 0}, {200, 200}};
    const std::vector<Point2d> cut = {{-20, 130}, {70, 220}};
    const std::vector<Point2d> luffNearTop = {{0, 0}, {0, 150}, {-20, 130}, {70, 220}, {50, 200}};
    const std::vector<Point2d> headAfterCut = {{50, 200}, {200, 200}};

    {
        SCOPED_TRACE("guessed from the nearest ends");
        EdgeSet set({luff, head});
        EXPECT_EQ(set.Cut(cut, true, true), 2);
        EXPECT_TRUE(SamePath(set.Edge(0), luffNearTop));
        EXPECT_TRUE(SamePath(set.Edge(1), headAfterCut));
    }
    {
        SCOPED_TRACE("no connector: nothing changes");
        EdgeSet set({luff, head});
        EXPECT_EQ(set.Cut(cut, true, false), 2);
        EXPECT_TRUE(SamePath(set.Edge(0), luff));
        EXPECT_TRUE(SamePath(set.Edge(1), head));
    }
    {
        SCOPED_TRACE("the shortest connector is removed");
        EdgeSet set({luff, longJoin, head, shortJoin});
        EXPECT_EQ(set.Cut(cut, true, false), 2);
        EXPECT_TRUE(SamePath(set.Edge(0), luffNearTop));
        EXPECT_TRUE(SamePath(set.Edge(1), longJoin));
        EXPECT_TRUE(SamePath(set.Edge(2), headAfterCut));
        EXPECT_TRUE(set.IsNull(3));
    }
    {
        SCOPED_TRACE("the only connector joins the far ends");
        EdgeSet set({luff, longJoin, head});
        EXPECT_EQ(set.Cut(cut, true, false), 2);
        // The luff's corner is now its foot: it starts at the head crossing and runs
        // back along the cut; the head keeps its part before the crossing.
        EXPECT_TRUE(SamePath(set.Edge(0), {{50, 200}, {70, 220}, {-20, 130}, {0, 150}, {0, 190}}));
        EXPECT_TRUE(set.IsNull(1));
        EXPECT_TRUE(SamePath(set.Edge(2), {{10, 200}, {50, 200}}));
    }
}
