// The marks that the sail's reefs, battens and spreaders leave on the mold panels and
// the mold's answers from them, the fibre polylines handed to the mold, and its mesh
// point grid.
#include "molds/CVSPanelSailMold.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

#include <cstdlib>
#include <memory>

namespace {

// A batten end within 1 mm (strictly) of a panel's top corner lies on the seam above.
constexpr int kSeamEndTolerance = 100;
// A fibre piece of two to four points must be longer than 5 mm to be kept.
constexpr double kShortFibreLength = 500.0;
// Pieces of five or more points are kept whatever their length.
constexpr int kFewFibrePoints = 4;

// Turns layout (x, y) into the 3D point (x, 0, y) in whole model units.
Point3i TruncatedLayout(const Point2d& p) { return Point3i(modelunits::truncate(p.x), 0, modelunits::truncate(p.y)); }

} // namespace

// Finds the reef's luff and leech points on the sail and appends a mark on each panel that can
// place them. Existing marks are not replaced, so a second call with the same number adds further
// marks.
void CVSPanelSailMold::AddReefPoints(CSailReefPoint& reef, int number)
{
    if (!sail)
        return;
    // The reef stores its luff position in percent, while the sail takes a fraction: 25 becomes
    // 0.25. GetReefPoints multiplies by 100 to go back.
    const Point3i luffPt = sail->GetLuffAt(reef.GetLuffPos() / 100.0, 0);
    const Point3i leechPt = reef.GetLeechPoint3i(sail, 0);
    for (size_t i = 0; i < panels.size(); ++i) {
        Point2d q;
        // A point on a seam may be marked on both panels.
        if (panels[i].panel->GetLuffMarkPoint(luffPt, q, 0))
            marks.push_back({q, ReefLuffPoint, number, static_cast<int>(i)});
        if (panels[i].panel->GetLeechMarkPoint(leechPt, q))
            marks.push_back({q, ReefLeechPoint, number, static_cast<int>(i)});
    }
}

void CVSPanelSailMold::AddSpreaderPoints(Point3i point, int index)
{
    for (size_t i = 0; i < panels.size(); ++i) {
        Point2d q;
        // Each panel whose developed triangles contain the point gets a mark; GetSpreaderMark
        // later answers with the first of them.
        if (panels[i].panel->find2d_from_3d_triangle(point, q))
            marks.push_back({q, SpreaderMark, index, static_cast<int>(i)});
    }
}

// The caller must pass a valid panel index, as it is not checked here. q is meaningful only when
// the result is true.
bool CVSPanelSailMold::FindBattenEnd(int i, Point3i end, bool luffSide, Point2d& q)
{
    CrossPanel2d* panel = panels[static_cast<size_t>(i)].panel;
    if (luffSide ? panel->GetLuffMarkPoint(end, q, 0) : panel->GetLeechMarkPoint(end, q))
        return true;
    int n3 = 0;
    std::unique_ptr<Point3i[]> edge3d(luffSide ? panel->GetLeft3d(n3) : panel->GetRight3d(n3));
    // Only the height is compared, against the last point of the side edge, which is its top: a
    // difference of 99 units is accepted, 100 is not.
    if (!edge3d || n3 < 1 || std::abs(end.z - edge3d[n3 - 1].z) >= kSeamEndTolerance)
        return false;
    int n2 = 0;
    std::unique_ptr<Point2d[]> edge2d(luffSide ? panel->GetLeft2d(n2) : panel->GetRight2d(n2));
    if (!edge2d || n2 < 1)
        return false;
    // The test is made on the sail in 3D, but a mark needs panel coordinates, so the answer is the
    // same corner taken from the developed edge.
    q = edge2d[n2 - 1];
    return true;
}

