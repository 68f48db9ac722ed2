// Batten beam chains: archive, section values along the taper and bending moments
// from the chain's curvature.
#include "molds/MeshBatten.h"

#include "geometry/GeomUtil.h"
#include "geometry/MyMatrix.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <cmath>

// Holds a batten as a chain of node-index pairs with its section and stiffness, and derives
// length, preload, tapered section values and bending moments from it. Node positions are not
// stored: the measuring calls take the mesh's node array, so the indices must fit that array.
// Moments come in three steps, from node positions through curvature vectors to each segment's
// local axes. The chain runs from the outer section at its first node to the base section at its
// last.
IMPLEMENT_SERIAL(MeshBatten, CObject, VERSIONABLE_SCHEMA | 2)

MeshBatten::MeshBatten(RectArray<int>& segments, double youngs, double width, double thickness)
    : m_segments(segments), m_youngs(youngs), m_thickness(thickness), m_width(width), m_outerThickness(thickness),
      m_outerWidth(width)
{
}

MeshBatten::MeshBatten(const MeshBatten& o) : CObject() { CopyFromRef(o); }

MeshBatten& MeshBatten::operator=(const MeshBatten& o)
{
    if (this != &o)
        CopyFromRef(o);
    return *this;
}

// Copy construction and assignment both go through here, so a new field has to be added here as
// well as to the archive code.
void MeshBatten::CopyFromRef(const MeshBatten& o)
{
    m_segments = o.m_segments;
    m_youngs = o.m_youngs;
    m_thickness = o.m_thickness;
    m_width = o.m_width;
    m_trim = o.m_trim;
    m_outerThickness = o.m_outerThickness;
    m_outerWidth = o.m_outerWidth;
    m_taperStart = o.m_taperStart;
}

void MeshBatten::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(MeshBatten));
    if (ar.IsStoring()) {
        // The reader takes the values in this same order. The outer width goes before the outer
        // thickness, the reverse of the base section.
        ar << m_youngs << m_thickness << m_width << m_trim << m_segments.rows << m_segments.cols
           << static_cast<int>(m_segments.data.size());
        for (int v : m_segments.data)
            ar << v;
        ar << m_outerWidth << m_outerThickness << m_taperStart;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int rows = 0, cols = 0, count = 0;
    // The check below multiplies in 64 bits, so large row and column counts cannot wrap round to
    // match a small count. An empty batten passes with no rows, at least one column and a count of
    // 0.
    ar >> m_youngs >> m_thickness >> m_width >> m_trim >> rows >> cols >> count;
    // The counts size the list and the segments later index the mesh's nodes by
    // (row, column): a record whose counts disagree is damaged, not a batten.
    if (rows < 0 || cols < 1 || count < 0 || static_cast<long long>(rows) * cols != count ||
        (rows > 0 && cols != 2))
        throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
    // A batten is always read into a fresh one; a used one would end with a list its
    // counts do not describe, so it starts over.
    m_segments.data.clear();
    m_segments.rows = rows;
    m_segments.cols = cols;
    for (int i = 0; i < count; ++i) {
        int v = 0;
        ar >> v;
        m_segments.data.push_back(v);
    }
    // Older records carry no outer section. With outer equal to base, the taper formulas give the
    // base value whatever the taper start.
    if (schema < 2) {
        m_outerThickness = m_thickness;
        m_outerWidth = m_width;
        return;
    }
    ar >> m_outerWidth >> m_outerThickness >> m_taperStart;
}

void MeshBatten::GetSegment(int& first, int& second, int segment) const
{
    if (segment < 0 || segment >= m_segments.rows)
        return;
    first = m_segments(segment, 0);
    second = m_segments(segment, 1);
}

Point3d MeshBatten::GetInertiaMoment() const
{
    const double i = m_width * m_thickness * m_thickness * m_thickness / 12.0;
    return Point3d(2.0 * i, i, i);
}

double MeshBatten::GetTotalLength(const Point3d* nodes) const
{
    double length = 0.0;
    for (int i = 0; i < m_segments.rows; ++i)
        length += (nodes[m_segments(i, 1)] - nodes[m_segments(i, 0)]).norm();
    return length;
}

// Trim over length is a strain, and area times modulus turns it into a force. A trim of 0.01 on a
// length of 2 with the default section and modulus gives -(0.005 * 0.0004 * 1e9) = -2000.
double MeshBatten::GetAxialPreLoad(const Point3d* nodes) const
{
    const double length = GetTotalLength(nodes);
    if (length <= 0.0)
        return 0.0;
    return -(m_trim / length) * m_width * m_thickness * m_youngs;
}

double MeshBatten::GetMeanThickness(int segment, const Point3d* nodes) const
{
    return InterpolateTaperValue(segment, nodes, m_thickness, m_outerThickness);
}

double MeshBatten::GetMeanWidth(int segment, const Point3d* nodes) const
{
    return InterpolateTaperValue(segment, nodes, m_width, m_outerWidth);
}

