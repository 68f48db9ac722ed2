// The packaged mold's construction from a 3DM model, its copies and simple queries.
#include "molds/CTarnelMold.h"
#include "molds/detail/TarnelPolylines.h"

#include "exchange/Filehandler_3dm.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/BezierChainD.h"

#include <algorithm>

// Builds the packaged mold from a 3DM reader and answers its simple queries. The sections are
// sorted by height and resampled first across and then upwards into a regular grid, while edges,
// battens, slides, seams, patches and fibre paths are stored beside it. A gaff mainsail has its
// tilted sections replaced before the grid is made, and its head, luff and leech reshaped at the
// end. The corner queries read the finished grid, except that the forward head of a gaff mainsail
// is its throat.
CRuntimeClass CTarnelMold::classCTarnelMold = {"CTarnelMold", sizeof(CTarnelMold), 0xFFFF, nullptr,
                                               RUNTIME_CLASS(CObject)};

CRuntimeClass* CTarnelMold::GetRuntimeClass() const { return RUNTIME_CLASS(CTarnelMold); }

namespace {

// Takes the point at index size / 2: the third of five, the second of two. The section must not be
// empty.
double MiddleHeight(const CTarnelMold::Polyline& section) { return section[section.size() / 2].z; }

// Lowest middle point first; sections of equal middle height keep their model order.
void SortByMiddleHeight(std::vector<CTarnelMold::Polyline>& sections)
{
    std::stable_sort(sections.begin(), sections.end(),
                     [](const auto& a, const auto& b) { return MiddleHeight(a) < MiddleHeight(b); });
}

// The member pointer lets one function read any of the four edges. The array from the reader is
// freed here, and a null one becomes an empty polyline.
CTarnelMold::Polyline EdgeFrom(Filehandler_3dm* reader, Point3d* (Filehandler_3dm::*get)(int&) const)
{
    int n = 0;
    std::unique_ptr<Point3d[]> pts((reader->*get)(n));
    if (!pts)
        return {};
    return CTarnelMold::Polyline(pts.get(), pts.get() + n);
}

// Cuts the line with the horizontal plane at the height of the given point.
Point3d PlaneCrossing(CTarnelMold::Polyline& line, Point3d at)
{
    Point3d hit;
    GeomUtil::PolylinePlaneIntersect(line.data(), static_cast<int>(line.size()), at, Point3d(0, 0, 1), hit);
    return hit;
}

// The end of a polyline with the larger height: the first only when strictly higher.
Point3d HigherEnd(const CTarnelMold::Polyline& line)
{
    return line.front().z > line.back().z ? line.front() : line.back();
}

} // namespace

// The reef heights are fractions held to 0..1, so 1.2 becomes 1. The half counts 5 and 10 give a
// grid of 11 columns by 21 rows.
CTarnelMold::CTarnelMold(Filehandler_3dm* reader, std::map<int, FiberPathData> fibreGroups, Point3d reference,
                         SailType type, double reefLuffHeight, double reefLeechHeight, bool trimPaths)
    : m_type(type), m_reader(reader), m_trimPaths(trimPaths), m_fibreGroups(std::move(fibreGroups)),
      m_reefLuffHeight(std::clamp(reefLuffHeight, 0.0, 1.0)),
      m_reefLeechHeight(std::clamp(reefLeechHeight, 0.0, 1.0))
{
    InitialiseData(reader, reference, 5, 10);
}

// Copies share nothing; the fibre work data starts with no group selected.
CTarnelMold::CTarnelMold(const CTarnelMold& other) = default;
// Vectors and maps are duplicated, but m_reader is the same pointer in both molds. FibreWork
// clears itself instead of copying, because its tables hold pointers to the points of one mold.
CTarnelMold& CTarnelMold::operator=(const CTarnelMold& other) = default;
// Defined here because m_verticals needs the full BezierChainD. The reader is not deleted; it
// stays the caller's.
CTarnelMold::~CTarnelMold() = default;

