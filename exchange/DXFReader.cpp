// The DXF reader: group codes come in pairs of lines, a code and its value.
#include "exchange/DXFReader.h"

#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point4d.h"
#include "platform/StreamNumbers.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

using R = DXFReader;

// The arc's and the insert's own names for groups that others name differently.
constexpr int RADIUS = R::TEXTHEIGHT;
constexpr int START_ANGLE = 50;
constexpr int END_ANGLE = 51;
constexpr int BEZIER_DEGREE = 3;
// The layer and flag every record made from a SPLINE carries.
const char* const kSplineLayer = "dummy";

// Returns last when the rest is all blank, so the parsers are then handed an empty range.
const char* SkipBlanks(const char* p, const char* last)
{
    while (p < last && platform::IsStreamBlank(*p))
        ++p;
    return p;
}

// Values read as a stream in the "C" locale reads them (what it cannot read is 0), at
// a fraction of the stream's cost per group: a drawing has millions of them.
double ToDouble(const std::string& s)
{
    const char* last = s.data() + s.size();
    double v = 0.0;
    bool ok = false;
    platform::ParseStreamDouble(SkipBlanks(s.data(), last), last, v, ok);
    return v;
}

// Knots and weights are held in single precision; a value past its range takes the
// largest one.
float ToFloat(const std::string& s)
{
    const double v = ToDouble(s);
    // The clamp comes before the cast because converting a double outside float's range is
    // undefined behaviour: 1e300 becomes FLT_MAX, -1e300 becomes -FLT_MAX.
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// As `>> int`: a value past the range of an int gives the nearest limit.
int ToInt(const std::string& s, bool* ok = nullptr)
{
    // The number is read as a long long so that a value just past an int is still seen in full.
    // 3000000000 returns INT_MAX but sets ok to false, so a caller that passes ok can tell a
    // clamped value from a real one.
    const char* last = s.data() + s.size();
    long long v = 0;
    bool read = false;
    platform::ParseStreamInteger(SkipBlanks(s.data(), last), last, v, read);
    if (ok != nullptr)
        *ok = read && v >= INT_MIN && v <= INT_MAX;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

long long Position(std::istream& in)
{
    // ReadGroups may have just run into the end of the stream, and tellg gives -1 while the fail
    // bit is set, so the state is cleared before asking.
    in.clear();
    return static_cast<long long>(in.tellg());
}

// Reads pairs up to the next code 0 and returns its value; "" when the stream ends.
template <class Group>
std::string ReadGroups(std::istream& in, char delimiter, Group group)
{
    // The code 0 pair that ends an entity is already consumed when this returns. Its value is the
    // type of the next entity, which is why the entity readers built on this pass it back to their
    // caller instead of dropping it. A code 0 with a blank value also gives "", and callers then
    // treat it as the end of the stream.
    R::Pair pair;
    while (R::ReadPair(in, pair, delimiter)) {
        if (pair.code == R::TYPEID)
            return pair.value;
        group(pair);
    }
    return {};
}

std::string SkipGroups(std::istream& in, char delimiter)
{
    return ReadGroups(in, delimiter, [](const R::Pair&) {});
}

// The lightweight polyline's own groups.
constexpr int LW_ELEVATION = 38;
constexpr int LW_BULGE = 42;

// The points inside the arc from a to b that the bulge names (the tangent of a quarter
// of its turn, positive counter-clockwise), in chords of at most kBulgeChordDegrees of
// turn; none for a straight segment (bulge 0, not a number, or a and b one point). A
// polyline grown past the reader's content limit lays further arcs straight.
std::vector<Point2d> BulgeArcInterior(Point2d a, Point2d b, double bulge, std::size_t pointsSoFar)
{
    const Point2d chord = b - a;
    const double length = chord.norm();
    if (!(bulge != 0.0) || !std::isfinite(bulge) || !(length > 0.0) || !std::isfinite(length) ||
        pointsSoFar > R::kMaxInsertedContent)
        return {};
    // A bulge of 1 gives 4 * atan(1) = pi, a half circle; a bulge of -1 gives the same half circle
    // turning clockwise.
    const double turn = 4.0 * std::atan(bulge);
    // The centre lies off the chord's middle along its left normal, on the right for
    // a turn the other way or beyond a half circle.
    const Point2d normal(-chord.y / length, chord.x / length);
    // For a = (0, 0), b = (2, 0) and a quarter turn (bulge about 0.4142), length / 2 is 1 and
    // tan(45 degrees) is 1, so the centre is (1, 0) + (0, 1) * 1 = (1, 1) and the radius is the
    // square root of 2. For a half circle the tangent is huge, the offset practically vanishes and
    // the centre falls on the chord's middle.
    const Point2d centre = (a + b) * 0.5 + normal * (length / 2.0 / std::tan(turn / 2.0));
    const double radius = (a - centre).norm();
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    // The slack keeps a turn of a whole number of chords from gaining one by rounding.
    constexpr double kChordSlack = 1e-9;
    const double chordTurn = R::kBulgeChordDegrees * modelunits::kDegree;
    // Rounding up keeps each chord within the limit. Were the limit 10 degrees, a turn of 95
    // degrees would take 10 chords of 9.5 degrees and return 9 interior points. The minimum of 1
    // covers tiny turns, which then give no interior point.
    const int chords = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / chordTurn - kChordSlack)));
    std::vector<Point2d> interior;
    // k runs from 1 to chords - 1 because a and b themselves are added by ReadLWPolyline;
    // including them here would double those points. The turn keeps its sign, so a negative bulge
    // steps clockwise from a.
    for (int k = 1; k < chords; ++k) {
        const double angle = start + turn * k / chords;
        interior.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return interior;
}

