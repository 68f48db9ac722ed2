// The tests' hold on an older-layout panel: its developed panels, materials and seams
// set directly, and its private drawing helpers reached, without developing a sail.
#pragma once

#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/Point2i.h"

#include <array>
#include <list>
#include <memory>
#include <utility>
#include <vector>

struct CSailPanelProbe {
    static void Hold(CSailPanel& panel, std::vector<std::unique_ptr<Panel2d>> panels)
    {
        panel.m_panels = std::move(panels);
    }
    static void Materials(CSailPanel& panel, std::vector<int> materials) { panel.m_layout.materials = materials; }
    // Each seam as its top, bottom, left and right positions (percent).
    static void Seams(CSailPanel& panel, const std::vector<std::array<double, 4>>& seams)
    {
        for (CSailRadialCut* cut : panel.m_radialCuts)
            delete cut;
        panel.m_radialCuts.clear();
        for (const auto& s : seams)
            panel.m_radialCuts.push_back(new CSailRadialCut(s[0], s[1], s[2], s[3]));
    }
    // The bi-radial edge data of one part: its side lines (copies) and its stretches of
    // the upper and lower boundary (start and length along them, model units).
    static void BiRadial(CSailPanel& panel, const CSailPanel::BoundaryLine& left, const CSailPanel::BoundaryLine& right,
                         double topStart, double topSpan, double bottomStart, double bottomSpan, bool cornerAtLuff)
    {
        panel.m_biradial = {left, right, topStart, bottomStart, topSpan, bottomSpan, cornerAtLuff};
    }
    static void BuildArea(CSailPanel& panel, Point2i origin, double scale, bool flip, std::list<ui_rect*>* areas,
                          std::array<Point3i, 2> first, std::array<Point3i, 2> second, int index)
    {
        panel.build_ui_rect(origin, scale, flip, areas, first.data(), second.data(), index);
    }
    static Point2i SeedPoint(CSailPanel& panel, Point2i origin, double scale, bool flip, Point3i a, Point3i b,
                             bool side)
    {
        return panel.find_seed_point(nullptr, origin, scale, flip, a, b, side);
    }
};
