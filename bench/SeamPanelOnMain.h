// One developed cross panel of the reference main (two edges of 41 points across the
// sail, on the luff and the leech), with a cutting pattern that gives excess and
// tabling and a seam record, for the benches that build its seams.
#pragma once

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/CrossPanel2d.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <memory>
#include <vector>

namespace seampanelonmain {

constexpr int kEdgePoints = 41;

struct SeamPanelOnMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    CPanelSeamData seams{1500, 1200, 1000};
    std::unique_ptr<CrossPanel2d> panel;

    SeamPanelOnMain()
    {
        sail->rebuild_surface();
        pattern.SetLuffExcess(2000);
        pattern.SetLeechExcess(1500);
        pattern.SetLuffTabling(3000);
        pattern.SetLeechTabling(2500);
        // A band across the lower main between two cross cuts.
        std::vector<Point3i> bottom;
        std::vector<Point3i> top;
        for (int i = 0; i < kEdgePoints; ++i) {
            const double t = static_cast<double>(i) / (kEdgePoints - 1);
            bottom.push_back(sail->GetCrossCutPointAt(30.0, 30.0, t));
            top.push_back(sail->GetCrossCutPointAt(34.0, 34.0, t));
        }
        panel.reset(CrossPanel2d::MakePanelFromEdges(top.data(), kEdgePoints, bottom.data(), kEdgePoints));
        Point3i left[2] = {bottom.front(), top.front()};
        Point3i right[2] = {bottom.back(), top.back()};
        panel->SetLeftPoints(left, 2);
        panel->SetRightPoints(right, 2);
        panel->SetLuff(true);
        panel->SetLeech(true);
        panel->DevelopPanel(true, sail->GetSurface(0.0), false, false);
    }
};

} // namespace seampanelonmain
