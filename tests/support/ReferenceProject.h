// The reference boat as a viewer project: its hull and rig, the main (three panel
// materials) and the genoa, put into a document or written as a ".KLD" file.
#pragma once

#include "ReferenceDesigns.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "viewer/core/CSailglanceDoc.h"

#include <string>

namespace testsupport {

inline void FillReferenceProject(CSailglanceDoc& doc)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    auto main = boat.Sail(referencedesigns::SailKind::Main);
    auto genoa = boat.Sail(referencedesigns::SailKind::Genoa);
    doc.SetBoat(boat.hull.release(), boat.rig.release());
    auto* pattern = new CSailCuttingPattern;
    pattern->SetSail(main.get());
    pattern->SetNumMaterials(3);
    main->rebuild_surface();
    genoa->rebuild_surface();
    doc.AddSail(main.release(), pattern, "Main");
    doc.AddSail(genoa.release(), nullptr, "Genoa");
}

// False when the file could not be written.
inline bool WriteReferenceProject(const std::string& path)
{
    CSailglanceDoc doc;
    FillReferenceProject(doc);
    return doc.OnSaveDocument(path.c_str());
}

} // namespace testsupport
