// A window piece drawn as a preview and written as a cutting pattern.
#include "patches/SailWindowPanel.h"

#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "platform/CString.h"
#include "platform/Dc.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Preview margins in pixels: 10 left and right, 50 above and below.
constexpr int kSideMargin = 20;
constexpr int kTopBottomMargin = 100;
// The label stands this far (25 mm) inside the first corner.
constexpr double kLabelInset = 2500.0;

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Rounding away from zero
// instead would shift pixels on one side of the origin against those on the other.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The direction of d in [0, 2 pi).
double DirectionAngle(Point2d d)
{
    // atan2 answers in (-pi, pi], so the next line lifts negative angles by a full turn: d = (0,
    // -1) gives -pi/2 and becomes 3 pi/2.
    const double a = std::atan2(d.y, d.x);
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

} // namespace

// The parameter origin hides the member of that name; here it is a place in screen pixels, not the
// window's place on the sail.
void SailWindowPanel::Draw(CDC* dc, int width, int height, Point2i origin, double scale)
{
    if (dc == nullptr)
        return;
    bool any = false;
    for (const SailWindowPanelEdge& edge : edges)
        any = any || !edge.points2d.empty();
    if (!any)
        return;
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    GetBoundingBox(min, max);
    const double spanX = max.x - min.x;
    const double spanY = max.y - min.y;
    // A window flat in one direction is fitted by the other.
    double fit = 0.0;
    // The tighter direction decides: a 1000 x 4000 box in 220 x 300 pixels gives min(200 / 1000,
    // 200 / 4000) = 0.05.
    if (spanX > 0.0 && spanY > 0.0)
        fit = std::min((width - kSideMargin) / spanX, (height - kTopBottomMargin) / spanY);
    else if (spanX > 0.0)
        fit = (width - kSideMargin) / spanX;
    else if (spanY > 0.0)
        fit = (height - kTopBottomMargin) / spanY;
    const double f = scale * fit;
    // Puts the box's smallest x 10 pixels right of origin.x: with min.x = 100, f = 0.5 and
    // origin.x = 0, left is -40 and that point draws at 50 - 40 = 10.
    const int left = origin.x - Round(min.x * f) + kSideMargin / 2;
    // Screen y runs downwards, so draw subtracts y from this line. The box's mid height lands on
    // half the given height whatever the scale: for height 300, 200 / 2 + 50 = 150.
    const int middle = origin.y + Round((spanY / 2.0 + min.y) * f) + (height - kTopBottomMargin) / 2 +
                       kTopBottomMargin / 2;
    const auto draw = [&](const std::vector<Point2d>& points) {
        if (points.empty())
            return;
        std::vector<POINT> screen;
        for (const Point2d& p : points)
            screen.push_back(POINT{Round(p.x * f) + left, middle - Round(p.y * f)});
        dc->Polyline(screen.data(), static_cast<int>(screen.size()));
    };
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* previous = dc->SelectObject(&black);
    for (const SailWindowPanelEdge& edge : edges) {
        dc->SelectObject(&black);
        draw(edge.points2d);
        dc->SelectObject(&red);
        draw(edge.points2dSecond);
    }
    // The pens are destroyed on leaving this method, and GDI requires that a pen is not selected
    // in a device context by then.
    dc->SelectObject(previous);
}

void SailWindowPanel::Write(panelWriter& writer, int index, Point2d offset)
{
    if (!CheckValidEdges())
        return;
    CString name;
    name.Format("Window %d", index + 1);
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    GetBoundingBox(min, max);
    writertext::CText pattern(std::string(name.GetString()).substr(0, 50));
    // The last argument is not a position: it carries the outline's lowest and highest y as a
    // pair.
    writer.StartPattern(offset + Point2d(origin.x, origin.z), alignmentAngle * 180.0 / std::numbers::pi, pattern.get(),
                        Point2d(min.y, max.y));
    writertext::CText cut("cut");
    for (SailWindowPanelEdge& edge : edges)
        if (!edge.points2d.empty())
            writer.WritePolyLine(cut.get(), 1, 0, edge.points2d.data(), static_cast<int>(edge.points2d.size()), false);
    writer.EndOutline();

    const GlobalSettings* settings = GetGlobalSettings();
    const bool plotBoth = settings != nullptr && settings->GetPlotSeams() && settings->GetPlotSeamsTemp();
    const std::string layer = writertext::ReferenceLayerName();
    writertext::CText reference(layer);
    if (writer.GetCanPlotReferenceLines() || plotBoth)
        for (SailWindowPanelEdge& edge : edges)
            if (!edge.points2dSecond.empty())
                writer.WritePolyLine(reference.get(), 0, 0, edge.points2dSecond.data(),
                                     static_cast<int>(edge.points2dSecond.size()), false);
    if (settings != nullptr && settings->GetPlotPanelText()) {
        CString text;
        if (ply)
            text.Format("%s", plyLabel.GetString());
        else
            text.Format("W%d", index + 1);
        // CheckValidEdges has passed, so the first edge exists and has two points. The corner
        // taken is that edge's end, where the second edge begins.
        const std::vector<Point2d>& first = edges.front().points2d;
        const Point2d corner = first.back();
        const Point2d toCentre = GetCentroid() - corner;
        const double distance = toCentre.norm();
        // Scales the way to the centre down to the inset: toCentre (3000, 4000) is 5000 long, so
        // the label moves by half of it, (1500, 2000). A corner lying on the centroid has no
        // direction and takes the label itself.
        const Point2d at = distance > 0.0 ? corner + toCentre * (kLabelInset / distance) : corner;
        writertext::WriteText(writer, layer, "label", std::string(text.GetString()).substr(0, 50), at,
                              DirectionAngle(first.front() - corner), settings->GetDAZTextHeight());
    }
    writer.EndPattern();
}
