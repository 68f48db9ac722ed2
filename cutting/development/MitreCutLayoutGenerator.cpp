// The mitre layout: each trial seam closes a real panel between it and the seam before,
// which is built by the zone's own panel builders, developed, measured and thrown away.
#include "cutting/development/MitreCutLayoutGenerator.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/development/detail/MitreFit.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <memory>

namespace {

using Edge = std::vector<Point3i>;

int Count(const Edge& e) { return static_cast<int>(e.size()); }
Point3i* Data(Edge& e) { return e.empty() ? nullptr : e.data(); }
// The builders tell a zone's own edge from a seam line by the array itself.
Point3i* Own(const Edge& e) { return e.empty() ? nullptr : const_cast<Point3i*>(e.data()); }

CSailRadialCut Seam(double top, double left, double bot, double right)
{
    return CSailRadialCut(0, Point2d(top, left), Point2d(bot, right));
}

// The seam line of a trial seam in the zone, as the zone's development will lay it.
Edge SeamLine(CSailZoneContents& contents, CSailRadialCut& seam)
{
    int n = 0;
    return newarray::Take(contents.get_vertical_cut_points(nullptr, &seam, n), n);
}

constexpr double kSquare = mitrefit::kSquare;

} // namespace

MitreCutLayoutGenerator::MitreCutLayoutGenerator(CSailZone& zone, CBasicSail& sail) : zone(&zone), sail(&sail) {}

// ---- Orthogonal ends.

double MitreCutLayoutGenerator::GetLeechPosOrthoFromLuff(double pos, double angle)
{
    // Past the top of the luff the seam is the zone's top edge.
    if (pos >= 1.0)
        return 1.0;
    return mitrefit::OrthoPosition(upper_contents->GetBoundaryLuff(), pos, upper_contents->GetBoundaryLeech(),
                                   leech_vector, angle);
}

double MitreCutLayoutGenerator::GetLeechPosOrthoFromBot(double pos, double angle)
{
    return mitrefit::OrthoPosition(upper_contents->GetBoundaryBottom(), pos, upper_contents->GetBoundaryLeech(),
                                   leech_vector, angle);
}

double MitreCutLayoutGenerator::GetLeechPosOrthoFromTop(double pos, double angle)
{
    return mitrefit::OrthoPosition(upper_contents->GetBoundaryTop(), pos, upper_contents->GetBoundaryLeech(),
                                   leech_vector, angle);
}

double MitreCutLayoutGenerator::GetFootPosOrtho(double pos, double angle)
{
    return mitrefit::OrthoPosition(lower_contents->GetBoundaryTop(), pos, lower_contents->GetBoundaryBottom(),
                                   foot_vector, angle);
}

double MitreCutLayoutGenerator::GetFootPosOrthoFromLuff(double pos, double angle)
{
    return mitrefit::OrthoPosition(lower_contents->GetBoundaryLuff(), pos, lower_contents->GetBoundaryBottom(),
                                   foot_vector, angle);
}

CSailRadialCut MitreCutLayoutGenerator::LowerMitreSeam(double pos)
{
    return Seam(100.0 * pos, 0.0, 100.0 * GetFootPosOrtho(pos, kSquare), 0.0);
}

CSailRadialCut MitreCutLayoutGenerator::LowerLuffSeam(double pos)
{
    return Seam(0.0, 100.0 * pos, 100.0 * GetFootPosOrthoFromLuff(pos, kSquare), 0.0);
}

CSailRadialCut MitreCutLayoutGenerator::UpperMitreSeam(double pos)
{
    return Seam(0.0, 0.0, 100.0 * pos, 100.0 * GetLeechPosOrthoFromBot(pos, kSquare));
}

CSailRadialCut MitreCutLayoutGenerator::UpperLuffSeam(double pos)
{
    return Seam(0.0, 100.0 * pos, 0.0, 100.0 * GetLeechPosOrthoFromLuff(pos, kSquare));
}

