// The section parameters drawn as charts on a device context: the parameter curve over
// the luff with its value axis, grid, control points and position labels, the built
// sail's data curve on its own axis, and the edges laid flat. Each plot leaves its
// origin in the V offset and its scales in the plot scales, which the drag of a control
// point (UIEditParam) inverts.
#include "sail/CBasicSail.h"

#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierChainD.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "platform/Dc.h"
#include "platform/NumberText.h"
#include "sail/ParamPlotTicks.h"
#include "sail/details/CSailBatten.h"
#include "sail/detail/UiFactor.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace paramplots {

namespace {
// A picture may be drawn inside another's scope: the ticks stay round until the last ends.
thread_local int roundTicksDepth = 0;
} // namespace

// The constructor and destructor must stay paired, since the depth is a plain count: with two
// nested scopes it reaches 2, drops to 1 when the inner one ends, and On() stays true until the
// outer one goes as well.
RoundPlotTicks::RoundPlotTicks() { ++roundTicksDepth; }
RoundPlotTicks::~RoundPlotTicks() { --roundTicksDepth; }
bool RoundPlotTicks::On() { return roundTicksDepth > 0; }

// Returns pairs of a position on the plot's own scale and the text to show there. The shown
// function turns plot values into displayed ones, so a label may be in other units than its
// position.
std::vector<ValueTick> QuickAxisTicks(double maximum, const std::function<double(double)>& shown)
{
    std::vector<ValueTick> ticks;
    // Written as a negated comparison so that a NaN maximum is turned away together with zero and
    // negative ones; the caller then gets an empty list.
    if (!(maximum > 0.0) || !std::isfinite(maximum))
        return ticks;
    const double top = shown(maximum);
    if (RoundPlotTicks::On() && top > 0.0 && std::isfinite(top)) {
        // Shown values are the plot's in proportion (a length in other units).
        const double step = platform::RoundStep(top / 4.0);
        const int decimals = platform::StepDecimals(step);
        // The small tolerance keeps a top tick whose product lands a hair too high, as 3 * 0.1
        // does against 0.3. Each position is scaled back to the plot: with a maximum of 10 shown
        // as 1000, the label 250 sits at 2.5.
        for (long k = 0; k * step <= top * (1.0 + 1e-9); ++k)
            ticks.push_back({k * step / top * maximum, platform::FixedText(k * step, decimals)});
        return ticks;
    }
    // Counted, not summed: summed steps of a fifth can overshoot the maximum by a
    // rounding and lose the top label.
    constexpr int kSteps = 5;
    for (int k = 0; k <= kSteps; ++k) {
        const double v = k == kSteps ? maximum : k * (maximum / kSteps);
        CString label;
        label.Format("%.2f", shown(v));
        ticks.push_back({v, label.GetString()});
    }
    return ticks;
}

} // namespace paramplots

