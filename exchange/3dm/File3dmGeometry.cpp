// The geometry records of the 3DM reader: polyline, line, NURBS and poly curves,
// NURBS, plane, revolution and sum surfaces, meshes, and the meshes breps cache for their
// faces and extrusions for rendering. An object of any other class is kept with its
// name and layer but no geometry; a curve or surface whose numbers do not make a NURBS form is passed over
// the same way. The layouts of the records were learnt from files a real writer made
// (versions 5 to 8).
#include "exchange/3dm/Stream3dm.h"

#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace file3dm {

namespace {

constexpr Uuid Class(std::uint8_t first)
{
    // The geometry classes read here share all but the first byte of their identifier.
    return Uuid{first, 0xd4, 0xd7, 0x4e, 0x47, 0xe9, 0xd3, 0x11, 0xbf, 0xe5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};
}
constexpr Uuid kLineCurve = Class(0xdb);
constexpr Uuid kNurbsCurve = Class(0xdd);
constexpr Uuid kNurbsSurface = Class(0xde);
constexpr Uuid kPlaneSurface = Class(0xdf);
constexpr Uuid kPolyCurve = Class(0xe0);
constexpr Uuid kMesh = Class(0xe4);
constexpr Uuid kPolylineCurve = Class(0xe6);
constexpr Uuid kBrep{0xc5, 0xdb, 0xb5, 0x60, 0x60, 0xe6, 0xd3, 0x11, 0xbf, 0xe4, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};
constexpr Uuid kExtrusion{0x75, 0x31, 0xf5, 0x36, 0xb8, 0x72, 0x47, 0x4d,
                          0xbf, 0x1f, 0xb4, 0xe6, 0xfc, 0x24, 0xf4, 0xb9};
constexpr Uuid kRevSurface{0xd3, 0x20, 0x62, 0xa1, 0x3b, 0x16, 0xd4, 0x11,
                           0x80, 0x00, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};
constexpr Uuid kSumSurface{0x59, 0x53, 0xcd, 0xc4, 0x6d, 0x44, 0x90, 0x46,
                           0x9f, 0xf5, 0x29, 0x05, 0x97, 0x32, 0x47, 0x2b};
constexpr Uuid kArcCurve{0x2a, 0xbe, 0x33, 0xcf, 0xb4, 0x09, 0xd4, 0x11,
                         0xbf, 0xfb, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};

constexpr size_t kBoundingBox = 6 * 8;

std::vector<double> Doubles(Stream& s)
{
    const size_t n = s.Count(8);
    std::vector<double> v(n);
    s.Bytes(v.data(), n * 8);
    return v;
}

Point3d ReadPoint(Stream& s)
{
    Point3d p;
    p.x = s.F64();
    p.y = s.F64();
    p.z = s.F64();
    return p;
}

std::vector<Point3d> Points(Stream& s)
{
    const size_t n = s.Count(24);
    std::vector<Point3d> v(n);
    for (Point3d& p : v)
        p = ReadPoint(s);
    return v;
}

// A control point list: its count, then dim values (and a weight when rational) each.
std::vector<double> ControlPoints(Stream& s, int dim, bool rational)
{
    if (dim < 1 || dim > 3)
        throw Damaged();
    const size_t stride = static_cast<size_t>(dim) + (rational ? 1 : 0);
    std::vector<double> cvs(s.Count(8 * stride) * stride);
    s.Bytes(cvs.data(), cvs.size() * 8);
    return cvs;
}

// The parameters of a polyline: the stored ones when they fit, else one per span.
std::vector<double> PolylineParameters(std::vector<double> t, size_t n)
{
    bool fits = t.size() == n;
    for (size_t i = 1; fits && i < t.size(); ++i)
        fits = t[i] > t[i - 1];
    if (fits)
        return t;
    t.resize(n);
    for (size_t i = 0; i < n; ++i)
        t[i] = static_cast<double>(i);
    return t;
}

std::optional<NurbsCurve> ReadNurbsCurve(Stream& s)
{
    s.U8();
    NurbsCurve c;
    c.dim = s.I32();
    c.rational = s.I32() != 0;
    c.order = s.I32();
    c.count = s.I32();
    s.Skip(8 + kBoundingBox);
    c.knots = Doubles(s);
    c.cvs = ControlPoints(s, c.dim, c.rational);
    s.Finish();
    if (!c.IsValid())
        return std::nullopt;
    return c;
}

// An arc's NURBS form as the file's writer makes it: one quadratic span for up to a
// quarter turn, two up to a half, four beyond; knots spread evenly over the domain.
std::optional<NurbsCurve> ArcForm(const Point3d& centre, const Point3d& x, const Point3d& y, double radius,
                                  double a0, double a1, double t0, double t1)
{
    const double sweep = a1 - a0;
    if (!(radius > 0.0) || !(sweep > 0.0) || !(t1 > t0) || !std::isfinite(radius + sweep + t0 + t1))
        return std::nullopt;
    constexpr double kQuarter = 1.5707963267948966;
    const int spans = sweep <= kQuarter * (1.0 + 1e-12) ? 1 : (sweep <= 2.0 * kQuarter * (1.0 + 1e-12) ? 2 : 4);
    const double step = sweep / spans, w = std::cos(0.5 * step);
    NurbsCurve c;
    c.rational = true;
    c.order = 3;
    c.count = 2 * spans + 1;
    const auto put = [&](double angle, double scale, double weight) {
        const Point3d p = centre + (x * std::cos(angle) + y * std::sin(angle)) * (radius * scale);
        c.cvs.insert(c.cvs.end(), {p.x * weight, p.y * weight, p.z * weight, weight});
    };
    for (int k = 0; k < spans; ++k) {
        put(a0 + k * step, 1.0, 1.0);
        put(a0 + (k + 0.5) * step, 1.0 / w, w);
        const double knot = t0 + (t1 - t0) * k / spans;
        c.knots.insert(c.knots.end(), {knot, knot});
    }
    put(a1, 1.0, 1.0);
    c.knots.insert(c.knots.end(), {t1, t1});
    if (!c.IsValid())
        return std::nullopt;
    return c;
}

// The curves of one curve record (a polycurve's segments, each its own record).
bool ReadCurve(const Uuid& id, Stream& s, std::vector<NurbsCurve>& curves, Object* object);

bool ReadPolyCurve(Stream& s, std::vector<NurbsCurve>& curves)
{
    s.U8();
    const size_t n = s.Count(12);
    s.Skip(8 + kBoundingBox);
    Doubles(s); // segment parameters
    for (size_t i = 0; i < n; ++i) {
        ClassData segment = ReadClass(s);
        ReadCurve(segment.id, segment.data, curves, nullptr);
    }
    return true;
}

bool ReadCurve(const Uuid& id, Stream& s, std::vector<NurbsCurve>& curves, Object* object)
{
    if (id == kPolylineCurve) {
        s.U8();
        std::vector<Point3d> vertices = Points(s);
        std::vector<double> t = Doubles(s);
        s.I32(); // dimension
        s.Finish();
        if (vertices.size() >= 2)
            curves.push_back(PolylineForm(vertices, PolylineParameters(std::move(t), vertices.size())));
        if (object) {
            object->kind = Kind::Polyline;
            object->vertices = std::move(vertices);
        }
        return true;
    }
    if (id == kLineCurve) {
        s.U8();
        std::vector<Point3d> ends(2);
        for (Point3d& p : ends)
            p = ReadPoint(s);
        std::vector<double> t{s.F64(), s.F64()};
        s.I32();
        s.Finish();
        if (t[1] > t[0])
            curves.push_back(PolylineForm(ends, t));
        if (object)
            object->kind = Kind::Curve;
        return true;
    }
    if (id == kArcCurve) {
        s.U8();
        const Point3d centre = ReadPoint(s), x = ReadPoint(s), y = ReadPoint(s);
        s.Skip(3 * 8 + 4 * 8); // the plane's normal and equation
        const double radius = s.F64();
        s.Skip(3 * 24); // three points kept by older writers
        const double a0 = s.F64(), a1 = s.F64(), t0 = s.F64(), t1 = s.F64();
        s.I32();
        s.Finish();
        if (std::optional<NurbsCurve> c = ArcForm(centre, x, y, radius, a0, a1, t0, t1))
            curves.push_back(std::move(*c));
        if (object)
            object->kind = Kind::Curve;
        return true;
    }
    if (id == kNurbsCurve) {
        if (std::optional<NurbsCurve> c = ReadNurbsCurve(s))
            curves.push_back(std::move(*c));
        if (object)
            object->kind = Kind::Curve;
        return true;
    }
    if (id == kPolyCurve) {
        ReadPolyCurve(s, curves);
        if (object)
            object->kind = Kind::PolyCurve;
        return true;
    }
    return false;
}

void ReadNurbsSurface(Stream& s, Object& object)
{
    s.U8();
    NurbsSurface f;
    f.dim = s.I32();
    f.rational = s.I32() != 0;
    f.order = {s.I32(), s.I32()};
    f.count = {s.I32(), s.I32()};
    s.Skip(8 + kBoundingBox);
    f.knots[0] = Doubles(s);
    f.knots[1] = Doubles(s);
    f.cvs = ControlPoints(s, f.dim, f.rational);
    s.Finish();
    object.kind = Kind::Surface;
    if (f.IsValid())
        object.surfaces.push_back(std::move(f));
}

// A plane surface: its plane (origin, x, y and z axes, equation), its parameter domain
// in each direction, and from record version 1.1 on its extents along the plane's axes
// (before, the extents are the domain). Shown as the bilinear NURBS form over the same
// domain, its corners at the extents' ends.
void ReadPlaneSurface(Stream& s, Object& object)
{
    const int minorVersion = s.U8() & 0x0f;
    const Point3d origin = ReadPoint(s), x = ReadPoint(s), y = ReadPoint(s);
    s.Skip(3 * 8 + 4 * 8); // the z axis and the plane's equation
    std::array<std::array<double, 2>, 2> domain{}, extents{};
    for (std::array<double, 2>& d : domain)
        d = {s.F64(), s.F64()};
    extents = domain;
    if (minorVersion >= 1)
        for (std::array<double, 2>& e : extents)
            e = {s.F64(), s.F64()};
    s.Finish();
    object.kind = Kind::Surface;
    NurbsSurface f;
    f.count = {2, 2};
    for (int dir = 0; dir < 2; ++dir)
        f.knots[dir] = {domain[dir][0], domain[dir][1]};
    for (const double a : extents[0])
        for (const double b : extents[1]) {
            const Point3d p = origin + x * a + y * b;
            f.cvs.insert(f.cvs.end(), {p.x, p.y, p.z});
        }
    if (f.IsValid() && domain[0][0] < domain[0][1] && domain[1][0] < domain[1][1])
        object.surfaces.push_back(std::move(f));
}

// A control point of a curve's NURBS form, its weight divided out, and the weight
// (no point for a weight that is not above zero).
std::pair<Point3d, double> EuclideanPoint(const NurbsCurve& c, int index)
{
    const size_t at = static_cast<size_t>(index) * static_cast<size_t>(c.dim + (c.rational ? 1 : 0));
    const double w = c.rational ? c.cvs[at + static_cast<size_t>(c.dim)] : 1.0;
    Point3d q;
    if (!(w > 0.0))
        return {q, w};
    q.x = c.cvs[at] / w;
    q.y = c.dim > 1 ? c.cvs[at + 1] / w : 0.0;
    q.z = c.dim > 2 ? c.cvs[at + 2] / w : 0.0;
    return {q, w};
}

// The NURBS form of a profile turned about an axis (through o, along the unit z) from
// angle a0 to a1: across, equal rational quadratic arcs (one, two or four, as the
// writers split a turn), spread evenly over the parameters t0 to t1; along, the profile's own knots. The
// angle runs first unless transposed. Nothing for a turn of no angle or past a whole
// one.
std::optional<NurbsSurface> Revolved(const NurbsCurve& c, const Point3d& o, const Point3d& z, double a0, double a1,
                                     double t0, double t1, bool transposed)
{
    constexpr double kQuarterTurn = modelunits::kFullPi / 2;
    // Angle intervals as writers round them: a whole turn may end a little past 2 pi.
    constexpr double kTurnSlack = 1e-9;
    const double turn = a1 - a0;
    if (!c.IsValid() || !(turn > 0.0) || turn > 2 * modelunits::kFullPi + kTurnSlack || !(t1 > t0))
        return std::nullopt;
    // As the writers split a turn: one arc up to a quarter, two up to a half, else four.
    const int arcs = turn <= kQuarterTurn + kTurnSlack ? 1 : turn <= 2 * kQuarterTurn + kTurnSlack ? 2 : 4;
    const double step = turn / arcs;
    const double midWeight = std::cos(step / 2);
    const int across = 2 * arcs + 1;

    NurbsSurface f;
    f.rational = true;
    const int a = transposed ? 1 : 0, p = 1 - a;
    f.order[a] = 3;
    f.count[a] = across;
    f.order[p] = c.order;
    f.count[p] = c.count;
    for (int k = 0; k <= arcs; ++k) {
        const double t = t0 + (t1 - t0) * k / arcs;
        f.knots[a].insert(f.knots[a].end(), {t, t});
    }
    f.knots[p] = c.knots;
    f.cvs.assign(static_cast<size_t>(across) * static_cast<size_t>(c.count) * 4, 0.0);
    for (int j = 0; j < c.count; ++j) {
        const auto [q, w] = EuclideanPoint(c, j);
        if (!(w > 0.0))
            return std::nullopt;
        const Point3d centre = o + z * (q - o).dot(z);
        const Point3d x = q - centre;
        const Point3d y = z.cross_prod(x);
        for (int i = 0; i < across; ++i) {
            const double angle = a0 + step * i / 2;
            // The middle point of each arc lies out at the corner of its tangents.
            const double out = i % 2 == 0 ? 1.0 : 1.0 / midWeight;
            const double weight = w * (i % 2 == 0 ? 1.0 : midWeight);
            const Point3d point = centre + (x * std::cos(angle) + y * std::sin(angle)) * out;
            const int ia = transposed ? j : i, ip = transposed ? i : j;
            const size_t k = (static_cast<size_t>(ia) * static_cast<size_t>(f.count[1]) + static_cast<size_t>(ip)) * 4;
            f.cvs[k] = point.x * weight;
            f.cvs[k + 1] = point.y * weight;
            f.cvs[k + 2] = point.z * weight;
            f.cvs[k + 3] = weight;
        }
    }
    if (!f.IsValid())
        return std::nullopt;
    return f;
}

// A surface of revolution: its axis (two points), the angle it turns through, the
// parameters that angle runs over, a bounding box, whether its directions are swapped,
// and its profile curve as a record of its own. Shown as the NURBS form of each curve
// the profile gives.
void ReadRevSurface(Stream& s, Object& object)
{
    s.U8();
    const Point3d from = ReadPoint(s), to = ReadPoint(s);
    const double a0 = s.F64(), a1 = s.F64(), t0 = s.F64(), t1 = s.F64();
    s.Skip(kBoundingBox);
    const bool transposed = s.I32() != 0;
    std::vector<NurbsCurve> profile;
    if (s.U8() != 0) {
        ClassData curve = ReadClass(s);
        ReadCurve(curve.id, curve.data, profile, nullptr);
    }
    s.Finish();
    object.kind = Kind::Surface;
    const Point3d axis = to - from;
    const double length = axis.norm();
    if (!(length > 0.0))
        return;
    for (const NurbsCurve& c : profile)
        if (std::optional<NurbsSurface> f = Revolved(c, from, axis / length, a0, a1, t0, t1, transposed))
            object.surfaces.push_back(std::move(*f));
}

// The NURBS form of base + a(u) + b(v), which is exact: the control points are the sums
// of the curves' control points, the weights their products, and the knots each
// curve's own.
std::optional<NurbsSurface> Summed(const NurbsCurve& a, const NurbsCurve& b, const Point3d& base)
{
    if (!a.IsValid() || !b.IsValid())
        return std::nullopt;
    NurbsSurface f;
    f.rational = a.rational || b.rational;
    f.order = {a.order, b.order};
    f.count = {a.count, b.count};
    f.knots = {a.knots, b.knots};
    const size_t stride = f.rational ? 4 : 3;
    f.cvs.reserve(static_cast<size_t>(a.count) * static_cast<size_t>(b.count) * stride);
    for (int i = 0; i < a.count; ++i) {
        const auto [p, wp] = EuclideanPoint(a, i);
        for (int j = 0; j < b.count; ++j) {
            const auto [q, wq] = EuclideanPoint(b, j);
            const double w = wp * wq;
            if (!(w > 0.0))
                return std::nullopt;
            const Point3d point = base + p + q;
            if (f.rational)
                f.cvs.insert(f.cvs.end(), {point.x * w, point.y * w, point.z * w, w});
            else
                f.cvs.insert(f.cvs.end(), {point.x, point.y, point.z});
        }
    }
    if (!f.IsValid())
        return std::nullopt;
    return f;
}

// No more control points than this in the NURBS forms of one sum surface.
constexpr size_t kMaxSumSurfacePoints = size_t{1} << 20;

// A sum surface: a base point, a bounding box, then its two curves (u, then v) as
// records of their own. Shown as the NURBS form of base + a(u) + b(v) for each pair of
// curves the two give.
void ReadSumSurface(Stream& s, Object& object)
{
    s.U8();
    const Point3d base = ReadPoint(s);
    s.Skip(kBoundingBox);
    std::array<std::vector<NurbsCurve>, 2> curves;
    for (std::vector<NurbsCurve>& c : curves) {
        ClassData curve = ReadClass(s);
        ReadCurve(curve.id, curve.data, c, nullptr);
    }
    s.Finish();
    object.kind = Kind::Surface;
    // The net is the product of the curves' sizes, which a small file can make huge.
    std::array<size_t, 2> points{0, 0};
    for (size_t dir = 0; dir < 2; ++dir)
        for (const NurbsCurve& c : curves[dir])
            points[dir] += static_cast<size_t>(std::max(c.count, 0));
    if (points[1] != 0 && points[0] > kMaxSumSurfacePoints / points[1])
        return;
    for (const NurbsCurve& a : curves[0])
        for (const NurbsCurve& b : curves[1])
            if (std::optional<NurbsSurface> f = Summed(a, b, base))
                object.surfaces.push_back(std::move(*f));
}

template <typename T, size_t N>
std::vector<T> Unpack(const std::vector<std::byte>& bytes, size_t count)
{
    // A buffer of another size than the vertex count asks for is not this mesh's.
    if (bytes.size() != count * N * sizeof(float))
        return {};
    std::vector<T> out(count);
    std::array<float, N> v{};
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(v.data(), bytes.data() + i * N * sizeof(float), sizeof v);
        if constexpr (N == 3)
            out[i] = T(v[0], v[1], v[2]);
        else
            out[i] = T(v[0], v[1]);
    }
    return out;
}