void CVSPanelSailMold::AddBattenPoints(CSailBatten& batten, int index)
{
    int n = 0;
    std::unique_ptr<Point3i[]> P(batten.GetPoints3d(n, -1.0, true));
    if (!P || n < 1)
        return;
    // The batten's points run from the leech to the luff, so the first one is the leech end.
    const Point3i leechEnd = P[0];
    const Point3i luffEnd = P[n - 1];
    const bool vertical = batten.GetVertBatten();
    const Point3i inner = vertical ? batten.GetInnerEndPointSurface() : Point3i();
    // Unlike reef points, each of these ends is marked once, on the lowest panel that claims it.
    // This matters for an end on a seam, which the panel above could claim as well.
    bool luffMarked = false;
    bool leechMarked = false;
    for (size_t i = 0; i < panels.size(); ++i) {
        const int at = static_cast<int>(i);
        Point2d q;
        // A vertical batten gets its inner end marked in place of a luff end, on each panel that
        // contains it; its leech end is handled like that of other battens.
        if (vertical) {
            if (panels[i].panel->find2d_from_3d_triangle(inner, q))
                marks.push_back({q, VerticalBattenInnerEnd, index, at});
        } else if (!luffMarked && FindBattenEnd(at, luffEnd, true, q)) {
            marks.push_back({q, BattenLuffEnd, index, at});
            luffMarked = true;
        }
        if (!leechMarked && FindBattenEnd(at, leechEnd, false, q)) {
            marks.push_back({q, BattenLeechEnd, index, at});
            leechMarked = true;
        }
    }
}

// Marks are stored in panel coordinates and converted on each query, so they follow a panel when
// its placement changes. The panel index must have been checked by the caller.
Point3i CVSPanelSailMold::MarkLayoutPoint(const MoldMark& m) const
{
    return TruncatedLayout(panels[static_cast<size_t>(m.panel)].ToLayout(m.position.x, m.position.y));
}

// Collects one luff and one leech point for a number and stops once it has both. Until then a
// later mark replaces an earlier one on the same side: luff on panel 1, luff on panel 2, leech on
// panel 2 gives the luff point of panel 2. Callers with a single luff kind pass it twice.
CVSPanelSailMold::MarkScan CVSPanelSailMold::ScanMarks(int number, int luffKind, int luffKind2, int leechKind)
{
    MarkScan scan;
    for (const MoldMark& m : marks) {
        if (scan.luff && scan.leech)
            break;
        if (m.number != number || m.panel < 0 || static_cast<size_t>(m.panel) >= panels.size())
            continue;
        if (m.kind == luffKind || m.kind == luffKind2) {
            scan.luffPt = MarkLayoutPoint(m);
            scan.luff = true;
        } else if (m.kind == leechKind) {
            scan.leechPt = MarkLayoutPoint(m);
            scan.leech = true;
        }
    }
    return scan;
}

bool CVSPanelSailMold::GetReefPoints(int number, double& luffPos, double& leechPos, Point3i& luffPt,
                                     Point3i& leechPt)
{
    if (marks.empty())
        return false;
    const MarkScan scan = ScanMarks(number, ReefLuffPoint, ReefLuffPoint, ReefLeechPoint);
    // Each side found is written even if the other is missing and the result is false; the outputs
    // of a missing side keep their old values.
    if (scan.luff) {
        luffPt = scan.luffPt;
        luffPos = GetLuffPosAt(luffPt) * 100.0;
    }
    if (scan.leech) {
        leechPt = scan.leechPt;
        leechPos = GetLeechPosAt(leechPt) * 100.0;
    }
    return scan.luff && scan.leech;
}

bool CVSPanelSailMold::GetBattenPoints(int index, double& luffPos, double& leechPos)
{
    // A vertical batten's inner end is no luff position.
    const MarkScan scan = ScanMarks(index, BattenLuffEnd, BattenLuffEnd, BattenLeechEnd);
    if (scan.luff)
        luffPos = GetLuffPosAt(scan.luffPt) * 100.0;
    if (scan.leech)
        leechPos = GetLeechPosAt(scan.leechPt) * 100.0;
    return scan.luff && scan.leech;
}

// Accepts a vertical batten's inner end as its luff end, so this can succeed for a batten for
// which the overload giving positions returns false.
bool CVSPanelSailMold::GetBattenPoints(int index, Point3i& luffEnd, Point3i& leechEnd)
{
    const MarkScan scan = ScanMarks(index, BattenLuffEnd, VerticalBattenInnerEnd, BattenLeechEnd);
    if (scan.luff)
        luffEnd = scan.luffPt;
    if (scan.leech)
        leechEnd = scan.leechPt;
    return scan.luff && scan.leech;
}

bool CVSPanelSailMold::GetSpreaderMark(int index, Point3i& p)
{
    for (const MoldMark& m : marks) {
        if (m.kind == SpreaderMark && m.number == index && m.panel >= 0 &&
            static_cast<size_t>(m.panel) < panels.size()) {
            p = MarkLayoutPoint(m);
            return true;
        }
    }
    return false;
}

