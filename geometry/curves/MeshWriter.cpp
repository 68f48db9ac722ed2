// The writer base's own forms: the named entries that drop the name, the placement,
// and the pushes that build a polyface mesh, its rods and the oval-pipe control net.
#include "geometry/curves/MeshWriter.h"

#include "render/Model3D.h"

#include <cstddef>
#include <vector>

// Supplies the shared half of a 3D writer: it forwards named and double-point entries to the plain
// virtual forms, places points and collects a polyface mesh. A mesh begins with StartPolyFaceMesh,
// grows by pushes that append vertices and zero-based faces, and is written out by the derived
// writer's EndPolyFaceMesh. Pushed points pass through AppToFile as they are stored, and faces
// refer to them by position, so vertices must not be removed or reordered between pushes.
void MeshWriter::WritePolyLine(Point3d* points, int n)
{
    if (!points || n <= 0)
        return;
    std::vector<Point3i> rounded;
    rounded.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rounded.emplace_back(points[i]);
    // The rounded points last until this call returns, so a writer must not keep the pointer.
    WritePolyLine(rounded.data(), n);
}

void MeshWriter::WritePolyLine(CString /*name*/, Point3i* points, int n) { WritePolyLine(points, n); }

void MeshWriter::WritePolyLine(CString /*name*/, Point3d* points, int n) { WritePolyLine(points, n); }

void MeshWriter::WriteLine(CString /*name*/, Point3d a, Point3d b) { WriteLine(a, b); }

void MeshWriter::StartPolyFaceMesh()
{
    m_polyVertices.clear();
    m_polyFaces.clear();
    // The ring index points into the vertices just cleared; keeping it could join the next rod to
    // unrelated points.
    m_rodRing = -1;
}

void MeshWriter::EndPolyFaceMesh(CString /*name*/) { EndPolyFaceMesh(); }

void MeshWriter::SetTransform(const MyMatrix& m)
{
    m_transform = m;
    m_transformInUse = true;
}

void MeshWriter::ClearTransform()
{
    m_transform = MyMatrix::BuildIdentity();
    // SetTransform leaves the offsets and rotations untouched, so they apply again from here on.
    m_transformInUse = false;
}

Point3d MeshWriter::do_rot_trans(Point3d p) const
{
    if (m_transformInUse)
        return m_transform * p;
    // The turns come before the offsets, so moving an object does not swing it. Point (1, 0, 0)
    // with a half turn about z and offset (10, 0, 0) lands at x 9; adding the offset first would
    // give -11.
    p = p.rotateAbout(m_rotationA, m_rotationB, m_rotationAngle);
    p = p.rotateX(m_axisRotation.x);
    p = p.rotateY(m_axisRotation.y);
    // rotateZ turns the other way round from rotateX and rotateY, as the stored
    // placements of the hosts expect.
    p = p.rotateZ(m_axisRotation.z);
    return p + m_offset + m_globalOffset;
}

void MeshWriter::PushFace(Point3d a, Point3d b, Point3d c, Point3d d)
{
    // Taken before the pushes, since the faces count from it: with 8 vertices stored, the faces
    // are (8, 9, 10) and (9, 10, 11), sharing the edge from b to c.
    const int n = VertexCount();
    PushVertex(a);
    PushVertex(b);
    PushVertex(c);
    PushVertex(d);
    m_polyFaces.emplace_back(n, n + 1, n + 2);
    m_polyFaces.emplace_back(n + 1, n + 2, n + 3);
}

void MeshWriter::PushFace(Point3d a, Point3d b, Point3d c)
{
    const int n = VertexCount();
    PushVertex(a);
    PushVertex(b);
    PushVertex(c);
    m_polyFaces.emplace_back(n, n + 1, n + 2);
}

void MeshWriter::PushTris(Point3i* nodes, int nodeCount, Point3i* triangles, int triangleCount)
{
    if (!nodes || !triangles || nodeCount <= 0)
        return;
    const int n = VertexCount();
    // Nodes that no triangle uses are stored too, so that one shift by n fits every index.
    for (int i = 0; i < nodeCount; ++i)
        PushVertex(Point3d(nodes[i]));
    // The test runs on the index before n is added. With 4 nodes pushed after 10 others, index 4
    // would become 14, which is no node of this push.
    auto inside = [nodeCount](int i) { return i >= 0 && i < nodeCount; };
    for (int t = 0; t < triangleCount; ++t) {
        const Point3i& tri = triangles[t];
        if (inside(tri.x) && inside(tri.y) && inside(tri.z))
            m_polyFaces.emplace_back(tri.x + n, tri.y + n, tri.z + n);
    }
}

void MeshWriter::PushModel(Model3D& model)
{
    const int n = VertexCount();
    // Faces are checked against the model's own vertex count, before the shift by n.
    const std::size_t count = model.Vertices().size();
    for (const ModelVertex& v : model.Vertices())
        PushVertex(Point3d(v.position.x, v.position.y, v.position.z));
    for (const ModelFace& f : model.Faces())
        if (f.a < count && f.b < count && f.c < count)
            m_polyFaces.emplace_back(static_cast<int>(f.a) + n, static_cast<int>(f.b) + n, static_cast<int>(f.c) + n);
}

