// Fitting a sail's design to an imported design: its sections from the imported foot
// and sections and their shapes, its luff and foot curves, battens, roach, reefs,
// draft stripes and luff slides, and the foot section's two curves.
#include "exchange/CRireVavuruImport3DM.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/SectionSmoothing.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// A draft stripe or slide end lies on an edge within this (1 mm).
constexpr double kOnEdge = 100.0;
// The first design section's draft (percent).
constexpr double kFootDraft = 35.8;
// The foot is thinned to points this far apart (1 mm) before it is split.
constexpr double kFootThinning = 100.0;
// A highest section drawn this near the head (relative height) is the head's.
constexpr double kHeadReach = 0.001;

Point3i Rounded(const Point3d& p)
{
    return Point3i(modelunits::roundHalfUp(p.x), modelunits::roundHalfUp(p.y), modelunits::roundHalfUp(p.z));
}

// Where the straight segment a-b meets the vertical plane through the side-view line
// p-q; nothing when it misses.
std::optional<Point3i> ChordCrossing(const Point3i& a, const Point3i& b, const Point3i& p, const Point3i& q)
{
    Point3i out;
    if (!GeomUtil::LinePlaneIntersect(a, b, Point2d(p.x, p.z), Point2d(q.x, q.z), out))
        return std::nullopt;
    return out;
}

// The nearest point of the segment a-b to p (its nearer end beyond it).
Point3d NearestOnSegment(const Point3d& a, const Point3d& b, const Point3d& p)
{
    const Point3d d = b - a;
    const double len2 = d.dot(d);
    const double t = len2 > 0.0 ? std::clamp((p - a).dot(d) / len2, 0.0, 1.0) : 0.0;
    return a + d * t;
}

} // namespace

double CRireVavuruImport3DM::RelativeHeight(const Point3i& p) const
{
    const Point3i tack = GetTackFinal(), head = GetHeadFwdFinal();
    const double span = static_cast<double>(head.z) - tack.z;
    return span == 0.0 ? 0.0 : (static_cast<double>(p.z) - tack.z) / span;
}

void CRireVavuruImport3DM::FitSections(CBasicSail& sail)
{
    const size_t n = m_sections.size();
    // Without imported sections the sail keeps its own rather than be left with none.
    if (n == 0)
        return;
    sail.DeleteSections();
    const Point3i tack = GetTackFinal(), head = GetHeadFwdFinal();
    for (size_t g = 0; g < n; ++g) {
        const std::vector<Point3i>& points = g == 0 ? m_footPoints : m_sections[g].points;
        if (points.size() < 2)
            continue;
        // Every drawn section above the foot keeps the height it is drawn at, the highest
        // too: one drawn below the head and fitted there would carry its shape and twist up
        // to the head and leave the leech between them off the drawing. A chord the
        // section does not meet counts with height 0.
        double h = 0.0;
        if (g > 0) {
            const std::optional<Point3i> crossing = ChordCrossing(tack, head, points.front(), points.back());
            h = RelativeHeight(Point3i(0, 0, crossing ? crossing->z : 0));
            if (g == n - 1 && h >= 1.0 - kHeadReach)
                h = 1.0;
        }
        m_sections[g].value = h;
        auto section = std::make_unique<CSailSection>(sail);
        section->SetPosition(h);
        Point3i deepest;
        SectionSmoothing::GetSectionParams3DM(points, *section, sail.GetUseForeAftMaxHandleLength(), deepest);
        m_maxPoints.push_back(deepest);
        if (g > 0) {
            const double dx = static_cast<double>(points.back().x) - points.front().x;
            const double dy = static_cast<double>(points.back().y) - points.front().y;
            section->SetTwist(std::fabs(std::atan2(dy, dx)) * 180.0 / modelunits::kPi);
        }
        sail.GetSections().push_back(section.release());
    }
    std::vector<CSailSection*>& sections = sail.GetSections();
    if (sections.empty())
        return;
    sections.front()->SetDraft(kFootDraft);
    // The head is the head: above the highest drawn section its shape goes on up, with
    // no roach; a main's roach fit then turns it to the drawn leech's end at the head.
    if (sections.size() >= 2 && sections.back()->GetPosition() < 1.0) {
        auto top = std::make_unique<CSailSection>(*sections.back());
        top->SetPosition(1.0);
        top->SetRoach(0);
        sections.push_back(top.release());
    }
}

