// Lines entered into the mesher's constraints on a hand-made square boundary 1 m across
// (model units), its four sides the foot, leech (right), head (top) and luff (left),
// each of four segments.
#include "analysis/mesh/CMMeshBuilder.h"

#include "molds/MeshBatten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using Nodes = cm2::dense2D<double>;
using Segs = cm2::dense2D<unsigned>;

class SquareBuilder : public CMMeshBuilder {
public:
    using CMMeshBuilder::ClipPointsToReefedFoot;
    using CMMeshBuilder::compareEdge;
    using CMMeshBuilder::getMatchingEdge;
    using CMMeshBuilder::get_rect_array;
    using CMMeshBuilder::GetEdgeFromNodes3i;
    using CMMeshBuilder::GetNearestIntersect;
    using CMMeshBuilder::InterpolateSegLen;
    using CMMeshBuilder::InterpolateThis;
    using CMMeshBuilder::InsertPoint;
    using CMMeshBuilder::ProcessPointsForInsert;
    using CMMeshBuilder::UpdateBattenSegments;

    static constexpr double kSide = 100000.0;

    SquareBuilder()
    {
        m_inputTolerance = 1000.0;
        m_elemSize = 25000.0;
        m_boundaryNodes = Nodes(2, 0);
        // Sixteen nodes counter-clockwise from the tack (0, 0).
        for (int i = 0; i < 16; ++i) {
            const int side = i / 4, k = i % 4;
            const double t = kSide * k / 4;
            const double xz[4][2] = {{t, 0}, {kSide, t}, {kSide - t, kSide}, {0, kSide - t}};
            m_boundaryNodes.push_back(xz[side][0], xz[side][1]);
        }
        for (int s = 0; s < 4; ++s) {
            Segs& set = sides[s];
            set = Segs(2, 0);
            for (unsigned k = 0; k < 4; ++k)
                set.push_back(4 * s + k, (4 * s + k + 1) % 16);
        }
    }
    Segs& Foot() { return sides[0]; }
    Segs& Leech() { return sides[1]; }
    Segs& Head() { return sides[2]; }
    Segs& Luff() { return sides[3]; }
    LineSetList Edges() { return {&sides[0], &sides[1], &sides[2], &sides[3]}; }
    Nodes& N() { return m_boundaryNodes; }
    Point2d At(unsigned node) const { return Point2d(m_boundaryNodes(0, node), m_boundaryNodes(1, node)); }
    void SetReefedFoot(const Segs& foot) { m_reefedFootSegments = foot; }
    void SetElemSize(double s) { m_elemSize = s; }
    void SetReefing(bool on) { m_reefingApplies = on; }
    void SetBuilderNodes(std::vector<Point3i> nodes) { m_builderNodes = std::move(nodes); }
    std::vector<MeshBatten>& Battens() { return m_battens; }

    Segs sides[4];
};

std::vector<Point3i> SquareAcross(double z, int points, double x0 = 0.0, double x1 = SquareBuilder::kSide)
{
    std::vector<Point3i> line;
    for (int i = 0; i < points; ++i)
        line.emplace_back(static_cast<int>(x0 + (x1 - x0) * i / (points - 1)), 0, static_cast<int>(z));
    return line;
}

std::vector<Point3i> SquareUpward(double x, int points, double z0 = 0.0, double z1 = SquareBuilder::kSide)
{
    std::vector<Point3i> line;
    for (int i = 0; i < points; ++i)
        line.emplace_back(static_cast<int>(x), 0, static_cast<int>(z0 + (z1 - z0) * i / (points - 1)));
    return line;
}

// Each column's second node is the next column's first.
void ExpectUnbrokenChain(const Segs& s)
{
    for (size_t c = 1; c < s.cols(); ++c)
        EXPECT_EQ(s(1, c - 1), s(0, c)) << "column " << c;
    for (size_t c = 0; c < s.cols(); ++c)
        EXPECT_NE(s(0, c), s(1, c)) << "column " << c;
}

bool ChainHasNode(const Segs& s, unsigned node)
{
    for (size_t c = 0; c < s.cols(); ++c)
        if (s(0, c) == node || s(1, c) == node)
            return true;
    return false;
}

