// The mitre layout: each trial seam closes a real panel between it and the seam before,
// which is built by the zone's own panel builders, developed, measured and thrown away.
#include "cutting/development/MitreCutLayoutGenerator.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/development/detail/MitreFit.h"
#include "cutting/development/detail/MitreLayout.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using Edge = std::vector<Point3i>;

int MitreCount(const Edge& e) { return static_cast<int>(e.size()); }
Point3i* MitreData(Edge& e) { return e.empty() ? nullptr : e.data(); }
// The builders tell a zone's own edge from a seam line by the array itself.
Point3i* MitreOwn(const Edge& e) { return e.empty() ? nullptr : const_cast<Point3i*>(e.data()); }

using mitrelayout::Seam;
using mitrelayout::SeamLine;
using mitrelayout::ZoneEdge;

} // namespace

MitreCutLayoutGenerator::MitreCutLayoutGenerator(CSailZone& zone, CBasicSail& sail) : zone(&zone), sail(&sail) {}

// ---- Seams square to the foot (lower zone) or the leech (upper zone).

double MitreCutLayoutGenerator::LeechEndFromLuff(double pos)
{
    // Past the top of the luff the seam is the zone's top edge.
    if (pos >= 1.0)
        return 1.0;
    return Upper().End(ZoneEdge::Luff, pos);
}

CSailRadialCut MitreCutLayoutGenerator::UpperLuffSeam(double pos)
{
    return Seam(0.0, 100.0 * pos, 0.0, 100.0 * LeechEndFromLuff(pos));
}

// ---- Trial panels.

const std::vector<Point3i>& MitreCutLayoutGenerator::LowerPrevLine() const
{
    return lower_prev_is_zone_edge ? lower_contents->GetBoundaryLeech() : lower_prev_points;
}

int MitreCutLayoutGenerator::get_panel_width_bot(double pos, bool luff_side)
{
    lower_new_points.clear();
    CSailRadialCut trial = Seam(0.0, 0.0, 0.0, 0.0);
    bool seam = false;
    if (!luff_side) {
        if (pos > 0.0) {
            trial = Lower().From(ZoneEdge::Top, pos);
            seam = true;
        } else if (pos < 0.0) {
            // Past the mitre's luff end the positions run on down the luff.
            luff_side = true;
            pos += 1.0;
        }
    }
    if (luff_side && pos > 0.0) {
        trial = Lower().From(ZoneEdge::Luff, pos);
        seam = true;
    }
    lower_new_points = seam ? SeamLine(*lower_contents, trial) : lower_contents->GetBoundaryLuff();
    const Edge& prevLine = LowerPrevLine();
    // Where the mitre runs into the clew the lower zone has no leech side: the panel
    // before the first mitre seam is the corner between the trial seam, the mitre and
    // the foot, closed by the foot from the seam on, the seam before it standing at the
    // far ends of the mitre and the foot. Without it the builder reads the missing
    // seam's positions as the zone's luff end and builds the rest of the zone instead.
    Edge corner;
    CSailRadialCut before = lower_prev_cut;
    if (lower_prev_is_zone_edge && prevLine.empty()) {
        corner = mitrefit::EdgeFrom(lower_contents->GetBoundaryBottom(), trial.GetBottom() / 100.0);
        before = Seam(100.0, 0.0, 100.0, 0.0);
    }
    Point3i* prev = corner.empty() ? MitreOwn(prevLine) : MitreData(corner);
    const int nPrev = corner.empty() ? MitreCount(prevLine) : MitreCount(corner);
    std::unique_ptr<Panel2d> panel(lower_contents->build_new_panel(
        MitreData(lower_new_points), MitreCount(lower_new_points), prev, nPrev, trial.CSailCut::GetTopLeft() / 100.0,
        trial.CSailCut::GetBottomRight() / 100.0, before.CSailCut::GetTopLeft() / 100.0,
        before.CSailCut::GetBottomRight() / 100.0, sail, false, false));
    return mitrelayout::TrialWidth(std::move(panel), *lower_contents, *sail, lower_alignment, lower_seam_location, {},
                                   [](Panel2d& p) { p.SetMitreLowerVertical(true); });
}

