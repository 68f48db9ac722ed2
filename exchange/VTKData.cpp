// Reading a legacy ASCII VTK file into the CFD result, its copy and its archive form.
#include "exchange/VTKData.h"

#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "platform/StreamNumbers.h"

#include <algorithm>
#include <string>
#include <utility>

IMPLEMENT_SERIAL(VTKData, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// A stored double or int32 takes at least four bytes; a centre 28, a cell 12.
constexpr ULONGLONG kStoredPointBytes = 24;
constexpr ULONGLONG kStoredCentreBytes = 28;
constexpr ULONGLONG kStoredDoubleBytes = 8;

// The least text a number, a triple and a triangle take: a digit and a blank each.
constexpr size_t kLeastNumberChars = 2;
constexpr size_t kLeastTripleChars = 3 * kLeastNumberChars;
constexpr size_t kLeastCellChars = 4 * kLeastNumberChars;

// The words and numbers of a legacy VTK file after its three header lines, taken as
// the stream's `>>` in the "C" locale takes them, but read from its buffer in large
// blocks: a result holds millions of numbers. Every extraction goes through here, so a
// failed one ends the whole read.
class VTKWords {
public:
    explicit VTKWords(std::istream& in) : m_in(in), m_source(in.rdbuf()), m_buffer(kBlockBytes)
    {
        m_pos = m_end = m_wordEnd = m_buffer.data();
    }
    bool Word(std::string& w)
    {
        if (!NextWord())
            return false;
        w.assign(m_pos, m_wordEnd);
        m_lastWord = m_pos;
        m_pos = m_wordEnd;
        return true;
    }
    // Gives back the word just read by Word, so that the next extraction reads it
    // again: a section that does not follow where the format allows one is read as
    // the section it is. Only straight after a Word that succeeded.
    void Unread() { m_pos = m_lastWord; }
    bool Int(long long& v)
    {
        bool ok = false;
        if (NextWord())
            m_pos = platform::ParseStreamInteger(m_pos, m_wordEnd, v, ok);
        return Taken(ok);
    }
    bool Count(long long& v) { return Int(v) && v >= 0; }
    bool Double(double& v)
    {
        bool ok = false;
        if (NextWord())
            m_pos = platform::ParseStreamDouble(m_pos, m_wordEnd, v, ok);
        return Taken(ok);
    }
    bool Triple(Point3d& p) { return Double(p.x) && Double(p.y) && Double(p.z); }
    // Room for count values of at least minBytes characters each, as far as the text
    // known to be left can hold them: a count the file cannot hold allocates nothing.
    template <class T>
    void Reserve(std::vector<T>& values, long long count, size_t minBytes)
    {
        const std::streamsize more = m_source == nullptr ? 0 : m_source->in_avail();
        const size_t known = static_cast<size_t>(m_end - m_pos) + static_cast<size_t>(more > 0 ? more : 0);
        values.reserve(std::min(static_cast<size_t>(count), known / minBytes));
    }
    // Reads and drops n doubles.
    bool Skip(long long n)
    {
        double v = 0.0;
        for (long long i = 0; i < n; ++i)
            if (!Double(v))
                return false;
        return true;
    }

private:
    static constexpr size_t kBlockBytes = size_t(1) << 16;

    // A failed extraction fails every later one, as it leaves the stream failed: a
    // reading that does not require a number (the cell types, the cell data's count)
    // ends there and keeps what it has.
    bool Taken(bool ok)
    {
        if (!ok) {
            m_failed = true;
            m_in.setstate(std::ios::failbit);
        }
        return ok;
    }

    // Past the blanks to the next word, held whole in the buffer up to m_wordEnd;
    // false (the stream at its end) when there is none.
    bool NextWord()
    {
        if (m_failed)
            return false;
        for (;;) {
            while (m_pos < m_end && platform::IsStreamBlank(*m_pos))
                ++m_pos;
            if (m_pos < m_end)
                break;
            if (!Refill()) {
                m_failed = true;
                m_in.setstate(std::ios::eofbit | std::ios::failbit);
                return false;
            }
        }
        const char* end = m_pos;
        for (;;) {
            while (end < m_end && !platform::IsStreamBlank(*end))
                ++end;
            if (end < m_end)
                break;
            const size_t scanned = static_cast<size_t>(end - m_pos);
            // Refill moves what is left to the front even when the stream has no more:
            // the word's end follows it either way.
            const bool more = Refill();
            end = m_pos + scanned;
            if (!more)
                break;
        }
        m_wordEnd = end;
        return true;
    }

    // Moves what is left to the front (growing the buffer when a word fills it) and
    // reads more behind it; false when the stream has no more.
    bool Refill()
    {
        if (m_atEnd)
            return false;
        const size_t kept = static_cast<size_t>(m_end - m_pos);
        const size_t from = static_cast<size_t>(m_pos - m_buffer.data());
        std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(from),
                  m_buffer.begin() + static_cast<std::ptrdiff_t>(from + kept), m_buffer.begin());
        if (kept == m_buffer.size())
            m_buffer.resize(2 * m_buffer.size());
        const std::streamsize got = m_source == nullptr
                                        ? 0
                                        : m_source->sgetn(m_buffer.data() + kept,
                                                          static_cast<std::streamsize>(m_buffer.size() - kept));
        m_pos = m_buffer.data();
        m_end = m_pos + kept + (got > 0 ? got : 0);
        if (got <= 0)
            m_atEnd = true;
        return got > 0;
    }

    std::istream& m_in;
    std::streambuf* m_source;
    std::vector<char> m_buffer;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    const char* m_wordEnd = nullptr;
    const char* m_lastWord = nullptr;
    bool m_atEnd = false;
    bool m_failed = false;
};