void CTarnelMold::InitialiseData(Filehandler_3dm* reader, Point3d reference, int halfColumns, int halfRows)
{
    std::vector<Polyline> sections;
    if (reader)
        sections = reader->GetPointsOnMouldCurve();
    // A section of one point cannot be resampled: it is dropped like an empty one.
    std::erase_if(sections, [](const Polyline& s) { return s.size() < 2; });
    m_reference = reference;
    // The order of the sections becomes the order of the grid rows, so row 0 must be the lowest.
    SortByMiddleHeight(sections);

    Polyline readerHead;
    Polyline readerLeech;
    if (reader) {
        readerHead = EdgeFrom(reader, &Filehandler_3dm::GetHeadCurve);
        readerLeech = EdgeFrom(reader, &Filehandler_3dm::GetLeechCurve);
    }
    // Each section whose ends differ by more than 0.01 in height is replaced by a level line from
    // head to leech, 0.02 below its higher end: ends at 8.00 and 9.50 give a cut at 9.48. The
    // leech point takes the place of the higher end, which keeps the section's direction.
    if (m_type == GaffMainsail) {
        bool rebuilt = false;
        for (Polyline& s : sections) {
            if (std::abs(s.back().z - s.front().z) <= 0.01)
                continue;
            const bool lastHigher = s.back().z > s.front().z;
            Point3d at = lastHigher ? s.back() : s.front();
            at.z -= 0.02;
            const Point3d head = PlaneCrossing(readerHead, at);
            const Point3d leech = PlaneCrossing(readerLeech, at);
            s = lastHigher ? Polyline{head, leech} : Polyline{leech, head};
            rebuilt = true;
        }
        // The replaced sections have new middle heights, so the earlier order may no longer hold.
        if (rebuilt)
            SortByMiddleHeight(sections);
    }

    // Clearing first means that fewer than two sections leave an empty grid with zero counts.
    m_grid.clear();
    m_columns = 0;
    m_rows = 0;
    if (sections.size() >= 2) {
        // Twice the half count plus one is odd, so there is a middle column and a middle row.
        const int columns = 2 * halfColumns + 1;
        const int rows = 2 * halfRows + 1;
        std::vector<Polyline> resampled;
        resampled.reserve(sections.size());
        for (const Polyline& s : sections) {
            // A two-point section is filled between its ends by interp; longer ones go through
            // Resample. Either way each section has the same number of points, which the column
            // pass relies on.
            if (s.size() == 2) {
                Polyline even(static_cast<size_t>(columns));
                for (int c = 0; c < columns; ++c)
                    even[static_cast<size_t>(c)] = GeomUtil::interp(s[0], s[1], c, columns);
                resampled.push_back(std::move(even));
            } else {
                resampled.push_back(tarnelpolylines::Resample(s, columns));
            }
        }
        m_grid.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), Point3d());
        // The second pass joins the points of equal index from all sections, lowest first, and
        // resamples that line to the row count.
        for (int c = 0; c < columns; ++c) {
            Polyline column;
            column.reserve(resampled.size());
            for (const Polyline& s : resampled)
                column.push_back(s[static_cast<size_t>(c)]);
            const Polyline out = tarnelpolylines::Resample(column, rows);
            for (int r = 0; r < rows; ++r)
                m_grid[static_cast<size_t>(r * columns + c)] = out[static_cast<size_t>(r)];
        }
        m_columns = columns;
        m_rows = rows;
    }

    m_leech.clear();
    m_luff.clear();
    m_head.clear();
    m_foot.clear();
    if (reader) {
        m_leech = readerLeech;
        m_luff = EdgeFrom(reader, &Filehandler_3dm::GetLuffCurve);
        m_head = readerHead;
        m_foot = EdgeFrom(reader, &Filehandler_3dm::GetFootCurve);
        m_battens = reader->GetPointsOnBattens();
        m_slides = reader->GetPointsOnSlides();
    }
    // One default point per batten keeps the two lists the same length until SetBattenData
    // replaces the data.
    m_battenData.assign(m_battens.size(), Point3d());

    m_fibrePaths.clear();
    const double footLength = tarnelpolylines::Length(m_foot);
    for (auto& [key, group] : m_fibreGroups) {
        // Both ends are lengthened along their end segments: a segment of 0.1 and a foot of 5 add
        // 0.5. The paths in m_fibreGroups are changed themselves, and the copies stored below
        // include the new ends.
        if (m_trimPaths) {
            for (Polyline& path : group.paths) {
                if (path.size() < 2)
                    continue;
                // The foot length scales the end segment as a plain factor.
                const Point3d first = path[0] + (path[0] - path[1]) * footLength;
                // Both new ends are worked out before the insert, which shifts the indices.
                const size_t n = path.size();
                const Point3d last = path[n - 1] + (path[n - 1] - path[n - 2]) * footLength;
                path.insert(path.begin(), first);
                path.push_back(last);
            }
        }
        // Entries follow the ascending group keys, and a group without paths still gets one, so
        // positions match the map's order.
        m_fibrePaths.push_back(group.paths);
    }

    if (reader) {
        std::vector<CString> names;
        std::vector<Polyline> seams = reader->GetPointsPanels(names);
        // Names and curves pair by index up to the shorter list; a repeated name keeps its last
        // curve.
        for (size_t i = 0; i < seams.size() && i < names.size(); ++i)
            m_seams[names[i]] = std::move(seams[i]);
        // The list is reused, so the seam names must go before the patch names are read.
        names.clear();
        std::vector<Polyline> patches = reader->GetPointsPatches(names);
        for (size_t i = 0; i < patches.size() && i < names.size(); ++i)
            m_patches[names[i]] = std::move(patches[i]);
    }

    if (m_type == GaffMainsail && !m_head.empty()) {
        // The throat must be taken from the head curve before that is joined to the luff and
        // cleared.
        m_throat = m_head.back().y > m_head.front().y ? m_head.front() : m_head.back();
        m_luff.insert(m_luff.end(), m_head.begin(), m_head.end());
        m_head.clear();
        // The joined luff ends with the old head's last point, and the cut lies 0.02 below it for
        // luff and leech alike.
        const double cut = m_luff.back().z - 0.02;
        m_luff = tarnelpolylines::StripAbove(m_luff, cut);
        m_leech = tarnelpolylines::StripAbove(m_leech, cut);
        // The new head runs from the top of the cut luff to the top of the cut leech; an edge left
        // empty adds no point.
        if (!m_luff.empty())
            m_head.push_back(HigherEnd(m_luff));
        if (!m_leech.empty())
            m_head.push_back(HigherEnd(m_leech));
    }
}

