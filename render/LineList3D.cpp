// Line segments gathered from vertices, polylines, grids and curves, and the ribbon
// records the 3.3 path draws wide lines with.
#include "render/LineList3D.h"

#include "geometry/colourRef.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierCurveD.h"

#include <cmath>

namespace {

// Turns points into one flat array of coloured vertices in which each consecutive pair is a
// segment. Vertex3 and the bulk inserts end in PushVertex, which stamps the current colour, so a
// colour has to be set before its vertices. Vertex3 follows the mode and strip count; the bulk
// inserts ignore both and write whole pairs or raw points. BuildExtData reads the array from its
// start, so it belongs after the last vertex, and a second call appends the earlier segments
// again.
Point3f AsFloat(const Point3f& p) { return p; }
Point3f AsFloat(const Point3d& p) { return Point3f(p); }
Point3f AsFloat(const Point3i& p) { return Point3f(p); }

// Segments a strip of n points appends.
int StripVertices(int n) { return n > 1 ? 2 * n - 2 : 0; }

} // namespace

void LineList3D::Begin(Mode mode, int count)
{
    m_mode = mode;
    // reserve takes a total, hence the current size is added. A strip of 5 points needs 2 x 5 - 2
    // = 8 vertices.
    if (count > 1)
        m_vertices.reserve(m_vertices.size() + static_cast<std::size_t>(mode == LineStrip ? 2 * count - 2 : count));
    // Without the reset the first vertex of a new strip would be joined to the end of the previous
    // one.
    if (mode == LineStrip)
        m_stripCount = 0;
}

void LineList3D::PushVertex(Point3f p)
{
    m_vertices.push_back(Vertex{p.x, p.y, p.z, {m_colour[0], m_colour[1], m_colour[2], m_colour[3]}});
}

void LineList3D::Vertex3(Point3f p)
{
    // Points A, B, C arrive with the count at 0, 1 and 2, so only C repeats its predecessor and
    // the array reads A, B, B, C.
    if (m_mode == LineStrip) {
        // The repeated end takes the current colour, so a colour change mid-strip
        // colours the whole next segment.
        if (m_stripCount >= 2 && !m_vertices.empty()) {
            // The strip's last point is read from the end of the array, so no bulk insert may come
            // between two strip vertices. PushVertex gets a copy, as its push_back may move the
            // storage this reference points into.
            const Vertex& last = m_vertices.back();
            PushVertex(Point3f(last.x, last.y, last.z));
        }
        ++m_stripCount;
    }
    PushVertex(p);
}

void LineList3D::Vertex3(const Point3d& p) { Vertex3(Point3f(p)); }
void LineList3D::Vertex3(const Point3i& p) { Vertex3(Point3f(p)); }
void LineList3D::Vertex3(float x, float y, float z) { Vertex3(Point3f(x, y, z)); }

void LineList3D::Color(const colourRef& colour)
{
    // The colour's own byte rule: the product in single precision, the rounding in double.
    m_colour[0] = colour.GetRedb();
    m_colour[1] = colour.GetGreenb();
    m_colour[2] = colour.GetBlueb();
    m_colour[3] = colour.GetAlphab();
    m_vertexColours = true;
}

void LineList3D::Color3f(float r, float g, float b)
{
    colourRef c(r, g, b);
    Color(c);
}

void LineList3D::InsertList(const Point3f* points, int n)
{
    // A null array adds nothing. An odd n leaves half a pair, which takes the next vertex added as
    // its other end.
    for (int i = 0; points && i < n; ++i)
        PushVertex(points[i]);
}

void LineList3D::InsertList(const Point3d* points, int n)
{
    for (int i = 0; points && i < n; ++i)
        PushVertex(AsFloat(points[i]));
}

void LineList3D::InsertList(const Point3i* points, int n)
{
    for (int i = 0; points && i < n; ++i)
        PushVertex(AsFloat(points[i]));
}

template <typename P>
void LineList3D::InsertStripOf(const P* points, int n)
{
    if (!points || n < 2)
        return;
    m_vertices.reserve(m_vertices.size() + static_cast<std::size_t>(StripVertices(n)));
    // Inner points go in twice: 4 points give 0-1, 1-2, 2-3, six vertices.
    for (int i = 1; i < n; ++i) {
        PushVertex(AsFloat(points[i - 1]));
        PushVertex(AsFloat(points[i]));
    }
}

