// The gores of a ply carried onto the 3D sail: each developed gore's side ends and
// outer edge found at the same arc lengths on the 3D edge runs and outline, and the
// shading grid and outline segments built from them.
#include "patches/CRadialPatchGores.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/PolygonMesh3i.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

using Run3d = std::unique_ptr<Point3i[]>;

// A 2D point counts as on a flat run within 1 mm.
constexpr double kLocateTolerance = 100.0;
// Rows of a gore's grid, outer edge first.
constexpr int kGoreGridRows = 8;
// Points across each of the two rows of a head gore's grid.
constexpr int kHeadGridCols = 10;
// Points an edge run is resampled to for the outline display.
constexpr int kOutlineEdgePoints = 20;
// The asymmetric's last extra gore lies on the surface turned a quarter of a half turn;
// the literal sits just below pi/4 as everywhere else in the design.
constexpr double kAsymLastGoreAngle = 0.7853981633974475;
// Foot patches take the foot points as their head.
constexpr int kFootLocation = 9;

// The points go to double before the subtraction, so the difference is not taken in integers. The
// parameter t is not clamped: 0 gives a, 1 gives b, and callers keep it between the two.
Point3i Lerp(const Point3i& a, const Point3i& b, double t)
{
    const Point3d p = Point3d(a) + (Point3d(b) - Point3d(a)) * t;
    return Point3i(p);
}

// The arc length of p along the flat run, when p lies on it.
bool Locate(const std::vector<Point2d>& piece, bool first, Point2d* run, int n, double& dist)
{
    // The piece must be checked before front or back is taken, and a run needs two points to have
    // a segment to lie on.
    if (piece.empty() || run == nullptr || n < 2)
        return false;
    return CPatchLayer::PointOnPolylineDist(run, n, first ? piece.front() : piece.back(), dist, kLocateTolerance);
}

// Locates p on the flat run and answers the point at the same arc length on the 3D run.
bool MapByDistance(Point2d p, Point2d* run, int n, Point3i* run3d, int n3d, Point3i& out)
{
    double dist = 0.0;
    if (run == nullptr || n < 2 || run3d == nullptr || n3d < 1 ||
        !CPatchLayer::PointOnPolylineDist(run, n, p, dist, kLocateTolerance))
        return false;
    // The flat distance is used on the 3D run unscaled, so an edge run is taken to have the same
    // length flat and in 3D. The outer curve is treated differently: FindGore3DPoints scales its
    // distances by a ratio.
    out = GeomUtil::PointOnPolyLine(run3d, n3d, dist);
    return true;
}

// The run resampled to m points and each laid on the surface (those that cannot be
// are kept where they are).
std::vector<Point3i> ResampledOnSurface(Point3i* run, int n, int m, SailSurface& surface)
{
    std::vector<Point3i> out;
    if (run == nullptr || n < 2)
        return out;
    // Interpolate takes the count as a variable, and the loop runs to the value it holds
    // afterwards rather than to m.
    int count = m;
    Run3d pts(GeomUtil::Interpolate(run, n, count, 1.0));
    for (int i = 0; pts != nullptr && i < count; ++i) {
        Point3i p = pts[i];
        surface.GetOffset(p);
        out.push_back(p);
    }
    return out;
}

// The outline is a flat list of point pairs, two for each segment, so consecutive segments repeat
// their shared point.
void AppendSegment(std::vector<Point3f>& out, const Point3i& a, const Point3i& b)
{
    out.emplace_back(a);
    out.emplace_back(b);
}

// Four points give three segments, so six entries. An empty or single-point strip adds nothing,
// which lets callers pass a failed resampling straight in.
void AppendStrip(std::vector<Point3f>& out, const std::vector<Point3i>& pts)
{
    for (size_t i = 1; i < pts.size(); ++i)
        AppendSegment(out, pts[i - 1], pts[i]);
}

} // namespace

// The gores in m_gores3D are owned through raw pointers, so the list is cleared straight after the
// deletes to leave no dangling entries.
void CRadialPatchGores::DeleteGores3D()
{
    for (Gore3D* g : m_gores3D)
        delete g;
    m_gores3D.clear();
}

// With five developed gores the answer is 3 when the last extra gores are enabled and 4 when they
// are not. With no gores it is negative, so no valid index matches it.
int CRadialPatchGores::LastFanGore() const
{
    return static_cast<int>(m_developedGores.size()) - 2 + (m_lastExtraGoresEnabled ? 0 : 1);
}

