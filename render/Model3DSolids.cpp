// Solid shapes of the triangle mesh: rectangular, oval, round and spar-section tubes
// along paths, fan caps, arrows, boxes and spheres.
#include "render/Model3D.h"

#include "geometry/GeomUtil.h"
#include "geometry/CosineAngle.h"
#include "geometry/ModelRounding.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>

namespace {

// The ring and sphere angles take the model's shorter pi, as the stored shapes were built.
using modelunits::kHalfPi;
using modelunits::kPi;
using modelunits::kTwoPi;
// Points of every tube ring, the first repeated as the last.
constexpr int kRingPoints = 33;
// A strut's section axes stand on the vertical; the mirrored spar element.
constexpr OvalElement kStrutElement = 2;
constexpr OvalElement kMirroredElement = 4;
constexpr OvalElement kLastElement = 5;

// The fallback stands in for a direction that cannot be had from a zero vector. Callers passing a
// zero fallback get a zero offset, which collapses that side onto the path.
Point3d Unit(const Point3d& v, const Point3d& fallback)
{
    const double length = v.norm();
    return length > 0.0 ? v / length : fallback;
}

// Unit radial normal of a ring offset; a point on the axis takes the up normal.
Point3f RadialNormal(const Point3d& offset) { return Point3f(Unit(offset, Point3d(0.0, 1.0, 0.0))); }

// Direction of a path at point i: the segment into it, the first segment at 0.
template <typename P>
Point3d PathDirection(const P* path, int i)
{
    // For three points the directions are 0 to 1, 0 to 1 and 1 to 2, so the first two rings are
    // parallel. The path needs at least two points.
    return i == 0 ? Point3d(path[1]) - Point3d(path[0]) : Point3d(path[i]) - Point3d(path[i - 1]);
}

// A null path gives an empty list, which the callers' length checks then turn away.
std::vector<Point3d> ToDoubles(const Point3i* path, int n)
{
    std::vector<Point3d> out;
    for (int i = 0; path && i < n; ++i)
        out.emplace_back(path[i]);
    return out;
}

const MastPanelSectionInfo* FindSection(const CString& name)
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings ? settings->GetPanelSectionLib().Find(name) : nullptr;
}

} // namespace

// Finds two unit axes across d in which a section is laid out. Apart from struts, the first lies
// in the xz plane: d = (0, 0, 1) gives (1, 0, 0) and (0, 1, 0). An element above the last leaves
// both outputs untouched, so callers set them beforehand.
void Model3D::GetOvalTangents(Point3d d, Point3d& first, Point3d& second, OvalElement element)
{
    if (element > kLastElement)
        return;
    // The sign test keeps the first axis from having a negative x, so a strut with a y component
    // gets the same axis whichever end it starts from.
    if (element == kStrutElement)
        first = d.y >= 0.0 ? Point3d(d.y, -d.x, 0.0) : Point3d(-d.y, d.x, 0.0);
    else
        first = Point3d(d.z, 0.0, -d.x);
    // Reached with a zero vector when d runs along y, or along z for a strut.
    first = Unit(first, Point3d(1.0, 0.0, 0.0));
    second = Unit(d.cross_prod(first), Point3d(0.0, 1.0, 0.0));
}

// Joins n consecutive rings of m vertices, starting at base, with two triangles per quad. The last
// point is not linked back to the first, so a closed ring must repeat its first point. A ring of
// 33 gives 64 triangles per segment.
void Model3D::PushTubeSideFaces(int n, int m, int base, const bool* segmentFlags)
{
    for (int i = 0; i + 1 < n; ++i) {
        // The flags belong to path points, and a segment is drawn when both of its ends are set: 1
        // 1 0 1 leaves just the first segment.
        if (segmentFlags && !(segmentFlags[i] && segmentFlags[i + 1]))
            continue;
        for (int j = 0; j + 1 < m; ++j) {
            // With base 0 and m = 33, the first quad of the second segment has r = 33 and next =
            // 66, giving faces 33 34 67 and 33 67 66.
            const auto r = static_cast<std::uint32_t>(base + i * m + j);
            const auto next = r + static_cast<std::uint32_t>(m);
            m_faces.push_back({r, r + 1, next + 1});
            m_faces.push_back({r, next + 1, next});
        }
    }
}

