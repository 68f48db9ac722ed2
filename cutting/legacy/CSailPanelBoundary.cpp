// The older layout's panel on the sail: its boundary between the two cross cuts (or
// the foot and the head) with the luff and leech between them, the mid seam that splits
// a bi-radial panel, and a seam's line over the surface from its positions on that
// boundary.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailCrossCut.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPanelBuilder.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Geodesic spacing of the cross-cut boundaries: spinnakers are traced finer.
constexpr double kCrossSpacing = 1.4;
constexpr double kSpinnakerCrossSpacing = 1.0;
// Spacing of seam lines and of the mid seam.
constexpr double kSeamSpacing = 1.0;
// A bi-radial seam of a spinnaker panel on the foot: its spacing when its ends had to
// be exchanged to run upwards, and when not.
constexpr double kSpinFootExchangedSpacing = 1.3;
constexpr double kSpinFootSpacing = 0.65;
// Luff and leech points closer than this (model units) are one.
constexpr int kDuplicateTolerance = 10;
// A spinnaker's vertical seams that start this low (fraction of the lower boundary)
// are traced on the surface turned by this angle, the literal its stored layouts used.
constexpr double kLowSeamFraction = 0.4;
constexpr double kLowSeamSurfaceAngle = 0.7853981633974475;
// Cut positions and the layout's seams are percentages, while the seam positions handed to the
// tracing and building methods are fractions. Only the former are divided by this.
constexpr double kPercent = 100.0;

// Dereferences the sail at once, so callers test it for null first, as get_vertical_cut_points
// does within its condition.
bool IsSpinnakerType(CBasicSail* sail)
{
    return sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym;
}

// A line of fewer than two points has length 0, so every position along it falls at 0 too. The
// cast is needed because the helper takes a non-const pointer.
double Length(const std::vector<Point3i>& line)
{
    if (line.size() < 2)
        return 0.0;
    return GeomUtil::SumLength(const_cast<Point3i*>(line.data()), static_cast<int>(line.size()));
}

// The count is taken by reference on purpose: calls such as Take(line, sail->GetFootPoints(n), n)
// fill n while the arguments are evaluated, in no fixed order. Passed by value, n could be read
// before the sail has set it. The length is refreshed together with the points because positions
// are later scaled by it.
void Take(CSailPanel::BoundaryLine& into, Point3i* raw, const int& n)
{
    into.points = newarray::Take(raw, n);
    into.len = Length(into.points);
}

// The position s is a length along the line, not a fraction, so callers multiply by the line's len
// first.
Point3i At(const CSailPanel::BoundaryLine& line, double s)
{
    return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(line.points.data()), static_cast<int>(line.points.size()),
                                     s);
}

// Returns the stretch between two lengths along the line, s0 and s1, as a line of its own.
std::vector<Point3i> Part(const std::vector<Point3i>& line, double s0, double s1)
{
    int m = 0;
    Point3i* raw = GeomUtil::GetPointsFromPolyLine(const_cast<Point3i*>(line.data()), static_cast<int>(line.size()),
                                                   s0, s1, m);
    return newarray::Take(raw, m);
}

Point3i* Geodesic(CBasicSail* sail, double surfaceAngle, Point3i from, Point3i to, int& count, double spacing)
{
    return sail->GetSurface(surfaceAngle).ComputeGeodesic(from, to, count, spacing);
}

void ShowOneIntersection()
{
    MessageBoxA(nullptr, "Vertical panel only has one edge intersection", "Error", MB_OK);
}

} // namespace

// Both forms take the same two positions, but the plain one hands the percentages to the sail as
// they are, while the geodesic one needs fractions: 25 becomes 0.25. The geodesic is traced from
// luff to leech, and the boundary builders count on that order when they take front() as the luff
// corner and back() as the leech corner.
std::vector<Point3i> CSailPanel::CrossCutLine(const CSailCrossCut& cut, CBasicSail* sail, bool geodesic)
{
    const double luff = cut.GetLuffPos();
    const double leech = cut.GetLeechPos();
    int n = 0;
    if (!geodesic)
        return newarray::Take(sail->GetCrossCutPoints(luff, leech, n), n);
    const double spacing = IsSpinnakerType(sail) ? kSpinnakerCrossSpacing : kCrossSpacing;
    const Point3i leechEnd = sail->GetLeechAt(leech / kPercent, 0);
    const Point3i luffEnd = sail->GetLuffSurface(luff / kPercent, leech / kPercent);
    return newarray::Take(Geodesic(sail, 0.0, luffEnd, leechEnd, n, spacing), n);
}

