// The mesher layer's contract, checked as invariants rather than coordinates: any
// constrained mesher that keeps it serves the mesh builder.
#include "analysis/mesh/mesher/MeshTools1D.h"
#include "analysis/mesh/mesher/TriaMesher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using cm2::dense1D;
using cm2::dense2D;
using cm2::triamesh::mesher;

// Test input grown column by column: column i of nodes is the position of node i, and each column
// of edges holds two such indices. Indices follow the order of the Node and Loop calls, so a test
// can compute the index of a node it needs later.
struct MesherInput {
    dense2D<double> nodes{2, 0};
    dense2D<unsigned> edges{2, 0};

    unsigned Node(double x, double z)
    {
        nodes.push_back(x, z);
        return static_cast<unsigned>(nodes.cols() - 1);
    }
    void Edge(unsigned a, unsigned b) { edges.push_back(a, b); }
    // A closed chain through the points, each side cut into the given number of parts.
    void Loop(const std::vector<std::pair<double, double>>& corners, int parts)
    {
        // Taken before anything is added, so a loop can be placed after nodes that already exist
        // and still close on its own first node.
        const unsigned first = static_cast<unsigned>(nodes.cols());
        for (size_t c = 0; c < corners.size(); ++c) {
            const auto& a = corners[c];
            const auto& b = corners[(c + 1) % corners.size()];
            for (int k = 0; k < parts; ++k) {
                // t stops short of 1, because the end corner of a side is added as the start of
                // the next one. No corner is doubled: four corners with 10 parts give 40 nodes and
                // 40 edges, and corner c becomes node c * parts of the loop.
                const double t = static_cast<double>(k) / parts;
                Node(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t);
            }
        }
        const unsigned last = static_cast<unsigned>(nodes.cols() - 1);
        for (unsigned i = first; i < last; ++i)
            Edge(i, i + 1);
        Edge(last, first);
    }
    // The result is returned whatever its error code, so callers look at errorCode before they use
    // the triangles.
    mesher::data_type Run(bool optimise = true) const
    {
        mesher m;
        m.settings.optimiseFreeNodes = optimise;
        mesher::data_type data(nodes, edges);
        m.run(data);
        return data;
    }
};

// Half the cross product of the two sides leaving t[0], so the sign tells the orientation: (0, 0),
// (1, 0), (0, 1) gives +0.5, and swapping two nodes gives -0.5.
double TriangleArea(const dense2D<double>& p, const unsigned* t)
{
    return 0.5 * ((p(0, t[1]) - p(0, t[0])) * (p(1, t[2]) - p(1, t[0])) -
                  (p(1, t[1]) - p(1, t[0])) * (p(0, t[2]) - p(0, t[0])));
}

// Shoelace sum, positive for corners listed counter-clockwise. For kEll the terms are 0, 2, 1, 1,
// 2 and 0, so the area is 3.
double PolygonArea(const std::vector<std::pair<double, double>>& c)
{
    double a = 0.0;
    for (size_t i = 0; i < c.size(); ++i) {
        const auto& p = c[i];
        const auto& q = c[(i + 1) % c.size()];
        a += p.first * q.second - q.first * p.second;
    }
    return 0.5 * a;
}

