// The Webbix files' shared lines and mould grid.
#include "output/writers/detail/WebbixFile.h"

#include "molds/MeshReefingOptions.h"
#include "platform/NumericLocale.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace webbix {

namespace {
// Model units are hundredths of a millimetre.
constexpr double kModelUnitsPerMillimetre = 100.0;
} // namespace

WebbixFile::WebbixFile(const CString& path_, CBasicSail* sail_, CSailCuttingPattern* pattern_)
    : path(path_), sail(sail_), pattern(pattern_)
{
}

// The file is not copied: the new object starts with its own unopened one, and the assignment
// below likewise leaves the file it has alone.
WebbixFile::WebbixFile(const WebbixFile& other)
    : path(other.path), sail(other.sail), pattern(other.pattern), origin(other.origin)
{
}

WebbixFile& WebbixFile::operator=(const WebbixFile& other)
{
    path = other.path;
    sail = other.sail;
    pattern = other.pattern;
    origin = other.origin;
    return *this;
}

WebbixFile::~WebbixFile() = default;

bool WebbixFile::Open()
{
    file.Discard();
    return file.Open(path.GetString());
}

bool WebbixFile::Close() { return file.IsOpen() && file.Commit(); }

void WebbixFile::Text(const char* text) { std::fputs(text, file.Stream()); }

void WebbixFile::Format(const char* fmt, ...)
{
    // In a locale with a decimal comma the numbers would run into the commas that separate the
    // coordinates.
    const platform::CLocaleScope cLocale;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(file.Stream(), fmt, args);
    va_end(args);
}

// With origin (250, 100, 0), the point (1250, 300, 40000) is written as 10.00,400.00,2.00.
// Converting to double before subtracting avoids integer overflow and keeps the fraction.
void WebbixFile::Point(const Point3i& p, const char* end)
{
    Format("%.2f,%.2f,%.2f%s", (static_cast<double>(p.x) - origin.x) / kModelUnitsPerMillimetre,
           (static_cast<double>(p.z) - origin.z) / kModelUnitsPerMillimetre,
           (static_cast<double>(p.y) - origin.y) / kModelUnitsPerMillimetre, end);
}

void WebbixFile::Points(std::span<const Point3i> points, bool reversed)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        Point(points[reversed ? points.size() - 1 - i : i]);
}

bool WebbixFile::MouldGrid(const char* afterCounts, const char* rowEnd)
{
    MeshReefingOptions reef;
    const std::unique_ptr<Point3i[]> grid(sail->GetMesh(kGridSide, kGridSide, false, false, reef, 0, 0));
    if (!grid)
        return false;
    // Must come before the rows: the first grid point is then written as zeros, and every later
    // Point call on this object measures from it.
    origin = grid[0];
    Format("%d\n%d\n%s", kGridSide, kGridSide, afterCounts);
    for (int row = 0; row < kGridSide; ++row) {
        Points(Edge(&grid[static_cast<std::size_t>(row * kGridSide)], kGridSide), false);
        Text(rowEnd);
    }
    return true;
}

// For an edge from z 0 to z 1000 and battens at 300, 700 and 1200 with nextBatten 0, two battens
// lie inside. The result is the edge's last point, 700, 300, then its first point, and nextBatten
// becomes 2. An empty edge leaves nextBatten as it was.
std::vector<Point3i> LeechEdge(std::span<const Point3i> edge, std::span<const Point3i> battenLeech, int& nextBatten)
{
    std::vector<Point3i> out;
    if (edge.empty())
        return out;
    // The edge may run up or down, so its ends are sorted by height first.
    const int low = std::min(edge.front().z, edge.back().z);
    const int high = std::max(edge.front().z, edge.back().z);
    const int total = static_cast<int>(battenLeech.size());
    const int first = std::clamp(nextBatten, 0, total);
    int count = 0;
    for (int i = first; i < total; ++i) {
        if (battenLeech[static_cast<std::size_t>(i)].z > low && battenLeech[static_cast<std::size_t>(i)].z < high)
            ++count;
    }
    out.push_back(edge.back());
    // Takes the next count battens from first on, not the ones that matched, so battenLeech has to
    // be ordered with this panel's battens coming first from nextBatten.
    for (int i = first + count - 1; i >= first; --i)
        out.push_back(battenLeech[static_cast<std::size_t>(i)]);
    out.push_back(edge.front());
    nextBatten = first + count;
    return out;
}

} // namespace webbix