// The turned surface is used only for the final gore of an asymmetric with the last extra gores
// enabled. All other cases, a missing sail included, get angle 0.
double CRadialPatchGores::SurfaceAngleForGore(int index) const
{
    const bool finalExtra = m_lastExtraGoresEnabled && index == static_cast<int>(m_developedGores.size()) - 1;
    return (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Asym && finalExtra) ? kAsymLastGoreAngle : 0.0;
}

// Rebuilds the whole list, deleting what it held, so Gore3D pointers taken from it earlier are
// dead after a call. With no sail, parent or layer the list is left empty.
void CRadialPatchGores::MapGoresTo3D(std::vector<Gore3D*>& out)
{
    for (Gore3D* g : out)
        delete g;
    out.clear();
    if (m_sail == nullptr || m_parent == nullptr || m_layer == nullptr)
        return;

    // Both edge runs must be fetched before the curve, which is adjusted using them and their
    // counts. The Run3d holders free the arrays on return, so points kept in a gore have to be
    // copies.
    int count1 = 0;
    int count2 = 0;
    Run3d e1(m_parent->GetEdge1Points3d(m_layer, count1));
    Run3d e2(m_parent->GetEdge2Points3d(m_layer, count2));
    int nc = 0;
    Run3d curve(m_layer->GetAdjustedFinalCurvePointsFor3D(nc, e1.get(), e2.get(), count1, count2));

    int nh = 0;
    Run3d head;
    Point2d base[2];
    if (m_standardHead) {
        head.reset(static_cast<int>(m_parent->GetLocation()) == kFootLocation ? m_sail->GetFootPoints(nh)
                                                                               : m_sail->GetHeadPoints(nh));
        if (m_edge1Points != nullptr && m_edge2Points != nullptr) {
            // The flat base is the straight line between the first points of the two edge runs,
            // starting on edge 1. The reversal in FindGore3DPointsHead depends on that direction.
            base[0] = m_edge1Points[0];
            base[1] = m_edge2Points[0];
        }
    }

    for (size_t i = 0; i < m_developedGores.size(); ++i) {
        auto* g = new Gore3D;
        const int index = static_cast<int>(i);
        if (m_standardHead)
            FindGore3DPointsHead(g, m_developedGores[i], index, e1.get(), count1, e2.get(), count2, curve.get(), nc,
                                 head.get(), nh, base, 2);
        else
            FindGore3DPoints(g, m_developedGores[i], index, e1.get(), count1, e2.get(), count2, curve.get(), nc);
        // The gore is added even when its points were not all found, which keeps the indices in
        // step with m_developedGores. Users test HasOuterEnds before relying on an entry.
        out.push_back(g);
    }
}

