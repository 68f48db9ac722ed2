/*
 * Loads a sail mold from a text panel file or an archive and answers where its corners, luff,
 * leech and surface lie. The constructor runs the reader, which turns millimetres into model units
 * (x, depth, height) and shifts the grid and panels so that the first grid point is at height
 * zero. The corner, edge and depth lookups work from the panel list, not from the grid, and depend
 * on its order: foot panel first, head panel last. They also rely on a panel's third edge running
 * against its first, so positions along one count backwards on the other.
 */
#include "output/imports/CDidArevSailMold.h"

#include "geometry/GeomUtil.h"
#include "geometry/StoredVectors.h"
#include "output/imports/detail/StdioTextScanner.h"
#include "platform/Archive.h"
#include "platform/MessageSink.h"

#include <utility>

IMPLEMENT_SERIAL(CDidArevSailMold, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The fgets buffers of the format: the first line, then the lines that name a block.
constexpr std::size_t kFirstLineChars = 14;
constexpr std::size_t kTypeLineChars = 19;
// The shortest point line, "0,0,0": a count needing more than the bytes left is false.
constexpr unsigned long long kMinPointLineBytes = 5;
// A last row collapsed to one point (the head) is spread this far a point in x, so
// that its columns keep a width.
constexpr double kSpreadStep = 1e-5;
// The depth search runs this far (model units) either side of the point.
constexpr double kDepthReach = 500000.0;

// Lets a count be refused before memory is set aside for it: 3 points need at least 15 bytes left.
// Negative counts are ruled out first, as the cast would make them huge.
bool CountFits(const imports::StdioTextScanner& in, long long count)
{
    return count >= 0 && static_cast<unsigned long long>(count) * kMinPointLineBytes <= in.Left();
}

// "%f,%f,%f\n" in millimetres (x, height, depth) to model units (x, depth, height), the
// products in single precision as the format's floats give them.
bool ReadPoint(imports::StdioTextScanner& in, Point3d& p)
{
    float a = 0.0f, b = 0.0f, c = 0.0f;
    if (!(in.Float(a) && in.Literal(',') && in.Float(b) && in.Literal(',') && in.Float(c)))
        return false;
    in.SkipSpace();
    // The second and third numbers change places: the line "1,2,3" becomes (100, 300, 200), so z
    // is the height from here on.
    p = Point3d(100.0f * a, 100.0f * c, 100.0f * b);
    return true;
}

// All or nothing: out changes only when n points were read in full. A count of zero succeeds and
// leaves it empty.
bool ReadPoints(imports::StdioTextScanner& in, int n, std::vector<Point3d>& out)
{
    if (!CountFits(in, n))
        return false;
    std::vector<Point3d> points(static_cast<size_t>(n));
    for (Point3d& p : points)
        if (!ReadPoint(in, p))
            return false;
    out = std::move(points);
    return true;
}

bool ReadCountLine(imports::StdioTextScanner& in, int& n)
{
    if (!in.Int(n))
        return false;
    in.SkipSpace();
    return true;
}

void ShiftHeights(std::vector<Point3d>& points, double z0)
{
    for (Point3d& p : points)
        p.z -= z0;
}

} // namespace

CDidArevSailMold::CDidArevSailMold() : CSailMold(mold_imported) {}

CDidArevSailMold::CDidArevSailMold(CString fileName, CSailCuttingPattern* pattern)
    : CSailMold(mold_imported), m_fileName(std::move(fileName))
{
    if (!read_pan_data())
        MessageBoxA(nullptr, m_readError, nullptr, MB_ICONERROR);
    m_pattern = pattern;
}

CDidArevSailMold::~CDidArevSailMold() = default;

