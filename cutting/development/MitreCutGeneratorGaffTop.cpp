// The gaff topsail's mitre layouts of one zone: the mitre seams first, from the peak
// end of the mitre towards its luff end, then the seams from the luff. Each trial seam
// closes a real panel between it and the seam before, built by the zone's own panel
// builders, developed, measured and thrown away.
#include "cutting/development/MitreCutGeneratorGaffTop.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/development/detail/MitreFit.h"
#include "cutting/development/detail/MitreLayout.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using Edge = std::vector<Point3i>;
using mitrelayout::Seam;
using mitrelayout::ZoneEdge;

int Count(const Edge& e) { return static_cast<int>(e.size()); }
Point3i* Data(Edge& e) { return e.empty() ? nullptr : e.data(); }

// Both ends at the top of the luff side and of the leech side: the seam above the
// highest panel, where the bottom zone starts.
CSailRadialCut Apex() { return Seam(0.0, 100.0, 0.0, 100.0); }
bool IsApex(const CSailCut& seam) { return seam.GetLeft() == 100.0 && seam.GetRight() == 100.0; }

// A seam the contents keep holds its ends in the cut alone: the seam the layout goes on
// from reads them from there.
CSailRadialCut Kept(const CSailRadialCut& stored)
{
    return CSailRadialCut(0, stored.CSailCut::GetTopLeft(), stored.CSailCut::GetBottomRight());
}

// The seam's line in the zone: the apex seam gives the zone's top edge, the seam of all
// 0 the edge given.
Edge ZoneLine(CSailZoneContents& zone, CSailCut& seam, const Edge& none)
{
    if (IsApex(seam))
        return zone.GetBoundaryTop();
    if (mitrefit::IsNone(seam))
        return none;
    return mitrelayout::SeamLine(zone, seam);
}

// Both zones' trial panels lie on the leech, and on the luff where either seam ends
// there.
mitrelayout::PanelFlags OnLuffAndLeech(const CSailCut& trial, const CSailCut& prev)
{
    return [&trial, &prev](Panel2d& panel) {
        if (trial.GetLeft() != 0.0 || prev.GetLeft() != 0.0)
            panel.SetLuff(true);
        panel.SetLeech(true);
    };
}

} // namespace

MitreCutGeneratorGaffTop::MitreCutGeneratorGaffTop(CSailZone& zone, CBasicSail& sail) : zone(&zone), sail(&sail) {}

void MitreCutGeneratorGaffTop::SetReferences()
{
    const Point3d headAft(sail->GetHeadAft());
    head_vector = Point3d(sail->GetHead(true, MAST_MAX_BEND)) - headAft;
    leech_vector = headAft - Point3d(sail->GetClew());
    foot_vector = Point3d(sail->GetClew()) - Point3d(sail->GetOrigin(MAST_MAX_BEND));
}

// ---- Seam lines and trial panels.

std::vector<Point3i> MitreCutGeneratorGaffTop::GetVerticalCutPointsTopZone(CSailCut& seam)
{
    return ZoneLine(*upper_contents, seam, upper_contents->GetBoundaryLeech());
}

std::vector<Point3i> MitreCutGeneratorGaffTop::GetFanCutPointsBotZone(CSailCut& seam)
{
    return ZoneLine(*lower_contents, seam, lower_contents->GetBoundaryBottom());
}

int MitreCutGeneratorGaffTop::get_panel_width_top(double pos, bool luff_side, Edge& prev_points)
{
    if (!luff_side && pos < 0.0) {
        // Past the mitre's luff end the positions run on up the luff.
        luff_side = true;
        pos = -pos;
    }
    CSailRadialCut trial = !luff_side ? Upper().From(ZoneEdge::Bottom, pos)
                           : pos < 1.0  ? Upper().From(ZoneEdge::Luff, pos)
                                        : Apex();
    Edge points = GetVerticalCutPointsTopZone(trial);
    std::unique_ptr<Panel2d> panel;
    if (IsApex(trial))
        // Above the last luff seam: the three-sided panel up to the top edge.
        panel.reset(upper_contents->build_new_fan_panel_triangular_head_luff(
            Data(prev_points), Count(prev_points), upper_prev_cut.GetTop() / 100.0, upper_prev_cut.GetLeft() / 100.0,
            false, sail));
    else
        panel.reset(upper_contents->build_new_panel(
            Data(points), Count(points), Data(prev_points), Count(prev_points), trial.CSailCut::GetTopLeft() / 100.0,
            trial.CSailCut::GetBottomRight() / 100.0, upper_prev_cut.CSailCut::GetTopLeft() / 100.0,
            upper_prev_cut.CSailCut::GetBottomRight() / 100.0, sail, false, false));
    return mitrelayout::TrialWidth(std::move(panel), *upper_contents, *sail, upper_alignment, upper_seam_location, {},
                                   OnLuffAndLeech(trial, upper_prev_cut));
}