// The whole file is damaged (a block shorter than its count, an index outside the
// points): nothing of it is kept.
struct DamagedFile {};

void Require(bool condition)
{
    if (!condition)
        throw DamagedFile{};
}

// "POINTS n type" then n triples.
std::vector<Point3d> ReadPoints(VTKWords& in)
{
    std::string word;
    long long n = 0;
    Require(in.Word(word) && in.Count(n) && in.Word(word));
    std::vector<Point3d> points;
    in.Reserve(points, n, kLeastTripleChars);
    for (long long i = 0; i < n; ++i) {
        Point3d p;
        Require(in.Triple(p));
        points.push_back(p);
    }
    return points;
}

int PointIndex(VTKWords& in, size_t pointCount)
{
    long long i = 0;
    Require(in.Int(i) && i >= 0 && static_cast<unsigned long long>(i) < pointCount);
    return static_cast<int>(i);
}

// One cell of k point indices, taken by next (a kept index) and skip (dropped ones):
// triangles as they are, quads as two triangles, pentagons as their first triangle,
// other cells dropped.
template <class NextIndex, class SkipIndices>
void AddCell(std::vector<Point3i>& cells, long long k, NextIndex next, SkipIndices skip)
{
    if (k >= 3 && k <= 5) {
        const int a = next();
        const int b = next();
        const int c = next();
        cells.emplace_back(a, b, c);
        if (k == 4)
            cells.emplace_back(next(), a, c);
        else if (k == 5)
            skip(2);
    } else {
        skip(k);
    }
}