// Every promise of the mesher's contract that holds for any valid input.
void ExpectMesherContract(const MesherInput& in, const mesher::data_type& out, double area, double minAngle)
{
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // statement.
    ASSERT_EQ(out.errorCode, 0);
    const size_t n = in.nodes.cols();
    ASSERT_GE(out.nodes.cols(), n);
    // Input nodes must keep their index as well as their exact position, hence EXPECT_EQ on
    // doubles. The edge check further down relies on this when it looks up input indices in the
    // output triangles.
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(out.nodes(0, i), in.nodes(0, i)) << "input node " << i << " moved";
        EXPECT_EQ(out.nodes(1, i), in.nodes(1, i)) << "input node " << i << " moved";
    }
    const size_t nt = out.triangles.cols();
    ASSERT_GT(nt, 0u);
    ASSERT_EQ(out.neighbours.cols(), nt);
    ASSERT_EQ(out.nodeTriangle.size(), out.nodes.cols());
    // Edges are stored with the lower index first, so the two triangles sharing an edge yield one
    // entry and the direction in which an input edge was given does not matter.
    std::set<std::pair<unsigned, unsigned>> meshEdges;
    double sum = 0.0;
    for (size_t t = 0; t < nt; ++t) {
        const unsigned* v = out.triangles.col(t);
        const double a = TriangleArea(out.nodes, v);
        EXPECT_GT(a, 0.0) << "triangle " << t << " is not counter-clockwise";
        sum += a;
        for (int k = 0; k < 3; ++k) {
            // Edge k lies opposite node k: k = 0 gives v[1]-v[2], k = 1 gives v[2]-v[0], k = 2
            // gives v[0]-v[1]. A negative neighbour means that nothing lies across it.
            const unsigned p = v[(k + 1) % 3], q = v[(k + 2) % 3];
            meshEdges.insert({std::min(p, q), std::max(p, q)});
            const int nb = out.neighbours(static_cast<size_t>(k), t);
            if (nb < 0)
                continue;
            // The neighbour across the edge opposite node k holds both ends of that edge
            // and names this triangle across it.
            const unsigned* w = out.triangles.col(static_cast<size_t>(nb));
            // The neighbour's own slot for the shared edge is that of its node off the edge. With
            // w = {7, 3, 9} and the edge 3-9, back is 0.
            int back = -1;
            for (int j = 0; j < 3; ++j)
                if (w[j] != p && w[j] != q)
                    back = j;
            // Stops here before a back of -1 is cast to size_t and used as a row index.
            ASSERT_GE(back, 0);
            EXPECT_EQ(out.neighbours(static_cast<size_t>(back), static_cast<size_t>(nb)), static_cast<int>(t));
        }
    }
    // An overlap would add area and a gap would remove it. The tolerance is relative to the area,
    // so it does not depend on the unit of length.
    EXPECT_NEAR(sum, area, 1e-9 * std::fabs(area));
    for (size_t e = 0; e < in.edges.cols(); ++e) {
        const unsigned a = in.edges(0, e), b = in.edges(1, e);
        EXPECT_TRUE(meshEdges.count({std::min(a, b), std::max(a, b)})) << "edge " << e << " is not in the mesh";
    }
    // Any triangle around the node will do; the test does not ask for a particular one.
    for (size_t v = 0; v < out.nodes.cols(); ++v) {
        const unsigned* t = out.triangles.col(out.nodeTriangle[v]);
        EXPECT_TRUE(t[0] == v || t[1] == v || t[2] == v) << "node " << v;
    }
    EXPECT_GE(out.minAngle, minAngle);
}

// Both outlines run counter-clockwise, which keeps PolygonArea positive. kEll has its re-entrant
// corner at (1, 1).
const std::vector<std::pair<double, double>> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<std::pair<double, double>> kEll = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST(TriaMesher, SquareKeepsTheContractAndGradesFromTheEdges)
{
    MesherInput in;
    in.Loop(kSquare, 10);
    const mesher::data_type out = in.Run();
    ExpectMesherContract(in, out, 1.0, 20.0);
    // Edges 0.1 long: about 2 / (0.1^2 sqrt(3)/2), some hundreds of triangles.
    EXPECT_GT(out.triangles.cols(), 150u);
    // The estimate comes to about 231 triangles; the wide bounds leave the mesher free in how it
    // places inner nodes.
    EXPECT_LT(out.triangles.cols(), 400u);
    // Only the outer loop bounds the mesh.
    int open = 0;
    for (size_t t = 0; t < out.neighbours.cols(); ++t)
        for (int k = 0; k < 3; ++k)
            open += out.neighbours(static_cast<size_t>(k), t) < 0;
    // Each boundary edge belongs to one triangle and leaves one open slot, so 4 sides of 10 parts
    // give 40. A crack or hole inside would add to the count.
    EXPECT_EQ(open, 40);
}

