// The DAZ cutting file and its dazWriter dialect.
#include "output/writers/GerberDAZWriter.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "output/writers/detail/LineKind.h"
#include "output/writers/detail/WriterText.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstring>

namespace {

// Lines of more points than a cutting table takes are resampled to this many.
constexpr int kLongLine = 30;
// A line of 30 points is kept as it is; one of 31 is cleaned of duplicates and resampled to 20.
constexpr int kResampledPoints = 20;
// Text heights above this are taken as model units and converted to inches; 10 or less is written
// unchanged.
constexpr double kLargestUnconvertedHeight = 10.0;
// Number style 1 centres only texts that run within this angle (radians) of level.
constexpr double kLevelTextAngle = 0.785;

} // namespace

GerberDAZWriter::GerberDAZWriter(const CString& path_, const CString& producer_, bool strokeText)
    : panelWriter(strokeText, ".daz", true), producer(producer_), path(path_)
{
}

GerberDAZWriter::~GerberDAZWriter() = default;

const char* GerberDAZWriter::OutputPath() const { return path.GetString(); }

std::string GerberDAZWriter::LabelOf(const char* name) const { return writertext::OneLine(name); }

bool GerberDAZWriter::LimitsLongLines() const { return true; }

// Shape 'P', cut flag 1 and kind "cut" give "1A P 1 C 0 0 0". The edge code is left out here; the
// dazWriter override puts it in the first of the three zeros.
void GerberDAZWriter::WriteRecordLine(char shape, int cutFlag, const char* kind, int)
{
    file.Format("1A %c %d %c 0 0 0\n", shape, cutFlag, PolylineType(kind));
}

// Points stay relative to their pattern, because the pattern record carries the origin and angle.
Point2d GerberDAZWriter::Placed(Point2d inches) const { return inches; }

void GerberDAZWriter::PatternPlace(Point2d origin, double angle, Point2d& recordOrigin, double& recordAngle)
{
    recordOrigin = GeomUtil::ToInch(origin);
    recordAngle = angle;
}

char GerberDAZWriter::PolylineType(const char* kind)
{
    // The test is case-sensitive: "cut" gives 'C', while "Cut" and a null kind give 'R'.
    const char c = kind != nullptr ? kind[0] : '\0';
    return c == 'c' ? 'C' : c == 'p' ? 'P' : 'R';
}

int GerberDAZWriter::StartDocument(int)
{
    // A failed open still returns 0; the record methods test IsOpen and then write nothing.
    if (file.Open(OutputPath())) {
        const std::string name = writertext::OneLine(producer.GetString());
        // The length is counted after OneLine, so it matches the text that follows: "Loft 3" gives
        // "A 6 Loft 3".
        file.Format("A %d %s 0 0 0 0 0 0\n", static_cast<int>(name.size()), name.c_str());
    }
    return 0;
}

int GerberDAZWriter::EndDocument()
{
    if (!file.IsOpen())
        return 0;
    file.Write("0\n");
    file.Close();
    return 0;
}

int GerberDAZWriter::SetOffset(Point2d) { return 1; }

int GerberDAZWriter::StartPattern(Point2d origin, double angle, char* name, Point2d)
{
    if (!file.IsOpen())
        return 0;
    const std::string label = LabelOf(name);
    Point2d at;
    double turned = 0.0;
    // Has to run before the pattern's points are written, since dazWriter keeps the origin and
    // angle here for Placed.
    PatternPlace(origin, angle, at, turned);
    file.Format("1A %d %s (%f,%f) %f 0 0 0 0 0\n", static_cast<int>(label.size()), label.c_str(), at.x, at.y,
                turned);
    return 0;
}

int GerberDAZWriter::EndPattern()
{
    file.Write("0\n");
    return 0;
}

void GerberDAZWriter::WriteRecord(char shape, const char* kind, int cutFlag, int edgeCode, Point2d* points,
                                  int count, bool reverse)
{
    if (!file.IsOpen() || points == nullptr || count <= 0)
        return;
    // A copy, so that resampling leaves the caller's points alone.
    std::vector<Point2d> line(points, points + count);
    if (count > kLongLine && LimitsLongLines()) {
        int n = 0;
        Point2d* cleaned = newarray::CopyOrNull(line, n);
        GeomUtil::RemoveDuplicates(&cleaned, n);
        int m = kResampledPoints;
        // Ownership is taken after RemoveDuplicates, which gets the pointer's address and may
        // exchange the array; a holder made earlier could free the wrong one.
        std::unique_ptr<Point2d[]> held(cleaned);
        line = newarray::Take(GeomUtil::Interpolate(cleaned, n, m), m);
    }
    WriteRecordLine(shape, cutFlag, kind, edgeCode);
    // Counted after resampling, as the number must equal the points that follow.
    file.Format("A %d ", static_cast<int>(line.size()));
    const int written = static_cast<int>(line.size());
    for (int i = 0; i < written; ++i) {
        // Reversed, three points are read as indexes 2, 1, 0. Inches come before Placed, because
        // dazWriter adds an origin that is in inches.
        const Point2d q = Placed(GeomUtil::ToInch(line[static_cast<size_t>(reverse ? written - 1 - i : i)]));
        file.Format(" (%f,%f)", q.x, q.y);
    }
    file.Write(" 0 0\n");
}