namespace {

using sailviews::UiFactor;

using P = CSailSection::ParamType_t;

// The degree sign as the Windows Latin-1 byte.
const char kDegreeSign[] = "\xB0";

// The colours are read from the settings each time one of these is built, so a change shows at the
// next drawing. Without a settings object they all stay black.
struct PlotColours {
    COLORREF label = RGB(0, 0, 0);
    COLORREF param = RGB(0, 0, 0);
    COLORREF paramCP = RGB(0, 0, 0);
    COLORREF paramGrid = RGB(0, 0, 0);
    COLORREF data = RGB(0, 0, 0);
    COLORREF dataCP = RGB(0, 0, 0);
    COLORREF dataGrid = RGB(0, 0, 0);
    COLORREF selected = RGB(0, 0, 0);
    PlotColours()
    {
        if (const GlobalSettings* s = GetGlobalSettings()) {
            label = s->GetLabelTextColour().GetRGB();
            param = s->GetParamColour().GetRGB();
            paramCP = s->GetParamCPColour().GetRGB();
            paramGrid = s->GetParamGirdColour().GetRGB();
            data = s->GetDataColour().GetRGB();
            dataCP = s->GetDataCPColour().GetRGB();
            dataGrid = s->GetDataGridColour().GetRGB();
            selected = s->GetSelectPointColour().GetRGB();
        }
    }
};

// Gives an empty string when there are no settings, so labels then appear without a unit.
CString UiUnitName()
{
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr ? s->GetUiUnitStr() : CString();
}

// The plot's font, 8 point "Microsoft Sans Serif" at weight 600.
void MakePlotFont(CFont& font, CDC* dc)
{
    LOGFONT lf{};
    // CreatePointFontIndirect takes the height in tenths of a point, so 80 means 8 points and not
    // 80 pixels.
    lf.lfHeight = 80;
    lf.lfWeight = 600;
    // Copies at most one character less than the field holds; the zeroed structure supplies the
    // terminator.
    std::strncpy(lf.lfFaceName, "Microsoft Sans Serif", LF_FACESIZE - 1);
    font.CreatePointFontIndirect(&lf, dc);
}

// The mapping of a plot: the first vertex of a curve and every marker round, further
// vertices truncate.
struct PlotMap {
    // x0 and y0 are the pixel position of the plot's zero point, sx and sy the pixels per unit.
    // The y term is subtracted because device y grows downwards while values grow upwards.
    double x0 = 0.0;
    double y0 = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    // With x0 = 50, y0 = 380, sx = 4 and sy = 30, the point (50, 2) lands on pixel (250, 320).
    POINT Round(const Point3d& p) const { return POINT{roundHalfUp(x0 + p.x * sx), roundHalfUp(y0 - p.y * sy)}; }
    POINT Trunc(const Point3d& p) const
    {
        // Truncates the scaled offset before adding the origin, so the result can differ by a
        // pixel from Round: an offset of 10.7 from x0 = 50 gives 60 here and 61 there.
        return POINT{truncate(x0 + truncate(p.x * sx)), truncate(y0 - truncate(p.y * sy))};
    }
};

// Takes all samples as one run, whatever curve of the chain they belong to. A single point draws
// nothing, as a line needs two; its marker is drawn by the caller.
void Polyline(CDC* dc, const Point3d* pts, int n, const PlotMap& m)
{
    std::vector<POINT> line;
    for (int i = 0; i < n; ++i)
        line.push_back(i == 0 ? m.Round(pts[i]) : m.Trunc(pts[i]));
    if (line.size() >= 2)
        dc->Polyline(line.data(), static_cast<int>(line.size()));
}

// The ticks, grid lines and labels of a value axis (see the three kinds' constants).
struct AxisStyle {
    // All five are horizontal device positions. The tick's direction follows from their order:
    // DrawParam goes from 50 to 44, outwards to the left, while DrawData goes from width - 55 to
    // width - 49, to the right.
    int tickFrom = 0;
    int tickTo = 0;
    int labelX = 0;
    int gridFrom = 0;
    int gridTo = 0;
};

// Ticks at round values from low to high (the values the pixel ticks would span), one
// each 32 to 80 pixels, labelled with only the digits the step needs.
void RoundValueAxis(CDC* dc, double sy, int y0, double low, double high, const CString& units, const AxisStyle& a,
                    CPen* labelPen, CPen* gridPen)
{
    // 80.0 / sy is the value that 80 pixels span, for instance 2 at 40 pixels per unit, and is
    // rounded to a step that reads well.
    const double step = platform::RoundStep(80.0 / sy);
    // A step of zero would leave the loop below without an end, because k * step would never pass
    // high.
    if (step <= 0.0)
        return;
    const int decimals = platform::StepDecimals(step);
    // Starts at the first multiple of the step not below low: for low = -5 and step 2, ceil(-2.5)
    // gives k = -2, so the first tick is -4. The tolerances at both ends keep a tick that misses
    // the limit by a rounding only.
    for (long k = std::lround(std::ceil(low / step - 1e-9)); k * step <= high + 1e-9 * step; ++k) {
        const int y = y0 - roundHalfUp(k * step * sy);
        dc->MoveTo(a.tickFrom, y);
        dc->LineTo(a.tickTo, y);
        // The zero tick gets no grid line. The label pen has to be selected again afterwards,
        // because the next tick is drawn with whatever pen is current.
        if (k != 0) {
            dc->SelectObject(gridPen);
            dc->MoveTo(a.gridFrom, y);
            dc->LineTo(a.gridTo, y);
            dc->SelectObject(labelPen);
        }
        const CString t = CString((platform::FixedText(k * step, decimals) + units.GetString()).c_str());
        // The text starts 8 pixels above the tick, which brings the middle of the small font near
        // the tick's height.
        dc->TextOut(a.labelX, y - 8, t);
    }
}

// Ticks are placed at a fixed pixel spacing first and labelled with the value found there, so the
// labels are seldom round; with round set, only the span is worked out here and RoundValueAxis
// places the ticks.
void ValueAxis(CDC* dc, int height, double ymax, double ylow, double sy, int y0, double range, const CString& units,
               const AxisStyle& a, CPen* labelPen, CPen* gridPen, bool round)
{
    // One division for each 40 pixels of height: 320 gives 8 divisions of 40. The lower limit of 1
    // keeps a plot less than 40 pixels high from dividing by zero in the next line.
    const int nd = std::max(height / 40, 1);
    const int delta = height / nd;
    // The factor 1.5 on the maximum stays whatever the range's factor.
    const int below = -roundHalfUp((1.5 * ymax - range) * nd / range);
    if (round) {
        // Passes on the same span as values: each count of divisions times delta is a pixel
        // distance, and dividing by sy turns it back into plot units. Without negative values the
        // axis starts at 0.
        RoundValueAxis(dc, sy, y0, ylow < 0 ? -(below * delta) / sy : 0.0, ((nd - below) * delta) / sy, units, a,
                       labelPen, gridPen);
        return;
    }
    // Leaves the label pen selected, since both loops draw their next tick without selecting a
    // pen.
    const auto grid = [&](int y) {
        dc->SelectObject(gridPen);
        dc->MoveTo(a.gridFrom, y);
        dc->LineTo(a.gridTo, y);
        dc->SelectObject(labelPen);
    };
    if (ylow < 0) {
        for (int k = 1; k <= below; ++k) {
            const int y = y0 + roundHalfUp(k * delta);
            dc->MoveTo(a.tickFrom, y);
            dc->LineTo(a.tickTo, y);
            CString t;
            // Inverts the scale to find the value at this tick: 40 pixels at 53.33 pixels per unit
            // read as -0.750 below the zero line.
            t.Format("%.3f", -(k * delta) / sy);
            dc->TextOut(a.labelX, y - 8, t);
            grid(y);
        }
    }
    // Starts at 0 so that the zero line has its tick and label, while the grid line there is left
    // out.
    for (int k = 0; k <= nd - below; ++k) {
        const int y = y0 - roundHalfUp(k * delta);
        dc->MoveTo(a.tickFrom, y);
        dc->LineTo(a.tickTo, y);
        if (k > 0)
            grid(y);
        CString t;
        t.Format("%.3f%s", (k * delta) / sy, units.GetString());
        dc->TextOut(a.labelX, y - 8, t);
    }
}

// A plot's text and axis pens: the plot font and the label colour selected, the label
// pen current, all put back when the plot ends.
struct PlotScope {
    // Must live as long as the plot still writes text or axis lines, because the device context
    // refers to the font and pens held here.
    CDC* dc;
    CFont font;
    CPen labelPen;
    CPen gridPen;
    CFont* oldFont = nullptr;
    COLORREF oldText = 0;
    CPen* entryPen = nullptr;
    // The pens are built in the initialiser list, before the body selects the label pen. What was
    // selected before is remembered for the destructor.
    PlotScope(CDC* d, COLORREF label, COLORREF grid) : dc(d), labelPen(PS_SOLID, 1, label), gridPen(PS_DASH, 1, grid)
    {
        MakePlotFont(font, dc);
        oldFont = dc->SelectObject(&font);
        oldText = dc->SetTextColor(label);
        entryPen = dc->SelectObject(&labelPen);
    }
    // This body runs before the members are destroyed, so the scope's own font and pens are out of
    // the device context by the time they are deleted.
    ~PlotScope()
    {
        dc->SetTextColor(oldText);
        dc->SelectObject(oldFont);
        dc->SelectObject(entryPen);
    }
    // A copy would put the earlier font, colour and pen back a second time, at a moment when
    // another plot may have selected its own.
    PlotScope(const PlotScope&) = delete;
    PlotScope& operator=(const PlotScope&) = delete;
    void Axis(int height, double ymax, double ylow, double sy, int y0, double range, const CString& units,
              const AxisStyle& style, bool round)
    {
        ValueAxis(dc, height, ymax, ylow, sy, y0, range, units, style, &labelPen, &gridPen, round);
    }
};

// The extent a plot's scale divides by: a plot of one value (all zero, all alike, or a
// single point) has none, and would scale by infinity; it is drawn over one unit instead.
double Span(double low, double high)
{
    const double span = high - low;
    // The comparison is also false for a NaN span, so that case falls back to 1 as well.
    return span > 0.0 && std::isfinite(span) ? span : 1.0;
}

// Starts from the first point and not from zero, so a curve lying wholly above zero keeps its true
// minimum; callers that want zero in view lower it themselves. With no points all four results are
// 0.
void Range(const Point3d* pts, int n, double& xmin, double& xmax, double& ymin, double& ymax)
{
    xmin = xmax = n > 0 ? pts[0].x : 0.0;
    ymin = ymax = n > 0 ? pts[0].y : 0.0;
    for (int i = 1; i < n; ++i) {
        xmin = std::min(xmin, pts[i].x);
        xmax = std::max(xmax, pts[i].x);
        ymin = std::min(ymin, pts[i].y);
        ymax = std::max(ymax, pts[i].y);
    }
}

// The points through one chain sampled at the step, in the plots' array layout.
std::vector<Point3d> Through(std::vector<Point3d> pts, double step, int& nc, int& np)
{
    // A chain needs two points. With fewer, both counts stay 0 and the drawing methods return at
    // once because nc * np is 0.
    nc = np = 0;
    if (pts.size() < 2)
        return {};
    BezierChainD chain(pts.data(), static_cast<int>(pts.size()));
    // The samples come as nc curves of np points, one after the other. The plots rely on this:
    // pts[i * np] is taken as the control point i and pts[nc * np - 1] as the last one, which
    // makes nc + 1 control points.
    return chain.Sample(&nc, &np, step);
}

template <class Curve, class Map> std::vector<Point3d> SampledUi(Curve& curve, int& nc, int& np, Map map)
{
    // The evaluated array belongs to the caller and is released here; the map picks two of its
    // coordinates and turns them into display units.
    const std::unique_ptr<Point3i[]> pts(curve.Evaluate(&nc, &np, 0.1));
    std::vector<Point3d> out;
    for (int i = 0; pts != nullptr && i < nc * np; ++i)
        out.push_back(map(pts[i]));
    return out;
}

// The real edge in the plane of its chord: from its first point, turned so that the
// chord stands upright, plotted up the edge (along) and across it (sign).
std::vector<Point3d> Upright(const std::vector<Point3i>& P, double u, double sign)
{
    std::vector<Point3d> out;
    if (P.empty())
        return out;
    const Point3i& a = P.front();
    const Point3i& b = P.back();
    // The chord's lean from the vertical. Only x and z enter, so the edge's y does not appear in
    // the result.
    const double angle = std::atan(static_cast<double>(b.x - a.x) / static_cast<double>(b.z - a.z));
    for (const Point3i& p : P) {
        // After the turn the last point has no offset across: for a chord 300 across and 400 up it
        // comes out 500 along and 0 across, before the division by u. The values between are
        // therefore distances from the chord.
        const Point3i r = (p - a).rotateY(-angle);
        out.emplace_back(r.z / u, sign * r.x / u, 0.0);
    }
    return out;
}

} // namespace