// Steps shared by both boundary builders: the lower and upper lines, each with its
// length as soon as it is built; false when either is missing.
bool CSailPanel::LayCrossBoundaries(CSailCuttingPattern* pattern, CBasicSail* sail, bool geodesic, bool full)
{
    // Without a pattern both cuts are null. The panel can then be bounded only by the foot, when
    // its lower seam is exactly 0, and by the head, when its upper seam is exactly 100.
    CSailCrossCut* upper = pattern != nullptr ? pattern->GetCutAt(m_layout.topSeam) : nullptr;
    CSailCrossCut* lower = pattern != nullptr ? pattern->GetCutAt(m_layout.bottomSeam) : nullptr;
    int n = 0;
    // Cleared first so that a boundary that cannot be built ends up empty, which is what the final
    // test looks for.
    m_boundary.bottom = {};
    // In the full form the foot also replaces a cut found at position 0 when the lookup gives that
    // same cut for the upper seam; otherwise both boundaries would be one line.
    if (m_layout.bottomSeam == 0.0 && (lower == nullptr || (full && lower == upper))) {
        Take(m_boundary.bottom, sail->GetFootPoints(n), n);
        m_bottomIsFoot = true;
    } else if (lower != nullptr) {
        m_boundary.bottom.points = CrossCutLine(*lower, sail, geodesic);
        m_boundary.bottom.len = Length(m_boundary.bottom.points);
    }
    m_boundary.top = {};
    if (upper != nullptr) {
        m_boundary.top.points = CrossCutLine(*upper, sail, geodesic);
        m_boundary.top.len = Length(m_boundary.top.points);
    } else if (m_layout.topSeam == kPercent) {
        // The head is requested with as many points as the lower line has, which is why the lower
        // line must be built first. In the full form 8 points become 7, while 2 stay 2.
        int count = static_cast<int>(m_boundary.bottom.points.size());
        // The head line reaches the aft end only with an odd count.
        if (full && count >= 3 && count % 2 == 0)
            --count;
        Take(m_boundary.top, CPanelBuilder::GetHeadPoints(count, sail), count);
        m_topIsHead = true;
    }
    return !m_boundary.top.points.empty() && !m_boundary.bottom.points.empty();
}

// Builds the four edges in an order that matters: the lower and upper lines come first, because
// their end points give the heights between which luff and leech are fetched and the corners they
// are fixed to.
bool CSailPanel::get_boundary(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    if (sail == nullptr || !LayCrossBoundaries(pattern, sail, m_useGeodesicCuts, true))
        return false;
    // References into the boundary, not copies. They stay valid below because only the left and
    // right lines are assigned from here on.
    const std::vector<Point3i>& bottom = m_boundary.bottom.points;
    const std::vector<Point3i>& top = m_boundary.top.points;
    // Both sides run upwards, from the lower corner to the upper one, so position 0 on luff or
    // leech is the bottom and the full length is the top.
    const auto side = [&](BoundaryLine& line, bool luff, const Point3i& low, const Point3i& high) {
        int n = 0;
        Point3i* raw = luff ? sail->GetLuffPoints(low.z, high.z, n) : sail->GetLeechPoints(low.z, high.z, n);
        if (raw != nullptr && n > 0)
            GeomUtil::RemoveDuplicates(&raw, n, kDuplicateTolerance);
        line.points = newarray::Take(raw, n);
        // A side the sail cannot give between the two heights is the straight line
        // between the corners, so that the corners still hold.
        if (line.points.size() < 2)
            line.points = {low, high};
        // The ends are overwritten with the exact corners, so that neighbouring edges share
        // identical points. This comes after the removal of duplicates and before the length is
        // measured, so that len matches the final points.
        line.points.back() = high;
        line.points.front() = low;
        line.len = Length(line.points);
    };
    side(m_boundary.left, true, bottom.front(), top.front());
    side(m_boundary.right, false, bottom.back(), top.back());
    // Reached only when all four edges are in place; the early return leaves the flag as it was.
    m_boundaryDirty = false;
    return true;
}

// Uses the sail's own cross-cut points instead of geodesics and takes the sides just as the sail
// gives them, without merging close points, fixing the corners or falling back to a straight line.
bool CSailPanel::get_boundary_cross(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    if (sail == nullptr || !LayCrossBoundaries(pattern, sail, false, false))
        return false;
    const std::vector<Point3i>& bottom = m_boundary.bottom.points;
    const std::vector<Point3i>& top = m_boundary.top.points;
    int n = 0;
    Take(m_boundary.left, sail->GetLuffPoints(bottom.front().z, top.front().z, n), n);
    Take(m_boundary.right, sail->GetLeechPoints(bottom.back().z, top.back().z, n), n);
    return true;
}

