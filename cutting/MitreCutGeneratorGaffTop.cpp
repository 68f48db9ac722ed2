// The gaff topsail's mitre layouts of one zone: the mitre seams first, from the peak
// end of the mitre towards its luff end, then the seams from the luff.
#include "cutting/MitreCutGeneratorGaffTop.h"

#include "cutting/CSailZone.h"
#include "cutting/CSailZoneContents.h"
#include "cutting/VerticalPanelGenerator.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerance = 10.0;
constexpr int kMaxFitIterations = 40;
// The share of the panel width a fit that stops changing may still miss by.
constexpr double kStallShare = 0.005;
constexpr double kSquare = modelunits::kHalfPi;

double Length(const std::vector<Point3i>& pts)
{
    return pts.size() < 2 ? 0.0 : GeomUtil::SumLength(const_cast<Point3i*>(pts.data()), static_cast<int>(pts.size()));
}

std::vector<Point3i> Ordered(std::vector<Point3i> pts, bool byHeight)
{
    if (pts.size() > 1 && (byHeight ? pts.front().z > pts.back().z : pts.front().x > pts.back().x))
        std::reverse(pts.begin(), pts.end());
    return pts;
}

// The edge from the fraction from of its length to its end.
std::vector<Point3i> Rest(const std::vector<Point3i>& edge, double from)
{
    const double length = Length(edge);
    if (edge.size() < 2 || length <= 0.0)
        return {};
    const double start = std::clamp(from, 0.0, 1.0) * length;
    std::vector<Point3i> out{GeomUtil::PointOnPolyLine(const_cast<Point3i*>(edge.data()), static_cast<int>(edge.size()),
                                                       start)};
    double run = 0.0;
    for (size_t i = 0; i + 1 < edge.size(); ++i) {
        run += Length({edge[i], edge[i + 1]});
        if (run > start)
            out.push_back(edge[i + 1]);
    }
    if (out.size() < 2)
        out.push_back(edge.back());
    return out;
}

bool IsApex(const CSailRadialCut& seam) { return seam.GetLeft() == 100.0 && seam.GetRight() == 100.0; }
bool IsNone(const CSailRadialCut& seam)
{
    return seam.GetTop() == 0.0 && seam.GetLeft() == 0.0 && seam.GetBot() == 0.0 && seam.GetRight() == 0.0;
}

// A seam the contents keep holds its ends in the cut alone: the seam the layout goes on
// from reads them from there.
CSailRadialCut Kept(const CSailRadialCut& stored)
{
    return CSailRadialCut(1, stored.GetTopLeft(), stored.GetBottomRight());
}

} // namespace

MitreCutGeneratorGaffTop::MitreCutGeneratorGaffTop(CSailZone& zone, CBasicSail& sail) : m_zone(&zone), m_sail(&sail)
{
}

void MitreCutGeneratorGaffTop::SetReferences()
{
    const Point3d headAft(m_sail->GetHeadAft());
    head_vector = Point3d(m_sail->GetHead(true, MAST_MAX_BEND)) - headAft;
    leech_vector = headAft - Point3d(m_sail->GetClew());
}

double MitreCutGeneratorGaffTop::Ortho(const std::vector<Point3i>& source, double pos,
                                       const std::vector<Point3i>& target, const Point3d& ref)
{
    const double sourceLength = std::trunc(Length(source));
    const double targetLength = Length(target);
    if (source.size() < 2 || target.size() < 2 || targetLength <= 0.0)
        return -1.0;
    const Point3i s = GeomUtil::PointOnPolyLine(const_cast<Point3i*>(source.data()), static_cast<int>(source.size()),
                                                pos * sourceLength);
    // The seam runs square to ref in the side view: the plane holding it has ref's
    // side-view part as its normal.
    const auto side = [&](const Point3i& p) { return (double(p.x) - s.x) * ref.x + (double(p.z) - s.z) * ref.z; };
    double run = 0.0;
    for (size_t i = 0; i + 1 < target.size(); ++i) {
        const double a = side(target[i]), b = side(target[i + 1]);
        const double seg = std::hypot(double(target[i + 1].x) - target[i].x, double(target[i + 1].y) - target[i].y,
                                      double(target[i + 1].z) - target[i].z);
        if ((a <= 0.0 && b >= 0.0) || (a >= 0.0 && b <= 0.0)) {
            const double t = a == b ? 0.0 : a / (a - b);
            return (run + t * seg) / targetLength;
        }
        run += seg;
    }
    return -1.0;
}

