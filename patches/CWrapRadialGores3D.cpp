// Wrap-around gores carried onto the 3D sail: each corner is found by arc length on
// the flat run it was laid on (the run through the reef point, the reef base or the
// outline) and taken at the same arc length on that run's 3D counterpart.
#include "patches/CWrapRadialGores.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "patches/PolygonMesh3i.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using Run3i = std::unique_ptr<Point3i[]>;

// A flat point counts as on a run within 1 mm.
constexpr double kWrapLocateTolerance = 100.0;
// Rows of a wrap gore's grid from its inner edge to its outer run.
constexpr int kWrapGridRows = 16;

// The arc length of p on the flat run, when p lies on it.
bool WrapLocate(const Point2d* run, int n, Point2d p, double& dist)
{
    return run != nullptr && n >= 2 &&
           CPatchLayer::PointOnPolylineDist(const_cast<Point2d*>(run), n, p, dist, kWrapLocateTolerance);
}

// p located on the flat run and answered at the same arc length (times scale) on the
// 3D run.
bool WrapMap(const Point2d* run, int n, Point2d p, Point3i* run3d, int n3d, double scale, Point3i& out)
{
    double dist = 0.0;
    if (run3d == nullptr || n3d < 1 || !WrapLocate(run, n, p, dist))
        return false;
    out = GeomUtil::PointOnPolyLine(run3d, n3d, dist * scale);
    return true;
}

// The run resampled to the grid's rows; empty when it cannot give exactly that many.
std::vector<Point3i> WrapSide(Point3i* run, int n)
{
    std::vector<Point3i> out;
    int m = kWrapGridRows;
    Run3i pts(run != nullptr && n >= 2 ? GeomUtil::Interpolate(run, n, m, 1.0) : nullptr);
    if (pts != nullptr && m == kWrapGridRows)
        out.assign(pts.get(), pts.get() + m);
    return out;
}

} // namespace

bool CWrapRadialGores::FindGore3DPoints(Gore3D* g, DevelopedGore* d, int index, Point3i* e1, int count1, Point3i*,
                                        int, Point3i* curve, int nc)
{
    if (m_parent == nullptr || m_layer == nullptr)
        return false;
    const bool leech = m_parent->GetLocation() == PatchLocation::ReefLeech;
    int ne = 0;
    Run3i edge3d(m_parent->GetSailEdgePoints3d(m_layer, ne, !leech));
    int nb = 0;
    Run3i base3d(m_parent->GetReefBasePoints3d(m_layer, nb));
    // The flat outline copy of a reef leech runs the other way round.
    std::vector<Point3i> outline(curve, curve + std::max(nc, 0));
    if (leech)
        std::reverse(outline.begin(), outline.end());
    const int no = static_cast<int>(outline.size());
    const double outline3d = GeomUtil::SumLength(outline.data(), no);
    const double outline2d = GeomUtil::SumLength(m_curvePoints, m_numCurvePoints);
    const double ratio = outline2d > 0.0 ? outline3d / outline2d : 0.0;

    bool c0 = false;
    if (!d->side1.empty())
        c0 = WrapMap(m_edgeRun, m_edgeRunCount, d->side1.front(), edge3d.get(), ne, 1.0, g->side1Inner);
    else if (!d->edge1Piece.empty() && e1 != nullptr && count1 > 0) {
        g->side1Inner = e1[0];
        c0 = true;
    }

    bool c1 = false;
    double s0 = 0.0;
    if (index == 0) {
        if (no > 0) {
            g->side1Outer = outline.front();
            c1 = true;
        }
    } else if (!d->outerPiece.empty() && no > 0 && WrapLocate(m_curvePoints, m_numCurvePoints, d->outerPiece.front(), s0)) {
        s0 *= ratio;
        g->side1Outer = GeomUtil::PointOnPolyLine(outline.data(), no, s0);
        c1 = true;
    }

    bool c2 = false;
    if (!d->side2.empty()) {
        c2 = WrapMap(m_edgeRun, m_edgeRunCount, d->side2.front(), edge3d.get(), ne, 1.0, g->side2Inner) ||
             WrapMap(m_reefBase, m_reefBaseCount, d->side2.front(), base3d.get(), nb, 1.0, g->side2Inner);
    } else if (!d->edge2Piece.empty()) {
        c2 = WrapMap(m_edgeRun, m_edgeRunCount, d->edge2Piece.front(), edge3d.get(), ne, 1.0, g->side2Inner);
    }

    bool c3 = false;
    double s1 = outline3d;
    if (index == static_cast<int>(m_developedGores.size()) - 1) {
        if (no > 0) {
            g->side2Outer = outline.back();
            c3 = true;
        }
    } else if (!d->outerPiece.empty() && no > 0 && WrapLocate(m_curvePoints, m_numCurvePoints, d->outerPiece.back(), s1)) {
        s1 *= ratio;
        g->side2Outer = GeomUtil::PointOnPolyLine(outline.data(), no, s1);
        c3 = true;
    }

    if (no > 1) {
        delete[] g->outerPoints;
        int m = 0;
        g->outerPoints = GeomUtil::GetPointsFromPolyLine(outline.data(), no, s0, s1, m);
        g->numOuterPoints = g->outerPoints != nullptr ? m : 0;
    }
    return c0 && c1 && c2 && c3;
}