// Splits the panel in two. The seam's percentages become lengths along the upper and lower lines:
// 40 on an upper line of length 2000 gives 40 / 100 * 2000 = 800. Those same lengths end the left
// parts and start the right parts, so the halves meet exactly where the mid seam does. Needs the
// cross boundaries built beforehand; with anything missing the old mid line and parts are kept.
void CSailPanel::get_radial_midline(CSailRadialCut* seam, CBasicSail* sail)
{
    if (seam == nullptr || sail == nullptr || m_boundary.top.points.empty() || m_boundary.bottom.points.empty())
        return;
    const double topAt = seam->GetTop() / kPercent * m_boundary.top.len;
    const double bottomAt = seam->GetBot() / kPercent * m_boundary.bottom.len;
    const Point3i topPoint = At(m_boundary.top, topAt);
    const Point3i bottomPoint = At(m_boundary.bottom, bottomAt);
    int n = 0;
    // Traced from the lower line to the upper one, the same upward direction as luff and leech, so
    // it can serve as a side line of either half.
    Take(m_boundary.mid, Geodesic(sail, 0.0, bottomPoint, topPoint, n, kSeamSpacing), n);
    const auto part = [](BoundaryLine& into, const BoundaryLine& from, double s0, double s1) {
        into.points = Part(from.points, s0, s1);
        into.len = Length(into.points);
    };
    part(m_boundary.topLeft, m_boundary.top, 0.0, topAt);
    part(m_boundary.bottomLeft, m_boundary.bottom, 0.0, bottomAt);
    part(m_boundary.topRight, m_boundary.top, topAt, m_boundary.top.len);
    part(m_boundary.bottomRight, m_boundary.bottom, bottomAt, m_boundary.bottom.len);
}

// Finds the two end points of a seam from its fractions along the four edges, where 0 means that
// the seam does not meet that edge. Edges are tried in the order top, left, bottom, right and the
// first two found are used: top 0.5 with bottom 0.3 gives first on the upper line and second on
// the lower one. The order matters to trace_seam, which starts at second.
bool CSailPanel::seam_ends(double top, double left, double bottom, double right, Point3i& first,
                           Point3i& second) const
{
    const Boundary& b = m_boundary;
    if (top != 0.0) {
        first = At(b.top, top * b.top.len);
        if (left != 0.0)
            second = At(b.left, left * b.left.len);
        else if (bottom != 0.0)
            second = At(b.bottom, bottom * b.bottom.len);
        else
            second = At(b.right, right * b.right.len);
        return true;
    }
    if (left != 0.0) {
        first = At(b.left, left * b.left.len);
        second = bottom != 0.0 ? At(b.bottom, bottom * b.bottom.len) : At(b.right, right * b.right.len);
        return true;
    }
    // With neither top nor left given, both remaining positions are required; a seam with only one
    // of them has no second end.
    if (bottom == 0.0 || right == 0.0)
        return false;
    first = At(b.bottom, bottom * b.bottom.len);
    second = At(b.right, right * b.right.len);
    return true;
}

// Returns null with a count of 0 on failure. A null sail fails silently, while missing ends are
// also shown to the user.
Point3i* CSailPanel::trace_seam(Point2d topLeft, Point2d bottomRight, CBasicSail* sail, double surfaceAngle,
                                int& count) const
{
    Point3i first, second;
    if (sail == nullptr || !seam_ends(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, first, second)) {
        if (sail != nullptr)
            ShowOneIntersection();
        count = 0;
        return nullptr;
    }
    // Running from second to first makes a seam between the lower and upper lines start at its
    // lower end. The sub-panel builders rely on this when they take a seam's front point as its
    // foot.
    return Geodesic(sail, surfaceAngle, second, first, count, kSeamSpacing);
}

Point3i* CSailPanel::get_radial_cut_points(Point2d topLeft, Point2d bottomRight, CBasicSail* sail, int& count)
{
    return trace_seam(topLeft, bottomRight, sail, 0.0, count);
}

Point3i* CSailPanel::get_vertical_cut_points(Point2d topLeft, Point2d bottomRight, CBasicSail* sail, int& count)
{
    // A seam without a lower position has bottomRight.x of 0 and so counts as low too. For a
    // spinnaker 0.3 selects the turned surface, 0.4 does not.
    const double surfaceAngle =
        sail != nullptr && IsSpinnakerType(sail) && bottomRight.x < kLowSeamFraction ? kLowSeamSurfaceAngle : 0.0;
    Point3i* line = trace_seam(topLeft, bottomRight, sail, surfaceAngle, count);
    // Seams of a fan are handed out running towards larger x, whichever edge they were traced
    // from. The count is tested first because the last point is read.
    if (line != nullptr && count > 1 && m_layout.style == fanCut && line[count - 1].x < line[0].x)
        CPanelBuilder::reverse(line, count);
    return line;
}