bool CDidArevSailMold::read_pan_data()
{
    imports::StdioTextScanner in;
    const auto fail = [this](const char* what) {
        m_readError.Format("%s: %s", m_fileName.GetString(), what);
        return false;
    };
    if (!in.Load(m_fileName.str()))
        return fail("the panel data file cannot be opened");
    in.Line(kFirstLineChars);
    int u = 0, v = 0;
    // The two numbers are intervals, so 9 and 19 mean 10 columns by 20 rows, 200 points. The
    // product is checked in 64 bits before it is formed as an int below. With neither number
    // negative, the grid holds at least one point, which front() needs.
    if (!ReadCountLine(in, u) || !ReadCountLine(in, v) || u < 0 || v < 0 ||
        !CountFits(in, (static_cast<long long>(u) + 1) * (static_cast<long long>(v) + 1)))
        return fail("the grid size is missing or larger than the file");
    std::vector<Point3d> grid;
    if (!ReadPoints(in, (u + 1) * (v + 1), grid))
        return fail("the grid ends early");
    // Taken before the shift, which sets the first point's height to zero. The panel edges and the
    // detail and batten points below must lose the same amount to stay in line with the grid.
    const double z0 = grid.front().z;
    ShiftHeights(grid, z0);
    const size_t columns = static_cast<size_t>(u) + 1;
    const size_t lastRow = grid.size() - columns;
    // Only the row's two end points are compared. In a collapsed row of 10 the columns move by
    // 0.00001 up to 0.0001 in x.
    if (grid[lastRow].x == grid.back().x)
        for (size_t j = 0; j < columns; ++j)
            grid[lastRow + j].x += static_cast<double>(j + 1) * kSpreadStep;
    // The grid and its two counts are set together once the points are in. A failed grid leaves
    // the default 10 by 20 with no points, which DrawGL tests for.
    m_grid = std::move(grid);
    m_columns = u + 1;
    m_rows = v + 1;

    int m = 0;
    std::vector<Point3d> extra;
    if (!in.Int(m) || !ReadPoints(in, m, extra))
        return fail("the extra points are missing or fewer than their count");
    m_extraPoints = std::move(extra);
    in.Line(kTypeLineChars);

    std::string line;
    // The first character of a line picks the block; a line starting with anything else, or an
    // empty one, is passed over.
    while (in.Line(kTypeLineChars, &line)) {
        const char kind = line.empty() ? '\0' : line[0];
        if (kind == 'P') {
            PanelRecord panel;
            int number = 0;
            if (!ReadCountLine(in, number))
                return fail("a panel block ends early");
            for (std::vector<Point3d>& edge : panel.edges) {
                int n = 0;
                if (!ReadCountLine(in, n) || !ReadPoints(in, n, edge))
                    return fail("a panel block ends early");
                ShiftHeights(edge, z0);
            }
            // Added once its four edges are in, so a fault halfway leaves no partial panel in the
            // list.
            m_panels.push_back(std::move(panel));
        } else if (kind == 'e' || kind == 'i' || kind == 'o') {
            // 'i' and 'o' both go to the batten list in file order; drawing takes that list two by
            // two as batten ends, so the order matters.
            Point3d p;
            if (!ReadPoint(in, p))
                return fail("a detail or batten point is incomplete");
            p.z -= z0;
            (kind == 'e' ? m_detailPoints : m_battenPoints).push_back(p);
        }
    }
    return true;
}

// Writing and reading must keep the same field order. The pattern pointer is not stored, so a mold
// built empty and then loaded needs SetPattern before DevelopPanels does anything.
void CDidArevSailMold::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CDidArevSailMold));
    if (ar.IsStoring()) {
        ar << m_fileName;
        storedvectors::Write(ar, m_grid);
        ar << m_columns << m_rows;
        storedvectors::Write(ar, m_extraPoints);
        ar << static_cast<int>(m_panels.size());
        for (const PanelRecord& panel : m_panels)
            for (const std::vector<Point3d>& edge : panel.edges)
                storedvectors::Write(ar, edge);
        storedvectors::Write(ar, m_battenPoints);
        storedvectors::Write(ar, m_detailPoints);
        return;
    }
    ar.GetObjectSchema(); // every schema stores the same fields
    CString fileName;
    std::vector<Point3d> grid, extra, battens, details;
    int columns = 0, rows = 0;
    ar >> fileName;
    storedvectors::ReadAppend(ar, grid);
    ar >> columns >> rows;
    storedvectors::ReadAppend(ar, extra);
    // A panel holds four counts at least.
    const int count = platform::ReadStoredCount(ar, 4 * sizeof(int));
    std::vector<PanelRecord> panels(static_cast<size_t>(count));
    for (PanelRecord& panel : panels)
        for (std::vector<Point3d>& edge : panel.edges)
            storedvectors::ReadAppend(ar, edge);
    storedvectors::ReadAppend(ar, battens);
    storedvectors::ReadAppend(ar, details);
    m_fileName = fileName;
    m_grid = std::move(grid);
    m_columns = columns;
    m_rows = rows;
    m_extraPoints = std::move(extra);
    m_panels = std::move(panels);
    m_battenPoints = std::move(battens);
    m_detailPoints = std::move(details);
}

Point3d CDidArevSailMold::GetHeadFwd()
{
    if (m_panels.empty() || m_panels.back().edges[0].empty())
        return Point3d();
    return m_panels.back().edges[0].front();
}

Point3d CDidArevSailMold::GetHeadAft()
{
    if (m_panels.empty() || m_panels.back().edges[0].empty())
        return Point3d();
    return m_panels.back().edges[0].back();
}

// The third edge runs against the first, so its last point lies at the luff and its first at the
// leech; that is why the tack is read from the back and the clew from the front.
Point3d CDidArevSailMold::GetTack()
{
    if (m_panels.empty() || m_panels.front().edges[2].empty())
        return Point3d();
    return m_panels.front().edges[2].back();
}

