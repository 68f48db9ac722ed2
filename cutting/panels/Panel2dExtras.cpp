// What every panel kind shares for what is drawn into a panel besides its outline: the
// copied and trimmed detail lines and texts, sewing marks and detail crosses, knockback
// cut-outs, window edge cuts, the seam allowances shown on the sail and in 3D, the
// printed-panel record and the projection of the panel's edges into a cutting file.
#include "cutting/panels/Panel2d.h"

#include "cutting/panels/detail/KnockbackCutOut.h"

#include "cutting/panels/detail/TriangleCoords.h"
#include "exchange/PrintEntityOutputData.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/UnitVector.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using unitvector::Unit;

// Texts longer than this are not carried into a copy: the records they were stored in
// held no more.
constexpr size_t kMaxCopiedText = 29;
// A cut-out chain whose last two segments turn by more than this (radians) ends in a
// stray point.
constexpr double kCutOutEndTurn = 0.05;
// A patch knockback's line is carried this far (200 mm) beyond both ends.
constexpr double kPatchKnockbackReach = 20000.0;
// Seam allowance lines on the sail are thinned at 0.1 mm.
constexpr int kSeamLineThinning = 10;

// Frees the records before emptying the list, so no pointer to a deleted record stays behind. The
// list must be the owner of its records.
template <class T>
void DeleteAllExtras(std::vector<T*>& records)
{
    for (T* r : records)
        delete r;
    records.clear();
}

// Deletes to's records and appends a copy of each of from's; a list copied onto itself
// keeps its records.
template <class T, class Copy>
void ReplaceByCopies(const std::vector<T*>& from, std::vector<T*>& to, Copy copy)
{
    // Without this test the source records would be deleted before they could be copied.
    if (&from == &to)
        return;
    DeleteAllExtras(to);
    for (const T* record : from)
        to.push_back(copy(*record));
}

// One of a panel's line tables (its own arrays) as a getter hands it out.
struct LineTable {
    // These pointers are borrowed and never freed here. Points changed through them change the
    // panel itself, which the knockback trimming relies on.
    Point2d** lines = nullptr;
    int* counts = nullptr;
    int n = 0;
    // True only for an entry with at least one point, so a caller may read lines[i][0] straight
    // after it. A null table or an index out of range answers false.
    bool Has(int i) const { return lines && counts && i >= 0 && i < n && lines[i] != nullptr && counts[i] > 0; }
};

template <class Getter>
LineTable ReadTable(Getter get)
{
    // The getter fills the count and the counts array through the two pointers and returns the
    // lines, so all three fields come from one call.
    LineTable t;
    t.lines = get(&t.n, &t.counts);
    return t;
}

// p moved by d away from q.
Point2d ExtrasAwayFrom(Point2d p, Point2d q, double d) { return p + Unit(p - q) * d; }

std::vector<Point2d> ExtrasLine(const Point2d* points, int n)
{
    // A null array or a count of zero or less gives an empty line, so callers need no test of
    // their own.
    return points && n > 0 ? std::vector<Point2d>(points, points + n) : std::vector<Point2d>();
}

// x and height of a sail point.
using trianglecoords::SideView;

// How the seam width, its assignment and the points on the sail of each edge (0 bottom,
// 1 left, 2 top, 3 right, 4 extra, 5 second extra) are read.
constexpr int kSeamEdges = 6;

// Read through switches rather than a table of member pointers, whose calls the
// optimiser of an instrumented build takes for reads of unset values.
double EdgeSeamWidth(Panel2d& panel, int edge)
{
    // Any number outside 0 to 4 falls through to the second extra, so the caller must have checked
    // the range. GetSeamLines3d does so, and GetSeamSkirt3d uses a fixed list.
    switch (edge) {
    case 0: return panel.GetSeamWidthBottom();
    case 1: return panel.GetSeamWidthLeft();
    case 2: return panel.GetSeamWidthTop();
    case 3: return panel.GetSeamWidthRight();
    case 4: return panel.GetSeamWidthExtra();
    default: return panel.GetSeamWidthExtra2();
    }
}

PanelEnums::EnumSeamWidthAssignment EdgeSeamType(Panel2d& panel, int edge)
{
    switch (edge) {
    case 0: return panel.GetSeamWidthBottomType();
    case 1: return panel.GetSeamWidthLeftType();
    case 2: return panel.GetSeamWidthTopType();
    case 3: return panel.GetSeamWidthRightType();
    case 4: return panel.GetSeamWidthExtraType();
    default: return panel.GetSeamWidthExtraType2();
    }
}