// ---- The drawing primitives ---------------------------------------------------------------

void CBasicSail::DrawMarker(CDC* dc, int x, int y, unsigned long colour)
{
    // Brush and pen share the colour, so the outline does not stand out from the fill. Both are
    // locals and have to be deselected before they go out of scope.
    CBrush brush(static_cast<COLORREF>(colour));
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(colour));
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Ellipse(x - 3, y - 3, x + 3, y + 3);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CBasicSail::DrawLabel(CDC* dc, int x, int y, double value, CString suffix)
{
    CString t;
    // Four significant digits, not decimals: 12.3456 becomes 12.35, and 123456 turns into
    // 1.235e+05.
    t.Format("%.4g%s", value, suffix.GetString());
    dc->TextOut(x, y, t);
}

// Draws on the left axis, from samples in the layout that Through returns. Scale and origin are
// settled first, because the axis, the curve, the markers and the pick points all use the same
// mapping.
void CBasicSail::DrawParam(CDC* dc, int width, int height, Point3d* pts, int nc, int np, CString units,
                           bool widenAngles, bool notSections, std::list<selectPoint*>* picks, CPen* pen)
{
    const int T = nc * np;
    if (pts == nullptr || T < 1)
        return;
    const PlotColours colours;
    const double zoom = m_vZoom;
    // The last sample's x, not the largest one, sets the horizontal scale and later decides
    // whether positions are already percentages.
    const double xmax = pts[T - 1].x;
    double xmin = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
    double xtop = 0.0;
    Range(pts, T, xmin, xtop, ymin, ymax);
    // A curve that is zero throughout is given a top of 1, so the axis still has values to show.
    if (ymax == 0.0 && ymin == 0.0)
        ymax = 1.0;
    // Zero is kept in view even when all values are positive, since the control points' stems
    // stand on it.
    const double ylow = std::min(ymin, 0.0);
    // Angle plots reach at least 1, so that a twist of 0.2 degrees does not fill the plot like a
    // large one. Other plots have only the small floor of 0.001.
    if (widenAngles && ymax > 0.0 && ymax < 1.0)
        ymax = 1.0;
    else if (ymax > 0.0)
        ymax = std::max(ymax, 0.001);
    PlotMap m;
    // Leaves 50 pixels free on each side: a width of 500 and xmax = 100 give 4 pixels per unit at
    // zoom 1.
    m.sx = (width - 100) / (xmax != 0.0 ? xmax : 1.0) * zoom;
    // The factor 1.5 keeps the upper third free. With values from 0 to 12 and a height of 360, R
    // is 18, the scale is 20 pixels per unit at zoom and parameter scale 1, and the top value
    // stands 240 pixels high.
    const double R = 1.5 * Span(ylow, ymax);
    m.sy = height / R * zoom * m_paramScale;
    const int x0 = m_vPan.x + 50;
    int y0 = m_vPan.y + height - 20;
    // ylow is negative here, so this raises the zero line to make room below it: -2 at 20 pixels
    // per unit moves it up by 40.
    if (ylow < 0)
        y0 += truncate(m.sy * ylow);
    m.x0 = x0;
    m.y0 = y0;
    m_plotXScale = m.sx;
    m_plotYScale = m.sy;
    m_vOffset = Point2i(x0, y0);

    PlotScope scope(dc, colours.label, colours.paramGrid);
    scope.Axis(height, ymax, ylow, m.sy, y0, R * zoom, units, AxisStyle{50, 44, 10, 50, width - 50},
               paramplots::RoundPlotTicks::On());

    CPen curvePen(PS_SOLID, 1, colours.param);
    CPen* beforeCurve = dc->SelectObject(&curvePen);
    Polyline(dc, pts, T, m);
    // The pen argument only tells the curve to give the pen back afterwards.
    if (pen != nullptr)
        dc->SelectObject(beforeCurve);
    dc->MoveTo(x0, y0);
    dc->LineTo(roundHalfUp(xmax * m.sx + x0), y0);

    const double uiLuff = m_luff / UiFactor();
    // Position labels are percentages of the luff. An x that ends at 100 is one already; otherwise
    // it is a length, so on a luff of 10 units the position 2.5 is labelled 25.
    const double f = xmax == 100.0 ? 1.0 : 100.0 / uiLuff;
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    const auto positionLabel = [&](const Point3d& p, int shift) {
        CString t;
        t.Format("%.4g%s", p.x * f, "");
        if (t.GetLength() > 20)
            t = t.Left(20);
        const POINT s = m.Round(p);
        dc->TextOut(s.x - shift, y0 + 5, t);
    };
    // The index is read as a section number to find the selection, which holds only when each
    // control point stands for a section. Where the points come from battens, notSections prevents
    // that lookup; the bounds test covers an index beyond the sections.
    const auto controlPoint = [&](const Point3d& p, int index, int labelShift) {
        const bool selected = !notSections && index >= 0 && index < static_cast<int>(m_sections.size()) &&
                              m_sections[index]->IsSelected();
        const POINT s = m.Round(p);
        // Without a selection the current pen is merely read, so that putting previous back below
        // works in both cases.
        CPen* previous = selected ? dc->SelectObject(&blue) : dc->GetCurrentPen();
        dc->MoveTo(s.x, s.y);
        dc->LineTo(s.x, y0);
        dc->SelectObject(previous);
        DrawMarker(dc, s.x, s.y, selected ? colours.selected : colours.paramCP);
        // The list receives raw pointers and whoever empties it has to delete them, as DrawCamber
        // does. Each pick holds both the pixel and the plot position.
        if (picks != nullptr)
            picks->push_back(
                new selectPoint(Point2i(s.x, s.y), Point2d(p.x, p.y), 5, index, axis_type{1}, object_type{0}, 0));
        positionLabel(p, labelShift);
    };
    // The end of the chain begins no curve of its own, so the loop below does not reach it; it
    // takes the index nc after the others' 0 to nc - 1.
    controlPoint(pts[T - 1], nc, 9);
    for (int i = 0; i < nc; ++i)
        controlPoint(pts[i * np], i, 5);
}

