// The AAMA writer's pattern files and entities.
#include "exchange/AAMAdxfWriter.h"

#include "exchange/WriterFileError.h"
#include "exchange/detail/CuttingDXF.h"
#include "geometry/ModelRounding.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cstdio>
#include <string>

namespace {

// Writes each pattern of a document to a DXF file of its own. StartDocument derives the common
// path prefix; StartPattern opens a file and resets the layer counter, offset and rotation; the
// public Write methods then place their points with that state and print them as text entities.
// EndPattern ends the file, and EndDocument does so for one still open. While no file is open the
// public Write methods return 0 and write nothing, so a pattern whose file could not be opened is
// passed over.
constexpr int kExtensionLength = 4;
constexpr std::size_t kFileNameLimit = 299;
constexpr int kFiberGroupLayerBase = 1000;
constexpr int kOtherColour = 2;
// StartPattern's layer table spells this number out as text, so the two must change together.
constexpr int kTextLayer = 19;
constexpr int kTextColour = 3;
// Fibre points closer than this (model units) to the last point kept are dropped.
constexpr double kFiberPointSpacing = 1.0;

// The fibre path without points crowding the last one kept; it always ends at its own
// last point, which takes the place of a kept point too close to it.
template <class P>
std::vector<P> ThinFiber(const P* points, int count)
{
    // Needs at least one point; both fibre methods turn away counts below two before calling.
    std::vector<P> kept{points[0]};
    for (int i = 1; i + 1 < count; ++i)
        if ((points[i] - kept.back()).norm() > kFiberPointSpacing)
            kept.push_back(points[i]);
    // Points at 0, 0.4, 1.2, 1.9 and 2.0 along a line keep 0 and 1.2 in the loop; the last point
    // is only 0.8 from 1.2 and replaces it, which leaves 0 and 2.0.
    const P& last = points[count - 1];
    if ((last - kept.back()).norm() > kFiberPointSpacing)
        kept.push_back(last);
    else
        kept.back() = last;
    return kept;
}

// The parameter is unsigned so that bytes above 0x7f, as in accented letters, do not turn negative
// and pass for control characters.
bool IsFileNameBreaker(unsigned char c) { return c == '/' || c == '\\' || c == ' ' || c < 0x20 || c == 0x7f; }

} // namespace

// Layer names and colours are read from the settings once, here, and hold for the whole document.
// They are initialised through m_settings, which must therefore stay declared before them in the
// class.
AAMAdxfWriter::AAMAdxfWriter(const CString& path, const CString& second, bool strokeText)
    : panelWriter(strokeText, ".dxf", false), m_path(path), m_second(second), m_settings(GetGlobalSettings()),
      m_cutLayer(m_settings->GetDXFCutLayerName()), m_plotLayer(m_settings->GetDXFPlotLayerName()),
      m_cutColour(m_settings->GetDXFCutColour()), m_plotColour(m_settings->GetDXFPlotColour())
{
}

// Defined here because the header only declares TextFileWriter, and unique_ptr needs the complete
// type to delete it.
AAMAdxfWriter::~AAMAdxfWriter() = default;

bool AAMAdxfWriter::IsOpen() const { return m_file && m_file->IsOpen(); }

int AAMAdxfWriter::StartDocument(int)
{
    // A path too short to hold an extension leaves no prefix.
    const int length = m_path.GetLength();
    // For example "out/boat.dxf" leaves "out/boat".
    m_prefix = length >= kExtensionLength ? m_path.Left(length - kExtensionLength) : CString();
    return 0;
}

CString AAMAdxfWriter::PatternFileName(const char* patternName) const
{
    // A null name counts as an empty one and gives "<prefix>_.dxf".
    std::string name = patternName ? patternName : "";
    for (char& c : name)
        if (IsFileNameBreaker(static_cast<unsigned char>(c)))
            c = '_';
    // Only the pattern name has been cleaned, so the folders in the prefix keep their slashes:
    // "out/boat" and "Panel 3/a" give "out/boat_Panel_3_a.dxf".
    std::string file = std::string(m_prefix.GetString()) + "_" + name + ".dxf";
    if (file.size() > kFileNameLimit)
        file.resize(kFileNameLimit);
    return CString(file.c_str());
}

