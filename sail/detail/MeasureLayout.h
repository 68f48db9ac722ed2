// A cutting pattern laid on a sail only to be measured (the broadseams, the luffs of a
// cross-cut layout): developed here without the pattern's passes over the sail's own
// patches, covers, parasail opening and windows, which would keep panels of a pattern
// that is freed as soon as it is measured.
#pragma once

class CBasicSail;
class CSailCuttingPattern;

namespace measurelayout {

// The sail's finished lengths converged as mode (a CSailCuttingPattern::ask_converge_mode)
// says, with the pattern's own question when it asks; every leaf of the pattern's zone
// tree developed; the knockback cut-out's extra cuts trimmed from the root's own panels
// or from every top-level zone's. Seam widths its zones have not set are the pattern's.
// The pattern must hold the sail.
void DevelopZones(CSailCuttingPattern& pattern, CBasicSail& sail, int mode);

} // namespace measurelayout