TEST(MeshLineInsertion, ResamplingKeepsItsMinimumCounts)
{
    SquareBuilder b;
    const struct {
        int length; // of a straight two-point line
        double at;
        int segLen, self; // counts from InterpolateSegLen and InterpolateThis
    } cases[] = {
        {1000, 25000.0, 4, 2},      // never fewer than 4 and 2
        {100000, 25000.0, 5, 5},    // trunc(4 + 1), trunc(4 + 1.5)
        {110000, 20000.0, 6, 7},    // trunc(5.5 + 1), trunc(5.5 + 1.5)
        {100000, -1.0, 2, 2},       // no resampling: the line's own points
        {100000, 0.0, 2, 2},
    };
    for (const auto& c : cases) {
        std::vector<Point3i> line{Point3i(0, 0, 0), Point3i(c.length, 0, 0)};
        int n = 2;
        const std::unique_ptr<Point3i[]> copy(b.InterpolateSegLen(line.data(), n, c.at));
        EXPECT_EQ(n, c.segLen) << c.length << " at " << c.at;
        EXPECT_NEAR(copy[0].x, 0, 1);
        EXPECT_NEAR(copy[static_cast<size_t>(n - 1)].x, c.length, 1);
        int m = 2;
        Point3i* own = new Point3i[2]{line[0], line[1]};
        Point3i* before = own;
        b.InterpolateThis(&own, m, c.at);
        const std::unique_ptr<Point3i[]> held(own);
        EXPECT_EQ(m, c.self) << c.length << " at " << c.at;
        EXPECT_EQ(own == before, c.at <= 0.0);
    }
}

TEST(MeshLineInsertion, SeamFromSideToSideSplitsBothSides)
{
    SquareBuilder b;
    auto lines = b.Edges();
    const size_t nodes = b.N().cols();
    std::vector<Point3i> seam = SquareAcross(37500, 5);
    const auto set = b.InsertSeamPointsIntersectTest(seam.data(), 5, b.N(), lines);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->cols(), 4u);
    ExpectUnbrokenChain(*set);
    // Two ends that split a side each, three interior nodes.
    EXPECT_EQ(b.N().cols(), nodes + 5);
    ASSERT_EQ(b.Luff().cols(), 5u);
    ASSERT_EQ(b.Leech().cols(), 5u);
    ExpectUnbrokenChain(b.Luff());
    ExpectUnbrokenChain(b.Leech());
    const unsigned start = (*set)(0, 0), end = (*set)(1, 3);
    EXPECT_TRUE(ChainHasNode(b.Luff(), start));
    EXPECT_TRUE(ChainHasNode(b.Leech(), end));
    EXPECT_EQ(b.At(start).x, 0.0);
    EXPECT_EQ(b.At(start).y, 37500.0);
    EXPECT_EQ(b.At(end).x, SquareBuilder::kSide);

    // An end within the tolerance of a node reuses it and splits nothing.
    std::vector<Point3i> onNodes = SquareAcross(50000 + 600, 3);
    const size_t before = b.N().cols();
    const auto snapped = b.InsertSeamPointsIntersectTest(onNodes.data(), 3, b.N(), lines);
    ASSERT_TRUE(snapped);
    EXPECT_EQ((*snapped)(1, 1), 6u); // the leech's node at half height
    EXPECT_EQ(b.N().cols(), before + 1);
    EXPECT_EQ(b.Leech().cols(), 5u);
    EXPECT_EQ(b.Luff().cols(), 5u);

    // A line of two points is one column with no interior node.
    std::vector<Point3i> two = SquareAcross(80000, 2);
    const auto single = b.InsertSeamPointsIntersectTest(two.data(), 2, b.N(), lines);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->cols(), 1u);
}

