// The zone tree on the printed panel sheet: each leaf's panels developed for the
// drawing with their seam allowances, top, bottom and closing lines, material fills,
// black outlines and labels turned along the panel's base line.
#include "render/scene/CSailRender.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/ModelRounding.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A new[] array owned until the scope ends. The count is read by reference once the
// call that fills it has run, whatever order the arguments are evaluated in.
struct Owned {
    Point3i* p = nullptr;
    int n = 0;
    Owned() = default;
    // A null array gets a count of 0 whatever the call reported, so loops and copies over p and n
    // do nothing.
    Owned(Point3i* points, const int& count) : p(points), n(points ? count : 0) {}
    ~Owned() { delete[] p; }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& o) noexcept : p(o.p), n(o.n) { o.p = nullptr, o.n = 0; }
    // Swapping hands the old array to the right-hand side. In "base = Owned(...)" that is a
    // temporary, whose destructor frees it at the end of the statement.
    Owned& operator=(Owned&& o) noexcept
    {
        std::swap(p, o.p);
        std::swap(n, o.n);
        return *this;
    }
    bool Empty() const { return !p || n < 1; }
};

// The label text holds at most this many characters.
constexpr size_t kLabelChars = 19;
// The label buffer the contents fill.
constexpr int kLabelBuffer = 50;

// Without global settings the style comes from a default-built GlobalSettings, so the caller needs
// no null check.
int NumberingStyle()
{
    const GlobalSettings* settings = GetGlobalSettings();
    return static_cast<int>(settings ? settings->GetNumberingStyle() : GlobalSettings().GetNumberingStyle());
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

} // namespace

// Walks the tree depth first and draws only the leaves. The counter is passed by reference, so
// numbering runs on from one leaf to the next in drawing order.
void CSailRender::draw_zone(Gdiplus::Graphics& g, CSailZone* zone, int& counter)
{
    if (!zone)
        return;
    const auto& subs = zone->GetZoneList();
    if (subs.empty()) {
        draw_panel(g, &zone->GetZoneData(), zone, counter);
        return;
    }
    // All siblings are renumbered from 0, nulls left out, before the first of them is drawn, so
    // that a zone's drawing meets final numbers in its neighbours too.
    int index = 0;
    for (CSailZone* sub : subs)
        if (sub)
            sub->SetZoneNum(index++);
    for (CSailZone* sub : subs)
        draw_zone(g, sub, counter);
}

std::vector<Gdiplus::Point> CSailRender::ToPrintPoints(const Point3i* points, int n) const
{
    std::vector<Gdiplus::Point> out;
    // A negative n cast to size_t would ask for an enormous block and throw, hence the clamp to 0.
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const Point2i p = ToPrint(points[i], m_mirror);
        out.emplace_back(p.x, p.y);
    }
    return out;
}

