// The 3D DXF writer's document, blocks and entities.
#include "exchange/CDXFRenderer.h"

#include "exchange/WriterFileError.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/BezierPatchFaces.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cstdio>
#include <memory>

namespace {

// Texts no higher than this are written as given, not converted to the file unit.
constexpr double kTextHeightInFileUnits = 10.0;
constexpr int kDxfRendererTextLayer = 2;
constexpr int kDxfRendererTextColour = 1;

} // namespace

// Only the name and the settings are taken here; no file is touched until StartDocument.
CDXFRenderer::CDXFRenderer(const CString& fileName) : MeshWriter(fileName), m_settings(GetGlobalSettings()) {}

CDXFRenderer::~CDXFRenderer() = default;

// False before a document is opened, after a failed opening and after EndDocument. The public
// write methods test it first, because m_file is null then.
bool CDXFRenderer::IsOpen() const { return m_file && m_file->IsOpen(); }

// The order matters: the point is placed, then rounded in model units, and only then converted, so
// the result in the file unit may still have decimals.
Point3d CDXFRenderer::AppToFile(Point3d p) { return m_settings->ToDXFUnits(Point3i(do_rot_trans(p))); }

// Corner 2, for example, becomes groups 12, 22 and 32. Callers hold a CLocaleScope around this,
// since the decimal sign of %.4f follows the numeric locale and a comma would spoil the file.
void CDXFRenderer::WriteCorner(int k, const Point3d& filePoint)
{
    std::fprintf(m_file->Stream(), "%d\n%.4f\n%d\n%.4f\n%d\n%.4f\n", 10 + k, filePoint.x, 20 + k, filePoint.y, 30 + k,
                 filePoint.z);
}

// The new writer replaces m_file only once it is open. On failure m_file is emptied, which turns
// the later write calls into no-ops.
bool CDXFRenderer::OpenDocument()
{
    m_insertedBlocks.clear();
    m_currentLayer = CString("0");
    auto file = std::make_shared<platform::TextFileWriter>();
    if (!exchange::OpenWriterFile(*file, m_fileName.GetString())) {
        m_file.reset();
        return false;
    }
    m_file = std::move(file);
    return true;
}

int CDXFRenderer::StartDocument()
{
    if (!OpenDocument())
        return 0;
    platform::CLocaleScope cLocale;
    std::fprintf(m_file->Stream(), "999\n%s VeltStudio DXFWriter\n", m_fileName.GetString());
    // BLOCKS is left open on purpose: whatever is written until EndDocument lands in it, so
    // entities belong between StartBlock and EndBlock.
    std::fputs("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n", m_file->Stream());
    return 0;
}

int CDXFRenderer::EndDocument()
{
    if (!IsOpen())
        return 0;
    std::FILE* f = m_file->Stream();
    // The first ENDSEC closes the BLOCKS section that StartDocument left open.
    std::fputs("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n", f);
    // A block is only a definition until it is inserted. Base point and insertion point are both
    // the origin, so the coordinates inside the blocks appear where they were written.
    for (const auto& [name, layer] : m_insertedBlocks)
        std::fprintf(f, "0\nINSERT\n2\n%s\n8\n%s\n10\n0\n20\n0\n30\n0\n", name.GetString(), layer.GetString());
    std::fputs("0\nENDSEC\n0\nEOF\n", f);
    // The commit has to come before the reset, because a writer dropped without it leaves the
    // previous file in place.
    exchange::CommitWriterFile(*m_file, m_fileName.GetString());
    m_file.reset();
    return 0;
}

void CDXFRenderer::StartBlock(CString name, CString layer, Point3d, Point3d)
{
    if (!IsOpen())
        return;
    m_currentLayer = layer;
    std::fprintf(m_file->Stream(), "0\nBLOCK\n2\n%s\n10\n0\n20\n0\n30\n0\n70\n0\n", name.GetString());
    // The name must be the one written in the BLOCK record, since the INSERT at the document's end
    // finds the block by it. A name started twice is inserted twice.
    m_insertedBlocks.emplace_back(name, layer);
}

void CDXFRenderer::EndBlock(CString)
{
    if (IsOpen())
        std::fputs("0\nENDBLK\n", m_file->Stream());
}

// The corners come in as two rungs, a-b and c-d. For a unit square with a (0,0), b (1,0), c (0,1)
// and d (1,1), writing a, b, d, c follows the outline, where a, b, c, d would cross over itself.
void CDXFRenderer::WriteFace(Point3d a, Point3d b, Point3d c, Point3d d)
{
    if (!IsOpen())
        return;
    platform::CLocaleScope cLocale;
    std::fprintf(m_file->Stream(), "0\n3DFACE\n8\n%s\n62\n%d\n", m_currentLayer.GetString(), m_colour);
    // The file's corners go round the face: the ladder's d before its c.
    WriteCorner(0, AppToFile(a));
    WriteCorner(1, AppToFile(b));
    WriteCorner(2, AppToFile(d));
    WriteCorner(3, AppToFile(c));
}

