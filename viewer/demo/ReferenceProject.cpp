// The reference boat's project.
#include "viewer/demo/ReferenceProject.h"

#include "ReferenceDesigns.h"
#include "ReferenceMainCutting.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "viewer/core/CSailglanceDoc.h"

namespace referenceproject {

// Builds both sails and their surfaces, hands hull and rig to the document, then gives each sail a
// pattern and hands over the pairs.
void FillReferenceProject(CSailglanceDoc& doc, bool crossCut)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    auto main = boat.Sail(referencedesigns::SailKind::Main);
    auto genoa = boat.Sail(referencedesigns::SailKind::Genoa);
    main->rebuild_surface();
    genoa->rebuild_surface();
    // release() ends the boat's ownership of hull and rig, so from here they are the document's.
    doc.SetBoat(boat.hull.release(), boat.rig.release());
    // Every pattern with the loft's seams, as a design program hands them over.
    auto newPattern = [](CBasicSail& sail) {
        // Sail and pattern are linked in both directions, and the seam widths are set before any
        // panel is laid.
        auto* pattern = new CSailCuttingPattern;
        sail.SetCuttingPattern(pattern);
        pattern->SetSail(&sail);
        pattern->SetCrossSeamWidth(referencedesigns::kMainSeam, true);
        pattern->SetRadialSeamWidth(referencedesigns::kMainSeam, true);
        pattern->SetSplitSeamWidth(referencedesigns::kMainSeam, true);
        return pattern;
    };
    CSailCuttingPattern* pattern = newPattern(*main);
    CSailCuttingPattern* genoaPattern = newPattern(*genoa);
    pattern->SetNumMaterials(3);
    // The main cut as the demonstration cuts it.
    if (crossCut && referencedesigns::LayMainCrossCuts(*main, *pattern))
        pattern->DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
    doc.AddSail(main.release(), pattern, "Main");
    doc.AddSail(genoa.release(), genoaPattern, "Genoa");
}

bool WriteReferenceProject(const std::string& path, bool crossCut)
{
    // The document lives only for this call, and the result is that of its save.
    CSailglanceDoc doc;
    FillReferenceProject(doc, crossCut);
    return doc.OnSaveDocument(path.c_str());
}

} // namespace referenceproject