void LineList3D::InsertStrip(const Point3f* points, int n) { InsertStripOf(points, n); }
void LineList3D::InsertStrip(const Point3d* points, int n) { InsertStripOf(points, n); }
void LineList3D::InsertStrip(const Point3i* points, int n) { InsertStripOf(points, n); }

void LineList3D::InsertStrip(const Point3d* points, int n, const bool* use)
{
    if (!use) {
        InsertStripOf(points, n);
        return;
    }
    // Flags 1, 1, 0, 1, 1 give the segments 0-1 and 3-4 only.
    for (int i = 1; points && i < n; ++i)
        if (use[i - 1] && use[i]) {
            PushVertex(AsFloat(points[i - 1]));
            PushVertex(AsFloat(points[i]));
        }
}

namespace {
// The sample count a curve strip keeps.
std::size_t CurveSamples(double step, std::size_t available)
{
    // A step of 0.25 gives 5 samples, 0.3 gives trunc(4.33) = 4. Comparing in double keeps a huge
    // count from a tiny step out of the cast.
    const double m = std::trunc(1.0 / step + 1.0);
    return m < static_cast<double>(available) ? static_cast<std::size_t>(m) : available;
}
} // namespace

void LineList3D::InsertStrip(BezierCurve& curve, double step)
{
    // The negated test turns NaN away too, along with the zero that CurveSamples would divide by.
    if (!(step > 0.0))
        return;
    const std::vector<Point3i> samples = curve.Sample(0.0, 1.0, step);
    InsertStripOf(samples.data(), static_cast<int>(CurveSamples(step, samples.size())));
}

void LineList3D::InsertStrip(BezierCurveD& curve, double step)
{
    if (!(step > 0.0))
        return;
    const std::vector<Point3d> samples = curve.Sample(0.0, 1.0, step);
    InsertStripOf(samples.data(), static_cast<int>(CurveSamples(step, samples.size())));
}

template <typename P>
void LineList3D::InsertGridOf(const P* points, int nu, int nv)
{
    if (!points || nu <= 0 || nv <= 0)
        return;
    m_vertices.reserve(m_vertices.size() + static_cast<std::size_t>(StripVertices(nu)) * nv +
                       static_cast<std::size_t>(StripVertices(nv)) * nu);
    // A 3 x 2 grid gives two rows of 4 vertices, then three columns of 2: 14 in all.
    for (int j = 0; j < nv; ++j)
        InsertStripOf(points + static_cast<std::size_t>(j) * nu, nu);
    // Neighbours in a column lie nu points apart, so InsertStripOf, which reads consecutive
    // points, cannot serve here.
    for (int i = 0; i < nu; ++i)
        for (int j = 1; j < nv; ++j) {
            PushVertex(AsFloat(points[static_cast<std::size_t>(j - 1) * nu + i]));
            PushVertex(AsFloat(points[static_cast<std::size_t>(j) * nu + i]));
        }
}

void LineList3D::InsertGrid(const Point3f* points, int nu, int nv) { InsertGridOf(points, nu, nv); }
void LineList3D::InsertGrid(const Point3d* points, int nu, int nv) { InsertGridOf(points, nu, nv); }
void LineList3D::InsertGrid(const Point3i* points, int nu, int nv) { InsertGridOf(points, nu, nv); }

void LineList3D::BuildExtData()
{
    const std::size_t n = m_vertices.size();
    if (n < 2)
        return;
    m_extended.reserve(m_extended.size() + n / 2 * 6);
    auto record = [this](const Vertex& at, const Vertex& towards, float side) {
        m_extended.push_back(VertexExt{{at.x, at.y, at.z},
                                       {towards.x, towards.y, towards.z},
                                       side,
                                       {at.colour[0], at.colour[1], at.colour[2], at.colour[3]}});
    };
    for (std::size_t k = 0; 2 * k + 1 < n; ++k) {
        const Vertex& a = m_vertices[2 * k];
        const Vertex& b = m_vertices[2 * k + 1];
        // Two triangles: (A-, A+, B on A's minus side) and (A+, B-, B+); B's records
        // look back at A, so B's +1 lies on A's -1 side.
        record(a, b, -1.0f);
        record(a, b, 1.0f);
        record(b, a, 1.0f);
        record(a, b, 1.0f);
        record(b, a, 1.0f);
        record(b, a, -1.0f);
    }
}