int MitreCutGeneratorGaffTop::get_panel_width_bot(double pos, bool luff_side, Edge& prev_points)
{
    CSailRadialCut trial = !luff_side ? Lower().From(ZoneEdge::Top, pos)
                           : pos < 0.0  ? Seam(0.0, 0.0, 0.0, 0.0)
                                        : Lower().From(ZoneEdge::Luff, pos);
    Edge points = GetFanCutPointsBotZone(trial);
    std::unique_ptr<Panel2d> panel;
    if (IsApex(lower_prev_cut) && trial.GetTop() != 0.0)
        // The first panel under the apex: three-sided, closed by the mitre and the leech.
        panel.reset(lower_contents->build_new_fan_panel_triangular_head(
            Data(points), Count(points), trial.GetTop() / 100.0, trial.GetRight() / 100.0, false, sail));
    else
        // The upper of the two seams goes first.
        panel.reset(lower_contents->build_new_fan_panel(
            Data(prev_points), Count(prev_points), Data(points), Count(points),
            lower_prev_cut.CSailCut::GetTopLeft() / 100.0, lower_prev_cut.CSailCut::GetBottomRight() / 100.0,
            trial.CSailCut::GetTopLeft() / 100.0, trial.CSailCut::GetBottomRight() / 100.0, false, false));
    return mitrelayout::TrialWidth(std::move(panel), *lower_contents, *sail, lower_alignment, lower_seam_location, {},
                                   OnLuffAndLeech(trial, lower_prev_cut));
}

// ---- Fittings. Short of the previous seam no panel is built: the width counts as the
// ---- distance back to it, negative, so the secant turns round.

bool MitreCutGeneratorGaffTop::DoCutFitting(double& pos)
{
    Edge topPrev = upper_contents != nullptr ? GetVerticalCutPointsTopZone(upper_prev_cut) : Edge();
    Edge botPrev = lower_contents != nullptr ? GetFanCutPointsBotZone(lower_prev_cut) : Edge();
    return mitrefit::Fit(
        pos, panel_width,
        [&](double p) -> double {
            if (p >= prev_pos)
                return mitrefit::WrongSideWidth(prev_pos, p, ref_length, false);
            // A zone-only layout measures its own zone, whose failed trial steps back.
            if (lower_contents == nullptr)
                return get_panel_width_top(p, false, topPrev);
            if (upper_contents == nullptr)
                return get_panel_width_bot(p, false, botPrev);
            return std::max(get_panel_width_bot(p, false, botPrev), get_panel_width_top(p, false, topPrev));
        },
        [](double p) { return p <= 0.0; });
}

bool MitreCutGeneratorGaffTop::DoCutFittingTop(double& pos)
{
    Edge prev = GetVerticalCutPointsTopZone(upper_prev_cut);
    return mitrefit::Fit(
        pos, panel_width,
        [&](double p) -> double {
            if (p > prev_pos)
                return get_panel_width_top(p, true, prev);
            return mitrefit::WrongSideWidth(prev_pos, p, ref_length, true);
        },
        [](double p) { return p >= 1.0; });
}

bool MitreCutGeneratorGaffTop::DoCutFittingBot(double& pos)
{
    Edge prev = GetFanCutPointsBotZone(lower_prev_cut);
    return mitrefit::Fit(
        pos, panel_width,
        [&](double p) -> double {
            if (p < prev_pos)
                return get_panel_width_bot(p, true, prev);
            return mitrefit::WrongSideWidth(prev_pos, p, ref_length, true);
        },
        [](double p) { return p <= 0.0; });
}

// ---- Layouts.

void MitreCutGeneratorGaffTop::Lay(bool top, bool luffSide, double& pos, int count, int& placed)
{
    const double d = panel_width / static_cast<double>(ref_length);
    mitrelayout::LayRun(
        count, placed, pos, prev_pos,
        [&](double& p) { return luffSide ? (top ? DoCutFittingTop(p) : DoCutFittingBot(p)) : DoCutFitting(p); },
        [&](double p) {
            // The mitre is the top zone's bottom edge and the bottom zone's top edge.
            const ZoneEdge mitre = top ? ZoneEdge::Bottom : ZoneEdge::Top;
            CSailRadialCut seam = (top ? Upper() : Lower()).From(luffSide ? ZoneEdge::Luff : mitre, p);
            if (!seam.IsValid())
                return false;
            // The top zone's seams follow one another away from the peak, the bottom
            // zone's are kept lowest first.
            if (top) {
                upper_contents->AddCut(&seam);
                upper_prev_cut = seam;
            } else {
                lower_contents->AddCutFront(&seam);
                lower_prev_cut = seam;
            }
            return true;
        },
        [&](double p) { return !luffSide ? p - d : std::max(p + (top ? d : -d), 0.0); });
}