// The double-precision vertices that writers from mesh version 3.8 on keep after the
// single-precision ones: past the curvature and colour buffers, 24 bytes of flags, the
// texture-mapping chunk and an int, a flag byte and, when it is set, a chunk of
// version, count and points. Empty when there are none.
std::vector<Point3d> DoubleVertices(Stream& s, size_t vertexCount)
{
    s.CompressedBuffer(); // curvatures
    s.CompressedBuffer(); // colours
    s.Skip(24);
    if (s.PeekU32() != kAnonymousChunk)
        throw Damaged();
    s.SkipChunk();
    s.I32();
    if (s.U8() == 0)
        return {};
    Stream d = s.Chunk(kAnonymousChunk);
    d.I32(); // version
    d.I32();
    const std::int32_t count = d.I32();
    const std::vector<std::byte> bytes = d.CompressedBuffer();
    d.Finish();
    if (count < 0 || static_cast<size_t>(count) != vertexCount || bytes.size() != vertexCount * 24)
        return {};
    std::vector<Point3d> points(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        double xyz[3];
        std::memcpy(xyz, bytes.data() + i * 24, sizeof xyz);
        points[i] = Point3d(xyz[0], xyz[1], xyz[2]);
    }
    return points;
}

// A mesh record; nothing for a version not read here or a mesh without vertices.
std::optional<Mesh> ReadMeshRecord(Stream& s)
{
    const int version = s.U8();
    if (version >> 4 != 3)
        return std::nullopt;
    const std::int32_t vertexCount = s.I32();
    const std::int32_t faceCount = s.I32();
    if (vertexCount < 0 || faceCount < 0)
        throw Damaged();
    // Texture and surface domains and scales, the boxes of the points, normals and
    // texture points, and the closed, manifold and oriented marks.
    s.Skip(10 * 8 + 16 * 4 + 4 + 5);
    const std::int32_t indexSize = s.I32();
    if (indexSize != 1 && indexSize != 2 && indexSize != 4)
        throw Damaged();
    if (static_cast<size_t>(faceCount) > s.Left() / 4 / static_cast<size_t>(indexSize))
        throw Damaged();
    const std::span<const std::byte> raw = s.Take(static_cast<size_t>(faceCount) * 4 * static_cast<size_t>(indexSize));
    Mesh mesh;
    mesh.faces.resize(static_cast<size_t>(faceCount));
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        for (size_t k = 0; k < 4; ++k) {
            const std::byte* at = raw.data() + (4 * f + k) * static_cast<size_t>(indexSize);
            std::uint32_t index = 0;
            std::memcpy(&index, at, static_cast<size_t>(indexSize));
            if (index >= static_cast<std::uint32_t>(vertexCount))
                throw Damaged();
            mesh.faces[f][k] = static_cast<int>(index);
        }
    }
    const size_t n = static_cast<size_t>(vertexCount);
    mesh.vertices = Unpack<Point3f, 3>(s.CompressedBuffer(), n);
    mesh.normals = Unpack<Point3f, 3>(s.CompressedBuffer(), n);
    mesh.texture = Unpack<Point2f, 2>(s.CompressedBuffer(), n);
    // A mesh kept in double precision alone stores no single-precision points: it is
    // drawn through its double points rounded to float.
    if ((version & 0xF) >= 8 && mesh.vertices.size() != n) {
        const std::vector<Point3d> points = DoubleVertices(s, n);
        if (points.size() == n) {
            mesh.vertices.resize(n);
            for (size_t i = 0; i < n; ++i)
                mesh.vertices[i] = Point3f(static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                                           static_cast<float>(points[i].z));
        }
    }
    if (mesh.vertices.size() != n || n == 0)
        return std::nullopt;
    return mesh;
}