// Finds the four corners first and then cuts the outer edge between the arc lengths s0 and s1. The
// result is true only if all four corners were found, but those that were found stay in the gore
// either way.
bool CRadialPatchGores::FindGore3DPoints(Gore3D* g, DevelopedGore* d, int index, Point3i* e1, int count1,
                                         Point3i* e2, int count2, Point3i* curve, int nc)
{
    bool s1i = false, s1o = false, s2i = false, s2o = false;
    const double curveLength = GeomUtil::SumLength(curve, nc);
    const double flatLength = GeomUtil::SumLength(m_curvePoints, m_numCurvePoints);
    // The flat and the 3D outer curve differ in length, so distances along one are scaled to the
    // other. With a flat length of 2000 and a 3D length of 2100 the ratio is 1.05, and a piece
    // starting at 400 flat starts at 420 in 3D.
    const double ratio = flatLength > 0.0 ? curveLength / flatLength : 0.0;
    const int first = FirstFanGore();
    const int last = LastFanGore();

    // Side 1's inner end: on the run its edge piece lies on.
    if (!d->side1.empty()) {
        if (!d->edge1Piece.empty())
            s1i = MapByDistance(d->side1.front(), m_edge1Points, m_numEdge1Points, e1, count1, g->side1Inner);
        else if (!d->edge2Piece.empty())
            s1i = MapByDistance(d->side1.front(), m_edge2Points, m_numEdge2Points, e2, count2, g->side1Inner);
    } else if (!d->edge1Piece.empty() && e1 != nullptr && count1 > 0) {
        // With no side line but a piece of edge 1, the gore's inner corner is the start of that
        // edge run.
        g->side1Inner = e1[0];
        s1i = true;
    }

    // s0 and s1 start out as the two ends of the 3D curve. The first and last fan gores keep
    // these, so the fan reaches the curve's ends exactly instead of depending on a located point.
    double s0 = 0.0;
    if (index > first) {
        double t = 0.0;
        if (Locate(d->outerPiece, true, m_curvePoints, m_numCurvePoints, t) && curve != nullptr && nc > 0) {
            s0 = ratio * t;
            g->side1Outer = GeomUtil::PointOnPolyLine(curve, nc, s0);
            s1o = true;
        }
    } else if (curve != nullptr && nc > 0) {
        g->side1Outer = curve[0];
        s1o = true;
    }

    if (!d->side2.empty()) {
        if (!d->edge2Piece.empty())
            s2i = MapByDistance(d->side2.front(), m_edge2Points, m_numEdge2Points, e2, count2, g->side2Inner);
        // Run 1 is tried when the gore has no piece of edge 2, and also as a fallback when side
        // 2's start does not lie on run 2.
        if (!s2i && (!d->edge2Piece.empty() || !d->edge1Piece.empty()))
            s2i = MapByDistance(d->side2.front(), m_edge1Points, m_numEdge1Points, e1, count1, g->side2Inner);
    } else if (!d->edge2Piece.empty() && e2 != nullptr && count2 > 0) {
        g->side2Inner = e2[0];
        s2i = true;
    }

    double s1 = curveLength;
    if (index < last) {
        double t = 0.0;
        if (Locate(d->outerPiece, false, m_curvePoints, m_numCurvePoints, t) && curve != nullptr && nc > 0) {
            s1 = ratio * t;
            g->side2Outer = GeomUtil::PointOnPolyLine(curve, nc, s1);
            s2o = true;
        }
    } else if (curve != nullptr && nc > 0) {
        g->side2Outer = curve[nc - 1];
        s2o = true;
    }

    // A gore with neither a side 1 nor a piece of edge 1 comes to a point at its inner end, so
    // both sides share side 2's inner corner.
    if (d->edge1Piece.empty() && d->side1.empty() && !s1i && s2i) {
        g->side1Inner = g->side2Inner;
        s1i = true;
    }

    if (curve != nullptr && nc > 1) {
        int m = 0;
        g->outerPoints = GeomUtil::GetPointsFromPolyLine(curve, nc, s0, s1, m);
        // The count is set to 0 when no points come back. GetGoreGeometry reads a count of 0 as a
        // gore without an outer edge and builds the head form instead.
        g->numOuterPoints = g->outerPoints != nullptr ? m : 0;
    }
    return s1i && s1o && s2i && s2o;
}

