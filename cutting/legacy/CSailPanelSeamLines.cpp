// Where the older layout's seams meet the panel's boundary, the seams' lines over the
// sail for the mesh builder, and the direction a sub-panel's cloth is laid in.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailRadialCut.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPanelBuilder.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Finds where a panel's seams meet its boundary, traces them over the sail surface for the mesh
// and derives the direction a sub-panel's cloth lies in. Seam positions are percentages along the
// four edges, turned into points on the lines held in m_boundary. The mesh methods join those
// points by geodesics and resample them, while the alignment method needs only the directions
// between them. These callers refresh a dirty boundary through get_boundary first, because the
// helpers that find the ends read it as it is. In a biradial layout cut 0 is the middle seam,
// dividing the panel into two parts with their own sub-styles.
constexpr double kPercent = 100.0;
// Seam lines are traced with this geodesic spacing.
constexpr double kSeamSpacing = 1.0;
// A resampled mesh line never has fewer points.
constexpr int kMinMeshPoints = 3;
// Half of each alignment direction in the mean of the two.
constexpr double kHalf = 0.5;

Point3i First(const std::vector<Point3i>& line) { return line.empty() ? Point3i() : line.front(); }
Point3i Last(const std::vector<Point3i>& line) { return line.empty() ? Point3i() : line.back(); }

Point3i At(const std::vector<Point3i>& line, double s)
{
    // s is a distance from the line's first point, not a fraction, so callers multiply their
    // fraction by the edge's length. The cast only fits the parameter's non-const type.
    return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(line.data()), static_cast<int>(line.size()), s);
}

void ShowOneIntersection()
{
    MessageBoxA(nullptr, "Vertical panel only has one edge intersection", "Error", MB_OK);
}

// The mesh's spacing: trunc(length / spacing) + 1 points, at least three, along a
// spline through the line; a spacing of 0 or less keeps the line.
std::vector<Point3i> Resampled(std::vector<Point3i> line, double spacing)
{
    if (spacing <= 0.0 || line.size() < 2)
        return line;
    const double length = GeomUtil::SumLength(line.data(), static_cast<int>(line.size()));
    // A length of 950 at spacing 100 gives trunc(9.5) + 1 = 10 points; a length of 100 would give
    // 2 and is raised to 3. The saturating conversion keeps a tiny spacing from overflowing the
    // int.
    int m = modelunits::saturateToInt(std::max(std::trunc(length / spacing) + 1.0, double{kMinMeshPoints}));
    return newarray::Take(GeomUtil::Interpolate(line.data(), static_cast<int>(line.size()), m, 1.0), m);
}

std::vector<Point3i> TraceSeam(CBasicSail* sail, Point3i from, Point3i to)
{
    int n = 0;
    return newarray::Take(sail->GetSurface(0.0).ComputeGeodesic(from, to, n, kSeamSpacing), n);
}

// A fan cut's line runs towards the luff.
void FanOrder(std::vector<Point3i>& line)
{
    // Reversing when x grows from first to last leaves the larger x in front; equal x values keep
    // the traced order.
    if (line.size() > 1 && line.front().x < line.back().x)
        CPanelBuilder::reverse(line.data(), static_cast<int>(line.size()));
}

// The unit direction from a to b; a line without length has none, (0, 0, 0).
Point3d Direction(const Point3i& a, const Point3i& b)
{
    // Both points become doubles before the subtraction, so far apart integer coordinates cannot
    // overflow.
    const Point3d d = Point3d(b) - Point3d(a);
    const double len = d.norm();
    return len == 0.0 ? Point3d() : d / len;
}

// Lines handed out: one new array per seam and one count each, the caller's.
struct MeshLines {
    std::vector<std::vector<Point3i>> lines;
    // Copies every line into its own array and leaves the vectors untouched. The caller must
    // delete each line, the outer array and the counts. With no lines the result is still a
    // non-null array of length zero, unlike the null the mesh methods return on failure.
    Point3i** Release(int** counts)
    {
        const size_t n = lines.size();
        auto** out = new Point3i*[n];
        auto* sizes = new int[n];
        for (size_t k = 0; k < n; ++k) {
            int count = 0;
            out[k] = newarray::CopyOrNull(lines[k], count);
            sizes[k] = count;
        }
        // Without a receiver for the counts nobody could free them later, so they go at once.
        if (counts != nullptr)
            *counts = sizes;
        else
            delete[] sizes;
        return out;
    }
};

} // namespace