// Expects an open file and points already in file units; both callers see to that. The 66 group
// announces vertices, and SEQEND must close them even though the count is never written.
void CDXFRenderer::WritePolyLineFilePoints(const std::vector<Point3d>& filePoints, bool pointAttribute)
{
    platform::CLocaleScope cLocale;
    std::FILE* f = m_file->Stream();
    std::fprintf(f, "0\nPOLYLINE\n8\n%s\n62\n%d\n66\n1\n6\nCONTINUOUS\n70\n8\n39\n1.0\n", m_currentLayer.GetString(),
                 m_colour);
    for (const Point3d& p : filePoints) {
        // The vertex's layer group carries the colour number, as readers have always
        // been given it.
        std::fprintf(f, "0\nVERTEX\n8\n%d\n", m_colour);
        WriteCorner(0, p);
        if (pointAttribute)
            std::fputs("70\n32\n", f);
    }
    std::fputs("0\nSEQEND\n", f);
}

void CDXFRenderer::WritePolyLine(Point3i* points, int n)
{
    // Without points nothing is written, not even the head, so the file gets no polyline without
    // vertices.
    if (!IsOpen() || !points || n <= 0)
        return;
    std::vector<Point3d> filePoints;
    filePoints.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        filePoints.push_back(AppToFile(Point3d(points[i])));
    WritePolyLineFilePoints(filePoints, true);
}

void CDXFRenderer::WritePolyLine(Point3d* points, int n)
{
    if (!IsOpen() || !points || n <= 0)
        return;
    std::vector<Point3d> filePoints;
    filePoints.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        filePoints.push_back(AppToFile(points[i]));
    WritePolyLineFilePoints(filePoints, false);
}

void CDXFRenderer::WriteLine(Point3d a, Point3d b)
{
    if (!IsOpen())
        return;
    platform::CLocaleScope cLocale;
    std::fprintf(m_file->Stream(), "0\nLINE\n8\n0\n62\n%d\n6\nCONTINUOUS\n", m_colour);
    WriteCorner(0, AppToFile(a));
    WriteCorner(1, AppToFile(b));
}

void CDXFRenderer::WritePoints(std::vector<Point3i> points)
{
    if (!IsOpen())
        return;
    platform::CLocaleScope cLocale;
    for (const Point3i& p : points) {
        std::fprintf(m_file->Stream(), "0\nPOINT\n8\n%s\n62\n%d\n", m_currentLayer.GetString(), m_colour);
        WriteCorner(0, AppToFile(Point3d(p)));
    }
}

void CDXFRenderer::StartPolyFaceMesh()
{
    MeshWriter::StartPolyFaceMesh();
    // The entity is left unfinished here: EndPolyFaceMesh adds its counts, so nothing else may be
    // written between the two calls. Only whole numbers and text are printed, hence no locale
    // scope.
    if (IsOpen())
        std::fprintf(m_file->Stream(), "0\nPOLYLINE\n8\n%s\n62\n%d\n70\n64\n66\n1\n", m_currentLayer.GetString(),
                     m_colour);
}

void CDXFRenderer::EndPolyFaceMesh()
{
    if (!IsOpen())
        return;
    platform::CLocaleScope cLocale;
    std::FILE* f = m_file->Stream();
    const char* layer = m_currentLayer.GetString();
    // Vertex and face counts still belong to the POLYLINE head, so they precede the first VERTEX.
    // They are known only now, after the mesh has been collected.
    std::fprintf(f, "71\n%d\n72\n%d\n", static_cast<int>(m_polyVertices.size()), static_cast<int>(m_polyFaces.size()));
    // All vertices go before the faces, which refer to them by position. They are written without
    // AppToFile, so they have to be stored in file units.
    for (const Point3d& v : m_polyVertices) {
        std::fputs("0\nVERTEX\n70\n192\n", f);
        WriteCorner(0, v);
        std::fprintf(f, "8\n%s\n", layer);
    }
    // The file counts vertices from 1, so a face (0, 1, 2) is written as 1, 2, 3. The zero
    // coordinates only fill the record; a face has no position of its own.
    for (const Point3i& face : m_polyFaces)
        std::fprintf(f, "0\nVERTEX\n70\n128\n71\n%d\n72\n%d\n73\n%d\n10\n0\n20\n0\n30\n0\n8\n%s\n", face.x + 1,
                     face.y + 1, face.z + 1, layer);
    std::fputs("0\nSEQEND\n", f);
}

// Each face goes through WriteFace, which tests the file again, places the corners and puts them
// in outline order.
void CDXFRenderer::WriteBezierSurface(int, int, Point3d* control)
{
    if (IsOpen())
        bezierpatch::ForEachFace(control, [this](Point3d a, Point3d b, Point3d c, Point3d d) { WriteFace(a, b, c, d); });
}

int CDXFRenderer::WriteString(const char*, const char* text, Point3d position, Point3d rotation, double height)
{
    if (!IsOpen())
        return 0;
    const Point3d at = m_settings->ToDXFUnits(Point3i(position + m_offset));
    // The limit itself is not converted: a height of 10 is written as 10, one of 10.5 in the file
    // unit.
    const double fileHeight = height > kTextHeightInFileUnits ? m_settings->ToDXFUnits(height) : height;
    const double degrees = (m_axisRotation.x + rotation.x) * modelunits::kDegreesPerRadian;
    platform::CLocaleScope cLocale;
    // A null text is written as an empty line, since %s must not be given a null pointer and group
    // 1 needs its value line.
    std::fprintf(m_file->Stream(), "0\nTEXT\n8\n%d\n62\n%d\n10\n%.4f\n20\n%.4f\n30\n%.4f\n40\n%.4f\n50\n%.4f\n1\n%s\n",
                 kDxfRendererTextLayer, kDxfRendererTextColour, at.x, at.y, at.z, fileHeight, degrees, text ? text : "");
    return 0;
}