TEST(TriaMesher, ConcaveOutlineIsMeshedInsideOnly)
{
    MesherInput in;
    in.Loop(kEll, 6);
    // Filling the notch up to the convex hull would add the triangle (2, 1), (1, 2), (1, 1) and
    // give 3.5 instead of 3, so the area check catches it.
    ExpectMesherContract(in, in.Run(), PolygonArea(kEll), 20.0);
}

TEST(TriaMesher, DanglingLineAndClosedInnerLoopAreLinesNotHoles)
{
    MesherInput in;
    in.Loop(kSquare, 8);
    // A batten from the right side into the middle, ending free.
    unsigned prev = 2; // (1, 0.25)... the right side's third node
    for (int k = 1; k <= 4; ++k) {
        // The batten nodes lie at x = 0.9, 0.8, 0.7 and 0.6; the last one is the end of a single
        // edge.
        const unsigned v = in.Node(1.0 - 0.1 * k, 0.25);
        in.Edge(prev, v);
        prev = v;
    }
    // A patch outline: a closed loop in the upper left.
    const unsigned first = static_cast<unsigned>(in.nodes.cols());
    in.Node(0.2, 0.6);
    in.Node(0.4, 0.6);
    in.Node(0.4, 0.8);
    in.Node(0.2, 0.8);
    for (unsigned k = 0; k < 4; ++k)
        in.Edge(first + k, first + (k + 1) % 4);
    ASSERT_EQ(in.nodes(1, 2), 0.0); // node 2 lies on the foot, so take the right side's
    // The outline filled edge columns 0 to 31, so column 32 is the first batten edge. Its start
    // moves from node 2 to node 10: 8 nodes of the foot, then two steps of 0.125 up the right
    // side.
    in.edges(0, 32) = 10;
    ASSERT_EQ(in.nodes(0, 10), 1.0);
    ASSERT_EQ(in.nodes(1, 10), 0.25);
    const mesher::data_type out = in.Run();
    // Both sides of the batten and the inside of the patch are meshed.
    ExpectMesherContract(in, out, 1.0, 15.0);
    double inside = 0.0;
    // Judging a triangle by its centroid is enough because the patch sides are mesh edges, so no
    // triangle straddles them. The sum is 0.2 * 0.2 = 0.04 if the loop is filled and 0 if it is
    // left as a hole.
    for (size_t t = 0; t < out.triangles.cols(); ++t) {
        const unsigned* v = out.triangles.col(t);
        const double cx = (out.nodes(0, v[0]) + out.nodes(0, v[1]) + out.nodes(0, v[2])) / 3.0;
        const double cz = (out.nodes(1, v[0]) + out.nodes(1, v[1]) + out.nodes(1, v[2])) / 3.0;
        if (cx > 0.2 && cx < 0.4 && cz > 0.6 && cz < 0.8)
            inside += TriangleArea(out.nodes, v);
    }
    EXPECT_NEAR(inside, 0.04, 1e-12);
}

TEST(TriaMesher, SameShapeMeshesAlikeInModelUnitsAndMetresAndTwice)
{
    MesherInput metres, units;
    metres.Loop(kEll, 7);
    units.Loop(kEll, 7);
    // Both inputs come from the same Loop call and differ in scale alone, so node numbers agree
    // and the triangle lists can be compared directly.
    for (size_t i = 0; i < units.nodes.cols(); ++i) {
        units.nodes(0, i) *= 1e5;
        units.nodes(1, i) *= 1e5;
    }
    const mesher::data_type a = metres.Run(), b = units.Run(), again = units.Run();
    // Checked first, since two failed runs without triangles would compare as equal.
    ASSERT_EQ(a.errorCode, 0);
    ASSERT_EQ(b.errorCode, 0);
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_EQ(a.neighbours, b.neighbours);
    ASSERT_EQ(a.nodes.cols(), b.nodes.cols());
    for (size_t i = 0; i < a.nodes.cols(); ++i)
        EXPECT_NEAR(a.nodes(0, i) * 1e5, b.nodes(0, i), 1e-6);
    EXPECT_EQ(b.nodes, again.nodes);
    EXPECT_EQ(b.triangles, again.triangles);
}

