// The reference boat as a viewer project, as a design program exports one: its hull and
// rig, the main (three panel materials, cross-cut panels on request) and the genoa, put
// into a document or written as a ".KLD" file. The demonstration writes it and the
// viewer's tests open it.
#pragma once

#include <string>

class CSailglanceDoc;

namespace referenceproject {

// With crossCut the main's pattern is laid in cross-cut panels of 1.37 m cloth, as the
// demonstration lays them, and developed, so that the view shows panels and seams.
void FillReferenceProject(CSailglanceDoc& doc, bool crossCut = false);
// False when the file could not be written.
bool WriteReferenceProject(const std::string& path, bool crossCut = false);

} // namespace referenceproject