void MeshWriter::PushRod(Point3d* ring0, Point3d* ring1, int k, bool startRod, bool capEnd)
{
    if (!ring1 || k <= 0)
        return;
    // Without startRod the first ring is the previous push's second ring (or, when no
    // rod was pushed, the last k vertices); when fewer vertices are there, the rod
    // starts from ring0 instead of naming vertices that do not exist.
    int base = -1;
    if (!startRod)
        base = m_rodRing >= 0 && m_rodRing + k <= VertexCount() ? m_rodRing : VertexCount() - k;
    // Negative for a start rod, and also when fewer than k vertices are stored.
    const bool fresh = base < 0;
    if (fresh && !ring0)
        return;
    if (fresh) {
        base = VertexCount();
        for (int i = 0; i < k; ++i)
            PushVertex(ring0[i]);
    }
    const int second = VertexCount();
    for (int i = 0; i < k; ++i)
        PushVertex(ring1[i]);
    for (int i = 0; i + 1 < k; ++i) {
        // Each side panel becomes two triangles. With rings at 0 and 4, the first panel gives (0,
        // 4, 5) and (0, 5, 1).
        m_polyFaces.emplace_back(base + i, second + i, second + i + 1);
        m_polyFaces.emplace_back(base + i, second + i + 1, base + i + 1);
    }
    // The last panel wraps from point k - 1 back to point 0, which the loop leaves out.
    m_polyFaces.emplace_back(base + k - 1, second + k - 1, second);
    m_polyFaces.emplace_back(base + k - 1, base, second);
    // A rod that fell back to ring0 without startRod stays open at its start.
    if (startRod)
        CapRod(base, k);
    if (capEnd)
        CapRod(second, k);
    // Recorded as the ring's start, since a cap may have added a centre after it.
    m_rodRing = second;
}

void MeshWriter::CapRod(int first, int k)
{
    if (k <= 0 || first < 0 || first + k > VertexCount())
        return;
    Point3d centre(0.0, 0.0, 0.0);
    for (int i = 0; i < k; ++i)
        centre = centre + m_polyVertices[static_cast<size_t>(first + i)];
    centre = centre / static_cast<double>(k);
    const int c = VertexCount();
    // Stored directly because the ring is already in file coordinates; PushVertex would apply
    // AppToFile a second time.
    m_polyVertices.push_back(centre);
    for (int i = 0; i + 1 < k; ++i)
        m_polyFaces.emplace_back(c, first + i, first + i + 1);
    // Closes the fan between the last and the first ring point, making k triangles in all.
    m_polyFaces.emplace_back(c, first + k - 1, first);
}

void MeshWriter::WriteOvalPipe(Point3i* path, int n, CString name, Point2i startSize, Point2i endSize, bool orient)
{
    if (!path || n <= 0)
        return;
    const Point3i first = path[0];
    const Point3i last = path[n - 1];
    const Point3d direction = Point3d(last) - Point3d(first);
    Point3d height(0.0, 0.0, 1.0);
    Point3d width(1.0, 0.0, 0.0);
    if (orient) {
        const Point3d astern(-1.0, 0.0, 0.0);
        height = Point3d(0.0, 0.0, 1.0).rotateY(astern.angle_betweenXZ(direction));
        width = Point3d(0.0, 1.0, 0.0).rotateZ(-astern.angle_betweenXY(direction));
    }
    constexpr int kStations = 4;
    std::vector<Point3d> control(4 * kStations);
    for (int i = 0; i < kStations; ++i) {
        // Stations lie at 0, 1/3, 2/3 and 1, the even spacing that makes a cubic Bezier run
        // straight at constant speed. Widths from 30 to 60 become 30, 40, 50 and 60.
        const double t = i / 3.0;
        const double w = startSize.x * (1.0 - t) + endSize.x * t;
        const double h = startSize.y * (1.0 - t) + endSize.y * t;
        // Half the size, because the section reaches equally far to both sides of the centre.
        const Point3i up(height * (h / 2.0));
        const Point3i side(width * (w / 2.0));
        // Each product is rounded to the model grid before the two are added.
        const Point3i centre = last * t + first * (1.0 - t);
        // Sides follow one another in blocks of four stations: plus width, plus height, minus
        // width, minus height. Side 2 at station 1 is element 9.
        control[static_cast<size_t>(0 * kStations + i)] = Point3d(centre + side);
        control[static_cast<size_t>(1 * kStations + i)] = Point3d(centre + up);
        control[static_cast<size_t>(2 * kStations + i)] = Point3d(centre - side);
        control[static_cast<size_t>(3 * kStations + i)] = Point3d(centre - up);
    }
    WriteOvalPipe(name, control.data(), 1, height, width);
}
