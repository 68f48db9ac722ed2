// uc pen-plotter and cutter command files.
#include "output/writers/ucWriter.h"

#include "geometry/GeomUtil.h"
#include "output/writers/detail/WriterText.h"
#include "settings/LibQuorrbase.h"

#include <climits>
#include <cmath>

namespace {

// The plotter's whole units, truncated toward zero. A product that is not a number or
// lies beyond the int range comes out as INT_MIN, the value the cutters have always
// been sent for it, never as undefined behaviour.
int PlotterUnits(double v)
{
    // The bounds are exclusive and one beyond the int range, since truncation brings 2147483647.9
    // back to 2147483647. A value that is not a number fails both comparisons, so the negated test
    // catches it too.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

ucWriter::ucWriter(const CString& path_, const CString& comment_, double xScale_, double yScale_, bool strokeText)
    : panelWriter(strokeText, ".uc", true), comment(comment_), path(path_), xScale(xScale_), yScale(yScale_),
      settings(GetGlobalSettings())
{
}

ucWriter::~ucWriter() = default;

int ucWriter::StartDocument(int)
{
    // No file is opened yet, as each panel opens its own. The stem must be set before the first
    // StartPattern, which builds the file name from it.
    stem = writertext::WithoutExtension(path.GetString(), ".uc");
    return 0;
}

int ucWriter::EndDocument()
{
    // Closes the file of a last panel that had no EndPattern.
    file.Close();
    return 0;
}

int ucWriter::SetOffset(Point2d offset_)
{
    offset = offset_;
    return 1;
}

int ucWriter::StartPattern(Point2d, double, char* name, Point2d)
{
    // A panel left without its EndPattern is complete as far as it went.
    file.Close();
    // With the path out.uc and a panel named A/1 this gives out_A-1.uc.
    const std::string panelPath = stem + "_" + writertext::FileLabel(name, '-', false) + ".uc";
    if (!file.Open(panelPath.c_str()))
        return 0;
    // Reset for each panel, so the first fibre in every file gets its Interrupt even if its group
    // equals the last one of the panel before.
    inFibres = false;
    file.Write("start_plot\n");
    file.Format("/* Xscale: %.1f Yscale: %.1f */\n", xScale, yScale);
    return 0;
}

int ucWriter::EndPattern()
{
    if (!file.IsOpen())
        return 0;
    file.Write("0 penup\n0 0 acut\nend_plot\n");
    file.Close();
    return 0;
}

const char* ucWriter::PenOf(const char* kind) const
{
    // Only the first letter counts. Cut lines use pen 0, or 1 when cutAsPlot is set; noDetails
    // suppresses plot lines. A null or empty kind, like any other letter, gives no pen and the
    // line is skipped.
    switch (kind != nullptr ? kind[0] : '\0') {
    case 'c':
        return cutAsPlot ? "1" : "0";
    case 'f':
        return "0";
    case 'p':
        return noDetails ? nullptr : "1";
    default:
        return nullptr;
    }
}

void ucWriter::WritePoint(Point2d p)
{
    // The offset is in model units, so it is subtracted before the conversion to inches. At a
    // scale of 1000, 1.2345 inches becomes 1234.5 and is written as 1234.
    const Point2d q = GeomUtil::ToInch(p - offset);
    file.Format("%d %d acut\n", PlotterUnits(q.x * xScale), PlotterUnits(yScale * q.y));
}

int ucWriter::WritePolyLine(char* kind, int, int, Point2d* points, int count, bool reverse)
{
    const char* pen = PenOf(kind);
    // Fewer than two points make no stroke, so nothing is written for them.
    if (pen == nullptr || points == nullptr || count < 2 || !file.IsOpen())
        return 0;
    // The pen travels to the first point while still up and is lowered only there; lowering it
    // earlier would draw the approach. With reverse and three points the order is 2, then 1 and 0.
    WritePoint(points[reverse ? count - 1 : 0]);
    file.Format("%s pendown\n", pen);
    for (int i = 1; i < count; ++i)
        WritePoint(points[reverse ? count - 1 - i : i]);
    file.Format("%s penup\n", pen);
    return 0;
}

int ucWriter::WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse)
{
    return ucWriter::WritePolyLine(kind, cutFlag, edgeCode, points, count, reverse);
}

int ucWriter::WritePolyLineFiber(char*, int cutFlag, bool reverse, Point2d* points, int count, int group)
{
    if (noFibers)
        return 0;
    // Groups 5, 5, 6 give two Interrupts, before the first and the third path. The inFibres test
    // is needed because lastGroup starts at 0, and a first fibre of group 0 would otherwise get
    // none.
    if (!inFibres || group != lastGroup) {
        file.Write("Interrupt\n");
        inFibres = true;
    }
    lastGroup = group;
    // WritePolyLine takes a modifiable char*, which a string literal cannot supply. The letter f
    // makes PenOf choose pen 0 whatever kind the caller passed.
    char fibre[] = "f";
    return ucWriter::WritePolyLine(fibre, cutFlag, 0, points, count, reverse);
}

// Texts passed here are dropped; the answer is the same 0 as for a line that is skipped.
int ucWriter::WriteNativeString(char*, char*, Point2d, double, double) { return 0; }
