// A batten as output: its line on the sail's surface, the tube the 3D view shows and
// the faces or polyline a 3D exporter writes.
#include "sail/details/CSailBatten.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {


// A line of fewer than two points has no length, so callers need not test for an empty result.
double Length(std::vector<Point3i>& pts)
{
    return pts.size() < 2 ? 0.0 : GeomUtil::SumLength(pts.data(), static_cast<int>(pts.size()));
}

// The ellipse of the batten's cross-section turned about y to the batten's line.
struct Oval {
    std::vector<Point3d> points;
    std::vector<Point3d> normals;
};

Oval MakeOval(double width, double thickness, const std::vector<Point3i>& line)
{
    Point3d* dirs = nullptr;
    int n = 0;
    // Both arrays come back as raw pointers and are owned here from this point. The normals arrive
    // through the second argument, so they can be wrapped only after the call.
    std::unique_ptr<Point3d[]> pts(GeomUtil::compute_oval(width, thickness, &dirs, n));
    std::unique_ptr<Point3d[]> normals(dirs);
    double turn = modelunits::kHalfPi;
    if (!line.empty()) {
        const Point3i& a = line.front();
        const Point3i& b = line.back();
        // One turn for the whole batten, taken from the chord between its ends: a chord with equal
        // steps in x and z gives 45 degrees. A level chord divides by zero in floating point,
        // which the arctangent turns into 90 degrees with the sign of the x step.
        turn = std::atan(static_cast<double>(b.x - a.x) / (b.z - a.z));
    }
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    auto turnY = [c, s](const Point3d& p) { return Point3d(c * p.x + s * p.z, p.y, -s * p.x + c * p.z); };
    Oval oval;
    for (int i = 0; i < n; ++i) {
        oval.points.push_back(turnY(pts[i]));
        oval.normals.push_back(turnY(normals[i]));
    }
    return oval;
}

} // namespace

Point3i CSailBatten::GetEndPoint()
{
    // The section is placed first: a batten the sail's build has not reached yet
    // would otherwise end at its section's unplaced leech point.
    if (m_section != nullptr && !m_luffToFoot && !GetIsIntermediateBatten() && !m_imported)
        return GetSection()->GetLeechPos();
    // Returned as it stands, without an update. PrepareOutput therefore refreshes a dirty batten
    // before it asks for the end.
    return m_outerEnd;
}

// Common start of SurfaceLine and DrawMesh. Both read m_vertical and m_luffPoint afterwards, so
// this has to run before either is used.
Point3i CSailBatten::PrepareOutput()
{
    // The sail's surface is built before the batten is placed on its edges: a build
    // during the output would leave the batten placed on the old edges.
    m_sail->GetSurface(0);
    if (m_dirty)
        update_points();
    RefreshFullLength();
    return GetEndPoint();
}

// The line runs from the luff or foot point to the outer end, and the callers depend on that order
// when they cut it to length. The bend applies to vertical battens alone.
std::vector<Point3i> CSailBatten::SurfaceLine(bool bend)
{
    const Point3i end = PrepareOutput();
    int n = 0;
    if (m_vertical) {
        std::vector<Point3i> pts = newarray::Take(m_sail->GetSurface(0).GetSurfacePoints(m_luffPoint, end, n), n);
        if (bend && m_followLuffCurve)
            BendLikeLuff(pts);
        return pts;
    }
    return newarray::Take(m_sail->GetCrossCutPoints(m_sectionPosition * 100, m_leechPosition, m_luffPoint, end, n), n);
}

// Gives a vertical batten the curve of the luff beside it. The stretch of luff between the
// batten's end heights is cut out and set upright, and its x values are added at matching heights.
// Too few points on either line leave the batten straight.
void CSailBatten::BendLikeLuff(std::vector<Point3i>& pts)
{
    if (pts.size() < 3)
        return;
    int n = 0;
    std::vector<Point3i> luff = newarray::Take(m_sail->GetLuffPoints(n), n);
    if (luff.size() < 2)
        return;
    // The batten may begin below the luff's first point, so the higher of the two starts is used.
    const int z0 = std::max(pts.front().z, luff.front().z);
    const int z1 = pts.back().z;
    double s0 = 0.0;
    double s1 = 0.0;
    GeomUtil::PolylineLineFracAtZ(luff.data(), n, z0, s0);
    GeomUtil::PolylineLineFracAtZ(luff.data(), n, z1, s1);
    int m = 0;
    std::vector<Point3i> part = newarray::Take(GeomUtil::GetPointsFromPolyLine(luff.data(), n, s0, s1, m), m);
    if (part.size() < 2)
        return;
    // Turned so that the part's own chord stands upright, about its first point.
    const Point3i first = part.front();
    const double turn =
        -std::atan(static_cast<double>(part.back().x - first.x) / (part.back().z - first.z));
    for (Point3i& p : part)
        p = p.rotateYabout(first, turn);
    SailSurface& surface = m_sail->GetSurface(0);
    // The first and last points are skipped, so the batten's ends stay on their edges.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        double along = 0.0;
        const Point3i at = GeomUtil::PolylineLineFracAtZ(part.data(), static_cast<int>(part.size()), pts[i].z, along);
        pts[i].x += at.x;
        surface.GetOffset(pts[i]);
    }
}

// On a line of 6000 with m_length = 1500 this gives 4500 when the length is counted from the full
// batten, and 1500 otherwise.
double CSailBatten::KeptLength(double lineLength)
{
    return m_useLengthFromFull ? lineLength - m_length : m_length;
}