namespace {

int CountKind(const std::vector<CVSPanelSailMold::MoldMark>& marks, int kind)
{
    int n = 0;
    for (const CVSPanelSailMold::MoldMark& m : marks)
        n += m.kind == kind ? 1 : 0;
    return n;
}

} // namespace

// Counts leech ends because AddBattenPoints adds at most one per batten, vertical or not, whereas
// vertical battens have no luff end and may have several inner marks.
int CVSPanelSailMold::GetNumBattens() { return CountKind(marks, BattenLeechEnd); }

int CVSPanelSailMold::GetNumReefPoints() { return CountKind(marks, ReefLuffPoint); }

int CVSPanelSailMold::GetNumSpreaderMarks() { return CountKind(marks, SpreaderMark); }

void CVSPanelSailMold::AddFiberPoints(std::vector<Point2d>& points, int group, int second)
{
    int n = static_cast<int>(points.size());
    if (n < 2)
        return;
    // Three points with a total length of 500 units are dropped, with 501 they are kept.
    if (n <= kFewFibrePoints && GeomUtil::SumLength(points.data(), n) <= kShortFibreLength)
        return;
    // The helpers take the address of the pointer and of the count, so they can swap the array and
    // change n. It therefore goes to a unique_ptr only after the last of them.
    auto* copy = new Point2d[static_cast<size_t>(n)];
    std::copy(points.begin(), points.end(), copy);
    GeomUtil::RemoveDuplicates(&copy, n);
    GeomUtil::SmoothPath(&copy, n);
    GeomUtil::SmoothPath(&copy, n);
    std::unique_ptr<Point2d[]> owned(copy);
    fibres.push_back({std::vector<Point2d>(copy, copy + n), group, second});
}

void CVSPanelSailMold::DrawFiberGroupToPanels(Point3d** paths, int count, int* counts, int group, int second)
{
    // Without a sail nothing is stored, although the cutting itself uses only the perimeter.
    if (!sail || count <= 0 || !counts || !paths)
        return;
    const std::vector<Point2d> perimeter = GetMoldPerimeter();
    for (int i = 0; i < count; ++i) {
        if (!paths[i] || counts[i] < 1)
            continue;
        std::vector<Point2d> line;
        // Paths arrive as 3D points and are read as (x, z); their y is ignored.
        for (int k = 0; k < counts[i]; ++k)
            line.emplace_back(paths[i][k].x, paths[i][k].z);
        // A path that leaves the perimeter and comes back yields several pieces, each stored as
        // its own fibre with the same group and second.
        for (std::vector<Point2d>& piece : GeomUtil::GetPolylinesCutToPerimeter(line, perimeter))
            AddFiberPoints(piece, group, second);
    }
}

Point3i* CVSPanelSailMold::GetMeshPoints(int nu, int nv)
{
    if (nu < 2 || nv < 2 || footLine.size() < 2 || headLine.size() < 2)
        return nullptr;
    // Resamples a perimeter line to one row of nu points; places the interpolation does not fill
    // become the default point.
    auto resample = [nu](const std::vector<Point2d>& line, Point3i* row) {
        std::vector<Point2d> pts = line;
        int m = nu;
        std::unique_ptr<Point2d[]> out(GeomUtil::Interpolate(pts.data(), static_cast<int>(pts.size()), m));
        for (int j = 0; j < nu; ++j)
            row[j] = out && j < m ? TruncatedLayout(out[j]) : Point3i();
    };
    std::vector<Point3i> grid(static_cast<size_t>(nu) * static_cast<size_t>(nv));
    resample(footLine, grid.data());
    // Rows 0 and nv - 1 are the foot and head lines, and those between are straight from luff to
    // leech at equal height fractions: nv = 5 gives 0.25, 0.5 and 0.75.
    for (int k = 1; k < nv - 1; ++k) {
        const double f = static_cast<double>(k) / (nv - 1);
        const Point3d A(Point3i(GetLuffAt(f)));
        const Point3d B(Point3i(GetLeechAt(f)));
        for (int j = 0; j < nu; ++j)
            grid[static_cast<size_t>(k) * nu + j] = Point3i(GeomUtil::interp(A, B, j, nu));
    }
    resample(headLine, grid.data() + static_cast<size_t>(nv - 1) * nu);
    // The smoothing keeps the size nu by nv. The caller receives the array it returns, while the
    // grid built here ends with this method.
    return GeomUtil::SmoothedQuadMeshHorizonalAndVerticalCurves(grid.data(), nu, nv, false, nu, nv);
}