void ReadMesh(Stream& s, Object& object)
{
    object.kind = Kind::Mesh;
    if (std::optional<Mesh> mesh = ReadMeshRecord(s))
        object.meshes.push_back(std::move(*mesh));
}

// A mesh class chunk as a brep or an extrusion holds it.
void ReadNestedMesh(Stream& s, std::vector<Mesh>& meshes)
{
    ClassData c = ReadClass(s);
    if (c.id != kMesh)
        return;
    if (std::optional<Mesh> mesh = ReadMeshRecord(c.data))
        meshes.push_back(std::move(*mesh));
}

// A brep of version 3: its eight topology tables (2D and 3D curves, surfaces, vertices,
// edges, trims, loops, faces), each a chunk, its box, then the render meshes of its
// faces in one chunk (a flag byte each face, and a mesh after a set flag). The
// analysis meshes after them are not drawn.
void ReadBrep(Stream& s, Object& object)
{
    object.kind = Kind::Brep;
    if (s.U8() >> 4 != 3)
        return;
    for (int table = 0; table < 8; ++table) {
        if (s.PeekU32() != kAnonymousChunk)
            throw Damaged();
        s.SkipChunk();
    }
    s.Skip(kBoundingBox);
    Stream meshes = s.Chunk(kAnonymousChunk);
    while (!meshes.AtEnd()) {
        if (meshes.U8() != 0)
            ReadNestedMesh(meshes, object.meshes);
    }
    meshes.Finish();
}

