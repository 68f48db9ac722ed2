// Per-mast data meeting the rig and the libraries: default panels and panel counts
// from the rig, design section names, library refresh and the material check.
#include "rig/beam/CBeamAnalysisMastData.h"

#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/beam/BeamElem.h"
#include "rig/beam/Elements.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <stdexcept>

namespace {

// The mast's own lists: the rig's for the main mast, the extra mast's otherwise.
MastCore& MastOf(CRigData* rig, int m)
{
    // Throwing here, rather than returning null, lets callers use the returned reference without a
    // check of their own.
    if (rig == nullptr)
        throw std::out_of_range("mast data needs a rig");
    // Zero and below mean the main mast, whose lists sit on the rig itself. Extra masts count from
    // 1 here but from 0 in the rig, so m = 2 reads GetMastData(1).
    if (m <= 0)
        return *rig;
    CMastData* mast = rig->GetMastData(m - 1);
    if (mast == nullptr)
        throw std::out_of_range("the rig has no such mast");
    return *mast;
}

} // namespace

// Turns each break height into the top of one panel and adds a last panel up to the masthead, so n
// breaks give n + 1 panels. With a height of 10000, a collar at 1500, a boom at 2500 and one
// spreader at 6000, the tops are 15, 25, 60 and 100 percent.
std::vector<MastPanel> CBeamAnalysisMastData::GetDefaultPanels(CRigData* rig) const
{
    const int m = mastIndex;
    MastCore& mast = MastOf(rig, m);
    const int h = rig->GetMastHeight(m);
    const int boom = rig->GetBoomHeight(m);
    const int shroud = rig->GetShroudHeight(m);
    const int collar = static_cast<int>(rig->GetMastCollarHeight(m));

    // Breaks in this order, unsorted; the spreaders' heights are taken as they are.
    std::vector<int> breaks;
    // The strict bounds drop a height of 0 and one at the masthead, where the closing panel
    // already ends. The boom and shroud heights follow the same rule.
    if (collar > 0 && collar < h)
        breaks.push_back(collar);
    if (boom > 0 && boom < h)
        breaks.push_back(boom);
    for (const CRigSpreader* s : mast.GetSpreaders())
        breaks.push_back(s->GetHeight());
    if (shroud > 0 && shroud < h)
        breaks.push_back(shroud);

    std::vector<MastPanel> panels;
    CString name;
    for (size_t i = 0; i < breaks.size(); ++i) {
        name.Format("Panel %d", static_cast<int>(i));
        // The factor 100.0 moves the division into floating point; with whole numbers 2550 of
        // 10000 would give 25 instead of 25.5.
        panels.emplace_back(name, breaks[i] * 100.0 / h);
    }
    // The number of breaks is also the next free index, so three breaks name this one "Panel 3".
    name.Format("Panel %d", static_cast<int>(breaks.size()));
    panels.emplace_back(name, 100.0);

    // Each panel takes the solid ellipse of the mast's section at its middle height;
    // its stiffnesses stay the default panel's.
    double below = 0.0;
    // The panels have to be walked in list order, because each one's lower end is the top of the
    // entry before it. Tops at 2500 and 6000 give the second panel a section height of 4250.
    for (MastPanel& p : panels) {
        const double top = p.topHeight.value * h / 100.0;
        const int z = static_cast<int>((top + below) / 2.0);
        BeamElem solid(BeamElem::MastSegment, rig->GetMastSectionLongAt(m, z) / 100000.0,
                       rig->GetMastSectionTranAt(m, z) / 100000.0, 0, 0, m, 0);
        solid.SetComputedSection(1.0);
        p.area.value = solid.GetArea();
        p.areaMoments.value = solid.GetStaticMoment();
        below = top;
    }
    return panels;
}

