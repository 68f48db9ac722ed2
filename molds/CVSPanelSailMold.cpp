// The panel mold: its archive, the building of the mold panels from the cutting
// pattern, their placement one above the other, the perimeter around them and the
// corner, edge and length answers of the mold interface.
#include "molds/CVSPanelSailMold.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/BezierCurve.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Serialize reads the seam splits from schema 2 on and the perimeter tolerance from schema 3 on. A
// further stored field needs a higher number here and its own schema test there, or older archives
// would be read out of step.
IMPLEMENT_SERIAL(CVSPanelSailMold, CSailMold, VERSIONABLE_SCHEMA | 3)

namespace {

// The gap a new mold gives between two panels, model units (0.1 m).
constexpr int kDefaultSpacing = 10000;
// The query lines of GetFootAt reach 1 m up and down.
constexpr double kFootQueryReach = 100000.0;
// The head line gets one point per centimetre of the top edge, plus two.
constexpr double kHeadPointSpacing = 1000.0;

// A stored point list: int32 count, then x and y as doubles.
constexpr ULONGLONG kPointBytes = 16;

void StorePoints(CArchive& ar, const std::vector<Point2d>& pts)
{
    ar << static_cast<int>(pts.size());
    for (const Point2d& p : pts)
        ar << p.x << p.y;
}

// Mirrors StorePoints: two doubles of 8 bytes make the 16 bytes of kPointBytes. A change to the
// point format has to touch all three.
std::vector<Point2d> LoadPoints(CArchive& ar)
{
    const int count = platform::ReadStoredCount(ar, kPointBytes);
    std::vector<Point2d> pts(static_cast<size_t>(count));
    for (Point2d& p : pts)
        ar >> p.x >> p.y;
    return pts;
}

template <class T>
void Append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// The layout plane is the model's xz plane: layout y becomes height z, and model y is 0.
Point3d Out(const Point2d& p) { return Point3d(p.x, 0.0, p.y); }

// The first and last points of a panel's own cut line; (0, 0) for an empty line.
Point2d FirstCutPoint(CrossPanel2d* panel, int edge)
{
    // Edges are numbered 0 bottom, 1 left, 2 top and 3 right. The side edges run upwards, so their
    // first point is a bottom corner and their last a top corner.
    int n = 0;
    const Point2d* pts = panel->GetCutPoints(edge, n);
    return pts && n > 0 ? pts[0] : Point2d();
}

Point2d LastCutPoint(CrossPanel2d* panel, int edge)
{
    int n = 0;
    const Point2d* pts = panel->GetCutPoints(edge, n);
    return pts && n > 0 ? pts[n - 1] : Point2d();
}

// Gives the edge where the panel stands in the stack, while FirstCutPoint and LastCutPoint use the
// panel's own coordinates. The returned array belongs to the caller, hence the unique_ptr.
std::vector<Point2d> LayoutCut(const CVSPanelSailMold::PanelData& record, int edge)
{
    int n = 0;
    std::unique_ptr<Point2d[]> pts(record.GetLayoutCutPoints(edge, n));
    return pts && n > 0 ? std::vector<Point2d>(pts.get(), pts.get() + n) : std::vector<Point2d>();
}

int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

// d turned by -pi/2 and by +pi/2, as unit vectors; (0, 0) for no direction.
Point2d TurnRight(const Point2d& d)
{
    // Upwards (0, 1) turns into (1, 0). The zero result for a zero direction avoids a division by
    // zero and makes OffsetAlong leave such a point where it is.
    const double len = d.norm();
    return len > 0.0 ? Point2d(d.y, -d.x) / len : Point2d();
}

Point2d TurnLeft(const Point2d& d)
{
    const double len = d.norm();
    return len > 0.0 ? Point2d(-d.y, d.x) / len : Point2d();
}

// One side line of the stack (the luff from the left cut edges, the leech from the
// right ones): each panel's chord moved out by the tolerance and the edge's outward
// bulge. side is the sign of the cross product that marks a point outside the chord.
void AddSideChord(std::vector<Point2d>& line, const std::vector<Point2d>& P, const Point2d& outward, int side,
                  double tol, bool firstOfRange)
{
    // The edge needs points here; RecalculatePerimeterPoints passes only edges with two or more.
    const Point2d F = P.front();
    const Point2d L = P.back();
    double bulge = 0.0;
    for (const Point2d& p : P) {
        // Only points outside the chord count, so a hollow edge keeps bulge 0. For a left edge
        // from (0, 0) to (0, 10) the point (-2, 5) gives cross product 20, sign 1, and a bulge of
        // 2; with a tolerance of 50 the whole chord moves out by 52.
        if (Sign((L - F).perp_dot(p - F)) == side)
            bulge = std::max(bulge, GeomUtil::LinePointDistance(F, L, p));
    }
    const double m = tol + bulge;
    const Point2d A = F + outward * m;
    const Point2d B = L + outward * m;
    // The test for an empty line covers a range whose first panel had no usable edge.
    if (firstOfRange || line.empty()) {
        line.push_back(A);
    } else {
        // The previous chord's end lying inside this one is cut back to it.
        Point2d& Q = line.back();
        // On the left side, with A (-52, 0) and B (-52, 100), an earlier end Q at (-40, 0) lies
        // inside and moves to A. A Q further out stays. Either way only B is added, so n panels
        // with usable edges give n + 1 points.
        if (Q != A && Q != B && Sign((B - A).perp_dot(Q - A)) == -side)
            Q = A;
    }
    line.push_back(B);
}

// Each point of the line moved by o along its segment direction turned by turn.
std::vector<Point2d> OffsetAlong(const std::vector<Point2d>& P, double o, Point2d (*turn)(const Point2d&))
{
    std::vector<Point2d> out;
    if (P.size() < 2)
        return out;
    // The first point takes the direction of the segment after it, the others that of the segment
    // before them. (0, 0) to (10, 0) moved by 5 with TurnRight becomes (0, -5) to (10, -5); a
    // negative o moves to the other side.
    out.push_back(P[0] + turn(P[1] - P[0]) * o);
    for (size_t k = 1; k < P.size(); ++k)
        out.push_back(P[k] + turn(P[k] - P[k - 1]) * o);
    return out;
}

// The single crossing of the infinite lines through a-b and c-d.
bool LinesMeet(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& out)
{
    return GeomUtil::LineLineProjectedIntersect(a, b, c, d, out) == 1;
}

// The list owns its curves, so they are deleted before it is cleared.
void FreeCurves(std::list<BezierCurve*>& curves)
{
    for (BezierCurve* c : curves)
        delete c;
    curves.clear();
}

// Replaces the old curves with one straight curve per segment, cut to whole model units. Writing
// the test as i + 1 < size keeps an empty line from wrapping the unsigned size.
void MakeStraightCurves(const std::vector<Point2d>& line, std::list<BezierCurve*>& curves)
{
    FreeCurves(curves);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        auto* c = new BezierCurve;
        c->MakeStraightLine(Point3i(modelunits::truncate(line[i].x), 0, modelunits::truncate(line[i].y)),
                            Point3i(modelunits::truncate(line[i + 1].x), 0, modelunits::truncate(line[i + 1].y)));
        curves.push_back(c);
    }
}