// Differs from trace_seam in that positions refer to one half of the panel: upper and lower
// fractions are laid over that half's span, and left and right ones over its own side lines. With
// a start of 1000 and a span of 800, a top of 0.5 lies at length 1400 of the whole upper line.
Point3i* CSailPanel::get_biradial_cut_points(Point2d topLeft, Point2d bottomRight, CBasicSail* sail, int& count)
{
    const BiRadialEdges& e = m_biradial;
    const Boundary& b = m_boundary;
    const double top = topLeft.x;
    const double left = topLeft.y;
    const double bottom = bottomRight.x;
    const double right = bottomRight.y;
    // The given ends in the order top, left, bottom, right.
    std::vector<Point3i> ends;
    if (top != 0.0)
        ends.push_back(At(b.top, e.topStart + top * e.topSpan));
    if (left != 0.0)
        ends.push_back(At(e.left, left * e.left.len));
    if (bottom != 0.0)
        ends.push_back(At(b.bottom, e.bottomStart + bottom * e.bottomSpan));
    if (right != 0.0)
        ends.push_back(At(e.right, right * e.right.len));
    if (sail == nullptr || ends.empty()) {
        if (sail != nullptr)
            ShowOneIntersection();
        count = 0;
        return nullptr;
    }
    // With more than two positions given, only the first two count. With a single one, the seam is
    // closed at the end of the lower line where the part has its corner: the front at the luff,
    // the back at the leech.
    Point3i first = ends[0];
    Point3i second;
    if (ends.size() > 1)
        second = ends[1];
    else if (!b.bottom.points.empty())
        second = e.cornerAtLuff ? b.bottom.points.front() : b.bottom.points.back();
    // Always traced upwards.
    const bool exchanged = first.z < second.z;
    // After this, first is the higher end and the geodesic starts from second. Whether the ends
    // were exchanged is remembered, because it also chooses the spacing.
    if (exchanged)
        std::swap(first, second);
    double spacing = kSeamSpacing;
    // For example, ends at heights 300 and 500 on the left and right sides are exchanged and get
    // 1.3, while an end on the upper line above one on the foot is not and gets 0.65.
    if (IsSpinnakerType(sail) && m_bottomIsFoot)
        spacing = exchanged ? kSpinFootExchangedSpacing : kSpinFootSpacing;
    return Geodesic(sail, 0.0, second, first, count, spacing);
}

// ---- The sub-panel builders: the sub-panel between seam lines l and r (either may be
// ---- the panel's own luff or leech) gets its edge runs from the seam lines and the
// ---- boundary parts between their positions, and its edge marks.

namespace {

// The seam lines and positions a builder is given: (top, left) and (bottom, right)
// fractions of each seam.
struct SeamPair {
    // In the position names the first letter tells the seam, l or r, and the second the edge it
    // meets: top, left, bottom or right. So lr is where the left seam meets the right edge, and 0
    // means that it does not.
    std::vector<Point3i> l, r;
    double lt, ll, lb, lr;
    double rt, rl, rb, rr;
};

// Copies the points, so a builder can exchange or reverse seams without touching the caller's
// arrays. A negative count is treated as none.
SeamPair Seams(Point3i* l, int nl, Point3i* r, int nr, Point2d lTopLeft, Point2d lBottomRight, Point2d rTopLeft,
               Point2d rBottomRight)
{
    return {{l, l + std::max(nl, 0)},
            {r, r + std::max(nr, 0)},
            lTopLeft.x,
            lTopLeft.y,
            lBottomRight.x,
            lBottomRight.y,
            rTopLeft.x,
            rTopLeft.y,
            rBottomRight.x,
            rBottomRight.y};
}

// An empty run leaves the edge unset. The continuation is appended only with two points or more,
// since a single point adds no stretch to the edge.
void SetLeft(RadialPanel2d& p, std::vector<Point3i> run, const std::vector<Point3i>& more = {})
{
    if (!run.empty())
        p.SetLeftPoints(run.data(), static_cast<int>(run.size()));
    if (more.size() > 1)
        p.AddLeftPoints(const_cast<Point3i*>(more.data()), static_cast<int>(more.size()));
}

void SetRight(RadialPanel2d& p, std::vector<Point3i> run, const std::vector<Point3i>& more = {})
{
    if (!run.empty())
        p.SetRightPoints(run.data(), static_cast<int>(run.size()));
    if (more.size() > 1)
        p.AddRightPoints(const_cast<Point3i*>(more.data()), static_cast<int>(more.size()), false);
}

void SetTop(RadialPanel2d& p, std::vector<Point3i> run)
{
    if (!run.empty())
        p.SetTopPoints(run.data(), static_cast<int>(run.size()));
}

void SetBottom(RadialPanel2d& p, std::vector<Point3i> run)
{
    if (!run.empty())
        p.SetBottomPoints(run.data(), static_cast<int>(run.size()));
}

// Works on a by-value copy, so the boundary or seam line passed in keeps its direction.
std::vector<Point3i> Reversed(std::vector<Point3i> line)
{
    CPanelBuilder::reverse(line.data(), static_cast<int>(line.size()));
    return line;
}

// The line run from its end nearer to p, so that it continues an edge ending there.
std::vector<Point3i> From(std::vector<Point3i> line, const Point3i& p)
{
    // Squared distances are enough to compare. On a tie the line keeps its direction.
    if (line.size() > 1 && (line.back() - p).normSquared() < (line.front() - p).normSquared())
        return Reversed(std::move(line));
    return line;
}

// Whether a line handed to a builder is that boundary line (a copy counts).
bool Is(const std::vector<Point3i>& line, const CSailPanel::BoundaryLine& edge)
{
    // Points must be equal and in the same order, so a reversed copy does not match. Empty lines
    // are excluded, otherwise two unset lines would count as the same edge.
    return !line.empty() && line == edge.points;
}

// The marks every builder ends with, and the development on the sail's own surface.
RadialPanel2d* Develop(RadialPanel2d* panel, CBasicSail* sail, bool foot, bool head, bool spinnaker)
{
    panel->SetFoot(foot);
    panel->SetHead(head);
    // The marks are set before the development. The surface is the unturned one, even for
    // sub-panels whose seams were traced on the turned surface. The panel is handed back and not
    // kept here, so the caller takes it over.
    panel->DevelopPanel(true, sail->GetSurface(0.0), spinnaker, spinnaker);
    return panel;
}

// The head as a fan's top edge: its ends and middle only when it is this short.
constexpr double kShortHead = 2500.0;

} // namespace