void CRireVavuruImport3DM::FitLuffCurves(CBasicSail& sail, CEditableCurve* luff, CEditableCurve* lateral)
{
    std::vector<CSailSection*>& sections = sail.GetSections();
    // The curves need both ends: without sections they are left alone.
    if (luff == nullptr || lateral == nullptr || sections.empty() || m_luffPoints.size() < 2)
        return;
    const Point3i T = GetTackFinal(), H = GetHeadFwdFinal();
    const double L = GetLuffChordLength();
    const Point3d chord = Point3d(H) - Point3d(T);
    const double chordLength = chord.norm();
    if (!(chordLength > 0.0))
        return;
    const Point3d u = chord / chordLength;
    const Point3d across(u.z, u.y, -u.x);
    const size_t b = sections.size();
    std::vector<Point2d> depth(b), side(b);
    depth[0] = side[0] = Point2d(0.0, 0.0);
    depth[b - 1] = side[b - 1] = Point2d(L, 0.0);
    std::vector<Point3i> pts(m_luffPoints);
    for (size_t i = 1; i + 1 < b; ++i) {
        const double f = sections[i]->GetPosition();
        const Point3i C = Rounded(Point3d(H) * f + Point3d(T) * (1.0 - f));
        Point3i X(0, 0, 0);
        GeomUtil::PolylinePlaneIntersect(pts.data(), static_cast<int>(pts.size()), C, u, X);
        const Point3d Y = NearestOnSegment(Point3d(T), Point3d(H), Point3d(X));
        const Point3d off = Point3d(X) - Y;
        const double d = off.norm();
        depth[i] = Point2d(L * f, off.dot(across) < 0.0 ? -d : d);
        side[i] = Point2d(L * f, X.y);
    }
    luff->SetPoints(depth.data(), static_cast<int>(b), false);
    lateral->SetPoints(side.data(), static_cast<int>(b), false);
}

void CRireVavuruImport3DM::FitFootCurve(CBasicSail&, CEditableCurve* foot)
{
    const size_t n = m_footPoints.size();
    if (foot == nullptr || n < 2)
        return;
    const Point3d A(m_footPoints.front()), B(m_footPoints.back());
    std::vector<Point2d> points(n);
    points[0] = Point2d(0.0, 0.0);
    points[n - 1] = Point2d(GetFootChordLength(), 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        const Point3d p(m_footPoints[i]);
        const Point3d Y = NearestOnSegment(A, B, p);
        points[i] = Point2d((Y - A).norm(), (p - Y).norm());
    }
    foot->FitCurveToPoints(points.data(), static_cast<int>(n));
}

void CRireVavuruImport3DM::AddReefPoints(CBasicSail& sail)
{
    for (const Polyline3DM& line : m_reefLines) {
        if (line.points.size() < 2)
            continue;
        // Reef lines run from the leech to the luff.
        sail.GetReefingPoints().push_back(new CSailReefPoint(100.0 * RelativeHeight(line.points.back()),
                                                             100.0 * RelativeHeight(line.points.front()), 0, 0, 0));
    }
}

void CRireVavuruImport3DM::AddDraftStripes(CBasicSail& sail)
{
    std::vector<double> luff, leech;
    for (const Polyline3DM& line : m_draftLines) {
        if (line.points.empty())
            continue;
        const Point3i& first = line.points.front();
        const Point3i& last = line.points.back();
        if (CheckLuff(first, kOnEdge))
            luff.push_back(100.0 * RelativeHeight(first));
        else if (CheckLeech(first, kOnEdge))
            leech.push_back(100.0 * RelativeHeight(first));
        else if (CheckLuff(last, kOnEdge))
            luff.push_back(100.0 * RelativeHeight(last));
        else if (CheckLeech(last, kOnEdge))
            leech.push_back(100.0 * RelativeHeight(last));
    }
    std::sort(luff.begin(), luff.end());
    std::sort(leech.begin(), leech.end());
    for (size_t i = 0; i < std::min(luff.size(), leech.size()); ++i)
        sail.GetDraftStripes().push_back(new CSailDraftStrip(luff[i], leech[i]));
}