// Draws on the right axis with a scale of its own, so that it can share the area with a parameter
// curve of quite different units.
void CBasicSail::DrawData(CDC* dc, int width, int height, Point3d* pts, int nc, int np, CString units,
                          std::list<selectPoint*>* picks, CPen* pen)
{
    const int T = nc * np;
    if (pts == nullptr || T < 1)
        return;
    const PlotColours colours;
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
    Range(pts, T, xmin, xmax, ymin, ymax);
    const double ylow = std::min(ymin, 0.0);
    const double R = 1.5 * Span(ylow, ymax);
    PlotMap m;
    m.sy = height / R * m_vZoom * m_dataScale;
    const int yoff = roundHalfUp(m.sy * ylow);
    // Unlike DrawParam, the data's own x extent fills the width. With xmin = 2, xmax = 12 and a
    // width of 600 the scale is 50, xoff is 100, and the first point falls on pixel 50 when
    // neither panned nor zoomed.
    m.sx = (width - 100) / Span(xmin, xmax) * m_vZoom;
    const int xoff = roundHalfUp(xmin * m.sx);
    const int x0 = m_vPan.x + 50 - xoff;
    // yoff is zero or negative, so adding it moves the zero line up until the lowest value rests
    // 20 pixels above the bottom.
    const int y0 = m_vPan.y + height - 20 + yoff;
    m.x0 = x0;
    m.y0 = y0;
    m_plotXScale = m.sx;
    m_plotYScale = m.sy;
    m_vOffset = Point2i(x0, y0);

    PlotScope scope(dc, colours.label, colours.dataGrid);
    scope.Axis(height, ymax, ylow, m.sy, y0, R, units,
               AxisStyle{width - 55, width - 49, width - 50, m_vPan.x + 50, width - 50},
               paramplots::RoundPlotTicks::On());
    CPen* beforeCurve = pen != nullptr ? dc->SelectObject(pen) : nullptr;
    Polyline(dc, pts, T, m);
    if (pen != nullptr)
        dc->SelectObject(beforeCurve);
    const auto marker = [&](const Point3d& p) {
        const POINT s = m.Round(p);
        DrawMarker(dc, s.x, s.y, colours.dataCP);
        // These picks carry the index -1, where those of DrawParam carry the number of their
        // control point.
        if (picks != nullptr)
            picks->push_back(
                new selectPoint(Point2i(s.x, s.y), Point2d(p.x, p.y), 4, -1, axis_type{1}, object_type{0}, 0));
    };
    marker(pts[T - 1]);
    for (int i = 0; i < nc; ++i)
        marker(pts[i * np]);
}