Point3d CDidArevSailMold::GetClew()
{
    if (m_panels.empty() || m_panels.front().edges[2].empty())
        return Point3d();
    return m_panels.front().edges[2].front();
}

// p supplies the height and receives all three coordinates of the chord point. With a chord from
// (0,0,0) to (100,0,1000), a p at height 500 becomes (50,0,500).
bool CDidArevSailMold::ChordAt(Point3d& p, bool luff)
{
    for (const PanelRecord& panel : m_panels) {
        const std::vector<Point3d>& first = panel.edges[0];
        const std::vector<Point3d>& third = panel.edges[2];
        if (first.empty() || third.empty())
            continue;
        // Luff: the first edge's first point above the third edge's last; leech: the
        // third edge's first point below the first edge's last.
        const Point3d& lower = luff ? third.back() : third.front();
        const Point3d& upper = luff ? first.front() : first.back();
        // Both ends count, so a height shared by two panels goes to the earlier one. Written as a
        // negation, the test also skips a panel when a height is not a number.
        if (!(lower.z <= p.z && p.z <= upper.z))
            continue;
        Point3d hit;
        if (GeomUtil::LinePlaneIntersect(lower, upper, p, Point3d(0.0, 0.0, 1.0), hit)) {
            p = hit;
            return true;
        }
    }
    return false;
}

void CDidArevSailMold::GetLuffAt(Point3d& p) { ChordAt(p, true); }

void CDidArevSailMold::GetLeechAt(Point3d& p) { ChordAt(p, false); }

Point3d CDidArevSailMold::GetLuffAt(double t)
{
    const Point3d tack = GetTack();
    Point3d p = tack + (GetHeadFwd() - tack) * t;
    ChordAt(p, true);
    return p;
}

Point3d CDidArevSailMold::GetLeechAt(double t)
{
    const Point3d clew = GetClew();
    Point3d p = clew + (GetHeadAft() - clew) * t;
    ChordAt(p, false);
    return p;
}

double CDidArevSailMold::GetLuffLength()
{
    double length = 0.0;
    for (const PanelRecord& panel : m_panels)
        if (!panel.edges[0].empty() && !panel.edges[2].empty())
            length += (panel.edges[0].back() - panel.edges[2].front()).norm();
    return length;
}

double CDidArevSailMold::GetFootLength()
{
    if (m_panels.empty())
        return 1.0;
    std::vector<Point3d> foot = m_panels.front().edges[2];
    return GeomUtil::SumLength(foot.data(), static_cast<int>(foot.size()));
}

// Treats a panel as a strip of triangles between its long sides and looks at it along the depth
// axis, testing x and z only. On a hit p.y alone is written.
bool CDidArevSailMold::ComputeOffset(Point3d& p)
{
    const Point2d flat(p.x, p.z);
    const auto xz = [](const Point3d& q) { return Point2d(q.x, q.z); };
    for (const PanelRecord& panel : m_panels) {
        const std::vector<Point3d>& f = panel.edges[0];
        const std::vector<Point3d>& t = panel.edges[2];
        // The long sides should match point for point; where a file's do not, only
        // the shorter side's stations pair up.
        const size_t n = std::min(f.size(), t.size());
        bool hit = false;
        double depth = p.y;
        // Written as i + 1 < n because n - 1 would wrap round to a huge number when a side is
        // empty.
        for (size_t i = 0; i + 1 < n; ++i) {
            const Point3d* triangle = nullptr;
            // Station i of the first side faces station n - 1 - i of the third. With n = 4 and i =
            // 0 the triangles are f0, f1, t3 and f1, t3, t2, the two halves of one quad.
            const Point3d upper[3] = {f[i], f[i + 1], t[n - 1 - i]};
            const Point3d lower[3] = {f[i + 1], t[n - 1 - i], t[n - 2 - i]};
            if (GeomUtil::TriangleInsideTest(xz(upper[0]), xz(upper[1]), xz(upper[2]), flat, 0.0))
                triangle = upper;
            else if (GeomUtil::TriangleInsideTest(xz(lower[0]), xz(lower[1]), xz(lower[2]), flat, 0.0))
                triangle = lower;
            if (triangle == nullptr)
                continue;
            hit = true;
            const Point3d normal = (triangle[1] - triangle[0]).cross_prod(triangle[2] - triangle[0]);
            Point3d at;
            depth = GeomUtil::LinePlaneIntersect(Point3d(p.x, p.y + kDepthReach, p.z),
                                                 Point3d(p.x, p.y - kDepthReach, p.z), triangle[0], normal, at)
                        ? at.y
                        : 0.0;
        }
        if (hit) {
            p.y = depth;
            return true;
        }
    }
    return false;
}
