// A picture laid on the curved sail: its centre found on the surface and in the
// developed enclosing panel, a rectangular grid spanned over the flat panel around it
// and mapped back onto the sail, extended over the surface where it runs off the panel,
// and a second grid behind the first.
#include "sail/details/CSailImage.h"

#include "cutting/panels/ImagePanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/detail/PictureGrid.h"

#include <cmath>

namespace {

using picturegrid::IsMissing;
using picturegrid::kMissingNode;

// One grid node about every 20 mm: a node per 10 mm of half-extent.
constexpr int kNodeSpacing = 1000;
// The back grid lies 20 mm behind the front one.
constexpr double kBackOffset = 2000.0;
// The refinement of the centre stops within 0.1 mm, or after ten steps.
constexpr double kCentreTolerance = 10.0;
constexpr int kCentreRounds = 10;
// The probes either side of a panel point that measure the sail's stretch about it.
constexpr double kProbe = 100.0;
// The rounds that smooth the extension directions of neighbouring lines.
constexpr int kSmoothRounds = 5;

double Distance(const Point3i& a, const Point3i& b)
{
    return (Point3d(a) - Point3d(b)).norm();
}

Point3d UnitOrZero(const Point3d& v)
{
    const double len = v.norm();
    return len > 0.0 ? v / len : Point3d(0.0, 0.0, 0.0);
}

} // namespace

Point3i* CSailImage::GetGrid(int& columns, int& rows, bool back, CBasicSail* sail)
{
    if (m_dirty)
        genAll(sail);
    columns = m_columns;
    rows = m_rows;
    std::vector<Point3i>& grid = back ? m_backGrid : m_frontGrid;
    return grid.empty() ? nullptr : grid.data();
}

void CSailImage::genAll(CBasicSail* sail)
{
    if (sail == nullptr)
        sail = m_sail;
    if (sail == nullptr)
        return;
    // The cross cut and the lengths are read from the built sail.
    sail->GetSurface(0);
    Point3i centre;
    if (!DerivedCentre(sail, centre))
        return;
    sail->GetSurface(0).GetOffset(centre);
    m_centre = centre;
    genEnclosingPanel(sail);
    ImagePanel2d* panel = m_translationPanel.get();
    if (panel == nullptr)
        return;

    // The centre on the panel, by ever rougher means.
    Point2d d;
    if (!panel->find2d_from_3d_triangle(m_centre, d, 0.001) && !panel->find2d_from_3d_left_simple(m_centre, d) &&
        !panel->find2d_from_3d_right_simple(m_centre, d)) {
        const Point3i forward(m_centre.x - 100, m_centre.y, m_centre.z);
        if (panel->find2d_from_3d_triangle(forward, d, 0.01))
            m_centre = forward;
        else if (!panel->find2d_from_3d_triangle(m_centre, d, 0.01))
            d = panel->GetCentre2d();
    }

    // Walk the panel point towards the one whose sail point is the centre.
    double gap = Distance(ReProjectPoint(d, panel, sail), m_centre);
    Point2d best = d;
    double bestGap = gap;
    bool stepped = true;
    for (int round = 0; round < kCentreRounds && gap > kCentreTolerance && stepped; ++round) {
        double dx = 0.0;
        double dy = 0.0;
        GetFindCentrePointDeltas(m_centre, d, panel, sail, dx, dy, gap);
        if (gap < bestGap) {
            bestGap = gap;
            best = d;
        }
        d = d + Point2d(dx, dy);
        stepped = dx != 0.0 || dy != 0.0;
    }

    genGeometry(best, sail);
    m_dirty = false;
}

Point3i CSailImage::ReProjectPoint(Point2d d, ImagePanel2d* panel, CBasicSail* sail)
{
    Point3i p;
    Point3i triangle;
    if (!panel->find3d_from_2d_triangle(d, p, triangle))
        return Point3i();
    GetOffset(sail, p);
    return p;
}

