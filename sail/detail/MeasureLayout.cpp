/*
 * Prepares a cutting pattern and the sail it lies on, then develops the pattern's zone tree.
 * DevelopZones settles the pattern's split width and the sail's finished lengths first, lets
 * TakeUnsetSeamWidths fill the zones, and only then develops and trims panels. Each step works on
 * what the one before left in the pattern, the sail or the zones, so the order matters.
 */
#include "sail/detail/MeasureLayout.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"

namespace {

// Zone contents take unset seam widths from the sail's own pattern when the sail is
// given to them; a layout of the measure's own takes its pattern's instead.
void TakeUnsetSeamWidths(CSailZone& zone, const CSailCuttingPattern& pattern)
{
    CSailZoneContents& contents = zone.GetZoneData();
    // A negative width means unset; a zero is a chosen width and is kept.
    if (contents.GetCrossSeamWidth() < 0)
        contents.SetCrossSeamWidth(pattern.GetCrossSeamWidth());
    if (contents.GetRadialSeamWidth() < 0)
        contents.SetRadialSeamWidth(pattern.GetRadialSeamWidth());
    if (contents.GetSplitSeamWidth() < 0)
        contents.SetSplitSeamWidth(pattern.GetSplitSeamWidth());
    for (CSailZone* sub : zone.GetZones())
        TakeUnsetSeamWidths(*sub, pattern);
}

} // namespace

namespace measurelayout {

void DevelopZones(CSailCuttingPattern& pattern, CBasicSail& sail, int mode)
{
    // This comes before the zones are filled: with a radial width of 12 and a split width of 0, a
    // zone whose split width is unset ends up with 12.
    if (pattern.GetSplitSeamWidth() == 0)
        pattern.SetSplitSeamWidth(pattern.GetRadialSeamWidth(), false);
    // The silent mode converges even when the sail already counts as converged; only the asking
    // mode checks that first.
    if (mode == CSailCuttingPattern::convergeSilently)
        sail.ConvergeFinished();
    else if (mode == CSailCuttingPattern::askToConverge && !sail.GetFinishedConverged() &&
             AfxMessageBox("Finished lengths require convergence. Converge now?", MB_ICONWARNING | MB_YESNO) == IDYES)
        sail.ConvergeFinished();
    CSailZone& root = pattern.GetRootZone();
    TakeUnsetSeamWidths(root, pattern);
    root.DevelopPanels(&pattern);
    const int cutout = pattern.GetCutoutNum();
    if (root.GetZones().empty())
        root.GetZoneData().TrimExtraCuts(cutout);
    else
        for (CSailZone* zone : root.GetZones())
            zone->TrimExtraCuts(cutout);
}

} // namespace measurelayout