// Gives the two ends of seam number index, or of the boundary line that stands in for a seam
// beyond the first or last one. That lets a sub-panel ask for the lines on both its sides in the
// same way. The boundary must be current, since nothing here refreshes it.
void CSailPanel::get_cut_startend_points(int index, Point3i& start, Point3i& end)
{
    const Boundary& b = m_boundary;
    const int style = m_layout.style;
    if (index >= 0 && index < GetNumRadialCuts()) {
        const CSailRadialCut& cut = *m_radialCuts[static_cast<size_t>(index)];
        if (!seam_ends(cut.GetTop() / kPercent, cut.GetLeft() / kPercent, cut.GetBot() / kPercent,
                       cut.GetRight() / kPercent, start, end)) {
            start = Point3i();
            end = Point3i();
        }
        // Radial and vertical seams run from the higher end to the lower, in whatever order
        // seam_ends delivered them. Alignment directions depend on this, as opposite directions
        // would cancel in a mean.
        if ((style == radial || style == vertical) && start.z < end.z)
            std::swap(start, end);
        return;
    }
    // Only -1 means the side before the first seam; any other index outside the cuts is taken as
    // the side after the last.
    const bool before = index == -1;
    switch (style) {
    case radial:
        start = before ? First(b.bottom.points) : First(b.top.points);
        end = before ? Last(b.bottom.points) : First(b.bottom.points);
        break;
    case vertical:
        start = before ? First(b.top.points) : Last(b.top.points);
        end = before ? First(b.bottom.points) : Last(b.bottom.points);
        break;
    case fanCut:
        start = before ? First(b.bottom.points) : First(b.top.points);
        end = before ? Last(b.bottom.points) : Last(b.top.points);
        break;
    // Other styles, biRadial among them, leave the caller's points unchanged for an index outside
    // the cuts.
    default:
        break;
    }
}

// Finds the ends of a cut inside one part of a biradial panel, where the cut's percentages refer
// to that part's edges and not to the whole panel's. The middle seam serves as the right edge of
// the left part and as the left edge of the right part, so the caller supplies its traced line in
// mid.
bool CSailPanel::biradial_part_ends(int index, const std::vector<Point3i>& mid, Point3i& start, Point3i& end) const
{
    const CSailRadialCut* cut = RadialCuts_at(index);
    const CSailRadialCut* midSeam = RadialCuts_at(0);
    if (cut == nullptr || midSeam == nullptr)
        return false;
    const Boundary& b = m_boundary;
    const double midLen = mid.size() < 2 ? 0.0 : GeomUtil::SumLength(const_cast<Point3i*>(mid.data()),
                                                                     static_cast<int>(mid.size()));
    const double topMid = b.top.len * midSeam->GetTop() / kPercent;
    const double bottomMid = b.bottom.len * midSeam->GetBot() / kPercent;
    // Cuts 1 to numSegments - 1 lie in the left part, later ones in the right. With numSegments =
    // 3, cuts 1 and 2 are left and cut 3 is the first on the right.
    const bool leechSide = index > m_layout.numSegments - 1;
    // The part's left and right edges, its stretches of the two boundaries (start and
    // length) and its lower corner.
    const std::vector<Point3i>& left = leechSide ? mid : b.left.points;
    const double leftLen = leechSide ? midLen : b.left.len;
    const std::vector<Point3i>& right = leechSide ? b.right.points : mid;
    const double rightLen = leechSide ? b.right.len : midLen;
    // With a top edge of 1000 and the middle seam at 40 percent, the left part covers 0 to 400 and
    // the right part 400 to 1000. A cut at 50 percent then meets the top at 200 or at 400 + 300 =
    // 700.
    const double topStart = leechSide ? topMid : 0.0;
    const double topSpan = leechSide ? b.top.len - topMid : topMid;
    const double bottomStart = leechSide ? bottomMid : 0.0;
    const double bottomSpan = leechSide ? b.bottom.len - bottomMid : bottomMid;
    const Point3i corner = leechSide ? Last(b.bottom.points) : First(b.bottom.points);

    const double t = cut->GetTop() / kPercent;
    const double l = cut->GetLeft() / kPercent;
    const double bt = cut->GetBot() / kPercent;
    const double r = cut->GetRight() / kPercent;
    // The ends in the order top, left, bottom, right, then the lower corner.
    std::vector<Point3i> ends;
    // A percentage of 0 means that the cut does not meet that edge. The order of these four tests
    // matters, because only the first two ends found are used.
    if (t != 0.0)
        ends.push_back(At(b.top.points, topStart + t * topSpan));
    if (l != 0.0)
        ends.push_back(At(left, l * leftLen));
    if (bt != 0.0)
        ends.push_back(At(b.bottom.points, bottomStart + bt * bottomSpan));
    if (r != 0.0)
        ends.push_back(At(right, r * rightLen));
    if (ends.empty()) {
        ShowOneIntersection();
        return false;
    }
    start = ends[0];
    // A cut with a single crossing ends in the part's outer lower corner.
    end = ends.size() > 1 ? ends[1] : corner;
    const int subStyle = GetSubStyle(leechSide ? 2 : 1);
    if ((subStyle == radial || subStyle == vertical) && start.z < end.z)
        std::swap(start, end);
    return true;
}