std::unique_ptr<DXFData::DXFPolyline> PolylineOf(const DXFData::DXFLine& line)
{
    auto polyline = std::make_unique<DXFData::DXFPolyline>();
    polyline->colour = line.colour;
    polyline->layer = line.layer;
    polyline->is3D = line.is3D;
    polyline->points = {line.start, line.end};
    return polyline;
}

// The chain rule of LINEs: a line that starts exactly where the chain ends extends it.
void JoinLines(const std::vector<DXFData::DXFLine>& lines, DXFData& data)
{
    // A chain is handed over when a line does not meet its end, and the last one after the loop.
    // Lines (0,0)-(1,0), (1,0)-(1,1), (5,5)-(6,5) give one polyline of three points and one of
    // two. The colour, layer and 3D mark are those of the chain's first line.
    std::unique_ptr<DXFData::DXFPolyline> chain;
    for (const DXFData::DXFLine& line : lines) {
        // Only the line's start is compared, and only with the chain's last point. A line drawn
        // the other way round, with its end on the chain's end, begins a new chain.
        if (chain && chain->points.back() == line.start) {
            chain->points.push_back(line.end);
            continue;
        }
        if (chain)
            data.AddPolyline(std::move(chain));
        chain = PolylineOf(line);
    }
    if (chain)
        data.AddPolyline(std::move(chain));
}

void Trim(std::string& line)
{
    // Lines of a CRLF file split at the newline keep their carriage return, which would make the
    // comparison with a marker fail.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
}

void DiscardUpTo(std::istream& in, char delimiter, const char* marker)
{
    // Whole lines are compared here, not pairs. The marker is a value line, so once it is found
    // the stream stands at the next code line and ReadPair can carry on. Without a marker the
    // stream is read to its end, and the next ReadPair fails.
    std::string line;
    while (std::getline(in, line, delimiter)) {
        Trim(line);
        if (line == marker)
            return;
    }
}

// A SPLINE's groups as read, before its counts are checked.
struct SplineGroups {
    // The coordinates of a point arrive as separate groups, so each axis is gathered by itself.
    // Only equal lengths, checked in Accepted, allow them to be put together by index.
    std::vector<double> x, y, z;
    int fitX = 0, fitY = 0, fitZ = 0;
    std::vector<float> knots;
    std::vector<float> weights;
    bool hasWeights = false;
    int degree = 0;
    int knotCount = 0;
    int controlPointCount = 0;
    int fitPointCount = 0;