bool CRadialPatchGores::FindGore3DPointsHead(Gore3D* g, DevelopedGore* d, int index, Point3i* e1, int count1,
                                             Point3i* e2, int count2, Point3i* curve, int nc, Point3i* head,
                                             int nh, Point2d* base, int nb)
{
    // The sides, the outer edge and the runs as for a fan; the base piece then gives
    // the inner ends on the head.
    bool found = FindGore3DPoints(g, d, index, e1, count1, e2, count2, curve, nc);
    // The base and the head differ in length and direction, so distances are scaled and then
    // counted back from the head's far end. With a head of 3000 and a base of 2000 the ratio is
    // 1.5, and a point 500 along the base lands at 3000 - 750 = 2250 on the head.
    const double headLength = GeomUtil::SumLength(head, nh);
    const double baseLength = GeomUtil::SumLength(base, nb);
    const double hratio = baseLength > 0.0 ? headLength / baseLength : 0.0;
    // The head runs the other way from the flat base.
    const auto onHead = [&](Point2d p, Point3i& out) {
        double t = 0.0;
        if (head == nullptr || nh < 1 || !CPatchLayer::PointOnPolylineDist(base, nb, p, t, kLocateTolerance))
            return false;
        out = GeomUtil::PointOnPolyLine(head, nh, headLength - hratio * t);
        return true;
    };

    // A corner still equal to a default Point3i counts as not found. These two values stand only
    // when there is no usable base piece.
    bool s1i = g->side1Inner != Point3i();
    bool s2i = g->side2Inner != Point3i();
    if (d->basePiece.size() >= 2) {
        const double pieceLength = GeomUtil::SumLength(d->basePiece.data(), static_cast<int>(d->basePiece.size()));
        // A piece shorter than the base starts somewhere along the head. One that spans the whole
        // base starts at the first point of edge 1, so its corner is taken from that edge run.
        if (pieceLength < baseLength)
            s1i = onHead(d->basePiece.front(), g->side1Inner);
        else
            s1i = MapByDistance(d->basePiece.front(), m_edge1Points, m_numEdge1Points, e1, count1, g->side1Inner);
        s2i = onHead(d->basePiece.back(), g->side2Inner);
    }

    if (index == FirstFanGore()) {
        if (!d->outerPiece.empty() && curve != nullptr && nc > 0)
            g->side1Outer = curve[0];
        else if (head != nullptr && nh > 0)
            g->side1Outer = head[nh - 1];
    }
    if (index == LastFanGore() && curve != nullptr && nc > 0)
        g->side2Outer = curve[nc - 1];

    double t = 0.0;
    // When the outer piece starts exactly at the curve's start and the gore also has a piece of
    // edge 1, the outer corner moves to where that edge piece begins. This must follow the
    // first-gore step above, since it replaces the curve[0] set there.
    if (Locate(d->outerPiece, true, m_curvePoints, m_numCurvePoints, t) && t == 0.0 && !d->edge1Piece.empty()) {
        double along = 0.0;
        if (Locate(d->edge1Piece, true, m_edge1Points, m_numEdge1Points, along) && e1 != nullptr && count1 > 0)
            g->side1Outer = GeomUtil::PointOnPolyLine(e1, count1, along);
    }
    // The answer from FindGore3DPoints is replaced here, because the corners may have been found
    // or changed since.
    found = s1i && s2i && g->side1Outer != Point3i() && g->side2Outer != Point3i();
    return found;
}

// Maps all gores again on each call, so the result follows the current edges and curve. Null means
// the index is out of range, the gore lacks its outer ends or no mesh could be built.
PolygonMesh3i* CRadialPatchGores::GetGoreGeometry(int index, Point3i edge1Start, Point3i edge2Start)
{
    if (m_sail == nullptr || m_parent == nullptr)
        return nullptr;
    MapGoresTo3D(m_gores3D);
    if (index < 0 || index >= static_cast<int>(m_gores3D.size()) || !m_gores3D[index]->HasOuterEnds())
        return nullptr;
    return GetGoreGeometry(m_gores3D[index], index, edge1Start, edge2Start);
}

