/*
 * Parses a text file of sail sections into grids of 3D points and resamples those grids with
 * splines on request. Read must run first: it loads the file, checks the header and then, sail by
 * sail, gathers the sections and turns them into a stored mesh. One scanner cursor runs through
 * all these steps, so each must consume exactly its part of the layout for the next to start in
 * the right place. The section members hold one sail at a time and are emptied once its grid is
 * built.
 */
#include "output/imports/ReadTarnelXYZ.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "output/imports/detail/StdioTextScanner.h"

#include <memory>
#include <utility>

namespace {

// The fgets buffer the format's skipped and name lines are read with.
constexpr std::size_t kLineChars = 99;
constexpr int kMaxSails = 3;
// Counts reads of at most 99 characters, not line ends: a 150-character line uses up two of the
// seven.
constexpr int kSkippedSailLines = 7;
constexpr int kSkippedSectionLines = 4;
// The shortest point line ("0\t0\t0") and the shortest section (five line ends and a
// count): larger counts than the bytes left can hold are refused.
constexpr unsigned long long kMinTarnelPointBytes = 5;
constexpr unsigned long long kMinSectionBytes = 6;

// Checked before allocating, so a damaged count cannot ask for a huge vector: 10 points need at
// least 50 bytes left. The sign test comes first because a negative count would turn into a huge
// unsigned one.
bool Fits(const imports::StdioTextScanner& in, long long count, unsigned long long each)
{
    return count >= 0 && static_cast<unsigned long long>(count) * each <= in.Left();
}

} // namespace

class ReadTarnelXYZ::Scanner : public imports::StdioTextScanner {};

ReadTarnelXYZ::ReadTarnelXYZ(CString fileName) : m_fileName(std::move(fileName)) {}

ReadTarnelXYZ::~ReadTarnelXYZ() = default;

int ReadTarnelXYZ::Read(CString** names)
{
    Scanner in;
    // Nothing has changed up to here, so a failed open or header keeps the grids and names of an
    // earlier Read.
    if (!in.Load(m_fileName.str()) || !read_headers(in))
        return 0;
    m_sails.assign(static_cast<size_t>(m_sailCount), Sail());
    m_names.assign(static_cast<size_t>(m_sailCount), CString());
    for (int s = 0; s < m_sailCount; ++s) {
        const bool whole = read_sail(in, s);
        // Runs for a failed sail too, because it also empties the section state. A failure before
        // the last section leaves that one empty or missing, which rules out a grid.
        assemble_mesh(s);
        if (!whole)
            break;
    }
    if (names)
        *names = m_names.data();
    // The header's count, even when reading stopped early; the sails left over have no grid.
    return m_sailCount;
}

bool ReadTarnelXYZ::read_headers(Scanner& in)
{
    in.Line(kLineChars);
    int count = 0;
    if (!in.Int(count) || count < 1 || count > kMaxSails)
        return false;
    // Moves past the count's line end; otherwise read_sail would take that remainder as the sail
    // name.
    in.SkipSpace();
    m_sailCount = count;
    return true;
}

bool ReadTarnelXYZ::read_sail(Scanner& in, int sail)
{
    m_sections.clear();
    m_sectionCount = 0;
    std::string name;
    if (!in.Line(kLineChars, &name))
        return false;
    // The name keeps its line end; a CR before it goes, so CR LF files give LF names.
    if (name.size() >= 2 && name[name.size() - 2] == '\r' && name.back() == '\n')
        name.erase(name.size() - 2, 1);
    CString text(name);
    text.Replace("# bloc ", "");
    m_names[static_cast<size_t>(sail)] = text;
    for (int i = 0; i < kSkippedSailLines; ++i)
        in.Line(kLineChars);
    int sections = 0;
    if (!in.Int(sections))
        return false;
    in.SkipSpace();
    if (sections <= 0)
        return true;
    // Two sections more than the count follow: the first and last rows of the grid. The count is
    // widened before adding, since it may lie close to the int limit.
    if (!Fits(in, static_cast<long long>(sections) + 2, kMinSectionBytes))
        return false;
    m_sectionCount = sections;
    m_sections.assign(static_cast<size_t>(sections) + 2, {});
    for (int k = 0; k < sections + 2; ++k)
        if (!read_section(in, k))
            return false;
    return true;
}

bool ReadTarnelXYZ::read_section(Scanner& in, int section)
{
    for (int i = 0; i < kSkippedSectionLines; ++i)
        in.Line(kLineChars);
    int n = 0;
    if (!in.Int(n))
        return false;
    in.SkipSpace();
    in.Line(kLineChars);
    // An empty section is accepted: assemble_mesh leaves out an empty ordinary one, but an empty
    // first or last row costs the sail its grid.
    if (n < 1)
        return true;
    if (!Fits(in, n, kMinTarnelPointBytes))
        return false;
    std::vector<Point3d>& points = m_sections[static_cast<size_t>(section)];
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 0.0f, b = 0.0f, c = 0.0f;
        if (!in.Float(a) || !in.Float(b) || !in.Float(c))
            return false;
        // Without this, the line end after the last point would count as one of the four lines the
        // next section skips.
        in.SkipSpace();
        points.emplace_back(-a, -b, c);
    }
    return true;
}

