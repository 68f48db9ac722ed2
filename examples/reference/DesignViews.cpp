#include "DesignViews.h"

#include "cutting/panels/Panel2d.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/NumberText.h"
#include "render/UiUtils.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "sail/CBasicSail.h"
#include "sail/ParamPlotTicks.h"
#include "settings/GlobalSettings.h"
#include "settings/ViewOptions.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <list>
#include <utility>

namespace referencedesigns {

namespace {

// Around the sheet; a panel's own drawing keeps 10 pixels each side and 50 above and
// below its outline, where its label goes.
constexpr int kSheetMargin = 20;
constexpr int kPanelSideRoom = 20;
constexpr int kPanelEndRoom = 100;
// Below the rows: the scale bar and its label.
constexpr int kScaleBarRoom = 50;
constexpr double kMetre = 100000.0; // model units

Point2d PanelSpan(Panel2d& panel)
{
    Point2d min(0.0, 0.0), max(0.0, 0.0);
    panel.GetBoundingBox(min, max);
    return max - min;
}

void Write(CDC& dc, int x, int y, const char* text) { dc.TextOut(x, y, text, static_cast<int>(std::strlen(text))); }

// One metre at the drawing's scale (pixels per model unit) from (x, y), with end ticks
// and its label.
void ScaleBar(CDC& dc, int x, int y, double scale)
{
    const int x1 = x + static_cast<int>(std::lround(kMetre * scale));
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x, y);
    dc.LineTo(x1, y);
    dc.MoveTo(x, y - 6);
    dc.LineTo(x, y + 1);
    dc.MoveTo(x1, y - 6);
    dc.LineTo(x1, y + 1);
    dc.SelectObject(old);
    Write(dc, x1 + 8, y - 12, "1 m");
}

constexpr ViewAxisType_t kSide = static_cast<ViewAxisType_t>(2);

// The settings' colours the pictures' keys name; black without settings.
struct KeyColours {
    COLORREF data = RGB(0, 0, 0);
    COLORREF param = RGB(0, 0, 0);
    COLORREF paramPoints = RGB(0, 0, 0);
    COLORREF spars = RGB(0, 0, 0);
    COLORREF wires = RGB(0, 0, 0);
    KeyColours()
    {
        if (const GlobalSettings* s = GetGlobalSettings()) {
            data = s->GetDataColour().GetRGB();
            param = s->GetParamColour().GetRGB();
            paramPoints = s->GetParamCPColour().GetRGB();
            spars = s->Get3DSparsColour().GetRGB();
            wires = s->Get3DWiresColour().GetRGB();
        }
    }
};

void Free(std::list<selectPoint*>& picks)
{
    for (selectPoint* p : picks)
        delete p;
    picks.clear();
}

} // namespace

void DrawDesignView(Gdiplus::Graphics& g, CBasicSail& sail, int width, int height)
{
    sail.SetVRenderScale(width, height, 1.0, CPoint(0, 0), true);
    std::list<selectPoint*> picks;
    sail.DrawRig(g, kSide, width, height, MAST_MAX_BEND, true, false);
    sail.DrawSections(g, kSide, width, height, false);
    sail.DrawHeadFootCurve(g, kSide, width, height, false);
    sail.DrawMaxCurve(g, kSide, width, height, true, false);
    sail.DrawLeechDiag(g, kSide, width, height, false);
    sail.DrawBattens(g, kSide, width, height, &picks, false);
    // The view's options live as long as the view; they are not rebuilt per paint.
    static const CViewOpt2D options = [] {
        CViewOpt2D o;
        o.SetMode("details1");
        return o;
    }();
    sail.DrawDetails(g, kSide, width, height, &picks, options, false);
    sail.DrawLuffCurve(g, kSide, width, height, SHOW_SPACINGS_RELATIVE, false, false);
    sail.DrawLeechCurve(g, kSide, width, height, SHOW_SPACINGS_RELATIVE, false, false);
    Free(picks);
}

resultpicture::Labels DesignViewLabels(CBasicSail& sail, const std::string& name, int width, int height)
{
    sail.SetVRenderScale(width, height, 1.0, CPoint(0, 0), true);
    const KeyColours colours;
    resultpicture::Labels labels{name + "'s design view from the side", "", {}, {}};
    labels.key = {{"outline, sections, luff and leech", colours.data, true},
                  {"battens", RGB(0, 0, 255), true},
                  {"mast and boom", colours.spars, true},
                  {"wires", colours.wires, true}};
    labels.pixelsPerMetre = sail.GetVRenderScale() * kMetre;
    return labels;
}