int MitreCutLayoutGenerator::get_panel_width_top(double pos, LeftCutEdge edge)
{
    if (edge == LEFT_CUT_MITRE && pos < 0.0) {
        // Past the mitre's luff end the positions run on up the luff.
        edge = LEFT_CUT_LUFF;
        pos = -pos;
    }
    // Until an upper seam is placed the mitre itself is the seam before.
    const bool fromMitre = mitrefit::IsNone(upper_prev_cut);
    const Edge& prevLine = fromMitre ? upper_contents->GetBoundaryBottom() : upper_prev_points;
    Point3i* prev = MitreOwn(prevLine);
    const int nPrev = MitreCount(prevLine);
    upper_new_points.clear();
    CSailRadialCut trial = Seam(0.0, 0.0, 0.0, 0.0);
    std::unique_ptr<Panel2d> panel;
    bool seam = false, headPanel = false;
    switch (edge) {
    case LEFT_CUT_LUFF:
        if (LeechEndFromLuff(pos) < 1.0) {
            trial = UpperLuffSeam(pos);
            seam = true;
        } else {
            // Beyond the leech's top the panel reaches the zone's top edge.
            trial = Seam(0.0, 100.0, 0.0, 100.0);
            upper_new_points = upper_contents->GetBoundaryTop();
        }
        break;
    case LEFT_CUT_TOP:
        if (Upper().End(ZoneEdge::Top, pos) < 1.0) {
            trial = Upper().From(ZoneEdge::Top, pos);
            seam = true;
        } else {
            headPanel = true;
            panel.reset(upper_contents->build_new_fan_panel_triangular_head(prev, nPrev, prev_pos - 1.0,
                                                                            Upper().End(ZoneEdge::Top, prev_pos - 1.0),
                                                                            false,
                                                                            sail));
        }
        break;
    default:
        trial = Upper().From(ZoneEdge::Bottom, pos);
        seam = true;
        break;
    }
    if (seam)
        upper_new_points = SeamLine(*upper_contents, trial);
    if (!headPanel)
        panel.reset(upper_contents->build_new_fan_panel(
            MitreData(upper_new_points), MitreCount(upper_new_points), prev, nPrev, trial.CSailCut::GetTopLeft() / 100.0,
            trial.CSailCut::GetBottomRight() / 100.0, upper_prev_cut.CSailCut::GetTopLeft() / 100.0,
            upper_prev_cut.CSailCut::GetBottomRight() / 100.0, false, false));
    // The head panel cannot be built when the seam before it does not start on the top
    // edge: no panel, so the fit steps back.
    const bool trialOnLuff = trial.GetLeft() != 0.0, prevOnLuff = upper_prev_cut.GetLeft() != 0.0;
    return mitrelayout::TrialWidth(
        std::move(panel), *upper_contents, *sail, upper_alignment, upper_seam_location,
        [&](Panel2d& p) {
            if (trialOnLuff && prevOnLuff)
                p.SetLuff(true);
            p.SetLeech(true);
        },
        [&](Panel2d& p) {
            if (trialOnLuff || prevOnLuff)
                p.SetLuff(true);
        });
}

// ---- Fittings. Short of the previous seam no panel is built: the width counts as the
// ---- distance back to it, negative, so the secant turns round.

bool MitreCutLayoutGenerator::DoCutFitting(double& pos)
{
    return mitrefit::Fit(
        pos, panel_width,
        [&](double p) -> double {
            if (p < prev_pos)
                return std::max(get_panel_width_bot(p, false), get_panel_width_top(p, LEFT_CUT_MITRE));
            return mitrefit::WrongSideWidth(prev_pos, p, ref_length, false);
        },
        [](double p) { return p <= 0.0; });
}

bool MitreCutLayoutGenerator::DoCutFittingTop(double& pos)
{
    return mitrefit::Fit(
        pos, panel_width,
        [&](double p) -> double {
            if (p > prev_pos)
                return get_panel_width_top(p, LEFT_CUT_LUFF);
            return mitrefit::WrongSideWidth(prev_pos, p, ref_length, true);
        },
        [](double p) { return p >= 1.0; });
}