TEST(MeshLineInsertion, RefusedEndLeavesTheStartsSplitInPlace)
{
    SquareBuilder b;
    auto lines = b.Edges();
    const size_t nodes = b.N().cols();
    // Ends 20 cm short of the leech: beyond the seam tolerance of 4 cm.
    std::vector<Point3i> seam = SquareAcross(37500, 4, 0.0, 80000.0);
    EXPECT_FALSE(b.InsertSeamPointsIntersectTest(seam.data(), 4, b.N(), lines));
    EXPECT_EQ(b.Luff().cols(), 5u);
    EXPECT_EQ(b.Leech().cols(), 4u);
    EXPECT_EQ(b.N().cols(), nodes + 3);
    // Within the seam tolerance (integer points) it lands; double points use the
    // intersection tolerance and do not.
    std::vector<Point3i> close = SquareAcross(62500, 3, 0.0, 97000.0);
    EXPECT_TRUE(b.InsertSeamPointsIntersectTest(close.data(), 3, b.N(), lines));
    std::vector<Point3d> closeD{Point3d(0, 0, 70000), Point3d(97000, 0, 70000)};
    EXPECT_FALSE(b.InsertSeamPointsIntersectTest(closeD.data(), 2, b.N(), lines));
    // A start that lands nowhere makes nothing.
    const size_t now = b.N().cols();
    std::vector<Point3i> inside = SquareAcross(20000, 3, 30000.0, 100000.0);
    EXPECT_FALSE(b.InsertSeamPointsIntersectTest(inside.data(), 3, b.N(), lines));
    EXPECT_EQ(b.N().cols(), now);
}

TEST(MeshLineInsertion, BattenCrossingTwoSeamsSharesANodeWithEach)
{
    SquareBuilder b;
    auto lines = b.Edges();
    // Two seams from foot to head, the second with an interior node at z = 50200.
    std::vector<Point3i> s1 = SquareUpward(30000, 5);
    std::vector<Point3i> s2 = SquareUpward(70000, 3, 0.0, 100400.0);
    s2.back().z = 100000;
    auto seam1 = b.InsertSeamPointsIntersectTest(s1.data(), 5, b.N(), lines);
    auto seam2 = b.InsertSeamPointsIntersectTest(s2.data(), 3, b.N(), lines);
    ASSERT_TRUE(seam1 && seam2);
    const unsigned seam2Middle = (*seam2)(1, 0);
    ASSERT_EQ(b.At(seam2Middle).y, 50200.0);
    const size_t cols1 = seam1->cols(), cols2 = seam2->cols();
    CMMeshBuilder::LineSetList cuts{seam1.get(), seam2.get()};

    // Leech to luff at z = 40000 ... 50000: it crosses seam 1 between its nodes and
    // passes within the tolerance of seam 2's interior node.
    std::vector<Point3i> batten{Point3i(100000, 0, 50000), Point3i(50000, 0, 50000), Point3i(0, 0, 45000)};
    Segs out(2, 0);
    EXPECT_TRUE(b.InsertPointsIntersectTest(batten.data(), 3, &b.Leech(), &b.Luff(), cuts, &out));
    ExpectUnbrokenChain(out);
    EXPECT_TRUE(ChainHasNode(b.Leech(), out(0, 0)));
    EXPECT_TRUE(ChainHasNode(b.Luff(), out(1, out.cols() - 1)));
    EXPECT_EQ(seam1->cols(), cols1 + 1);
    ExpectUnbrokenChain(*seam1);
    EXPECT_EQ(seam2->cols(), cols2); // the existing node serves
    EXPECT_TRUE(ChainHasNode(out, seam2Middle));
    std::set<unsigned> shared;
    for (size_t c = 0; c < seam1->cols(); ++c)
        if (ChainHasNode(out, (*seam1)(1, c)))
            shared.insert((*seam1)(1, c));
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_NEAR(b.At(*shared.begin()).x, 30000.0, 1e-6);
}