// Develops the leaf's panels afresh, draws each with its seams, edges, fill and outline, then sets
// its label along a base line. The panels and their array belong to this method and are gone when
// it returns.
void CSailRender::draw_panel(Gdiplus::Graphics& g, CSailZoneContents* contents, CSailZone* zone, int& counter)
{
    if (!contents || !zone || !m_pattern)
        return;
    CBasicSail* sail = m_pattern->GetSail();
    // The drawing develops with the true-radial flag on. The old value is kept to put back after
    // DevelopPanel, and it also decides further down whether the label gets a panel suffix.
    const bool wasTrueRadial = contents->GetTrueRadial();
    int count = 0;
    contents->SetIsDrawing(true);
    contents->SetTrueRadial(true);
    Panel2d** panels = contents->DevelopPanel(m_pattern, zone, count);
    contents->SetTrueRadial(wasTrueRadial);
    contents->SetIsDrawing(false);
    const bool spinnaker = sail && sail->GetSailType() == CBasicSail::Spinnaker;
    CSailZone* parent = zone->GetParent();
    const bool flip = spinnaker && parent && !parent->IsRoot() ? parent->IsSpinFlipChildZone(zone) : false;
    // The labels work from a copy. The shared counter moves once, at the end.
    int labels = counter;

    Gdiplus::Pen edgePen(Gdiplus::Color(255, 131, 57, 198), 2.0f);
    Gdiplus::Pen seamPen(Gdiplus::Color(255, 120, 120, 120), 2.0f);
    Gdiplus::Pen outlinePen(Gdiplus::Color(255, 0, 0, 0), 3.0f);
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    Gdiplus::Font font(L"Arial", static_cast<Gdiplus::REAL>(GetFontSizeSmall()));

    for (int i = 0; i < count; ++i) {
        // Taking ownership at the top of the pass means each early continue below still deletes
        // the panel.
        std::unique_ptr<Panel2d> panel(panels ? panels[i] : nullptr);
        if (!panel)
            continue;
        for (int e = 0; e < 6; ++e) {
            int n = 0;
            Owned seam(panel->GetSeamLines3d(e, n, true, flip), n);
            if (!seam.Empty())
                UiUtils::DrawPolyLineToScreen(g, seamPen, seam.p, seam.n, m_printOrigin, m_printScale, m_mirror, true);
        }
        const bool radial = panel->GetType() == Panel2d::radial;
        int nt = 0, nb = 0;
        Owned top(panel->Get3dTopPoints(nt), nt);
        Owned bottom(panel->Get3dBottomPoints(nb), nb);
        draw_lines(g, edgePen, top.p, top.n);
        // A spinnaker's cross-cut panel is developed as one half. The other half is its reflection
        // about the x of the top line's last point: with the axis at 5000, x 1200 becomes 8800,
        // and the last point maps to itself so the halves meet.
        const bool mirrorTop = spinnaker && !radial && !top.Empty();
        const int axis = mirrorTop ? top.p[top.n - 1].x : 0;
        const auto mirrored = [axis](const Owned& line) {
            std::vector<Point3i> out(line.p, line.p + line.n);
            for (Point3i& p : out)
                p.x = 2 * axis - p.x;
            return out;
        };
        if (mirrorTop) {
            std::vector<Point3i> other = mirrored(top);
            draw_lines(g, edgePen, other.data(), static_cast<int>(other.size()));
        }
        draw_lines(g, edgePen, bottom.p, bottom.n);
        if (!top.Empty() && !bottom.Empty()) {
            // For a spinnaker cross panel that has both luff and leech, the closing line at the
            // first points is left out. The one at the last points is still drawn wherever they
            // differ.
            const bool crossOnBoth = spinnaker && !radial && panel->GetLuff() && panel->GetLeech();
            if (top.p[0] != bottom.p[0] && !crossOnBoth) {
                Point3i ends[] = {top.p[0], bottom.p[0]};
                draw_lines(g, edgePen, ends, 2);
            }
            if (top.p[top.n - 1] != bottom.p[bottom.n - 1]) {
                Point3i ends[] = {top.p[top.n - 1], bottom.p[bottom.n - 1]};
                draw_lines(g, edgePen, ends, 2);
            }
        }
        int no = 0;
        Owned outline(panel->GetOutline3D(no), no);
        if (!outline.Empty()) {
            unsigned char rgba[4] = {0, 0, 0, 255};
            if (sail)
                sail->GetMaterialColour(contents->GetMaterial(zone, i), rgba);
            // Gdiplus::Color takes alpha first, so the bytes are reordered here. Without a sail
            // the fill stays opaque black.
            Gdiplus::SolidBrush fill(Gdiplus::Color(rgba[3], rgba[0], rgba[1], rgba[2]));
            // The fill goes down before the outline, as otherwise it would cover the inner half of
            // the 3 pixel line.
            const auto shape = [&](const Point3i* points, int n) {
                const std::vector<Gdiplus::Point> page = ToPrintPoints(points, n);
                if (m_fill)
                    g.FillPolygon(&fill, page.data(), n, Gdiplus::FillModeAlternate);
                g.DrawPolygon(&outlinePen, page.data(), n);
            };
            shape(outline.p, outline.n);
            if (mirrorTop) {
                std::vector<Point3i> other = mirrored(outline);
                shape(other.data(), static_cast<int>(other.size()));
            }
        }

        char buffer[kLabelBuffer] = {};
        contents->GetPanelLabel(zone, i, labels, buffer, kLabelBuffer, true);
        std::string text = buffer;
        // With the flag off before drawing and a numbering style other than 1, the third panel (i
        // = 2) gets "\3" added. The cut to kLabelChars comes after this, so the suffix counts
        // towards the limit.
        if (!wasTrueRadial && NumberingStyle() != 1)
            text += "\\" + std::to_string(i + 1);
        if (text.size() > kLabelChars)
            text.resize(kLabelChars);

        // Picks the line the label runs along. A panel that is not radial uses its top. A radial
        // one uses its left side, except that the last one with a foot but no head uses its
        // bottom. If the choice is empty, left and then bottom are tried. The flag below records
        // that the bottom was taken, so the text must be lifted over it.
        Owned base;
        bool below = false;
        const bool last = i == count - 1;
        const bool footAndHead = panel->GetFoot() && panel->GetHead();
        if (!radial) {
            base = Owned(panel->Get3dTopPoints(nt), nt);
        } else {
            int n = 0;
            if (last && footAndHead) {
                base = Owned(panel->GetLeft3d(n), n);
            } else if (last && panel->GetFoot()) {
                base = Owned(panel->Get3dBottomPoints(n), n);
                below = true;
            }
            if (base.Empty()) {
                base = Owned(panel->GetLeft3d(n), n);
                below = false;
            }
            if (base.Empty()) {
                base = Owned(panel->Get3dBottomPoints(n), n);
                below = true;
            }
        }
        if (base.Empty())
            continue;
        double f = 0.5;
        if (!(last && footAndHead)) {
            if (contents->IsFoot() && !below)
                f = 0.75;
            else if (contents->IsHead())
                f = 0.25;
        }
        Point3i anchor = GeomUtil::PointOnPolyLine(base.p, base.n, f * GeomUtil::SumLength(base.p, base.n));
        const Point3i& first = base.p[0];
        const Point3i& lastPoint = base.p[base.n - 1];
        const double dx = static_cast<double>(lastPoint.x) - first.x;
        // atan keeps the angle between -90 and 90 degrees whichever way the line runs, so the text
        // is never upside down. A vertical line would divide by zero and gets level text instead.
        const double theta = dx != 0.0 ? std::atan((static_cast<double>(lastPoint.z) - first.z) / dx) : 0.0;
        const std::wstring wide = Wide(text);
        Point2i at = ToPrint(anchor, m_mirror);
        Gdiplus::RectF box;
        g.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(at.x, at.y), &box);
        // Text hangs down from its anchor. Where the line runs backwards or is the bottom one, the
        // anchor moves by one text height, converted to model units: 20 pixels at scale 0.01 are
        // 2000 units. The scale test guards that division.
        if ((dx < 0 || below) && m_printScale > 0) {
            anchor = anchor + Point3i(0, 0, static_cast<int>(box.Height / m_printScale)).rotateY(-theta);
            at = ToPrint(anchor, m_mirror);
        }
        // The label's shift and turn are added to the sheet's own transform. Without the restore
        // they would pile up from label to label. Translating before rotating makes the text turn
        // about its anchor.
        const Gdiplus::GraphicsState state = g.Save();
        g.TranslateTransform(static_cast<Gdiplus::REAL>(at.x), static_cast<Gdiplus::REAL>(at.y));
        g.RotateTransform(static_cast<Gdiplus::REAL>(-theta * 180.0 / modelunits::kFullPi));
        g.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(0, 0), &black);
        g.Restore(state);
    }
    // The panels were deleted one by one above, so only the array of pointers is left.
    delete[] panels;
    // Null panels are counted too, so numbers follow the developed positions and not the panels
    // drawn.
    counter += count;
}
