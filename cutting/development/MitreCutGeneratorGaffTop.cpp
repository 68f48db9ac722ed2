// The gaff topsail's mitre layouts of one zone: the mitre seams first, from the peak
// end of the mitre towards its luff end, then the seams from the luff. Each trial seam
// closes a real panel between it and the seam before, built by the zone's own panel
// builders, developed, measured and thrown away.
#include "cutting/development/MitreCutGeneratorGaffTop.h"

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

CSailRadialCut Seam(double top, double left, double bot, double right)
{
    return CSailRadialCut(0, Point2d(top, left), Point2d(bot, right));
}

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

constexpr double kSquare = mitrefit::kSquare;

} // namespace

MitreCutGeneratorGaffTop::MitreCutGeneratorGaffTop(CSailZone& zone, CBasicSail& sail) : zone(&zone), sail(&sail) {}

void MitreCutGeneratorGaffTop::SetReferences()
{
    const Point3d headAft(sail->GetHeadAft());
    head_vector = Point3d(sail->GetHead(true, MAST_MAX_BEND)) - headAft;
    leech_vector = headAft - Point3d(sail->GetClew());
    foot_vector = Point3d(sail->GetClew()) - Point3d(sail->GetOrigin(MAST_MAX_BEND));
}

// ---- Orthogonal ends.

double MitreCutGeneratorGaffTop::GetHeadPosOrthoFromBot(double pos, double angle)
{
    return mitrefit::OrthoPosition(upper_contents->GetBoundaryBottom(), pos, upper_contents->GetBoundaryTop(),
                                   head_vector, angle);
}

double MitreCutGeneratorGaffTop::GetHeadPosOrthoFromLuff(double pos, double angle)
{
    return mitrefit::OrthoPosition(upper_contents->GetBoundaryLuff(), pos, upper_contents->GetBoundaryTop(),
                                   head_vector, angle);
}

double MitreCutGeneratorGaffTop::GetLeechPosOrthoFromTop(double pos, double angle)
{
    return mitrefit::OrthoPosition(lower_contents->GetBoundaryTop(), pos, lower_contents->GetBoundaryLeech(),
                                   leech_vector, angle);
}

double MitreCutGeneratorGaffTop::GetLeechPosOrthoFromLuff(double pos, double angle)
{
    return mitrefit::OrthoPosition(lower_contents->GetBoundaryLuff(), pos, lower_contents->GetBoundaryLeech(),
                                   leech_vector, angle);
}

CSailRadialCut MitreCutGeneratorGaffTop::BotMitreSeam(double pos)
{
    return Seam(100.0 * pos, 0.0, 0.0, 100.0 * GetLeechPosOrthoFromTop(pos, kSquare));
}

CSailRadialCut MitreCutGeneratorGaffTop::BotLuffSeam(double pos)
{
    return Seam(0.0, 100.0 * pos, 0.0, 100.0 * GetLeechPosOrthoFromLuff(pos, kSquare));
}

CSailRadialCut MitreCutGeneratorGaffTop::TopMitreSeam(double pos)
{
    return Seam(100.0 * GetHeadPosOrthoFromBot(pos, kSquare), 0.0, 100.0 * pos, 0.0);
}

CSailRadialCut MitreCutGeneratorGaffTop::TopLuffSeam(double pos)
{
    return Seam(100.0 * GetHeadPosOrthoFromLuff(pos, kSquare), 100.0 * pos, 0.0, 0.0);
}

// ---- Seam lines and trial panels.

std::vector<Point3i> MitreCutGeneratorGaffTop::GetVerticalCutPointsTopZone(CSailCut& seam)
{
    if (IsApex(seam))
        return upper_contents->GetBoundaryTop();
    if (mitrefit::IsNone(seam))
        return upper_contents->GetBoundaryLeech();
    int n = 0;
    return newarray::Take(upper_contents->get_vertical_cut_points(nullptr, &seam, n), n);
}

std::vector<Point3i> MitreCutGeneratorGaffTop::GetFanCutPointsBotZone(CSailCut& seam)
{
    if (IsApex(seam))
        return lower_contents->GetBoundaryTop();
    if (mitrefit::IsNone(seam))
        return lower_contents->GetBoundaryBottom();
    int n = 0;
    return newarray::Take(lower_contents->get_vertical_cut_points(nullptr, &seam, n), n);
}

int MitreCutGeneratorGaffTop::get_panel_width_top(double pos, bool luff_side, Edge& prev_points)
{
    if (!luff_side && pos < 0.0) {
        // Past the mitre's luff end the positions run on up the luff.
        luff_side = true;
        pos = -pos;
    }
    CSailRadialCut trial = !luff_side ? TopMitreSeam(pos) : pos < 1.0 ? TopLuffSeam(pos) : Apex();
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
    if (panel == nullptr)
        return static_cast<int>(mitrefit::kNoPanel);
    mitrefit::SetSeamFlags(*panel, upper_alignment, upper_seam_location);
    panel->BuildOutputSimple(sail->GetCuttingPattern(), upper_contents->GetPanelSeamData());
    panel->BuildSeams();
    if (trial.GetLeft() != 0.0 || upper_prev_cut.GetLeft() != 0.0)
        panel->SetLuff(true);
    panel->SetLeech(true);
    return panel->GetWidth();
}