// Faults the mesher reports instead of mending them by splitting an edge.
TEST(TriaMesher, FaultyInputsGiveTheirCodes)
{
    // make is a plain function pointer, so the lambdas in the table must not capture anything;
    // each one fills the empty input it is handed.
    struct Case {
        const char* what;
        int code;
        void (*make)(MesherInput&);
    };
    const Case cases[] = {
        {"self-crossing outline", -106,
         [](MesherInput& in) {
             // The two diagonals cross at (0.5, 0.5), where there is no node.
             const unsigned a = in.Node(0, 0), b = in.Node(1, 1), c = in.Node(1, 0), d = in.Node(0, 1);
             in.Edge(a, b), in.Edge(b, c), in.Edge(c, d), in.Edge(d, a);
         }},
        {"open outline", -106,
         [](MesherInput& in) {
             const unsigned a = in.Node(0, 0), b = in.Node(1, 0), c = in.Node(1, 1), d = in.Node(0, 1);
             in.Edge(a, b), in.Edge(b, c), in.Edge(c, d);
         }},
        {"crossing inner lines", -105,
         [](MesherInput& in) {
             in.Loop(kSquare, 2);
             const unsigned a = in.Node(0.2, 0.2), b = in.Node(0.8, 0.8), c = in.Node(0.8, 0.2), d = in.Node(0.2, 0.8);
             in.Edge(a, b), in.Edge(c, d);
         }},
        {"inner line through another node", -105,
         [](MesherInput& in) {
             in.Loop(kSquare, 2);
             // The third node sits in the middle of the edge a-b without being one of its ends.
             const unsigned a = in.Node(0.2, 0.5), b = in.Node(0.8, 0.5);
             in.Node(0.5, 0.5);
             in.Edge(a, b);
         }},
        {"inner line crossing the outline", -105,
         [](MesherInput& in) {
             in.Loop(kSquare, 2);
             // With two parts per side, outline node 3 lies at (1, 0.5), so the line leaves
             // through it. Node b is also outside, which alone gives -104 in the last case; here
             // the edge fault is the one expected.
             const unsigned a = in.Node(0.5, 0.5), b = in.Node(1.5, 0.5);
             in.Edge(a, b);
         }},
        {"edge to a missing node", -105,
         [](MesherInput& in) {
             in.Loop(kSquare, 2);
             // The outline has nodes 0 to 7 only.
             in.Edge(0, 99);
         }},
        {"coincident nodes", -104,
         [](MesherInput& in) {
             in.Loop(kSquare, 2);
             in.Node(0.5, 0.5);
             in.Node(0.5, 0.5);
         }},
        {"node outside the outline", -104,
         [](MesherInput& in) {
             in.Loop(kSquare, 2);
             in.Node(2.0, 0.5);
         }},
    };
    for (const Case& c : cases) {
        MesherInput in;
        c.make(in);
        const mesher::data_type out = in.Run();
        EXPECT_EQ(out.errorCode, c.code) << c.what;
        EXPECT_EQ(out.triangles.cols(), 0u) << c.what;
    }
}