// Traces the four corner lines of the tube along the path and joins them pairwise into strips. The
// x size is measured along the up direction and the y size across it, so sizes (20, 10) put the
// corners 10 and 5 from the path.
void Model3D::PushRectangularPipe(const Point3i* path, const Point3d* upDirections, const Point2d* sizes, int n)
{
    if (!path || !upDirections || !sizes || n < 2)
        return;
    std::vector<Point3i> a, b, c, d;
    for (int i = 0; i < n; ++i) {
        const Point3d t = PathDirection(path, i);
        const Point3d& up = upDirections[i];
        const Point3d u = Unit(up, Point3d()) * (sizes[i].x / 2);
        // An up direction parallel to the path gives a zero cross product, and the tube then has
        // no width at that point.
        const Point3d w = Unit(t.cross_prod(up), Point3d()) * (sizes[i].y / 2);
        // Each offset rounded to whole units.
        a.push_back(path[i] - u - w);
        b.push_back(path[i] - u + w);
        c.push_back(path[i] + u - w);
        d.push_back(path[i] + u + w);
    }
    PushStrip(b.data(), a.data(), n);
    PushStrip(d.data(), b.data(), n);
    PushStrip(c.data(), d.data(), n);
    PushStrip(a.data(), c.data(), n);
    // This works on the whole model, so it also replaces the normals of shapes added earlier. The
    // end quads follow it and so are not averaged in here.
    RecalculateNormals();
    PushQuad(a[0], b[0], d[0], c[0], false);
    PushQuad(a[n - 1], b[n - 1], d[n - 1], c[n - 1], true);
}

