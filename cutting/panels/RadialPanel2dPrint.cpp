// The radial panel on a printed sheet: its cut outline and, for a second-ply piece, its
// label on the edge it was cut along.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/detail/EditorScreen.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"

#include <string>

void RadialPanel2d::DrawPrintout2D(Gdiplus::Graphics& graphics, Point2i origin, double scale, bool flip,
                                   CString label)
{
    const Gdiplus::Color red(255, 255, 0, 0);
    for (int s = 0; s < kSlots; ++s) {
        if (cuts.lines[s] != nullptr && cuts.counts[s] > 0)
            UiUtils::DrawCurve(graphics, cuts.lines[s], cuts.counts[s], red, origin, scale, 1.0, flip);
    }
    if (plyCutEdge < 0 || plyCutEdge >= kSlots || cuts.lines[plyCutEdge] == nullptr || cuts.counts[plyCutEdge] <= 0)
        return;
    const Point2d middle = cuts.lines[plyCutEdge][cuts.counts[plyCutEdge] / 2];
    const Point2i at = UiUtils::AppToScreen(middle, origin, scale, flip, 0.0);
    // The family name is the one printed sheets have always asked for; without it
    // installed the sheet takes the generic sans-serif face.
    const Gdiplus::Font font(L"Ariel", 6.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    const std::wstring wide = editorscreen::Widen(label.GetString());
    graphics.DrawString(wide.c_str(), static_cast<int>(wide.size()), &font,
                        Gdiplus::PointF(static_cast<float>(at.x), static_cast<float>(at.y)), &format, &black);
}