CSailRadialCut MitreCutGeneratorGaffTop::TopSeam(double pos, bool luffSide) const
{
    CSailZoneContents& c = *upper_contents;
    if (luffSide) {
        if (pos >= 1.0)
            return CSailRadialCut(1, Point2d(0.0, 100.0), Point2d(0.0, 100.0));
        const double q = Ortho(c.GetBoundaryLuff(), pos, c.GetBoundaryTop(), head_vector);
        return CSailRadialCut(1, Point2d(100.0 * q, 100.0 * pos), Point2d(0.0, 0.0));
    }
    const double q = Ortho(c.GetBoundaryBottom(), pos, c.GetBoundaryTop(), head_vector);
    return CSailRadialCut(1, Point2d(100.0 * q, 0.0), Point2d(100.0 * pos, 0.0));
}

CSailRadialCut MitreCutGeneratorGaffTop::BotSeam(double pos, bool luffSide) const
{
    CSailZoneContents& c = *lower_contents;
    if (luffSide) {
        if (pos < 0.0)
            return CSailRadialCut(1, Point2d(0.0, 0.0), Point2d(0.0, 0.0));
        const double q = Ortho(c.GetBoundaryLuff(), pos, c.GetBoundaryLeech(), leech_vector);
        return CSailRadialCut(1, Point2d(0.0, 100.0 * pos), Point2d(0.0, 100.0 * q));
    }
    const double q = Ortho(c.GetBoundaryTop(), pos, c.GetBoundaryLeech(), leech_vector);
    return CSailRadialCut(1, Point2d(100.0 * pos, 0.0), Point2d(0.0, 100.0 * q));
}

std::vector<Point3i> MitreCutGeneratorGaffTop::SeamPoints(CSailZoneContents& contents, const CSailRadialCut& seam,
                                                          bool topZone) const
{
    if (seam.GetLeft() == 100.0 && seam.GetRight() == 100.0)
        return Ordered(contents.GetBoundaryTop(), topZone);
    if (seam.GetTop() == 0.0 && seam.GetLeft() == 0.0 && seam.GetBot() == 0.0 && seam.GetRight() == 0.0)
        return Ordered(topZone ? contents.GetBoundaryLeech() : contents.GetBoundaryBottom(), topZone);
    VerticalPanelGenerator points(m_sail, &contents);
    return Ordered(points.get_cut_points(seam), topZone);
}

int MitreCutGeneratorGaffTop::get_panel_width_top(double pos, bool luffSide)
{
    if (upper_contents == nullptr)
        return 0;
    if (!luffSide && pos < 0.0) {
        luffSide = true;
        pos = -pos;
    }
    const CSailRadialCut trial = TopSeam(pos, luffSide);
    if (!trial.IsValid())
        return -1;
    VerticalPanelGenerator measure(m_sail, upper_contents);
    measure.SetMatAlignment(upper_alignment);
    measure.SetSeamWidth(std::max(upper_contents->GetRadialSeamWidth(), 0));
    // The first panel of a zone with no leech side is the corner of the mitre and the
    // top edge: it is measured against the mitre from the seam to the peak.
    std::vector<Point3i> previous = SeamPoints(*upper_contents, upper_prev_cut, true);
    if (previous.size() < 2 && IsNone(upper_prev_cut) && trial.GetBot() != 0.0)
        previous = Ordered(Rest(Ordered(upper_contents->GetBoundaryBottom(), false), trial.GetBot() / 100.0), true);
    const int w = measure.measure_strip(previous, SeamPoints(*upper_contents, trial, true));
    return w > 0 ? w : -1;
}

int MitreCutGeneratorGaffTop::get_panel_width_bot(double pos, bool luffSide)
{
    if (lower_contents == nullptr)
        return 0;
    const CSailRadialCut trial = BotSeam(pos, luffSide);
    const bool edge = trial.GetTop() == 0.0 && trial.GetLeft() == 0.0 && trial.GetBot() == 0.0 &&
                      trial.GetRight() == 0.0;
    if (!edge && !trial.IsValid())
        return -1;
    VerticalPanelGenerator measure(m_sail, lower_contents);
    measure.SetMatAlignment(lower_alignment);
    measure.SetSeamWidth(std::max(lower_contents->GetCrossSeamWidth(), 0));
    // The first panel under the apex is the corner of the mitre and the leech: it is
    // measured against the mitre from the seam to the leech.
    std::vector<Point3i> previous = SeamPoints(*lower_contents, lower_prev_cut, false);
    if (IsApex(lower_prev_cut) && trial.GetTop() != 0.0)
        previous = Rest(Ordered(lower_contents->GetBoundaryTop(), false), trial.GetTop() / 100.0);
    const int w = measure.measure_strip(previous, SeamPoints(*lower_contents, trial, false));
    return w > 0 ? w : -1;
}