// The first crossing of the segment a-b with a polyline, or false.
bool FirstHit(const std::vector<Point2d>& line, Point2d a, Point2d b, Point2d& hit)
{
    if (line.size() < 2)
        return false;
    std::vector<Point2d> pts = line;
    return GeomUtil::PolylineLineIntersect(pts.data(), static_cast<int>(pts.size()), a, b, hit);
}

} // namespace

CVSPanelSailMold::CVSPanelSailMold(CBasicSail* s, CSailCuttingPattern* p)
    : CSailMold(mold_panel), pattern(p), sail(s)
{
}

// Deletes the panel copies and the edge curves. The sail and the pattern are only referred to and
// stay untouched.
CVSPanelSailMold::~CVSPanelSailMold()
{
    DeletePanels();
    FreeCurves(leechCurve);
    FreeCurves(luffCurve);
}

// The records hold plain pointers, so removing one from the list any other way would leak its
// panel.
void CVSPanelSailMold::DeletePanels()
{
    for (PanelData& d : panels)
        delete d.panel;
    panels.clear();
}

// The order of the fields is the file format and must be the same in both branches. Panels, marks
// and curves are not written here; MakeMoldPanels builds them again from the sail and the pattern.
void CVSPanelSailMold::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CVSPanelSailMold));
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(useLeechAlignment ? 1 : 0);
        ar << static_cast<int>(spacings.size());
        for (int s : spacings)
            ar << s;
        StorePoints(ar, headLine);
        StorePoints(ar, luffLine);
        StorePoints(ar, leechLine);
        StorePoints(ar, footLine);
        ar << static_cast<int>(seamSplits.size());
        for (bool split : seamSplits)
            ar << static_cast<BYTE>(split ? 1 : 0);
        ar << perimTolerance;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Read whole before anything changes: a broken record leaves the mold as it was.
    BYTE leech = 0;
    ar >> leech;
    const int nSpacings = platform::ReadStoredCount(ar, sizeof(int));
    std::vector<int> readSpacings(static_cast<size_t>(nSpacings));
    for (int& s : readSpacings)
        ar >> s;
    const std::vector<Point2d> head = LoadPoints(ar);
    const std::vector<Point2d> luff = LoadPoints(ar);
    const std::vector<Point2d> leechPts = LoadPoints(ar);
    const std::vector<Point2d> foot = LoadPoints(ar);
    std::vector<bool> splits;
    if (schema >= 2) {
        const int nSplits = platform::ReadStoredCount(ar, 1);
        splits.resize(static_cast<size_t>(nSplits));
        // vector<bool> has no elements that can be read into directly, so each flag goes through a
        // byte.
        for (size_t i = 0; i < splits.size(); ++i) {
            BYTE b = 0;
            ar >> b;
            splits[i] = b != 0;
        }
    }
    // Archives before schema 3 hold no tolerance, and the mold keeps its present one.
    double tol = perimTolerance;
    if (schema >= 3)
        ar >> tol;

    useLeechAlignment = leech != 0;
    // The stored lists are added behind what the members already hold, so a mold with empty lists
    // ends up with exactly the stored ones.
    Append(spacings, readSpacings);
    Append(headLine, head);
    Append(luffLine, luff);
    Append(leechLine, leechPts);
    Append(footLine, foot);
    // The first form had no splits: one unset flag per gap.
    if (schema >= 2)
        seamSplits.insert(seamSplits.end(), splits.begin(), splits.end());
    else
        seamSplits.resize(spacings.size(), false);
    perimTolerance = tol;
}

