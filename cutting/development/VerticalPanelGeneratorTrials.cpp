// The zone form's trial panels: a trial seam is measured by the panel the zone's
// development would make of it, built by the zone's own builders, outlined, seamed and
// measured across its aligned outline, so that a fitted seam gives that panel its width.
#include "cutting/development/VerticalPanelGenerator.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/SeamEdgeReshape.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <memory>

namespace {

// Zone lines of a caller's own, as the builders take them.
Point3i* TrialsData(std::vector<Point3i>& line) { return line.empty() ? nullptr : line.data(); }
int TrialsCount(const std::vector<Point3i>& line) { return static_cast<int>(line.size()); }

// A seam's corners as the builders read them: fractions of the zone's edges.
Point2d TrialsTopLeft(const CSailRadialCut& seam) { return Point2d(seam.GetTop(), seam.GetLeft()) / 100.0; }
Point2d TrialsBottomRight(const CSailRadialCut& seam) { return Point2d(seam.GetBot(), seam.GetRight()) / 100.0; }

bool OnNoEdge(const CSailRadialCut& seam)
{
    return seam.GetTop() == 0.0 && seam.GetLeft() == 0.0 && seam.GetBot() == 0.0 && seam.GetRight() == 0.0;
}

bool SameSeam(const CSailRadialCut& a, const CSailRadialCut& b)
{
    return a.GetTop() == b.GetTop() && a.GetLeft() == b.GetLeft() && a.GetBot() == b.GetBot() &&
           a.GetRight() == b.GetRight();
}

// The corners the vertical development gives a panel's side on the zone's far side
// edge: the far end of each edge the panel's seam reaches.
Point2d FarCorner(double position) { return Point2d(position != 0.0 ? 1.0 : 0.0, 0.0); }

} // namespace

Point3i* VerticalPanelGenerator::PreviousForBuilder(std::vector<Point3i>& copy, int& n)
{
    if (m_previousSide != ZoneSide::none) {
        const std::vector<Point3i>& side =
            m_previousSide == ZoneSide::luff ? m_contents->GetBoundaryLuff() : m_contents->GetBoundaryLeech();
        n = TrialsCount(side);
        return side.empty() ? nullptr : const_cast<Point3i*>(side.data());
    }
    copy = m_previous;
    n = TrialsCount(copy);
    return TrialsData(copy);
}

std::vector<Point3i> VerticalPanelGenerator::ZoneRadialLine(const CSailRadialCut& seam)
{
    CSailRadialCut cut(seam);
    int n = 0;
    // Aft fans are laid from the luff, forward ones from the leech.
    Point3i* line = m_luffFirst ? m_contents->get_radialaft_cut_points(m_contents->GetParentZone(), &cut, n)
                                : m_contents->get_radialfwd_cut_points(m_contents->GetParentZone(), &cut, n);
    return newarray::Take(line, n);
}

CSailRadialCut VerticalPanelGenerator::PreviousSeam() const
{
    return CSailRadialCut(1, Point2d(m_prevTop, m_prevLeft), Point2d(m_prevBot, m_prevRight));
}

Point3i* VerticalPanelGenerator::FarSide(int& n) const
{
    // Laid from the luff, the zone ends at its leech side; from the leech, at its luff.
    const std::vector<Point3i>& side = m_luffFirst ? m_contents->GetBoundaryLeech() : m_contents->GetBoundaryLuff();
    n = TrialsCount(side);
    return side.empty() ? nullptr : const_cast<Point3i*>(side.data());
}