    bool Accepted() const
    {
        // Every count the file declares must equal the number of groups found; a count that was
        // not given is 0. A spline declaring 4 control points thus needs four X, four Y and four Z
        // values. Negative counts are refused before the comparison, since as a size_t they would
        // turn into huge numbers. Weights may be absent, but when present there must be one per
        // knot or one per control point.
        const auto n = static_cast<std::size_t>(controlPointCount);
        if (controlPointCount < 0 || x.size() != n || y.size() != n || z.size() != n)
            return false;
        if (fitX != fitPointCount || fitY != fitPointCount || fitZ != fitPointCount)
            return false;
        if (knotCount < 0 || knots.size() != static_cast<std::size_t>(knotCount))
            return false;
        return !hasWeights || PerKnotWeights() || PerControlPointWeights();
    }
    bool PerKnotWeights() const { return weights.size() == knots.size(); }
    // The weights of a rational spline, one per control point.
    bool PerControlPointWeights() const { return hasWeights && weights.size() == x.size(); }

    // Degree 3, n = 3m + 5 knots for the last knot's whole part m, four zero knots at
    // the start, the second- to fourth-last knots m, every weight 1. Inner knots are
    // not examined.
    bool IsBezierChain() const
    {
        // Knots 0 0 0 0 1 1 1 1 have m = 1 and n = 8 = 3 * 1 + 5, a single segment. Knots 0 0 0 0
        // 1 1 1 2 2 2 2 have m = 2 and n = 11, two segments. The check for at least 4 knots also
        // protects the indexing below and keeps the unsigned n - 4 from wrapping.
        const std::size_t n = knots.size();
        if (degree != BEZIER_DEGREE || n < 4)
            return false;
        const long long m = modelunits::truncate(knots.back());
        if (static_cast<long long>(n) != 3 * m + 5)
            return false;
        for (std::size_t i = 0; i < 4; ++i)
            if (knots[i] != 0.0f)
                return false;
        // The last knot is left out because m was taken from it; it may carry a fraction, such as
        // 2.0001, and still pass.
        for (std::size_t i = n - 4; i < n - 1; ++i)
            if (knots[i] != static_cast<float>(m))
                return false;
        for (float w : weights)
            if (w != 1.0f)
                return false;
        return true;
    }
};

} // namespace

// Takes two lines at a time, which keeps codes and values in step for every reader. A code line
// that is no int gives code -1, but its value line is consumed all the same. A lone code line at
// the end of the stream makes no pair and returns false. The untouched value line stays in
// pair.line for texts, while pair.value holds only its first word.
bool DXFReader::ReadPair(std::istream& in, Pair& pair, char delimiter)
{
    std::string codeLine;
    if (!std::getline(in, codeLine, delimiter) || !std::getline(in, pair.line, delimiter))
        return false;
    bool coded = false;
    pair.code = ToInt(codeLine, &coded);
    if (!coded)
        pair.code = -1;
    // The value's first word.
    const char* last = pair.line.data() + pair.line.size();
    const char* word = SkipBlanks(pair.line.data(), last);
    const char* end = word;
    while (end < last && !platform::IsStreamBlank(*end))
        ++end;
    pair.value.assign(word, end);
    return true;
}

void DXFReader::DiscardSection(std::istream& in, char delimiter)
{
    DiscardUpTo(in, delimiter, "ENDSEC");
}

void DXFReader::DiscardTable(std::istream& in, char delimiter)
{
    DiscardUpTo(in, delimiter, "ENDTAB");
}

// Fills names with block name to handle, the first of the two lookups ReadInsert makes. An entry's
// name and handle are collected as they pass and stored only when the next code 0 shows that the
// entry is complete, so record runs on the BLOCK_RECORD that follows, on ENDTAB or on ENDSEC.
void DXFReader::ReadTables(std::istream& in, NameMap& names, char delimiter)
{
    std::string name;
    std::string handle;
    const auto record = [&] {
        // An entry without a name has nothing an INSERT could ask for.
        if (!name.empty())
            names[name] = handle;
        name.clear();
        handle.clear();
    };
    Pair pair;
    while (ReadPair(in, pair, delimiter)) {
        if (pair.code == ATTRIBNAME) {
            name = pair.value;
        } else if (pair.code == HANDLE) {
            handle = pair.value;
        } else if (pair.code == TYPEID) {
            if (pair.value == "BLOCK_RECORD" || pair.value == "ENDTAB") {
                record();
            } else if (pair.value == "ENDSEC") {
                record();
                return;
            } else if (pair.value != "TABLE") {
                // Any other record type means a table that does not list blocks. The rest of it is
                // skipped, and what was collected from its header is dropped so that it is not
                // stored as a block.
                DiscardTable(in, delimiter);
                name.clear();
                handle.clear();
            }
        }
    }
}