PolygonMesh3i* CRadialPatchGores::GetGoreGeometry(Gore3D* g, int index, Point3i edge1Start, Point3i edge2Start)
{
    const int n = g->numOuterPoints;
    if (n == 0)
        return GetGoreGeometryHead(g, index, edge1Start, edge2Start);
    // A single outer point cannot make a grid, and the column fractions below divide by n - 1.
    if (n < 2)
        return nullptr;

    // Vertices are stored row by row, so column c of row k is at k * n + c. Row 0 is the outer
    // edge and row 7 the inner one.
    const int rows = kGoreGridRows;
    const int numVertices = n * rows;
    auto* verts = new Point3i[numVertices];
    auto* flags = new bool[numVertices];
    SailSurface& surface = m_sail->GetSurface(SurfaceAngleForGore(index));

    // Row 0: the outer edge as found, or straight between its ends.
    const bool straight = m_layer != nullptr && m_layer->GetWriteStraightGoreEnds();
    for (int c = 0; c < n; ++c) {
        verts[c] = straight ? Lerp(g->outerPoints[0], g->outerPoints[n - 1], static_cast<double>(c) / (n - 1))
                            : g->outerPoints[c];
        flags[c] = true;
    }

    // The first gore's side 1 follows edge run 1, the last gore's side 2 edge run 2,
    // both resampled to one point a row and taken from the far end.
    int count1 = 0;
    int count2 = 0;
    Run3d e1(m_parent->GetEdge1Points3d(m_layer, count1));
    Run3d e2(m_parent->GetEdge2Points3d(m_layer, count2));
    const auto resampled = [&](Point3i* run, int count) {
        std::vector<Point3i> pts;
        int m = rows;
        Run3d r(run != nullptr && count >= 2 ? GeomUtil::Interpolate(run, count, m, 1.0) : nullptr);
        // Interpolate may change the count. A run that does not come back with exactly one point a
        // row is dropped, and that side falls back to a straight line between its corners.
        if (r != nullptr && m == rows)
            pts.assign(r.get(), r.get() + m);
        return pts;
    };
    // The comparisons take in the extra gores before the first and after the last fan gore. If a
    // single gore is both first and last, it follows both runs.
    const std::vector<Point3i> run1 = index <= FirstFanGore() ? resampled(e1.get(), count1) : std::vector<Point3i>();
    const std::vector<Point3i> run2 = index >= LastFanGore() ? resampled(e2.get(), count2) : std::vector<Point3i>();

    for (int k = 1; k < rows - 1; ++k) {
        const double f = static_cast<double>(k) / (rows - 1);
        // The edge runs start at the inner end while the rows start at the outer edge, so the
        // index is reversed: row 1 takes run1[6] and row 6 takes run1[1].
        const Point3i a = run1.empty() ? Lerp(g->side1Outer, g->side1Inner, f) : run1[rows - 1 - k];
        const Point3i b = run2.empty() ? Lerp(g->side2Outer, g->side2Inner, f) : run2[rows - 1 - k];
        for (int c = 0; c < n; ++c) {
            Point3i p = Lerp(a, b, static_cast<double>(c) / (n - 1));
            // GetOffset changes p in place, so the point is stored after the call. Its result
            // marks whether the vertex can be used.
            flags[k * n + c] = surface.GetOffset(p);
            verts[k * n + c] = p;
        }
    }

    // The inner row, through the runs' first points where they lie between its ends.
    std::vector<Point3i> inner{g->side1Inner};
    for (Point3i via : {edge1Start, edge2Start}) {
        const Point3d a(g->side1Inner);
        const Point3d ab = Point3d(g->side2Inner) - a;
        const double len2 = ab.dot(ab);
        // t is where the point falls along the straight inner edge: with ends at 0 and 1000, a
        // point at 300 gives 0.3 and is kept, while one at 1200 gives 1.2 and is left out. An
        // inner edge of no length gives 0, so neither point is added.
        const double t = len2 > 0.0 ? (Point3d(via) - a).dot(ab) / len2 : 0.0;
        if (t > 0.0 && t < 1.0)
            inner.push_back(via);
    }
    inner.push_back(g->side2Inner);
    for (Point3i& p : inner)
        surface.GetOffset(p);
    // The length is measured after the points have been laid on the surface, so the columns are
    // spaced evenly along the line that is actually used.
    const double innerLength = GeomUtil::SumLength(inner.data(), static_cast<int>(inner.size()));
    for (int c = 0; c < n; ++c) {
        const int v = (rows - 1) * n + c;
        // The last column takes the end point itself, so rounding in the arc length cannot leave
        // the row short of the corner.
        verts[v] = c == n - 1 ? inner.back()
                              : GeomUtil::PointOnPolyLine(inner.data(), static_cast<int>(inner.size()),
                                                          innerLength * c / (n - 1));
        flags[v] = true;
    }

    int numTriangles = 0;
    Point3i* tris = PolygonMesh3i::GetTriIndicesForGrid(n, rows, numTriangles);
    auto* triFlags = new bool[numTriangles];
    for (int t = 0; t < numTriangles; ++t)
        triFlags[t] = flags[tris[t].x] && flags[tris[t].y] && flags[tris[t].z];
    return new PolygonMesh3i(verts, flags, numVertices, tris, triFlags, numTriangles);
}

