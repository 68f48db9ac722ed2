// Sails that cannot be analysed together: two lattices that pass through each other,
// or a leech on the wrong side of the sail it overlaps (where two sails overlap, the
// forward one lies to leeward of the one behind it). Either leaves
// cells of one sail in the other's pressure field where no flow can go, and the
// solution then answers with forces of any size and sign (a main driving backwards
// behind a genoa whose lower leech pokes through it), which no lattice size mends.
#include "analysis/aero/AeroMultiSail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A leech node counts as over the other sail when it lies within this share of that
// sail's chord at the cell beneath it: further off, the two are apart, not overlapping.
constexpr double kOverlapChordShare = 0.25;

struct Box {
    Point3d lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
               std::numeric_limits<double>::infinity()};
    Point3d hi{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
               -std::numeric_limits<double>::infinity()};

    void Add(const Point3d& p)
    {
        lo = Point3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Point3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    bool Meets(const Point3d& a, const Point3d& b, double margin) const
    {
        return std::max(a.x, b.x) >= lo.x - margin && std::min(a.x, b.x) <= hi.x + margin &&
               std::max(a.y, b.y) >= lo.y - margin && std::min(a.y, b.y) <= hi.y + margin &&
               std::max(a.z, b.z) >= lo.z - margin && std::min(a.z, b.z) <= hi.z + margin;
    }
};

// One sail's cells by strip, each strip with the box round its cells.
struct StripsOf {
    const CAeroSailData& sail;
    std::vector<Box> boxes;
    int perRow;

    explicit StripsOf(const CAeroSailData& s) : sail(s), perRow(std::max(s.GetCellsPerRow(), 1))
    {
        const auto& cells = sail.GetCells();
        boxes.resize((cells.size() + static_cast<size_t>(perRow) - 1) / static_cast<size_t>(perRow));
        for (size_t k = 0; k < cells.size(); ++k)
            for (int i = 0; i < 4; ++i)
                boxes[k / static_cast<size_t>(perRow)].Add(cells[k]->Corner(i));
    }

    // Calls `cell` with every cell of the strips whose box the segment a-b meets.
    template <class F>
    void Near(const Point3d& a, const Point3d& b, double margin, F&& cell) const
    {
        const auto& cells = sail.GetCells();
        for (size_t r = 0; r < boxes.size(); ++r) {
            if (!boxes[r].Meets(a, b, margin))
                continue;
            const size_t end = std::min(cells.size(), (r + 1) * static_cast<size_t>(perRow));
            for (size_t k = r * static_cast<size_t>(perRow); k < end; ++k)
                cell(*cells[k]);
        }
    }
};

// Whether x, moved along n onto the plane of triangle p-q-r, lands inside it.
bool OverTriangle(const Point3d& x, const Point3d& n, const Point3d& p, const Point3d& q, const Point3d& r)
{
    const double s1 = (q - p).cross_prod(x - p).dot(n);
    const double s2 = (r - q).cross_prod(x - q).dot(n);
    const double s3 = (p - r).cross_prod(x - r).dot(n);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// Where segment a-b passes through triangle p-q-r (both ends strictly apart from its
// plane, the crossing inside it); nothing when it does not.
std::optional<Point3d> SegmentThroughTriangle(const Point3d& a, const Point3d& b, const Point3d& p, const Point3d& q,
                                              const Point3d& r)
{
    const Point3d n = (q - p).cross_prod(r - p);
    const double da = (a - p).dot(n);
    const double db = (b - p).dot(n);
    if (!(da * db < 0.0))
        return std::nullopt;
    const Point3d x = a + (b - a) * (da / (da - db));
    if (OverTriangle(x, n, p, q, r))
        return x;
    return std::nullopt;
}

// The heights where sail a's cell edges pass through sail b's cells.
void EdgesThrough(const CAeroSailData& a, const StripsOf& b, std::vector<double>& heights)
{
    for (const std::unique_ptr<AeroCell>& cell : a.GetCells())
        for (int i = 0; i < 4; ++i) {
            const Point3d& s = cell->Corner(i);
            const Point3d& e = cell->Corner((i + 1) % 4);
            b.Near(s, e, 0.0, [&](const AeroCell& c) {
                for (const auto& t : {std::array<const Point3d*, 3>{&c.c1, &c.c2, &c.c3},
                                      std::array<const Point3d*, 3>{&c.c1, &c.c3, &c.c4}})
                    if (const std::optional<Point3d> x = SegmentThroughTriangle(s, e, *t[0], *t[1], *t[2]))
                        heights.push_back(x->z);
            });
        }
}

// Which side of sail b the wind comes from: +1 when along its cells' normals, -1
// against them, 0 when the flow lies in the sail.
double WindwardSide(const CAeroSailData& b)
{
    const auto& cells = b.GetCells();
    const auto velocities = b.GetStripVelocities();
    const int perRow = std::max(b.GetCellsPerRow(), 1);
    double flux = 0.0;
    for (size_t k = 0; k < cells.size(); ++k) {
        const size_t strip = k / static_cast<size_t>(perRow);
        if (strip < velocities.size())
            flux += velocities[strip].dot(cells[k]->normal) * cells[k]->area;
    }
    // The flow arrives on the side its direction points away from.
    return flux > 0.0 ? -1.0 : (flux < 0.0 ? 1.0 : 0.0);
}

// The mean fore-and-aft place of a sail's luff: the boat heads along -x.
double LuffPlace(const CAeroSailData& sail)
{
    const auto& cells = sail.GetCells();
    const int perRow = std::max(sail.GetCellsPerRow(), 1);
    double sum = 0.0;
    int count = 0;
    for (size_t k = 0; k < cells.size(); k += static_cast<size_t>(perRow), ++count)
        sum += cells[k]->c1.x;
    return count > 0 ? sum / count : 0.0;
}

// The heights of sail a's leech nodes that lie over sail b on the side they must not:
// `side` +1 along b's normals, -1 against them.
void LeechOnSide(const CAeroSailData& a, const StripsOf& b, double side, std::vector<double>& heights)
{
    if (side == 0.0)
        return;
    std::vector<Point3d> leech;
    for (const std::unique_ptr<AeroCell>& cell : a.GetCells())
        if (cell->trailingEdge) {
            if (leech.empty())
                leech.push_back(cell->c2);
            leech.push_back(cell->c3);
        }
    const auto& cells = b.sail.GetCells();
    for (const Point3d& x : leech) {
        bool found = false;
        for (size_t r = 0; r < b.boxes.size() && !found; ++r) {
            const size_t first = r * static_cast<size_t>(b.perRow);
            const size_t end = std::min(cells.size(), first + static_cast<size_t>(b.perRow));
            if (first >= end)
                continue;
            const double chord = (cells[end - 1]->c2 - cells[first]->c1).norm();
            const double reach = kOverlapChordShare * chord;
            if (!b.boxes[r].Meets(x, x, reach))
                continue;
            for (size_t k = first; k < end && !found; ++k) {
                const AeroCell& c = *cells[k];
                const double off = (x - c.centre).dot(c.normal);
                if (std::fabs(off) > reach || off * side <= 0.0)
                    continue;
                if (OverTriangle(x, c.normal, c.c1, c.c2, c.c3) || OverTriangle(x, c.normal, c.c1, c.c3, c.c4)) {
                    heights.push_back(x.z);
                    found = true;
                }
            }
        }
    }
}

} // namespace