void DrawCamberPlot(CDC* dc, CBasicSail& sail, int width, int height)
{
    sail.SetVRenderScale(width, height, 1.0, CPoint(0, 0), false);
    std::list<selectPoint*> picks;
    {
        // A picture is read, not edited: its scales go by round steps.
        const paramplots::RoundPlotTicks round;
        sail.DrawCamber(dc, width, height, &picks);
    }
    Free(picks);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_CENTER | TA_TOP);
    Write(*dc, width / 2, height + 12, kCamberPlotAlong);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
}

resultpicture::Labels CamberPlotLabels(const std::string& name)
{
    const GlobalSettings* settings = GetGlobalSettings();
    const std::string unit = settings != nullptr ? settings->GetUiUnitStr().GetString() : "model units";
    const KeyColours colours;
    // Each design section's dot stands on a line down to its station, in the camber's pen.
    return {name + ": " + kCamberPlotTitle,
            "",
            {},
            {{"camber (% of the chord), left scale", colours.param, true},
             {"maximum depth (" + unit + "), right scale", colours.data, true},
             {"design sections", colours.paramPoints, false},
             {"design sections' stations up the luff", colours.param, true}}};
}

void DrawQuickDesignPlots(CDC& dc, CBasicSail& sail)
{
    // A grey ground, as the design view's, shows the white handle markers.
    dc.FillSolidRect(0, 0, kQuickPlotWidth, 2 * kQuickPlotHeight, RGB(215, 215, 215));
    std::list<selectPoint*> handles;
    {
        const paramplots::RoundPlotTicks round;
        sail.SetVZoom(1.0);
        sail.SetVOffset(Point2i(60, kQuickPlotHeight - 40));
        sail.DrawQuickGirth(&dc, kQuickPlotWidth, kQuickPlotHeight, &handles);
        Free(handles);
        sail.SetVOffset(Point2i(60, 2 * kQuickPlotHeight - 40));
        sail.DrawVertCamber(&dc, kQuickPlotWidth, kQuickPlotHeight, &handles);
        Free(handles);
    }
    const GlobalSettings* settings = GetGlobalSettings();
    const std::string unit = settings != nullptr ? settings->GetUiUnitStr().GetString() : "model units";
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    const std::string titles[] = {"girth up the sail", "vertical camber up the sail"};
    const std::string axes[] = {"girth (" + unit + ")", "camber (%)"};
    for (int k = 0; k < 2; ++k) {
        const int top = k * kQuickPlotHeight, axisY = top + kQuickPlotHeight - 40;
        Write(dc, 160, top + 4, titles[k].c_str());
        Write(dc, 20, top + 4, axes[k].c_str());
        dc.SetTextAlign(TA_RIGHT | TA_TOP);
        Write(dc, kQuickPlotWidth - 40, axisY + 22, "height up the luff (%)");
        dc.SetTextAlign(TA_LEFT | TA_TOP);
    }
}

resultpicture::Labels QuickDesignLabels(const std::string& name)
{
    return {name + "'s quick design: girth and vertical camber up the luff",
            "",
            {},
            {{"girth and vertical camber", RGB(0, 0, 0), true},
             {"handle legs", RGB(255, 128, 128), true},
             {"handles", RGB(255, 255, 255), false}}};
}