// The mesh-cache identifier of render meshes, as the file stores it.
constexpr Uuid kRenderMesh{0xa9, 0xba, 0xe3, 0xf5, 0xa2, 0xa7, 0xfd, 0x49,
                           0xb8, 0xa1, 0x66, 0xeb, 0x27, 0x4a, 0x5f, 0x91};
// The fixed fields of an extrusion between its profile and its mesh cache: path ends,
// domain, up direction, end-plane normals and the cap and profile flags.
constexpr size_t kExtrusionFields = 161;

// The user data in which version 5 files keep an extrusion's meshes. A user data chunk
// holds a version byte, a header chunk (the user data's class identifier first) and a
// chunk of its data; here the render, analysis and preview meshes, each a class chunk
// (of the empty class when absent).
constexpr Uuid kExtrusionMeshUserData{0x3e, 0x0a, 0x13, 0xa8, 0xf3, 0xe4, 0xb0, 0x4c,
                                      0xbb, 0x8a, 0xf1, 0x0a, 0x47, 0x39, 0x12, 0xd0};

void ReadExtrusionUserData(Stream rest, std::vector<Mesh>& meshes)
{
    while (!rest.AtEnd()) {
        if (rest.PeekU32() != kUserData) {
            rest.SkipChunk();
            continue;
        }
        Stream user = rest.Chunk(kUserData);
        user.U8(); // version
        Stream header = user.Chunk(kUserDataHeader);
        Uuid id{};
        header.Bytes(id.data(), id.size());
        header.Skip(header.Left());
        header.Finish();
        if (id != kExtrusionMeshUserData)
            continue;
        Stream cache = user.Chunk(kAnonymousChunk);
        ReadNestedMesh(cache, meshes);
        return;
    }
}

