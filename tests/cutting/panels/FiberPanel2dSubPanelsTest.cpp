// A divided fibre panel's paths go to its sub-panels: each takes the runs inside it,
// ended where they cross its edges, with their group and head configuration.
#include "cutting/panels/FiberPanel2d.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::Near;
using Line = std::vector<Point2d>;

// Lengths are in hundredths of a millimetre, so the panel is 1 m wide and 40 cm high.
constexpr double kPanelW = 100000.0;
constexpr double kPanelH = 40000.0;

// A kPanelW x kPanelH fibre panel in a vertical zone with one seam at half its width; no widths.
struct DividedFibrePanel : FiberPanel2d {
    using FiberPanel2d::build_verticals;

    CSailZoneContents zone;
    CSailCuttingPattern pattern;

    DividedFibrePanel()
        : FiberPanel2d(Line{{0, 0}, {0, kPanelH}}, Line{{0, kPanelH}, {kPanelW, kPanelH}}, Line{{kPanelW, 0}, {kPanelW, kPanelH}}, Line{{0, 0}, {kPanelW, 0}})
    {
        // Edges count 0 bottom, 1 left, 2 top, 3 right, unlike the constructor's order, so the
        // lengths come to 100000, 40000, 100000 and 40000.
        for (int e = 0; e < 4; ++e)
            cutLength[e] = GeomUtil::SumLength(cutPoints[e], cutCount[e]);
        zone.SetStyle(PanelEnums::ZONE_VERTICAL);
        zone.AddCut(CSailRadialCut(50, 50, 0, 0));
        // zoneData and cuttingPattern point at members of this same object, so a copy of the panel
        // would still refer to the source's zone and pattern.
        zoneData = &zone;
        // With all eight excess and tabling widths at zero the two sub-panels meet exactly on the
        // seam at x = 50000.
        for (auto set : {&CSailCuttingPattern::SetLuffExcess, &CSailCuttingPattern::SetLeechExcess,
                         &CSailCuttingPattern::SetFootExcess, &CSailCuttingPattern::SetGaffExcess,
                         &CSailCuttingPattern::SetLuffTabling, &CSailCuttingPattern::SetLeechTabling,
                         &CSailCuttingPattern::SetFootTabling, &CSailCuttingPattern::SetGaffTabling})
            (pattern.*set)(0);
        cuttingPattern = &pattern;
        seamData = CPanelSeamData();
    }
    const std::vector<vertical_panel*>& Subs() const { return subPanels; }
};

TEST(FiberPanel2dSubPanels, EachSubPanelTakesTheRunsInsideItEndedOnItsEdges)
{
    DividedFibrePanel p;
    // The line crosses the seam inside its middle segment, between x = 30000 and 70000, where it
    // has no point of its own.
    Line across = {{10000, 20000}, {30000, 20000}, {70000, 20000}, {90000, 20000}};
    p.add_detail_line(newarray::Copy(across), 4, 3, 7);
    p.build_verticals();
    ASSERT_EQ(p.Subs().size(), 2u);
    ASSERT_EQ(p.Subs()[0]->fiberPaths.size(), 1u);
    ASSERT_EQ(p.Subs()[1]->fiberPaths.size(), 1u);
    const FiberPanel2d::stored_path_t* left = p.Subs()[0]->fiberPaths[0];
    const FiberPanel2d::stored_path_t* right = p.Subs()[1]->fiberPaths[0];
    // The crossing becomes a new point, the last of the left piece and the first of the right one.
    EXPECT_TRUE(Near(left->points, Line{{10000, 20000}, {30000, 20000}, {50000, 20000}}, 1e-6));
    EXPECT_TRUE(Near(right->points, Line{{50000, 20000}, {70000, 20000}, {90000, 20000}}, 1e-6));
    EXPECT_EQ(left->group, 3);
    EXPECT_EQ(right->headConfig, 7);
    EXPECT_EQ(right->tapeStyle, -1);
}

} // namespace