// The shared scale's fit and axis, the first time a scale of (0, 0) is given.
void CBasicSail::FitSharedScale(CDC* dc, int width, int height, Point2d& scale, Point2i& origin, double xmin,
                                double xmax, double ymin, double ymax, const CString& units)
{
    // A scale other than zero means that an earlier curve has fitted it; scale, origin and axis
    // then stay as they are, so the curves can be compared.
    if (scale.x != 0.0)
        return;
    const PlotColours colours;
    const double ylow = std::min(ymin, 0.0);
    // Zero is kept in view along x too, because the axis is drawn at the origin.
    const double xlow = std::min(xmin, 0.0);
    const double R = 1.3 * Span(ylow, ymax);
    scale.y = height / R * m_vZoom * m_dataScale;
    scale.x = (width - 100) / Span(xlow, xmax) * m_vZoom;
    origin = Point2i(50 + m_vPan.x, height - 20 + m_vPan.y);
    m_vOffset = origin;
    origin.y += roundHalfUp(scale.y * ylow);
    // xlow is zero or negative, so this moves the origin to the right: -2 at 10 pixels per unit
    // shifts it by 20. The axis below is placed at the shifted origin.
    origin.x -= roundHalfUp(scale.x * xlow);
    PlotScope scope(dc, colours.label, colours.dataGrid);
    scope.Axis(height, ymax, ylow, scale.y, origin.y, R, units,
               AxisStyle{origin.x, origin.x - 6, origin.x - 30, origin.x, origin.x + width - 120},
               paramplots::RoundPlotTicks::On());
}

// One curve on a shared scale, its markers in the colour and a pick for each.
static void SharedCurve(CBasicSail& sail, CDC* dc, const Point2d& scale, const Point2i& origin, const Point3d* pts,
                        int nc, int np, CPen* pen, COLORREF markerColour, std::list<selectPoint*>* picks)
{
    const int T = nc * np;
    if (pts == nullptr || T < 1)
        return;
    PlotMap m;
    m.x0 = origin.x;
    m.y0 = origin.y;
    m.sx = scale.x;
    m.sy = scale.y;
    CPen* before = pen != nullptr ? dc->SelectObject(pen) : nullptr;
    Polyline(dc, pts, T, m);
    if (pen != nullptr)
        dc->SelectObject(before);
    // The pick's index is the sample's place in the array, not a section number: with np = 11 the
    // second marker has 11.
    const auto marker = [&](int i) {
        const POINT s = m.Round(pts[i]);
        sail.DrawMarker(dc, s.x, s.y, markerColour);
        if (picks != nullptr)
            picks->push_back(new selectPoint(Point2i(s.x, s.y), Point2d(pts[i].x, pts[i].y), 4, i, axis_type{1},
                                             object_type{0}, 0));
    };
    marker(T - 1);
    for (int i = 0; i < nc; ++i)
        marker(i * np);
}