PolygonMesh3i* CWrapRadialGores::GetGoreGeometry(Gore3D* g, int index, Point3i, Point3i)
{
    const int cols = g->numOuterPoints;
    if (cols < 2 || m_parent == nullptr || m_layer == nullptr)
        return nullptr;
    const PatchLocation::Type location = m_parent->GetLocation();
    const bool leech = location == PatchLocation::ReefLeech;

    // The first gore's side 1 is the ply's edge run (edge 2 on a reef leech), the last
    // gore's side 2 the sail edge from the point nearest to the gore's inner start.
    std::vector<Point3i> left;
    if (index == 0) {
        int n = 0;
        Run3i run(leech ? m_parent->GetEdge2Points3d(m_layer, n) : m_parent->GetEdge1Points3d(m_layer, n));
        left = WrapSide(run.get(), n);
    }
    std::vector<Point3i> right;
    if (index == static_cast<int>(m_developedGores.size()) - 1) {
        int n = 0;
        Run3i run(m_parent->GetSailEdgePoints3d(m_layer, n, leech));
        if (run != nullptr && n >= 2) {
            double best = -1.0;
            double along = 0.0;
            double nearestAlong = 0.0;
            for (int i = 0; i < n; ++i) {
                if (i > 0)
                    along += (Point3d(run[i]) - Point3d(run[i - 1])).norm();
                const double dist = (Point3d(run[i]) - Point3d(g->side1Inner)).norm();
                if (best < 0.0 || dist < best) {
                    best = dist;
                    nearestAlong = along;
                }
            }
            int m = 0;
            Run3i tail(GeomUtil::GetPointsFromPolyLineFromStartPos(run.get(), n, nearestAlong, m));
            right = WrapSide(tail.get(), m);
        }
    }

    Point3i* verts = PolygonMesh3i::GetVertsGridFromPerimeter(g->outerPoints, g->side1Inner, g->side2Inner,
                                                              left.empty() ? nullptr : left.data(),
                                                              right.empty() ? nullptr : right.data(), cols,
                                                              kWrapGridRows);
    int numTriangles = 0;
    Point3i* tris = PolygonMesh3i::GetTriIndicesForGrid(cols, kWrapGridRows, numTriangles);
    // A reef luff gore faces the other way.
    if (location == PatchLocation::ReefLuff)
        for (int t = 0; t < numTriangles; ++t)
            std::swap(tris[t].y, tris[t].z);
    return new PolygonMesh3i(verts, cols * kWrapGridRows, tris, numTriangles);
}
