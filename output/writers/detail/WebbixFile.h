// What the two Webbix dialects share: the sail and pattern they read, the point every
// written point is taken from, the point lines and the 50 x 50 mould grid. A point is
// written in millimetres from the origin in the order x, z, y (fore-aft, height,
// depth), as the mould program reads it.
#pragma once

#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/TextFile.h"

#include <span>
#include <vector>

class CBasicSail;
class CSailCuttingPattern;

namespace webbix {

// Rows and columns of the mould grid.
constexpr int kGridSide = 50;

class WebbixFile {
public:
    WebbixFile(const CString& path, CBasicSail* sail, CSailCuttingPattern* pattern);
    // Copies share the sail and the pattern; the file is open only inside Write.
    WebbixFile(const WebbixFile& other);
    WebbixFile& operator=(const WebbixFile& other);

protected:
    ~WebbixFile();

    // Opens the path (no message when it cannot be); false then.
    bool Open();
    // Completes the file in place of its target; false when a write failed.
    bool Close();
    void Text(const char* text);
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // (p - origin) / 100 as "%.2f,%.2f,%.2f" in the order x, z, y, then end.
    void Point(const Point3i& p, const char* end = "\n");
    // Every point of an edge, in order or last first.
    void Points(std::span<const Point3i> points, bool reversed);
    // The grid's two counts, afterCounts, then the sail's 50 x 50 grid row by row
    // (origin becomes its first point), each row followed by rowEnd; false, with
    // nothing written, when the sail gives no grid.
    bool MouldGrid(const char* afterCounts, const char* rowEnd);

    platform::TextFileWriter file;
    CString path;
    CBasicSail* sail;
    CSailCuttingPattern* pattern;
    Point3i origin{0, 0, 0};
};

// An edge array as a span; empty for null or a count below 1.
inline std::span<const Point3i> Edge(const Point3i* points, int count)
{
    return points != nullptr && count > 0 ? std::span<const Point3i>(points, static_cast<std::size_t>(count))
                                          : std::span<const Point3i>();
}

// The leech edge of a panel as written: its last point, the leech ends of the battens
// from nextBatten on that lie strictly between the edge's ends in height (as many as
// there are such battens, highest-numbered first), then its first point. nextBatten
// moves past the battens used, so each batten goes to one panel only. Empty for an
// empty edge.
std::vector<Point3i> LeechEdge(std::span<const Point3i> edge, std::span<const Point3i> battenLeech, int& nextBatten);

} // namespace webbix