// Builds a two-row grid from the four corners alone, for gores with no outer points.
PolygonMesh3i* CRadialPatchGores::GetGoreGeometryHead(Gore3D* g, int index, Point3i, Point3i)
{
    Point3i s1i = g->side1Inner;
    Point3i s1o = g->side1Outer;
    Point3i s2o = g->side2Outer;
    const Point3i s2i = g->side2Inner;
    // For gores after the first the corners are rotated, so that row 0 runs along side 1 from
    // outer to inner end and row 1 along side 2 in the same direction. The old inner corner is
    // saved first because s1i is overwritten.
    if (index > 0) {
        const Point3i oldInner = s1i;
        s1i = s1o;
        s1o = s2o;
        s2o = oldInner;
    }
    const int cols = kHeadGridCols;
    auto* verts = new Point3i[2 * cols];
    auto* flags = new bool[2 * cols];
    SailSurface& surface = m_sail->GetSurface(SurfaceAngleForGore(index));
    for (int i = 0; i < cols; ++i) {
        const double f = static_cast<double>(i) / (cols - 1);
        verts[i] = Lerp(s1i, s2o, f);
        flags[i] = surface.GetOffset(verts[i]);
        verts[cols + i] = Lerp(s1o, s2i, f);
        flags[cols + i] = surface.GetOffset(verts[cols + i]);
    }
    // Ten columns leave nine cells of two triangles each, so 18. The first cell gives (0, 1, 10)
    // and (10, 11, 1), which share the diagonal from 1 to 10.
    const int numTriangles = 2 * (cols - 1);
    auto* tris = new Point3i[numTriangles];
    auto* triFlags = new bool[numTriangles];
    for (int k = 0; k < cols - 1; ++k) {
        tris[2 * k] = Point3i(k, k + 1, k + cols);
        tris[2 * k + 1] = Point3i(k + cols, k + cols + 1, k + 1);
        triFlags[2 * k] = triFlags[2 * k + 1] = true;
    }
    return new PolygonMesh3i(verts, flags, 2 * cols, tris, triFlags, numTriangles);
}

// Adds point pairs to out without clearing it, so outlines of several gores can be gathered in one
// list. Like GetGoreGeometry it maps all gores again first.
void CRadialPatchGores::GetGoreOutline3D(int index, Point3i, Point3i, std::vector<Point3f>& out)
{
    if (m_sail == nullptr || m_parent == nullptr)
        return;
    MapGoresTo3D(m_gores3D);
    if (index < 0 || index >= static_cast<int>(m_gores3D.size()) || !m_gores3D[index]->HasOuterEnds())
        return;
    const Gore3D& g = *m_gores3D[index];

    if (g.numOuterPoints > 1) {
        // With straight gore ends only the chord between the first and last outer points is drawn,
        // to match row 0 of the shading grid.
        if (m_layer != nullptr && m_layer->GetWriteStraightGoreEnds())
            AppendSegment(out, g.outerPoints[0], g.outerPoints[g.numOuterPoints - 1]);
        else
            AppendStrip(out, std::vector<Point3i>(g.outerPoints, g.outerPoints + g.numOuterPoints));
    }
    AppendSegment(out, g.side1Inner, g.side1Outer);
    AppendSegment(out, g.side2Inner, g.side2Outer);

    int count1 = 0;
    int count2 = 0;
    Run3d e1(m_parent->GetEdge1Points3d(m_layer, count1));
    Run3d e2(m_parent->GetEdge2Points3d(m_layer, count2));
    for (const std::vector<Point3i>& edge : GetGoreInnerEdges3D(index, g, e1.get(), count1, e2.get(), count2))
        AppendStrip(out, edge);
}

// Both sides need some length, so a gore whose side has collapsed to a point is not drawn.
bool CRadialPatchGores::IsDrawable(const Gore3D& g)
{
    return g.side1Outer != g.side1Inner && g.side2Outer != g.side2Inner && g.HasOuterEnds();
}

// Gives edge 1 or the head for the first fan gore and edge 2 for the last, both when one gore is
// first and last, and an empty list for those between. The sail is used without a check, so the
// caller must have made sure it is there.
std::vector<std::vector<Point3i>> CRadialPatchGores::GetGoreInnerEdges3D(int index, const Gore3D& g, Point3i* e1,
                                                                         int count1, Point3i* e2, int count2)
{
    std::vector<std::vector<Point3i>> edges;
    SailSurface& surface = m_sail->GetSurface(SurfaceAngleForGore(index));
    if (index == FirstFanGore()) {
        // A first gore at the head without outer points is bounded by the head itself, so the head
        // points replace edge run 1.
        if (m_standardHead && m_parent->GetLocation() == PatchLocation::Head && g.numOuterPoints == 0) {
            int nh = 0;
            Run3d head(m_sail->GetHeadPoints(nh));
            edges.push_back(ResampledOnSurface(head.get(), nh, kOutlineEdgePoints, surface));
        } else {
            edges.push_back(ResampledOnSurface(e1, count1, kOutlineEdgePoints, surface));
        }
    }
    if (index == LastFanGore())
        edges.push_back(ResampledOnSurface(e2, count2, kOutlineEdgePoints, surface));
    return edges;
}