TEST(MeshSpline, EndsStayExactAndSpacingFollowsTheSizes)
{
    // A straight line 10 long through three points, size 1 at its start, 1 at its end.
    dense2D<double> pos(2, 0);
    pos.push_back(0.0, 0.0);
    pos.push_back(4.0, 0.0);
    pos.push_back(10.0, 0.0);
    dense1D<unsigned> indices;
    // The first and last index are given twice. The repeats do not appear in the result, which
    // starts with 0, ends with 2 and has 11 entries for 10 elements.
    for (unsigned i : {0u, 0u, 1u, 2u, 2u})
        indices.push_back(i);
    // One size per column of pos, not per entry of indices: three sizes against five indices.
    dense1D<float> sizes(3, 1.0f);
    dense1D<unsigned> out;
    dense1D<double> params;
    ASSERT_EQ(cm2::meshtools1D::mesh_spline(pos, indices, sizes, false, out, params, 20), 0);
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out.front(), 0u);
    EXPECT_EQ(out.back(), 2u);
    // The ends are checked by index above, so only the nodes between them are measured: loosely
    // along the line, tightly across it.
    for (size_t k = 1; k + 1 < out.size(); ++k) {
        EXPECT_NEAR(pos(0, out[k]), static_cast<double>(k), 1e-3);
        EXPECT_NEAR(pos(1, out[k]), 0.0, 1e-9);
    }
    // Sizes from 0.5 to 2 along the same line: short elements first, growing.
    dense2D<double> graded(2, 0);
    graded.push_back(0.0, 0.0);
    graded.push_back(10.0, 0.0);
    dense1D<unsigned> ends;
    for (unsigned i : {0u, 0u, 1u, 1u})
        ends.push_back(i);
    dense1D<float> growing;
    growing.push_back(0.5f);
    growing.push_back(2.0f);
    ASSERT_EQ(cm2::meshtools1D::mesh_spline(graded, ends, growing, false, out, params, 20), 0);
    // The integral of ds / h over the line: 10 ln(4) / 1.5, about 9.24 elements.
    EXPECT_EQ(out.size(), 10u);
    // The 9.24 elements are rounded to 9. Equal shares of the integral make the first about 0.56
    // long and the last about 1.90, while even spacing would give 1.11 and fail both limits.
    const double firstLength = graded(0, out[1]) - graded(0, out[0]);
    const double lastLength = graded(0, out[out.size() - 1]) - graded(0, out[out.size() - 2]);
    EXPECT_LT(firstLength, 0.7);
    EXPECT_GT(lastLength, 1.5);
    // Fewer than two indices is a fault.
    dense1D<unsigned> one(1, 0u);
    EXPECT_EQ(cm2::meshtools1D::mesh_spline(graded, one, growing, false, out, params, 20), -1);
    // Sizes a collapsed surface gives would cut the line into ~1e30 elements: refused
    // at once, nothing appended.
    dense1D<float> vanishing(2, 1e-29f);
    // Counted only now, because the successful run above has already appended its nodes to graded.
    const size_t columns = graded.cols();
    EXPECT_EQ(cm2::meshtools1D::mesh_spline(graded, ends, vanishing, false, out, params, 20), -1);
    EXPECT_EQ(graded.cols(), columns);
    // The graded run had filled out, so this also shows that no old indices survive a refused
    // call.
    EXPECT_TRUE(out.empty());
}

TEST(MeshSpline, SplinePassesThroughItsPointsAndChainsBecomeEdges)
{
    // A quarter circle of radius 10 given by five points, size 1.
    dense2D<double> pos(2, 0);
    dense1D<unsigned> indices;
    indices.push_back(0);
    for (unsigned k = 0; k < 5; ++k) {
        // Steps of pi / 8 from 0 to pi / 2. Together with the pushes before and after the loop the
        // indices become 0, 0, 1, 2, 3, 4, 4.
        const double a = k * std::acos(-1.0) / 8.0;
        pos.push_back(10.0 * std::cos(a), 10.0 * std::sin(a));
        indices.push_back(k);
    }
    indices.push_back(4);
    dense1D<float> sizes(5, 1.0f);
    dense1D<unsigned> out;
    dense1D<double> params;
    ASSERT_EQ(cm2::meshtools1D::mesh_spline(pos, indices, sizes, false, out, params, 20), 0);
    // About 15.7 long: 16 elements, every node near the circle.
    EXPECT_EQ(out.size(), 17u);
    // Straight chords between the given points would dip about 0.19 inside the circle at their
    // middle, so the 0.02 tolerance requires a curve.
    for (unsigned c : out)
        EXPECT_NEAR(std::hypot(pos(0, c), pos(1, c)), 10.0, 0.02);
    dense2D<unsigned> edges;
    // Edge k joins out[k] to out[k + 1], so 17 indices give 16 edges, and each edge starts where
    // the one before it ends.
    cm2::meshtools1D::indices_to_connectE2(out, edges);
    ASSERT_EQ(edges.cols(), 16u);
    EXPECT_EQ(edges(0, 0), out[0]);
    EXPECT_EQ(edges(1, 15), out[16]);
    EXPECT_EQ(edges(1, 3), edges(0, 4));
}

} // namespace