int VerticalPanelGenerator::RadialTrialWidth(const CSailRadialCut* seam, bool topsail)
{
    // Without a seam the panel runs to the zone's far side: the rest of the zone.
    const CSailRadialCut none(1, Point2d(0.0, 0.0), Point2d(0.0, 0.0));
    const CSailRadialCut& trial = seam != nullptr ? *seam : none;
    std::vector<Point3i> line;
    int nLine = 0;
    Point3i* current = nullptr;
    if (seam != nullptr) {
        m_current = ZoneRadialLine(*seam);
        line = m_current;
        current = TrialsData(line);
        nLine = TrialsCount(line);
    } else {
        current = FarSide(nLine);
    }
    std::vector<Point3i> copy;
    int nPrevious = 0;
    Point3i* previous = PreviousForBuilder(copy, nPrevious);
    // The builders close the rest of the zone on its edges, with or without a far side
    // (a zone closing at a point has none); a trial seam needs its line.
    // Beside a start side the zone lacks (it closes at a point there) the plain builders
    // open the first panel at the point.
    const bool opening = previous == nullptr && m_previousSide != ZoneSide::none && !topsail;
    if ((previous == nullptr && !opening) || (current == nullptr && seam != nullptr))
        return kNoTrialPanel;
    const CSailRadialCut before = PreviousSeam();
    // Built as the zone's developer builds it: aft, the previous line on the luff side;
    // forward, the trial line on the luff side.
    Panel2d* panel = nullptr;
    if (m_luffFirst && topsail) {
        panel = m_contents->build_new_radialaft_panel_topsail(previous, nPrevious, current, nLine, TrialsTopLeft(before),
                                                              TrialsBottomRight(before), TrialsTopLeft(trial),
                                                              TrialsBottomRight(trial), m_sail, false, false);
    } else if (m_luffFirst) {
        // The builder may turn the trial line round: it goes on so as the next previous.
        Point3i* owned = seam != nullptr ? newarray::Copy(line, nLine) : current;
        panel = m_contents->build_new_radialaft_panel(previous, nPrevious, &owned, nLine, TrialsTopLeft(before),
                                                      TrialsBottomRight(before), TrialsTopLeft(trial), TrialsBottomRight(trial),
                                                      m_sail, false, false);
        if (seam != nullptr)
            m_current = newarray::Take(owned, nLine);
    } else if (topsail) {
        panel = m_contents->build_new_radialfwd_panel_topsail(current, nLine, previous, nPrevious, TrialsTopLeft(trial),
                                                              TrialsBottomRight(trial), TrialsTopLeft(before),
                                                              TrialsBottomRight(before), m_sail, false, false);
    } else {
        panel = m_contents->build_new_radialfwd_panel(current, nLine, previous, nPrevious, TrialsTopLeft(trial),
                                                      TrialsBottomRight(trial), TrialsTopLeft(before), TrialsBottomRight(before),
                                                      m_sail, false, false);
        if (seam != nullptr)
            m_current = line;
    }
    return MeasureTrialPanel(panel, true, seam);
}

int VerticalPanelGenerator::VerticalTrialWidth(const CSailRadialCut* seam)
{
    const CSailRadialCut none(1, Point2d(0.0, 0.0), Point2d(0.0, 0.0));
    const CSailRadialCut& trial = seam != nullptr ? *seam : none;
    // A seam on the luff alone is the luff itself, the zone's own array.
    const bool onLuff = seam != nullptr && seam->GetLeft() != 0.0 && seam->GetTop() == 0.0 &&
                        seam->GetBot() == 0.0 && seam->GetRight() == 0.0;
    Point3i* current = nullptr;
    int nLine = 0;
    if (seam == nullptr) {
        current = FarSide(nLine);
    } else if (!seam->IsValid()) {
        // A seam outside the zone has no line.
        m_current.clear();
    } else if (onLuff) {
        m_current = m_contents->GetBoundaryLuff();
        nLine = TrialsCount(m_current);
        current = m_current.empty() ? nullptr : const_cast<Point3i*>(m_contents->GetBoundaryLuff().data());
    } else {
        CSailRadialCut cut(*seam);
        int n = 0;
        m_current = newarray::Take(m_contents->get_vertical_cut_points(m_contents->GetParentZone(), &cut, n), n);
        current = TrialsData(m_current);
        nLine = TrialsCount(m_current);
    }
    m_trialWithoutLine = onLuff || (seam != nullptr && current == nullptr);
    // A seam with no line of its own (past the top edge's end, or outside the zone)
    // leaves the panel the last seam closes against the zone's far side: the zone's
    // development builds that panel between the last seam and the far side, and so is
    // it measured, whatever the panel's alignment.
    const bool lineless = seam != nullptr && current == nullptr;
    const CSailRadialCut& closing = lineless ? none : trial;
    if (lineless)
        current = FarSide(nLine);
    std::vector<Point3i> copy;
    int nPrevious = 0;
    Point3i* previous = PreviousForBuilder(copy, nPrevious);
    if (previous == nullptr)
        return kNoTrialPanel;
    const CSailRadialCut before = PreviousSeam();
    // A zone closing at a point has no leech side: the development closes its last
    // panel on the zone's top and bottom beyond the last seam, and so is the rest of the
    // zone measured. Before the first seam the rest is the whole zone, which is no
    // panel between seams; without a luff side no first panel is built.
    const bool restWithoutSide = (seam == nullptr || lineless) && current == nullptr && m_luffFirst &&
                                 m_previousSide == ZoneSide::none;
    if (current == nullptr && !restWithoutSide)
        return kNoTrialPanel;
    Panel2d* panel = m_luffFirst
                         ? m_contents->build_new_panel(previous, nPrevious, current, nLine, TrialsTopLeft(before),
                                                       TrialsBottomRight(before), TrialsTopLeft(closing), TrialsBottomRight(closing),
                                                       m_sail, false, false)
                         : m_contents->build_new_panel(current, nLine, previous, nPrevious, TrialsTopLeft(closing),
                                                       TrialsBottomRight(closing), TrialsTopLeft(before), TrialsBottomRight(before),
                                                       m_sail, false, false);
    return MeasureTrialPanel(panel, false, seam);
}