// Compares addresses, not points: only the array held in the boundary itself counts, and a copy of
// the luff is treated as an ordinary seam. The null test matters because an empty line's data may
// be null as well.
bool CSailPanel::IsLuffLine(const Point3i* line) const
{
    return line != nullptr && line == m_boundary.left.points.data();
}

bool CSailPanel::IsLeechLine(const Point3i* line) const
{
    return line != nullptr && line == m_boundary.right.points.data();
}

// Assembles a sub-panel from up to three edges. A seam that ends on the luff or leech is continued
// along that side, so the left or right edge can consist of a seam and a stretch of the sail's
// edge.
RadialPanel2d* CSailPanel::build_new_radial_panel(Point3i* l, int nl, Point3i* r, int nr, Point2d lTopLeft,
                                                  Point2d lBottomRight, Point2d rTopLeft, Point2d rBottomRight,
                                                  CBasicSail* sail)
{
    if (sail == nullptr)
        return nullptr;
    const bool lIsLuff = IsLuffLine(l);
    const bool rIsLeech = IsLeechLine(r);
    const std::vector<Point3i> left(l, l + std::max(nl, 0));
    const std::vector<Point3i> right(r, r + std::max(nr, 0));
    const double ll = lTopLeft.y, lb = lBottomRight.x;
    const double rl = rTopLeft.y, rb = rBottomRight.x, rr = rBottomRight.y;
    const Boundary& b = m_boundary;
    auto* panel = new RadialPanel2d();

    // With the luff itself as left line, the edge stops where the right seam meets it: on a luff
    // of length 3000 and rl of 0.4 it covers 0 to 1200. Otherwise the left seam is the edge,
    // continued from ll up to rl, or to the top of the luff if the right seam does not reach it.
    if (lIsLuff && rl != 0.0)
        SetLeft(*panel, Part(b.left.points, 0.0, b.left.len * rl));
    else if (ll == 0.0)
        SetLeft(*panel, left);
    else
        SetLeft(*panel, left, Part(b.left.points, b.left.len * ll, rl != 0.0 ? b.left.len * rl : b.left.len));
    const bool leftOnLuff = lIsLuff || (!(lIsLuff && rl != 0.0) && ll != 0.0);

    bool rightOnLeech = rIsLeech;
    if (rIsLeech && lBottomRight.y != 0.0) {
        SetRight(*panel, Part(b.right.points, 0.0, b.right.len * rr));
    } else if (rr != 0.0) {
        // The right seam ends on the leech at rr, so the edge goes on from there to the leech's
        // upper end.
        SetRight(*panel, right, Part(b.right.points, b.right.len * rr, b.right.len));
        rightOnLeech = true;
    } else if (lIsLuff) {
        // Beside the luff the right seam closes the sub-panel from above. A seam traced from the
        // foot to the luff starts at the foot, so it is reversed to start where the left edge
        // ends.
        SetTop(*panel, Reversed(right));
        panel->SetTopAsRight();
    } else {
        SetRight(*panel, right);
    }

    // Beside the leech, a left seam that does not meet the lower line leaves no stretch of it, so
    // the start moves to the far end and the run shrinks to the corner.
    const double from = rIsLeech && lb == 0.0 ? b.bottom.len : b.bottom.len * lb;
    const double to = rIsLeech || lIsLuff ? b.bottom.len : b.bottom.len * rb;
    const std::vector<Point3i> bottom = Part(b.bottom.points, from, to);
    // The edge is set only when the lower boundary is the foot; above a cross cut it is left
    // unset.
    if (m_bottomIsFoot && !bottom.empty())
        SetBottom(*panel, bottom);

    panel->SetLuff(leftOnLuff);
    panel->SetLeech(rightOnLeech);
    return Develop(panel, sail, m_bottomIsFoot, m_topIsHead, IsSpinnakerType(sail));
}