// Develops the pattern, copies its cross panels, collects the reef, batten and spreader marks and
// then places the stack. Without a sail or a pattern nothing changes.
void CVSPanelSailMold::MakeMoldPanels()
{
    if (!sail || !pattern)
        return;
    const bool flipped = GetGlobalSettings()->GetFlipped();
    pattern->DevelopPanels(true,
                           sail->GetAutoConverge() ? CSailCuttingPattern::convergeSilently
                                                   : CSailCuttingPattern::neverConverge,
                           false);
    int count = 0;
    // Only the array of pointers is freed here, not the panels it points to.
    std::unique_ptr<Panel2d*[]> developed(pattern->GetRootZone().GetDevPanels(count));

    const Point3i origin = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = sail->GetClew();
    // The first panel's bottom edge is aligned with the direction from the sail's origin to its
    // clew. In a flipped mold x is mirrored, as the panel points are.
    Point2d d(clew.x - origin.x, clew.z - origin.z);
    if (flipped)
        d.x = -d.x;

    std::vector<CrossPanel2d*> kept;
    for (int i = 0; developed && i < count; ++i) {
        Panel2d* p = developed[i];
        auto* cross = p && p->GetType() == Panel2d::cross ? dynamic_cast<CrossPanel2d*>(p) : nullptr;
        if (!cross)
            continue;
        // Flipping and aligning work on a copy, which leaves the pattern's own panel as it was.
        // The flip comes first because d is already mirrored.
        auto* copy = new CrossPanel2d(cross);
        if (flipped)
            copy->FlipSurfacePoints2D();
        copy->AlignEdge(d, 0);
        // The next panel's bottom follows this one's top chord.
        d = LastCutPoint(copy, 3) - LastCutPoint(copy, 1);
        kept.push_back(copy);
    }

    // The old panels go only now that the new ones are ready.
    DeletePanels();
    for (CrossPanel2d* copy : kept) {
        PanelData record;
        record.panel = copy;
        record.pivot = FirstCutPoint(copy, 1);
        record.flipped = flipped;
        panels.push_back(record);
    }
    // n panels have n - 1 gaps. resize keeps spacings that are already set: with two of them and
    // five panels, those two stay and two more of 10000 are added. The test keeps size() - 1 from
    // wrapping when no panel was kept.
    if (!kept.empty()) {
        const size_t gaps = kept.size() - 1;
        spacings.resize(gaps, kDefaultSpacing);
        seamSplits.resize(gaps, false);
    }

    marks.clear();
    for (CSailReefPoint* reef : sail->GetReefingPoints()) {
        if (reef)
            AddReefPoints(*reef, reef->GetReefNum());
    }
    const std::vector<CSailBatten*>& battens = sail->GetBattenList();
    // A batten's number is its place in the list, and skipped null entries still count.
    for (size_t i = 0; i < battens.size(); ++i) {
        if (battens[i])
            AddBattenPoints(*battens[i], static_cast<int>(i));
    }
    int nSpreaders = 0;
    std::unique_ptr<Point3i[]> spreaders(sail->GetSpreaderPoints(nSpreaders, -1));
    for (int i = 0; spreaders && i < nSpreaders; ++i)
        AddSpreaderPoints(spreaders[i], i);

    SetPanelPositioning();
}

