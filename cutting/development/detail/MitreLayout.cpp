// The mitre-cut generators' shared steps around their fits.
#include "cutting/development/detail/MitreLayout.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/development/detail/MitreFit.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"

namespace mitrelayout {

// Takes the positions in the order top, left, bottom, right: the first point holds top and left,
// the second bottom and right.
CSailRadialCut Seam(double top, double left, double bot, double right)
{
    return CSailRadialCut(0, Point2d(top, left), Point2d(bot, right));
}

// Returns a reference into the zone's contents, not a copy. Leech is also the answer for a value
// outside the enumeration.
const std::vector<Point3i>& Boundary(const CSailZoneContents& zone, ZoneEdge edge)
{
    switch (edge) {
    case ZoneEdge::Top:
        return zone.GetBoundaryTop();
    case ZoneEdge::Luff:
        return zone.GetBoundaryLuff();
    case ZoneEdge::Bottom:
        return zone.GetBoundaryBottom();
    case ZoneEdge::Leech:
        break;
    }
    return zone.GetBoundaryLeech();
}

double SquareSeams::End(ZoneEdge from, double pos) const
{
    return mitrefit::OrthoPosition(Boundary(*zone, from), pos, Boundary(*zone, end), ref, mitrefit::kSquare);
}

// Positions are fractions here but percentages in the seam: a pos of 0.25 is stored as 25. The two
// edges the seam doesn't touch stay 0. The enumeration's values index the array, so their order
// must match Seam's arguments.
CSailRadialCut SquareSeams::From(ZoneEdge from, double pos) const
{
    // Indexed as the edges are: top, left, bottom, right.
    double at[4] = {0.0, 0.0, 0.0, 0.0};
    at[static_cast<int>(from)] = 100.0 * pos;
    at[static_cast<int>(end)] = 100.0 * End(from, pos);
    return Seam(at[0], at[1], at[2], at[3]);
}

std::vector<Point3i> SeamLine(CSailZoneContents& zone, CSailCut& seam)
{
    int n = 0;
    return newarray::Take(zone.get_vertical_cut_points(nullptr, &seam, n), n);
}

// Gives the first step between seams as a fraction of the mitre's length: a panel width of 9000 on
// a mitre of 60000 gives 0.15. An empty result after the width check comes when the old layout has
// already been deleted, so the caller can't count on the zone being unchanged.
std::optional<double> SplitAtMitre(CSailZone& zone, const MitreCutOptions& options, bool fanBelow,
                                   CSailZoneContents*& lowerContents, CSailZoneContents*& upperContents,
                                   int& mitreLength)
{
    // With no width no seam could ever be placed: the layout the zone has stays.
    if (options.panel_width <= 0)
        return std::nullopt;
    zone.DeleteAll();
    zone.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    CSailZone* lower = zone.GetSubZone(0);
    CSailZone* upper = zone.GetSubZone(1);
    if (lower == nullptr || upper == nullptr)
        return std::nullopt;
    // The fan-cut zone takes its width as a cross seam width and the vertical one as a radial seam
    // width, whichever of them lies below.
    if (fanBelow) {
        lower->SetCrossSeamWidth(options.lower_seam_width);
        upper->SetRadialSeamWidth(options.upper_seam_width);
    } else {
        lower->SetRadialSeamWidth(options.lower_seam_width);
        upper->SetCrossSeamWidth(options.upper_seam_width);
    }
    const PanelEnums::EnumZoneStyle_t fan = PanelEnums::ZONE_FAN_CUT, vertical = PanelEnums::ZONE_VERTICAL;
    lowerContents = &mitrefit::PrepareZone(*lower, fanBelow ? fan : vertical, options.lower_seam_location);
    upperContents = &mitrefit::PrepareZone(*upper, fanBelow ? vertical : fan, options.upper_seam_location);
    // The mitre is the upper zone's bottom edge, readable only once PrepareZone has loaded the
    // boundary.
    mitreLength = modelunits::truncate(mitrefit::EdgeLength(upperContents->GetBoundaryBottom()));
    // A mitre of no length gives no step to move the seams by.
    if (mitreLength < 1)
        return std::nullopt;
    return static_cast<double>(options.panel_width) / mitreLength;
}

// Owns the trial panel and destroys it on return, so the hooks must not keep a reference to it.
// The first hook runs after the standard flags and can override them before the outline is built;
// the second runs on the finished seams, just before the width is read.
int TrialWidth(std::unique_ptr<Panel2d> panel, CSailZoneContents& zone, CBasicSail& sail,
               PanelEnums::EnumMaterialAlignment_t alignment, PanelEnums::EnumSeamLocation_t location,
               const PanelFlags& before, const PanelFlags& after)
{
    // The cast keeps -1 exact, so Fit still recognises it as no panel once it is a double again.
    if (panel == nullptr)
        return static_cast<int>(mitrefit::kNoPanel);
    mitrefit::SetSeamFlags(*panel, alignment, location);
    if (before)
        before(*panel);
    panel->BuildOutputSimple(sail.GetCuttingPattern(), zone.GetPanelSeamData());
    panel->BuildSeams();
    if (after)
        after(*panel);
    return panel->GetWidth();
}

// Fit moves pos to the seam's final place before it is placed. When place refuses, placed and
// prevPos still describe the last accepted seam, while pos stays at the refused one.
void LayRun(int count, int& placed, double& pos, double& prevPos, const std::function<bool(double&)>& fit,
            const std::function<bool(double)>& place, const std::function<double(double)>& step)
{
    while (!mitrefit::Full(count, placed) && fit(pos)) {
        if (!place(pos))
            break;
        ++placed;
        // Set before step runs, so a step that reads prevPos sees the seam just placed. With a
        // step of 0.15, a seam at 0.14 starts the next trial at 0.29.
        prevPos = pos;
        pos = step(pos);
    }
}

void LayMitreSeams(const SquareSeams& lower, const SquareSeams& upper, double& pos, double& prevPos,
                   const std::function<bool(double&)>& fit, const MitrePair& accepted,
                   const std::function<double(double)>& step)
{
    int placed = 0;
    LayRun(
        0, placed, pos, prevPos, fit,
        [&](double p) {
            CSailRadialCut below = lower.From(ZoneEdge::Top, p), above = upper.From(ZoneEdge::Bottom, p);
            // Both seams are checked before either is added, so the two zones always gain seams in
            // pairs that meet at the same point of the mitre.
            if (!below.IsValid() || !above.IsValid())
                return false;
            lower.zone->AddCutFront(&below);
            upper.zone->AddCut(&above);
            accepted(below, above);
            return true;
        },
        step);
}

} // namespace mitrelayout
