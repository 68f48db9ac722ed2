// The zone editor's screen: model (x, z) to pixels with each coordinate rounded half up
// on its own and x mirrored first, its handle discs and colours, its edit-point records
// and the corner order of a panel's hit area.
#pragma once

#include "cutting/zones/ui_rect.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "settings/GlobalSettings.h"

#include <array>
#include <string>

namespace editorscreen {

constexpr Gdiplus::ARGB kSeamColour = 0xFF0000FF;
constexpr float kSeamWidth = 1.0f;
constexpr float kOutlineWidth = 0.5f;
constexpr Gdiplus::ARGB kEndHandle = 0xFFF400D4;
constexpr Gdiplus::ARGB kMiddleHandle = 0xFFC800D4;
constexpr Gdiplus::ARGB kCurveHandle = 0xFFE17D27;

inline Point2i ToScreen(double x, double z, Point2i offset, double scale, bool mirror)
{
    return Point2i(offset.x + modelunits::roundHalfUp(scale * (mirror ? -x : x)),
                   offset.y - modelunits::roundHalfUp(scale * z));
}

inline Point2i ToScreen(const Point3i& p, Point2i offset, double scale, bool mirror)
{
    return ToScreen(static_cast<double>(p.x), static_cast<double>(p.z), offset, scale, mirror);
}

// The handle radius in pixels the settings give.
inline int HandleRadius()
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr ? settings->GetSelectPointDisplayRadius() : 0;
}

inline void Disc(Gdiplus::Graphics& g, Point2i at, Gdiplus::ARGB colour, int r)
{
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    g.FillEllipse(&brush, at.x - r, at.y - r, 2 * r, 2 * r);
}

// Labels are bytes; each becomes one wide character at the canvas.
inline std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (const char* c = text; *c != '\0'; ++c)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    return wide;
}

// A zone edit point as the drawings record it: its control-point index is 0, where the
// record's own constructor leaves -1.
inline selectPoint* NewEditPoint(edit_location location, Point2i screen, double value, int radius, int index,
                                 CSailZone* zone)
{
    auto* point = new selectPoint(location, screen, value, radius, index, zone);
    point->subIndex = 0;
    return point;
}

// The four screen corners (A, B, C, D) of a panel's hit area put in order: unless A
// and B or C and D coincide they are sorted by y with an exchange sort that swaps only
// a strictly smaller y forward; then p2, p3 are the upper pair and p0, p1 the lower
// pair, each left to right (an upper pair on one column puts its lower point first).
inline void OrderQuadCorners(std::array<Point2i, 4> w, ui_rect& area)
{
    if (w[0] != w[1] && w[2] != w[3]) {
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (w[j].y < w[i].y)
                    std::swap(w[i], w[j]);
    }
    const bool upperFirstLeft = w[0].x < w[1].x || (w[0].x == w[1].x && w[1].y < w[0].y);
    area.p[2] = upperFirstLeft ? w[0] : w[1];
    area.p[3] = upperFirstLeft ? w[1] : w[0];
    const bool lowerSwapped = w[3].x < w[2].x;
    area.p[0] = lowerSwapped ? w[3] : w[2];
    area.p[1] = lowerSwapped ? w[2] : w[3];
}

} // namespace editorscreen