void CSailPanel::get_biradial_cut_startend_points(int index, Point3i& start, Point3i& end)
{
    // When no ends are found, start and end keep the values the caller gave them.
    biradial_part_ends(index, m_boundary.mid.points, start, end);
}

Point3i* CSailPanel::GetCrossCutPoints3dForMesh(CSailCuttingPattern* pattern, CBasicSail* sail, int& count,
                                                double spacing)
{
    if (m_boundary.top.points.empty() || m_boundaryDirty)
        get_boundary(pattern, sail);
    // The top edge is handed out from its last point to its first.
    std::vector<Point3i> line(m_boundary.top.points.rbegin(), m_boundary.top.points.rend());
    return newarray::CopyOrNull(Resampled(std::move(line), spacing), count);
}

Point3i** CSailPanel::GetCutPoints3dForMesh(CSailCuttingPattern* pattern, CBasicSail* sail, int** counts,
                                           double spacing)
{
    if (counts != nullptr)
        *counts = nullptr;
    if (sail == nullptr)
        return nullptr;
    if (m_boundaryDirty)
        get_boundary(pattern, sail);
    MeshLines mesh;
    for (const CSailRadialCut* cut : m_radialCuts) {
        Point3i start, end;
        if (!seam_ends(cut->GetTop() / kPercent, cut->GetLeft() / kPercent, cut->GetBot() / kPercent,
                       cut->GetRight() / kPercent, start, end)) {
            ShowOneIntersection();
            return nullptr;
        }
        if ((m_layout.style == radial || m_layout.style == vertical) && start.z < end.z)
            std::swap(start, end);
        // Traced from end to start, so radial and vertical lines climb from the lower point to the
        // higher one.
        std::vector<Point3i> line = TraceSeam(sail, end, start);
        if (m_layout.style == fanCut)
            FanOrder(line);
        mesh.lines.push_back(Resampled(std::move(line), spacing));
    }
    return mesh.Release(counts);
}

Point3i** CSailPanel::GetBiRadialCutPoints3dForMesh(CSailCuttingPattern* pattern, CBasicSail* sail, int** counts,
                                                   double spacing)
{
    if (counts != nullptr)
        *counts = nullptr;
    if (sail == nullptr || m_radialCuts.empty())
        return nullptr;
    if (m_boundaryDirty)
        get_boundary(pattern, sail);
    const CSailRadialCut& midSeam = *m_radialCuts.front();
    const Point3i midBottom = At(m_boundary.bottom.points, midSeam.GetBot() / kPercent * m_boundary.bottom.len);
    const Point3i midTop = At(m_boundary.top.points, midSeam.GetTop() / kPercent * m_boundary.top.len);
    // The middle seam is traced afresh here from bottom to top, and this line, not m_boundary.mid,
    // bounds both parts below.
    const std::vector<Point3i> mid = TraceSeam(sail, midBottom, midTop);
    MeshLines mesh;
    mesh.lines.resize(m_radialCuts.size());
    for (int k = 1; k < GetNumRadialCuts(); ++k) {
        Point3i start, end;
        if (!biradial_part_ends(k, mid, start, end))
            return nullptr;
        std::vector<Point3i> line = TraceSeam(sail, end, start);
        if (GetSubStyle(k > m_layout.numSegments - 1 ? 2 : 1) == fanCut)
            FanOrder(line);
        mesh.lines[static_cast<size_t>(k)] = Resampled(std::move(line), spacing);
    }
    // Slot 0 belongs to the middle seam, so each line's slot equals its cut index. The resampled
    // copy is stored here while the cuts above measured along the full trace.
    mesh.lines.front() = Resampled(mid, spacing);
    return mesh.Release(counts);
}