// Builds a hollow tube from a library section. Each path point gets an outer ring and then an
// inner ring of m vertices, the walls are joined along the path, and two flat caps close the
// material between them. An unknown section, a short path or unusable outlines add nothing.
void Model3D::PushSectionPipe(const Point3d* path, int n, const CString& sectionName, OvalElement element)
{
    const MastPanelSectionInfo* entry = FindSection(sectionName);
    if (!entry || !path || n < 2)
        return;
    const int length = GeomUtil::FromMeters(entry->GetSectionLong());
    const int width = GeomUtil::FromMeters(entry->GetSectionTran());
    double k = entry->GetMaxWidthPosition();
    // The mirrored element measures the fraction from the other end: 0.3 becomes 0.7.
    if (element == kMirroredElement)
        k = 1.0 - k;
    int no = 0, ni = 0;
    // The outlines come as arrays owned here, so the early return below releases them too.
    std::unique_ptr<Point3i[]> outer(GeomUtil::GetSectionShapeOuter(length, width, k, no));
    std::unique_ptr<Point3i[]> inner(GeomUtil::GetSectionShapeInner(
        length, width, k, GeomUtil::FromMeters(entry->GetT1()), GeomUtil::FromMeters(entry->GetT2()),
        GeomUtil::FromMeters(entry->GetT3()), ni));
    // The counts must match because the caps pair outer and inner points by index.
    if (!outer || !inner || no != ni || no < 2)
        return;
    const int m = no;
    const int base = VertexCount();
    // Two walls for n points plus a copy of both for each cap: m = 33 and n = 2 make 264 vertices
    // and 256 faces.
    Reserve(2 * m * (n + 2), 4 * (m - 1) * (n - 1) + 4 * (m - 1));
    Point3d t1(1.0, 0.0, 0.0), t2(0.0, 1.0, 0.0), direction(0.0, 0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        const Point3d dd = PathDirection(path, i);
        // Coincident points keep the direction before them.
        if (dd.norm() > 0.0 || i == 0)
            direction = dd;
        GetOvalTangents(direction, t1, t2, element);
        // Runs from 0 to 1 by point number, not by distance along the path.
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        for (int wall = 0; wall < 2; ++wall) {
            const Point3i* ring = wall == 0 ? outer.get() : inner.get();
            for (int j = 0; j < m; ++j) {
                const Point3d offset = t1 * ring[j].x + t2 * ring[j].y;
                // Inner normals point to the axis, since that wall is seen from within the hollow.
                const Point3f normal = wall == 0 ? RadialNormal(offset) : -RadialNormal(offset);
                AddVertex(Point3f(path[i] + offset), normal,
                          Point2f(static_cast<float>(j) / static_cast<float>(m - 1), v));
            }
        }
    }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < m; ++j) {
            // One path point takes 2m vertices: with m = 33 and base 0, the outer ring is 0 to 32,
            // the inner 33 to 65, and the next outer ring starts at 66.
            const auto o = static_cast<std::uint32_t>(base + 2 * m * i + j);
            const auto oNext = o + static_cast<std::uint32_t>(2 * m);
            m_faces.push_back({o, o + 1, oNext + 1});
            m_faces.push_back({o, oNext + 1, oNext});
            const auto in = o + static_cast<std::uint32_t>(m);
            const auto inNext = in + static_cast<std::uint32_t>(2 * m);
            // Wound opposite to the outer wall, to match its inward normals.
            m_faces.push_back({in, inNext + 1, in + 1});
            m_faces.push_back({in, inNext, inNext + 1});
        }
    // The start cap faces down the mast whatever the path's direction.
    const Point3f endNormal(Unit(path[n - 1] - path[n - 2], Point3d(0.0, 0.0, 1.0)));
    // The caps use copies of the end rings, so their flat normals do not disturb the shading of
    // the walls. They span from outer to inner ring and leave the bore open.
    for (int cap = 0; cap < 2; ++cap) {
        const int ring = cap == 0 ? 0 : n - 1;
        const auto s = static_cast<std::uint32_t>(VertexCount());
        for (int j = 0; j < 2 * m; ++j) {
            ModelVertex copy = m_vertices[static_cast<std::size_t>(base + 2 * m * ring + j)];
            copy.normal = cap == 0 ? Point3f(0.0f, 0.0f, -1.0f) : endNormal;
            m_vertices.push_back(copy);
        }
        const auto mm = static_cast<std::uint32_t>(m);
        for (std::uint32_t q = 0; q + 1 < mm; ++q) {
            if (cap == 0) {
                // The two ends are seen from opposite sides, hence the reversed corner order.
                m_faces.push_back({s + q, s + mm + q + 1, s + q + 1});
                m_faces.push_back({s + q, s + mm + q, s + mm + q + 1});
            } else {
                m_faces.push_back({s + q, s + q + 1, s + mm + q + 1});
                m_faces.push_back({s + q, s + mm + q + 1, s + mm + q});
            }
        }
    }
}

void Model3D::PushSectionPipe(const Point3i* path, int n, const CString& sectionName, OvalElement element)
{
    const std::vector<Point3d> doubles = ToDoubles(path, n);
    PushSectionPipe(doubles.data(), static_cast<int>(doubles.size()), sectionName, element);
}

void Model3D::PushSectionPipe(Point3d a, Point3d b, const CString& sectionName, OvalElement element)
{
    const Point3d path[2] = {a, b};
    PushSectionPipe(path, 2, sectionName, element);
}

void Model3D::PushSectionPipeRod(Point3d a, Point3d b, double length, double width, double foreFraction,
                                 OvalElement element)
{
    PushSectionPipeRod(a, b, length, width, foreFraction, element, Point3d(), Point3d());
}