// A block's header groups are collected here. The first entity's type ends the header and is
// passed on to ReadEntities, which reads up to ENDBLK. Blocks read so far are passed along too, so
// a block can insert those that come before it in the file. A block without entities meets ENDBLK
// at once and is not stored; inserting it adds nothing.
void DXFReader::ReadBlocks(std::istream& in, BlockMap& blocks, NameMap& names, char delimiter)
{
    std::string name;
    std::string handle;
    bool nameSeen = false;
    Pair pair;
    while (ReadPair(in, pair, delimiter)) {
        if (pair.code == ATTRIBNAME || pair.code == BLOCKNAME) {
            name = pair.value;
            nameSeen = true;
        } else if (pair.code == HANDLE) {
            handle = pair.value;
        } else if (pair.code == TYPEID) {
            if (pair.value == "ENDSEC")
                return;
            if (pair.value == "ENDBLK") {
                nameSeen = false;
            } else if (pair.value == "BLOCK") {
                // A drawing without handles gives its blocks none: each is then found
                // by its name alone, not under the handle of the block before it.
                handle.clear();
            } else {
                DXFData content;
                const std::string end = ReadEntities(in, content, blocks, names, pair.value, delimiter);
                // The \x01 in front keeps a key made from a name apart from a handle spelled the
                // same way: a block named 1F does not replace the block with handle 1F.
                const std::string key = handle.empty() && nameSeen ? "\x01" + name : handle;
                blocks[key] = std::move(content);
                // This overrides what ReadTables stored for the name, so that ReadInsert arrives
                // at the key the content was really stored under.
                if (nameSeen)
                    names[name] = key;
                nameSeen = false;
                // A block that ran into ENDSEC has already consumed the end of the section;
                // reading on would eat into the next one.
                if (end == "ENDSEC" || end.empty())
                    return;
            }
        }
    }
}

// Each reader called here consumes its entity and returns the type of the next, which drives the
// loop. The result is the type that stopped it: ENDSEC, ENDBLK, or "" when the stream ended first,
// which ReadFile takes as a failure.
std::string DXFReader::ReadEntities(std::istream& in, DXFData& data, const BlockMap& blocks, const NameMap& names,
                                    const std::string& first, char delimiter)
{
    std::vector<DXFData::DXFLine> lines;
    // ReadBlocks has already consumed the first entity's code 0 and passes its type in. ReadFile
    // has not, so its empty string makes the reader advance to the first entity.
    std::string type = first.empty() ? SkipGroups(in, delimiter) : first;
    while (!type.empty() && type != "ENDSEC" && type != "ENDBLK") {
        if (type == "LINE") {
            DXFData::DXFLine line;
            type = ReadLine(in, line, delimiter);
            lines.push_back(line);
        } else if (type == "ARC") {
            auto arc = std::make_unique<DXFData::DXFArc>();
            type = ReadArc(in, *arc, delimiter);
            data.AddArc(std::move(arc));
        } else if (type == "POLYLINE") {
            auto polyline = std::make_unique<DXFData::DXFPolyline>();
            type = ReadPolyline(in, *polyline, delimiter);
            data.AddPolyline(std::move(polyline));
        } else if (type == "LWPOLYLINE") {
            auto polyline = std::make_unique<DXFData::DXFPolyline>();
            type = ReadLWPolyline(in, *polyline, delimiter);
            data.AddPolyline(std::move(polyline));
        } else if (type == "SPLINE") {
            type = ReadSplineToBezier(in, data, delimiter);
        } else if (type == "INSERT") {
            type = ReadInsert(in, data, blocks, names, delimiter);
        } else if (type == "TEXT") {
            auto text = std::make_unique<DXFData::DXFTextField>();
            type = ReadTextField(in, *text, delimiter);
            data.AddTextField(std::move(text));
        } else {
            type = SkipGroups(in, delimiter);
        }
    }
    // Lines are joined only after the loop, so two touching lines form one chain even when other
    // entities stand between them. Their polylines therefore come after those read directly from
    // POLYLINE and LWPOLYLINE.
    JoinLines(lines, data);
    return type;
}

