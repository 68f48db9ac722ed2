// The lens foot patch as a cutting pattern: its edges as laid on the surface, turned so
// the foot runs along x, with the seam allowance on the top edge, slide ticks and label.
#include "patches/CLensFootPatch.h"

#include "cutting/panels/Panel2d.h"
#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailSlide.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <memory>
#include <numbers>

namespace {

// Slide ticks run 25 mm up from the foot; the label stands 25 mm before the foot's
// end and 5 mm above it.
constexpr double kSlideTick = 2500.0;
const Point2d kLabelOffset(-2500.0, 500.0);
// A slide's vertical probe reaches this far above and below its place.
constexpr double kProbe = 1e6;

// The points are taken by value, so callers can pass a braced pair and the writer still gets a
// plain array.
void WriteLine(panelWriter& writer, char* layer, int code1, std::vector<Point2d> points, bool reverse)
{
    writer.WritePolyLine(layer, code1, 0, points.data(), static_cast<int>(points.size()), reverse);
}

} // namespace

Point2d CLensFootPatch::Write(panelWriter& writer, Point2d pos, int material)
{
    // A negative material stands for any material. Every path returns pos unchanged, so the caller
    // cannot tell from it whether a piece was written.
    if (!m_active || (material >= 0 && material != m_material) || m_sail == nullptr)
        return pos;
    const GlobalSettings* settings = GetGlobalSettings();
    int nCurves = 0;
    int perCurve = 0;
    std::vector<Point2d> bottom = GetBottomCurvePoints(nCurves, perCurve, true);
    std::vector<Point2d> top = GetTopCurvePoints(nCurves, perCurve, true);
    // Duplicates go before the size check, because an edge of many equal points would otherwise
    // pass it and give the foot no direction.
    GeomUtil::RemoveDuplicates(bottom, 1.0);
    GeomUtil::RemoveDuplicates(top, 1.0);
    // Edges collapsed to a point make no piece to cut.
    if (bottom.size() < 2 || top.size() < 2)
        return pos;

    // Turning by minus the foot's own angle lays its chord along x: a foot from (0, 0) to (3000,
    // 3000) has an angle of 45 degrees and ends near (4243, 0).
    const double angle = (bottom.back() - bottom.front()).get_angle();
    GeomUtil::RotateAbout(bottom.data(), static_cast<int>(bottom.size()), Point2d(0.0, 0.0), -angle);
    GeomUtil::RotateAbout(top.data(), static_cast<int>(top.size()), Point2d(0.0, 0.0), -angle);
    const bool flipped = settings != nullptr && settings->GetFlipped();
    if (flipped) {
        GeomUtil::flipx(bottom.data(), static_cast<int>(bottom.size()));
        GeomUtil::flipx(top.data(), static_cast<int>(top.size()));
    }
    // This end of the foot becomes (0, 0); the label goes by the other end.
    const Point2d reference = flipped ? bottom.back() : bottom.front();
    for (Point2d& p : bottom)
        p = p - reference;
    for (Point2d& p : top)
        p = p - reference;
    // Starting from 0 keeps the foot's level within the range, which is measured before the seam
    // allowance changes the top edge.
    double ymin = 0.0;
    double ymax = 0.0;
    for (const std::vector<Point2d>* edge : {&bottom, &top})
        for (const Point2d& p : *edge) {
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }

    // Keeps the top edge as it was before the allowance; it stays empty when there is no seam, and
    // then no seam line is plotted.
    std::vector<Point2d> plotLine;
    if (m_seamWidth > 0) {
        plotLine = top;
        int n = 0;
        std::unique_ptr<Point2d[]> cut(Panel2d::ExtendCutPoints(top.data(), static_cast<int>(top.size()), bottom.front(),
                                                                 bottom.back(), m_seamWidth, n, false));
        // If no usable cut line comes back, the top edge is cut without an allowance.
        if (cut != nullptr && n >= 2)
            top.assign(cut.get(), cut.get() + n);
    }

    const Point3i tack = m_sail->GetOrigin(MAST_MAX_BEND);
    writertext::CText name("LensFoot");
    // The early returns all come before this call, so a started pattern always reaches EndPattern.
    // The writer is given the removed angle in degrees.
    writer.StartPattern(pos + Point2d(tack.x, tack.z), angle * 180.0 / std::numbers::pi, name.get(), Point2d(ymin, ymax));
    writertext::CText cut("cut");
    // The outline closes in this order: along the foot, up the far side, back along the top and
    // down the near side, the last two with reverse set because their points are stored the other
    // way.
    WriteLine(writer, cut.get(), 1, bottom, false);
    WriteLine(writer, cut.get(), 1, {bottom.back(), top.back()}, false);
    WriteLine(writer, cut.get(), 1, top, true);
    WriteLine(writer, cut.get(), 1, {bottom.front(), top.front()}, true);
    writer.EndOutline();

    // Both settings must be on for the plot layer; otherwise the seam line, slide ticks and label
    // go to ref.
    const bool plotBoth = settings != nullptr && settings->GetPlotSeams() && settings->GetPlotSeamsTemp();
    const std::string layer = plotBoth ? "plot" : "ref";
    writertext::CText plot(layer);
    if ((writer.GetCanPlotReferenceLines() || plotBoth) && plotLine.size() >= 2)
        WriteLine(writer, plot.get(), 0, plotLine, false);

    for (double s : m_sail->GetFootSlides().GetSlidePositions()) {
        // s runs from 0 at the top edge's first point to 1 at its last; between x = 0 and x =
        // 4000, s = 0.25 gives x = 1000. The vertical through q then finds the foot, and a slide
        // whose vertical misses it gets no tick.
        const Point2d q = top.front() * (1.0 - s) + top.back() * s;
        Point2d at;
        if (GeomUtil::PolylineLineIntersect(bottom.data(), static_cast<int>(bottom.size()), q - Point2d(0.0, kProbe),
                                            q + Point2d(0.0, kProbe), at))
            WriteLine(writer, plot.get(), 0, {at, at + Point2d(0.0, kSlideTick)}, false);
    }

    if (settings != nullptr && settings->GetPlotPanelText()) {
        const Point2d at = (flipped ? bottom.front() : bottom.back()) + kLabelOffset;
        writertext::WriteText(writer, layer, "label", "LF", at, 0.0, settings->GetDAZTextHeight());
    }
    writer.EndPattern();
    return pos;
}