bool MitreCutLayoutGenerator::DoCutFittingTopGaffLow(double& pos)
{
    // Past the top of the luff the positions run on along the top edge, 1 to 2.
    return mitrefit::Fit(
        pos, panel_width,
        [&](double p) -> double {
            if (p > prev_pos)
                return p > 1.0 ? get_panel_width_top(p - 1.0, LEFT_CUT_TOP) : get_panel_width_top(p, LEFT_CUT_LUFF);
            return mitrefit::WrongSideWidth(prev_pos, p, ref_length, true);
        },
        [](double p) { return p >= 2.0; });
}

bool MitreCutLayoutGenerator::DoCutFittingBot(double& pos)
{
    return mitrefit::Fit(
        pos, panel_width,
        [&](double p) -> double {
            if (p < prev_pos)
                return get_panel_width_bot(p, true);
            return mitrefit::WrongSideWidth(prev_pos, p, ref_length, true);
        },
        [](double p) { return p <= 0.0; });
}

// ---- The layout.

void MitreCutLayoutGenerator::AcceptLower(const CSailRadialCut& seam)
{
    lower_prev_cut = seam;
    lower_prev_points = std::move(lower_new_points);
    lower_new_points.clear();
    lower_prev_is_zone_edge = false;
}

void MitreCutLayoutGenerator::AcceptUpper(const CSailRadialCut& seam)
{
    upper_prev_cut = seam;
    upper_prev_points = std::move(upper_new_points);
    upper_new_points.clear();
}

void MitreCutLayoutGenerator::GenerateLayout()
{
    // The fan-cut zone lies above the mitre.
    const std::optional<double> step =
        mitrelayout::SplitAtMitre(*zone, *this, false, lower_contents, upper_contents, ref_length);
    if (!step)
        return;
    leech_vector = Point3d(sail->GetHeadAft()) - Point3d(sail->GetClew());
    foot_vector = Point3d(sail->GetClew()) - Point3d(sail->GetOrigin(MAST_MAX_BEND));
    const double d = *step;
    const auto down = [d](double p) { return std::max(p - d, 0.0); };
    double pos = std::max(1.0 - d, 0.0);
    prev_pos = 0.98;
    lower_prev_is_zone_edge = true;
    lower_prev_points.clear();
    upper_prev_points = upper_contents->GetBoundaryBottom();

    // Each mitre seam runs on both sides of the mitre from one point on it: down to the
    // foot below, across to the leech above.
    mitrelayout::LayMitreSeams(
        Lower(), Upper(), pos, prev_pos, [&](double& p) { return DoCutFitting(p); },
        [&](const CSailRadialCut& below, const CSailRadialCut& above) {
            AcceptLower(below);
            AcceptUpper(above);
        },
        down);

    // Above the mitre from the luff up; a Gaff Low's go on along its top edge.
    const bool gaffLow = sail->GetSailType() == CBasicSail::GaffLow;
    prev_pos = 0.0;
    pos = d;
    int placed = 0;
    mitrelayout::LayRun(
        0, placed, pos, prev_pos,
        [&](double& p) { return gaffLow ? DoCutFittingTopGaffLow(p) : DoCutFittingTop(p); },
        [&](double p) {
            CSailRadialCut seam = gaffLow && p >= 1.0 ? Upper().From(ZoneEdge::Top, p - 1.0) : UpperLuffSeam(p);
            if (!seam.IsValid())
                return false;
            upper_contents->AddCut(&seam);
            AcceptUpper(seam);
            return true;
        },
        [d](double p) { return std::max(p + d, 0.0); });

    // Below the mitre from the luff down.
    pos = 1.0 - d;
    prev_pos = 1.0;
    placed = 0;
    mitrelayout::LayRun(
        0, placed, pos, prev_pos, [&](double& p) { return DoCutFittingBot(p); },
        [&](double p) {
            CSailRadialCut seam = Lower().From(ZoneEdge::Luff, p);
            if (!seam.IsValid())
                return false;
            lower_contents->AddCutFront(&seam);
            AcceptLower(seam);
            return true;
        },
        down);

    mitrefit::AlignPanels(*upper_contents, upper_alignment);
    mitrefit::AlignPanels(*lower_contents, lower_alignment);
}