void CSailImage::GetFindCentrePointDeltas(Point3i target, Point2d d, ImagePanel2d* panel, CBasicSail* sail,
                                          double& dx, double& dy, double& distance)
{
    const Point3d q(ReProjectPoint(d, panel, sail));
    distance = (Point3d(target) - q).norm();
    const Point3d alongX = Point3d(ReProjectPoint(d + Point2d(kProbe, 0.0), panel, sail)) -
                           Point3d(ReProjectPoint(d - Point2d(kProbe, 0.0), panel, sail));
    const Point3d alongY = Point3d(ReProjectPoint(d + Point2d(0.0, kProbe), panel, sail)) -
                           Point3d(ReProjectPoint(d - Point2d(0.0, kProbe), panel, sail));
    const double sx = alongX.norm() / (2.0 * kProbe);
    const double sy = alongY.norm() / (2.0 * kProbe);
    const Point3d v = Point3d(target) - q;
    dx = sx > 0.0 ? v.dot(UnitOrZero(alongX)) / sx : 0.0;
    dy = sy > 0.0 ? v.dot(UnitOrZero(alongY)) / sy : 0.0;
}

void CSailImage::genGeometry(Point2d centre, CBasicSail* sail)
{
    // A picture without extent has no grid; an old one must not stand in for it.
    if (m_widthAbs <= 0 || m_heightAbs <= 0) {
        m_frontGrid.clear();
        m_backGrid.clear();
        m_extensionFlags.clear();
        m_rows = 0;
        m_columns = 0;
        return;
    }
    GenGrid(centre, sail);
}

void CSailImage::GenGrid(Point2d centre, CBasicSail* sail)
{
    m_columns = std::max(2, m_widthAbs / kNodeSpacing);
    m_rows = std::max(2, m_heightAbs / kNodeSpacing);
    const size_t count = static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns);
    // Every node starts missing; the back grid is then never left unfilled.
    m_frontGrid.assign(count, kMissingNode);
    m_backGrid.assign(count, kMissingNode);
    m_extensionFlags.assign(count, 0);
    ImagePanel2d* panel = m_translationPanel.get();
    if (panel == nullptr)
        return;

    // The steps are whole model units, as the node counts divide the extents.
    const long long columnStep = 2LL * m_widthAbs / (m_columns - 1);
    const long long rowStep = 2LL * m_heightAbs / (m_rows - 1);
    Point2d U(static_cast<double>(columnStep), 0.0);
    Point2d V(0.0, static_cast<double>(rowStep));
    Point2d half(m_widthAbs, m_heightAbs);
    if (m_panelAlignmentAngle != 0.0) {
        U = U.rotate(m_panelAlignmentAngle);
        V = V.rotate(m_panelAlignmentAngle);
        half = half.rotate(m_panelAlignmentAngle);
    }
    const Point2d origin = centre - half;

    bool hit = false;
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_columns; ++j) {
            Point3i p;
            Point3i triangle;
            if (panel->find3d_from_2d_triangle(origin + U * j + V * i, p, triangle)) {
                Node(m_frontGrid, i, j) = p;
                hit = true;
            }
        }
    if (!hit)
        return;

    for (Point3i& p : m_frontGrid)
        if (!IsMissing(p))
            GetOffset(sail, p); // a node that will not move keeps its mapped place

    const Point3i head = sail->GetHead(false, MAST_MAX_BEND);
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = sail->GetClew();
    const double pictureArea = (2.0 * m_widthAbs) * (2.0 * m_heightAbs);
    const double sailBox = static_cast<double>(head.z - tack.z) * (clew.x - tack.x);
    if (pictureArea <= sailBox && DoLeftRightGridExtensionsFirst()) {
        FixGridLeft();
        FixGridRight();
        FixGridTop();
        FixGridFoot();
    } else {
        FixGridTop();
        FixGridFoot();
        FixGridLeft();
        FixGridRight();
    }
    BuildBackGrid();
}

void CSailImage::BuildBackGrid()
{
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_columns; ++j) {
            const Point3i& P = Node(m_frontGrid, i, j);
            const Point3i& up = Node(m_frontGrid, i + 1 < m_rows ? i + 1 : i - 1, j);
            const Point3i& aside = Node(m_frontGrid, i, j + 1 < m_columns ? j + 1 : j - 1);
            Point3i& back = Node(m_backGrid, i, j);
            // A node with a missing neighbour has no normal: its back node is missing.
            back = kMissingNode;
            if (IsMissing(P) || IsMissing(up) || IsMissing(aside))
                continue;
            const Point3d a = i + 1 < m_rows ? Point3d(P) - Point3d(up) : Point3d(up) - Point3d(P);
            const Point3d b = j + 1 < m_columns ? Point3d(P) - Point3d(aside) : Point3d(aside) - Point3d(P);
            const Point3d n = a.cross_prod(b);
            if (!(n.norm() > 0.0))
                continue;
            back = Point3i(Point3d(P) - n * (kBackOffset / n.norm()));
        }
}