void CRireVavuruImport3DM::AddLuffSlides(CBasicSail& sail)
{
    std::vector<double> positions;
    for (const Polyline3DM& line : m_luffSlides) {
        if (line.points.empty())
            continue;
        if (CheckLuff(line.points.front(), kOnEdge))
            positions.push_back(RelativeHeight(line.points.front()));
        else if (CheckLuff(line.points.back(), kOnEdge))
            positions.push_back(RelativeHeight(line.points.back()));
    }
    if (positions.empty())
        return;
    std::sort(positions.begin(), positions.end());
    sail.GetLuffSlides().SetAllSlidePositions(positions, sail.GetLuffLength());
}

void CRireVavuruImport3DM::GetFootSectionBezierCurves(double f, BezierCurve& forward, BezierCurve& aft)
{
    if (m_footCurvesPending && m_footPoints.size() > 1) {
        RemoveDuplicates(m_footPoints, kFootThinning);
        CalculateFootBezierCurves(m_footPoints, f);
        m_footCurvesPending = false;
    }
    forward = m_footCurveFwd;
    aft = m_footCurveAft;
}

void CRireVavuruImport3DM::CalculateFootBezierCurves(std::vector<Point3i> points, double f)
{
    if (points.empty())
        return;
    const Point3d A(points.front()), B(points.back());
    const double s = (B - A).norm() * f;
    std::vector<Point3i> fwd{points.front()};
    size_t split = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        fwd.push_back(points[i]);
        if ((NearestOnSegment(A, B, Point3d(points[i])) - A).norm() >= s) {
            split = i;
            break;
        }
    }
    if (split == 0)
        return;
    std::vector<Point3i> aftPoints(points.begin() + static_cast<long>(split), points.end());
    if (fwd.size() <= 3 || aftPoints.size() < 4)
        return;
    // The split point moves onto the line between its neighbours, so that the two
    // curves meet tangentially.
    const Point3i moved = Rounded(NearestOnSegment(Point3d(fwd[fwd.size() - 2]), Point3d(aftPoints[1]),
                                                   Point3d(fwd.back())));
    fwd.back() = moved;
    aftPoints.front() = moved;
    m_footCurveFwd.FitCurveXYZ(fwd.data(), static_cast<int>(fwd.size()));
    m_footCurveAft.FitCurveXYZ(aftPoints.data(), static_cast<int>(aftPoints.size()));
}

// ---- Section shapes, battens and roach.

namespace {

// A full batten's luff end lies this close (5 mm) to the luff.
constexpr double kFullBattenReach = 500.0;
// A batten's leech end at or above this relative height inserts no section.
constexpr double kTopSectionHeight = 0.99;
// Sections are inserted this far (relative height) from their neighbours at least.
constexpr double kSectionGap = 0.001;
// A section half further than this (2.5 mm) on average from its import is refined.
constexpr double kRefineAbove = 250.0;
// The step searches end after this many improving steps at the most; a converging
// search takes far fewer.
constexpr int kMaxImprovingSteps = 1000;

// A step search on one parameter: steps of first size, turned back and cut to a third
// whenever the error grows, until a step is no larger than last; ends at once when a
// step leaves the error as it was. The parameter is left at its best value.
template <typename Set, typename Error>
void StepSearch(double value, double first, double last, double error, Set set, Error measure)
{
    double step = first;
    int improving = 0;
    while (std::fabs(step) > last && improving < kMaxImprovingSteps) {
        set(value + step);
        const double trial = measure();
        if (trial > error) {
            step = -step / 3.0;
        } else if (trial == error) {
            value += step;
            break;
        } else {
            value += step;
            error = trial;
            ++improving;
        }
    }
    set(value);
}

} // namespace