std::string DXFReader::ReadInsert(std::istream& in, DXFData& data, const BlockMap& blocks, const NameMap& names,
                                  char delimiter)
{
    std::string name;
    bool named = false;
    // Read as the entity gives them; the block's content keeps its own place.
    Point3d at;
    double scale[3] = {1.0, 1.0, 1.0};
    double extrusion[3] = {0.0, 0.0, 1.0};
    std::string next = ReadGroups(in, delimiter, [&](const Pair& p) {
        switch (p.code) {
        case ATTRIBNAME: name = p.value; named = true; break;
        case XPOS: at.x = ToDouble(p.value); break;
        case ZPOS: at.z = ToDouble(p.value); break;
        case YPOS: at.y = ToDouble(p.value); break;
        case XPOS5: scale[0] = ToDouble(p.value); break;
        case YPOS5: scale[1] = ToDouble(p.value); break;
        case ZPOS5: scale[2] = ToDouble(p.value); break;
        case XPOS6: extrusion[0] = ToDouble(p.value); break;
        case YPOS6: extrusion[1] = ToDouble(p.value); break;
        case ZPOS6: extrusion[2] = ToDouble(p.value); break;
        default: break;
        }
    });
    if (!named)
        return next;
    // The name leads to a handle and the handle to the content. If either lookup fails the insert
    // adds nothing, but the next type is still returned so that the rest of the drawing is read.
    const auto handle = names.find(name);
    if (handle == names.end())
        return next;
    const auto block = blocks.find(handle->second);
    if (block == blocks.end())
        return next;
    // Inserts within blocks multiply: ten levels of blocks, each inserting the one below ten
    // times, would make 10^10 copies of the innermost content. The sum is tested before copying,
    // so the memory is never asked for. The exception makes ReadFile return false.
    if (data.GetContentSize() + block->second.GetContentSize() > kMaxInsertedContent)
        throw DXFException("Too much inserted block content", Position(in));
    data.AppendCopies(block->second);
    return next;
}

std::string DXFReader::ReadLine(std::istream& in, DXFData::DXFLine& line, char delimiter)
{
    // Flags record which groups were seen, because a coordinate of 0 is valid and cannot mark a
    // missing one. The model's y is optional and only sets is3D. A line lacking any of the other
    // four values throws, which ends the reading of the whole file.
    bool x1 = false, z1 = false, x2 = false, z2 = false;
    std::string next = ReadGroups(in, delimiter, [&](const Pair& p) {
        switch (p.code) {
        case LAYER: line.layer = p.value; break;
        case XPOS: line.start.x = ToDouble(p.value); x1 = true; break;
        case ZPOS: line.start.z = ToDouble(p.value); z1 = true; break;
        case YPOS: line.start.y = ToDouble(p.value); line.is3D = true; break;
        case XPOS2: line.end.x = ToDouble(p.value); x2 = true; break;
        case ZPOS2: line.end.z = ToDouble(p.value); z2 = true; break;
        case YPOS2: line.end.y = ToDouble(p.value); line.is3D = true; break;
        case COLOURCODE: line.colour = ToInt(p.value); break;
        default: break;
        }
    });
    if (!(x1 && z1 && x2 && z2))
        throw DXFException("Line missing coordinate", Position(in));
    return next;
}

std::string DXFReader::ReadArc(std::istream& in, DXFData::DXFArc& arc, char delimiter)
{
    // Unlike ReadLine, this requires no group: a missing radius stays 0 and a missing extrusion
    // stays 0, 0, 1. The angles are stored in degrees without conversion.
    return ReadGroups(in, delimiter, [&](const Pair& p) {
        switch (p.code) {
        case LAYER: arc.layer = p.value; break;
        case XPOS: arc.centre.x = ToDouble(p.value); break;
        case ZPOS: arc.centre.z = ToDouble(p.value); break;
        case YPOS: arc.centre.y = ToDouble(p.value); break;
        case RADIUS: arc.radius = ToDouble(p.value); break;
        case START_ANGLE: arc.startAngle = ToDouble(p.value); break;
        case END_ANGLE: arc.endAngle = ToDouble(p.value); break;
        case COLOURCODE: arc.colour = ToInt(p.value); break;
        case XPOS6: arc.extrusion[0] = ToDouble(p.value); break;
        case YPOS6: arc.extrusion[1] = ToDouble(p.value); break;
        case ZPOS6: arc.extrusion[2] = ToDouble(p.value); break;
        default: break;
        }
    });
}