bool MitreCutGeneratorGaffTop::Fit(double& pos, int which)
{
    // The trial measures only on the zone's side of the previous seam; short of it the
    // width counts as the distance back to it, so the steps turn round.
    const auto width = [&](double p) -> double {
        switch (which) {
        case 0:
            if (p < prev_pos) {
                // The whole layout measures both sides of a mitre seam; a zone-only
                // layout measures its own.
                if (lower_contents == nullptr || upper_contents == nullptr)
                    return lower_contents != nullptr ? get_panel_width_bot(p, false) : get_panel_width_top(p, false);
                return std::max(get_panel_width_bot(p, false), get_panel_width_top(p, false));
            }
            return (prev_pos - p) * ref_length;
        case 1:
            if (p > prev_pos)
                return get_panel_width_top(p, true);
            return std::trunc(-(prev_pos - p) * ref_length);
        default:
            if (p < prev_pos)
                return get_panel_width_bot(p, true);
            return std::trunc(-(p - prev_pos) * ref_length);
        }
    };
    // The top zone alone carries a mitre seam past the mitre's luff end onto the luff,
    // a negative position there.
    const double lowest = which == 0 ? (lower_contents == nullptr ? -1.0 : 0.0) : -0.01;
    const auto noRoom = [&](double p) { return which == 1 ? p >= 1.0 : p <= (which == 0 ? lowest : 0.0); };
    const auto stalledFit = [&](double e) { return std::fabs(e) <= std::max(kTolerance, kStallShare * panel_width); };
    // A first step of a tenth of a panel, the way the panel widens.
    const double widen = which == 1 ? 1.0 : -1.0;
    double posOld = pos - widen * 0.1 * panel_width / std::max(ref_length, 1);
    double eOld = panel_width - width(posOld);
    for (int i = 0; i < kMaxFitIterations; ++i) {
        const double h = width(pos);
        if (h == -1.0) {
            // No panel there: half-way back towards the last position tried.
            pos = (pos + posOld) / 2.0;
            continue;
        }
        const double e = panel_width - h;
        if (std::fabs(e) <= kTolerance)
            return true;
        if (h < panel_width && noRoom(pos))
            return false;
        const double slope = (eOld - e) / (posOld - pos);
        // Steps that no longer change the width: a seam only when the width is about
        // right, else the panel there is as wide as the zone lets it be.
        if (slope == 0.0 || !std::isfinite(slope) || e == eOld)
            return stalledFit(e);
        double next = pos - e / slope;
        // Not past the far end: the last panel there is measured as it stands.
        next = which == 1 ? std::min(next, 1.0) : std::max(next, lowest);
        if (next == pos)
            return stalledFit(e);
        posOld = pos;
        eOld = e;
        pos = next;
    }
    // No width within the tolerance in as many steps: no seam rather than a stray one.
    return false;
}

void MitreCutGeneratorGaffTop::Align(CSailZoneContents& contents, PanelEnums::EnumMaterialAlignment_t alignment)
{
    for (int i = 0; i <= contents.GetNumCuts(); ++i)
        contents.SetAlignment(alignment, i);
}

bool MitreCutGeneratorGaffTop::Full(int count, int placed)
{
    return (count > 0 && placed >= count) || placed >= CSailZoneContents::kMaxVerticalSeams;
}

void MitreCutGeneratorGaffTop::Lay(bool top, bool luffSide, double& pos, int count, int& placed)
{
    const double d = panel_width / static_cast<double>(ref_length);
    while (!Full(count, placed) && Fit(pos, luffSide ? (top ? 1 : 2) : 0)) {
        CSailRadialCut seam = top ? TopSeam(pos, luffSide) : BotSeam(pos, luffSide);
        if (!seam.IsValid())
            break;
        // The top zone's seams follow one another upwards, the bottom zone's downwards.
        if (top) {
            upper_contents->AddCut(&seam);
            upper_prev_cut = seam;
        } else {
            lower_contents->AddCutFront(&seam);
            lower_prev_cut = seam;
        }
        ++placed;
        prev_pos = pos;
        pos = luffSide ? std::max(pos + (top ? d : -d), 0.0) : pos - d;
    }
}