bool MitreCutGeneratorGaffTop::StartZoneOnly(bool top, CSailZoneContents* contents)
{
    if (contents == nullptr || panel_width <= 0)
        return false;
    (top ? upper_contents : lower_contents) = contents;
    contents->SetStyle(top ? PanelEnums::ZONE_VERTICAL : PanelEnums::ZONE_FAN_CUT);
    // A caller that has not read the zone's boundary yet gets it read here.
    contents->get_boundary(zone);
    SetReferences();
    // The top zone's seams step along its mitre, the bottom zone's along its leech side.
    ref_length = modelunits::truncate(
        mitrefit::EdgeLength(top ? contents->GetBoundaryBottom() : contents->GetBoundaryLeech()));
    return ref_length >= 1;
}

void MitreCutGeneratorGaffTop::GenerateLayout()
{
    // The fan-cut zone lies below the mitre.
    const std::optional<double> step =
        mitrelayout::SplitAtMitre(*zone, *this, true, lower_contents, upper_contents, ref_length);
    if (!step)
        return;
    SetReferences();
    const double d = *step;
    // The first mitre seam stays clear of the mitre's luff end.
    double pos = std::max(1.0 - d, 0.01);
    prev_pos = 0.98;
    upper_prev_cut = Seam(0.0, 0.0, 0.0, 0.0);
    lower_prev_cut = Apex();

    // Each mitre seam runs on both sides of the mitre from one point on it.
    mitrelayout::LayMitreSeams(
        Lower(), Upper(), pos, prev_pos, [&](double& p) { return DoCutFitting(p); },
        [&](const CSailRadialCut& lower, const CSailRadialCut& upper) {
            lower_prev_cut = lower;
            upper_prev_cut = upper;
        },
        [d](double p) { return p - d; });
    // Carried past the mitre's luff end onto the top zone's luff.
    pos = -pos;
    prev_pos = 0.0;
    int placedTop = 0;
    Lay(true, true, pos, 0, placedTop);
    pos = 1.0 - d;
    prev_pos = 1.0;
    int placedBot = 0;
    Lay(false, true, pos, 0, placedBot);
    mitrefit::AlignPanels(*upper_contents, upper_alignment);
    mitrefit::AlignPanels(*lower_contents, lower_alignment);
}

void MitreCutGeneratorGaffTop::GenerateLayoutBotZoneOnly(CSailZoneContents* contents, int count)
{
    if (!StartZoneOnly(false, contents))
        return;
    const double d = static_cast<double>(panel_width) / ref_length;
    double pos = std::max(1.0 - d, 0.0), posLuff = 1.0 - d;
    prev_pos = 0.98;
    lower_prev_cut = Apex();
    bool mitreRun = true;
    if (contents->GetNumCuts() > 0) {
        // Go on below the lowest seam kept.
        lower_prev_cut = Kept(*contents->GetCut(0));
        if (lower_prev_cut.GetTop() != 0.0) {
            prev_pos = lower_prev_cut.GetTop() / 100.0;
            pos = prev_pos - d;
            if (pos < 0.0)
                pos *= 0.5;
        } else if (lower_prev_cut.GetLeft() != 0.0) {
            prev_pos = lower_prev_cut.GetLeft() / 100.0;
            posLuff = prev_pos - d;
            if (posLuff < 0.0)
                posLuff *= 0.5;
            mitreRun = false;
        }
    }
    int placed = 0;
    if (mitreRun) {
        Lay(false, false, pos, count, placed);
        posLuff = 1.0 - d;
        prev_pos = 1.0;
    }
    Lay(false, true, posLuff, count, placed);
    mitrefit::AlignPanels(*contents, lower_alignment);
}

void MitreCutGeneratorGaffTop::GenerateLayoutTopZoneOnly(CSailZoneContents* contents, int count)
{
    if (!StartZoneOnly(true, contents))
        return;
    const double d = static_cast<double>(panel_width) / ref_length;
    double pos = std::max(1.0 - d, 0.0);
    prev_pos = 0.98;
    upper_prev_cut = Seam(0.0, 0.0, 0.0, 0.0);
    bool mitreRun = true;
    if (contents->GetNumCuts() > 0) {
        // Go on after the last seam kept.
        upper_prev_cut = Kept(*contents->GetCut(contents->GetNumCuts() - 1));
        const double from = upper_prev_cut.GetBot() != 0.0 ? upper_prev_cut.GetBot() : upper_prev_cut.GetLeft();
        if (from != 0.0) {
            prev_pos = from / 100.0;
            pos = prev_pos + d;
            if (pos > 1.0)
                pos = (pos + 1.0) / 2.0;
            mitreRun = upper_prev_cut.GetBot() != 0.0;
        }
    }
    int placed = 0;
    if (mitreRun) {
        Lay(true, false, pos, count, placed);
        // Carried past the mitre's luff end onto the luff.
        pos = -pos;
        prev_pos = 0.0;
    }
    Lay(true, true, pos, count, placed);
    mitrefit::AlignPanels(*contents, upper_alignment);
}