Point3i* EdgePoints3d(Panel2d& panel, int edge, int& n)
{
    switch (edge) {
    case 0: return panel.Get3dBottomPoints(n);
    case 1: return panel.GetLeft3d(n);
    case 2: return panel.Get3dTopPoints(n);
    case 3: return panel.GetRight3d(n);
    case 4: return panel.GetExtra3d(n);
    default: return panel.GetExtra3d2(n);
    }
}

// The extras' getters answer the panel's own points; the others new arrays.
bool EdgePointsPanelOwns(int edge) { return edge >= 4; }

// An edge's points on the sail, freed with the holder when they were new.
struct EdgePoints {
    // Stays empty for the two extras, whose points are borrowed. In both cases read through
    // points, and copy whatever must outlive the holder.
    std::unique_ptr<Point3i[]> owned;
    const Point3i* points = nullptr;
    int count = 0;
};

EdgePoints ExtrasTakeEdge(Panel2d& panel, int edge)
{
    EdgePoints e;
    Point3i* points = EdgePoints3d(panel, edge, e.count);
    // Only new arrays are handed to the holder. Taking an extra's array as well would delete
    // points the panel still uses.
    if (!EdgePointsPanelOwns(edge))
        e.owned.reset(points);
    e.points = points;
    // A getter may leave a count behind without points; zeroing it keeps points and count in step.
    if (points == nullptr)
        e.count = 0;
    return e;
}

} // namespace

// ---- Copies and trimming of the extras.

void Panel2d::CopyExtraLines(const std::vector<extra_line*>& from, std::vector<extra_line*>& to)
{
    // Only the points and the point mark are carried over, so a further field that copies should
    // keep has to be added here. The target list owns the new records.
    ReplaceByCopies(from, to, [](const extra_line& line) {
        auto* copy = new extra_line;
        copy->points = line.points;
        copy->pointMark = line.pointMark;
        return copy;
    });
}

void Panel2d::CopyExtraText(const std::vector<extra_text*>& from, std::vector<extra_text*>& to)
{
    ReplaceByCopies(from, to, [](const extra_text& text) {
        auto* copy = new extra_text;
        copy->position = text.position;
        // The text is carried whole or not at all: 29 characters are copied, while with 30 the
        // record still gets its position but its text stays as the constructor left it.
        if (text.text.size() <= kMaxCopiedText)
            copy->text = text.text;
        return copy;
    });
}

void Panel2d::TrimExtrasToPerimeter()
{
    // The lines are clipped at this cut perimeter and may survive in part. A text is judged by its
    // position alone and is kept or dropped whole.
    std::vector<Point2d> perimeter = GetCutPerimeter(false, 0);
    TrimExtrasToPerimeter(extraLines, perimeter);
    TrimExtrasToPerimeter(edgeExtraLines, perimeter);
    for (auto it = extraTexts.begin(); it != extraTexts.end();) {
        // Only an answer of 1 keeps the text. The iterator moves on through erase's result, since
        // the old one is invalid after the removal.
        if (GeomUtil::PointInPerimeter(perimeter.data(), static_cast<int>(perimeter.size()), (*it)->position) != 1) {
            delete *it;
            it = extraTexts.erase(it);
        } else {
            ++it;
        }
    }
}

