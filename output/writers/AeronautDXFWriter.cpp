// The block DXF cutting file of the Aeronaut dialect, which the other block dialects
// share.
#include "output/writers/AeronautDXFWriter.h"

#include "geometry/ModelRounding.h"
#include "output/writers/detail/LineKind.h"
#include "output/writers/detail/PanelStack.h"
#include "output/writers/detail/WriterText.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {

// Aligned panels are stacked this many DXF units apart.
constexpr double kStackGap = 60.0;
// Fibre paths keep a point only this far (model units) from the last one kept.
constexpr double kFibreStep = 5000.0;
constexpr int kTextLayer = 19;
constexpr int kTextColour = 3;
constexpr int kFibreLayerBase = 1000;
constexpr int kFibreColourBase = 10;

// Keeps the first point and each point more than a step from the last one kept; the
// last point is kept too, in place of the last one kept when that lies within a step.
template <class P>
std::vector<P> Thinned(const std::vector<P>& points)
{
    std::vector<P> kept{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        if ((points[i] - kept.back()).norm() > kFibreStep)
            kept.push_back(points[i]);
    }
    if ((points.back() - kept.back()).norm() > kFibreStep)
        kept.push_back(points.back());
    else
        kept.back() = points.back();
    return kept;
}

template <class P>
std::vector<P> InWritingOrder(const P* points, int count, bool reverse)
{
    std::vector<P> out(points, points + count);
    if (reverse)
        std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

AeronautDXFWriter::AeronautDXFWriter(const CString& path, const CString& comment_, bool strokeText)
    : panelWriter(strokeText, ".dxf", false), comment(comment_), settings(GetGlobalSettings())
{
    filename = path;
}

AeronautDXFWriter::~AeronautDXFWriter() = default;

int AeronautDXFWriter::KindCode(const char* kind)
{
    switch (linekind::Of(kind)) {
    case linekind::Kind::Cut:
        return 1;
    case linekind::Kind::Plot:
        return 8;
    default:
        return 2;
    }
}

AeronautDXFWriter::LineStyle AeronautDXFWriter::StyleOfLine(const char* kind) const
{
    const int code = KindCode(kind);
    return LineStyle{std::to_string(code), code, code == 1};
}

std::string AeronautDXFWriter::TextOf(const char*, const char* text) const { return writertext::OneLine(text); }

bool AeronautDXFWriter::AlignsPanels() const
{
    return settings->GetDXFAlignedOutput() && !GetFiberPanelMoldOutput();
}

Point3d AeronautDXFWriter::Placed(Point2d p) const
{
    const Point2d q = settings->ToDXFUnits(p.rotate(angle * modelunits::kDegree) + offset);
    return Point3d(q.x, q.y, 0.0);
}

// The model's depth (y) stays out of the turn and the placement; the result is
// rounded to whole model units before it is converted.
Point3d AeronautDXFWriter::Placed(const Point3d& p) const
{
    Point3d q = p.rotateY(angle * modelunits::kDegree);
    q.x += offset.x;
    q.z += offset.y;
    return settings->ToDXFUnits(Point3i(q));
}

int AeronautDXFWriter::StartDocument(int)
{
    blockRefs.clear();
    if (file.Open(filename.GetString()))
        file.Write("0\nSECTION\n2\nBLOCKS\n");
    patternCount = 0;
    return 0;
}

int AeronautDXFWriter::EndDocument()
{
    if (!file.IsOpen())
        return 0;
    file.Write("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
    for (const BlockRef& ref : blockRefs) {
        file.Write("0\nINSERT\n");
        file.Format("2\n%s\n8\n%d\n10\n0\n20\n0\n30\n0\n", ref.name.GetString(), ref.layer);
    }
    file.Write("0\nENDSEC\n0\nEOF\n");
    file.Close();
    return 0;
}

int AeronautDXFWriter::SetOffset(Point2d) { return 1; }

void AeronautDXFWriter::OpenBlock()
{
    const int n = ++patternCount;
    file.Format("0\nBLOCK\n2\nPanel%d\n10\n0\n20\n0\n30\n0\n70\n0\n", n);
    CString name;
    name.Format("Panel%d", n);
    blockRefs.push_back(BlockRef{name, 0});
}

int AeronautDXFWriter::StartPattern(Point2d origin, double angle_, char*, Point2d yRange)
{
    if (!file.IsOpen())
        return 0;
    if (AlignsPanels()) {
        angle = 0.0;
        offset = panelstack::NextOffset(settings->FromDXFUnits(Point2d(0.0, maxY + kStackGap)), yRange);
        maxX = 0.0;
        maxY = 0.0;
    } else {
        offset = origin;
        angle = angle_;
    }
    OpenBlock();
    outlineOpen = false;
    return 0;
}

// The outline is closed once: a second end would leave a SEQEND with no polyline to
// close, and a cut line after the end starts a new outline instead of adding vertices
// past the SEQEND.
int AeronautDXFWriter::EndOutline()
{
    if (file.IsOpen() && outlineOpen)
        file.Write("0\nSEQEND\n");
    outlineOpen = false;
    return 1;
}

// An outline the caller left open is closed with its block: a polyline without its
// SEQEND swallows whatever follows it.
int AeronautDXFWriter::EndPattern()
{
    EndOutline();
    file.Write("0\nENDBLK\n");
    return 0;
}

// A closed 3D outline carries one flag value, 3D and closed together: a reader keeps
// only the last of two flag tags and would lose the depth.
void AeronautDXFWriter::WriteLine(const LineStyle& style, const std::vector<Point3d>& points, bool is3d)
{
    const bool continues = style.outline && outlineOpen;
    if (!continues) {
        file.Format("0\nPOLYLINE\n8\n%s\n62\n%d\n66\n1\n6\nCONTINUOUS\n", style.layer.c_str(), style.colour);
        if (is3d)
            file.Write(style.outline ? "70\n9\n" : "70\n8\n");
        else if (style.outline)
            file.Write("70\n1\n");
    }
    for (std::size_t i = continues ? 1 : 0; i < points.size(); ++i) {
        const Point3d& q = points[i];
        file.Format("0\nVERTEX\n8\n%s\n10\n%.4f\n20\n%.4f\n", style.layer.c_str(), q.x, is3d ? q.z : q.y);
        if (is3d)
            file.Format("30\n%.4f\n", q.y);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    if (style.outline)
        outlineOpen = true;
    else
        file.Write("0\nSEQEND\n");
}

int AeronautDXFWriter::WritePolyLine(char* kind, int, int, Point2d* points, int count, bool reverse)
{
    if (!file.IsOpen() || points == nullptr || count < 2)
        return 0;
    std::vector<Point3d> placed;
    for (const Point2d& p : InWritingOrder(points, count, reverse))
        placed.push_back(Placed(p));
    WriteLine(StyleOfLine(kind), placed, false);
    return 0;
}

int AeronautDXFWriter::WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count,
                                       bool reverse)
{
    return AeronautDXFWriter::WritePolyLine(kind, cutFlag, edgeCode, points, count, reverse);
}

int AeronautDXFWriter::WritePolyLine3d(char* kind, int, int, Point3i* points, int count, bool reverse)
{
    if (!file.IsOpen() || points == nullptr || count < 2)
        return 0;
    std::vector<Point3d> placed;
    for (const Point3i& p : InWritingOrder(points, count, reverse))
        placed.push_back(Placed(Point3d(p)));
    WriteLine(StyleOfLine(kind), placed, true);
    return 0;
}

void AeronautDXFWriter::WriteFibre(int group, const std::vector<Point3d>& points, bool is3d)
{
    const int layer = group + kFibreLayerBase;
    file.Format("0\nPOLYLINE\n8\n%d\n62\n%d\n66\n1\n6\nCONTINUOUS\n", layer, group + kFibreColourBase);
    if (is3d)
        file.Write("70\n8\n");
    for (const Point3d& q : points) {
        file.Format("0\nVERTEX\n8\n%d\n10\n%.4f\n20\n%.4f\n", layer, q.x, is3d ? q.z : q.y);
        if (is3d)
            file.Format("30\n%.4f\n", q.y);
    }
    file.Write("0\nSEQEND\n");
}

int AeronautDXFWriter::WritePolyLineFiber(char*, int, bool, Point2d* points, int count, int group)
{
    if (!file.IsOpen() || noFibers || points == nullptr || count < 2)
        return 0;
    std::vector<Point3d> placed;
    for (const Point2d& p : Thinned(std::vector<Point2d>(points, points + count)))
        placed.push_back(Placed(p));
    WriteFibre(group, placed, false);
    return 0;
}

int AeronautDXFWriter::WritePolyLineFiber3d(char*, int, bool, Point3d* points, int count, int group)
{
    if (!file.IsOpen() || noFibers || points == nullptr || count < 2)
        return 0;
    std::vector<Point3d> placed;
    for (const Point3d& p : Thinned(std::vector<Point3d>(points, points + count)))
        placed.push_back(Placed(p));
    WriteFibre(group, placed, true);
    return 0;
}

int AeronautDXFWriter::WriteNativeString(char* kind, char* text, Point2d position, double textAngle, double height)
{
    if (!file.IsOpen())
        return 0;
    const Point3d anchor = Placed(position);
    file.Format("0\nTEXT\n8\n%d\n62\n%d\n", kTextLayer, kTextColour);
    file.Format("10\n%.4f\n20\n%.4f\n40\n%.4f\n50\n%.4f\n", anchor.x, anchor.y, settings->ToDXFUnits(height),
                textAngle * modelunits::kDegreesPerRadian + angle);
    file.Format("1\n%s\n", TextOf(kind, text).c_str());
    return 0;
}