// Needs an open file, which its callers check first. The ending must be written before the commit,
// and the reset afterwards makes IsOpen false, so an EndDocument that follows EndPattern finds
// nothing left to end.
void AAMAdxfWriter::CloseFile(const char* ending)
{
    std::fputs(ending, m_file->Stream());
    exchange::CommitWriterFile(*m_file, m_patternFile.GetString());
    m_file.reset();
}

int AAMAdxfWriter::StartPattern(Point2d, double angle, char* name, Point2d)
{
    // The panel code ends each pattern before the next; a file still open is ended
    // here rather than dropped.
    if (IsOpen())
        CloseFile("0\nENDSEC\n0\nEOF\n");
    const CString fileName = PatternFileName(name);
    // The file is opened through a local pointer, so on failure m_file stays empty. The return
    // value is 0 either way; the later calls find out through IsOpen.
    auto file = std::make_unique<platform::TextFileWriter>();
    if (!exchange::OpenWriterFile(*file, fileName.GetString()))
        return 0;
    m_file = std::move(file);
    m_patternFile = fileName;
    std::FILE* f = m_file->Stream();
    std::fprintf(f, "999\n%s VeltStudio AAMA DXFWriter\n", fileName.GetString());
    std::fputs("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n16\n", f);
    for (const CString& layer : {m_cutLayer, m_plotLayer})
        std::fprintf(f, "0\nLAYER\n2\n%s\n70\n64\n62\n1\n6\nCONTINUOUS\n", layer.GetString());
    std::fputs("0\nLAYER\n2\n19\n70\n64\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n", f);
    // Undoes the layer of the previous pattern's last fibre group.
    m_layerCounter = 1;
    m_offset = Point2d(0.0, 0.0);
    // Held in degrees: WriteNativeString adds it to an angle it has already converted from
    // radians.
    m_rotation = m_settings->GetDXFAlignedOutput() ? 0.0 : angle;
    return 0;
}

int AAMAdxfWriter::EndPattern()
{
    if (IsOpen())
        CloseFile("0\nENDSEC\n0\nEOF\n");
    return 0;
}