// Sweeps one outline, built from the given dimensions, between two points as a single wall without
// caps. A rotation vector gives the axis by its direction and the angle in radians by its length,
// so (0, 0, 0.1) turns that end's ring by 0.1 about z.
void Model3D::PushSectionPipeRod(Point3d a, Point3d b, double length, double width, double foreFraction,
                                 OvalElement element, Point3d rotationA, Point3d rotationB)
{
    int m = 0;
    std::unique_ptr<Point3d[]> outline(GeomUtil::GetSectionShapeOuter3d(length, width, foreFraction, m));
    if (!outline || m < 2)
        return;
    Point3d t1(1.0, 0.0, 0.0), t2(0.0, 1.0, 0.0);
    // Both ends share these axes, so the rod has no twist beyond the rotations asked for.
    GetOvalTangents(b - a, t1, t2, element);
    const int base = VertexCount();
    const Point3d origin;
    for (int e = 0; e < 2; ++e) {
        const Point3d& end = e == 0 ? a : b;
        const Point3d& rotation = e == 0 ? rotationA : rotationB;
        const double angle = rotation.norm();
        for (int j = 0; j < m; ++j) {
            Point3d offset = t1 * outline[j].x + t2 * outline[j].y;
            // Besides saving work, the test avoids dividing by a zero angle. The offset is turned
            // before the end point is added, so the ring pivots about its own end.
            if (angle > 0.0)
                offset = offset.rotateAbout(origin, rotation / angle, angle);
            AddVertex(Point3f(end + offset), RadialNormal(offset),
                      Point2f(static_cast<float>(j) / static_cast<float>(m - 1), static_cast<float>(e)));
        }
    }
    PushTubeSideFaces(2, m, base, nullptr);
}

// Common worker of the overloads that take an element. It checks nothing itself: the path needs
// two points or more and sizes must be as long as the path, which those overloads ensure.
void Model3D::PushOvalRings(const std::vector<Point3d>& path, const std::vector<Point2d>& sizes, OvalElement element)
{
    const int n = static_cast<int>(path.size());
    const int base = VertexCount();
    // A cap adds a centre and 33 rim copies, so two points need 66 + 68 = 134 vertices.
    Reserve(kRingPoints * n + 2 * (kRingPoints + 1), 2 * (kRingPoints - 1) * (n + 1));
    for (int i = 0; i < n; ++i) {
        int m = 0;
        std::unique_ptr<Point3d[]> ring(GeomUtil::compute_oval(sizes[i].x, sizes[i].y, nullptr, m));
        Point3d t1(1.0, 0.0, 0.0), t2(0.0, 1.0, 0.0);
        GetOvalTangents(PathDirection(path.data(), i), t1, t2, element);
        for (int j = 0; j < kRingPoints; ++j) {
            // Missing oval points fall onto the path point. The ring keeps its fixed count, on
            // which the side faces and caps below rely.
            const Point3d p = ring && j < m ? ring[j] : Point3d();
            const Point3d offset = t1 * p.x + t2 * p.y;
            AddVertex(Point3f(path[i] + offset), RadialNormal(offset),
                      Point2f(static_cast<float>(j) / 32.0f, static_cast<float>(i) / static_cast<float>(n - 1)));
        }
    }
    PushTubeSideFaces(n, kRingPoints, base, nullptr);
    // The neighbouring path point tells CapEnd which way is outward, and the start is flipped
    // because both rings run in the same sense.
    CapEnd(base, kRingPoints, Point3f(path[0]), Point3f(path[1]), true);
    CapEnd(base + kRingPoints * (n - 1), kRingPoints, Point3f(path[n - 1]), Point3f(path[n - 2]), false);
}

void Model3D::PushOvalPipe(const Point3d* path, const Point2d* sizes, int n, OvalElement element)
{
    if (!path || !sizes || n < 2)
        return;
    PushOvalRings(std::vector<Point3d>(path, path + n), std::vector<Point2d>(sizes, sizes + n), element);
}