// Stacks the panels from the bottom up and then renews the perimeter. It needs exactly one spacing
// per gap and otherwise moves nothing. Angles and offsets are reset first, so repeated calls do
// not add up.
void CVSPanelSailMold::SetPanelPositioning()
{
    if (panels.empty() || spacings.size() != panels.size() - 1)
        return;
    for (PanelData& d : panels) {
        d.angle = 0.0;
        d.offset = Point2d();
        d.pivot = FirstCutPoint(d.panel, 1);
    }
    Point2d origin;
    if (sail) {
        const Point3i o = sail->GetOrigin(MAST_MAX_BEND);
        origin = Point2d(o.x, o.z);
    }
    // Puts the bottom of the first panel's left edge on the sail's origin, or on (0, 0) without a
    // sail.
    panels[0].offset = origin - panels[0].pivot;
    for (size_t i = 1; i < panels.size(); ++i) {
        PanelData& below = panels[i - 1];
        PanelData& here = panels[i];
        double position = 0.0;
        const double bottomDepth = here.panel->GetEdgeDepthSigned(0, position);
        const double topDepth = below.panel->GetEdgeDepthSigned(2, position);
        // Facing edges that bulge into the gap widen it by their bulges.
        const double gap = spacings[i - 1] + std::max(0.0, bottomDepth + topDepth);
        // Without leech alignment the left corners stand straight above one another, with the gap
        // between them.
        if (!useLeechAlignment) {
            const Point2d top = LastCutPoint(below.panel, 1);
            const Point2d A = below.ToLayout(top.x, top.y);
            const Point2d B = FirstCutPoint(here.panel, 1);
            here.offset = Point2d(A.x - B.x, A.y - B.y + gap);
            continue;
        }
        const Point2d top = LastCutPoint(below.panel, 3);
        const Point2d A = below.ToLayout(top.x, top.y);
        const Point2d B = FirstCutPoint(here.panel, 3);
        int n = 0;
        const Point2d* r = below.panel->GetCutPoints(3, n);
        Point2d shift(0.0, gap);
        // A right edge of just two points keeps the upright shift. Otherwise the gap is climbed
        // along the last segment: direction (0.6, 0.8) and gap 10000 give a shift of (7500,
        // 10000).
        if (r && n > 2) {
            const Point2d seg = r[n - 1] - r[n - 2];
            const double len = seg.norm();
            const Point2d u = len > 0.0 ? seg / len : Point2d();
            // The panel continues the leech's last direction.
            if (u.y > 0.0)
                shift = Point2d(gap * u.x / u.y, gap);
        }
        here.offset = A - B + shift;
    }
    // The perimeter is read from the placed panels, so it comes after the last offset.
    RecalculatePerimeter();
}

