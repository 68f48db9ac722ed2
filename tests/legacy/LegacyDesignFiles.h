// Design files of the legacy main and headsail fixtures written through their
// documents, with the rig file beside them, as the older design program saved them.
#pragma once

#include "LegacyDesigns.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/documents/CRigDoc.h"

#include <string>

namespace legacyfiles {

// A new document of the kind whose sail setter and rig setter fill it, its rig
// document at rigPath (empty: none) and marked for saving.
template <class Doc, class Sail, class Setter, class RigSetter>
void FillDocument(Doc& doc, const std::string& rigPath, Setter set, RigSetter setRig)
{
    doc.OnNewDocument();
    Sail& sail = static_cast<Sail&>(*doc.GetSail());
    set(sail);
    setRig(sail);
    doc.GetRigDoc()->SetPathName(rigPath.c_str());
    doc.GetRigDoc()->rigging = sail.base.sizes.rigging;
    doc.GetRigDoc()->SetModifiedFlag(true);
}

inline void FillMainDocument(CMainDoc& doc, const std::string& rigPath)
{
    FillDocument<CMainDoc, CMainSail>(doc, rigPath, legacydesigns::SetMain, legacydesigns::SetMainRig);
}

inline void FillGenoaDocument(CGenoaDoc& doc, const std::string& rigPath)
{
    FillDocument<CGenoaDoc, CGenoaSail>(doc, rigPath, legacydesigns::SetGenoa, legacydesigns::SetGenoaRig);
}

// The main fixture saved at path (a ".mnd" name) with its rig file at rigPath.
inline bool WriteMainDesign(const std::string& path, const std::string& rigPath)
{
    CMainDoc doc;
    FillMainDocument(doc, rigPath);
    return doc.OnSaveDocument(path.c_str()) != FALSE;
}

inline bool WriteGenoaDesign(const std::string& path, const std::string& rigPath)
{
    CGenoaDoc doc;
    FillGenoaDocument(doc, rigPath);
    return doc.OnSaveDocument(path.c_str()) != FALSE;
}

} // namespace legacyfiles
