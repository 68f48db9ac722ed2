// The layered DXF cutting file and its Essecci dialect.
#include "output/writers/dxfWriter.h"

#include "geometry/ModelRounding.h"
#include "output/writers/detail/LineKind.h"
#include "output/writers/detail/PanelStack.h"
#include "output/writers/detail/WriterText.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {

// Aligned panels are stacked this many output units apart.
constexpr double kDxfStackGap = 4.0;
// Heights up to this many model units are taken as given in output units.
constexpr double kDxfLargestUnconvertedHeight = 10.0;

// The index selects the style in StyleOfLine and is used there as an array index by the Essecci
// dialect, so it must stay within 0 to 2. Every kind other than Cut and Plot falls to 2.
int KindIndex(const char* kind)
{
    switch (linekind::Of(kind)) {
    case linekind::Kind::Cut:
        return 0;
    case linekind::Kind::Plot:
        return 1;
    default:
        return 2;
    }
}

} // namespace

dxfWriter::dxfWriter(const CString& path, const CString& comment_, bool strokeText)
    : panelWriter(strokeText, ".dxf", false), comment(comment_)
{
    filename = path;
}

dxfWriter::~dxfWriter() = default;

const char* dxfWriter::WriterName() const { return "DXFWriter"; }

void dxfWriter::WriteLayerTable()
{
    // DXF is a run of line pairs, a group code and then its value. In a layer entry, 2 is the
    // name, 70 the flags, 62 the colour and 6 the line type. A line too many or too few shifts
    // every pair after it.
    file.Write("0\nLAYER\n2\n1\n70\n64\n62\n1\n6\nCONTINUOUS\n");
    file.Write("0\nLAYER\n2\n2\n70\n64\n62\n1\n6\nCONTINUOUS\n");
}

// Layer 3 of the other lines has no table entry; readers make it as they meet it.
dxfWriter::LineStyle dxfWriter::StyleOfLine(int kind) const
{
    // Cut gives layer 1 with colour 0, plot gives layer 2 with colour 1, and the other lines give
    // layer 3 with colour 2. The vertices repeat the layer number.
    return LineStyle{std::to_string(kind + 1), kind, kind + 1};
}

// The same layer and colour as a plot line, with the half-height shift allowed.
dxfWriter::TextStyle dxfWriter::StyleOfText() const { return TextStyle{"2", 1, true}; }

Point2d dxfWriter::ToOutputUnits(Point2d p) const { return GetGlobalSettings()->ToDXFUnits(p); }

double dxfWriter::ToOutputUnits(double v) const { return GetGlobalSettings()->ToDXFUnits(v); }

Point2d dxfWriter::FromOutputUnits(Point2d p) const { return GetGlobalSettings()->FromDXFUnits(p); }

// Turned first and moved second; the other order would turn the offset as well. The angle is held
// in degrees and converted here, and the result is still in model units.
Point2d dxfWriter::Placed(Point2d p) const { return p.rotate(angle * modelunits::kDegree) + offset; }

// Answers 0 whether or not the file opened. The other writing methods test file.IsOpen() instead,
// so after a failed start they do nothing.
int dxfWriter::StartDocument(int)
{
    if (file.Open(filename.GetString())) {
        // The comment must stay on one line, because a line break inside it would be read as the
        // next group code.
        file.Format("999\n%s VeltStudio %s\n", writertext::OneLine(comment.GetString()).c_str(), WriterName());
        file.Write("0\nSECTION\n2\nHEADER\n0\nENDSEC\n");
        file.Write("0\nSECTION\n2\nTABLES\n0\nTABLE\n");
        file.Write("2\nLAYER\n70\n16\n");
        WriteLayerTable();
        file.Write("0\nENDTAB\n0\nENDSEC\n");
        // The BLOCKS section is left open here. Each pattern adds its block to it, and EndDocument
        // closes it.
        file.Write("0\nSECTION\n2\nBLOCKS\n");
    }
    patternCount = 0;
    return 0;
}