// Draws the four perimeter lines around panels first to last. The sides come first, then foot and
// head are crossed with them, and finally the ends are trimmed to shared corners. A bad range
// returns before anything is cleared, so the previous lines stay.
void CVSPanelSailMold::RecalculatePerimeterPoints(int first, int last)
{
    const int count = static_cast<int>(panels.size());
    if (first < 0 || last < 0 || first >= count || last >= count || first > last)
        return;
    const bool flipped = GetGlobalSettings()->GetFlipped();
    // Mirroring swaps the outer sides, so the turns and this sign have to change together.
    const int s = flipped ? -1 : 1;
    const double tol = perimTolerance;

    luffLine.clear();
    leechLine.clear();
    footLine.clear();
    headLine.clear();

    for (int i = first; i <= last; ++i) {
        const std::vector<Point2d> left = LayoutCut(panels[i], 1);
        if (left.size() >= 2) {
            const Point2d D = left.back() - left.front();
            const Point2d v = flipped ? TurnRight(D) : TurnLeft(D);
            AddSideChord(luffLine, left, v, s, tol, i == first);
        }
        const std::vector<Point2d> right = LayoutCut(panels[i], 3);
        if (right.size() >= 2) {
            const Point2d D = right.back() - right.front();
            const Point2d v = flipped ? TurnLeft(D) : TurnRight(D);
            AddSideChord(leechLine, right, v, -s, tol, i == first);
        }
    }

    // At the bottom of the stack the foot lies one tolerance below the edge. A range that starts
    // higher takes half the gap under it, 5000 for a spacing of 10000, so it meets the range below
    // in the middle.
    double o = tol;
    if (first > 0 && static_cast<size_t>(first - 1) < spacings.size())
        o = spacings[first - 1] * 0.5;
    // The bottom edge of a flipped panel runs the other way, so a negative distance keeps the foot
    // below it.
    if (flipped)
        o = -o;
    footLine = OffsetAlong(LayoutCut(panels[first], 0), o, TurnRight);
    Point2d corner;
    // The foot is extended or cut to the crossing with the lowest luff segment. Parallel lines
    // give no corner, and the offset end point stays.
    if (footLine.size() >= 2 && luffLine.size() >= 2 && LinesMeet(footLine[0], footLine[1], luffLine[0], luffLine[1], corner))
        footLine.insert(footLine.begin(), corner);
    if (footLine.size() >= 2 && leechLine.size() >= 2 &&
        LinesMeet(footLine[footLine.size() - 2], footLine.back(), leechLine[0], leechLine[1], corner))
        footLine.push_back(corner);
    // Side points below the foot's ends are dropped, then the ends themselves are put in. The luff
    // and the foot thus start at the same point, and the leech starts where the foot ends;
    // GetMoldPerimeter relies on this.
    if (!footLine.empty()) {
        while (!luffLine.empty() && luffLine.front().y < footLine.front().y)
            luffLine.erase(luffLine.begin());
        luffLine.insert(luffLine.begin(), footLine.front());
        while (!leechLine.empty() && leechLine.front().y < footLine.back().y)
            leechLine.erase(leechLine.begin());
        leechLine.insert(leechLine.begin(), footLine.back());
    }

    // The same rule as for the foot: half the gap above when the range ends below the top panel,
    // else the tolerance.
    o = tol;
    if (last != count - 1 && static_cast<size_t>(last) < spacings.size())
        o = spacings[last] * 0.5;
    if (flipped)
        o = -o;
    std::vector<Point2d> top = LayoutCut(panels[last], 2);
    if (top.size() >= 2) {
        const double length = GeomUtil::SumLength(top.data(), static_cast<int>(top.size()));
        // A top edge 25000 units long gives 25000 / 1000 + 2 = 27 points.
        int m = static_cast<int>(length / kHeadPointSpacing + 2);
        std::unique_ptr<Point2d[]> resampled(GeomUtil::Interpolate(top.data(), static_cast<int>(top.size()), m));
        if (resampled && m >= 2)
            headLine = OffsetAlong(std::vector<Point2d>(resampled.get(), resampled.get() + m), o, TurnLeft);
    }
    if (headLine.size() >= 2 && luffLine.size() >= 2 &&
        LinesMeet(headLine[0], headLine[1], luffLine[luffLine.size() - 2], luffLine.back(), corner))
        headLine.insert(headLine.begin(), corner);
    if (headLine.size() >= 2 && leechLine.size() >= 2 &&
        LinesMeet(headLine[headLine.size() - 2], headLine.back(), leechLine[leechLine.size() - 2], leechLine.back(),
                  corner))
        headLine.push_back(corner);
    // Trims the sides from above in the same way, so both end exactly on the ends of the head
    // line.
    if (!headLine.empty()) {
        while (!luffLine.empty() && luffLine.back().y > headLine.front().y)
            luffLine.pop_back();
        luffLine.push_back(headLine.front());
        while (!leechLine.empty() && leechLine.back().y > headLine.back().y)
            leechLine.pop_back();
        leechLine.push_back(headLine.back());
    }
}