// The newer form of the cells: "OFFSETS type" with offsetCount offsets, then
// "CONNECTIVITY type" with size point indices; cell i holds the indices from offset i
// to offset i + 1.
std::vector<Point3i> ReadOffsetCells(VTKWords& in, long long offsetCount, long long size, size_t pointCount)
{
    std::string word;
    Require(in.Word(word) && size >= 0);
    std::vector<long long> offsets;
    in.Reserve(offsets, offsetCount, kLeastNumberChars);
    for (long long i = 0; i < offsetCount; ++i) {
        long long offset = 0;
        Require(in.Int(offset) && offset >= (offsets.empty() ? 0 : offsets.back()) && offset <= size);
        offsets.push_back(offset);
    }
    Require(in.Word(word) && word == "CONNECTIVITY" && in.Word(word));
    std::vector<long long> indices;
    in.Reserve(indices, size, kLeastNumberChars);
    for (long long i = 0; i < size; ++i) {
        long long index = 0;
        Require(in.Int(index));
        indices.push_back(index);
    }
    std::vector<Point3i> cells;
    for (size_t c = 0; c + 1 < offsets.size(); ++c) {
        size_t at = static_cast<size_t>(offsets[c]);
        auto next = [&]() {
            const long long i = indices[at++];
            Require(i >= 0 && static_cast<unsigned long long>(i) < pointCount);
            return static_cast<int>(i);
        };
        AddCell(cells, offsets[c + 1] - offsets[c], next, [&](long long k) { at += static_cast<size_t>(k); });
    }
    return cells;
}

// "CELLS m size" read, in the classic form (m cells, each a count and its indices) or
// in the newer one that names its offsets and connectivity.
std::vector<Point3i> ReadCells(VTKWords& in, size_t pointCount)
{
    long long m = 0;
    long long size = 0;
    Require(in.Count(m) && in.Int(size));
    std::string word;
    if (in.Word(word)) {
        if (word == "OFFSETS")
            return ReadOffsetCells(in, m, size, pointCount);
        in.Unread();
    }
    std::vector<Point3i> cells;
    in.Reserve(cells, m, kLeastCellChars);
    for (long long c = 0; c < m; ++c) {
        long long k = 0;
        Require(in.Count(k));
        AddCell(cells, k, [&]() { return PointIndex(in, pointCount); }, [&](long long n) { Require(in.Skip(n)); });
    }
    return cells;
}

std::vector<std::vector<int>> ReadLines(VTKWords& in, size_t pointCount)
{
    long long n = 0;
    long long size = 0;
    Require(in.Count(n) && in.Int(size));
    std::vector<std::vector<int>> lines;
    for (long long l = 0; l < n; ++l) {
        long long k = 0;
        Require(in.Count(k));
        std::vector<int> line;
        for (long long i = 0; i < k; ++i)
            line.push_back(PointIndex(in, pointCount));
        lines.push_back(std::move(line));
    }
    return lines;
}

// The k arrays of a FIELD: "p" (one component, or two of which the difference is
// taken) and "tauw" (three) are kept, a later one replacing an earlier; others dropped.
void ReadFieldArrays(VTKWords& in, std::vector<double>& pressures, std::vector<Point3d>& shear)
{
    std::string fieldName;
    long long k = 0;
    Require(in.Word(fieldName) && in.Count(k));
    for (long long a = 0; a < k; ++a) {
        std::string name;
        std::string type;
        long long components = 0;
        long long tuples = 0;
        Require(in.Word(name) && in.Count(components) && in.Count(tuples) && in.Word(type));
        if (name == "p" && (components == 1 || components == 2)) {
            std::vector<double> values;
            in.Reserve(values, tuples, static_cast<size_t>(components) * kLeastNumberChars);
            for (long long t = 0; t < tuples; ++t) {
                double first = 0.0;
                double second = 0.0;
                Require(in.Double(first) && (components == 1 || in.Double(second)));
                values.push_back(first - second);
            }
            pressures = std::move(values);
        } else if (name == "tauw" && components == 3) {
            std::vector<Point3d> values;
            in.Reserve(values, tuples, kLeastTripleChars);
            for (long long t = 0; t < tuples; ++t) {
                Point3d v;
                Require(in.Triple(v));
                values.push_back(v);
            }
            shear = std::move(values);
        } else {
            // Counts beyond what any file could hold fail at its end, not here.
            Require(components == 0 || tuples <= (1LL << 62) / components);
            Require(in.Skip(components * tuples));
        }
    }
}

} // namespace

