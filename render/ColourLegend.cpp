// The result legend's bands, labels and its 2D drawing.
#include "render/ColourLegend.h"

#include "render/ColourMapUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cstdio>

namespace colourlegend {

namespace {

// Between the title and the bar, and between the bar and its values.
constexpr int kGap = 6;

// One value label: its text and the row its top stands on. The column is the same for the whole
// list, so Draw adds it when it writes them.
struct Placed {
    std::string text;
    int y;
};

// The value labels with their tops, for a bar from top to top + height.
std::vector<Placed> Labels(const Legend& legend, int top, int height, int textHeight)
{
    std::vector<Placed> out;
    if (legend.bands.empty())
        return out;
    if (!legend.labelEachBand) {
        // Both end labels keep within the bar: the maximum hangs from the bar's top, and the
        // minimum is raised by a line so that its foot meets the bar's foot.
        out.push_back({Label(legend.maximum), top});
        out.push_back({Label(legend.minimum), top + height - textHeight});
        return out;
    }
    // The step stays a double so that rounding does not add up down the bar. A bar 100 high from 0
    // with 3 bands and text 10 high has middles 16.67, 50 and 83.33, which puts the label tops at
    // 11, 45 and 78.
    const double step = static_cast<double>(height) / static_cast<double>(legend.bands.size());
    for (size_t k = 0; k < legend.bands.size(); ++k) {
        const double middle = top + (static_cast<double>(k) + 0.5) * step;
        out.push_back({Label(legend.bands[k].value), static_cast<int>(middle) - textHeight / 2});
    }
    return out;
}

CSize TextSize(CDC& dc, const std::string& text)
{
    return dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
}

} // namespace

Legend Make(double minimum, double maximum)
{
    Legend legend;
    legend.minimum = minimum;
    legend.maximum = maximum;
    const int n = ColourMapUtils::GetMaxColour();
    const GlobalSettings& settings = *GetGlobalSettings();
    legend.labelEachBand = settings.GetUseDiscreteColourMap() && settings.GetColourMapDiscreteChunks() >= 1;
    // Never more bands than palette entries, or h below would be 0 and the bands would all show
    // entry 0.
    const int bands = legend.labelEachBand ? std::min(settings.GetColourMapDiscreteChunks(), n) : n;
    // Whole entries a band. With 128 entries and 10 bands h is 12, so the loop pushes entries 114,
    // 102 and so on down to 6. In the continuous case h is 1 and the entries run from 127 to 0.
    const int h = n / bands;
    // Counting down puts the highest band first, the order Draw and Labels rely on.
    for (int k = bands - 1; k >= 0; --k) {
        // Each band shows the middle entry of its stretch of the palette.
        const int entry = h / 2 + k * h;
        legend.bands.push_back({entry, minimum + (maximum - minimum) * entry / n});
    }
    return legend;
}

std::string Label(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

CSize Extent(CDC& dc, const Legend& legend, const std::string& title, int barHeight)
{
    const CSize titleSize = TextSize(dc, title);
    int labels = 0;
    // Only the widths of the texts matter here, so the bar is laid out from 0. Without bands there
    // are no labels, and the width still holds the bar and its gap.
    for (const Placed& label : Labels(legend, 0, barHeight, titleSize.cy))
        labels = std::max(labels, static_cast<int>(TextSize(dc, label.text).cx));
    const int width = std::max(static_cast<int>(titleSize.cx), kBarWidth + kGap + labels);
    // A banded label may stand half a line below the bar's foot.
    const int below = legend.labelEachBand ? titleSize.cy / 2 + 1 : 0;
    return CSize(width, titleSize.cy + kGap + barHeight + below);
}

CRect Draw(CDC& dc, const Legend& legend, const std::string& title, int x, int y, int barHeight)
{
    const CSize extent = Extent(dc, legend, title, barHeight);
    const int textHeight = TextSize(dc, title).cy;
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, title.c_str(), static_cast<int>(title.size()));
    const int top = y + textHeight + kGap;
    const size_t n = legend.bands.size();
    for (size_t k = 0; k < n; ++k) {
        // Both edges come from the same formula, so one band's foot is the next one's top and the
        // bar has no gaps. With 200 pixels for 128 bands the first covers row 0 and the second
        // rows 1 and 2.
        const int y0 = top + static_cast<int>(k * barHeight / n), y1 = top + static_cast<int>((k + 1) * barHeight / n);
        const unsigned char* rgb = ColourMapUtils::color_palette[legend.bands[k].entry];
        // A bar with fewer pixels than bands gives some of them no height. They are still drawn
        // one pixel high, and the next band paints over that row.
        dc.FillSolidRect(x, y0, kBarWidth, std::max(y1 - y0, 1), RGB(rgb[0], rgb[1], rgb[2]));
    }
    for (const Placed& label : Labels(legend, top, barHeight, textHeight))
        dc.TextOut(x + kBarWidth + kGap, label.y, label.text.c_str(), static_cast<int>(label.text.size()));
    return CRect(x, y, x + extent.cx, y + extent.cy);
}

} // namespace colourlegend