TEST(MeshLineInsertion, EndSnappingToANodeGivesBackTheLastNode)
{
    SquareBuilder b;
    auto lines = b.Edges();
    const size_t nodes = b.N().cols();
    // From the leech at 30000 to within the tolerance of the luff's node at 50000.
    std::vector<Point3i> batten{Point3i(100000, 0, 30000), Point3i(50000, 0, 40000), Point3i(300, 0, 50300)};
    Segs out(2, 0);
    b.InsertPointsIntersectTest(batten.data(), 3, &b.Leech(), &b.Luff(), {}, &out);
    ASSERT_EQ(out.cols(), 2u);
    EXPECT_EQ(out(1, 1), 14u); // the luff's node at half height
    // One split of the leech and the interior node; the end's own node went again.
    EXPECT_EQ(b.N().cols(), nodes + 2);
    EXPECT_EQ(b.Luff().cols(), 4u);
    EXPECT_EQ(b.Leech().cols(), 5u);

    // An end short of the end set by more than the tolerance is carried to it when its
    // last piece reaches it, else left free.
    Segs reach(2, 0);
    std::vector<Point3i> shortLine{Point3i(100000, 0, 70000), Point3i(30000, 0, 70000), Point3i(-20000, 0, 70000)};
    b.InsertPointsIntersectTest(shortLine.data(), 3, &b.Leech(), &b.Luff(), {}, &reach);
    ASSERT_EQ(reach.cols(), 2u);
    EXPECT_NEAR(b.At(reach(1, 1)).x, 0.0, 1e-6);
    EXPECT_TRUE(ChainHasNode(b.Luff(), reach(1, 1)));
}

TEST(MeshLineInsertion, ALineThatCrossesASeamAtItsEndOnTheEndSetEndsThere)
{
    SquareBuilder b;
    auto lines = b.Edges();
    // A seam from the luff's node at half height across to the leech.
    std::vector<Point3i> across = SquareAcross(50000, 3);
    auto seam = b.InsertSeamPointsIntersectTest(across.data(), 3, b.N(), lines);
    ASSERT_TRUE(seam);
    const unsigned seamEnd = (*seam)(0, 0);
    ASSERT_EQ(b.At(seamEnd), Point2d(0, 50000));
    // From the leech up to the luff 1.6 cm above the seam: the last piece crosses the
    // seam 5 mm from its luff end, within the tolerance.
    std::vector<Point3i> line{Point3i(100000, 0, 20000), Point3i(5000, 0, 35000), Point3i(0, 0, 51600)};
    Segs out(2, 0);
    b.InsertPointsIntersectTest(line.data(), 3, &b.Leech(), &b.Luff(), {seam.get()}, &out);
    ExpectUnbrokenChain(out);
    ASSERT_GT(out.cols(), 0u);
    EXPECT_EQ(out(1, out.cols() - 1), seamEnd);
    // Going on up the luff would have laid a luff segment a second time.
    for (size_t c = 0; c < out.cols(); ++c)
        for (size_t k = 0; k < b.Luff().cols(); ++k)
            EXPECT_FALSE(std::minmax(out(0, c), out(1, c)) == std::minmax(b.Luff()(0, k), b.Luff()(1, k)))
                << "column " << c << " runs along the luff";
}

TEST(MeshLineInsertion, StartOutOfReachOfEverySegmentStartsFree)
{
    SquareBuilder b;
    // A start set whose one segment no projection reaches: nothing to split.
    Segs far(2, 0);
    far.push_back(0u, 1u); // the foot's first quarter
    const size_t nodes = b.N().cols();
    std::vector<Point3i> line{Point3i(90000, 0, 50000), Point3i(95000, 0, 60000)};
    Segs out(2, 0);
    EXPECT_TRUE(b.InsertPointsIntersectTest(line.data(), 2, &far, &far, {}, &out));
    EXPECT_EQ(far.cols(), 1u);
    ASSERT_EQ(out.cols(), 1u);
    EXPECT_EQ(out(0, 0), nodes);
    EXPECT_EQ(b.At(out(0, 0)).x, 90000.0);
    // The same for a single point: no segment, no node index.
    Nodes& n = b.N();
    EXPECT_EQ(b.InsertPoint(Point3d(90000, 0, 50000), n, far), -1);
    EXPECT_EQ(far.cols(), 1u);
}

