// The labels of printed patch sheets: centred black text in the sheet's label face, and
// the length the print buffer holds.
#pragma once

#include "geometry/Point2i.h"
#include "platform/GdiPlus.h"

#include <cstddef>
#include <string>

namespace printlabel {

// The print buffer holds 30 wide characters, its terminator included.
constexpr std::size_t kLabelChars = 30;

inline std::wstring Fit(std::wstring text)
{
    if (text.size() > kLabelChars - 1)
        text.resize(kLabelChars - 1);
    return text;
}

// Centred on at, in opaque black.
inline void Draw(Gdiplus::Graphics& g, const std::wstring& text, float x, float y)
{
    // The family name is the one printed sheets have always asked for; without it
    // installed the sheet takes the generic sans-serif face.
    const Gdiplus::Font font(L"Ariel", 8.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    g.DrawString(text.c_str(), static_cast<int>(text.size()), &font, Gdiplus::PointF(x, y), &format, &black);
}

inline void Draw(Gdiplus::Graphics& g, const std::wstring& text, Point2i at)
{
    Draw(g, text, static_cast<float>(at.x), static_cast<float>(at.y));
}

} // namespace printlabel