// Covers the whole stack and then rebuilds the luff and leech curves. RecalculatePerimeterPoints
// alone does not touch the curves, so after a partial range they still show the last full one.
void CVSPanelSailMold::RecalculatePerimeter()
{
    if (panels.empty())
        return;
    RecalculatePerimeterPoints(0, static_cast<int>(panels.size()) - 1);
    MakeStraightCurves(luffLine, luffCurve);
    MakeStraightCurves(leechLine, leechCurve);
}

// Goes along the foot, up the leech, back along the head and down the luff. Each line after the
// foot skips its first point in that direction, which the line before it has already added. With
// all four lines present the outline ends on its starting point.
std::vector<Point2d> CVSPanelSailMold::GetMoldPerimeter() const
{
    std::vector<Point2d> out = footLine;
    if (leechLine.size() > 1)
        out.insert(out.end(), leechLine.begin() + 1, leechLine.end());
    if (headLine.size() > 1)
        out.insert(out.end(), headLine.rbegin() + 1, headLine.rend());
    if (luffLine.size() > 1)
        out.insert(out.end(), luffLine.rbegin() + 1, luffLine.rend());
    return out;
}

// Head and foot lines run from luff to leech, so the front is the forward corner and the back the
// aft one. An empty line gives (0, 0, 0).
Point3d CVSPanelSailMold::GetHeadFwd() { return headLine.empty() ? Point3d() : Out(headLine.front()); }

Point3d CVSPanelSailMold::GetHeadAft() { return headLine.empty() ? Point3d() : Out(headLine.back()); }

Point3d CVSPanelSailMold::GetTack() { return footLine.empty() ? Point3d() : Out(footLine.front()); }

Point3d CVSPanelSailMold::GetClew() { return footLine.empty() ? Point3d() : Out(footLine.back()); }

// The straight distance between the corners, not the length along the curved edge.
double CVSPanelSailMold::GetLuffLength() { return (GetHeadFwd() - GetTack()).norm(); }

double CVSPanelSailMold::GetFootLength() { return (GetClew() - GetTack()).norm(); }

void CVSPanelSailMold::GetLuffAt(Point3d& p)
{
    // Across the whole mold at that height, from aft to forward.
    const double w = modelunits::truncate(GetFootLength());
    Point2d hit;
    // Only the height of p has to be right; x just centres the search, which reaches one foot
    // length to each side. Without a crossing p becomes (0, 0, 0).
    p = FirstHit(luffLine, Point2d(p.x + w, p.z), Point2d(p.x - w, p.z), hit) ? Out(hit) : Point3d();
}

void CVSPanelSailMold::GetLeechAt(Point3d& p)
{
    const double w = modelunits::truncate(GetFootLength());
    Point2d hit;
    p = FirstHit(leechLine, Point2d(p.x + w, p.z), Point2d(p.x - w, p.z), hit) ? Out(hit) : Point3d();
}