Point3d CSailPanel::GetMatAlignmentVector(CSailCuttingPattern* pattern, CBasicSail* sail, int index)
{
    if (index < 0 || index >= static_cast<int>(m_layout.alignments.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    if (m_boundaryDirty)
        get_boundary(pattern, sail);
    const Boundary& b = m_boundary;
    // The first line runs from p to q, the second from r to s.
    Point3i p, q, r, s;
    if (m_radialCuts.empty()) {
        p = Last(b.top.points);
        q = First(b.top.points);
        r = Last(b.bottom.points);
        s = First(b.bottom.points);
    } else if (m_layout.style != biRadial) {
        get_cut_startend_points(index, p, q);
        get_cut_startend_points(index - 1, r, s);
    } else {
        if (b.mid.points.empty())
            get_radial_midline(m_radialCuts.front(), sail);
        const int n1 = m_layout.numSegments;
        const int n2 = m_layout.numSegmentsRight;
        const int s1 = GetSubStyle(1);
        const int s2 = GetSubStyle(2);
        const std::vector<Point3i>& mid = b.mid.points;
        // With n1 = 3 and n2 = 2, sub-panels 0 to 2 lie left and 3 and 4 right. Sub-panel 1 lies
        // between cuts 2 and 1, sub-panel 3 between the right part's outer boundary and cut 3,
        // sub-panel 4 between cut 3 and the middle side. The sub-style decides which boundary
        // stretch replaces the missing cut.
        if (index == n1 - 1) {
            get_biradial_cut_startend_points(index, p, q);
            if (s1 == radial || s1 == fanCut) {
                r = First(mid);
                s = First(b.bottom.points);
            } else if (s1 == vertical) {
                r = Last(mid);
                s = First(mid);
            }
        } else if (index == 0) {
            if (s1 == radial || s1 == vertical) {
                p = First(b.top.points);
                q = First(b.bottom.points);
            } else if (s1 == fanCut) {
                p = Last(mid);
                q = First(b.top.points);
            }
            get_biradial_cut_startend_points(1, r, s);
        } else if (index == n1 + n2 - 1) {
            get_biradial_cut_startend_points(index - 1, p, q);
            if (s2 == radial || s2 == fanCut) {
                r = First(mid);
                s = Last(b.bottom.points);
            } else if (s2 == vertical) {
                r = Last(mid);
                s = First(mid);
            }
        } else if (index == n1) {
            if (s2 == radial || s2 == vertical) {
                p = Last(b.top.points);
                q = Last(b.bottom.points);
            } else if (s2 == fanCut) {
                p = Last(mid);
                q = Last(b.top.points);
            }
            get_biradial_cut_startend_points(index, r, s);
        } else if (index < n1) {
            get_biradial_cut_startend_points(index + 1, p, q);
            get_biradial_cut_startend_points(index, r, s);
        } else if (index < n1 + n2 - 1) {
            get_biradial_cut_startend_points(index, p, q);
            get_biradial_cut_startend_points(index - 1, r, s);
        }
    }
    switch (m_layout.alignments[static_cast<size_t>(index)]) {
    case 0:
        // The mean of two unit vectors is not scaled back to length one: directions at right
        // angles give a length of about 0.71, opposite ones give zero.
        return (Direction(r, s) + Direction(p, q)) * kHalf;
    case 1:
        return Direction(p, q);
    case 2:
        return Direction(r, s);
    default:
        return Point3d();
    }
}