// For several curves in one picture, pass the same scale and origin to each call, starting from
// (0, 0). The first curve with points decides the fit, and a later one may reach past it.
void CBasicSail::DrawData(CDC* dc, int width, int height, Point2d& scale, Point2i& origin, Point3d* pts, int nc,
                          int np, CString units, CPen* pen, std::list<selectPoint*>* picks)
{
    const int T = nc * np;
    if (pts == nullptr || T < 1)
        return;
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
    Range(pts, T, xmin, xmax, ymin, ymax);
    FitSharedScale(dc, width, height, scale, origin, xmin, xmax, ymin, ymax, units);
    SharedCurve(*this, dc, scale, origin, pts, nc, np, pen, PlotColours().dataCP, picks);
}

// Both arrays must hold nc * np points in the same layout, since one pair of counts serves the
// two.
void CBasicSail::DrawData2(CDC* dc, int width, int height, Point2d& scale, Point2i& origin, Point3d* a, Point3d* b,
                           int nc, int np, CString units, CPen* penA, CPen* penB, std::list<selectPoint*>* picks)
{
    const int T = nc * np;
    if (a == nullptr || b == nullptr || T < 1)
        return;
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
    // The range is taken over both curves together, so neither is cut off by a fit to the other.
    std::vector<Point3d> both(a, a + T);
    both.insert(both.end(), b, b + T);
    Range(both.data(), 2 * T, xmin, xmax, ymin, ymax);
    FitSharedScale(dc, width, height, scale, origin, xmin, xmax, ymin, ymax, units);
    const PlotColours colours;
    // For a spinnaker the first curve is left out, though its points still took part in the range
    // above.
    if (m_sailType != Spinnaker)
        SharedCurve(*this, dc, scale, origin, a, nc, np, penA, colours.dataCP, picks);
    SharedCurve(*this, dc, scale, origin, b, nc, np, penB, colours.paramCP, picks);
}

// ---- The section plots --------------------------------------------------------------------

void CBasicSail::PlotParam(CDC* dc, int width, int height, std::vector<Point3d> through, double step,
                           const CString& units, bool widenAngles, bool notSections, std::list<selectPoint*>* picks,
                           double xFactor)
{
    int nc = 0;
    int np = 0;
    std::vector<Point3d> pts = Through(std::move(through), step, nc, np);
    // Scaled after sampling, so the chain is shaped in the coordinates it was given. DrawRoach
    // uses this to work in lengths and plot in percent: with a factor of 100 / 8000, x = 4000
    // becomes 50.
    for (Point3d& p : pts)
        p.x *= xFactor;
    DrawParam(dc, width, height, pts.data(), nc, np, units, widenAngles, notSections, picks, nullptr);
}

void CBasicSail::PlotData(CDC* dc, int width, int height, std::vector<Point3d> pts, int nc, int np,
                          const CString& units, std::list<selectPoint*>* picks)
{
    CPen pen(PS_SOLID, 1, PlotColours().data);
    DrawData(dc, width, height, pts.data(), nc, np, units, picks, &pen);
}

// One point per section: x its position times xScale, y the value.
template <class Value> static std::vector<Point3d> PerSection(std::vector<CSailSection*>& sections, double xScale,
                                                               Value value)
{
    // The points keep the order of the sections, which lets DrawParam take a control point's index
    // as a section's. A position of 0.25 gives 25 with a scale of 100, and 2.5 with a luff of 10.
    std::vector<Point3d> pts;
    for (CSailSection* s : sections)
        pts.emplace_back(s->GetPosition() * xScale, value(*s), 0.0);
    return pts;
}

// Must run before the sections or edge curves are read, or the plot would show the state before
// the last change. It builds less than rebuild_surface, which other plots call instead.
void CBasicSail::PrepareSections()
{
    if (m_geomDirty) {
        build_sections();
        build_vecticals();
    }
}

void CBasicSail::DrawCamber(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    if (m_geomDirty)
        rebuild_surface();
    // The list holds raw pointers, so the old picks are deleted before it is cleared; both plots
    // below then append to it.
    if (picks != nullptr) {
        for (selectPoint* p : *picks)
            delete p;
        picks->clear();
    }
    const double u = UiFactor();
    int nc = 0;
    int np = 0;
    std::vector<Point3d> data =
        SampledUi(*m_maxCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.y / u, 0); });
    // The data goes first and the parameter last, because both write the same plot scales and
    // origin: what remains must belong to the parameter curve for a drag to be read correctly. The
    // other section plots keep this order.
    PlotData(dc, width, height, data, nc, np, UiUnitName(), picks);
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return s.GetCamber(); }), 0.01,
              "%", false, false, picks);
}

void CBasicSail::DrawDraft(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    PrepareSections();
    const double u = UiFactor();
    // The curve's x is measured from this origin, so the data shows the depth position relative to
    // it and not to the model's zero.
    const int ox = GetOrigin(MAST_MAX_BEND).x;
    int nc = 0;
    int np = 0;
    std::vector<Point3d> data =
        SampledUi(*m_maxCurve, nc, np, [u, ox](const Point3i& p) { return Point3d(p.z / u, (p.x - ox) / u, 0); });
    PlotData(dc, width, height, data, nc, np, UiUnitName(), picks);
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return s.GetDraft(); }), 0.1, "%",
              false, false, picks);
}