void Panel2d::TrimExtrasToPerimeter(std::vector<extra_line*>& lines, const std::vector<Point2d>& perimeter)
{
    // Each line's points are replaced by what the cut to the perimeter leaves. A record left
    // without points is deleted along with its entry, so no empty line stays in the list.
    for (auto it = lines.begin(); it != lines.end();) {
        (*it)->points = GeomUtil::GetPolylineCutToPerimeter((*it)->points, perimeter);
        if ((*it)->points.empty()) {
            delete *it;
            it = lines.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Marks.

void Panel2d::AddSewingMarkDetail(Point2d* seam, int n, bool otherSide)
{
    // A seam without points or a panel without marks adds nothing.
    if (seam == nullptr || n <= 0 || numSewingMarks <= 0)
        return;
    const double size = GetGlobalSettings()->GetSewingMarkSize();
    // The marks divide the seam into one more part than there are marks. With 4 marks on a seam of
    // length 1000 the spacing is 200: ticks stand at 200, 400, 600 and 800, and points also at 0
    // and 1000.
    const double spacing = GeomUtil::SumLength(seam, n) / (numSewingMarks + 1);
    // Ticks stand between the ends; points mark both ends as well.
    const int firstMark = size > 0.0 ? 1 : 0;
    const int lastMark = size > 0.0 ? numSewingMarks : numSewingMarks + 1;
    for (int i = firstMark; i <= lastMark; ++i) {
        Point2d tangent(0.0, 0.0);
        const Point2d p = GeomUtil::PointOnPolyLineWithTangent(seam, n, i * spacing, tangent);
        auto* mark = new extra_line;
        if (size > 0.0) {
            // The tick starts on the seam and runs square to it for the mark size; a negative size
            // turns it to the other side.
            const Point2d across = Unit(tangent).perp() * (otherSide ? -size : size);
            mark->points = {p, p + across};
        } else {
            // With a mark size of zero or less the mark is a line of a single point, so readers of
            // extraLines must accept lines with one point.
            mark->points = {p};
        }
        extraLines.push_back(mark);
    }
}

void Panel2d::AddCrossLines(Point2d q, double size)
{
    // The size is the full length of each line: a size of 100 reaches 50 to each side of q.
    const double h = size / 2.0;
    AddDetailLine(Point2d(q.x, q.y + h), Point2d(q.x, q.y - h));
    AddDetailLine(Point2d(q.x - h, q.y), Point2d(q.x + h, q.y));
}

void Panel2d::AddLLines(Point2d q, double a, double b)
{
    // Both lines start at the corner q, the first running b along y and the second a along x.
    // Negative values turn a leg the other way.
    AddDetailLine(q, Point2d(q.x, q.y + b));
    AddDetailLine(q, Point2d(q.x + a, q.y));
}

void Panel2d::AddDetailCross(Point3i at, Point3d dir, Point2d size)
{
    Point2d p;
    Point3i triangle;
    // A point that lies on no triangle of the panel has no place in the development, so nothing is
    // drawn.
    if (!find2d_from_3d_triangle(at, p, triangle))
        return;
    const Point2d d = find2d_dir_from_3d(dir, triangle);
    // A direction the development cannot carry gives no cross rather than lines
    // through infinity.
    if (d.norm() == 0.0)
        return;
    // d is not a unit vector, so its length is divided out here. With a length of 50 and size.x of
    // 200, h is 2 and d * h reaches 100 to each side of p.
    const double h = size.x / (2.0 * d.norm());
    AddDetailLine(p - d * h, p + d * h);
    // The second line stands square to the first in the flat panel and takes its full length from
    // size.y. It uses the unit vector, so no scaling by d is needed.
    const Point2d u = Unit(d);
    const Point2d clockwise(u.y, -u.x);
    AddDetailLine(p + clockwise * (size.y / 2.0), p - clockwise * (size.y / 2.0));
}

Point2d Panel2d::find2d_dir_from_3d(Point3d dir, Point3i triangle)
{
    return DirectionInto2d(points3d, points2d, pointCount, dir, triangle);
}

Point2d Panel2d::DirectionInto2d(const Point3i* points3d, const Point2d* points2d, int pointCount, Point3d dir,
                                 Point3i triangle)
{
    const int i0 = triangle.x, i1 = triangle.y, i2 = triangle.z;
    // A triangle index outside the point arrays gives the zero vector, which AddDetailCross takes
    // as no direction.
    if (points3d == nullptr || points2d == nullptr || std::min({i0, i1, i2}) < 0 ||
        std::max({i0, i1, i2}) >= pointCount)
        return Point2d(0.0, 0.0);
    const Point3d e1 = Point3d(points3d[i1]) - Point3d(points3d[i0]);
    const Point3d e2 = Point3d(points3d[i2]) - Point3d(points3d[i0]);
    // The angle is measured on the sail from the triangle's first edge to dir, then the same edge
    // in the development is turned by it. With f1 = (10, 0) and a quarter turn the result is (0,
    // 10), or (0, -10) when the development mirrors the triangle.
    double theta = e1.angle_between(dir, e2);
    const Point2d f1 = points2d[i1] - points2d[i0];
    const Point2d f2 = points2d[i2] - points2d[i0];
    // A development that mirrored the triangle turns the other way.
    if (std::atan2(f1.perp_dot(f2), f1.dot(f2)) < 0.0)
        theta = -theta;
    // f1 keeps its length: callers scale by it.
    return Point2d(std::cos(theta) * f1.x - std::sin(theta) * f1.y, std::sin(theta) * f1.x + std::cos(theta) * f1.y);
}

std::vector<Point2d> Panel2d::CutWindowPanelEdge(std::vector<Point2d>& window, int mode, Point2d* edge, int n)
{
    std::vector<Point2d> out;
    // Modes other than 0 and 1 give an empty line, as does an edge without points.
    if (edge == nullptr || n <= 0 || (mode != 0 && mode != 1))
        return out;
    // Tests the edge segment that ends at point i against the window, so i must start at 1.
    const auto crossing = [&](int i, Point2d& hit) {
        return GeomUtil::PolylineLineIntersect(window.data(), static_cast<int>(window.size()), edge[i - 1], edge[i],
                                               hit);
    };
    if (mode == 0) {
        // The edge up to where it first enters (or leaves) the window.
        out.push_back(edge[0]);
        for (int i = 1; i < n; ++i) {
            Point2d hit;
            // The crossing point ends the line. If the segment from edge[2] to edge[3] is the
            // first to cross, the result is edge[0], edge[1], edge[2] and the hit.
            if (crossing(i, hit)) {
                out.push_back(hit);
                return out;
            }
            out.push_back(edge[i]);
        }
        // An edge that never meets the window gives an empty line, not the whole edge.
        return {};
    }
    // The edge from its second crossing on, when it crosses exactly twice.
    int crossings = 0;
    for (int i = 1; i < n; ++i) {
        Point2d hit;
        if (crossing(i, hit)) {
            // Crossings are counted by segment, and a third one discards what was gathered so far.
            if (++crossings > 2)
                return {};
            // The result opens with the second hit, followed by the rest of the edge. On six
            // points with crossings in the segments ending at 2 and 4 it is the hit, edge[4] and
            // edge[5].
            if (crossings == 2) {
                out.push_back(hit);
                out.push_back(edge[i]);
            }
        } else if (crossings == 2) {
            out.push_back(edge[i]);
        }
    }
    return crossings == 2 ? out : std::vector<Point2d>();
}

// ---- Knockback cut-outs.

void Panel2d::GetKnockbackCutoutCuttingLines(std::vector<std::vector<Point2d>>& out, int)
{
    // Joins the edge extra lines end to end into chains in out. Ends must match exactly, and
    // chains already in out are extended too, so callers start with an empty list.
    for (const extra_line* record : edgeExtraLines) {
        const std::vector<Point2d>& L = record->points;
        if (L.empty())
            continue;
        bool joined = false;
        for (std::vector<Point2d>& chain : out) {
            if (chain.empty())
                continue;
            if (chain.front() == L.front()) {
                // In all four cases the shared point is left out of the insertion so that it does
                // not appear twice. Here chain B, C and line B, A give A, B, C: the line goes in
                // backwards without its first point.
                chain.insert(chain.begin(), L.rbegin(), L.rend() - 1);
            } else if (chain.front() == L.back()) {
                chain.insert(chain.begin(), L.begin(), L.end() - 1);
            } else if (chain.back() == L.front()) {
                chain.insert(chain.end(), L.begin() + 1, L.end());
            } else if (chain.back() == L.back()) {
                // The line meets the chain's end with its own end, so it is added backwards: chain
                // A, B and line C, B give A, B, C.
                chain.insert(chain.end(), L.rbegin() + 1, L.rend());
            } else {
                continue;
            }
            joined = true;
        }
        if (!joined)
            out.push_back(L);
    }
}

bool Panel2d::SubtractCutOut(const std::vector<Point2d>& region, bool alsoTabsAndExtras)
{
    const auto set = [](const LineTable& t) { return knockbackcutout::LineSet{t.lines, t.counts, t.n}; };
    const LineTable cuts = ReadTable([this](int* n, int** c) { return get_cuts(n, c); });
    const LineTable seams = ReadTable([this](int* n, int** c) { return get_seams(n, c); });
    // Without the flag the tabs go in as an empty table and the extra lines as null, so only cuts
    // and seams are offered for trimming.
    const LineTable tabs =
        alsoTabsAndExtras ? ReadTable([this](int* n, int** c) { return get_tabs(n, c); }) : LineTable();
    return knockbackcutout::Subtract(region, GetCutPerimeter(false, -1), set(cuts), set(seams), set(tabs),
                                     alsoTabsAndExtras ? &extraLines : nullptr);
}

bool Panel2d::TrimKnockbackCutout(int index, bool trimOthers, bool trimThis)
{
    // The chain numbered index is cut straight along its line when trimThis is set. The other
    // chains are turned into regions and subtracted when trimOthers is set. The result reports
    // changes to the cut lines or a successful subtraction.
    if (edgeExtraLines.empty())
        return false;
    std::vector<std::vector<Point2d>> chains;
    GetKnockbackCutoutCuttingLines(chains, 0);
    LineTable cuts = ReadTable([this](int* n, int** c) { return get_cuts(n, c); });
    LineTable seams = ReadTable([this](int* n, int** c) { return get_seams(n, c); });
    LineTable tabs = ReadTable([this](int* n, int** c) { return get_tabs(n, c); });

    // Four points are required so that at least three remain after the last is dropped. Only the
    // last chain is tested: a final turn of 0.1 radians loses its end point, one of 0.03 keeps it.
    if (!chains.empty() && chains.back().size() >= 4) {
        std::vector<Point2d>& c = chains.back();
        const size_t k = c.size();
        const Point2d a = c[k - 2] - c[k - 3];
        const Point2d b = c[k - 1] - c[k - 2];
        if (std::fabs(a.angle_between(b)) > kCutOutEndTurn)
            c.pop_back();
    }

    // The side of a cut-out the panel keeps is the side of its first cut line's start.
    Point2d r(0.0, 0.0);
    // The first cut line that has points, in this order, supplies the reference. It is copied
    // before any trimming, so every chain is judged against the same point even after the cut
    // lines have changed.
    for (int e : {0, 1, 3, 2}) {
        if (cuts.Has(e)) {
            r = cuts.lines[e][0];
            break;
        }
    }

    bool result = false;
    for (int i = 0; i < static_cast<int>(chains.size()); ++i) {
        // The chain at index obeys trimThis and all others obey trimOthers, so an index that
        // matches no chain leaves trimThis without effect.
        if (!(i == index ? trimThis : trimOthers))
            continue;
        std::vector<Point2d>& chain = chains[static_cast<size_t>(i)];
        const int m = static_cast<int>(chain.size());
        if (i == index) {
            if (m < 2)
                continue;
            GeomUtil::CutAndAddPolylines(seams.lines, seams.counts, seams.n, chain.data(), m, true, true);
            GeomUtil::CutAndAddPolylines(tabs.lines, tabs.counts, tabs.n, chain.data(), m, true, true);
            // Copies the points themselves, because the cut works on the panel's own arrays and
            // kept pointers would show the changed lines on both sides of the comparison.
            const auto snapshot = [&cuts] {
                std::vector<std::vector<Point2d>> lines;
                for (int e = 0; e < cuts.n; ++e)
                    lines.push_back(cuts.Has(e) ? ExtrasLine(cuts.lines[e], cuts.counts[e]) : std::vector<Point2d>());
                return lines;
            };
            const auto before = snapshot();
            GeomUtil::CutAndAddPolylines(cuts.lines, cuts.counts, cuts.n, chain.data(), m, true, false);
            // Only a change of the cut lines counts towards the result; changes to seams and tabs
            // made above do not.
            result = result || snapshot() != before;
            continue;
        }
        if (m < 2)
            continue;
        // The region is built on r's side information, and SubtractCutOut reads the perimeter anew
        // each time, so a later chain works on what earlier ones left.
        const std::vector<Point2d> region = knockbackcutout::Region(chain, r);
        if (SubtractCutOut(region, true))
            result = true;
    }
    return result;
}

bool Panel2d::TrimKnockbackCutout(std::vector<Point2d> line, Point2d side)
{
    // Two points are needed to give the line a direction at each end.
    if (line.size() < 2)
        return false;
    std::vector<Point2d> region;
    // Each end is carried on along its own last segment. A line from (0, 0) to (100, 0) becomes
    // one from (-20000, 0) to (20100, 0), with the given points kept between.
    region.push_back(ExtrasAwayFrom(line.front(), line[1], kPatchKnockbackReach));
    region.insert(region.end(), line.begin(), line.end());
    region.push_back(ExtrasAwayFrom(line.back(), line[line.size() - 2], kPatchKnockbackReach));
    // This is twice the step from the middle between the line's ends to side. For ends (0, 100)
    // and (100, 100) and side (50, 10) it is (0, -180), which puts the added corner at (50, -170),
    // well past side.
    const Point2d c = (side - line.front()) + (side - line.back());
    if (region.front().y > side.y || region.back().y > side.y)
        region.push_back(side + c);
    // Repeating the first point closes the region.
    region.push_back(region.front());
    return SubtractCutOut(region, false);
}

// ---- Seam allowances on the sail.

Point3i* Panel2d::GetSeamLines3d(int edge, int& n, bool withExcess, bool swapForType)
{
    // Set before any test, so every return of null comes with a count of zero.
    n = 0;
    if (edge < 0 || edge >= kSeamEdges)
        return nullptr;
    const double width = EdgeSeamWidth(*this, edge);
    const PanelEnums::EnumSeamWidthAssignment type = EdgeSeamType(*this, edge);
    const EdgePoints taken = ExtrasTakeEdge(*this, edge);
    const Point3i* points = taken.points;
    const int count = taken.count;
    // Written as a negated comparison so that a width that is not a number is refused too.
    if (!(width >= 1.0) || points == nullptr || count <= 0)
        return nullptr;
    if (!withExcess && static_cast<int>(type) == (GetSeamWidthTypeIsExcess(type) ? 1 : 0))
        return nullptr;

    std::vector<Point3i> line(points, points + count);
    const Point3i a = line.front();
    const Point3i b = line.back();
    bool otherSide = false;
    const auto middleOf = [](Point3i* pts, int k) { return SideView(pts[k / 2]); };
    switch (edge) {
    case 0:
        // The side follows the direction in which the bottom is stored, so a bottom running
        // towards smaller x gets the opposite sign.
        otherSide = b.x < a.x;
        break;
    case 1: {
        otherSide = true;
        int nr = 0;
        // The middle of the right edge shows on which side of the left edge the panel lies,
        // whichever way that edge is stored. GetRight3d answers a new array, hence the holder.
        // Without a right edge the preset side stands.
        std::unique_ptr<Point3i[]> right(GetRight3d(nr));
        if (right && nr > 0 && GeomUtil::IsPointLeft(middleOf(right.get(), nr), SideView(a), SideView(b), 0.0) == 1)
            otherSide = false;
        if (swapForType && type != PanelEnums::SEAM_WIDTH_VERTICAL)
            otherSide = !otherSide;
        break;
    }
    case 2:
        // The longer extent decides. From (0, 0) to (500, 100) in x and z the top counts as flat
        // and x decides; from (0, 0) to (100, -500) it counts as steep and z decides.
        if (std::abs(b.z - a.z) < std::abs(b.x - a.x))
            otherSide = b.x > a.x;
        else
            otherSide = b.z < a.z;
        break;
    case 3: {
        int nl = 0;
        std::unique_ptr<Point3i[]> left(GetLeft3d(nl));
        // Mirrors the left edge's test, using the middle of the left edge. If that edge is
        // missing, the side stays false.
        otherSide =
            left && nl > 0 && GeomUtil::IsPointLeft(middleOf(left.get(), nl), SideView(a), SideView(b), 0.0) == -1;
        if (swapForType && type != PanelEnums::SEAM_WIDTH_VERTICAL)
            otherSide = !otherSide;
        break;
    }
    default:
        break;
    }

    int m = count;
    // The thinning gets the addresses of both the array and the count and may change either, so
    // the holder is made only afterwards.
    Point3i* arr = GeomUtil::CopyPoints(line.data(), m);
    GeomUtil::RemoveDuplicates(&arr, m, kSeamLineThinning);
    const std::unique_ptr<Point3i[]> thinned(arr);
    // The offset direction comes from a neighbouring point, so a single remaining point cannot be
    // moved.
    if (m < 2)
        return nullptr;
    // The allowance's width counts in whole model units.
    const double d = otherSide ? -static_cast<double>(static_cast<int>(width)) : static_cast<int>(width);
    // The caller owns this array and frees it with delete[]. Its length is the thinned count,
    // which can be smaller than the edge's own.
    Point3i* out = new Point3i[static_cast<size_t>(m)];
    for (int i = 0; i + 1 < m; ++i)
        out[i] = arr[i].translate_orthogonalXZ(arr[i + 1], d);
    // The last point has no next one and looks back instead. That reverses the direction, so the
    // distance changes sign to stay on the same side.
    out[m - 1] = arr[m - 1].translate_orthogonalXZ(arr[m - 2], -d);
    n = m;
    return out;
}

void Panel2d::GetSeamSkirt3d(Point3i*& vertices, int& nVertices, Point3i*& triangles, int& nTriangles)
{
    // Cleared first, so a panel without any usable edge returns null arrays and zero counts.
    vertices = nullptr;
    triangles = nullptr;
    nVertices = 0;
    nTriangles = 0;
    Point3d centre(0.0, 0.0, 0.0);
    for (int i = 0; points3d && i < pointCount; ++i)
        centre = centre + Point3d(points3d[i]);
    if (pointCount > 0)
        centre = centre / static_cast<double>(pointCount);

    // Holds its own copy of the points, because a new array from the getter is freed at the end of
    // each pass below.
    struct SkirtEdge {
        std::vector<Point3i> points;
        double width;
    };
    std::vector<SkirtEdge> edges;
    // Left, top, right, bottom, then the extras.
    for (int edge : {1, 2, 3, 0, 4, 5}) {
        const double width = EdgeSeamWidth(*this, edge);
        const EdgePoints taken = ExtrasTakeEdge(*this, edge);
        const Point3i* pts = taken.points;
        const int k = taken.count;
        if (!(width >= 1.0) || pts == nullptr || k < 2)
            continue;
        // A bottom of two points is a chord the kind makes up; it needs some length.
        if (edge == 0 && k == 2 && !(Point3d(pts[1] - pts[0]).norm() > 1.0))
            continue;
        edges.push_back({std::vector<Point3i>(pts, pts + k), width});
    }
    if (edges.empty())
        return;

    std::vector<Point3i> inner, outer;
    for (SkirtEdge& e : edges) {
        const Point2d a = SideView(e.points.front());
        const Point2d b = SideView(e.points.back());
        // The strip lies away from the panel's middle.
        const double w = (b - a).perp_dot(Point2d(centre.x, centre.z) - a) < 0.0 ? -e.width : e.width;
        const int kk = static_cast<int>(e.points.size());
        for (int i = 0; i < kk; ++i) {
            const Point3i& p = e.points[static_cast<size_t>(i)];
            // Relative to the next distinct point; the last to its previous one, turned.
            int j = i + 1;
            // Equal neighbours are skipped because they give no direction to stand square to.
            while (j < kk && e.points[static_cast<size_t>(j)] == p)
                ++j;
            double sign = 1.0;
            if (j >= kk) {
                j = i - 1;
                while (j >= 0 && e.points[static_cast<size_t>(j)] == p)
                    --j;
                sign = -1.0;
            }
            Point3i moved = p;
            // If all points of the edge coincide no neighbour is found, and the outer point stays
            // on the inner one.
            if (j >= 0) {
                const Point2d u = Unit(SideView(e.points[static_cast<size_t>(j)]) - SideView(p));
                const double d = sign * w;
                // Only x and z move, so the strip keeps each point's y. The results are rounded to
                // whole model units.
                moved.x = modelunits::roundHalfUp(p.x + d * u.y);
                moved.z = modelunits::roundHalfUp(p.z - d * u.x);
            }
            inner.push_back(p);
            outer.push_back(moved);
        }
    }
    // Outer points follow all inner ones in the final array, so the outer partner of vertex i is
    // half + i. The triangles built below depend on this.
    const int half = static_cast<int>(inner.size());
    std::vector<Point3i> tris;
    std::vector<int> firstIndex;
    int a = 0;
    for (const SkirtEdge& e : edges) {
        firstIndex.push_back(a);
        const int kk = static_cast<int>(e.points.size());
        for (int j = 1; j < kk; ++j) {
            // Each segment gives two triangles, their corners being vertex indices. With a = 0,
            // half = 6 and j = 1 they are (0, 1, 6) and (1, 7, 6).
            tris.emplace_back(a + j - 1, a + j, half + a + j - 1);
            tris.emplace_back(a + j, half + a + j, half + a + j - 1);
        }
        a += kk;
    }
    // Corners where two strips meet are closed by one triangle per shared end point.
    for (size_t ei = 0; ei < edges.size(); ++ei) {
        for (size_t fi = ei + 1; fi < edges.size(); ++fi) {
            const std::vector<Point3i>& E = edges[ei].points;
            const std::vector<Point3i>& F = edges[fi].points;
            const int g = firstIndex[ei], kE = static_cast<int>(E.size());
            const int f = firstIndex[fi], kF = static_cast<int>(F.size());
            // The four tests are independent, as two edges may share both ends. Ends must be equal
            // exactly. With g = 0, f = 3 and half = 6 a shared start gives (0, 6, 9): the shared
            // point and its two outer partners.
            if (F.front() == E.front())
                tris.emplace_back(g, half + g, half + f);
            if (F.back() == E.front())
                tris.emplace_back(g, half + g, half + f + kF - 1);
            if (F.front() == E.back())
                tris.emplace_back(f, half + g + kE - 1, half + f);
            if (F.back() == E.back())
                tris.emplace_back(g + kE - 1, half + g + kE - 1, half + f + kF - 1);
        }
    }
    // Must come after the triangles' offset was taken from inner's size, since inner holds both
    // halves from here on.
    inner.insert(inner.end(), outer.begin(), outer.end());
    // Both arrays are fresh copies that pass to the caller, as the local vectors end with the
    // method.
    vertices = GeomUtil::CopyPoints(inner.data(), static_cast<int>(inner.size()));
    nVertices = static_cast<int>(inner.size());
    triangles = GeomUtil::CopyPoints(tris.data(), static_cast<int>(tris.size()));
    nTriangles = static_cast<int>(tris.size());
}

// ---- Printed panels.

void Panel2d::GetPrintEntityOutputData(PrintEntityOutputData& data, int sub)
{
    data.label = CString("Panel ") + label;
    GetPanelAlignedDimensionData(sub, data);
    const LineTable cuts = ReadTable([this, sub](int* n, int** c) { return get_cuts(n, c, sub); });
    const LineTable seams = ReadTable([this, sub](int* n, int** c) { return get_seams(n, c, sub); });
    for (int i = 0; i < seams.n; ++i) {
        // A seam of one point draws nothing and is left out.
        if (seams.Has(i) && seams.counts[i] > 1)
            data.seamLines.push_back(ExtrasLine(seams.lines[i], seams.counts[i]));
    }
    // Label, dimensions and seam lines are already in the record at this point; only outline,
    // corners and edge curves need the cut lines.
    if (cuts.lines == nullptr || cuts.counts == nullptr)
        return;
    // The chain gives the order in which the cut lines follow one another and which of them run
    // backwards, so the outline can be written as one continuous run.
    const std::vector<ChainedLine> chain = ChainLines(cuts.lines, cuts.counts, cuts.n);
    for (size_t pos = 0; pos < chain.size(); ++pos) {
        const ChainedLine& c = chain[pos];
        std::vector<Point2d> cut = ExtrasLine(cuts.lines[c.index], cuts.counts[c.index]);
        if (c.reversed)
            std::reverse(cut.begin(), cut.end());
        // One corner per chained line, at its start, so a corner's number equals the line's
        // position in the chain. The edge curves below refer to these numbers.
        data.corners.push_back(cut.front());
        data.outline.insert(data.outline.end(), cut.begin(), cut.end());

        // The curve keeps its stored direction and prefers the seam to the cut line. For a
        // reversed line the corner numbers are swapped instead: at position 3 of 4 the curve runs
        // from 3 to 0, or reversed from 0 to 3.
        std::vector<Point2d> reference = ExtrasLine(cuts.lines[c.index], cuts.counts[c.index]);
        if (seams.Has(c.index))
            reference = ExtrasLine(seams.lines[c.index], seams.counts[c.index]);
        int from = static_cast<int>(pos);
        int to = pos + 1 < chain.size() ? static_cast<int>(pos + 1) : 0;
        if (c.reversed)
            std::swap(from, to);
        data.AddEdgeCurve(reference.data(), static_cast<int>(reference.size()), from, to, false);
    }
}

void Panel2d::GetPanelAlignedDimensionData(int, PrintEntityOutputData& data)
{
    data.width = GetWidth();
    data.length = GetLength();
    data.area = GetArea();
    GetBoundingBox(data.boundsMin, data.boundsMax);
}

void Panel2d::WriteMoldProjection(panelWriter* writer, const char* name)
{
    if (writer == nullptr)
        return;
    // Built at its length: a long label is written whole, never cut into a buffer.
    std::string patternName = std::string("Panel ") + (name ? name : "");
    writer->StartPattern(Point2d(0.0, 0.0), 0.0, patternName.data(), Point2d(0.0, 0.0));
    char layer[] = "ref";
    struct Edge {
        Point3i* (Panel2d::*get)(int&);
        bool reverse;
    };
    // With bottom and top stored left to right and the sides stored upwards, the flags make the
    // four edges run once around the panel. Only getters that answer new arrays may stand here,
    // because the loop frees what it gets.
    const Edge edges[] = {{&Panel2d::Get3dBottomPoints, false},
                          {&Panel2d::GetRight3d, false},
                          {&Panel2d::Get3dTopPoints, true},
                          {&Panel2d::GetLeft3d, true}};
    for (const Edge& e : edges) {
        int n = 0;
        std::unique_ptr<Point3i[]> points((this->*e.get)(n));
        // An edge without points is skipped, and the pattern is still closed by EndPattern.
        if (points && n > 0)
            writer->WritePolyLine3d(layer, 1, 0, points.get(), n, e.reverse);
    }
    writer->EndPattern();
}