VTKData::VTKData() = default;

VTKData::VTKData(const VTKData& other)
    : CObject(),
      m_rowLength(other.m_rowLength),
      m_rowCount(other.m_rowCount),
      m_points(other.m_points),
      m_centres(other.m_centres),
      m_cells(other.m_cells),
      m_pressures(other.m_pressures),
      m_shear(other.m_shear),
      m_linePoints(other.m_linePoints),
      m_lines(other.m_lines),
      m_pressureLow(other.m_pressureLow),
      m_pressureHigh(other.m_pressureHigh)
{
}

VTKData::~VTKData() = default;

bool VTKData::ReadFromFile(std::istream& file)
{
    std::string line;
    for (int i = 0; i < 3; ++i)
        if (!std::getline(file, line))
            return false;
    // Files written on Windows and read here keep a CR before the line end.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line != "ASCII")
        return false;

    VTKData read;
    bool pointDataSeen = false;
    long long pointDataCount = 0;
    try {
        VTKWords in(file);
        std::string word;
        while (in.Word(word)) {
            if (pointDataSeen) {
                // After POINT_DATA only point vectors (dropped) and fields are read.
                if (word == "VECTORS") {
                    std::string name;
                    std::string type;
                    Require(in.Word(name) && in.Word(type));
                    Point3d v;
                    for (long long i = 0; i < pointDataCount; ++i)
                        Require(in.Triple(v));
                } else if (word == "FIELD") {
                    ReadFieldArrays(in, read.m_pressures, read.m_shear);
                }
                continue;
            }
            if (word == "DATASET") {
                Require(in.Word(word));
                // A second dataset of a kind replaces the first whole: its cells or
                // lines never name the other's points.
                if (word == "UNSTRUCTURED_GRID") {
                    read.m_type = UnstructuredGrid;
                    read.m_cells.clear();
                    read.m_points = ReadPoints(in);
                    // Sections the grid may leave out are read as what they are.
                    if (in.Word(word)) {
                        if (word == "CELLS")
                            read.m_cells = ReadCells(in, read.m_points.size());
                        else
                            in.Unread();
                    }
                    long long m = 0;
                    if (in.Word(word)) {
                        if (word != "CELL_TYPES")
                            in.Unread();
                        else if (in.Int(m))
                            Require(m >= 0 && in.Skip(m));
                    }
                } else if (word == "POLYDATA") {
                    read.m_type = PolyData;
                    read.m_lines.clear();
                    read.m_linePoints = ReadPoints(in);
                    if (in.Word(word)) {
                        if (word == "LINES")
                            read.m_lines = ReadLines(in, read.m_linePoints.size());
                        else
                            in.Unread();
                    }
                }
            } else if (word == "CELL_DATA") {
                long long n = 0;
                if (in.Int(n) && in.Word(word) && word == "FIELD")
                    ReadFieldArrays(in, read.m_pressures, read.m_shear);
            } else if (word == "POINT_DATA") {
                Require(in.Count(pointDataCount));
                pointDataSeen = true;
            }
        }
    } catch (const DamagedFile&) {
        return false;
    }

    // A grid needs a cell on each side to keep anything.
    if (!read.m_points.empty() && read.m_cells.size() >= 2) {
        const size_t n = read.m_cells.size();
        if (!read.m_pressures.empty() && read.m_pressures.size() != n)
            return false;
        if (!read.m_shear.empty() && read.m_shear.size() != n)
            return false;
        read.PostProcessGrid();
        read.m_type = UnstructuredGrid;
    } else if (!read.m_linePoints.empty() && !read.m_lines.empty()) {
        // The type names what was kept, whichever dataset the file named last; a grid
        // too small to keep is dropped.
        read.m_type = PolyData;
        read.m_points.clear();
        read.m_cells.clear();
        read.m_shear.clear();
        for (double p : read.m_pressures)
            read.WidenPressureRange(p);
        read.m_extents = Box2d(read.m_linePoints.data(), static_cast<int>(read.m_linePoints.size()));
    } else {
        return false;
    }

    // Taken over whole: a later failure can no longer leave half a result.
    m_rowLength = read.m_rowLength;
    m_rowCount = read.m_rowCount;
    m_points = std::move(read.m_points);
    m_centres = std::move(read.m_centres);
    m_cells = std::move(read.m_cells);
    m_pressures = std::move(read.m_pressures);
    m_shear = std::move(read.m_shear);
    m_linePoints = std::move(read.m_linePoints);
    m_lines = std::move(read.m_lines);
    m_pressureLow = read.m_pressureLow;
    m_pressureHigh = read.m_pressureHigh;
    m_extents = read.m_extents;
    m_type = read.m_type;
    m_firstPartSize = read.m_firstPartSize;
    m_secondPartSize = read.m_secondPartSize;
    m_loaded = true;
    return true;
}