void CBasicSail::DrawTwist(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    PrepareSections();
    const double u = UiFactor();
    int nc = 0;
    int np = 0;
    std::vector<Point3d> data =
        SampledUi(*m_leechCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.y / u, 0); });
    PlotData(dc, width, height, data, nc, np, UiUnitName(), picks);
    // Widening is on because the values are angles, so a nearly untwisted sail is drawn nearly
    // flat.
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return s.GetTwist(); }), 0.1,
              kDegreeSign, true, false, picks);
}

void CBasicSail::DrawEntry(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    // The data curve adds the twist and the sheeting angle to each section's own entry angle: 20,
    // 5 and 10 give 35. A spinnaker gets only the parameter curve.
    if (m_sailType != Spinnaker) {
        const double sheeting = m_sheetingAngle;
        int nc = 0;
        int np = 0;
        std::vector<Point3d> data = Through(PerSection(m_sections, 100,
                                                       [sheeting](CSailSection& s) {
                                                           return s.GetEntryA() + s.GetTwist() + sheeting;
                                                       }),
                                            0.05, nc, np);
        PlotData(dc, width, height, data, nc, np, kDegreeSign, picks);
    }
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return s.GetEntryA(); }), 0.05,
              kDegreeSign, true, false, picks);
}

void CBasicSail::DrawExit(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    const double sheeting = m_sheetingAngle;
    int nc = 0;
    int np = 0;
    std::vector<Point3d> data = Through(PerSection(m_sections, 100,
                                                   [sheeting](CSailSection& s) {
                                                       // The exit angle is negated before twist and
                                                       // sheeting are taken off: for -20, with 5 and 10,
                                                       // the data shows 20 - 15 = 5. The parameter curve
                                                       // below is negated as well and shows 20.
                                                       return -s.GetExitA() - (sheeting + s.GetTwist());
                                                   }),
                                        0.05, nc, np);
    PlotData(dc, width, height, data, nc, np, kDegreeSign, picks);
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return -s.GetExitA(); }), 0.1,
              kDegreeSign, true, false, picks);
}

void CBasicSail::DrawEntryMag(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    // There is no built curve to compare with and no unit, so only the parameter is drawn,
    // straight from the sections' stored values.
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return s.GetEntryMag(); }), 0.1,
              "", false, false, picks);
}

void CBasicSail::DrawExitMag(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return s.GetExitMag(); }), 0.1,
              "", false, false, picks);
}

void CBasicSail::DrawMaxMag(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return s.GetMidMag(); }), 0.1,
              "", false, false, picks);
}

void CBasicSail::DrawRoach(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    // Needs the full rebuild, as the data is sampled from the leech curve.
    if (m_geomDirty)
        rebuild_surface();
    const double u = UiFactor();
    const double L = m_luff;
    int nc = 0;
    int np = 0;
    std::vector<Point3d> data =
        SampledUi(*m_leechCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.x / u, 0); });
    PlotData(dc, width, height, data, nc, np, UiUnitName(), picks);
    std::vector<Point3d> through;
    const bool battens = !m_battens.empty();
    if (battens) {
        // The battens give only points in between, so a point without roach is added at the foot
        // here and at the head below. A position of 25 percent becomes a quarter of L.
        through.emplace_back(0.0, 0.0, 0.0);
        for (CSailBatten* b : m_battens)
            through.emplace_back(b->GetLeechPosition() / 100 * L, b->GetRoach() / u, 0.0);
        // Skipped when the last batten already sits at the head, which would otherwise put two
        // points at one position.
        if (through.back().x != L)
            through.emplace_back(L, 0.0, 0.0);
    } else {
        through = PerSection(m_sections, L, [u](CSailSection& s) { return s.GetRoach() / u; });
    }
    // battens goes in as notSections, because the points then do not match section numbers. The
    // factor turns lengths into percent; a luff of zero gives 0 and avoids the division.
    PlotParam(dc, width, height, through, 0.1, UiUnitName(), false, battens, picks, L != 0.0 ? 100 / L : 0.0);
}

void CBasicSail::DrawLuffRoach(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    PrepareSections();
    const double u = UiFactor();
    int nc = 0;
    int np = 0;
    std::vector<Point3d> data =
        SampledUi(*m_luffCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.x / u, 0); });
    PlotData(dc, width, height, data, nc, np, UiUnitName(), picks);
    // The positions are lengths in display units, so that both axes have the same unit; DrawParam
    // converts them to percent for its labels.
    PlotParam(dc, width, height,
              PerSection(m_sections, m_luff / u, [u](CSailSection& s) { return s.GetLuffRoach() / u; }), 0.1,
              UiUnitName(), false, false, picks);
}

void CBasicSail::DrawLuffTwist(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    PrepareSections();
    const double u = UiFactor();
    // Plots the sideways coordinate of each section's luff point, with no data curve beside it.
    PlotParam(dc, width, height,
              PerSection(m_sections, m_luff / u, [u](CSailSection& s) { return s.GetLuffPos().y / u; }), 0.1,
              UiUnitName(), false, false, picks);
}

void CBasicSail::DrawGirth(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    PrepareSections();
    const double u = UiFactor();
    int nc = 0;
    int np = 0;
    std::vector<Point3d> data =
        SampledUi(*m_leechCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.x / u, 0); });
    PlotData(dc, width, height, data, nc, np, UiUnitName(), picks);
    PlotParam(dc, width, height, PerSection(m_sections, m_luff / u, [u](CSailSection& s) { return s.GetGirth() / u; }),
              0.1, UiUnitName(), false, false, picks);
}