int GerberDAZWriter::WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse)
{
    WriteRecord('P', kind, cutFlag, edgeCode, points, count, reverse);
    return 0;
}

int GerberDAZWriter::WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count,
                                     bool reverse)
{
    WriteRecord('S', kind, cutFlag, edgeCode, points, count, reverse);
    return 0;
}

int GerberDAZWriter::WritePolyLineFiber(char* kind, int cutFlag, bool reverse, Point2d* points, int count, int)
{
    // Goes through the virtual WritePolyLine with edge code 0, so long fibre paths are resampled
    // like other lines.
    if (!noFibers)
        WritePolyLine(kind, cutFlag, 0, points, count, reverse);
    return 0;
}

int GerberDAZWriter::WriteNativeString(char*, char* text, Point2d position, double angle, double height)
{
    if (!file.IsOpen())
        return 0;
    const std::string line = writertext::OneLine(text);
    const int length = static_cast<int>(line.size());
    // The shift is in the text's own frame, x along the writing, and is turned with the text
    // below.
    Point2d shift(0.0, 0.0);
    switch (static_cast<int>(GetGlobalSettings()->GetDAZNumberStyle())) {
    case 0:
        shift = Point2d(0.0, height / 2.0);
        break;
    case 1:
        // 45 degrees is 0.7854 radians, so it already falls outside and gets no shift.
        if (std::fabs(angle) < kLevelTextAngle)
            shift = Point2d(0.0, height / 2.0);
        break;
    case 2:
        // Takes a character to be as wide as it is high: 4 characters of height 100 move back by
        // 200, half the run, and by 50 across it.
        shift = Point2d(-length * height / 2.0, height / 2.0);
        break;
    default:
        break;
    }
    // Position and shift are both model units, so they are added before the conversion to inches.
    const Point2d anchor = Placed(GeomUtil::ToInch(position + shift.rotate(angle)));
    const double written =
        height > kLargestUnconvertedHeight ? GeomUtil::ToInch(modelunits::truncate(height)) : height;
    file.Write("1A T 0 P 0 0 0\n");
    file.Format("A %d %s (%f,%f) %f 0 %f 0 0 0 0\n", length, line.c_str(), anchor.x, anchor.y, written,
                angle * modelunits::kDegreesPerRadian);
    return 0;
}

// ---- dazWriter.

dazWriter::dazWriter(const CString& path_, const CString& producer_, bool strokeText)
    : GerberDAZWriter(path_, producer_, strokeText)
{
    filename = path_;
    // The mode is kept in the flag and not read again from the settings, so the flag decides once
    // the writer exists.
    writeFinal = GetGlobalSettings()->GetDAZApplyTransform();
    panelOrigAtCentre = !writeFinal;
}

// Returns the filename member instead of the path kept by the base class, so a name set later is
// the one opened.
const char* dazWriter::OutputPath() const { return filename.GetString(); }

std::string dazWriter::LabelOf(const char* name) const
{
    std::string label = writertext::OneLine(name);
    if (GetGlobalSettings()->GetIncludePanelPartName())
        return label;
    static const std::string kWord = "Panel ";
    // The search goes on from the place of the removal, so "Panel Panel 3" becomes "3" and "Main
    // Panel 3" becomes "Main 3".
    for (std::size_t at = label.find(kWord); at != std::string::npos; at = label.find(kWord, at))
        label.erase(at, kWord.size());
    return label;
}

bool dazWriter::LimitsLongLines() const { return GetGlobalSettings()->GetDAZLimit(); }

// Splines are cut ("C") or plotted ("P"), nothing else.
void dazWriter::WriteRecordLine(char shape, int cutFlag, const char* kind, int edgeCode)
{
    // A spline whose kind is null or does not start with 'c' gets 'P', where a polyline could get
    // 'R'.
    const char type = shape == 'S' ? (kind != nullptr && kind[0] == 'c' ? 'C' : 'P') : PolylineType(kind);
    file.Format("1A %c %d %c %d 0 0\n", shape, cutFlag, type, edgeCode);
}

// Turned about the pattern's own origin first, then moved. With origin (10, 0) and half a turn,
// (1, 0) goes to (-1, 0) and then to (9, 0); moving first would swing the panel about the layout's
// origin.
Point2d dazWriter::Placed(Point2d inches) const { return writeFinal ? inches.rotate(angleRad) + originInch : inches; }

void dazWriter::PatternPlace(Point2d origin, double angle, Point2d& recordOrigin, double& recordAngle)
{
    originInch = GeomUtil::ToInch(origin);
    angleRad = angle * modelunits::kDegree;
    // In write-final mode the points already carry the placement, so the record gets zeros;
    // otherwise a reader would apply it twice.
    recordOrigin = writeFinal ? Point2d(0.0, 0.0) : originInch;
    recordAngle = writeFinal ? 0.0 : angle;
}