void ReadTarnelXYZ::assemble_mesh(int sail)
{
    Sail& out = m_sails[static_cast<size_t>(sail)];
    out = Sail();
    if (m_sectionCount > 0 && m_sections.size() == static_cast<size_t>(m_sectionCount) + 2) {
        int rows = 0;
        int columns = static_cast<int>(m_sections[0].size());
        // Grid order differs from file order. With 3 ordinary sections, number 1 being empty, the
        // file gives indexes 0 to 4 and the grid takes 3, 0, 2, 4: rows ends at 2 and out.rows at
        // 4.
        std::vector<const std::vector<Point3d>*> order{&m_sections[static_cast<size_t>(m_sectionCount)]};
        for (int k = 0; k < m_sectionCount; ++k)
            if (!m_sections[static_cast<size_t>(k)].empty()) {
                ++rows;
                // The last non-empty ordinary section sets the width; points beyond it in longer
                // sections are left out.
                columns = static_cast<int>(m_sections[static_cast<size_t>(k)].size());
                order.push_back(&m_sections[static_cast<size_t>(k)]);
            }
        order.push_back(&m_sections.back());
        bool whole = rows > 0 && columns > 0;
        // A section shorter than the rows would be read past its end: no grid then.
        for (const std::vector<Point3d>* section : order)
            whole = whole && section->size() >= static_cast<size_t>(columns);
        if (whole) {
            // Shifts the whole grid along x so that its very first point lies at x = 0; y and z
            // stay.
            const double x0 = order.front()->front().x;
            for (const std::vector<Point3d>* section : order)
                for (int j = 0; j < columns; ++j) {
                    Point3d p = (*section)[static_cast<size_t>(j)];
                    p.x -= x0;
                    out.mesh.push_back(p);
                }
            out.columns = columns;
            out.rows = rows + 2;
        }
    }
    m_sections.clear();
    m_sectionCount = 0;
}

Point3d* ReadTarnelXYZ::GetSail(int sail, int& u, int& v) { return mesh_interpolate_vh(sail, u, v); }

Point3d* ReadTarnelXYZ::mesh_interpolate(int sail, int& u, int& v) { return Resampled(sail, u, v, false); }

Point3d* ReadTarnelXYZ::mesh_interpolate_vh(int sail, int& u, int& v) { return Resampled(sail, u, v, true); }

namespace {

// The points resampled to m with the spline of power 1.0; empty when it cannot be.
std::vector<Point3d> ResampledLine(std::vector<Point3d> pts, int m)
{
    int count = m;
    // count goes in as the wanted size and is checked afterwards, since ResampledGrid copies
    // exactly m points per line.
    std::unique_ptr<Point3d[]> out(GeomUtil::Interpolate(pts.data(), static_cast<int>(pts.size()), count, 1.0));
    if (!out || count != m)
        return {};
    return std::vector<Point3d>(out.get(), out.get() + count);
}

// Every line of a grid of columns x rows (row-major) resampled: along the columns when
// alongColumns, else along the rows. Empty when a line cannot be resampled.
std::vector<Point3d> ResampledGrid(const std::vector<Point3d>& grid, int columns, int rows, int m,
                                   bool alongColumns, int& newColumns, int& newRows)
{
    // Only the resampled direction changes size: 5 columns by 4 rows, taken along the columns with
    // m = 9, are read as 5 lines of 4 points and give 5 columns by 9 rows.
    newColumns = alongColumns ? columns : m;
    newRows = alongColumns ? m : rows;
    std::vector<Point3d> out(static_cast<size_t>(newColumns) * static_cast<size_t>(newRows));
    const int lines = alongColumns ? columns : rows;
    const int length = alongColumns ? rows : columns;
    for (int l = 0; l < lines; ++l) {
        std::vector<Point3d> line;
        for (int k = 0; k < length; ++k)
            line.push_back(alongColumns ? grid[static_cast<size_t>(k) * columns + l]
                                        : grid[static_cast<size_t>(l) * columns + k]);
        const std::vector<Point3d> resampled = ResampledLine(std::move(line), m);
        if (resampled.empty())
            return {};
        for (int k = 0; k < m; ++k)
            out[alongColumns ? static_cast<size_t>(k) * newColumns + l : static_cast<size_t>(l) * newColumns + k] =
                resampled[static_cast<size_t>(k)];
    }
    return out;
}

} // namespace

Point3d* ReadTarnelXYZ::Resampled(int sail, int& u, int& v, bool columnsFirst)
{
    if (sail < 0 || sail >= static_cast<int>(m_sails.size()) || m_sails[static_cast<size_t>(sail)].mesh.empty())
        return nullptr;
    const Sail& s = m_sails[static_cast<size_t>(sail)];
    // One non-positive value is enough to get the stored grid, and both are then overwritten.
    if (u <= 0 || v <= 0) {
        u = s.columns;
        v = s.rows;
        return newarray::Copy(s.mesh);
    }
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // The second pass works on the result of the first. With columns first, a grid of 5 by 4 asked
    // for u = 20 and v = 10 becomes 5 by 10, then 20 by 10.
    const std::vector<Point3d> first =
        ResampledGrid(s.mesh, s.columns, s.rows, columnsFirst ? v : u, columnsFirst, c1, r1);
    if (first.empty())
        return nullptr;
    const std::vector<Point3d> second = ResampledGrid(first, c1, r1, columnsFirst ? u : v, !columnsFirst, c2, r2);
    if (second.empty())
        return nullptr;
    return newarray::Copy(second);
}

int ReadTarnelXYZ::GetColumns(int sail) const
{
    return sail >= 0 && sail < static_cast<int>(m_sails.size()) ? m_sails[static_cast<size_t>(sail)].columns : 0;
}

int ReadTarnelXYZ::GetRows(int sail) const
{
    return sail >= 0 && sail < static_cast<int>(m_sails.size()) ? m_sails[static_cast<size_t>(sail)].rows : 0;
}