TEST(MeshLineInsertion, ReefedFootClipsBothForms)
{
    SquareBuilder b;
    // A reefed foot at z = 20000 across the square.
    Nodes& n = b.N();
    const unsigned f0 = static_cast<unsigned>(n.cols());
    n.push_back(0.0, 20000.0);
    n.push_back(50000.0, 20000.0);
    n.push_back(100000.0, 20000.0);
    Segs reef(2, 0);
    reef.push_back(f0, f0 + 1);
    reef.push_back(f0 + 1, f0 + 2);
    b.SetReefedFoot(reef);

    // Integer form: a line crossing the foot loses the part below it whichever way it
    // runs; one wholly above comes back whole.
    for (bool down : {false, true}) {
        std::vector<Point3i> line = SquareUpward(40000, 6, 0.0, 100000.0);
        if (down)
            std::reverse(line.begin(), line.end());
        int m = 6;
        const std::unique_ptr<Point3i[]> clipped(b.ClipPointsToReefedFoot(line.data(), m));
        ASSERT_GT(m, 1);
        for (int i = 0; i < m; ++i)
            EXPECT_GE(clipped[static_cast<size_t>(i)].z, 20000) << down;
        EXPECT_EQ(down ? clipped[static_cast<size_t>(m - 1)].z : clipped[0].z, 20000);
    }
    std::vector<Point3i> above = SquareUpward(40000, 3, 30000.0, 90000.0);
    int m = 3;
    const std::unique_ptr<Point3i[]> whole(b.ClipPointsToReefedFoot(above.data(), m));
    ASSERT_EQ(m, 3);
    EXPECT_EQ(whole[0], above[0]);

    // Double form: crossing clipped, wholly below dropped (null), wholly above whole.
    std::vector<Point3d> crossing{Point3d(60000, 0, 0), Point3d(60000, 0, 50000)};
    int k = 2;
    const std::unique_ptr<Point3d[]> cut(b.ClipPointsToReefedFoot(crossing.data(), k));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut[0].z, 20000.0);
    std::vector<Point3d> below{Point3d(60000, 0, 1000), Point3d(70000, 0, 10000)};
    k = 2;
    EXPECT_EQ(b.ClipPointsToReefedFoot(below.data(), k), nullptr);
    EXPECT_EQ(k, 0);
    k = 2;
    b.SetElemSize(-1.0);
    EXPECT_EQ(b.ProcessPointsForInsert(below.data(), k), nullptr);
    // The integer preparation clips only when reefing applies.
    b.SetReefing(true);
    std::vector<Point3i> rising = SquareUpward(40000, 2, 0.0, 100000.0);
    int r = 2;
    const std::unique_ptr<Point3i[]> prepared(b.ProcessPointsForInsert(rising.data(), r));
    ASSERT_EQ(r, 2);
    EXPECT_EQ(prepared[0].z, 20000);
}

TEST(MeshLineInsertion, SegmentMeetingRules)
{
    SquareBuilder b; // tolerance 1000
    const struct {
        Point2d a, b, c, d;
        bool meets;
        Point2d at;
    } cases[] = {
        // b near c-d
        {{0, 0}, {10000, 500}, {10000, -5000}, {10000, 5000}, true, {10000, 500}},
        // c near a-b (and not a)
        {{0, 0}, {10000, 0}, {5000, 400}, {5000, 9000}, true, {5000, 400}},
        // c is a: d is tried next
        {{0, 0}, {10000, 0}, {0, 0}, {6000, 300}, true, {6000, 300}},
        // a proper crossing
        {{0, -5000}, {0, 5000}, {-5000, 0}, {5000, 0}, true, {0, 0}},
        // collinear and apart
        {{0, 0}, {10000, 0}, {-5000, 0}, {-2000, 0}, false, {}},
        // apart
        {{0, 0}, {10000, 0}, {0, 5000}, {10000, 5000}, false, {}},
    };
    for (const auto& c : cases) {
        Point2d out;
        ASSERT_EQ(b.SegmentIntersectTest(c.a, c.b, c.c, c.d, out), c.meets) << c.c.x << "," << c.c.y;
        if (c.meets) {
            EXPECT_NEAR(out.x, c.at.x, 1e-9);
            EXPECT_NEAR(out.y, c.at.y, 1e-9);
        }
    }
}

