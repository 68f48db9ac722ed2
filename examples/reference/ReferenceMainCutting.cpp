// The reference main's cross-cut pattern and its developed bands.
#include "ReferenceMainCutting.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailZone.h"

namespace referencedesigns {

bool LayMainCrossCuts(CBasicSail& sail, CSailCuttingPattern& pattern)
{
    sail.SetCuttingPattern(&pattern);
    pattern.SetSail(&sail);
    // The allowances are the pattern's before the cuts are laid, as a loft sets them.
    pattern.SetCrossSeamWidth(kMainSeam, true);
    pattern.SetRadialSeamWidth(kMainSeam, true);
    pattern.SetSplitSeamWidth(kMainSeam, true);
    pattern.SetLuffExcess(kMainEdgeExcess);
    pattern.SetLeechExcess(kMainEdgeExcess);
    pattern.SetFootExcess(kMainEdgeExcess);
    pattern.SetLeechTabling(kMainLeechTabling);
    CSailZone& root = pattern.GetRootZone();
    CSailZoneContents& layout = root.GetZoneData();
    // Laying cross cuts makes the zone cross-cut (new contents are vertical); said here
    // as the seam record's replay says it.
    layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    layout.AddCrossPanels(&root, kMainPanels, kMainClothWidth, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0,
                          0.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_0);
    return layout.GetNumCuts() > 0;
}

std::vector<std::unique_ptr<CrossPanel2d>> DevelopMainBands(CSailCuttingPattern& pattern)
{
    CSailZone& root = pattern.GetRootZone();
    CSailZoneContents& layout = root.GetZoneData();
    // The bands run from the foot, through each seam (positions in percent along the
    // luff and the leech), to the head.
    std::vector<CSailCut> cuts = {CSailCut(0.0, 0.0, 0.0, 0.0)};
    for (int i = 0; i < layout.GetNumCuts(); ++i)
        cuts.emplace_back(0.0, 0.0, layout.GetCut(i)->GetLeft() / 100.0, layout.GetCut(i)->GetRight() / 100.0);
    cuts.emplace_back(0.0, 0.0, 1.0, 1.0);
    const CPanelSeamData seams(pattern.GetCrossSeamWidth(), pattern.GetRadialSeamWidth(),
                               pattern.GetSplitSeamWidth());
    std::vector<std::unique_ptr<CrossPanel2d>> panels;
    for (size_t b = 0; b + 1 < cuts.size(); ++b) {
        std::unique_ptr<CrossPanel2d> panel(root.DevelopSimpleCrossPanel(cuts[b], cuts[b + 1]));
        if (panel) {
            // Each band is a panel of its own: the zone's seams are its edges, not seams
            // dividing it.
            panel->SetZoneData(nullptr);
            panel->SetFoot(b == 0);
            panel->SetHead(b + 2 == cuts.size());
            panel->SetLuff(true);
            panel->SetLeech(true);
            panel->BuildPlotterOutput(&pattern, seams);
        }
        panels.push_back(std::move(panel));
    }
    return panels;
}

} // namespace referencedesigns