// Returns a new array that the caller must delete, running from the outer end inward. The line is
// reversed first so that cutting it to length removes the part near the luff.
Point3i* CSailBatten::GetPoints3d(int& n, double spacing, bool wholeLine)
{
    std::vector<Point3i> pts = SurfaceLine(true);
    std::reverse(pts.begin(), pts.end());
    if (!m_full && !wholeLine && pts.size() >= 2) {
        int m = 0;
        pts = newarray::Take(GeomUtil::GetPointsFromPolyLine(pts.data(), static_cast<int>(pts.size()), KeptLength(Length(pts)), m),
                   m);
    }
    if (spacing > 0 && pts.size() >= 2) {
        // Rounds the number of segments up so that none exceeds the spacing: 5000 at 1200 gives 5
        // segments of 1000 and so 6 points. A spacing of zero or less, as DrawGL passes, keeps the
        // original points.
        int k = std::max(2, static_cast<int>(std::ceil(Length(pts) / spacing)) + 1);
        std::unique_ptr<Point3i[]> resampled(GeomUtil::Interpolate(pts.data(), static_cast<int>(pts.size()), k, 1.0));
        if (resampled != nullptr)
            pts.assign(resampled.get(), resampled.get() + k);
    }
    return newarray::CopyOrNull(pts, n);
}

// Uses the unbent line. A full batten ends at the line's first point. Otherwise the kept length is
// taken back from the outer end and its last point is the answer. Without a line the origin is
// returned.
Point3i CSailBatten::GetInnerEndPointSurface()
{
    std::vector<Point3i> pts = SurfaceLine(false);
    if (pts.empty())
        return Point3i(0, 0, 0);
    if (m_full)
        return pts.front();
    int m = 0;
    std::vector<Point3i> tail = newarray::Take(
        GeomUtil::GetPointsFromPolyLineReverse(pts.data(), static_cast<int>(pts.size()), KeptLength(Length(pts)), m),
        m);
    return tail.empty() ? Point3i(0, 0, 0) : tail.back();
}

void CSailBatten::DrawGL()
{
    int n = 0;
    std::unique_ptr<Point3i[]> raw(GetPoints3d(n, -1, false));
    const std::vector<Point3i> line(raw.get(), raw.get() + n);
    Oval oval = MakeOval(m_width, m_thickness, line);
    const GlobalSettings* settings = GetGlobalSettings();
    if (settings->GetBattenDoubleLines() && (settings->GetBattenBaseLine() == 0 || settings->GetBattenBaseLine() == 2)) {
        // The tube is moved by half its width so that one of its edges lies on the batten line:
        // with a width of 1200, setting 0 lowers it by 600 and setting 2 raises it by 600.
        const double dz = settings->GetBattenBaseLine() == 0 ? -m_width / 2 : m_width / 2;
        for (Point3d& p : oval.points)
            p.z += dz;
    }
    float colour[4];
    settings->Get3DBattenColour(colour);
    glColor4fv(colour);
    for (int i = 0; i + 1 < n; ++i) {
        const Point3d a(line[i]);
        const Point3d b(line[i + 1]);
        // One strip for each segment, with the same oval at both ends. The oval is not turned
        // again along the way, so both vertices share a normal.
        glBegin(GL_QUAD_STRIP);
        for (size_t j = 0; j < oval.points.size(); ++j) {
            const Point3d& q = oval.points[j];
            const Point3d& nv = oval.normals[j];
            glNormal3d(nv.x, nv.y, nv.z);
            glVertex3d(a.x + q.x, a.y + q.y, a.z + q.z);
            glNormal3d(nv.x, nv.y, nv.z);
            glVertex3d(b.x + q.x, b.y + q.y, b.z + q.z);
        }
        glEnd();
    }
}

// Writes the tube along the shortest surface line, or along the surface points for a vertical
// batten. Unlike DrawGL it applies neither the luff's bend nor the shift for double lines.
void CSailBatten::DrawMesh(MeshWriter& w)
{
    const Point3i end = PrepareOutput();
    int n = 0;
    SailSurface& surface = m_sail->GetSurface(0);
    std::vector<Point3i> line = newarray::Take(m_vertical ? surface.GetSurfacePoints(m_luffPoint, end, n)
                                               : surface.ComputeGeodesic(m_luffPoint, end, n, 1.0),
                                     n);
    if (!m_full && line.size() >= 2) {
        int m = 0;
        line = newarray::Take(GeomUtil::GetPointsFromPolyLineReverse(line.data(), static_cast<int>(line.size()),
                                                           KeptLength(Length(line)), m),
                    m);
    }
    const Oval oval = MakeOval(m_width, m_thickness, line);
    auto faces = [&]() {
        const size_t k = oval.points.size();
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Point3d a(line[i]);
            const Point3d b(line[i + 1]);
            for (size_t j = 0; j < k; ++j) {
                const Point3d& p = oval.points[j];
                // The index wraps round to close the tube: with 8 points, point 7 is joined to
                // point 0. The four corners are then written in order around the face.
                const Point3d& q = oval.points[(j + 1) % k];
                w.WriteFace(a + p, b + p, b + q, a + q);
            }
        }
    };
    switch (w.GetPolyfaceMode()) {
    case MeshWriter::Faces:
        faces();
        break;
    case MeshWriter::Lines:
        // In this mode the centre line is written and the oval is not used.
        w.WritePolyLine(CString("battens"), line.data(), static_cast<int>(line.size()));
        break;
    case MeshWriter::Surfaces:
        w.StartPolyFaceMesh();
        faces();
        w.EndPolyFaceMesh();
        break;
    default:
        break;
    }
}
