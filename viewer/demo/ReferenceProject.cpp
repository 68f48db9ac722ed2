// The reference boat's project.
#include "viewer/demo/ReferenceProject.h"

#include "ReferenceDesigns.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "viewer/core/CSailglanceDoc.h"

namespace referenceproject {

namespace {

// The loft's cloth and seam, as the demonstration lays the main.
constexpr double kClothWidth = 137000.0;
constexpr int kSeam = 2000;

} // namespace

void FillReferenceProject(CSailglanceDoc& doc, bool crossCut)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    auto main = boat.Sail(referencedesigns::SailKind::Main);
    auto genoa = boat.Sail(referencedesigns::SailKind::Genoa);
    main->rebuild_surface();
    genoa->rebuild_surface();
    doc.SetBoat(boat.hull.release(), boat.rig.release());
    // Every pattern with the loft's seams, as a design program hands them over.
    auto newPattern = [](CBasicSail& sail) {
        auto* pattern = new CSailCuttingPattern;
        sail.SetCuttingPattern(pattern);
        pattern->SetSail(&sail);
        pattern->SetCrossSeamWidth(kSeam, true);
        pattern->SetRadialSeamWidth(kSeam, true);
        pattern->SetSplitSeamWidth(kSeam, true);
        return pattern;
    };
    CSailCuttingPattern* pattern = newPattern(*main);
    CSailCuttingPattern* genoaPattern = newPattern(*genoa);
    pattern->SetNumMaterials(3);
    if (crossCut) {
        CSailZone& root = pattern->GetRootZone();
        CSailZoneContents& layout = root.GetZoneData();
        layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        layout.AddCrossPanels(&root, 0, kClothWidth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
        pattern->DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
    }
    doc.AddSail(main.release(), pattern, "Main");
    doc.AddSail(genoa.release(), genoaPattern, "Genoa");
}

bool WriteReferenceProject(const std::string& path, bool crossCut)
{
    CSailglanceDoc doc;
    FillReferenceProject(doc, crossCut);
    return doc.OnSaveDocument(path.c_str());
}

} // namespace referenceproject
