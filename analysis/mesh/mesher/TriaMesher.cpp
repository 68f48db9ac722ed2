// The mesher on CGAL's constrained Delaunay triangulation and its Delaunay refinement
// without edge refinement: the input edges are never split, so every fault of the
// input that CGAL would mend by splitting (crossing edges, an edge through a node) is
// found first and reported.
#include "analysis/mesh/mesher/TriaMesher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>
#include <queue>
#include <vector>

// CGAL's template code stays inside the library: cmake/ForeignSymbols.map keeps its
// instantiations (and Boost's) out of the exported symbols.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_criteria_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesher_no_edge_refinement_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

namespace cm2::triamesh {
namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = K::Point_2;

struct VertexInfo {
    int index = -1;
    // Wanted element length near the vertex, in the normalised unit; below 0 until known.
    double size = -1.0;
};

using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, K>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<int, K>;
using Cfb = CGAL::Constrained_triangulation_face_base_2<K, Fbi>;
using Fb = CGAL::Delaunay_mesh_face_base_2<K, Cfb>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;
using VertexHandle = Cdt::Vertex_handle;
using FaceHandle = Cdt::Face_handle;

// Edges are refined down to this multiple of the local size: Delaunay refinement leaves
// edges between about half and all of its bound, so the mean lands near the size.
constexpr double kSizeFactor = 1.4;

// The sizes of new vertices, interpolated over the triangulation of the input alone.
class SizeField {
public:
    explicit SizeField(const Cdt& input) : m_input(input) {}

    double At(const Point& p) const
    {
        const FaceHandle f = m_input.locate(p, m_hint);
        m_hint = f;
        if (m_input.is_infinite(f)) {
            double best = std::numeric_limits<double>::max(), size = 0.0;
            for (int k = 0; k < 3; ++k) {
                const VertexHandle v = f->vertex(k);
                if (m_input.is_infinite(v))
                    continue;
                const double d = CGAL::squared_distance(v->point(), p);
                if (d < best) {
                    best = d;
                    size = v->info().size;
                }
            }
            return size;
        }
        const Point& a = f->vertex(0)->point();
        const Point& b = f->vertex(1)->point();
        const Point& c = f->vertex(2)->point();
        const double area = CGAL::area(a, b, c);
        if (!(area > 0.0))
            return (f->vertex(0)->info().size + f->vertex(1)->info().size + f->vertex(2)->info().size) / 3.0;
        const double wa = std::max(0.0, CGAL::area(p, b, c) / area);
        const double wb = std::max(0.0, CGAL::area(a, p, c) / area);
        const double wc = std::max(0.0, CGAL::area(a, b, p) / area);
        const double sum = wa + wb + wc;
        return (wa * f->vertex(0)->info().size + wb * f->vertex(1)->info().size + wc * f->vertex(2)->info().size) /
               sum;
    }

private:
    const Cdt& m_input;
    mutable FaceHandle m_hint;
};

// The shape bound of CGAL's criteria with a size bound that follows the size field.
class GradedCriteria : public virtual CGAL::Delaunay_mesh_criteria_2<Cdt> {
public:
    using Base = CGAL::Delaunay_mesh_criteria_2<Cdt>;

    GradedCriteria(double aspectBound, const SizeField* field) : Base(aspectBound), m_field(field) {}

    struct Quality : public std::pair<double, double> {
        Quality() = default;
        Quality(double sine, double size) : std::pair<double, double>(sine, size) {}
        double size() const { return second; }
        double sine() const { return first; }
        // Too large faces first, the largest before the others; then the worst shapes.
        bool operator<(const Quality& q) const
        {
            if (size() > 1.0)
                return q.size() > 1.0 ? size() > q.size() : true;
            if (q.size() > 1.0)
                return false;
            return sine() < q.sine();
        }
    };

    class Is_bad : public Base::Is_bad {
    public:
        Is_bad(double aspectBound, const SizeField* field, const K& traits)
            : Base::Is_bad(aspectBound, traits), m_field(field)
        {
        }

        CGAL::Mesh_2::Face_badness operator()(const Quality q) const
        {
            if (q.size() > 1.0)
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            return q.sine() < this->B ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
        }