CSailRadialCut MitreCutLayoutGenerator::UpperHeadSeam(double pos)
{
    return Seam(100.0 * pos, 0.0, 0.0, 100.0 * GetLeechPosOrthoFromTop(pos, kSquare));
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
            trial = LowerMitreSeam(pos);
            seam = true;
        } else if (pos < 0.0) {
            // Past the mitre's luff end the positions run on down the luff.
            luff_side = true;
            pos += 1.0;
        }
    }
    if (luff_side && pos > 0.0) {
        trial = LowerLuffSeam(pos);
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
    Point3i* prev = corner.empty() ? Own(prevLine) : Data(corner);
    const int nPrev = corner.empty() ? Count(prevLine) : Count(corner);
    std::unique_ptr<Panel2d> panel(lower_contents->build_new_panel(
        Data(lower_new_points), Count(lower_new_points), prev, nPrev, trial.CSailCut::GetTopLeft() / 100.0,
        trial.CSailCut::GetBottomRight() / 100.0, before.CSailCut::GetTopLeft() / 100.0,
        before.CSailCut::GetBottomRight() / 100.0, sail, false, false));
    if (panel == nullptr)
        return static_cast<int>(mitrefit::kNoPanel);
    mitrefit::SetSeamFlags(*panel, lower_alignment, lower_seam_location);
    panel->BuildOutputSimple(sail->GetCuttingPattern(), lower_contents->GetPanelSeamData());
    panel->BuildSeams();
    panel->SetMitreLowerVertical(true);
    return panel->GetWidth();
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
    Point3i* prev = Own(prevLine);
    const int nPrev = Count(prevLine);
    upper_new_points.clear();
    CSailRadialCut trial = Seam(0.0, 0.0, 0.0, 0.0);
    std::unique_ptr<Panel2d> panel;
    bool seam = false, headPanel = false;
    switch (edge) {
    case LEFT_CUT_LUFF:
        if (GetLeechPosOrthoFromLuff(pos, kSquare) < 1.0) {
            trial = UpperLuffSeam(pos);
            seam = true;
        } else {
            // Beyond the leech's top the panel reaches the zone's top edge.
            trial = Seam(0.0, 100.0, 0.0, 100.0);
            upper_new_points = upper_contents->GetBoundaryTop();
        }
        break;
    case LEFT_CUT_TOP:
        if (GetLeechPosOrthoFromTop(pos, kSquare) < 1.0) {
            trial = UpperHeadSeam(pos);
            seam = true;
        } else {
            headPanel = true;
            panel.reset(upper_contents->build_new_fan_panel_triangular_head(
                prev, nPrev, prev_pos - 1.0, GetLeechPosOrthoFromTop(prev_pos - 1.0, kSquare), false, sail));
        }
        break;
    default:
        trial = UpperMitreSeam(pos);
        seam = true;
        break;
    }
    if (seam)
        upper_new_points = SeamLine(*upper_contents, trial);
    if (!headPanel)
        panel.reset(upper_contents->build_new_fan_panel(
            Data(upper_new_points), Count(upper_new_points), prev, nPrev, trial.CSailCut::GetTopLeft() / 100.0,
            trial.CSailCut::GetBottomRight() / 100.0, upper_prev_cut.CSailCut::GetTopLeft() / 100.0,
            upper_prev_cut.CSailCut::GetBottomRight() / 100.0, false, false));
    // The head panel cannot be built when the seam before it does not start on the top
    // edge: no panel, so the fit steps back.
    if (panel == nullptr)
        return static_cast<int>(mitrefit::kNoPanel);
    mitrefit::SetSeamFlags(*panel, upper_alignment, upper_seam_location);
    const bool trialOnLuff = trial.GetLeft() != 0.0, prevOnLuff = upper_prev_cut.GetLeft() != 0.0;
    if (trialOnLuff && prevOnLuff)
        panel->SetLuff(true);
    panel->SetLeech(true);
    panel->BuildOutputSimple(sail->GetCuttingPattern(), upper_contents->GetPanelSeamData());
    panel->BuildSeams();
    if (trialOnLuff || prevOnLuff)
        panel->SetLuff(true);
    return panel->GetWidth();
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
    // With no width no seam could ever be placed: the layout the zone has stays.
    if (panel_width <= 0)
        return;
    zone->DeleteAll();
    zone->SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    CSailZone* lower = zone->GetSubZone(0);
    CSailZone* upper = zone->GetSubZone(1);
    if (lower == nullptr || upper == nullptr)
        return;
    lower->SetRadialSeamWidth(lower_seam_width);
    upper->SetCrossSeamWidth(upper_seam_width);
    lower_contents = &mitrefit::PrepareZone(*lower, PanelEnums::ZONE_VERTICAL, lower_seam_location);
    upper_contents = &mitrefit::PrepareZone(*upper, PanelEnums::ZONE_FAN_CUT, upper_seam_location);
    leech_vector = Point3d(sail->GetHeadAft()) - Point3d(sail->GetClew());
    foot_vector = Point3d(sail->GetClew()) - Point3d(sail->GetOrigin(MAST_MAX_BEND));

    ref_length = modelunits::truncate(mitrefit::EdgeLength(upper_contents->GetBoundaryBottom()));
    // A mitre of no length gives no step to move the seams by.
    if (ref_length < 1)
        return;
    const double d = static_cast<double>(panel_width) / ref_length;
    double pos = std::max(1.0 - d, 0.0);
    prev_pos = 0.98;
    lower_prev_is_zone_edge = true;
    lower_prev_points.clear();
    upper_prev_points = upper_contents->GetBoundaryBottom();

    // Each mitre seam runs on both sides of the mitre from one point on it: down to the
    // foot below, across to the leech above.
    int placed = 0;
    while (!mitrefit::Full(0, placed) && DoCutFitting(pos)) {
        CSailRadialCut below = LowerMitreSeam(pos), above = UpperMitreSeam(pos);
        if (!below.IsValid() || !above.IsValid())
            break;
        lower_contents->AddCutFront(&below);
        upper_contents->AddCut(&above);
        ++placed;
        prev_pos = pos;
        pos = std::max(pos - d, 0.0);
        AcceptLower(below);
        AcceptUpper(above);
    }

    // Above the mitre from the luff up; a Gaff Low's go on along its top edge.
    const bool gaffLow = sail->GetSailType() == CBasicSail::GaffLow;
    prev_pos = 0.0;
    pos = d;
    placed = 0;
    while (!mitrefit::Full(0, placed) &&
           (gaffLow ? DoCutFittingTopGaffLow(pos) : DoCutFittingTop(pos))) {
        CSailRadialCut seam = gaffLow && pos >= 1.0 ? UpperHeadSeam(pos - 1.0) : UpperLuffSeam(pos);
        if (!seam.IsValid())
            break;
        upper_contents->AddCut(&seam);
        ++placed;
        prev_pos = pos;
        pos = std::max(pos + d, 0.0);
        AcceptUpper(seam);
    }

    // Below the mitre from the luff down.
    pos = 1.0 - d;
    prev_pos = 1.0;
    placed = 0;
    while (!mitrefit::Full(0, placed) && DoCutFittingBot(pos)) {
        CSailRadialCut seam = LowerLuffSeam(pos);
        if (!seam.IsValid())
            break;
        lower_contents->AddCutFront(&seam);
        ++placed;
        prev_pos = pos;
        pos = std::max(pos - d, 0.0);
        AcceptLower(seam);
    }

    mitrefit::AlignPanels(*upper_contents, upper_alignment);
    mitrefit::AlignPanels(*lower_contents, lower_alignment);
}