void VTKData::WidenPressureRange(double p)
{
    if (p < m_pressureLow)
        m_pressureLow = p;
    if (p > m_pressureHigh)
        m_pressureHigh = p;
}

void VTKData::TakeExtentsAndRange()
{
    m_pressureLow = 0.0;
    m_pressureHigh = 0.0;
    m_extents = Box2d(m_points.data(), static_cast<int>(m_points.size()));
    for (double p : m_pressures)
        WidenPressureRange(p);
}

void VTKData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(VTKData));
    if (ar.IsStoring()) {
        ar << m_rowLength << m_rowCount;
        ar << static_cast<int>(m_points.size());
        for (const Point3d& p : m_points)
            ar << p.x << p.y << p.z;
        ar << static_cast<int>(m_centres.size());
        for (const CellCentre& c : m_centres)
            ar << c.pos.x << c.pos.y << c.pos.z << c.cell;
        storedvectors::Write(ar, m_cells);
        ar << static_cast<int>(m_pressures.size());
        for (double p : m_pressures)
            ar << p;
        ar << static_cast<int>(m_shear.size());
        for (const Point3d& s : m_shear)
            ar << s.x << s.y << s.z;
        return;
    }

    const UINT schema = ar.GetObjectSchema();
    int rowLength = 0;
    int rowCount = 0;
    ar >> rowLength >> rowCount;
    auto readPoints = [&ar]() {
        std::vector<Point3d> points(static_cast<size_t>(platform::ReadStoredCount(ar, kStoredPointBytes)));
        for (Point3d& p : points)
            ar >> p.x >> p.y >> p.z;
        return points;
    };
    std::vector<Point3d> points = readPoints();
    std::vector<CellCentre> centres(static_cast<size_t>(platform::ReadStoredCount(ar, kStoredCentreBytes)));
    for (CellCentre& c : centres)
        ar >> c.pos.x >> c.pos.y >> c.pos.z >> c.cell;
    std::vector<Point3i> cells;
    storedvectors::ReadAppend(ar, cells);
    for (const Point3i& c : cells)
        for (int i : {c.x, c.y, c.z})
            if (i < 0 || static_cast<size_t>(i) >= points.size())
                throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    for (const CellCentre& c : centres)
        if (c.cell < 0 || static_cast<size_t>(c.cell) >= cells.size())
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    std::vector<double> pressures(static_cast<size_t>(platform::ReadStoredCount(ar, kStoredDoubleBytes)));
    for (double& p : pressures)
        ar >> p;
    std::vector<Point3d> shear;
    if (schema >= 2)
        shear = readPoints();

    m_rowLength = rowLength;
    m_rowCount = rowCount;
    m_points = std::move(points);
    m_centres = std::move(centres);
    m_cells = std::move(cells);
    m_pressures = std::move(pressures);
    m_shear = std::move(shear);
    TakeExtentsAndRange();
    m_loaded = true;
}