void CBasicSail::DrawEllipse(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    PrepareSections();
    // The stored value is a fraction, so 0.4 is plotted as 40 to suit the percent sign.
    PlotParam(dc, width, height, PerSection(m_sections, 100, [](CSailSection& s) { return s.GetEllipse() * 100; }),
              0.1, "%", false, false, picks);
}

// ---- The edges laid flat ------------------------------------------------------------------

void CBasicSail::DrawFannedLeech(CDC* dc, int width, int height, std::list<selectPoint*>& picks)
{
    if (m_geomDirty)
        rebuild_surface();
    const double u = UiFactor();
    int n = 0;
    // The result is copied into flat at once and is not released here.
    const Point2d* fanned = m_measure.ComputeFannedLeech(n);
    std::vector<Point3d> flat;
    for (int i = 0; fanned != nullptr && i < n; ++i)
        flat.emplace_back(fanned[i].x / u, fanned[i].y / u, 0.0);
    for (selectPoint* p : picks)
        delete p;
    picks.clear();
    const PlotColours colours;
    int nc = 0;
    int np = 0;
    std::vector<Point3d> laid = Through(flat, 0.1, nc, np);
    // The zero scale asks the first curve with points to fit the picture. If the laid edge has
    // fewer than two points nothing is drawn for it, and the real leech makes the fit.
    Point2d scale(0, 0);
    Point2i origin(0, 0);
    CPen paramPen(PS_SOLID, 1, colours.param);
    DrawData(dc, width, height, scale, origin, laid.data(), nc, np, UiUnitName(), &paramPen, &picks);
    int lc = 0;
    int lp = 0;
    const std::unique_ptr<Point3i[]> leech(m_leechCurve->Evaluate(&lc, &lp, 0.1));
    std::vector<Point3i> P(leech.get(), leech.get() + (leech != nullptr ? lc * lp : 0));
    std::vector<Point3d> real = Upright(P, u, 1.0);
    CPen dataPen(PS_SOLID, 1, colours.data);
    // Passed as one curve holding all the points, so only the first and last get a marker and a
    // pick.
    DrawData(dc, width, height, scale, origin, real.data(), 1, static_cast<int>(real.size()), UiUnitName(), &dataPen,
             &picks);
}

void CBasicSail::DrawFannedLuff(CDC* dc, int width, int height, Point3i* luff, int count,
                                std::list<selectPoint*>& picks)
{
    const double u = UiFactor();
    const auto flatOf = [u](const Point2d* pts, int n) {
        std::vector<Point3d> out;
        for (int i = 0; pts != nullptr && i < n; ++i)
            out.emplace_back(pts[i].x / u, pts[i].y / u, 0.0);
        return out;
    };
    int nf = 0;
    int nb = 0;
    const Point2d* fannedPts = m_measure.ComputeFannedLuff(nf);
    // Copied before the next measurement is asked for, so the first result is no longer needed
    // when the second is computed.
    std::vector<Point3d> fanned = flatOf(fannedPts, nf);
    const Point2d* beforePts = m_measure.ComputeBeforeLuff(nb);
    std::vector<Point3d> before = flatOf(beforePts, nb);
    for (selectPoint* p : picks)
        delete p;
    picks.clear();
    const PlotColours colours;
    CPen paramPen(PS_SOLID, 1, colours.param);
    CPen dataPen(PS_SOLID, 1, colours.data);
    // Each edge through its own points; the two curves share one layout, so neither
    // is drawn past the shorter.
    int ncA = 0;
    int npA = 0;
    int ncB = 0;
    int npB = 0;
    std::vector<Point3d> a = Through(fanned, 0.1, ncA, npA);
    std::vector<Point3d> b = Through(before, 0.1, ncB, npB);
    const int np = std::min(npA, npB);
    // With 4 curves in one chain and 3 in the other, only the first 3 are drawn. If either chain
    // is empty the count is 0, DrawData2 is skipped and the scale stays unfitted for the real
    // luff.
    const int nc = np > 0 ? std::min(ncA, ncB) : 0;
    Point2d scale(0, 0);
    Point2i origin(0, 0);
    if (nc > 0)
        DrawData2(dc, width, height, scale, origin, a.data(), b.data(), nc, np, UiUnitName(), &paramPen, &paramPen,
                  &picks);
    if (m_geomDirty)
        rebuild_surface();
    std::vector<Point3i> P;
    // Points handed in by the caller take precedence over the sail's own luff curve. They are
    // copied, so setting the first one to the origin, from which the chord is then measured,
    // leaves the caller's array untouched.
    if (luff != nullptr && count > 0) {
        P.assign(luff, luff + count);
        P.front() = Point3i(0, 0, 0);
    } else {
        int lc = 0;
        int lp = 0;
        const std::unique_ptr<Point3i[]> edge(m_luffCurve->Evaluate(&lc, &lp, 0.1));
        if (edge != nullptr)
            P.assign(edge.get(), edge.get() + lc * lp);
    }
    // The sign -1 mirrors the offsets from the chord, where the leech is drawn with 1.
    std::vector<Point3d> real = Upright(P, u, -1.0);
    DrawData(dc, width, height, scale, origin, real.data(), 1, static_cast<int>(real.size()), UiUnitName(), &dataPen,
             &picks);
}