int VerticalPanelGenerator::TrialPanelIndex(const CSailRadialCut* seam, bool radial) const
{
    const CSailRadialCut before = PreviousSeam();
    const int n = m_contents->GetNumCuts();
    // A vertical layout from the leech puts each seam in front of the one laid before:
    // the panel a seam closes lies after it in the zone's list.
    const bool inFront = !radial && !m_luffFirst;
    int previous = -1;
    if (!OnNoEdge(before))
        for (int i = n - 1; i >= 0 && previous < 0; --i)
            if (SameSeam(*m_contents->GetCut(i), before))
                previous = i;
    if (previous < 0)
        return seam != nullptr && inFront ? n + 1 : n;
    // The rest of the zone from the leech is the panel before the previous seam.
    return seam == nullptr && inFront ? previous : previous + 1;
}

CPanelSeamData VerticalPanelGenerator::TrialSeamRecord(const CSailRadialCut* seam, bool radial)
{
    CPanelSeamData record = m_contents->GetPanelSeamData(TrialPanelIndex(seam, radial));
    const CSailRadialCut before = PreviousSeam();
    const CSailRadialCut none(1, Point2d(0.0, 0.0), Point2d(0.0, 0.0));
    const CSailRadialCut& trial = seam != nullptr ? *seam : none;
    if (radial || m_luffFirst) {
        // The side the layout starts from, and a radial zone's far side, take no corners;
        // a vertical zone's far side takes the far corners the last seam reaches.
        const bool farSide = seam == nullptr && !radial;
        m_contents->ApplyRadialSeamDataLeechSeam(
            record, TrialsTopLeft(before), TrialsBottomRight(before),
            farSide ? FarCorner(before.GetTop()) : TrialsTopLeft(trial),
            farSide ? FarCorner(before.GetBot()) : TrialsBottomRight(trial));
        return record;
    }
    // From the leech the trial seam is the panel's luff side; beside the leech side the
    // panel takes the leech's far corners.
    const bool atLeech = OnNoEdge(before);
    m_contents->ApplyRadialSeamDataLeechSeam(record, TrialsTopLeft(trial), TrialsBottomRight(trial),
                                             atLeech ? FarCorner(trial.GetTop()) : TrialsTopLeft(before),
                                             atLeech ? FarCorner(trial.GetBot()) : TrialsBottomRight(before));
    return record;
}