std::string DXFReader::ReadTextField(std::istream& in, DXFData::DXFTextField& text, char delimiter)
{
    return ReadGroups(in, delimiter, [&](const Pair& p) {
        switch (p.code) {
        // The whole line is needed because p.value ends at the first blank: NORTH GATE would be
        // stored as NORTH.
        case PRIMARYTEXT:
            // The one value kept whole, blanks and all.
            text.text = p.line;
            if (!text.text.empty() && text.text.back() == '\r')
                text.text.pop_back();
            break;
        case LAYER: text.layer = p.value; break;
        case XPOS: text.position.x = ToDouble(p.value); break;
        case ZPOS: text.position.y = ToDouble(p.value); break;
        case TEXTHEIGHT: text.height = ToDouble(p.value); break;
        default: break;
        }
    });
}

// The header's own groups come first, then a VERTEX entity for each point, and SEQEND closes the
// list. Each ReadGroups call returns the type that follows, so type always names the entity about
// to be read.
std::string DXFReader::ReadPolyline(std::istream& in, DXFData::DXFPolyline& polyline, char delimiter)
{
    bool closed = false;
    std::string type = ReadGroups(in, delimiter, [&](const Pair& p) {
        if (p.code == LAYER)
            polyline.layer = p.value;
        else if (p.code == COLOURCODE)
            polyline.colour = ToInt(p.value);
        else if (p.code == POLYLINE_FLAG)
            closed = (ToInt(p.value) & 1) != 0;
    });
    // The header's closed mark is acted on only after this loop, when the first and last points
    // are known.
    while (!type.empty() && type != "SEQEND") {
        if (type == "VERTEX") {
            Point3d v;
            bool hasX = false, hasZ = false;
            type = ReadGroups(in, delimiter, [&](const Pair& p) {
                if (p.code == XPOS) { v.x = ToDouble(p.value); hasX = true; }
                else if (p.code == ZPOS) { v.z = ToDouble(p.value); hasZ = true; }
                else if (p.code == YPOS) { v.y = ToDouble(p.value); polyline.is3D = true; }
            });
            // A vertex without both X and Z is left out rather than placed at a made-up position.
            // Its y is optional.
            if (hasX && hasZ)
                polyline.points.push_back(v);
        } else {
            type = ReadGroups(in, delimiter, [&](const Pair& p) {
                if (p.code == LAYER)
                    polyline.layer = p.value;
                else if (p.code == COLOURCODE)
                    polyline.colour = ToInt(p.value);
            });
        }
    }
    // Closing is stored as a repeated first point, so a closed polyline of four vertices holds
    // five points and users of the records need no closed flag.
    if (closed && !polyline.points.empty())
        polyline.points.push_back(polyline.points.front());
    if (type.empty())
        return type;
    // The SEQEND's own groups up to the next entity.
    return SkipGroups(in, delimiter);
}

std::string DXFReader::ReadLWPolyline(std::istream& in, DXFData::DXFPolyline& polyline, char delimiter)
{
    struct Vertex {
        Point2d at;
        bool hasY = false;
        double bulge = 0.0;
    };
    // Vertices are gathered before any point is made, because a bulge describes the arc to the
    // next vertex, which has not been read yet. The elevation too is applied only afterwards, so
    // its place among the groups does not matter.
    std::vector<Vertex> vertices;
    bool closed = false;
    double elevation = 0.0;
    const std::string type = ReadGroups(in, delimiter, [&](const Pair& p) {
        switch (p.code) {
        case LAYER: polyline.layer = p.value; break;
        case COLOURCODE: polyline.colour = ToInt(p.value); break;
        case POLYLINE_FLAG: closed = (ToInt(p.value) & 1) != 0; break;
        case LW_ELEVATION:
            elevation = ToDouble(p.value);
            polyline.is3D = true;
            break;
        // Each X starts a vertex; its Y and bulge follow it.
        case XPOS: vertices.push_back(Vertex{Point2d(ToDouble(p.value), 0.0)}); break;
        case ZPOS:
            if (!vertices.empty()) {
                vertices.back().at.y = ToDouble(p.value);
                vertices.back().hasY = true;
            }
            break;
        case LW_BULGE:
            if (!vertices.empty())
                vertices.back().bulge = ToDouble(p.value);
            break;
        default: break;
        }
    });
    // Incomplete vertices must go before n is taken, since both the segment count and the wrap to
    // the first vertex depend on it.
    std::erase_if(vertices, [](const Vertex& v) { return !v.hasY; });
    // DXF X and Y are the model's x and z; the elevation its y.
    auto add = [&](Point2d q) { polyline.points.emplace_back(q.x, elevation, q.y); };
    const std::size_t n = vertices.size();
    // Four vertices give 3 segments and, without bulges, 4 points when open; closed they give 4
    // segments and 5 points, the last equal to the first. The test for 0 keeps the unsigned n - 1
    // from wrapping to a huge count.
    const std::size_t segments = closed ? n : (n == 0 ? 0 : n - 1);
    if (n > 0)
        add(vertices[0].at);
    for (std::size_t i = 0; i < segments; ++i) {
        const Vertex& from = vertices[i];
        // The modulo matters only for the closing segment of a closed polyline, where i + 1 equals
        // n and leads back to vertex 0.
        const Point2d to = vertices[(i + 1) % n].at;
        for (const Point2d& q : BulgeArcInterior(from.at, to, from.bulge, polyline.points.size()))
            add(q);
        add(to);
    }
    return type;
}