bool CSailImage::DoLeftRightGridExtensionsFirst()
{
    const int rowLimit = static_cast<int>(m_columns / 10.0);
    const int columnLimit = static_cast<int>(m_rows / 10.0);
    int rowsCut = 0;
    for (int i = 0; i < m_rows; ++i) {
        int present = 0;
        for (int j = 0; j < m_columns; ++j)
            present += IsMissing(Node(m_frontGrid, i, j)) ? 0 : 1;
        if (present > rowLimit && present < m_columns)
            ++rowsCut;
    }
    int columnsCut = 0;
    for (int j = 0; j < m_columns; ++j) {
        int present = 0;
        for (int i = 0; i < m_rows; ++i)
            present += IsMissing(Node(m_frontGrid, i, j)) ? 0 : 1;
        if (present > columnLimit && present < m_rows)
            ++columnsCut;
    }
    return columnsCut < rowsCut;
}

bool CSailImage::FixGridFoot()
{
    return FixGridSide(GridSide::Foot);
}

bool CSailImage::FixGridTop()
{
    return FixGridSide(GridSide::Top);
}

bool CSailImage::FixGridLeft()
{
    return FixGridSide(GridSide::Left);
}

bool CSailImage::FixGridRight()
{
    return FixGridSide(GridSide::Right);
}

// Each line (a column for foot and top, a row for left and right) is scanned outward
// from the grid's inside; a gap is a missing node N beside two present nodes P1
// (next to N) and P2 (beyond P1). The foot keeps its smoothed direction all the way;
// the other sides follow the direction of their last step.
bool CSailImage::FixGridSide(GridSide side)
{
    if (m_sail == nullptr || m_frontGrid.empty())
        return false;
    const bool alongColumns = side == GridSide::Foot || side == GridSide::Top;
    const bool outwardDown = side == GridSide::Foot || side == GridSide::Left;
    const int lines = alongColumns ? m_columns : m_rows;
    const int length = alongColumns ? m_rows : m_columns;
    const int step = alongColumns ? 2 * m_heightAbs / (m_rows - 1) : 2 * m_widthAbs / (m_columns - 1);
    const int dir = outwardDown ? -1 : 1;
    const int first = outwardDown ? length - 3 : 2;
    const auto index = [&](int line, int k) {
        return static_cast<size_t>(alongColumns ? line * m_rows + k : k * m_rows + line);
    };
    const auto inRange = [&](int k) { return k >= 0 && k < length; };
    const auto isGap = [&](int line, int k) {
        return IsMissing(m_frontGrid[index(line, k)]) && !IsMissing(m_frontGrid[index(line, k - dir)]) &&
               !IsMissing(m_frontGrid[index(line, k - 2 * dir)]);
    };
    const bool checkExtension = side != GridSide::Foot;

    std::vector<Point3i> directions(static_cast<size_t>(lines));
    for (int line = 0; line < lines; ++line)
        for (int k = first; inRange(k); k += dir)
            if (isGap(line, k)) {
                Point3i d = m_frontGrid[index(line, k - dir)] - m_frontGrid[index(line, k - 2 * dir)];
                d.y = 0;
                directions[static_cast<size_t>(line)] = d;
                break;
            }
    GeomUtil::SmoothVectors(directions.data(), lines, kSmoothRounds);

    SailSurface& surface = m_sail->GetSurface(0);
    SailSurface::ProjectPointData record;
    for (int line = 0; line < lines; ++line) {
        Point3d direction(directions[static_cast<size_t>(line)]);
        if (direction.norm() == 0.0)
            continue;
        for (int k = first; inRange(k); k += dir) {
            if (!isGap(line, k))
                continue;
            const size_t p1 = index(line, k - dir);
            if (checkExtension && m_extensionFlags[p1] != 0)
                continue;
            Point3i& N = m_frontGrid[index(line, k)];
            const Point3i from = m_frontGrid[p1];
            surface.ProjectSegment(from, direction, step, N, record);
            if (!record.valid) {
                N = Point3i(Point3d(record.projected[0], record.projected[1], record.projected[2]));
                m_extensionFlags[index(line, k)] = 1;
                break;
            }
            if (side != GridSide::Foot)
                direction = Point3d(N) - Point3d(from);
            // A step that went nowhere shows no way on.
            if (direction.norm() == 0.0)
                break;
        }
    }
    return false;
}
