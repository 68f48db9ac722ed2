// The kept seams of a mitre zone read back, and the developed panel between two of them
// built by the zone's own builders and measured the way the mitre generators measure
// their trial panels.
#pragma once

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"

#include <functional>
#include <memory>
#include <vector>

namespace mitrepanels {

using Seams = std::vector<std::vector<double>>;

// Each kept seam as (top, left, bot, right).
inline Seams Coordinates(CSailZoneContents& z)
{
    Seams out;
    for (int i = 0; i < z.GetNumCuts(); ++i) {
        const CSailCut& s = *z.GetCut(i);
        out.push_back({s.GetTop(), s.GetLeft(), s.GetBottom(), s.GetRight()});
    }
    return out;
}

inline std::vector<Point3i> Line(CSailZoneContents& z, int i)
{
    int n = 0;
    return newarray::Take(z.get_vertical_cut_points(nullptr, z.GetCut(i), n), n);
}

using Flags = std::function<void(Panel2d&, const CSailCut& first, const CSailCut& second)>;

// The developed width of the panel between seams first and second: a vertical panel
// with first on the left, or a fan panel with first above. before flags it ahead of its
// output, after ahead of the measurement. -1 when none can be built.
inline int Width(CBasicSail& sail, CSailZoneContents& z, int first, int second, bool vertical,
                 PanelEnums::EnumMaterialAlignment_t alignment, const Flags& before = {}, const Flags& after = {})
{
    std::vector<Point3i> a = Line(z, first), b = Line(z, second);
    const CSailCut& s = *z.GetCut(first);
    const CSailCut& t = *z.GetCut(second);
    std::unique_ptr<Panel2d> panel(
        vertical ? z.build_new_panel(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                     s.GetTopLeft() / 100.0, s.GetBottomRight() / 100.0, t.GetTopLeft() / 100.0,
                                     t.GetBottomRight() / 100.0, &sail, false, false)
                 : z.build_new_fan_panel(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                         s.GetTopLeft() / 100.0, s.GetBottomRight() / 100.0,
                                         t.GetTopLeft() / 100.0, t.GetBottomRight() / 100.0, false, false));
    if (panel == nullptr)
        return -1;
    panel->SetAlginment(alignment);
    if (before)
        before(*panel, s, t);
    panel->BuildOutputSimple(sail.GetCuttingPattern(), z.GetPanelSeamData());
    panel->BuildSeams();
    if (after)
        after(*panel, s, t);
    return panel->GetWidth();
}

} // namespace mitrepanels
