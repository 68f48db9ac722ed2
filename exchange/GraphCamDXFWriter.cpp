// The GraphCam writer's document, pattern placement and chained outlines.
#include "exchange/GraphCamDXFWriter.h"

#include "exchange/WriterFileError.h"
#include "exchange/detail/CuttingDXF.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cstdio>

namespace {

// The gap between stacked patterns, in file units.
constexpr double kStackGap = 4.0;
constexpr int kOutlineColour = 1;

} // namespace

GraphCamDXFWriter::GraphCamDXFWriter(const CString& path, const CString& second, bool strokeText)
    : panelWriter(strokeText, ".dxf", false), m_path(path), m_second(second), m_settings(GetGlobalSettings())
{
}

GraphCamDXFWriter::~GraphCamDXFWriter() = default;

bool GraphCamDXFWriter::IsOpen() const { return m_file && m_file->IsOpen(); }

int GraphCamDXFWriter::StartDocument(int)
{
    m_patternNumber = 0;
    // Held locally until it has opened. On failure m_file is empty and the result is still 0, so
    // callers learn of it through IsOpen; the later calls then write nothing.
    auto file = std::make_unique<platform::TextFileWriter>();
    if (!exchange::OpenWriterFile(*file, m_path.GetString())) {
        m_file.reset();
        return 0;
    }
    m_file = std::move(file);
    std::fputs("0\nSECTION\n2\nENTITIES\n", m_file->Stream());
    return 0;
}

int GraphCamDXFWriter::EndDocument()
{
    if (!IsOpen())
        return 0;
    // An open polyline has to be closed with its SEQEND before the section ends.
    EndOutline();
    std::fputs("0\nENDSEC\n0\nEOF\n", m_file->Stream());
    exchange::CommitWriterFile(*m_file, m_path.GetString());
    m_file.reset();
    return 0;
}

int GraphCamDXFWriter::StartPattern(Point2d origin, double angle, char*, Point2d yRange)
{
    if (!IsOpen())
        return 0;
    EndOutline();
    ++m_patternNumber;
    if (m_settings->GetDXFAlignedOutput()) {
        m_rotation = 0.0;
        // A pattern reaching below its own origin is lifted by that depth.
        const double lift = yRange.x < 0.0 ? -yRange.x : 0.0;
        // Stacks this pattern above the last one. With a top of 10 the new base is 14 in file
        // units, turned back into pattern units before the lift is added; a yRange.x of -3 lifts
        // it by 3. m_top must be read before it is reset.
        m_offset = Point2d(0.0, m_settings->FromDXFUnits(Point2d(0.0, m_top + kStackGap)).y + lift);
        m_top = 0.0;
    } else {
        m_rotation = angle;
        m_offset = origin;
    }
    return 0;
}

int GraphCamDXFWriter::WritePolyLine(char* name, int, int, Point2d* points, int count, bool reverse)
{
    if (!IsOpen() || !points || count < 2 || cuttingdxf::KindOf(name) != cuttingdxf::LineKind::Cut)
        return 0;
    // The C library's decimal mark follows the locale, and DXF numbers need a point.
    platform::CLocaleScope cLocale;
    std::FILE* f = m_file->Stream();
    // A piece after the outline was ended starts a polyline of its own, so that no
    // vertex follows a SEQEND.
    int skip = 1;
    if (!m_polylineOpen) {
        // The 70 group's value 1 marks the polyline as closed, so the last vertex need not repeat
        // the first.
        std::fprintf(f, "0\nPOLYLINE\n8\n%d\n62\n%d\n66\n1\n6\nCONTINUOUS\n70\n1\n", m_patternNumber, kOutlineColour);
        m_polylineOpen = true;
        skip = 0;
    }
    for (int i = skip; i < count; ++i) {
        const Point2d p = cuttingdxf::Place(points[reverse ? count - 1 - i : i], m_offset, m_rotation, *m_settings);
        std::fprintf(f, "0\nVERTEX\n8\n%d\n10\n%.4f\n20\n%.4f\n", m_patternNumber, p.x, p.y);
        // Measured on placed points, so the top is in file units, as the stacking expects.
        m_top = std::max(m_top, p.y);
    }
    return 0;
}

int GraphCamDXFWriter::WritePolySpline(char* name, int code1, int code2, Point2d* points, int count, bool reverse)
{
    // Splines are written as straight spans between the points given.
    return WritePolyLine(name, code1, code2, points, count, reverse);
}

// A second call writes nothing, because the flag is cleared; StartPattern and EndDocument can
// therefore call it whether or not an outline is open.
int GraphCamDXFWriter::EndOutline()
{
    if (IsOpen() && m_polylineOpen)
        std::fputs("0\nSEQEND\n", m_file->Stream());
    m_polylineOpen = false;
    return 1;
}