        CGAL::Mesh_2::Face_badness operator()(const FaceHandle& fh, Quality& q) const
        {
            const Point& pa = fh->vertex(0)->point();
            const Point& pb = fh->vertex(1)->point();
            const Point& pc = fh->vertex(2)->point();
            const double a = CGAL::squared_distance(pb, pc);
            const double b = CGAL::squared_distance(pc, pa);
            const double c = CGAL::squared_distance(pa, pb);
            double l[3] = {a, b, c};
            std::sort(l, l + 3);
            double size = 0.0;
            for (int k = 0; k < 3; ++k) {
                VertexInfo& info = fh->vertex(k)->info();
                if (info.size < 0.0)
                    info.size = m_field->At(fh->vertex(k)->point());
                size += info.size;
            }
            const double bound = kSizeFactor * size / 3.0;
            q.second = bound > 0.0 ? l[2] / (bound * bound) : 0.0;
            if (q.size() > 1.0) {
                q.first = 1.0;
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            }
            const double area = 2.0 * CGAL::area(pa, pb, pc);
            q.first = (area * area) / (l[2] * l[1]);
            return q.sine() < this->B ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
        }

    private:
        const SizeField* m_field;
    };

    Is_bad is_bad_object() const { return Is_bad(this->bound(), m_field, this->traits); }

private:
    const SizeField* m_field;
};

using Refiner = CGAL::Delaunay_mesher_no_edge_refinement_2<Cdt, GradedCriteria>;

struct Box {
    double lo = 0.0, hi = 0.0;
    int id = 0;
};

// Pairs of items whose intervals along one axis overlap, found by sorting the
// intervals: the callback gets each such pair once.
template <class F>
void OverlappingPairs(std::vector<Box>& boxes, F&& pair)
{
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return a.lo < b.lo || (a.lo == b.lo && a.id < b.id);
    });
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && boxes[j].lo <= boxes[i].hi; ++j)
            if (!pair(boxes[i].id, boxes[j].id))
                return;
}

bool OnOpenSegment(const Point& a, const Point& b, const Point& p)
{
    return CGAL::orientation(a, b, p) == CGAL::COLLINEAR && CGAL::collinear_are_strictly_ordered_along_line(a, p, b);
}

// Whether two edges meet anywhere but at a shared end.
bool EdgesClash(const Point& a, const Point& b, unsigned ia, unsigned ib, const Point& c, const Point& d, unsigned ic,
                unsigned id)
{
    const bool shareA = ia == ic || ia == id;
    const bool shareB = ib == ic || ib == id;
    if (shareA && shareB)
        return false; // the same edge twice
    if (shareA || shareB) {
        // Touching at the shared end is fine; running back along each other is not.
        return OnOpenSegment(a, b, shareA ? (ia == ic ? d : c) : (ib == ic ? d : c)) ||
               OnOpenSegment(c, d, shareA ? b : a);
    }
    return CGAL::do_intersect(K::Segment_2(a, b), K::Segment_2(c, d));
}

double AngleAt(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double ux = bx - ax, uy = by - ay, vx = cx - ax, vy = cy - ay;
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
}

double SmallestAngle(const dense2D<double>& nodes, const unsigned* t)
{
    const double* p[3] = {nodes.col(t[0]), nodes.col(t[1]), nodes.col(t[2])};
    double m = std::numeric_limits<double>::max();
    for (int k = 0; k < 3; ++k) {
        const double* a = p[k];
        const double* b = p[(k + 1) % 3];
        const double* c = p[(k + 2) % 3];
        m = std::min(m, AngleAt(a[0], a[1], b[0], b[1], c[0], c[1]));
    }
    return m;
}

// The squared sine of the smallest angle (the opposite of the shortest side), signed by
// the orientation: cheap, and ordered as the angle is up to 90 degrees.
double ShapeQuality(const dense2D<double>& nodes, const unsigned* t)
{
    const double* a = nodes.col(t[0]);
    const double* b = nodes.col(t[1]);
    const double* c = nodes.col(t[2]);
    const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    double l[3] = {(b[0] - c[0]) * (b[0] - c[0]) + (b[1] - c[1]) * (b[1] - c[1]),
                   (c[0] - a[0]) * (c[0] - a[0]) + (c[1] - a[1]) * (c[1] - a[1]),
                   (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1])};
    std::sort(l, l + 3);
    const double q = cross * cross / (l[2] * l[1]);
    return cross > 0.0 ? q : -q;
}

