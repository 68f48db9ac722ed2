// ASCII STL: solids, facets of faces, polyface meshes and Bezier patches.
#include "output/writers/CSTLWriter.h"

#include "exchange/WriterFileError.h"
#include "geometry/curves/BezierPatchFaces.h"
#include "platform/NumericLocale.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstdio>

// Turns faces, polyface meshes and Bezier patches into ASCII STL facets. StartDocument opens the
// stream, StartBlock and EndBlock bracket a solid, and EndDocument commits the file. Patches go
// through WriteFace, which converts the corners with AppToFile and splits the face in two, while
// EndPolyFaceMesh hands its stored vertices on unconverted. Both ways end in WriteFacet, which
// takes file units and works out the normal.
CSTLWriter::CSTLWriter(const CString& path) : MeshWriter(path) {}

CSTLWriter::~CSTLWriter() = default;

int CSTLWriter::StartDocument()
{
    // Dropped before opening, so that output of an earlier start does not mix with the new file.
    stream.Discard();
    exchange::OpenWriterFile(stream, m_fileName.GetString());
    return 0;
}

int CSTLWriter::EndDocument()
{
    exchange::CommitWriterFile(stream, m_fileName.GetString());
    return 0;
}

void CSTLWriter::StartBlock(CString name, CString, Point3d, Point3d)
{
    if (IsOpen())
        std::fprintf(stream.Stream(), "solid %s\n", name.GetString());
}

void CSTLWriter::EndBlock(CString name)
{
    if (IsOpen())
        std::fprintf(stream.Stream(), "endsolid %s\n", name.GetString());
}

// Placement comes first, then rounding, then scaling: rounding after the scaling would snap points
// to whole DXF units instead of whole model units.
Point3d CSTLWriter::AppToFile(Point3d p) { return GetGlobalSettings()->ToDXFUnits(Point3i(do_rot_trans(p))); }

// Numbers as a C++ stream writes them by default: six significant digits, fixed or
// scientific as the value needs.
void CSTLWriter::WriteFacet(const Point3d& p1, const Point3d& p2, const Point3d& p3)
{
    const Point3d u = p2 - p1;
    const Point3d v = p3 - p1;
    // Cross product u x v: for (0,0,0), (1,0,0), (0,1,0) it gives (0,0,1), so swapping two points
    // flips the normal.
    Point3d n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Without this test a facet without area would divide by zero and print "nan" as its normal.
    if (length != 0.0)
        n = Point3d(n.x / length, n.y / length, n.z / length);
    // Holds to the end of the method, so that a user locale with a decimal comma cannot get into
    // the numbers.
    const platform::CLocaleScope cLocale;
    std::FILE* f = stream.Stream();
    std::fprintf(f, "facet normal %g %g %g\n\touter loop\n", n.x, n.y, n.z);
    for (const Point3d* p : {&p1, &p2, &p3})
        std::fprintf(f, "\t\tvertex %g %g %g\n", p->x, p->y, p->z);
    std::fputs("\tendloop\nendfacet\n", f);
}

void CSTLWriter::WriteFace(Point3d a, Point3d b, Point3d c, Point3d d)
{
    if (!IsOpen() || !stream.Good())
        return;
    const Point3d fa = AppToFile(a), fb = AppToFile(b), fc = AppToFile(c), fd = AppToFile(d);
    // The face's cycle is a, b, d, c (ladder order): both facets keep it.
    WriteFacet(fa, fb, fd);
    // With a (0,0), b (1,0), c (0,1), d (1,1), both facets get the normal (0,0,1).
    WriteFacet(fa, fd, fc);
}

void CSTLWriter::WritePolyLine(Point3i*, int) {}

void CSTLWriter::WritePolyLine(Point3d*, int) {}

void CSTLWriter::WriteLine(Point3d, Point3d) {}

void CSTLWriter::WritePoints(std::vector<Point3i>) {}

void CSTLWriter::EndPolyFaceMesh()
{
    if (!IsOpen() || !stream.Good())
        return;
    const int count = static_cast<int>(m_polyVertices.size());
    // Indexes count from 0; with no vertices every face is refused.
    auto inside = [count](int i) { return i >= 0 && i < count; };
    for (const Point3i& face : m_polyFaces) {
        if (inside(face.x) && inside(face.y) && inside(face.z))
            WriteFacet(m_polyVertices[static_cast<std::size_t>(face.x)], m_polyVertices[static_cast<std::size_t>(face.y)],
                       m_polyVertices[static_cast<std::size_t>(face.z)]);
    }
}

void CSTLWriter::WriteBezierSurface(int, int, Point3d* control)
{
    if (IsOpen())
        bezierpatch::ForEachFace(control, [this](Point3d a, Point3d b, Point3d c, Point3d d) { WriteFace(a, b, c, d); });
}
