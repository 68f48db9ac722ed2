// Each spar panel's largest stress beside what its material admits: the one reading the
// rig reports and the demonstration give, so that a rigger sees where a spar stands
// against its alloy. Pascals.
#include "analysis/rigbeam/BeamAnalysisResults.h"

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "rig/library/BeamMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

double BeamAnalysisResults::GetAdmissibleStress(const BeamMaterial& material)
{
    if (material.GetBreakingLoad() > 0.0)
        return material.GetBreakingLoad();
    // A panel keeps the constants its material had when the model took it; the
    // library's entry of that name may give the strength the copy lacks.
    GlobalSettings* settings = GetGlobalSettings();
    const BeamMaterial* entry = settings != nullptr ? settings->GetBeamMaterialLib().Find(material.GetName()) : nullptr;
    return entry != nullptr && entry->GetBreakingLoad() > 0.0 ? entry->GetBreakingLoad() : 0.0;
}

std::vector<BeamAnalysisResults::PanelStressShare>
BeamAnalysisResults::GetPanelStressShares(CBeamAnalysisMastData& data) const
{
    std::vector<PanelStressShare> shares;
    const int m = data.GetMastIndex();
    auto add = [&](PanelStressShare::Kind kind, const CString& name, double stress, const BeamMaterial& material) {
        shares.push_back(PanelStressShare{kind, name, m, stress, GetAdmissibleStress(material)});
    };
    std::vector<MastPanel>& panels = data.GetMastPanels();
    for (size_t l = 0; l < panels.size(); ++l)
        add(PanelStressShare::Kind::MastPanel, panels[l].name,
            analysis->GetMaxStressMastPanel(static_cast<int>(l), m), panels[l].material);
    add(PanelStressShare::Kind::Crane, "Crane", analysis->GetMaxStressCrane(m), data.GetCranePanel().material);
    std::vector<MastPanel>& spreaders = data.GetSpreaderPanels();
    for (size_t i = 0; i < spreaders.size(); ++i) {
        const int s = static_cast<int>(i);
        add(PanelStressShare::Kind::Spreader, spreaders[i].name + " starb", analysis->GetMaxStressSpreader(s, m, true),
            spreaders[i].material);
        add(PanelStressShare::Kind::Spreader, spreaders[i].name + " port", analysis->GetMaxStressSpreader(s, m, false),
            spreaders[i].material);
    }
    return shares;
}

bool BeamAnalysisResults::GetLargestStressShare(PanelStressShare& largest) const
{
    bool found = false;
    for (int k = 0; k < analysis->GetNumMasts(); ++k)
        for (const PanelStressShare& s : GetPanelStressShares(analysis->GetMastData(k)))
            if (s.HasShare() && (!found || s.Share() > largest.Share())) {
                largest = s;
                found = true;
            }
    return found;
}