// Moves each new node to the mean of its neighbours when that lifts the smallest angle
// of the triangles around it and keeps them counter-clockwise.
void SmoothFreeNodes(dense2D<double>& nodes, const dense2D<unsigned>& tris, size_t firstFree)
{
    const size_t n = nodes.cols();
    if (firstFree >= n)
        return;
    std::vector<unsigned> start(n + 1, 0);
    for (size_t t = 0; t < tris.cols(); ++t)
        for (int k = 0; k < 3; ++k)
            ++start[tris(static_cast<size_t>(k), t) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<unsigned> around(start.back());
    std::vector<unsigned> fill(start.begin(), start.end() - 1);
    for (size_t t = 0; t < tris.cols(); ++t)
        for (int k = 0; k < 3; ++k)
            around[fill[tris(static_cast<size_t>(k), t)]++] = static_cast<unsigned>(t);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t v = firstFree; v < n; ++v) {
            double sx = 0.0, sy = 0.0, weight = 0.0, before = std::numeric_limits<double>::max();
            for (unsigned i = start[v]; i < start[v + 1]; ++i) {
                const unsigned* t = tris.col(around[i]);
                before = std::min(before, ShapeQuality(nodes, t));
                for (int k = 0; k < 3; ++k) {
                    if (t[k] == v)
                        continue;
                    sx += nodes(0, t[k]);
                    sy += nodes(1, t[k]);
                    weight += 1.0;
                }
            }
            if (weight == 0.0)
                continue;
            const double old[2] = {nodes(0, v), nodes(1, v)};
            nodes(0, v) = sx / weight;
            nodes(1, v) = sy / weight;
            // A triangle turned over counts as worse than any.
            double after = std::numeric_limits<double>::max();
            for (unsigned i = start[v]; i < start[v + 1] && after > before; ++i)
                after = std::min(after, ShapeQuality(nodes, tris.col(around[i])));
            if (!(after > before)) {
                nodes(0, v) = old[0];
                nodes(1, v) = old[1];
            }
        }
    }
}