// MastOf throws on a missing rig before anything here changes or the rig is used again. The lists
// are counted for mast m while the section names are fetched for mastIndex, so both must mean the
// same mast.
void CBeamAnalysisMastData::FitToRig(CRigData* rig, int m)
{
    MastCore& mast = MastOf(rig, m);
    SetNumSpreaders(static_cast<int>(mast.GetSpreaders().size()));
    SetNumDiamonds(static_cast<int>(mast.GetDiamonds().size()));
    SetNumJumpers(static_cast<int>(mast.GetJumpers().size()));
    rigUseSectionLib = rig->GetRigUseSectionLib();
    // This comes after the counts are set, because the names are handed out over the lists as they
    // then stand. With the flag off, the earlier names stay.
    if (rigUseSectionLib)
        InitDesignSectionLib(*rig);
}

// Only names are written here. The section values behind them arrive when
// AssignLibrarySectionProperties looks the names up.
void CBeamAnalysisMastData::InitDesignSectionLib(CRigData& rig)
{
    const int m = mastIndex;
    // All panels of the mast share one section name, whereas spreaders, diamonds and jumpers are
    // each asked for by their own index.
    for (MastPanel& p : mastPanels)
        p.designSection.SetName(rig.GetMastSectionLibName(m));
    for (size_t i = 0; i < spreaderPanels.size(); ++i)
        spreaderPanels[i].designSection.SetName(rig.GetSpreaderSectionLibName(m, static_cast<int>(i)));
    for (size_t i = 0; i < diamondPanels.size(); ++i)
        diamondPanels[i].designSection.SetName(rig.GetDiamondSectionLibName(m, static_cast<int>(i)));
    for (size_t i = 0; i < jumperPanels.size(); ++i)
        jumperPanels[i].designSection.SetName(rig.GetJumperSectionLibName(m, static_cast<int>(i)));
    boomPanel.designSection.SetName(rig.GetBoomSectionLibName(m));
    cranePanel.designSection.SetName(rig.GetCraneSectionLibName(m));
    // On a mast without gaff data these three panels keep the names they had.
    if (const CRigGaff* gaff = rig.GetGaffData(m)) {
        gaffPanel.designSection.SetName(gaff->GetGaffSectionLibName());
        jackyardPanel.designSection.SetName(gaff->GetJackYardSectionLibName());
        topsailYardPanel.designSection.SetName(gaff->GetTopsailYardSectionLibName());
    }
}

namespace {

// Section values from a library entry; the flags stay.
void TakeSection(MastPanel& p, const MastPanelSectionInfo& entry)
{
    p.areaMoments.value = entry.GetI();
    p.area.value = entry.GetArea();
    p.T1.value = entry.GetT1();
    p.T2.value = entry.GetT2();
    p.T3.value = entry.GetT3();
    p.X0.value = entry.GetX0();
}

} // namespace

// Refreshes the panel's stored copies by looking their names up again. A name that is not found
// leaves the copy as it was, so a panel keeps its last known values when a library lacks the
// entry.
void CBeamAnalysisMastData::AssignLibrarySectionProperties(MastPanel& p)
{
    GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr)
        return;
    auto& sections = settings->GetPanelSectionLib();
    auto& materials = settings->GetBeamMaterialLib();
    // The design section is refreshed in any mode, but it sets the panel's own material and
    // section values only in MaterialAndWall mode.
    if (rigUseSectionLib)
        if (const MastPanelSectionInfo* entry = sections.Find(p.designSection.GetName())) {
            p.designSection = *entry;
            if (panelSectionMode == MaterialAndWall) {
                if (const BeamMaterial* m = materials.Find(entry->GetMaterialName()))
                    p.material = *m;
                // The section values are taken even when the entry's material was not found,
                // unlike in the library mode below, which needs both.
                TakeSection(p, *entry);
            }
        }
    if (panelSectionMode == LibrarySection) {
        if (const MastPanelSectionInfo* entry = sections.Find(p.librarySection.GetName())) {
            p.librarySection = *entry;
            if (const BeamMaterial* m = materials.Find(entry->GetMaterialName())) {
                p.material = *m;
                TakeSection(p, *entry);
            }
        }
        // Leaves even when a lookup failed, so in this mode the panel's own material name and
        // laminate are not consulted.
        return;
    }
    if (const BeamMaterial* m = materials.Find(p.material.GetName()))
        p.material = *m;
    // The laminate is first brought up to date from the base materials, so that the panel's copy
    // includes their current values.
    if (CompositeMaterial* laminate = settings->GetCompositeMaterialLib().Find(p.longitudinalComposite.GetName())) {
        laminate->UpdateFromBaseLibrary(settings->GetCompositeBaseMaterialLib());
        p.longitudinalComposite = *laminate;
    }
}