RadialPanel2d* CSailPanel::build_new_panel(Point3i* l, int nl, Point3i* r, int nr, Point2d lTopLeft,
                                           Point2d lBottomRight, Point2d rTopLeft, Point2d rBottomRight,
                                           CBasicSail* sail)
{
    if (sail == nullptr)
        return nullptr;
    SeamPair s = Seams(l, nl, r, nr, lTopLeft, lBottomRight, rTopLeft, rBottomRight);
    // Decided on the pointers as given, because the copies in the seam pair have other addresses
    // and would not match.
    const bool lIsLuff = IsLuffLine(l);
    const bool rIsLeech = IsLeechLine(r);
    const Boundary& b = m_boundary;
    auto* panel = new RadialPanel2d();
    // Outside this general case lies a fan sub-panel whose seams run across it. There the luff and
    // leech form the sides and the two seams form the lower and upper edges.
    const bool general = m_layout.style != fanCut || (s.lb != 0.0 && s.lr != 0.0 && s.rb != 0.0);

    if (general) {
        // A fan's seams are taken from the lower one up.
        if (m_layout.style == fanCut && s.rb < s.lb) {
            // The points and all four positions must change places together, since every later
            // choice reads the positions as belonging to the seam of the same letter.
            std::swap(s.l, s.r);
            std::swap(s.lt, s.rt);
            std::swap(s.ll, s.rl);
            std::swap(s.lb, s.rb);
            std::swap(s.lr, s.rr);
        }
        bool leftOnLuff = false;
        // The left seam's positions choose the edge. Not meeting the luff, it is the whole edge.
        // Meeting it without reaching the upper line, it continues up the luff: with length 4000,
        // ll 0.25 and rl 0.75, from 1000 to 3000.
        if (s.ll == 0.0) {
            SetLeft(*panel, s.l);
        } else if (s.lt == 0.0) {
            SetLeft(*panel, s.l, Part(b.left.points, b.left.len * s.ll, s.rl != 0.0 ? b.left.len * s.rl : b.left.len));
            leftOnLuff = true;
        } else {
            // A seam from luff to upper line has the sub-panel below it, so the luff stretch lies
            // under the seam, from rl up to ll. Its start is cut to a whole unit: 1500.5 becomes
            // 1500.
            SetLeft(*panel, s.l, Part(b.left.points, std::trunc(b.left.len * s.rl), b.left.len * s.ll));
            leftOnLuff = true;
            panel->SetLuffLeft(true);
        }
        bool rightOnLeech = rIsLeech;
        // With the leech as right line, a left seam rising from the lower line to the leech keeps
        // the stretch below lr. One that does not meet the lower line keeps the stretch above it.
        if (rIsLeech && s.lr != 0.0) {
            SetRight(*panel, s.lb != 0.0 ? Part(b.right.points, 0.0, b.right.len * s.lr)
                                         : Part(b.right.points, b.right.len * s.lr, b.right.len));
        } else if (s.rr == 0.0) {
            SetRight(*panel, s.r);
        } else if (s.rb == 0.0) {
            // Here the right seam does not start on the lower line, so the leech stretch is the
            // one between the two seams' ends.
            SetRight(*panel, s.r, Part(b.right.points, b.right.len * s.lr, b.right.len * s.rr));
            rightOnLeech = true;
        } else {
            // The right seam rises from the lower line to the leech at rr, and the edge follows
            // the leech on to the left seam's end, or to the top if that seam ends elsewhere.
            SetRight(*panel, s.r,
                     Part(b.right.points, b.right.len * s.rr, s.lr != 0.0 ? b.right.len * s.lr : b.right.len));
            rightOnLeech = true;
        }
        panel->SetLuff(leftOnLuff || lIsLuff);
        panel->SetLeech(rightOnLeech);
    } else {
        // A missing position stands for the end of the side: the lower end for the left seam, the
        // upper end for the right one. With ll 0 and rl 0.5 on a luff of length 3000 the edge
        // covers 0 to 1500.
        SetLeft(*panel, Part(b.left.points, s.ll != 0.0 ? b.left.len * s.ll : 0.0,
                             s.rl != 0.0 ? b.left.len * s.rl : b.left.len));
        SetRight(*panel, Part(b.right.points, s.lr != 0.0 ? b.right.len * s.lr : 0.0,
                              s.rr != 0.0 ? b.right.len * s.rr : b.right.len));
        if (!rIsLeech) {
            SetTop(*panel, s.r);
        } else if (b.top.len <= kShortHead && b.top.points.size() > 2) {
            const std::vector<Point3i>& t = b.top.points;
            // Thinned to three points, of 5 points those at index 0, 2 and 4. The size test above
            // ensures that they are three different entries.
            SetTop(*panel, {t.front(), t[t.size() / 2], t.back()});
        } else {
            SetTop(*panel, b.top.points);
        }
        // The lower edge is the left seam followed by the stretch of the lower line between the
        // two seams' positions, joined in that order into one run.
        std::vector<Point3i> bottom = s.l;
        const std::vector<Point3i> part = Part(b.bottom.points, b.bottom.len * s.lb, b.bottom.len * s.rb);
        bottom.insert(bottom.end(), part.begin(), part.end());
        SetBottom(*panel, bottom);
        panel->SetLuff(true);
        panel->SetLeech(true);
    }
    // Being under the head is not enough to be marked: in the general case a seam must reach the
    // upper line, and in a fan the right line must be the leech.
    const bool head = general ? m_topIsHead && (s.lt != 0.0 || s.rt != 0.0) : m_topIsHead && rIsLeech;

    // The bottom edge of the general case; a fan's was built from its seam above.
    if (!general) {
    } else if (rIsLeech && s.lt != 0.0 && s.ll != 0.0) {
        // A left seam that cuts off the corner between luff and upper line leaves the entire lower
        // line to the sub-panel beside the leech.
        SetBottom(*panel, b.bottom.points);
    } else if (m_bottomIsFoot && s.lb != 0.0 && s.rb != 0.0) {
        // The run goes on to the aft corner when the right edge ends up on the leech and the left
        // seam does not cut it off there; otherwise it stops at the right seam.
        const bool toEnd = (rIsLeech && s.lr == 0.0) || (s.rr != 0.0 && s.lr == 0.0);
        std::vector<Point3i> bottom =
            Part(b.bottom.points, b.bottom.len * s.lb, toEnd ? b.bottom.len : b.bottom.len * s.rb);
        // The panel is asked for its stored edge, so this has to follow the setting of the left
        // edge. Taking over that edge's first point makes the corner exact, where a point measured
        // along the foot could differ slightly.
        int n = 0;
        Point3i* run = panel->GetPoints3dEdge1(n);
        if (!bottom.empty() && run != nullptr && n > 0)
            bottom.front() = run[0];
        // The aft corner is matched in the same way to the right seam's first point, its lower
        // end, unless that seam runs on to the leech.
        if (!bottom.empty() && s.rr == 0.0 && !s.r.empty())
            bottom.back() = s.r.front();
        SetBottom(*panel, bottom);
    }
    // Both seams must start low: 0.3 and 0.35 set the flag, 0.3 and 0.5 do not. A seam that does
    // not meet the lower line counts as low, having position 0.
    const bool spinnaker = IsSpinnakerType(sail) && s.lb < kLowSeamFraction && s.rb < kLowSeamFraction;
    return Develop(panel, sail, m_bottomIsFoot, head, spinnaker);
}