TEST(MeshLineInsertion, NearestCrossingAlongThePieceAndCloseCrossingsCountOnce)
{
    SquareBuilder b;
    Nodes& n = b.N();
    const auto line = [&n](double x) {
        auto s = std::make_unique<Segs>(2, 0);
        const unsigned k = static_cast<unsigned>(n.cols());
        n.push_back(x, -10000.0);
        n.push_back(x, 10000.0);
        s->push_back(k, k + 1);
        return s;
    };
    auto farther = line(60000), nearer = line(30000), twin = line(30000.5);
    Segs ignored(2, 0);
    CMMeshBuilder::Intersect x;
    ASSERT_TRUE(b.GetNearestIntersect(Point2d(0, 0), Point2d(100000, 0), x, {farther.get(), nearer.get()}, &ignored,
                                      nullptr));
    EXPECT_EQ(x.lineSet, nearer.get());
    EXPECT_NEAR(x.point.x, 30000.0, 1e-6);
    EXPECT_EQ(x.end, -1);
    // Listed after the nearer one and within the minimum distance of it: the later
    // passes drop it.
    ASSERT_TRUE(b.GetNearestIntersect(Point2d(0, 0), Point2d(100000, 0), x, {nearer.get(), twin.get()}, nullptr,
                                      nullptr));
    EXPECT_EQ(x.lineSet, nearer.get());
    // Ignored sets are not crossed.
    EXPECT_FALSE(b.GetNearestIntersect(Point2d(0, 0), Point2d(100000, 0), x, {nearer.get()}, nearer.get(), nullptr));
}

TEST(MeshLineInsertion, PointSnapsAndSetsMeetTheirFirstSegment)
{
    SquareBuilder b;
    // Halfway between two ends both within the tolerance: the second end.
    Nodes n(2, 0);
    n.push_back(0.0, 0.0);
    n.push_back(1000.0, 0.0);
    Segs s(2, 0);
    s.push_back(0u, 1u);
    Point2d p(500, 300);
    int segment = -1;
    EXPECT_EQ(b.getSegmentToInsert(p, segment, n, s), 1);
    // Projection parameters just beyond the end: 1.0005 still matches, 1.002 not.
    for (const auto& c : {std::pair{1000.5, true}, std::pair{1002.0, false}}) {
        Point2d q(c.first, 5000);
        EXPECT_EQ((b.getSegmentToInsert(q, segment, n, s), segment >= 0), c.second) << c.first;
    }
    // The crossing search goes on past a crossing at a itself.
    Nodes m(2, 0);
    m.push_back(0.0, -5000.0);
    m.push_back(0.0, 5000.0);
    m.push_back(5000.0, -5000.0);
    m.push_back(5000.0, 5000.0);
    Segs two(2, 0);
    two.push_back(0u, 1u);
    two.push_back(2u, 3u);
    Point2d at;
    int end = 0, node = 0;
    ASSERT_TRUE(b.getSegmentToInsert(Point2d(0, 0), Point2d(10000, 0), at, segment, m, two, end, node));
    EXPECT_EQ(segment, 1);
    EXPECT_EQ(at.x, 5000.0);
    ASSERT_TRUE(b.getSegmentToInsert(Point2d(0, 0), Point2d(10000, 0), at, segment, m, two, end, node, -1));
    EXPECT_EQ(segment, 0);
}

