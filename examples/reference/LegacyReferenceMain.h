// The reference main as the older design program would have saved it: its sizes,
// stations and battens in a main document with the reference rig's rigging, for the
// demonstration's legacy round trip and the tests of the legacy import.
#pragma once

#include "ReferenceDesigns.h"

#include <string>

class CMainDoc;

namespace referencedesigns {

// Fills a new main document from the built main of boat, with its rig document at
// rigPath, marked for saving. Throws std::runtime_error when the main has no sections.
void FillLegacyMain(CMainDoc& doc, const ReferenceBoat& boat, CBasicSail& main, const std::string& rigPath);

} // namespace referencedesigns