// Builds a sub-panel within one half of a bi-radial panel. Left and right positions refer to that
// half's side lines, one of which may be the mid seam, and lower positions to its span of the
// lower line.
RadialPanel2d* CSailPanel::build_new_biradial_panel(Point3i* l, int nl, Point3i* r, int nr, Point2d lTopLeft,
                                                    Point2d lBottomRight, Point2d rTopLeft, Point2d rBottomRight,
                                                    CBasicSail* sail)
{
    if (sail == nullptr)
        return nullptr;
    SeamPair s = Seams(l, nl, r, nr, lTopLeft, lBottomRight, rTopLeft, rBottomRight);
    const BiRadialEdges& e = m_biradial;
    const Boundary& b = m_boundary;
    // The side lines are told by their points: the edge data holds copies.
    const bool lIsSide = Is(s.l, e.left);
    const bool rIsSide = Is(s.r, e.right);
    const bool lIsLuff = Is(s.l, b.left);
    const bool rIsLeech = Is(s.r, b.right);
    // These tell which half is being built, whatever seams were passed in: the one beside the luff
    // or the one beside the leech.
    const bool sideIsLuff = Is(e.left.points, b.left);
    const bool sideIsLeech = Is(e.right.points, b.right);
    const auto bottomAt = [&e](double f) { return e.bottomStart + e.bottomSpan * f; };
    auto* panel = new RadialPanel2d();

    // True as soon as one seam meets the upper or lower line, or when neither seam meets the left
    // side or neither meets the right. What remains are seams that only link the two side lines.
    const bool touchesCrossCut = s.lt != 0.0 || s.lb != 0.0 || s.rt != 0.0 || s.rb != 0.0 ||
                                 (s.ll == 0.0 && s.rl == 0.0) || (s.lr == 0.0 && s.rr == 0.0);
    if (touchesCrossCut) {
        // Both seams are taken from their lower ends.
        if (!s.l.empty() && !s.r.empty() && s.l.front() != s.r.front() && s.l.front() == s.r.back())
            s.r = Reversed(std::move(s.r));
        // Collects whether an edge follows a side line, for the split mark below. A side line
        // passed as the left seam does not count if it is the luff, nor one passed as the right
        // seam if it is the leech.
        bool onSide = false;
        if (lIsSide && s.rl != 0.0) {
            SetLeft(*panel, Part(s.l, 0.0, Length(s.l) * s.rl));
            onSide = !lIsLuff;
        } else if (s.ll == 0.0) {
            SetLeft(*panel, s.l);
        } else {
            // The left seam ends on the side line at ll, and the edge follows that line up to the
            // right seam's end, or to its top.
            SetLeft(*panel, s.l, Part(e.left.points, e.left.len * s.ll, s.rl != 0.0 ? e.left.len * s.rl : e.left.len));
            onSide = true;
        }
        if (rIsSide && s.lr != 0.0) {
            SetRight(*panel, Part(s.r, 0.0, Length(s.r) * s.lr));
            onSide = onSide || !rIsLeech;
        } else if (s.rr == 0.0 && lIsSide && s.ll == 0.0 && s.rl != 0.0 && s.rt == 0.0 && m_bottomIsFoot) {
            // A seam from the side line down to the foot closes the sub-panel above.
            SetTop(*panel, Reversed(s.r));
            panel->SetTopAsRight();
        } else if (s.rr == 0.0) {
            SetRight(*panel, s.r);
        } else {
            SetRight(*panel, s.r,
                     Part(e.right.points, e.right.len * s.rr, s.lr != 0.0 ? e.right.len * s.lr : e.right.len));
            onSide = true;
        }
        // The lower run extends to the end of this half's span when the right line is the side
        // line and a seam or the corner gives it a base there, or when the left line is the side
        // line, the corner is at the leech and the right seam does not come down. Otherwise it
        // ends at rb.
        const bool toPartEnd =
            (rIsSide && (s.lb != 0.0 || s.rb != 0.0 || e.cornerAtLuff)) || (lIsSide && !e.cornerAtLuff && s.rb == 0.0);
        const std::vector<Point3i> bottom =
            Part(b.bottom.points, bottomAt(s.lb), toPartEnd ? bottomAt(1.0) : bottomAt(s.rb));
        // Stricter than the other builders: a run of two points or fewer is not set as an edge.
        if (m_bottomIsFoot && bottom.size() > 2)
            SetBottom(*panel, bottom);
        if (onSide)
            panel->SetBiSplit(true);
        // A left side equal to the mid seam identifies the right half of the panel.
        if (Is(e.left.points, b.mid))
            panel->SetBiRight();
        panel->SetLuff(lIsLuff);
        panel->SetLeech(rIsLeech);
    } else {
        // Seams across the part from side line to side line. Beside the luff the left
        // seam is the lower one; beside the mid seam the roles change. A position the
        // upper seam lacks is the side line's end, and an upper seam that is the side
        // line itself stands for the upper boundary.
        struct Across {
            // Points into the seam pair rather than copying the line, so the pair must outlive it
            // and stay unchanged, as it does in this branch.
            const std::vector<Point3i>* line;
            double left, right;
        };
        const Across lower = sideIsLuff ? Across{&s.l, s.ll, s.lr} : Across{&s.r, s.rl, s.rr};
        const Across upper = sideIsLuff ? Across{&s.r, s.rl, s.rr} : Across{&s.l, s.ll, s.lr};
        const bool upperIsBoundary = sideIsLuff ? rIsSide : lIsSide;
        // A missing upper position becomes 1, the top of the side line, while a missing lower one
        // stays 0, its bottom. On a side of length 2000, lower 0.25 and upper 0 give the stretch
        // from 500 to 2000. The exact comparison with 1.0 below works because the value is
        // assigned here.
        const double upperLeft = upper.left != 0.0 ? upper.left : 1.0;
        const double upperRight = upper.right != 0.0 ? upper.right : 1.0;
        const std::vector<Point3i> left = Part(e.left.points, e.left.len * lower.left, e.left.len * upperLeft);
        SetLeft(*panel, left);
        if (upperLeft == 1.0 && upperIsBoundary)
            SetTop(*panel, Part(b.top.points, e.topStart, e.topStart + e.topSpan));
        else if (!left.empty())
            SetTop(*panel, From(*upper.line, left.back()));
        SetRight(*panel, Part(e.right.points, e.right.len * lower.right, e.right.len * upperRight));
        // A lower seam that meets neither side line stands for the lower boundary, so this half's
        // span of it closes the sub-panel. Otherwise the seam itself is used, turned to start at
        // the lower end of the left edge.
        if (lower.left == 0.0 && lower.right == 0.0)
            SetBottom(*panel, Part(b.bottom.points, bottomAt(0.0), bottomAt(1.0)));
        else if (!left.empty())
            SetBottom(*panel, From(*lower.line, left.front()));
        panel->SetLuff(sideIsLuff);
        panel->SetLeech(sideIsLeech);
    }
    return Develop(panel, sail, m_bottomIsFoot, m_topIsHead, IsSpinnakerType(sail));
}

bool CSailPanel::add_cross_edges(RadialPanel2d*, Point2d, Point2d, Point2d, Point2d, Point3i*, Point3i*)
{
    return true;
}

bool CSailPanel::add_cross_edges_bi(RadialPanel2d*, Point2d, Point2d, Point2d, Point2d, Point3i*, Point3i*, bool)
{
    return true;
}
