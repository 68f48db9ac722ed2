// The boundary of a mold drawn in a DXF file, in its three ways, on hand-made edges:
// a sail 10 m high with a straight luff at x = 0, a 4 m foot and a 1 m head.
#include "analysis/mesh/CMMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class DxfEdgesBuilder : public CMMeshBuilder {
public:
    using CMMeshBuilder::get_boundary_2D;

    // Edges in model units, each with a few points; the leech and luff from the foot up,
    // the foot and head in increasing x.
    std::vector<Point3d> luff, leech, head, foot;
    NodeMatrix nodes{2, 0};
    SegmentMatrix segments{2, 0};

    explicit DxfEdgesBuilder(double headWidth = 100000.0, double footWidth = 400000.0)
    {
        for (int i = 0; i <= 4; ++i) {
            const double f = i / 4.0;
            luff.emplace_back(0.0, 0.0, 1000000.0 * f);
            leech.emplace_back(footWidth + (headWidth - footWidth) * f, 0.0, 1000000.0 * f);
            foot.emplace_back(footWidth * f, 0.0, 0.0);
            head.emplace_back(headWidth * f, 0.0, 1000000.0);
        }
    }
    void Run(int minHorizontal, double h, int n = 20)
    {
        SetMinHorizontalSegments(minHorizontal);
        get_boundary_2D(luff.data(), static_cast<int>(luff.size()), leech.data(), static_cast<int>(leech.size()),
                        head.data(), static_cast<int>(head.size()), foot.data(), static_cast<int>(foot.size()), nodes,
                        segments, n, h);
    }
    Point2d At(int i) const { return Point2d(nodes(0, static_cast<size_t>(i)), nodes(1, static_cast<size_t>(i))); }
    int Count() const { return static_cast<int>(nodes.cols()); }
};

void DxfExpectNear(const Point2d& p, double x, double z, const char* what)
{
    EXPECT_NEAR(p.x, x, 1.0) << what;
    EXPECT_NEAR(p.y, z, 1.0) << what;
}

// The corners where they belong, one closed chain (i, i + 1) and back to the tack, no
// tack twice, every node a number.
void DxfExpectClosedChain(const DxfEdgesBuilder& b, const char* what)
{
    const int n = b.Count();
    ASSERT_GT(n, 4) << what;
    ASSERT_EQ(b.segments.cols(), static_cast<size_t>(n)) << what;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(b.segments(0, static_cast<size_t>(i)), static_cast<unsigned>(i)) << what;
        EXPECT_EQ(b.segments(1, static_cast<size_t>(i)), static_cast<unsigned>((i + 1) % n)) << what;
        EXPECT_TRUE(std::isfinite(b.At(i).x) && std::isfinite(b.At(i).y)) << what << " node " << i;
        if (i > 0) {
            EXPECT_GT(std::hypot(b.At(i).x, b.At(i).y), 1.0) << what << ": the tack again at " << i;
        }
    }
    DxfExpectNear(b.At(b.GetTackIndex()), 0, 0, what);
    DxfExpectNear(b.At(b.GetClewIndex()), 400000, 0, what);
    DxfExpectNear(b.At(b.GetHeadLeechIndex()), 100000, 1000000, what);
    DxfExpectNear(b.At(b.GetHeadLuffIndex()), 0, 1000000, what);
    EXPECT_EQ(b.GetTackIndex(), 0) << what;
    EXPECT_DOUBLE_EQ(b.GetElemSize(), 50000.0) << what;
}

TEST(DxfMoldBoundary, EachWayClosesTheChainThroughItsCorners)
{
    const struct {
        const char* what;
        int minHorizontal;
        double h;
    } ways[] = {{"chord splines", 1, 0.5}, {"chord fractions", 0, 0.5}, {"even resampling", 0, 1.0},
                {"even resampling, no head fraction", -1, 0.0}};
    for (const auto& w : ways) {
        DxfEdgesBuilder b;
        b.Run(w.minHorizontal, w.h);
        DxfExpectClosedChain(b, w.what);
        EXPECT_EQ(b.GetInputHeadFrac(), w.h);
    }
}

TEST(DxfMoldBoundary, EvenResamplingCountsPointsByTheBaseLength)
{
    DxfEdgesBuilder b;
    b.Run(0, 1.0);
    // Foot 4 m: 9 points. Leech 10.44 m: 21, 20 of them after the clew. Head 1 m: 3
    // points, the middle one. Luff 10 m: 21, all but the tack.
    EXPECT_EQ(b.GetClewIndex(), 8);
    EXPECT_EQ(b.GetHeadLeechIndex(), 28);
    EXPECT_EQ(b.GetHeadLuffIndex(), 30);
    EXPECT_EQ(b.Count(), 50);
    DxfExpectNear(b.At(29), b.At(29).x, 1000000, "head middle");
    EXPECT_GT(b.At(29).x, 0.0);
    EXPECT_LT(b.At(29).x, 100000.0);
    // The luff comes down to just above the tack, which it leaves to the foot.
    EXPECT_NEAR(b.At(49).x, 0.0, 1.0);
    EXPECT_GT(b.At(49).y, 0.0);
    EXPECT_LT(b.At(49).y, 100000.0);
}

TEST(DxfMoldBoundary, ChordSplinesHeadNodesFollowTheHeadFraction)
{
    // 1 m head at a quarter of 0.5 m: 5 pieces, 4 inner nodes from the leech end.
    DxfEdgesBuilder b;
    b.Run(1, 0.5);
    EXPECT_EQ(b.GetHeadLuffIndex(), b.GetHeadLeechIndex() + 5);
    // On the head, from the leech end towards the luff end.
    for (int i = b.GetHeadLeechIndex() + 1; i < b.GetHeadLuffIndex(); ++i) {
        DxfExpectNear(b.At(i), b.At(i).x, 1000000, "inner head node");
        EXPECT_LT(b.At(i).x, b.At(i - 1).x);
    }
    // A head shorter than its share of one piece gets no inner node.
    DxfEdgesBuilder narrow(10000.0);
    narrow.Run(1, 0.5);
    EXPECT_EQ(narrow.GetHeadLuffIndex(), narrow.GetHeadLeechIndex() + 1);
}

TEST(DxfMoldBoundary, ChordFractionsWithEqualFootAndHeadKeepTheBaseLength)
{
    // A rectangle: the foot's chord is the head's, so no station goes toward the head's
    // size, and every node is a number.
    DxfEdgesBuilder rect(400000.0, 400000.0);
    rect.leech.clear();
    for (int i = 0; i <= 4; ++i)
        rect.leech.emplace_back(400000.0, 0.0, 250000.0 * i);
    rect.Run(0, 0.5);
    ASSERT_GT(rect.Count(), 40);
    for (int i = 0; i < rect.Count(); ++i)
        ASSERT_TRUE(std::isfinite(rect.At(i).x) && std::isfinite(rect.At(i).y)) << i;
    // 10 m of leech at 0.5 m: about 20 pieces.
    const int leechPieces = rect.GetHeadLeechIndex() - rect.GetClewIndex();
    EXPECT_NEAR(leechPieces, 20, 1);
    for (int i = rect.GetClewIndex() + 1; i <= rect.GetHeadLeechIndex(); ++i)
        EXPECT_NEAR(rect.At(i).y - rect.At(i - 1).y, 50000.0, 5000.0) << "leech piece " << i;
}

} // namespace