void CRireVavuruImport3DM::DoSectionRefinement(CBasicSail& sail)
{
    for (const Polyline3DM& imported : m_sections) {
        CSailSection* section = sail.FindClosestSection(imported.value);
        if (section == nullptr || section->GetPosition() <= 0.0)
            continue;
        const auto error = [&](int half) { return MeanDistance(SectionHalfPoints(*section, half), imported.points); };
        const double entry = error(0);
        if (entry > kRefineAbove)
            StepSearch(section->GetEntryA(), 1.0, 0.05, entry, [&](double a) { section->SetEntryA(a); },
                       [&] { return error(0); });
        const double exit = error(1);
        if (exit > kRefineAbove)
            StepSearch(section->GetExitA(), 1.0, 0.05, exit, [&](double a) { section->SetExitA(a); },
                       [&] { return error(1); });
        const double both = error(0) + error(1);
        if (both > kRefineAbove)
            StepSearch(section->GetCamber(), 0.1, 0.0025, both, [&](double c) { section->SetCamber(c, false); },
                       [&] { return error(0) + error(1); });
    }
}

bool CRireVavuruImport3DM::IsFullBatten(const Polyline3DM& batten) const
{
    return !batten.points.empty() && CheckLuff(batten.points.back(), kFullBattenReach);
}

std::optional<double> CRireVavuruImport3DM::FootParallelHeight(const Point3i& p, double toward) const
{
    const Point3i tack = GetTackFinal(), clew = GetClewFinal();
    const Point3i headFwd = GetHeadFwdFinal(), headAft = GetHeadAftFinal();
    const double theta = std::atan2(static_cast<double>(clew.z) - tack.z, static_cast<double>(clew.x) - tack.x);
    const double F = GetFootChordLength();
    const Point2d D(std::cos(theta) * F, std::sin(theta) * F);
    const Point2d a(p.x, p.z), b(p.x + toward * D.x, p.z + toward * D.y);
    Point3i atLeech, atLuff;
    if (!GeomUtil::LinePlaneIntersect(clew, headAft, a, b, atLeech) ||
        !GeomUtil::LinePlaneIntersect(tack, headFwd, a, b, atLuff))
        return std::nullopt;
    return RelativeHeight(atLuff);
}

void CRireVavuruImport3DM::AddBattenSections(CBasicSail& sail)
{
    for (const Polyline3DM& batten : m_battens) {
        if (batten.points.empty())
            continue;
        if (const std::optional<double> h = FootParallelHeight(batten.points.front(), -1.0);
            h && *h < kTopSectionHeight)
            sail.InsertSectionAtPosition(*h, kSectionGap);
        if (IsFullBatten(batten))
            if (const std::optional<double> h = FootParallelHeight(batten.points.back(), 1.0))
                sail.InsertSectionAtPosition(*h, kSectionGap);
    }
}

void CRireVavuruImport3DM::AddBattens(CBasicSail& sail)
{
    for (const Polyline3DM& batten : m_battens) {
        std::vector<Point3i> points(batten.points);
        sail.GetBattenList().push_back(
            new CSailBatten(sail, points.data(), static_cast<int>(points.size()), IsFullBatten(batten)));
    }
    const auto key = [](const CSailBatten* b) { return b->GetLeechPosition() + (b->GetHeadOuterEnd() ? 100.0 : 0.0); };
    std::vector<CSailBatten*>& list = sail.GetBattenList();
    std::stable_sort(list.begin(), list.end(),
                     [&](const CSailBatten* a, const CSailBatten* b) { return key(a) < key(b); });
}

namespace {

// The twist that turns a section from its luff end S towards X across; the twist keeps
// the fitted sections' convention, its size in degrees.
void TurnTowards(CSailSection& section, const Point3i& S, const Point3i& X)
{
    const double dx = static_cast<double>(X.x) - S.x;
    const double dy = static_cast<double>(X.y) - S.y;
    section.SetTwist(std::fabs(std::atan2(dy, dx)) * modelunits::kDegreesPerRadian);
}

// The built leech may stray this far (5 mm) from the drawn one before a section is put
// in where it strays most; at most this many are put in.
constexpr double kLeechStray = 500.0;
constexpr int kMaxLeechSections = 12;

} // namespace