// An extrusion: one chunk of version (two ints), the profile curve, its fixed fields
// and, from version 1.3 on, its mesh cache: a chunk of version, then per mesh a set
// flag byte and a chunk of version, mesh-type identifier and mesh, closed by a clear
// flag. Only the render mesh is drawn. Before 1.3 the meshes are user data after the
// extrusion's data (rest).
void ReadExtrusion(Stream& s, const Stream& rest, Object& object)
{
    object.kind = Kind::Extrusion;
    Stream e = s.Chunk(kAnonymousChunk);
    const std::int32_t major = e.I32();
    const std::int32_t minor = e.I32();
    if (major != 1)
        return;
    if (minor < 3) {
        ReadExtrusionUserData(rest, object.meshes);
        return;
    }
    e.SkipChunk(); // profile
    e.Skip(kExtrusionFields);
    if (e.AtEnd() || e.PeekU32() != kAnonymousChunk)
        return;
    Stream cache = e.Chunk(kAnonymousChunk);
    cache.I32();
    cache.I32();
    while (cache.U8() != 0) {
        Stream entry = cache.Chunk(kAnonymousChunk);
        entry.I32();
        entry.I32();
        Uuid type{};
        entry.Bytes(type.data(), type.size());
        if (type == kRenderMesh)
            ReadNestedMesh(entry, object.meshes);
    }
    cache.Finish();
}

} // namespace

void ReadGeometry(const ClassData& c, Object& object)
{
    const Uuid& id = c.id;
    Stream data = c.data;
    if (ReadCurve(id, data, object.curves, &object))
        return;
    if (id == kNurbsSurface)
        ReadNurbsSurface(data, object);
    else if (id == kPlaneSurface)
        ReadPlaneSurface(data, object);
    else if (id == kRevSurface)
        ReadRevSurface(data, object);
    else if (id == kSumSurface)
        ReadSumSurface(data, object);
    else if (id == kMesh)
        ReadMesh(data, object);
    else if (id == kBrep)
        ReadBrep(data, object);
    else if (id == kExtrusion)
        ReadExtrusion(data, c.rest, object);
}

} // namespace file3dm
