// Older-layout panels for the editing tests: a square panel 1000 model units across,
// split down its middle for a bi-radial panel, holding the style, segment counts and
// seams a test gives; the handle on a seam end and the screen point over a model
// point, drawn at one pixel per unit.
#pragma once

#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/panelSelectPoint.h"

#include "LegacyPanels.h"

#include <array>
#include <memory>
#include <vector>

namespace legacyediting {

using legacypanels::Layout;
using legacypanels::MakePanel;

inline constexpr int kSize = 1000;
inline const Point2i kOrigin(0, kSize);

// (top, bottom, left, right) in percent.
using Ends = std::array<double, 4>;

inline CSailPanel::BoundaryLine Line(Point3i a, Point3i b)
{
    CSailPanel::BoundaryLine line;
    for (int i = 0; i <= 10; ++i)
        line.points.push_back(a + (b - a) * (i / 10.0));
    line.len = (b - a).norm();
    return line;
}

// The square, split down its middle for a bi-radial panel.
inline CSailPanel::Boundary Square()
{
    const Point3i a(0, 0, 0), b(kSize, 0, 0), c(kSize, 0, kSize), d(0, 0, kSize);
    const Point3i midBottom(kSize / 2, 0, 0), midTop(kSize / 2, 0, kSize);
    CSailPanel::Boundary s;
    s.bottom = Line(a, b);
    s.top = Line(d, c);
    s.left = Line(a, d);
    s.right = Line(b, c);
    s.mid = Line(midBottom, midTop);
    s.bottomLeft = Line(a, midBottom);
    s.bottomRight = Line(midBottom, b);
    s.topLeft = Line(d, midTop);
    s.topRight = Line(midTop, c);
    return s;
}

// A panel of the style with its segment counts and seams, laid on the square.
inline std::unique_ptr<CSailPanel> EditPanel(int style, int segments, int segmentsRight, const std::vector<Ends>& seams)
{
    Layout layout;
    layout.top = 60.0;
    layout.bottom = 30.0;
    layout.style = style;
    layout.segments = segments;
    layout.segmentsRight = segmentsRight;
    for (const Ends& e : seams)
        layout.seams.push_back({e[0], e[2], e[1], e[3]});
    auto panel = MakePanel(layout);
    panel->SetBoundary(Square());
    return panel;
}

// The seam's cut coordinates, which the edits write.
inline Ends At(const CSailPanel& panel, int i)
{
    const CSailCut& c = *panel.RadialCuts_at(i);
    return {c.GetTop(), c.GetBottom(), c.GetLeft(), c.GetRight()};
}

inline panelSelectPoint Handle(int kind, int k, double position = 0.0)
{
    panelSelectPoint h;
    h.edge_kind = kind;
    h.cut_index = k;
    h.edge_position = position;
    return h;
}

// The screen point over model (x, z).
inline Point2i Mouse(int x, int z)
{
    return Point2i(x, kSize - z);
}

} // namespace legacyediting