namespace {

const COLORREF kPlanOutline = RGB(90, 90, 90);
const COLORREF kPlanEdge = RGB(200, 40, 40);
const COLORREF kPlanOver = RGB(40, 80, 220);
// The key's top below the scale bar's.
constexpr int kPlanKeyBelowBar = 24;

Gdiplus::Color PlanColour(COLORREF c) { return Gdiplus::Color(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

std::vector<resultpicture::KeyEntry> SailPlanKey(bool withOver, const std::string& overName)
{
    std::vector<resultpicture::KeyEntry> key = {{"luff and leech with their round", kPlanEdge, true},
                                                {"straight lines between the corners", kPlanOutline, true}};
    if (withOver)
        key.push_back({overName, kPlanOver, true});
    return key;
}

void DrawSailPlan(platform::Canvas& canvas, CBasicSail& sail, const std::vector<PlanCorner>& corners,
                  const std::vector<std::vector<Point3i>>& over, const std::string& overName,
                  const std::string& title, int width, int height, int margin)
{
    if (corners.empty())
        return;
    int minX = corners.front().point.x, maxX = minX, minZ = corners.front().point.z, maxZ = minZ;
    for (const PlanCorner& c : corners) {
        minX = std::min(minX, c.point.x), maxX = std::max(maxX, c.point.x);
        minZ = std::min(minZ, c.point.z), maxZ = std::max(maxZ, c.point.z);
    }
    const double scale = std::min((width - 2.0 * margin) / std::max(1, maxX - minX),
                                  (height - 2.0 * margin) / std::max(1, maxZ - minZ));
    const Point2i origin(modelunits::roundHalfUp(margin - minX * scale),
                         modelunits::roundHalfUp(height - margin + minZ * scale));
    const auto screen = [&](const Point3i& p) {
        return CPoint(origin.x + modelunits::roundHalfUp(scale * p.x),
                      origin.y - modelunits::roundHalfUp(scale * p.z));
    };
    {
        Gdiplus::Graphics g(&canvas);
        std::vector<Point3i> outline;
        for (const PlanCorner& c : corners)
            outline.push_back(c.point);
        outline.push_back(corners.front().point);
        UiUtils::DrawCurve(g, outline.data(), static_cast<int>(outline.size()), PlanColour(kPlanOutline), origin,
                           scale, 2.0, false);
        sail.GetLuffBCurve().DrawXZ(g, origin, scale, PlanColour(kPlanEdge), false);
        sail.GetLeechBCurve().DrawXZ(g, origin, scale, PlanColour(kPlanEdge), false);
        for (std::vector<Point3i> line : over)
            if (line.size() >= 2)
                UiUtils::DrawCurve(g, line.data(), static_cast<int>(line.size()), PlanColour(kPlanOver), origin,
                                   scale, 1.0, false);
    }
    CDC dc(&canvas);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    // The title and the lengths above the head.
    const int top = screen(Point3i(0, 0, maxZ)).y;
    Write(dc, origin.x + static_cast<int>(minX * scale), top - 52, title.c_str());
    char lengths[128];
    std::snprintf(lengths, sizeof lengths, "luff %.2f m, leech %.2f m, foot %.2f m", sail.GetFullLuffLength() / kMetre,
                  sail.GetLeechLength() / kMetre, sail.GetFootLength() / kMetre);
    Write(dc, origin.x + static_cast<int>(minX * scale), top - 32, lengths);
    // Each corner's name outside the outline, away from its middle.
    double cx = 0.0, cz = 0.0;
    for (const PlanCorner& c : corners)
        cx += c.point.x, cz += c.point.z;
    cx /= static_cast<double>(corners.size());
    cz /= static_cast<double>(corners.size());
    // Corners that fall within a label's height of each other, or whose names would
    // print over each other (a head and its aft end, both named to the left), share one
    // label: the first corner's, its names joined.
    constexpr int kNear = 16;
    struct Label {
        const PlanCorner* corner;
        std::string text;
    };
    const auto anchor = [&](const PlanCorner& c) { return screen(c.point); };
    const auto alignment = [&](const PlanCorner& c) {
        return ((c.point.x < cx ? TA_RIGHT : TA_LEFT) | (c.point.z < cz ? TA_TOP : TA_BOTTOM));
    };
    // The box the label's text covers, a pixel wider each way so that touching counts.
    const auto box = [&](const Label& l) {
        const CPoint at = anchor(*l.corner);
        const UINT align = alignment(*l.corner);
        const CSize size = dc.GetTextExtent(l.text.c_str(), static_cast<int>(l.text.size()));
        const int x = at.x + ((align & TA_RIGHT) ? -6 : 6), y = at.y + ((align & TA_BOTTOM) ? -4 : 4);
        const int left = (align & TA_RIGHT) ? x - static_cast<int>(size.cx) : x;
        const int top = (align & TA_BOTTOM) ? y - static_cast<int>(size.cy) : y;
        return CRect(left - 1, top - 1, left + static_cast<int>(size.cx) + 1, top + static_cast<int>(size.cy) + 1);
    };
    const auto clash = [&](const Label& a, const Label& b) {
        const CPoint p = anchor(*a.corner), q = anchor(*b.corner);
        if (std::abs(p.x - q.x) < kNear && std::abs(p.y - q.y) < kNear)
            return true;
        CRect both;
        const CRect ra = box(a), rb = box(b);
        return both.IntersectRect(&ra, &rb) != 0;
    };
    std::vector<Label> labels;
    for (const PlanCorner& c : corners)
        labels.push_back({&c, c.name});
    // A joined label is longer: it is checked again until no two clash.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < labels.size() && !joined; ++i)
            for (size_t j = i + 1; j < labels.size() && !joined; ++j)
                if (clash(labels[i], labels[j])) {
                    labels[i].text += ", " + labels[j].text;
                    labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
    for (const Label& l : labels) {
        const CPoint at = anchor(*l.corner);
        const UINT align = alignment(*l.corner);
        dc.SetTextAlign(align);
        Write(dc, at.x + ((align & TA_RIGHT) ? -6 : 6), at.y + ((align & TA_BOTTOM) ? -4 : 4), l.text.c_str());
    }
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // Below the foot, and the key under the bar, where nothing else is drawn.
    const int barY = screen(Point3i(0, 0, minZ)).y + 40;
    ScaleBar(dc, origin.x + static_cast<int>(minX * scale), barY, scale);
    const bool withOver = std::any_of(over.begin(), over.end(), [](const auto& line) { return line.size() >= 2; });
    resultpicture::DrawKey(dc, SailPlanKey(withOver, overName),
                           CPoint(origin.x + static_cast<int>(minX * scale), barY + kPlanKeyBelowBar));
}

PanelSheet LayPanelSheet(const std::vector<Panel2d*>& panels, int columns, int maxWidth, int maxHeight)
{
    PanelSheet sheet;
    columns = std::max(columns, 1);
    std::vector<Point2d> spans;
    double scale = 0.0;
    for (Panel2d* panel : panels) {
        spans.push_back(panel != nullptr ? PanelSpan(*panel) : Point2d(0.0, 0.0));
        const Point2d& span = spans.back();
        if (span.x <= 0.0 || span.y <= 0.0)
            continue;
        const double fit = std::min((maxWidth - kPanelSideRoom) / span.x, (maxHeight - kPanelEndRoom) / span.y);
        scale = scale == 0.0 ? fit : std::min(scale, fit);
    }
    sheet.scale = scale;
    int slotWidth = 0, slotHeight = 0;
    for (const Point2d& span : spans) {
        slotWidth = std::max(slotWidth, static_cast<int>(std::ceil(span.x * scale)) + kPanelSideRoom);
        slotHeight = std::max(slotHeight, static_cast<int>(std::ceil(span.y * scale)) + kPanelEndRoom);
    }
    const int count = static_cast<int>(panels.size());
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const Point2d& span = spans[static_cast<size_t>(i)];
        const int w = static_cast<int>(std::ceil(span.x * scale)) + kPanelSideRoom;
        const int h = static_cast<int>(std::ceil(span.y * scale)) + kPanelEndRoom;
        const int left = kSheetMargin + (i % columns) * slotWidth + (slotWidth - w) / 2;
        const int top = kSheetMargin + (rows - 1 - i / columns) * slotHeight + (slotHeight - h) / 2;
        sheet.boxes.emplace_back(left, top, left + w, top + h);
    }
    sheet.size = CSize(2 * kSheetMargin + std::min(count, columns) * slotWidth,
                       2 * kSheetMargin + rows * slotHeight + kScaleBarRoom);
    return sheet;
}

void DrawPanelSheet(CDC& dc, const std::vector<Panel2d*>& panels, const PanelSheet& sheet)
{
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < panels.size() && i < sheet.boxes.size(); ++i) {
        if (panels[i] == nullptr)
            continue;
        const CRect& box = sheet.boxes[i];
        panels[i]->Draw(&dc, box.Width(), box.Height(), Point2i(box.left, box.top), 1.0);
        char label[96];
        // Windows-1252, as the context's texts are: 0xD7 is the multiplication sign.
        std::snprintf(label, sizeof label, "%zu: %.3f \xD7 %.3f m", i + 1, panels[i]->GetLength() / kMetre,
                      panels[i]->GetWidth() / kMetre);
        Write(dc, box.left + kPanelSideRoom / 2, box.top + 8, label);
    }
    // At the bottom left.
    ScaleBar(dc, kSheetMargin, sheet.size.cy - kSheetMargin - 10, sheet.scale);
}

resultpicture::Labels PanelSheetLabels(const std::string& name)
{
    // The developed panel's pens, edge by edge (0 bottom, 1 left, 2 top, 3 right).
    return {name + "'s panels developed flat, at one scale",
            "",
            {},
            {{"foot-side cut", RGB(0, 0, 0), true},
             {"luff cut", RGB(255, 0, 255), true},
             {"head-side cut", RGB(0, 255, 0), true},
             {"leech cut", RGB(0, 0, 255), true},
             {"seam and tabling lines", RGB(255, 0, 0), true}}};
}

namespace {

// Room right of the cuts before their names, and the names' gap from each other.
constexpr int kCutNameGap = 14;
constexpr int kCutNameSpacing = 2;
const COLORREF kFlyingCut = RGB(255, 0, 0);
const COLORREF kCutName = RGB(160, 0, 0);
// A cut whose chord is shorter than this (metres) has no direction to turn it by.
constexpr double kShortestCutChord = 1e-6;

// A cut seen from above as the drawing lays it, in pixels right and down from the luff
// point: moved to start there and scaled so that its chord is `width` long, its angle
// kept. Empty for a cut without a chord.
std::vector<CPoint> LaidCut(const std::vector<Point3d>& cut, int width)
{
    std::vector<CPoint> laid;
    if (cut.size() < 2)
        return laid;
    const double chord = std::hypot(cut.back().x - cut.front().x, cut.back().y - cut.front().y);
    if (!(chord > kShortestCutChord))
        return laid;
    const double scale = width / chord;
    for (const Point3d& p : cut)
        laid.emplace_back(static_cast<int>(std::lround((p.x - cut.front().x) * scale)),
                          static_cast<int>(std::lround(-(p.y - cut.front().y) * scale)));
    return laid;
}

struct LaidCuts {
    std::vector<std::vector<CPoint>> design;
    std::vector<std::vector<CPoint>> flying;
    // The box of every laid point, and the offset that brings its top-left to (0, 0).
    CRect box;
};

LaidCuts LayCuts(const SectionCuts& cuts, int width)
{
    LaidCuts laid;
    bool first = true;
    for (const auto& [from, to] : {std::pair{&cuts.design, &laid.design}, std::pair{&cuts.flying, &laid.flying}})
        for (const std::vector<Point3d>& cut : *from) {
            to->push_back(LaidCut(cut, width));
            for (const CPoint& p : to->back()) {
                laid.box = first ? CRect(p.x, p.y, p.x, p.y)
                                 : CRect(std::min(laid.box.left, p.x), std::min(laid.box.top, p.y),
                                         std::max(laid.box.right, p.x), std::max(laid.box.bottom, p.y));
                first = false;
            }
        }
    for (auto* set : {&laid.design, &laid.flying})
        for (std::vector<CPoint>& cut : *set)
            for (CPoint& p : cut)
                p = CPoint(p.x - laid.box.left, p.y - laid.box.top);
    return laid;
}

} // namespace

int SectionCutsHeight(const SectionCuts& cuts, int width)
{
    return static_cast<int>(LayCuts(cuts, width).box.Height());
}

void DrawSectionCuts(platform::Canvas& canvas, const SectionCuts& cuts, int width)
{
    const LaidCuts laid = LayCuts(cuts, width);
    CDC dc(&canvas);
    const auto drawCuts = [&](const std::vector<std::vector<CPoint>>& set, COLORREF colour) {
        CPen pen(PS_SOLID, 2, colour);
        CPen* old = dc.SelectObject(&pen);
        for (const std::vector<CPoint>& cut : set)
            if (cut.size() >= 2)
                dc.Polyline(cut.data(), static_cast<int>(cut.size()));
        dc.SelectObject(old);
    };
    drawCuts(laid.design, RGB(0, 0, 0));
    drawCuts(laid.flying, kFlyingCut);
    // The names stand in a column right of every cut, from the highest end down, each
    // level with its end unless the name above pushes it lower.
    struct Name {
        CPoint end;
        const std::string* text;
    };
    std::vector<Name> names;
    for (size_t k = 0; k < laid.flying.size() && k < cuts.names.size(); ++k)
        if (!laid.flying[k].empty())
            names.push_back({laid.flying[k].back(), &cuts.names[k]});
    std::stable_sort(names.begin(), names.end(), [](const Name& a, const Name& b) { return a.end.y < b.end.y; });
    const int column = static_cast<int>(laid.box.Width()) + kCutNameGap;
    dc.SetTextColor(kCutName);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // Dotted, so that a leader is not taken for a cut.
    CPen leader(PS_DOT, 1, kCutName);
    CPen* old = dc.SelectObject(&leader);
    int below = std::numeric_limits<int>::min();
    for (const Name& name : names) {
        const CSize size = dc.GetTextExtent(name.text->c_str(), static_cast<int>(name.text->size()));
        const int top = std::max(name.end.y - static_cast<int>(size.cy) / 2, below);
        const int middle = top + static_cast<int>(size.cy) / 2;
        dc.MoveTo(name.end.x + 3, name.end.y);
        dc.LineTo(column - 3, middle);
        Write(dc, column, top, name.text->c_str());
        below = top + static_cast<int>(size.cy) + kCutNameSpacing;
    }
    dc.SelectObject(old);
}

resultpicture::Labels SectionCutsLabels(const std::string& title, int width)
{
    resultpicture::Labels labels{title,
                                 "",
                                 {},
                                 {{"design", RGB(0, 0, 0), true},
                                  {"flying", kFlyingCut, true},
                                  {"N %: a flying section's height up the luff", kCutName, true}}};
    // Every cut is drawn to one chord: the bar measures a share of it.
    labels.pixelsPerMetre = width / 100.0;
    labels.scaleUnit = "% of the chord";
    return labels;
}

namespace {

// Round the rig from abeam, metres.
constexpr double kRigRoom = 0.5;

// The model's z up becomes the picture's up; the picture holds the box at one scale
// both ways, centred in the viewport.
double DrawRigFromAbeam(const AbeamBox& box, const std::function<void()>& draw)
{
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const double width = std::max(1, viewport[2]), height = std::max(1, viewport[3]);
    const double spanX = box.right - box.left + 2.0 * kRigRoom, spanZ = box.top - box.bottom + 2.0 * kRigRoom;
    const double pixelsPerMetre = std::min(width / spanX, height / spanZ);
    const double halfX = width / pixelsPerMetre / 2.0, halfZ = height / pixelsPerMetre / 2.0;
    const double midX = (box.left + box.right) / 2.0, midZ = (box.bottom + box.top) / 2.0;
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(midX - halfX, midX + halfX, midZ - halfZ, midZ + halfZ, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-90.0, 1.0, 0.0, 0.0);
    draw();
    glFinish();
    return pixelsPerMetre;
}

} // namespace

namespace {

// A drawn point seen from abeam: turned by the model's heel about x through its heeling
// point, as the drawings turn it; (x, up) in metres.
Point2d FromAbeam(const CBeamAnalysisBase& model, const Point3d& p)
{
    const Point3d pivot = model.GetHeelingRefPos();
    const double c = std::cos(-model.GetHeel()), sn = std::sin(-model.GetHeel());
    const double y = p.y - pivot.y, z = p.z - pivot.z;
    return Point2d(p.x, pivot.z + y * sn + z * c);
}

void Extend(AbeamBox& box, bool& first, const Point2d& p)
{
    box.left = first ? p.x : std::min(box.left, p.x), box.right = first ? p.x : std::max(box.right, p.x);
    box.bottom = first ? p.y : std::min(box.bottom, p.y), box.top = first ? p.y : std::max(box.top, p.y);
    first = false;
}

// The points with their offsets from the straight line between the first and the last
// magnified `scale` times.
std::vector<Point3d> OffChordMagnified(const std::vector<Point3d>& points, double scale)
{
    std::vector<Point3d> out = points;
    if (points.size() < 3)
        return out;
    const Point3d from = points.front(), chord = points.back() - points.front();
    const double length2 = chord.dot(chord);
    if (!(length2 > 0.0))
        return out;
    for (Point3d& p : out) {
        const double along = (p - from).dot(chord) / length2;
        const Point3d onChord = from + chord * along;
        p = onChord + (p - onChord) * scale;
    }
    return out;
}

// The shift `shifts` give a point at height z, interpolated between the nodes at
// `heights` (ascending or not: taken in order) and held beyond the ends.
Point3d ShiftAtHeight(const std::vector<double>& heights, const std::vector<Point3d>& shifts, double z)
{
    if (heights.empty())
        return Point3d();
    for (size_t i = 1; i < heights.size(); ++i) {
        const double a = heights[i - 1], b = heights[i];
        if ((z - a) * (z - b) <= 0.0 && a != b) {
            const double t = (z - a) / (b - a);
            return shifts[i - 1] + (shifts[i] - shifts[i - 1]) * t;
        }
    }
    return std::fabs(z - heights.front()) < std::fabs(z - heights.back()) ? shifts.front() : shifts.back();
}

} // namespace

BentRig BendFromAbeam(CBeamAnalysisBase& model, double scale)
{
    BentRig bent;
    const Nodes& nodes = model.getNodes();
    const int mode = model.GetBucklingResultsIndex();
    std::map<int, Point3d> solved;
    for (const Node& n : nodes.getNodes()) {
        Point3d p = model.GetHasResults() ? n.getFinalPos() : n.getPosition();
        if (model.GetHasResults() && mode >= 1)
            p = p + n.GetBucklingVec(mode);
        solved[n.getNodeID()] = p;
    }
    // How far the drawing moves each node from where it was solved.
    std::map<int, Point3d> shift;
    const auto polyline = [&](const std::vector<int>& ids, bool built) {
        std::vector<Point3d> points;
        for (int id : ids) {
            Node n;
            if (nodes.getNode(id, n))
                points.push_back(built ? n.getPosition() : solved[id]);
        }
        return points;
    };
    const auto magnify = [&](const std::vector<int>& ids) {
        std::vector<int> found;
        for (int id : ids)
            if (solved.count(id))
                found.push_back(id);
        const std::vector<Point3d> drawn = OffChordMagnified(polyline(found, false), scale);
        for (size_t i = 0; i < found.size(); ++i)
            shift[found[i]] = shift[found[i]] + drawn[i] - solved[found[i]];
        return drawn;
    };
    std::vector<double> mainHeights;
    std::vector<Point3d> mainShifts;
    for (int k = 0; k < model.GetNumMasts(); ++k) {
        const int mast = model.GetMastData(k).GetMastIndex();
        const std::vector<int> ids = nodes.GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(mast));
        bent.masts.push_back(magnify(ids));
        bent.builtMasts.push_back(OffChordMagnified(polyline(ids, true), scale));
        if (k == 0)
            for (size_t i = 0; i < ids.size(); ++i) {
                Node n;
                if (nodes.getNode(ids[i], n)) {
                    mainHeights.push_back(n.getPosition().z);
                    mainShifts.push_back(bent.masts.back()[mainHeights.size() - 1] - n.getPosition());
                }
            }
    }
    // What stands on a spar goes with the spar node it stands on: through every element
    // but a wire, from the masts outwards.
    std::map<int, std::vector<std::pair<int, bool>>> links;
    for (const auto& [id, e] : model.getElements().getElements()) {
        (void)id;
        const bool wire = e.type == BeamElem::Cable;
        links[e.node0Id].push_back({e.node1Id, wire});
        links[e.node1Id].push_back({e.node0Id, wire});
    }
    std::vector<int> reached;
    for (const auto& [id, s] : shift) {
        (void)s;
        reached.push_back(id);
    }
    for (size_t i = 0; i < reached.size(); ++i)
        for (const auto& [other, wire] : links[reached[i]])
            if (!wire && !shift.count(other) && solved.count(other)) {
                shift[other] = shift[reached[i]];
                reached.push_back(other);
            }
    // A boom's own bend on top of where its gooseneck takes it.
    for (int k = 0; k < model.GetNumMasts(); ++k)
        magnify(nodes.GetKeyNodePolyline(CBeamAnalysisBase::GetBoomSparNodeName(model.GetMastData(k).GetMastIndex())));
    // The nodes along a wire (a forestay cut for its sag) lie between its ends as they
    // are drawn; the deck's fittings stay where they are.
    std::vector<int> free;
    for (const Node& n : nodes.getNodes())
        if (!shift.count(n.getNodeID())) {
            shift[n.getNodeID()] = Point3d();
            if (!n.getIsSupported() && !links[n.getNodeID()].empty())
                free.push_back(n.getNodeID());
        }
    constexpr int kMostSweeps = 10000;
    constexpr double kSettled = 1e-9;
    for (int sweep = 0; sweep < kMostSweeps && !free.empty(); ++sweep) {
        double moved = 0.0;
        for (int id : free) {
            Point3d sum;
            int count = 0;
            for (const auto& [other, wire] : links[id]) {
                (void)wire;
                if (other != id && shift.count(other)) {
                    sum = sum + shift[other];
                    ++count;
                }
            }
            if (count == 0)
                continue;
            const Point3d mean = sum / count;
            moved = std::max(moved, (mean - shift[id]).norm());
            shift[id] = mean;
        }
        if (moved < kSettled)
            break;
    }
    for (const auto& [id, p] : solved)
        bent.nodes[id] = p + shift[id];
    // The centre of mass is of the rig as built: it moves with the main mast at its height.
    bent.centreOfMass = model.GetCenterOfMass() + ShiftAtHeight(mainHeights, mainShifts, model.GetCenterOfMass().z);
    return bent;
}

AbeamBox RigExtentFromAbeam(CBeamAnalysisBase& model, double scale)
{
    AbeamBox box;
    bool first = true;
    if (scale != 0.0 && model.GetHasResults()) {
        const BentRig bent = BendFromAbeam(model, scale);
        for (const auto& [id, p] : bent.nodes) {
            (void)id;
            Extend(box, first, FromAbeam(model, p));
        }
        for (const std::vector<Point3d>& mast : bent.builtMasts)
            for (const Point3d& p : mast)
                Extend(box, first, FromAbeam(model, p));
    } else {
        for (const Node& n : model.getNodes().getNodes())
            Extend(box, first, FromAbeam(model, n.getPosition()));
    }
    // The model's axes, half a metre each way, are drawn at its origin, which lies on
    // the waterline under a rig that stands on its deck: then the picture holds them too.
    const Point2d origin = FromAbeam(model, Point3d());
    if (first || origin.x < box.left || origin.x > box.right || origin.y < box.bottom || origin.y > box.top)
        for (const Point3d& end : {Point3d(-0.5, 0, 0), Point3d(0.5, 0, 0), Point3d(0, 0, -0.5), Point3d(0, 0, 0.5)})
            Extend(box, first, FromAbeam(model, end));
    return box;
}

double DrawRigModelFromAbeam(CBeamAnalysisBase& model)
{
    return DrawRigFromAbeam(RigExtentFromAbeam(model, 0.0), [&] { model.DrawNodesGL(false, false); });
}

double DrawSolvedRigModelFromAbeam(CBeamAnalysisBase& model, double scale)
{
    const BentRig bent = BendFromAbeam(model, scale);
    return DrawRigFromAbeam(RigExtentFromAbeam(model, scale), [&] {
        // Behind the solved rig: where the two part, the build shows.
        glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glLineWidth(3.0f);
        glColor3ub(GetRValue(kBuiltMastColour), GetGValue(kBuiltMastColour), GetBValue(kBuiltMastColour));
        for (const std::vector<Point3d>& mast : bent.builtMasts) {
            glBegin(GL_LINE_STRIP);
            for (const Point3d& p : mast) {
                // Turned by the heel as the rig is, in the drawing's own plane.
                const Point2d q = FromAbeam(model, p);
                glVertex3d(q.x, 0.0, q.y);
            }
            glEnd();
        }
        glPopAttrib();
        model.DrawPlacedNodesGL([&bent](const Node& n) { return bent.nodes.at(n.getNodeID()); }, bent.centreOfMass);
    });
}

std::string BuiltMastName(const CBeamAnalysisBase& model)
{
    return model.GetUsePreBend() ? "the mast as built, pre-bent forward" : "the mast as built, straight";
}

resultpicture::Labels RigFromAbeamLabels(const std::string& title, double pixelsPerMetre,
                                         const CBeamAnalysisBase* solved)
{
    resultpicture::Labels labels{title,
                                 "",
                                 {},
                                 {{"spars", KeyColours().spars, true}, {"wires", KeyColours().wires, true}}};
    if (solved) {
        labels.key.push_back({BuiltMastName(*solved) + ", its bend drawn the same way", kBuiltMastColour, true});
        labels.key.push_back({"centre of mass", RGB(0, 0, 0)});
    }
    labels.pixelsPerMetre = pixelsPerMetre;
    return labels;
}

std::string BentRigTitle(const std::string& rig, double scale)
{
    return rig + " from abeam: each spar's bend off the straight line between its ends drawn " +
           platform::FixedText(scale, 0) + " times its size";
}

} // namespace referencedesigns