// Whole-unit points are widened to doubles first, so the ring offsets are not rounded.
void Model3D::PushOvalPipe(const Point3i* path, const Point2d* sizes, int n, OvalElement element)
{
    if (!path || !sizes || n < 2)
        return;
    PushOvalRings(ToDoubles(path, n), std::vector<Point2d>(sizes, sizes + n), element);
}

// Repeats one size for the whole path, giving a tube of constant section.
void Model3D::PushOvalPipe(const Point3i* path, int n, Point2d size, OvalElement element)
{
    if (!path || n < 2)
        return;
    PushOvalRings(ToDoubles(path, n), std::vector<Point2d>(static_cast<std::size_t>(n), size), element);
}

void Model3D::PushOvalPipe(const Point3d* path, int n, Point2d size, OvalElement element)
{
    if (!path || n < 2)
        return;
    PushOvalRings(std::vector<Point3d>(path, path + n), std::vector<Point2d>(static_cast<std::size_t>(n), size),
                  element);
}

void Model3D::PushOvalPipe(Point3i a, Point3i b, Point2d size, OvalElement element)
{
    PushOvalRings({Point3d(a), Point3d(b)}, {size, size}, element);
}

void Model3D::PushOvalPipe(Point3d a, Point3d b, Point2d size, OvalElement element)
{
    PushOvalRings({a, b}, {size, size}, element);
}

// The rings follow the given up directions instead of GetOvalTangents, which lets the caller
// control the twist along the path. The x size lies along up and the y size across it. Rings and
// caps are laid out as in PushOvalRings.
void Model3D::PushOvalPipe(const Point3i* path, const Point3d* upDirections, const Point2d* sizes, int n)
{
    if (!path || !upDirections || !sizes || n < 2)
        return;
    const int base = VertexCount();
    for (int i = 0; i < n; ++i) {
        const Point3d t = PathDirection(path, i);
        const Point3d first = Unit(upDirections[i], Point3d());
        const Point3d second = Unit(t.cross_prod(upDirections[i]), Point3d());
        for (int j = 0; j < kRingPoints; ++j) {
            // Point 32 comes round to point 0 and closes the ring. For sizes (20, 10), j = 0 lies
            // 10 along up and j = 8 lies 5 across.
            const double theta = j * kTwoPi / 32;
            const Point3d offset = first * (sizes[i].x / 2 * std::cos(theta)) + second * (sizes[i].y / 2 * std::sin(theta));
            AddVertex(Point3f(Point3d(path[i]) + offset), RadialNormal(offset),
                      Point2f(static_cast<float>(j) / 32.0f, static_cast<float>(i) / static_cast<float>(n - 1)));
        }
    }
    PushTubeSideFaces(n, kRingPoints, base, nullptr);
    CapEnd(base, kRingPoints, Point3f(path[0]), Point3f(path[1]), true);
    CapEnd(base + kRingPoints * (n - 1), kRingPoints, Point3f(path[n - 1]), Point3f(path[n - 2]), false);
}

// Closes a ring with a flat fan around a new centre vertex, and ignores a range outside the mesh.
// The normal points from neighbour to centre, or up if they coincide. A rim of 33 adds 34 vertices
// and 32 triangles.
void Model3D::CapEnd(int firstVertex, int count, Point3f centre, Point3f neighbour, bool flip)
{
    if (firstVertex < 0 || count < 1 || firstVertex + count > VertexCount())
        return;
    const Point3f away = centre - neighbour;
    const float length = away.norm();
    const Point3f n = length > 0.0f ? away / length : Point3f(0.0f, 1.0f, 0.0f);
    const auto c = static_cast<std::uint32_t>(VertexCount());
    AddVertex(centre, n, Point2f());
    for (int k = 0; k < count; ++k) {
        // The rim is duplicated so that the cap's edge stays sharp and the side keeps its own
        // normals.
        ModelVertex copy = m_vertices[static_cast<std::size_t>(firstVertex + k)];
        copy.normal = n;
        m_vertices.push_back(copy);
    }
    // With the centre at 100, the first triangle is 100 101 102, or 100 102 101 when flipped.
    for (std::uint32_t k = 0; k + 1 < static_cast<std::uint32_t>(count); ++k)
        m_faces.push_back(flip ? ModelFace{c, c + k + 2, c + k + 1} : ModelFace{c, c + k + 1, c + k + 2});
}