void CBeamAnalysisMastData::AssignLibrarySectionProperties()
{
    for (MastPanel* p : AllPanels())
        AssignLibrarySectionProperties(*p);
}

// Adds at most one line to the messages for a panel, for the first missing entry, and returns true
// if it did. Text already in the messages is kept, so one string can gather the results of many
// panels. Without settings nothing can be looked up and no error is reported.
bool CBeamAnalysisMastData::CheckForMaterialErrors(const MastPanel& p, CString& messages) const
{
    GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr)
        return false;
    auto& sections = settings->GetPanelSectionLib();
    auto& materials = settings->GetBeamMaterialLib();
    auto& laminates = settings->GetCompositeMaterialLib();
    CString message;
    // The same two conditions under which the assignment above takes the panel's values from the
    // design section.
    const bool designed = panelSectionMode == MaterialAndWall && rigUseSectionLib;
    if (designed || panelSectionMode == LibrarySection) {
        const MastPanelSectionInfo& named = designed ? p.designSection : p.librarySection;
        const MastPanelSectionInfo* entry = sections.Find(named.GetName());
        if (entry == nullptr)
            message = "Panel section material not found: " + named.GetName();
        else if (materials.Find(entry->GetMaterialName()) == nullptr)
            // The design section's message names the material, the library section's
            // the section.
            message = "Panel material not found: " + (designed ? entry->GetMaterialName() : entry->GetName());
    } else if (materials.Find(p.material.GetName()) == nullptr) {
        message = "Panel material not found: " + p.material.GetName();
    } else if (compositeBeam && laminates.Find(p.longitudinalComposite.GetName()) == nullptr) {
        // Laminates matter only for a composite beam, and the transverse one only when separate
        // transverse materials are on as well.
        message = "Panel composite material not found: " + p.longitudinalComposite.GetName();
    } else if (compositeBeam && longTranMats && laminates.Find(p.transverseComposite.GetName()) == nullptr) {
        message = "Panel composite material not found: " + p.transverseComposite.GetName();
    }
    if (message.IsEmpty())
        return false;
    messages += message + "\n";
    return true;
}

bool CBeamAnalysisMastData::CheckForMaterialErrors(CString& messages, const Elements& elements)
{
    bool found = false;
    // The check stands to the left of the || so that it runs for each panel. With found first, the
    // first error would short-circuit the rest and their messages would be lost.
    for (const std::vector<MastPanel>* list : {&mastPanels, &spreaderPanels, &diamondPanels, &jumperPanels})
        for (const MastPanel& p : *list)
            found = CheckForMaterialErrors(p, messages) || found;
    // The single spars count only where the model has an element of their kind.
    const std::pair<const MastPanel*, BeamElem::Type> singles[] = {
        {&cranePanel, BeamElem::Crane},        {&gaffPanel, BeamElem::Gaff},
        {&boomPanel, BeamElem::Boom},          {&jackyardPanel, BeamElem::JackYard},
        {&topsailYardPanel, BeamElem::TopsailYard},
    };
    for (const auto& [panel, type] : singles)
        if (elements.MastHasElemType(type, mastIndex))
            found = CheckForMaterialErrors(*panel, messages) || found;
    return found;
}
