// The values the list controls, the canvas and the dialogs share with the desktop's
// controls: text formats, header alignments, check box states, colour sentinels,
// system colour roles, keys and mouse flags. Toolkit adapters translate them.
#pragma once

#include "platform/Types.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace listctl {

// Colour sentinels of a cell: the system colour of the role, or nothing filled.
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;
constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;

// System colour roles; a toolkit takes each from its palette.
enum SysColour : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_HOTLIGHT = 26,
};

// A resolved colour: a value (0x00BBGGRR), a system role, or nothing to fill.
struct ResolvedColour {
    enum Kind { Value, System, None } kind = Value;
    COLORREF value = 0;
    int role = 0;

    static ResolvedColour Of(COLORREF stored, SysColour fallback)
    {
        if (stored == CLR_NONE)
            return {None, 0, 0};
        if (stored == CLR_DEFAULT)
            return {System, 0, fallback};
        return {Value, stored, 0};
    }
    bool IsNone() const { return kind == None; }
    friend bool operator==(const ResolvedColour&, const ResolvedColour&) = default;
};

// Text format flags.
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Header alignments.
constexpr int HDF_LEFT = 0;
constexpr int HDF_RIGHT = 1;
constexpr int HDF_CENTER = 2;
constexpr int HDF_JUSTIFYMASK = 3;

// Check box states.
constexpr UINT DFCS_INACTIVE = 0x100;
constexpr UINT DFCS_CHECKED = 0x400;

// Keys and characters.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_LEFT = 0x25;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_F2 = 0x71;

// Mouse key-state flags.
constexpr UINT MK_LBUTTON = 0x1;
constexpr UINT MK_RBUTTON = 0x2;
constexpr UINT MK_SHIFT = 0x4;
constexpr UINT MK_CONTROL = 0x8;
constexpr UINT MK_MBUTTON = 0x10;

// The larger of the screen's horizontal and vertical dots per inch over 96 in whole
// steps; 1 when either is not positive, and never below 1 (a screen under 96 dots per
// inch would otherwise give columns of no width).
inline int DpiFactor(int dpiX, int dpiY)
{
    if (dpiX <= 0 || dpiY <= 0)
        return 1;
    const int f = (dpiX > dpiY ? dpiX : dpiY) / 96;
    return f > 0 ? f : 1;
}

// The text begins with the prefix, compared without case over the prefix's bytes.
inline bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The label-edit record a list hands its parent at the start and end of an edit; it
// lives for the call.
struct LabelEditRecord {
    int row = 0;
    int column = 0;
    // Without text (a cancelled end) hasText is false.
    bool hasText = true;
    std::string text;
    // The buffer the parent may write at the start of an edit.
    std::size_t bufferSize = 0;
};

} // namespace listctl