std::string DXFReader::ReadSplineToBezier(std::istream& in, DXFData& data, char delimiter)
{
    // The groups are gathered first and judged afterwards. A Bezier chain becomes one DXFBezier
    // per segment, anything else that fits together one DXFNURB. A spline that fails a check adds
    // no record, but the next type is still returned so that reading goes on.
    SplineGroups s;
    std::string next = ReadGroups(in, delimiter, [&](const Pair& p) {
        switch (p.code) {
        case XPOS: s.x.push_back(ToDouble(p.value)); break;
        case YPOS: s.y.push_back(ToDouble(p.value)); break;
        case ZPOS: s.z.push_back(ToDouble(p.value)); break;
        // Fit points are counted, never used.
        case XPOS2: ++s.fitX; break;
        case YPOS2: ++s.fitY; break;
        case ZPOS2: ++s.fitZ; break;
        case SPLINE_KNOT_VALUE: s.knots.push_back(ToFloat(p.value)); break;
        case SPLINE_KNOT_WEIGHT:
            s.weights.push_back(ToFloat(p.value));
            s.hasWeights = true;
            break;
        case SPLINE_DEGREE: s.degree = ToInt(p.value); break;
        case SPLINE_KNOT_COUNT: s.knotCount = ToInt(p.value); break;
        case SPLINE_CONTROL_POINT_COUNT: s.controlPointCount = ToInt(p.value); break;
        case SPLINE_FIT_POINT_COUNT: s.fitPointCount = ToInt(p.value); break;
        default: break;
        }
    });
    if (!s.Accepted())
        return next;
    // Weights that are all 1 do not change a curve, so such a spline counts as non-rational and
    // may still be stored as a Bezier chain.
    const bool rational = s.PerControlPointWeights() && !s.PerKnotWeights() &&
                          std::any_of(s.weights.begin(), s.weights.end(), [](float w) { return w != 1.0f; });
    if (!s.hasWeights)
        s.weights.assign(s.knots.size(), 1.0f);
    std::vector<Point3d> points;
    for (std::size_t i = 0; i < s.x.size(); ++i)
        points.emplace_back(s.x[i], s.y[i], s.z[i]);

    if (!rational && s.IsBezierChain()) {
        // Neighbouring segments share an end point, hence the step of 3: seven control points give
        // segments 0-3 and 3-6. The bounds follow the points actually read, not the knots, so
        // points left over after the last full segment are not used.
        for (std::size_t k = 0; points.size() >= 4 && k + 3 < points.size(); k += 3) {
            auto bezier = std::make_unique<DXFData::DXFBezier>();
            bezier->layer = kSplineLayer;
            bezier->flag = true;
            for (std::size_t j = 0; j < 4; ++j)
                bezier->controlPoints[j] = points[k + j];
            data.AddBezier(std::move(bezier));
        }
        return next;
    }
    // A curve takes degree + control points + 1 knots, or its default knots when the
    // file gives none; a spline holding another number of knots has no curve.
    const long long needed = static_cast<long long>(s.degree) + static_cast<long long>(points.size()) + 1;
    if (points.empty() || (!s.knots.empty() && static_cast<long long>(s.knots.size()) != needed))
        return next;
    std::vector<Point4d> homogeneous;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double w = rational ? s.weights[i] : 1.0;
        // A weight of zero or less puts its control point at infinity.
        if (!(w > 0.0))
            return next;
        // Homogeneous coordinates carry the point multiplied by its weight: (2, 0, 4) with weight
        // 0.5 is stored as (1, 0, 2, 0.5).
        homogeneous.emplace_back(points[i].x * w, points[i].y * w, points[i].z * w, w);
    }
    auto nurb = std::make_unique<DXFData::DXFNURB>();
    nurb->curve.Init(homogeneous.data(), s.degree, static_cast<int>(homogeneous.size()),
                     s.knots.empty() ? nullptr : s.knots.data());
    // A degree the curve cannot take leaves it empty.
    if (nurb->curve.GetNumControlPoints() == 0)
        return next;
    nurb->layer = kSplineLayer;
    nurb->flag = true;
    data.AddNURB(std::move(nurb));
    return next;
}