int dxfWriter::EndDocument()
{
    if (!file.IsOpen())
        return 0;
    // Closes the BLOCKS section begun in StartDocument, so no pattern may be written after this
    // point.
    file.Write("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
    // The names must match those StartPattern gave. After two patterns, patternCount is 2 and the
    // inserts are Panel1 and Panel2.
    for (int i = 1; i <= patternCount; ++i) {
        file.Write("0\nINSERT\n100\nAcDbBlockReference\n");
        file.Format("2\nPanel%d\n10\n0\n20\n0\n30\n0\n", i);
    }
    file.Write("0\nENDSEC\n0\nEOF\n");
    file.Close();
    return 0;
}

int dxfWriter::SetOffset(Point2d) { return 1; }

int dxfWriter::StartPattern(Point2d origin, double angle_, char*, Point2d yRange)
{
    if (!file.IsOpen())
        return 0;
    // Counted only once the file is known to be open, so the inserts never name a block that was
    // not written.
    const int n = ++patternCount;
    if (GetGlobalSettings()->GetDXFAlignedOutput()) {
        angle = 0.0;
        // maxY is the top of the previous panel in output units, while the offset is in model
        // units, hence the conversion back. A previous top of 30 asks for the next panel from 34.
        // The extents are reset only after this use.
        offset = panelstack::NextOffset(FromOutputUnits(Point2d(0.0, maxY + kDxfStackGap)), yRange);
        maxX = 0.0;
        maxY = 0.0;
    } else {
        offset = origin;
        angle = angle_;
    }
    // No handle (group 5) on the block or its end: the file declares no handle seed,
    // so a reader numbers the INSERTs from its own start and a numbered block would
    // collide with them; a strict reader then drops the colliding panels.
    file.Write("0\nBLOCK\n");
    file.Write("100\nAcDbEntity\n8\n1\n100\nAcDbBlockBegin\n");
    file.Write("10\n0\n20\n0\n30\n0\n");
    file.Format("2\nPanel%d\n70\n0\n3\nPanel%d\n", n, n);
    return 0;
}

int dxfWriter::EndPattern()
{
    if (file.IsOpen())
        file.Write("0\nENDBLK\n100\nAcDbBlockEnd\n");
    return 0;
}

int dxfWriter::WritePolyLine(char* kind, int, int, Point2d* points, int count, bool reverse)
{
    if (!file.IsOpen())
        return 0;
    const LineStyle style = StyleOfLine(KindIndex(kind));
    // Group 66 with value 1 announces that vertices follow; the SEQEND below ends them and is
    // written even when there are no points.
    file.Format("0\nPOLYLINE\n8\n%s\n62\n%d\n66\n1\n6\nCONTINUOUS\n", style.layer.c_str(), style.colour);
    for (int i = 0; points != nullptr && i < count; ++i) {
        // With reverse and four points the order is 3, 2, 1, 0. Placing comes before the unit
        // change because offset is in model units.
        const Point2d q = ToOutputUnits(Placed(points[reverse ? count - 1 - i : i]));
        file.Format("0\nVERTEX\n8\n%d\n10\n%.4f\n20\n%.4f\n", style.vertexLayer, q.x, q.y);
        // The extents are kept in output units, as the next StartPattern expects. They start from
        // 0 and only polylines raise them; texts do not count.
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    file.Write("0\nSEQEND\n");
    return 0;
}

int dxfWriter::WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse)
{
    // The qualified name calls this class's version even if a derived class overrides
    // WritePolyLine.
    return dxfWriter::WritePolyLine(kind, cutFlag, edgeCode, points, count, reverse);
}

int dxfWriter::WriteNativeString(char*, char* text, Point2d position, double textAngle, double height)
{
    if (!file.IsOpen())
        return 0;
    const TextStyle style = StyleOfText();
    Point2d shift(0.0, 0.0);
    const int numberStyle = static_cast<int>(GetGlobalSettings()->GetDAZNumberStyle());
    // Moves the anchor down by half the text height, along the text's own upright direction. A
    // height of 12 at angle 0 gives a shift of (0, 6), which is subtracted below.
    if (style.justified && (numberStyle == 1 || numberStyle == 2))
        shift = Point2d(0.0, height / 2.0).rotate(textAngle);
    const Point2d anchor = ToOutputUnits(Placed(position) - shift);
    const double written = height > kDxfLargestUnconvertedHeight ? ToOutputUnits(height) : height;
    file.Format("0\nTEXT\n8\n%s\n62\n%d\n", style.layer.c_str(), style.colour);
    // The text's angle comes in radians and the pattern's in degrees, so only the first is
    // converted. A quarter turn in a pattern turned by 30 is written as 120. With aligned output
    // the pattern's share is 0.
    file.Format("10\n%.4f\n20\n%.4f\n40\n%.4f\n50\n%.4f\n", anchor.x, anchor.y, written,
                textAngle * modelunits::kDegreesPerRadian + angle);
    file.Format("1\n%s\n", writertext::OneLine(text).c_str());
    return 0;
}

// ---- Essecci.

EssecciDXFWriter::EssecciDXFWriter(const CString& path, const CString& comment, bool strokeText)
    : dxfWriter(path, comment, strokeText)
{
}

const char* EssecciDXFWriter::WriterName() const { return "EssecciDXFWriter"; }

void EssecciDXFWriter::WriteLayerTable()
{
    // The names and colours of CUT, PLOT and PLOT2 must agree with those StyleOfLine and
    // StyleOfText use; change them together.
    file.Write("0\nLAYER\n2\n0\n70\n64\n62\n0\n6\nCONTINUOUS\n");
    file.Write("0\nLAYER\n2\nCUT\n70\n64\n62\n1\n6\nCONTINUOUS\n");
    file.Write("0\nLAYER\n2\nPLOT\n70\n64\n62\n5\n6\nCONTINUOUS\n");
    file.Write("0\nLAYER\n2\nPLOT2\n70\n64\n62\n96\n6\nCONTINUOUS\n");
}

// The vertices carry the colour plus one as a numeric layer, as the tables expect.
EssecciDXFWriter::LineStyle EssecciDXFWriter::StyleOfLine(int kind) const
{
    // Both arrays are indexed by KindIndex's result without a check, so they need an entry for
    // each of 0, 1 and 2. Kind 1 gives PLOT, colour 5 and vertex layer 6.
    static const char* const kLayers[] = {"CUT", "PLOT", "PLOT2"};
    static const int kColours[] = {1, 5, 96};
    return LineStyle{kLayers[kind], kColours[kind], kColours[kind] + 1};
}

EssecciDXFWriter::TextStyle EssecciDXFWriter::StyleOfText() const { return TextStyle{"PLOT2", 96, false}; }

// The three conversions must use the same unit: StartPattern turns extents measured through
// ToOutputUnits back with FromOutputUnits, and a mismatch would misplace stacked panels.
Point2d EssecciDXFWriter::ToOutputUnits(Point2d p) const { return GetGlobalSettings()->ToUiUnits(p); }

double EssecciDXFWriter::ToOutputUnits(double v) const { return GetGlobalSettings()->ToUiUnits(v); }

Point2d EssecciDXFWriter::FromOutputUnits(Point2d p) const { return GetGlobalSettings()->FromUiUnits(p); }