void MitreCutGeneratorGaffTop::GenerateLayout()
{
    m_zone->DeleteAll();
    m_zone->SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    CSailZone* bottom = m_zone->GetSubZone(0);
    CSailZone* top = m_zone->GetSubZone(1);
    if (bottom == nullptr || top == nullptr)
        return;
    const auto prepare = [](CSailZone& zone, PanelEnums::EnumZoneStyle_t style,
                            PanelEnums::EnumSeamLocation_t location) {
        CSailZoneContents& contents = zone.GetZoneData();
        contents.SetDirty();
        contents.get_boundary(&zone);
        contents.SetStyle(style);
        contents.SetSeamLocation(location);
        contents.SetPanelBorders(&zone);
        return &contents;
    };
    bottom->GetZoneData().SetCrossSeamWidth(lower_seam_width);
    top->GetZoneData().SetRadialSeamWidth(upper_seam_width);
    lower_contents = prepare(*bottom, PanelEnums::ZONE_FAN_CUT, lower_seam_location);
    upper_contents = prepare(*top, PanelEnums::ZONE_VERTICAL, upper_seam_location);
    SetReferences();
    ref_length = static_cast<int>(std::trunc(Length(upper_contents->GetBoundaryBottom())));
    // No width or no mitre leaves the two parts empty rather than laying seams a step
    // of nothing apart.
    if (panel_width <= 0 || ref_length <= 0)
        return;
    const double d = static_cast<double>(panel_width) / ref_length;
    double pos = std::max(1.0 - d, 0.01);
    prev_pos = 0.98;
    upper_prev_cut = CSailRadialCut(1, Point2d(0.0, 0.0), Point2d(0.0, 0.0));
    lower_prev_cut = CSailRadialCut(1, Point2d(0.0, 100.0), Point2d(0.0, 100.0));

    // Each mitre seam runs on both sides of the mitre from one point on it.
    int placed = 0;
    while (!Full(0, placed) && Fit(pos, 0)) {
        CSailRadialCut lower = BotSeam(pos, false);
        CSailRadialCut upper = TopSeam(pos, false);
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
    prev_pos = 0.0;
    pos = -pos;
    int placedTop = placed;
    Lay(true, true, pos, 0, placedTop);
    prev_pos = 1.0;
    pos = 1.0 - d;
    int placedBot = placed;
    Lay(false, true, pos, 0, placedBot);
    Align(*upper_contents, upper_alignment);
    Align(*lower_contents, lower_alignment);
}

void MitreCutGeneratorGaffTop::GenerateLayoutBotZoneOnly(CSailZoneContents* contents, int count)
{
    if (contents == nullptr || panel_width == 0)
        return;
    lower_contents = contents;
    contents->SetStyle(PanelEnums::ZONE_FAN_CUT);
    contents->get_boundary(m_zone);
    SetReferences();
    ref_length = static_cast<int>(std::trunc(Length(contents->GetBoundaryLeech())));
    if (ref_length <= 0)
        return;
    const double d = static_cast<double>(panel_width) / ref_length;
    double pos = std::max(1.0 - d, 0.0), posLuff = 1.0 - d;
    prev_pos = 0.98;
    lower_prev_cut = CSailRadialCut(1, Point2d(0.0, 100.0), Point2d(0.0, 100.0));
    bool mitreLoop = true;
    if (contents->GetNumCuts() > 0) {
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
            mitreLoop = false;
        }
    }
    int placed = 0;
    if (mitreLoop) {
        Lay(false, false, pos, count, placed);
        posLuff = 1.0 - d;
        prev_pos = 1.0;
    }
    Lay(false, true, posLuff, count, placed);
    Align(*contents, lower_alignment);
}

void MitreCutGeneratorGaffTop::GenerateLayoutTopZoneOnly(CSailZoneContents* contents, int count)
{
    if (contents == nullptr || panel_width == 0)
        return;
    upper_contents = contents;
    contents->SetStyle(PanelEnums::ZONE_VERTICAL);
    contents->get_boundary(m_zone);
    SetReferences();
    ref_length = static_cast<int>(std::trunc(Length(contents->GetBoundaryBottom())));
    if (ref_length <= 0)
        return;
    const double d = static_cast<double>(panel_width) / ref_length;
    double pos = std::max(1.0 - d, 0.0);
    prev_pos = 0.98;
    upper_prev_cut = CSailRadialCut(1, Point2d(0.0, 0.0), Point2d(0.0, 0.0));
    bool mitreLoop = true;
    if (contents->GetNumCuts() > 0) {
        upper_prev_cut = Kept(*contents->GetCut(contents->GetNumCuts() - 1));
        const double from = upper_prev_cut.GetBot() != 0.0 ? upper_prev_cut.GetBot() : upper_prev_cut.GetLeft();
        if (from != 0.0) {
            prev_pos = from / 100.0;
            pos = prev_pos + d;
            if (pos > 1.0)
                pos = (pos + 1.0) / 2.0;
            mitreLoop = upper_prev_cut.GetBot() != 0.0;
        }
    }
    int placed = 0;
    if (mitreLoop) {
        Lay(true, false, pos, count, placed);
        // Carried past the mitre's luff end onto the luff.
        pos = -pos;
        prev_pos = 0.0;
    }
    Lay(true, true, pos, count, placed);
    Align(*contents, upper_alignment);
}