std::unique_ptr<DXFData::DXFPolyline> DXFReader::ReadPolylineFromLines(DXFData::DXFPolyline& polyline,
                                                                       std::istream& in, std::string& type,
                                                                       char delimiter)
{
    // An empty polyline is started from the line at hand; one that already has points, such as the
    // polyline returned by an earlier call, is extended. Lines are added while each starts at the
    // last point. The first that does not is returned as the start of a new polyline, with type
    // already holding what follows it. Null means the run of LINEs has ended.
    if (polyline.points.empty()) {
        if (type != "LINE")
            return nullptr;
        DXFData::DXFLine line;
        type = ReadLine(in, line, delimiter);
        polyline.colour = line.colour;
        polyline.layer = line.layer;
        polyline.is3D = line.is3D;
        polyline.points = {line.start, line.end};
    }
    while (type == "LINE") {
        DXFData::DXFLine line;
        type = ReadLine(in, line, delimiter);
        if (line.start == polyline.points.back()) {
            polyline.points.push_back(line.end);
            continue;
        }
        return PolylineOf(line);
    }
    return nullptr;
}

// Returns true only when the EOF record is reached. On any failure after opening, data keeps the
// records added up to that point, so a caller must not take false to mean that it is empty.
bool DXFReader::ReadFile(const std::string& path, DXFData& data)
{
    char delimiter = '\n';
    {
        // The first line end decides the delimiter for the whole file: a lone carriage return
        // selects '\r', while both LF and CRLF select '\n'. Binary mode is needed because text
        // mode on Windows would turn CRLF into LF before it could be seen.
        std::ifstream probe(path, std::ios::binary);
        if (!probe)
            return false;
        char c = 0;
        while (probe.get(c) && c != '\n' && c != '\r') {
        }
        if (c == '\r') {
            char after = 0;
            if (probe.get(after) && after != '\n')
                delimiter = '\r';
        }
    }
    std::ifstream in(path);
    if (!in)
        return false;
    // Both maps outlive the single sections: TABLES and BLOCKS fill them and ENTITIES reads them.
    // An INSERT therefore finds only blocks whose section came earlier in the file.
    BlockMap blocks;
    NameMap names;
    try {
        Pair pair;
        while (ReadPair(in, pair, delimiter)) {
            if (pair.code != TYPEID)
                continue;
            if (pair.value == "EOF")
                return true;
            if (pair.value != "SECTION")
                continue;
            // A section's name stands in the pair right after SECTION and decides which reader
            // takes over. Each reader consumes the section's ENDSEC, so the loop resumes between
            // sections.
            if (!ReadPair(in, pair, delimiter))
                return false;
            if (pair.code != ATTRIBNAME)
                continue;
            if (pair.value == "ENTITIES") {
                // An empty result means that the stream ended inside the section, so the drawing
                // is cut short and counts as a failure.
                if (ReadEntities(in, data, blocks, names, std::string(), delimiter).empty())
                    return false;
            } else if (pair.value == "BLOCKS") {
                ReadBlocks(in, blocks, names, delimiter);
            } else if (pair.value == "TABLES") {
                ReadTables(in, names, delimiter);
            } else {
                DiscardSection(in, delimiter);
            }
        }
    } catch (const DXFException&) {
        return false;
    }
    return false;
}