bool CRireVavuruImport3DM::FitSectionToLeech(CSailSection& section) const
{
    // Measured from the leech end the section has without roach.
    section.SetRoach(0);
    const Point3i S = section.GetLuffPos();
    const Point3i E = section.GetLeechPos();
    const Point3d chord = Point3d(E) - Point3d(S);
    const double len = chord.norm();
    if (!(len > 0.0))
        return false;
    std::vector<Point3i> pts(m_leechPoints);
    Point3i X;
    if (!GeomUtil::PolylinePlaneIntersect(pts.data(), static_cast<int>(pts.size()), E, SidePlaneNormal(S, E), X))
        return false;
    section.SetRoach(modelunits::truncate((Point3d(X) - Point3d(E)).dot(chord / len)));
    TurnTowards(section, S, X);
    return true;
}

void CRireVavuruImport3DM::FitRoach(CBasicSail& sail)
{
    std::vector<CSailSection*>& sections = sail.GetSections();
    if (m_leechPoints.size() < 2 || sections.size() < 2)
        return;
    // Across, a section turns so that its leech end stands where the imported leech
    // does: a section the fit put in (a batten's) has only an interpolated twist, which
    // would leave the leech between the drawn one and the sections.
    for (size_t i = 1; i + 1 < sections.size(); ++i)
        FitSectionToLeech(*sections[i]);
    // The head section has no roach to fit, but its twist decides where the head's aft
    // corner stands across: on the imported leech's end at the head.
    CSailSection& head = *sections.back();
    const Point3d E(head.GetLeechPos());
    const Point3i& X = (Point3d(m_leechPoints.front()) - E).norm() <= (Point3d(m_leechPoints.back()) - E).norm()
                           ? m_leechPoints.front()
                           : m_leechPoints.back();
    TurnTowards(head, head.GetLuffPos(), X);
    // Between sections the leech follows curves through their ends, which overshoot a
    // drawn leech that bends sharply (one turning in to the head a short way above the
    // highest section): a section where the built leech strays most pins it there.
    for (int added = 0; added < kMaxLeechSections; ++added) {
        sail.rebuild_surface();
        int n = 0;
        const Point3i* built = sail.GetMeasure().GetLeechPoints(n);
        double worst = kLeechStray;
        std::optional<Point3i> at;
        for (int k = 0; k < n; ++k)
            if (const double d = MeanDistance({Point3d(built[k])}, m_leechPoints); d > worst) {
                worst = d;
                at = built[k];
            }
        if (!at)
            break;
        const std::optional<double> h = FootParallelHeight(*at, -1.0);
        if (!h || !sail.InsertSectionAtPosition(*h, kSectionGap))
            break;
        const auto inserted = std::find_if(sections.begin(), sections.end(),
                                           [&](const CSailSection* s) { return s->GetPosition() == *h; });
        if (inserted == sections.end() || !FitSectionToLeech(**inserted))
            break;
    }
}

void CRireVavuruImport3DM::FitLuffCurveGenoa(CBasicSail& sail, CEditableCurve* luff)
{
    std::vector<CSailSection*>& sections = sail.GetSections();
    if (luff == nullptr || sections.empty())
        return;
    const double L = GetLuffChordLength();
    const size_t b = sections.size();
    std::vector<Point2d> depth(b);
    depth[0] = Point2d(0.0, 0.0);
    depth[b - 1] = Point2d(L, 0.0);
    std::vector<Point3i> pts(m_luffPoints);
    for (size_t i = 1; i + 1 < b; ++i) {
        const Point3i S = sections[i]->GetLuffPos();
        const Point3i E = sections[i]->GetLeechPos();
        Point3i X(0, 0, 0);
        if (pts.size() >= 2)
            GeomUtil::PolylinePlaneIntersect(pts.data(), static_cast<int>(pts.size()), S, SidePlaneNormal(S, E), X);
        depth[i] = Point2d(L * sections[i]->GetPosition(), sections[i]->FindGenoaLuffCurveDepth(X));
    }
    luff->SetPoints(depth.data(), static_cast<int>(b), false);
}