AeroMultiSail::Crossing AeroMultiSail::FindCrossing() const
{
    std::vector<StripsOf> strips;
    for (const CAeroSailData* sail : m_sails)
        strips.emplace_back(*sail);
    for (size_t i = 0; i < m_sails.size(); ++i)
        for (size_t j = i + 1; j < m_sails.size(); ++j) {
            std::vector<double> heights;
            EdgesThrough(*m_sails[i], strips[j], heights);
            EdgesThrough(*m_sails[j], strips[i], heights);
            Crossing found;
            found.first = static_cast<int>(i);
            found.second = static_cast<int>(j);
            // Where they overlap, the forward sail's leech lies to leeward of the sail
            // behind it and the aft sail's leech to windward of the one ahead.
            const bool iForward = LuffPlace(*m_sails[i]) <= LuffPlace(*m_sails[j]);
            for (const auto& [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
                const bool forward = (a == i) == iForward;
                const double windward = WindwardSide(*m_sails[b]);
                std::vector<double> wrong;
                LeechOnSide(*m_sails[a], strips[b], forward ? windward : -windward, wrong);
                if (wrong.empty())
                    continue;
                // The sail whose leech is on the wrong side is named first.
                found.first = static_cast<int>(a);
                found.second = static_cast<int>(b);
                found.kind = forward ? Crossing::Kind::LeechToWindward : Crossing::Kind::LeechToLeeward;
                heights.insert(heights.end(), wrong.begin(), wrong.end());
                break;
            }
            if (heights.empty())
                continue;
            const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
            found.lowest = *lo;
            found.highest = *hi;
            return found;
        }
    return Crossing();
}

CString AeroMultiSail::GetRunMessage() const
{
    CString text;
    switch (m_runStatus) {
    case RunStatus::NotRun:
    case RunStatus::Solved: break;
    case RunStatus::NoSails: text = "The analysis has no sails."; break;
    case RunStatus::NotInitialised: text = "A sail has no lattice: the analysis was not initialised."; break;
    case RunStatus::SailsDiffer: text = "The sails' lattices differ in their wake lines or wake points."; break;
    case RunStatus::NoApparentWind: text = "The first sail has no apparent wind."; break;
    case RunStatus::Singular: text = "The lattice system cannot be solved."; break;
    case RunStatus::SailsCross: {
        auto name = [this](int k) {
            const CAeroSailData* sail = GetSail(k);
            CString n = sail ? sail->GetSailName() : CString();
            if (n.IsEmpty())
                n.Format("sail %d", k + 1);
            return n;
        };
        CString where;
        if (m_crossing.highest - m_crossing.lowest < 0.05)
            where.Format("at %.2f m up", m_crossing.highest);
        else
            where.Format("from %.2f m to %.2f m up", m_crossing.lowest, m_crossing.highest);
        CString how;
        switch (m_crossing.kind) {
        case Crossing::Kind::Through: how = "their lattices pass through each other"; break;
        case Crossing::Kind::LeechToWindward:
        case Crossing::Kind::LeechToLeeward:
            how.Format("the %s's leech lies on the %s's %s side", name(m_crossing.first).GetString(),
                       name(m_crossing.second).GetString(),
                       m_crossing.kind == Crossing::Kind::LeechToWindward ? "windward" : "leeward");
            break;
        }
        text.Format("%s and %s cross %s (%s): sheet them into their sailing positions; the analysis is refused.",
                    name(m_crossing.first).GetString(), name(m_crossing.second).GetString(), where.GetString(),
                    how.GetString());
        break;
    }
    }
    return text;
}