int MitreCutGeneratorGaffTop::get_panel_width_bot(double pos, bool luff_side, Edge& prev_points)
{
    CSailRadialCut trial = !luff_side ? BotMitreSeam(pos) : pos < 0.0 ? Seam(0.0, 0.0, 0.0, 0.0) : BotLuffSeam(pos);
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
    if (panel == nullptr)
        return static_cast<int>(mitrefit::kNoPanel);
    mitrefit::SetSeamFlags(*panel, lower_alignment, lower_seam_location);
    panel->BuildOutputSimple(sail->GetCuttingPattern(), lower_contents->GetPanelSeamData());
    panel->BuildSeams();
    if (trial.GetLeft() != 0.0 || lower_prev_cut.GetLeft() != 0.0)
        panel->SetLuff(true);
    panel->SetLeech(true);
    return panel->GetWidth();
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
    while (!mitrefit::Full(count, placed) &&
           (luffSide ? (top ? DoCutFittingTop(pos) : DoCutFittingBot(pos)) : DoCutFitting(pos))) {
        CSailRadialCut seam = top ? (luffSide ? TopLuffSeam(pos) : TopMitreSeam(pos))
                                  : (luffSide ? BotLuffSeam(pos) : BotMitreSeam(pos));
        if (!seam.IsValid())
            break;
        // The top zone's seams follow one another away from the peak, the bottom zone's
        // are kept lowest first.
        if (top) {
            upper_contents->AddCut(&seam);
            upper_prev_cut = seam;
        } else {
            lower_contents->AddCutFront(&seam);
            lower_prev_cut = seam;
        }
        ++placed;
        prev_pos = pos;
        if (!luffSide)
            pos -= d;
        else
            pos = std::max(pos + (top ? d : -d), 0.0);
    }
}

void MitreCutGeneratorGaffTop::GenerateLayout()
{
    // With no width no seam could ever be placed: the layout the zone has stays.
    if (panel_width <= 0)
        return;
    zone->DeleteAll();
    zone->SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    CSailZone* bottom = zone->GetSubZone(0);
    CSailZone* top = zone->GetSubZone(1);
    if (bottom == nullptr || top == nullptr)
        return;
    bottom->SetCrossSeamWidth(lower_seam_width);
    top->SetRadialSeamWidth(upper_seam_width);
    lower_contents = &mitrefit::PrepareZone(*bottom, PanelEnums::ZONE_FAN_CUT, lower_seam_location);
    upper_contents = &mitrefit::PrepareZone(*top, PanelEnums::ZONE_VERTICAL, upper_seam_location);
    SetReferences();
    ref_length = modelunits::truncate(mitrefit::EdgeLength(upper_contents->GetBoundaryBottom()));
    // A mitre of no length gives no step to move the seams by.
    if (ref_length < 1)
        return;
    const double d = static_cast<double>(panel_width) / ref_length;
    // The first mitre seam stays clear of the mitre's luff end.
    double pos = std::max(1.0 - d, 0.01);
    prev_pos = 0.98;
    upper_prev_cut = Seam(0.0, 0.0, 0.0, 0.0);
    lower_prev_cut = Apex();

    // Each mitre seam runs on both sides of the mitre from one point on it.
    int placed = 0;
    while (!mitrefit::Full(0, placed) && DoCutFitting(pos)) {
        CSailRadialCut lower = BotMitreSeam(pos), upper = TopMitreSeam(pos);
        if (!lower.IsValid() || !upper.IsValid())
            break;
        lower_contents->AddCutFront(&lower);
        upper_contents->AddCut(&upper);
        ++placed;
        lower_prev_cut = lower;
        upper_prev_cut = upper;
        prev_pos = pos;
        pos -= d;
    }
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
    if (contents == nullptr || panel_width <= 0)
        return;
    lower_contents = contents;
    contents->SetStyle(PanelEnums::ZONE_FAN_CUT);
    // A caller that has not read the zone's boundary yet gets it read here.
    contents->get_boundary(zone);
    SetReferences();
    ref_length = modelunits::truncate(mitrefit::EdgeLength(contents->GetBoundaryLeech()));
    if (ref_length < 1)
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
    if (contents == nullptr || panel_width <= 0)
        return;
    upper_contents = contents;
    contents->SetStyle(PanelEnums::ZONE_VERTICAL);
    // A caller that has not read the zone's boundary yet gets it read here.
    contents->get_boundary(zone);
    SetReferences();
    ref_length = modelunits::truncate(mitrefit::EdgeLength(contents->GetBoundaryBottom()));
    if (ref_length < 1)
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