TEST(MeshLineInsertion, BattenValidityInsideTestAndBattenArrays)
{
    SquareBuilder b; // half a base segment: 12500
    const struct {
        Point2d a, b;
        bool valid;
    } battens[] = {
        {{100000, 50000}, {0, 50000}, true},
        {{100000, 12000}, {0, 50000}, false},  // an end within half a segment of the foot
        {{100000, 13000}, {0, 50000}, true},
        {{100000, 50000}, {0, -100}, false},   // ends below the foot's first node
        {{60000, 50000}, {20000, -30000}, false},
    };
    for (const auto& c : battens)
        EXPECT_EQ(b.TestForValidBatten(c.a, c.b, b.Foot()), c.valid) << c.a.y << " " << c.b.y;
    EXPECT_TRUE(b.TestForValidBatten(Point2d(0, 0), Point2d(1, 1), Segs(2, 0)));

    std::vector<Point3i> square;
    for (size_t c = 0; c < b.N().cols(); ++c)
        square.emplace_back(static_cast<int>(b.N()(0, c)), 0, static_cast<int>(b.N()(1, c)));
    b.SetBuilderNodes(square);
    Segs loop(2, 0);
    for (auto* side : b.Edges())
        loop.append(*side);
    EXPECT_EQ(b.inside_test(Segs(2, 0), Point3i(50000, 0, 50000)), -1);
    EXPECT_EQ(b.inside_test(loop, Point3i(50000, 0, 50000)), 1);
    EXPECT_EQ(b.inside_test(loop, Point3i(25000, 0, 0)), 0);
    EXPECT_EQ(b.inside_test(loop, Point3i(100000, 0, 60000)), 0);
    EXPECT_EQ(b.inside_test(loop, Point3i(150000, 0, 50000)), -1);

    // Segment k's nodes at k and S + k; only the common count of battens is updated.
    const RectArray<int> rect = SquareBuilder::get_rect_array(b.Leech());
    ASSERT_EQ(rect.rows, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rect.data[static_cast<size_t>(k)], static_cast<int>(b.Leech()(0, static_cast<size_t>(k))));
        EXPECT_EQ(rect.data[static_cast<size_t>(4 + k)], static_cast<int>(b.Leech()(1, static_cast<size_t>(k))));
    }
    RectArray<int> none;
    b.Battens().assign(1, MeshBatten(none, 1.0, 1.0, 1.0));
    b.UpdateBattenSegments({&b.Leech(), &b.Foot()});
    ASSERT_EQ(b.Battens().size(), 1u);
    EXPECT_EQ(b.Battens()[0].GetNumSegments(), 4);
    b.Battens().assign(2, MeshBatten(none, 1.0, 1.0, 1.0));
    b.UpdateBattenSegments({&b.Foot()});
    EXPECT_EQ(b.Battens()[1].GetNumSegments(), 0);

    // Polylines of line sets truncate toward zero.
    Nodes& n = b.N();
    const unsigned k = static_cast<unsigned>(n.cols());
    n.push_back(1.7, -1.7);
    n.push_back(-2.9, 3.9);
    Segs odd(2, 0);
    odd.push_back(k, k + 1);
    const std::vector<Point3i> poly = b.GetEdgeFromNodes3i(odd);
    ASSERT_EQ(poly.size(), 2u);
    EXPECT_EQ(poly[0], Point3i(1, 0, -1));
    EXPECT_EQ(poly[1], Point3i(-2, 0, 3));
    EXPECT_TRUE(b.GetEdgeFromNodes3i(Segs(2, 0)).empty());
}

TEST(MeshLineInsertion, PolylineMatchesALineSetByMeanDistanceAndLength)
{
    SquareBuilder b; // seam tolerance 4000
    const struct {
        std::vector<Point3i> line;
        bool matches;
    } cases[] = {
        {SquareAcross(1000, 3), true},
        // The one interior point's distance over all three points: 11000 / 3 is within.
        {SquareAcross(11000, 3), true},
        {SquareAcross(13000, 3), false},
        // Shorter than the tolerance: the lengths must agree too.
        {SquareAcross(0, 3, 0.0, 2000.0), false},
    };
    for (const auto& c : cases) {
        std::vector<Point3i> line = c.line;
        line.front().z = line.back().z = 0; // the ends on the foot
        EXPECT_EQ(b.compareEdge(line.data(), static_cast<int>(line.size()), b.N(), b.Foot()), c.matches)
            << line[1].z << " " << line.back().x;
    }
    Nodes& n = b.N();
    const unsigned k = static_cast<unsigned>(n.cols());
    n.push_back(3000.0, 0.0);
    Segs shortSet(2, 0);
    shortSet.push_back(0u, k);
    std::vector<Point3i> shortLine = SquareAcross(0, 3, 0.0, 2000.0);
    EXPECT_TRUE(b.compareEdge(shortLine.data(), 3, n, shortSet));
    EXPECT_FALSE(b.compareEdge(shortLine.data(), 3, n, Segs(2, 0)));
    // The first match in list order.
    std::vector<Point3i> foot = SquareAcross(0, 3);
    EXPECT_EQ(b.getMatchingEdge(foot.data(), 3, n, {&b.Leech(), &b.Foot(), &shortSet}), &b.Foot());
    EXPECT_EQ(b.getMatchingEdge(foot.data(), 3, n, {&b.Leech(), &b.Head()}), nullptr);
}

} // namespace