void CVSPanelSailMold::GetFootAt(Point3d& p)
{
    // With no panels p is left as it came, while a missed crossing sets it to (0, 0, 0).
    if (panels.empty())
        return;
    Point2d hit;
    p = FirstHit(footLine, Point2d(p.x, p.z + kFootQueryReach), Point2d(p.x, p.z - kFootQueryReach), hit) ? Out(hit)
                                                                                                            : Point3d();
}

// pos runs from 0 at the tack to 1 at the head and sets a height on the straight line between
// them. With the tack at z 0 and the head at 80000, pos 0.5 asks for the luff at height 40000.
Point3d CVSPanelSailMold::GetLuffAt(double pos)
{
    const Point3d T = GetTack();
    Point3d q = T + (GetHeadFwd() - T) * pos;
    GetLuffAt(q);
    return q;
}

Point3d CVSPanelSailMold::GetLeechAt(double pos)
{
    const Point3d C = GetClew();
    Point3d q = C + (GetHeadAft() - C) * pos;
    GetLeechAt(q);
    return q;
}

// pos picks a point on the line from tack to clew, and the foot is then searched straight above
// and below it.
Point3d CVSPanelSailMold::GetFootAt(double pos)
{
    const Point3d T = GetTack();
    Point3d q = T + (GetClew() - T) * pos;
    GetFootAt(q);
    return q;
}

// Neighbouring lines share their corner points, so a line through a corner can give that point
// twice.
void CVSPanelSailMold::EdgeIntersectsXZ(Point2d a, Point2d b, std::vector<Point2d>& hits)
{
    for (std::vector<Point2d>* line : {&luffLine, &leechLine, &footLine, &headLine}) {
        if (line->size() >= 2)
            GeomUtil::PolylineLineIntersects(line->data(), static_cast<int>(line->size()), a, b, hits);
    }
}

// The straight distance; (0, 0, 0) to (3, 0, 4) gives 5. Converting before subtracting keeps large
// whole coordinates from overflowing.
double CVSPanelSailMold::GetGeoDistance(Point3i a, Point3i b) { return (Point3d(a) - Point3d(b)).norm(); }

void CVSPanelSailMold::BuildPanelSeams()
{
    for (PanelData& d : panels)
        d.panel->BuildSeams();
}

// Adds up the panels alone; the gaps between them and the tolerance around them are not part of
// the area.
double CVSPanelSailMold::ComputeArea()
{
    double area = 0.0;
    for (PanelData& d : panels)
        area += d.panel->GetArea();
    return area;
}

// An edge other than these four gives a zero offset, so nothing is moved.
Point2d CVSPanelSailMold::GetTranslateToTouchingOffset(Point2d a, Point2d b, EdgeEnum::EdgeType edge)
{
    std::vector<Point2d>* line = nullptr;
    switch (edge) {
    case EdgeEnum::Foot:
        line = &footLine;
        break;
    case EdgeEnum::Luff:
        line = &luffLine;
        break;
    case EdgeEnum::Leech:
        line = &leechLine;
        break;
    case EdgeEnum::Head:
        line = &headLine;
        break;
    default:
        return Point2d(0.0, 0.0);
    }
    return GeomUtil::TranslateToTouching(a, b, line->data(), static_cast<int>(line->size()));
}

// The share of the height between tack and head, not of the length along the luff. It is not
// limited to 0 to 1: tack at 0, head at 80000 and p at 100000 give 1.25. A mold without height
// gives 0 instead of dividing by zero.
double CVSPanelSailMold::GetLuffPosAt(Point3i p)
{
    const double span = GetHeadFwd().z - GetTack().z;
    return span != 0.0 ? (p.z - GetTack().z) / span : 0.0;
}

double CVSPanelSailMold::GetLeechPosAt(Point3i p)
{
    const double span = GetHeadAft().z - GetClew().z;
    return span != 0.0 ? (p.z - GetClew().z) / span : 0.0;
}

// Measured along x instead of height. In a flipped mold both differences change sign, so the share
// stays positive: tack 0, clew -50000 and p -25000 give 0.5.
double CVSPanelSailMold::GetFootPosAt(Point3i p)
{
    const double span = GetClew().x - GetTack().x;
    return span != 0.0 ? (p.x - GetTack().x) / span : 0.0;
}
