// The older cross-cut layout on a printer context: each panel's lower and upper cut
// lines in blue and its number between them, drawn with the context's own pens and
// fonts rather than the sheet's GDI+ surface; and the sheet's mapping with the origin
// added before rounding.
#include "render/scene/CSailRender.h"

#include "cutting/legacy/CSailPanel.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The label's height in points at 72 per inch, scaled to the device.
constexpr int kLegacyLabelPoints = 90;
constexpr int kLegacyLinePixels = 2;

// The point halfway along the line.
Point3i LegacyMiddle(std::vector<Point3i> line)
{
    const int n = static_cast<int>(line.size());
    return GeomUtil::PointOnPolyLine(line.data(), n, GeomUtil::SumLength(line.data(), n) / 2.0);
}

} // namespace

Gdiplus::Point CSailRender::TransformToScreenSpace(Point3i p) const
{
    const double m = m_mirror ? -1.0 : 1.0;
    return Gdiplus::Point(modelunits::roundHalfUp(m_printScale * p.x * m + m_printOrigin.x),
                          modelunits::roundHalfUp(m_printOrigin.y - m_printScale * p.z));
}

void CSailRender::text_out(CDC* dc, int x, int y, double angle, const char* text)
{
    if (!dc || !text)
        return;
    const int dpi = dc->GetDeviceCaps(LOGPIXELSY);
    const int tenths = static_cast<int>(std::lround(angle * 10.0));
    CFont font;
    font.CreateFont(static_cast<int>(std::lround(kLegacyLabelPoints * dpi / 72.0)), 0, tenths, tenths, FW_NORMAL, 0,
                    0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_SWISS, "Arial");
    CFont* previousFont = dc->SelectObject(&font);
    const UINT previousAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
    const int count = static_cast<int>(std::strlen(text));
    // Centred across by the alignment; down the text's own (turned) height by moving
    // the top-centre reference half a cell back along the turned vertical.
    const double h = dc->GetTextExtent(text, count).cy / 2.0;
    const double a = angle * modelunits::kDegree;
    dc->TextOut(static_cast<int>(std::lround(x - h * std::sin(a))), static_cast<int>(std::lround(y - h * std::cos(a))),
                text, count);
    dc->SetTextAlign(previousAlign);
    dc->SelectObject(previousFont);
}

void CSailRender::draw_panel(CDC* dc, CSailPanel* panel, int& counter)
{
    if (panel && panel->GetNumSubPanels() <= 1)
        draw_cross_panel(dc, panel, counter);
}

void CSailRender::draw_cross_panel(CDC* dc, CSailPanel* panel, int& counter)
{
    if (!dc || !panel)
        return;
    panel->UpdateBoundary(m_pattern);
    const std::vector<Point3i>& bottom = panel->GetBoundary().bottom.points;
    const std::vector<Point3i>& top = panel->GetBoundary().top.points;
    CPen blue(PS_SOLID, kLegacyLinePixels, RGB(0, 0, 255));
    CPen* previous = dc->SelectObject(&blue);
    for (const std::vector<Point3i>* line : {&bottom, &top}) {
        if (line->empty())
            continue;
        std::vector<POINT> device;
        device.reserve(line->size());
        for (const Point3i& p : *line) {
            const Point2i at = ToPrint(p, m_mirror);
            device.push_back(POINT{at.x, at.y});
        }
        dc->Polyline(device.data(), static_cast<int>(device.size()));
    }
    dc->SelectObject(previous);
    if (bottom.empty() || top.empty())
        return;

    const GlobalSettings* settings = GetGlobalSettings();
    const int style = static_cast<int>(settings ? settings->GetNumberingStyle() : GlobalSettings().GetNumberingStyle());
    // Style 1 numbers the panels drawn in turn; any other style by their place in
    // the layout.
    const int number = style == 1 ? counter++ : panel->GetPanelNum() + 1;
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    const Point3i a = LegacyMiddle(bottom), b = LegacyMiddle(top);
    const Point3i mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    const Point2i at = ToPrint(mid, m_mirror);
    text_out(dc, at.x, at.y, 0.0, text);
}