int VerticalPanelGenerator::MeasureTrialPanel(Panel2d* built, bool radial, const CSailRadialCut* seam)
{
    std::unique_ptr<Panel2d> panel(built);
    if (panel == nullptr)
        return kNoTrialPanel;
    CSailCuttingPattern* pattern = m_sail != nullptr ? m_sail->GetCuttingPattern() : nullptr;
    if (pattern == nullptr)
        pattern = m_contents->GetCuttingPattern();
    // The seam record the zone's development gives the panel this seam closes; a seam
    // without a line of its own leaves the panel that runs to the zone's far side.
    const bool lineless = seam != nullptr && !radial && m_current.empty();
    const CPanelSeamData record = TrialSeamRecord(lineless ? nullptr : seam, radial);
    panel->BuildOutputSimple(pattern, record);
    panel->SetAlginment(m_matAlignment);
    panel->SetLeftSeam(m_seamLeftRight);
    if (radial)
        panel->SetBiSpiltLeftSeam(m_splitSeamLeft);
    // The head panel only tells whether a further seam has room: it is not cut flat.
    if (!radial && m_flatCut && seam != nullptr && !lineless && m_luffFirst)
        FlatCutTrial(dynamic_cast<RadialPanel2d*>(panel.get()));
    else if (!radial && m_flatCut && seam != nullptr && !lineless)
        FlatCutTrialFromLeech(dynamic_cast<RadialPanel2d*>(panel.get()), *seam, pattern);
    panel->BuildSeams();
    return panel->GetWidth();
}

void VerticalPanelGenerator::FlatCutTrial(RadialPanel2d* trial)
{
    if (trial == nullptr)
        return;
    // The trial is kept as it was built: once its seam is laid, the next panel is cut
    // straight against it.
    m_flatCutTrial.panel = std::make_unique<RadialPanel2d>(trial);
    if (m_flatCutPanel.panel != nullptr) {
        // The stored panel stays as the seam before left it for every trial of this seam.
        RadialPanel2d before(m_flatCutPanel.panel.get());
        CSailZoneContents::flatten_edge_vert(&before, trial);
    }
    CutRightToChord(trial, m_current);
}

void VerticalPanelGenerator::FlatCutTrialFromLeech(RadialPanel2d* trial, const CSailRadialCut& seam,
                                                   CSailCuttingPattern* pattern)
{
    if (trial == nullptr)
        return;
    // The panel on the trial's luff side is cut straight against it, so that the trial
    // is measured as it will be cut: the panel the next seam closes, or the rest of the
    // zone when no further seam has room; until the next seam is known, the panel one
    // step on.
    std::vector<Point3i> line = m_current;
    std::unique_ptr<Panel2d> beside;
    if (m_luffBeside == LuffBeside::rest)
        beside = RestBesideTrial(seam, line, pattern);
    else if (m_luffBeside == LuffBeside::nextSeam)
        beside = BesideTrial(CSailRadialCut(1, Point2d(m_nextTop, m_nextLeft), Point2d(m_nextBot, m_nextRight)),
                             seam, line, pattern);
    else if (m_luffBeside == LuffBeside::step)
        beside = BesideTrial(OneStepOn(seam), seam, line, pattern);
    if (beside != nullptr)
        CSailZoneContents::flatten_edge_vert(beside.get(), trial);
    // The trial's right side is the seam laid before (none on the leech side).
    if (m_previousSide == ZoneSide::none)
        CutRightToChord(trial, m_previous);
}

CSailRadialCut VerticalPanelGenerator::OneStepOn(const CSailRadialCut& seam) const
{
    // Panels of one width take steps that change slowly across the zone: the step from
    // the seam before (the leech side: both ends at the far end of their edges) to the
    // trial, grown by the factors.
    const CSailRadialCut before = PreviousSeam();
    const bool atLeech = OnNoEdge(before);
    const auto lowerOf = [](const CSailRadialCut& s) { return s.GetBot() != 0.0 ? s.GetBot() : -s.GetLeft(); };
    const double cTrial = UpperOf(seam), cBefore = atLeech ? 100.0 : UpperOf(before);
    const double bTrial = lowerOf(seam), bBefore = atLeech ? 100.0 : lowerOf(before);
    const double c = cTrial - (cBefore - cTrial) * m_topFactor;
    const double b = bTrial - (bBefore - bTrial) * m_bottomFactor;
    double top = 0.0, left = 0.0, bot = 0.0;
    if (c >= 0.0)
        top = c;
    else
        left = c + 100.0;
    if (b >= 0.0)
        bot = b;
    else if (left == 0.0)
        left = -b;
    return CSailRadialCut(1, Point2d(top, left), Point2d(bot, 0.0));
}