// Here e and f are the distances of the segment's start and end from the last node, so e is never
// less than f. The thickness comparison picks the branch for widths as well.
double MeshBatten::InterpolateTaperValue(int segment, const Point3d* nodes, double base, double outer) const
{
    double total = 0.0, segStart = 0.0, segEnd = 0.0;
    bool found = false;
    for (int i = 0; i < m_segments.rows; ++i) {
        const double len = (nodes[m_segments(i, 1)] - nodes[m_segments(i, 0)]).norm();
        if (i == segment) {
            segStart = total;
            segEnd = total + len;
            found = true;
        }
        total += len;
    }
    if (total <= 0.0)
        return base;
    // Arc length from the last node, where the base values hold.
    const double e = found ? total - segStart : total;
    const double f = found ? total - segEnd : total;
    const double t = m_taperStart;
    if (m_thickness > m_outerThickness) {
        // The base value holds up to the taper start, then runs linearly to outer at the first
        // node. A taper start at or beyond the total length returns base below, before the
        // division can reach zero.
        auto v = [&](double s) { return s <= t ? base : base + (outer - base) * (s - t) / (total - t); };
        if (e <= t)
            return base;
        if (f >= t)
            return 0.5 * (v(e) + v(f));
        // The segment straddles the taper start, so its constant and tapered parts are weighted by
        // length. With base 10, outer 6, total 5 and t = 1, a segment from e = 2 to f = 0 has q =
        // 0.5 and v(e) = 9, giving 5 + 0.5 * 9.5 = 9.75.
        const double q = (t - f) / (e - f);
        return q * base + (1.0 - q) * 0.5 * (v(e) + base);
    }
    // Now the taper start is measured from the first node, so the change ends at this distance
    // from the last node and the outer value holds beyond it.
    const double taperEnd = total - t;
    auto v = [&](double s) { return s < taperEnd ? base + (outer - base) * s / taperEnd : outer; };
    if (f >= taperEnd)
        return outer;
    if (e >= taperEnd)
        return 0.5 * (v(f) + outer);
    return 0.5 * (v(e) + v(f));
}

// Takes the first node of each segment plus the second node of the last, which is right only if
// each segment starts where the previous one ends.
std::vector<Point3d> MeshBatten::GetNodePositions(const Point3d* nodes) const
{
    std::vector<Point3d> pts;
    if (m_segments.rows == 0)
        return pts;
    pts.reserve(static_cast<size_t>(m_segments.rows) + 1);
    for (int i = 0; i < m_segments.rows; ++i)
        pts.push_back(nodes[m_segments(i, 0)]);
    pts.push_back(nodes[m_segments(m_segments.rows - 1, 1)]);
    return pts;
}

// Each vector points along the binormal and has length 1 / radius, so nodes on a circle of radius
// 2 give length 0.5. Fewer than three points give zero vectors.
std::vector<Point3d> MeshBatten::GetCurvatureVectors(const std::vector<Point3d>& pts)
{
    std::vector<Point3d> k(pts.size());
    if (pts.size() < 3)
        return k;
    for (size_t j = 1; j + 1 < pts.size(); ++j) {
        const Point3d b = (pts[j] - pts[j - 1]).cross_prod(pts[j + 1] - pts[j]);
        const double bn = b.norm();
        // Three nodes on one line (or two coincident) bend nothing: no binormal, an
        // infinite radius.
        if (bn <= 0.0)
            continue;
        const double r = GeomUtil::GetTriangleCircumcircleRadius(pts[j - 1], pts[j], pts[j + 1]);
        if (!std::isfinite(r) || r <= 0.0)
            continue;
        k[j] = b / bn / r;
    }
    // The end nodes have no neighbour on one side, so they borrow the curvature of the nearest
    // inner node.
    k.front() = k[1];
    k.back() = k[k.size() - 2];
    return k;
}

// Uses the base section's stiffness throughout, without the taper. The default section and modulus
// give about 3.33, so a radius of 2 means a moment of about 1.67. The torsion component stays 0.
void MeshBatten::ComputeBendingMoments(const Point3d* nodes, std::vector<Point3d>& startMoments,
                                       std::vector<Point3d>& endMoments) const
{
    const double ei = m_youngs * m_width * m_thickness * m_thickness * m_thickness / 12.0;
    const std::vector<Point3d> pts = GetNodePositions(nodes);
    const std::vector<Point3d> k = GetCurvatureVectors(pts);
    const size_t n = static_cast<size_t>(m_segments.rows);
    startMoments.assign(n, Point3d());
    endMoments.assign(n, Point3d());
    for (size_t i = 0; i < n; ++i) {
        const MyMatrix frame = GeomUtil::GetLocalAxisTransform(pts[i], pts[i + 1]);
        const Point3d ey(frame(1, 0), frame(1, 1), frame(1, 2));
        const Point3d ez(frame(2, 0), frame(2, 1), frame(2, 2));
        startMoments[i] = Point3d(0.0, ei * ey.dot(k[i]), ei * ez.dot(k[i]));
        // The sign is opposite to the start, so a segment of constant curvature carries equal and
        // opposite end moments.
        endMoments[i] = Point3d(0.0, -ei * ey.dot(k[i + 1]), -ei * ez.dot(k[i + 1]));
    }
}