// Takes the newest vertices as the rim, so it has to be called before anything else is appended
// after that ring.
void Model3D::CapEnd(int lastCount, Point3f centre, Point3f neighbour, bool flip)
{
    if (lastCount < VertexCount())
        CapEnd(VertexCount() - lastCount, lastCount, centre, neighbour, flip);
}

// Sweeps a round ring along the path and leaves the ends open. The ring is turned from the z axis
// onto each direction, and a coincident point reuses the direction before it. With segmentFlags,
// which holds one entry per point, parts of the path stay undrawn though their vertices are still
// added.
void Model3D::PushFiberPath(const Point3d* path, int n, double diameter, const bool* segmentFlags)
{
    if (!path || n < 2)
        return;
    int m = 0;
    Point3d* dirs = nullptr;
    std::unique_ptr<Point3d[]> ring(GeomUtil::compute_oval(diameter, diameter, &dirs, m));
    // Ownership is taken before the check below, so the normals are freed on an early return as
    // well.
    std::unique_ptr<Point3d[]> normals(dirs);
    if (!ring || !normals || m < 2)
        return;
    const int base = VertexCount();
    Reserve(m * n, 2 * (m - 1) * (n - 1));
    const Point3d origin, up(0.0, 0.0, 1.0);
    Point3d direction(0.0, 0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        const Point3d dd = PathDirection(path, i);
        if (dd.norm() > 0.0 || i == 0)
            direction = dd;
        // This is the cross product of up and the direction, the horizontal axis that tips one
        // onto the other. Direction (1, 0, 0) gives axis (0, 1, 0) and a quarter turn.
        Point3d axis(-direction.y, direction.x, 0.0);
        double angle = 0.0;
        if (axis.norm() > 0.0) {
            axis = axis / axis.norm();
            angle = modelunits::angleOfCosine(direction.scalar_prod_angle(up));
        } else if (direction.z < 0.0) {
            // Straight down leaves no axis from the cross product, so a half turn about x is used.
            // Straight up needs no turn.
            axis = Point3d(1.0, 0.0, 0.0);
            angle = -kPi;
        }
        for (int j = 0; j < m; ++j) {
            const Point3d p = angle != 0.0 ? ring[j].rotateAbout(origin, axis, angle) : ring[j];
            // Normals are turned like the points but not moved along the path.
            const Point3d q = angle != 0.0 ? normals[j].rotateAbout(origin, axis, angle) : normals[j];
            AddVertex(Point3f(path[i] + p), Point3f(q),
                      Point2f(static_cast<float>(j) / 32.0f, static_cast<float>(i) / static_cast<float>(n - 1)));
        }
    }
    PushTubeSideFaces(n, m, base, segmentFlags);
}

// Draws a shaft and a tapering head, both as capped oval tubes. Coinciding ends have no direction,
// so nothing is added.
void Model3D::PushArrow(Point3d from, Point3d to, double size)
{
    const double length = (from - to).norm();
    if (!(length > 0.0))
        return;
    // The head is three sizes long but at most half the arrow: with size 10, a length of 100 gets
    // a head of 30 and a length of 40 gets one of 20.
    const double head = std::min(length / 2, 3 * size);
    const Point3d base = to + (from - to) * (head / length);
    PushOvalRings({from, base}, {Point2d(size, size), Point2d(size, size)}, 0);
    // The tip keeps a small width, so its ring still has distinct points and true radial normals.
    PushOvalRings({base, to}, {Point2d(1.5 * size, 1.5 * size), Point2d(0.05 * size, 0.05 * size)}, 0);
}