int AAMAdxfWriter::EndDocument()
{
    if (IsOpen())
        CloseFile("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    return 0;
}

int AAMAdxfWriter::StartFiberGroup(char*, int group)
{
    // Stays in force for all fibres until the next group or pattern starts; group 3 gives layer
    // 1003.
    if (IsOpen())
        m_layerCounter = group + kFiberGroupLayerBase;
    return 0;
}

void AAMAdxfWriter::SelectLayer(const char* name, CString& layer, int& colour) const
{
    switch (cuttingdxf::KindOf(name)) {
    case cuttingdxf::LineKind::Cut:
        layer = m_cutLayer;
        colour = m_cutColour;
        break;
    case cuttingdxf::LineKind::Plot:
        layer = m_plotLayer;
        colour = m_plotColour;
        break;
    case cuttingdxf::LineKind::Other:
        // The same layer name that fibres get before any fibre group has started.
        layer = CString("1");
        colour = kOtherColour;
        break;
    }
}

void AAMAdxfWriter::WritePolylineEntity(const char* layer, int colour, const std::vector<Point2d>& filePoints)
{
    // DXF numbers need a decimal point, so the scope must cover every %.4f below, whatever locale
    // the host has set.
    platform::CLocaleScope cLocale;
    std::FILE* f = m_file->Stream();
    std::fprintf(f, "0\nPOLYLINE\n8\n%s\n62\n%d\n66\n1\n6\nCONTINUOUS\n", layer, colour);
    for (const Point2d& p : filePoints)
        std::fprintf(f, "0\nVERTEX\n8\n%s\n10\n%.4f\n20\n%.4f\n", layer, p.x, p.y);
    std::fputs("0\nSEQEND\n", f);
}

void AAMAdxfWriter::WritePolyline3dEntity(const char* layer, int colour, const std::vector<Point3d>& filePoints)
{
    platform::CLocaleScope cLocale;
    std::FILE* f = m_file->Stream();
    std::fprintf(f, "0\nPOLYLINE\n8\n%s\n62\n%d\n66\n1\n6\nCONTINUOUS\n70\n8\n", layer, colour);
    // The pattern's plane is x-z: its height goes under 20, its depth under 30.
    for (const Point3d& p : filePoints)
        std::fprintf(f, "0\nVERTEX\n8\n%s\n10\n%.4f\n20\n%.4f\n30\n%.4f\n", layer, p.x, p.z, p.y);
    std::fputs("0\nSEQEND\n", f);
}

int AAMAdxfWriter::WritePolyLine(char* name, int, int, Point2d* points, int count, bool reverse)
{
    if (!IsOpen() || !points || count < 2)
        return 0;
    CString layer;
    int colour = 0;
    SelectLayer(name, layer, colour);
    std::vector<Point2d> filePoints;
    filePoints.reserve(static_cast<size_t>(count));
    // Reversal changes only the order of reading: with four points and reverse set, the first
    // vertex comes from points[3].
    for (int i = 0; i < count; ++i)
        filePoints.push_back(cuttingdxf::Place(points[reverse ? count - 1 - i : i], m_offset, m_rotation, *m_settings));
    WritePolylineEntity(layer.GetString(), colour, filePoints);
    return 0;
}

int AAMAdxfWriter::WritePolySpline(char* name, int code1, int code2, Point2d* points, int count, bool)
{
    // Passing false drops the caller's reverse flag; the checks and the choice of layer are those
    // of WritePolyLine.
    return WritePolyLine(name, code1, code2, points, count, false);
}

int AAMAdxfWriter::WritePolyLine3d(char* name, int, int, Point3i* points, int count, bool)
{
    if (!IsOpen() || !points || count < 2)
        return 0;
    CString layer;
    int colour = 0;
    SelectLayer(name, layer, colour);
    std::vector<Point3d> filePoints;
    filePoints.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        filePoints.push_back(cuttingdxf::Place3d(Point3d(points[i]), m_offset, m_rotation, *m_settings));
    WritePolyline3dEntity(layer.GetString(), colour, filePoints);
    return 0;
}

int AAMAdxfWriter::WritePolyLineFiber(char*, int, bool, Point2d* points, int count, int group)
{
    if (noFibers || !IsOpen() || !points || count < 2)
        return 0;
    std::vector<Point2d> filePoints;
    // Thinning comes before placing, so the spacing is measured on the model's own points and not
    // on placed ones.
    for (const Point2d& p : ThinFiber(points, count))
        filePoints.push_back(cuttingdxf::Place(p, m_offset, m_rotation, *m_settings));
    const std::string layer = std::to_string(m_layerCounter);
    // The layer comes from the current fibre group but the colour from this call's own group:
    // group 3 gives colour 26.
    WritePolylineEntity(layer.c_str(), 2 * group + 20, filePoints);
    return 0;
}

int AAMAdxfWriter::WritePolyLineFiber3d(char*, int, bool, Point3d* points, int count, int group)
{
    if (noFibers || !IsOpen() || !points || count < 2)
        return 0;
    std::vector<Point3d> filePoints;
    for (const Point3d& p : ThinFiber(points, count))
        filePoints.push_back(cuttingdxf::Place3d(p, m_offset, m_rotation, *m_settings));
    const std::string layer = std::to_string(m_layerCounter);
    WritePolyline3dEntity(layer.c_str(), 2 * group + 20, filePoints);
    return 0;
}

int AAMAdxfWriter::WriteNativeString(char*, char* text, Point2d position, double angle, double height)
{
    if (!IsOpen())
        return 0;
    const Point2d at = cuttingdxf::Place(position, m_offset, m_rotation, *m_settings);
    // The angle arrives in radians and is written in degrees, turned along with the pattern: a
    // quarter turn in a pattern rotated by 30 is written as 120.
    const double degrees = angle * 180.0 / modelunits::kPi + m_rotation;
    platform::CLocaleScope cLocale;
    std::fprintf(m_file->Stream(), "0\nTEXT\n8\n%d\n62\n%d\n10\n%.4f\n20\n%.4f\n40\n%.4f\n50\n%.4f\n1\n%s\n", kTextLayer,
                 kTextColour, at.x, at.y, m_settings->ToDXFUnits(height), degrees, text ? text : "");
    return 0;
}