int Mesh(const mesher::settings_type& settings, mesher::data_type& data)
{
    const dense2D<double>& in = data.nodes;
    const dense2D<unsigned>& edges = data.edges;
    const size_t n = in.cols();
    if (in.rows() < 2 || n < 3)
        return kBoundaryError;
    if (edges.rows() != 2 || edges.cols() < 3)
        return kBoundaryError;

    // The triangulation works in a unit box, so that a shape meshes alike in any unit.
    double minX = in(0, 0), maxX = in(0, 0), minY = in(1, 0), maxY = in(1, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(in(0, i)) || !std::isfinite(in(1, i)))
            return kNodeError;
        minX = std::min(minX, in(0, i));
        maxX = std::max(maxX, in(0, i));
        minY = std::min(minY, in(1, i));
        maxY = std::max(maxY, in(1, i));
    }
    const double scale = std::max(maxX - minX, maxY - minY);
    if (!(scale > 0.0))
        return kNodeError;
    std::vector<Point> pts;
    pts.reserve(n);
    for (size_t i = 0; i < n; ++i)
        pts.emplace_back((in(0, i) - minX) / scale, (in(1, i) - minY) / scale);
    {
        std::vector<unsigned> order(n);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return pts[a] < pts[b]; });
        for (size_t i = 1; i < n; ++i)
            if (pts[order[i]] == pts[order[i - 1]])
                return kNodeError;
    }
    const size_t ne = edges.cols();
    for (size_t e = 0; e < ne; ++e)
        if (edges(0, e) >= n || edges(1, e) >= n || edges(0, e) == edges(1, e))
            return kEdgeError;

    // The outer loop: the chain from edge 0, each edge's end the next one's start.
    std::vector<std::vector<unsigned>> leaving(n);
    for (size_t e = 0; e < ne; ++e)
        leaving[edges(0, e)].push_back(static_cast<unsigned>(e));
    std::vector<char> onLoop(ne, 0), nodeOnLoop(n, 0);
    {
        size_t e = 0, steps = 0;
        const unsigned start = edges(0, 0);
        nodeOnLoop[start] = 1;
        for (;;) {
            onLoop[e] = 1;
            const unsigned to = edges(1, e);
            if (to == start)
                break;
            if (nodeOnLoop[to] || ++steps > ne)
                return kBoundaryError;
            nodeOnLoop[to] = 1;
            // The next column when it continues the chain, else any edge leaving the node.
            if (e + 1 < ne && edges(0, e + 1) == to && !onLoop[e + 1]) {
                ++e;
                continue;
            }
            size_t next = ne;
            for (unsigned c : leaving[to])
                if (!onLoop[c]) {
                    next = c;
                    break;
                }
            if (next == ne)
                return kBoundaryError;
            e = next;
        }
        if (std::count(onLoop.begin(), onLoop.end(), 1) < 3)
            return kBoundaryError;
    }

    // Crossings and nodes on edges, along the longer axis of the box.
    const bool alongX = maxX - minX >= maxY - minY;
    auto coord = [&](unsigned i) { return alongX ? pts[i].x() : pts[i].y(); };
    {
        std::vector<Box> boxes;
        boxes.reserve(ne + n);
        for (size_t e = 0; e < ne; ++e) {
            const double a = coord(edges(0, e)), b = coord(edges(1, e));
            boxes.push_back({std::min(a, b), std::max(a, b), static_cast<int>(e)});
        }
        // Nodes are items too, numbered after the edges.
        for (size_t i = 0; i < n; ++i)
            boxes.push_back({coord(static_cast<unsigned>(i)), coord(static_cast<unsigned>(i)), static_cast<int>(ne + i)});
        int code = 0;
        OverlappingPairs(boxes, [&](int p, int q) {
            if (p >= static_cast<int>(ne) && q >= static_cast<int>(ne))
                return true;
            if (p >= static_cast<int>(ne))
                std::swap(p, q);
            const size_t e = static_cast<size_t>(p);
            const unsigned a = edges(0, e), b = edges(1, e);
            if (q >= static_cast<int>(ne)) {
                const unsigned v = static_cast<unsigned>(q - static_cast<int>(ne));
                if (v != a && v != b && OnOpenSegment(pts[a], pts[b], pts[v]))
                    code = onLoop[e] && nodeOnLoop[v] ? kBoundaryError : kEdgeError;
                return code == 0;
            }
            const size_t f = static_cast<size_t>(q);
            const unsigned c = edges(0, f), d = edges(1, f);
            if (EdgesClash(pts[a], pts[b], a, b, pts[c], pts[d], c, d))
                code = onLoop[e] && onLoop[f] ? kBoundaryError : kEdgeError;
            return code == 0;
        });
        if (code != 0)
            return code;
    }

    Cdt cdt;
    std::vector<VertexHandle> handles(n);
    {
        FaceHandle hint;
        for (size_t i = 0; i < n; ++i) {
            handles[i] = cdt.insert(pts[i], hint);
            handles[i]->info().index = static_cast<int>(i);
            hint = handles[i]->face();
        }
    }
    if (cdt.number_of_vertices() != n)
        return kNodeError;
    if (cdt.dimension() < 2)
        return kBoundaryError;
    for (size_t e = 0; e < ne; ++e)
        cdt.insert_constraint(handles[edges(0, e)], handles[edges(1, e)]);
    if (cdt.number_of_vertices() != n)
        return kEdgeError; // CGAL split something the checks let through

    // Sizes of the input nodes: the mean length of their edges.
    {
        std::vector<double> sum(n, 0.0);
        std::vector<int> count(n, 0);
        double all = 0.0;
        for (size_t e = 0; e < ne; ++e) {
            const double l = std::sqrt(CGAL::squared_distance(pts[edges(0, e)], pts[edges(1, e)]));
            for (int k = 0; k < 2; ++k) {
                sum[edges(static_cast<size_t>(k), e)] += l;
                ++count[edges(static_cast<size_t>(k), e)];
            }
            all += l;
        }
        for (size_t i = 0; i < n; ++i)
            handles[i]->info().size = count[i] > 0 ? sum[i] / count[i] : all / static_cast<double>(ne);
    }

    // Inside: everything the infinite face cannot reach without crossing the loop.
    auto isLoopEdge = [&](FaceHandle f, int k) {
        if (!f->is_constrained(k))
            return false;
        const int a = f->vertex(Cdt::cw(k))->info().index, b = f->vertex(Cdt::ccw(k))->info().index;
        if (a < 0 || b < 0)
            return false;
        for (unsigned e : leaving[static_cast<size_t>(a)])
            if (onLoop[e] && edges(1, e) == static_cast<unsigned>(b))
                return true;
        for (unsigned e : leaving[static_cast<size_t>(b)])
            if (onLoop[e] && edges(1, e) == static_cast<unsigned>(a))
                return true;
        return false;
    };
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
        f->set_in_domain(true);
    {
        std::queue<FaceHandle> queue;
        cdt.infinite_face()->set_in_domain(false);
        queue.push(cdt.infinite_face());
        while (!queue.empty()) {
            const FaceHandle f = queue.front();
            queue.pop();
            for (int k = 0; k < 3; ++k) {
                const FaceHandle g = f->neighbor(k);
                if (g->is_in_domain() && !isLoopEdge(f, k)) {
                    g->set_in_domain(false);
                    queue.push(g);
                }
            }
        }
    }
    {
        std::vector<char> nodeInside(n, 0);
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
            if (f->is_in_domain())
                for (int k = 0; k < 3; ++k)
                    nodeInside[static_cast<size_t>(f->vertex(k)->info().index)] = 1;
        for (size_t i = 0; i < n; ++i)
            if (!nodeInside[i])
                return nodeOnLoop[i] ? kBoundaryError : kNodeError;
        // An inner line with both ends on the loop may still run outside it.
        for (size_t e = 0; e < ne; ++e) {
            if (onLoop[e])
                continue;
            FaceHandle f;
            int k = 0;
            if (!cdt.is_edge(handles[edges(0, e)], handles[edges(1, e)], f, k))
                return kEdgeError;
            if (!f->is_in_domain() && !f->neighbor(k)->is_in_domain())
                return kEdgeError;
        }
    }

    {
        const Cdt input(cdt);
        const SizeField field(input);
        const double sine = std::sin(std::clamp(settings.minAngleDegrees, 1.0, 30.0) * std::acos(-1.0) / 180.0);
        Refiner refiner(cdt, GradedCriteria(sine * sine, &field));
        refiner.init(true);
        refiner.refine_mesh();
    }

    // Numbering: the input nodes keep theirs, new nodes follow in CGAL's order.
    dense2D<double> out(2, n);
    std::copy(in.data(), in.data() + 2 * n, out.data());
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
        if (v->info().index >= 0)
            continue;
        v->info().index = static_cast<int>(out.cols());
        const double column[2] = {v->point().x() * scale + minX, v->point().y() * scale + minY};
        out.push_back(column, 2);
    }
    int tris = 0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        f->info() = f->is_in_domain() ? tris++ : -1;
    dense2D<unsigned> triangles(3, static_cast<size_t>(tris));
    dense2D<int> neighbours(3, static_cast<size_t>(tris));
    dense1D<unsigned> nodeTriangle(out.cols(), 0u);
    std::vector<char> seen(out.cols(), 0);
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        const int t = f->info();
        if (t < 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            const unsigned v = static_cast<unsigned>(f->vertex(k)->info().index);
            triangles(static_cast<size_t>(k), static_cast<size_t>(t)) = v;
            if (!seen[v]) {
                seen[v] = 1;
                nodeTriangle[v] = static_cast<unsigned>(t);
            }
            const FaceHandle g = f->neighbor(k);
            neighbours(static_cast<size_t>(k), static_cast<size_t>(t)) =
                cdt.is_infinite(g) || !g->is_in_domain() ? -1 : g->info();
        }
    }
    if (settings.optimiseFreeNodes)
        SmoothFreeNodes(out, triangles, n);
    double smallest = tris > 0 ? std::numeric_limits<double>::max() : 0.0;
    for (size_t t = 0; t < triangles.cols(); ++t)
        smallest = std::min(smallest, SmallestAngle(out, triangles.col(t)));
    data.nodes = std::move(out);
    data.triangles = std::move(triangles);
    data.neighbours = std::move(neighbours);
    data.nodeTriangle = std::move(nodeTriangle);
    data.minAngle = smallest * 180.0 / std::acos(-1.0);
    return kNoError;
}

} // namespace

int mesher::run(data_type& data) const
{
    data.triangles.clear();
    data.neighbours.clear();
    data.nodeTriangle.clear();
    data.minAngle = 0.0;
    try {
        data.errorCode = Mesh(settings, data);
    } catch (const std::bad_alloc&) {
        data.errorCode = kOutOfMemory;
    } catch (const std::exception&) {
        // CGAL reports a broken precondition by throwing; the input passed our checks
        // only if that cannot happen, so this marks an edge the checks missed.
        data.errorCode = kEdgeError;
    }
    return data.errorCode;
}

} // namespace cm2::triamesh