Point3d* CTarnelMold::getData() const { return newarray::Copy(m_grid); }

std::vector<CTarnelMold::Polyline> CTarnelMold::GetPatches() const
{
    // The flag is applied on reading, so switching it needs no rebuild.
    return m_includePatches ? m_patchList : std::vector<Polyline>();
}

std::vector<CTarnelMold::Polyline> CTarnelMold::GetBattens() const
{
    return m_includeBattens ? m_battens : std::vector<Polyline>();
}

std::vector<Point3d> CTarnelMold::GetBattenData() const
{
    return m_includeBattens ? m_battenData : std::vector<Point3d>();
}

bool CTarnelMold::GetIsReefedSail() const
{
    // A gaff mainsail answers false even with reef heights set.
    return m_type == Mainsail && (m_reefLuffHeight > 0.0 || m_reefLeechHeight > 0.0);
}

Point3d CTarnelMold::GridAt(int row, int column) const
{
    // This test must come first: with an empty grid GetClew passes column -1 and TopLuff row -1.
    // Otherwise row and column must be in range, as nothing else checks them.
    if (m_grid.empty())
        return Point3d();
    return m_grid[static_cast<size_t>(row * m_columns + column)];
}

// Row 0 is the lowest section and column 0 the first point of each, so the corners depend on
// sections running from luff to leech.
Point3d CTarnelMold::GetTack() const { return GridAt(0, 0); }
Point3d CTarnelMold::GetClew() const { return GridAt(0, m_columns - 1); }
Point3d CTarnelMold::TopLuff() const { return GridAt(m_rows - 1, 0); }
Point3d CTarnelMold::GetHeadFwd() const { return m_type == GaffMainsail ? m_throat : TopLuff(); }
Point3d CTarnelMold::GetHeadAft() const { return GridAt(m_rows - 1, m_columns - 1); }