std::unique_ptr<Panel2d> VerticalPanelGenerator::RestBesideTrial(const CSailRadialCut& seam,
                                                                 std::vector<Point3i>& line,
                                                                 CSailCuttingPattern* pattern)
{
    int nLuff = 0;
    Point3i* luff = FarSide(nLuff);
    if (luff == nullptr || line.empty())
        return nullptr;
    const Point2d none(0.0, 0.0);
    std::unique_ptr<Panel2d> rest(m_contents->build_new_panel(luff, nLuff, TrialsData(line), TrialsCount(line), none, none,
                                                              TrialsTopLeft(seam), TrialsBottomRight(seam), m_sail, false,
                                                              false));
    if (rest == nullptr)
        return nullptr;
    // The panel before the trial's in the zone's list; its tapers run from the luff side
    // to the trial.
    CPanelSeamData record = m_contents->GetPanelSeamData(std::max(TrialPanelIndex(&seam, false) - 1, 0));
    m_contents->ApplyRadialSeamDataLeechSeam(record, none, none, TrialsTopLeft(seam), TrialsBottomRight(seam));
    rest->BuildOutputSimple(pattern, record);
    return rest;
}

std::unique_ptr<Panel2d> VerticalPanelGenerator::BesideTrial(const CSailRadialCut& next, const CSailRadialCut& seam,
                                                             std::vector<Point3i>& line,
                                                             CSailCuttingPattern* pattern)
{
    if (!next.IsValid() || line.empty())
        return nullptr;
    CSailRadialCut cut(next);
    int n = 0;
    std::vector<Point3i> nextLine =
        newarray::Take(m_contents->get_vertical_cut_points(m_contents->GetParentZone(), &cut, n), n);
    if (nextLine.empty())
        return nullptr;
    std::unique_ptr<Panel2d> beside(m_contents->build_new_panel(TrialsData(nextLine), TrialsCount(nextLine), TrialsData(line),
                                                                TrialsCount(line), TrialsTopLeft(next), TrialsBottomRight(next),
                                                                TrialsTopLeft(seam), TrialsBottomRight(seam), m_sail, false,
                                                                false));
    if (beside == nullptr)
        return nullptr;
    // The panel before the trial's in the zone's list, its tapers placed on its two seams.
    CPanelSeamData record = m_contents->GetPanelSeamData(std::max(TrialPanelIndex(&seam, false) - 1, 0));
    m_contents->ApplyRadialSeamDataLeechSeam(record, TrialsTopLeft(next), TrialsBottomRight(next), TrialsTopLeft(seam),
                                             TrialsBottomRight(seam));
    beside->BuildOutputSimple(pattern, record);
    return beside;
}

void VerticalPanelGenerator::CutRightToChord(RadialPanel2d* panel, const std::vector<Point3i>& seam)
{
    // Cut straight where the zone's development cuts it: the side of the seam its ends
    // tell, which on the leech may be the part added beyond the corner.
    const int named = panel->GetnRightExtra() > 0 && panel->GetLeech() ? RadialPanel2d::EXTRA : RadialPanel2d::RIGHT;
    const int edge = seamedgereshape::SeamSideOnLine(panel, named, seam.empty() ? nullptr : seam.data(),
                                                     static_cast<int>(seam.size()));
    int n = 0;
    const Point2d* right = panel->GetCut(edge, n);
    if (right != nullptr && n > 2) {
        auto* chord = new Point2d[2]{right[0], right[n - 1]};
        panel->SetCut(edge, chord, 2);
    }
}

VerticalPanelGenerator::OwnedPanel::OwnedPanel(const OwnedPanel& other)
    : panel(other.panel != nullptr ? std::make_unique<RadialPanel2d>(other.panel.get()) : nullptr)
{
}

VerticalPanelGenerator::OwnedPanel& VerticalPanelGenerator::OwnedPanel::operator=(const OwnedPanel& other)
{
    if (this != &other)
        panel = other.panel != nullptr ? std::make_unique<RadialPanel2d>(other.panel.get()) : nullptr;
    return *this;
}

VerticalPanelGenerator::OwnedPanel::~OwnedPanel() = default;