// Builds a box around its centre from full edge lengths. The sides share no vertices, which gives
// flat shading and sharp edges at a cost of 24 vertices for 12 triangles.
void Model3D::PushCubiod(Point3d centre, double dx, double dy, double dz)
{
    const float x0 = static_cast<float>(centre.x - dx / 2), x1 = static_cast<float>(centre.x + dx / 2);
    const float y0 = static_cast<float>(centre.y - dy / 2), y1 = static_cast<float>(centre.y + dy / 2);
    const float z0 = static_cast<float>(centre.z - dz / 2), z1 = static_cast<float>(centre.z + dz / 2);
    struct Side {
        Point3f normal;
        Point3f corners[4];
        Point2f texture[4];
    };
    const Point2f t00(0, 0), t01(0, 1), t10(1, 0), t11(1, 1);
    // Corners are ordered so that the cross product of the first two edges points along the side's
    // normal. Keep that order when changing a side.
    const Side sides[6] = {
        {{0, 0, -1}, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, {t00, t01, t11, t10}},
        {{0, 0, 1}, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, {t00, t10, t11, t01}},
        {{0, 1, 0}, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, {t00, t10, t11, t01}},
        {{0, -1, 0}, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, {t00, t10, t11, t01}},
        {{-1, 0, 0}, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, {t00, t01, t11, t10}},
        {{1, 0, 0}, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, {t00, t10, t11, t01}},
    };
    Reserve(24, 12);
    for (const Side& side : sides) {
        PushQuadFace();
        for (int k = 0; k < 4; ++k)
            AddVertex(side.corners[k], side.normal, side.texture[k]);
    }
}

void Model3D::PushSphere(float radius, int rings, int segments, float textureScale)
{
    PushSphere(Point3f(), radius, rings, segments, textureScale);
}

// Lays a grid of latitude rows from -z to +z. The rows include both poles, and the last column
// repeats the first to close the seam: 3 rings and 5 segments give 15 vertices and 16 triangles.
// Fewer than two of either would divide by zero.
void Model3D::PushSphere(Point3f centre, float radius, int rings, int segments, float textureScale)
{
    if (rings < 2 || segments < 2)
        return;
    const auto v0 = static_cast<std::uint32_t>(VertexCount());
    Reserve(rings * segments, 2 * (rings - 1) * (segments - 1));
    const float pi = static_cast<float>(kPi), halfPi = static_cast<float>(kHalfPi), twoPi = static_cast<float>(kTwoPi);
    for (int i = 0; i < rings; ++i) {
        const float lambda = -halfPi + pi * static_cast<float>(i) / static_cast<float>(rings - 1);
        for (int j = 0; j < segments; ++j) {
            const float mu = twoPi * static_cast<float>(j) / static_cast<float>(segments - 1);
            const Point3f offset(radius * std::cos(lambda) * std::cos(mu), radius * std::cos(lambda) * std::sin(mu),
                                 radius * std::sin(lambda));
            // The radius must not be zero, as it divides the normal. Across the sphere u runs from
            // 0 to 2 and v from -1 to 0, times textureScale.
            AddVertex(centre + offset, offset / radius,
                      Point2f(mu / pi * textureScale, (lambda - halfPi) / pi * textureScale));
        }
    }
    const auto s = static_cast<std::uint32_t>(segments);
    for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(rings); ++i)
        for (std::uint32_t j = 0; j + 1 < s; ++j) {
            const std::uint32_t v = v0 + i * s + j;
            // In the rows touching the poles, one triangle of the pair shrinks to practically
            // nothing, because the pole's vertices coincide.
            m_faces.push_back({v, v + 1, v + s + 1});
            m_faces.push_back({v, v + s + 1, v + s});
        }
}
