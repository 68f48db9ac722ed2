// The cutting-file writer base: its default hooks, the side view of 3D lines, and
// labels drawn with the stroke font.
#include "exchange/panelWriter.h"

#include "geometry/Point2d.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "settings/GlobalSettings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Font coordinates are inches.
constexpr double kInchToModel = 100000.0 / 39.3700787;
// Every glyph is normalised to this height before it is scaled to a text's height.
constexpr double kGlyphHeight = 1000.0;
// Character cells of stroke text lie this fraction of the text height apart.
constexpr double kAdvance = 0.9;

// Formatted reading of the font text: white space (line ends included) separates
// the items.
class FontCursor {
public:
    explicit FontCursor(std::string text) : s(std::move(text)) {}

    // Skips white space before it answers, so trailing blank lines count as the end.
    bool AtEnd()
    {
        SkipSpace();
        return pos >= s.size();
    }
    // On failure out is 0 and only white space has been passed; LoadStrokeFont relies on that zero
    // for a missing stroke count.
    bool ReadInt(long& out)
    {
        SkipSpace();
        const char* begin = s.c_str() + pos;
        char* end = nullptr;
        out = std::strtol(begin, &end, 10);
        pos += static_cast<size_t>(end - begin);
        return end != begin;
    }
    // strtod takes its decimal sign from the C locale in force.
    bool ReadDouble(double& out)
    {
        SkipSpace();
        const char* begin = s.c_str() + pos;
        char* end = nullptr;
        out = std::strtod(begin, &end);
        pos += static_cast<size_t>(end - begin);
        return end != begin;
    }
    bool ReadChar(char& out)
    {
        // AtEnd has already skipped white space, so a blank can never be read as a glyph's
        // character.
        if (AtEnd())
            return false;
        out = s[pos++];
        return true;
    }
    // Skips up to and including the next c; false when there is none.
    bool SkipPast(char c)
    {
        // Whatever stands before c is passed over unread. Without a c the cursor goes to the end,
        // so the reads that follow fail too.
        const size_t at = s.find(c, pos);
        if (at == std::string::npos) {
            pos = s.size();
            return false;
        }
        pos = at + 1;
        return true;
    }

private:
    void SkipSpace()
    {
        // isspace is undefined for negative values, hence the cast for characters above 127.
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
            ++pos;
    }
    std::string s;
    size_t pos = 0;
};

// Reads one point written as (x,y), in inches, into model units: (1,0.5) becomes about (2540,
// 1270). p is left as it was when any part is missing.
bool ReadFontPoint(FontCursor& in, Point2d& p)
{
    double x = 0.0, y = 0.0;
    if (!in.SkipPast('(') || !in.ReadDouble(x) || !in.SkipPast(',') || !in.ReadDouble(y) || !in.SkipPast(')'))
        return false;
    p = Point2d(x * kInchToModel, y * kInchToModel);
    return true;
}

// Moves the glyph's lower left corner to the origin and scales both axes alike, which keeps its
// proportions. Bounds from (100, 200) to (300, 700) give a height of 500 and a scale of 2, so the
// upper right corner lands on (400, 1000).
void NormaliseGlyph(panelWriter::Glyph& glyph)
{
    if (glyph.strokes.empty() || glyph.strokes.front().empty())
        return;
    const double big = std::numeric_limits<double>::max();
    // The bounds start inside out, so the first point replaces both.
    Point2d lo(big, big), hi(-big, -big);
    for (const auto& stroke : glyph.strokes) {
        for (const Point2d& p : stroke) {
            lo = Point2d(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = Point2d(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
    }
    // A glyph without height, such as a dash, is scaled by its width instead; a single dot has
    // neither and keeps scale 1, which avoids a division by zero.
    double scale = 1.0;
    if (hi.y - lo.y != 0.0)
        scale = kGlyphHeight / std::fabs(hi.y - lo.y);
    else if (hi.x - lo.x != 0.0)
        scale = kGlyphHeight / std::fabs(hi.x - lo.x);
    for (auto& stroke : glyph.strokes) {
        for (Point2d& p : stroke)
            p = (p - lo) * scale;
    }
}

} // namespace

panelWriter::panelWriter(bool strokeText_, const CString& extension_, bool canPlotReferenceLines_)
    : strokeText(strokeText_), canPlotReferenceLines(canPlotReferenceLines_), extension(extension_)
{
    // The font is loaded whatever strokeText says. If the file can't be opened the font stays
    // empty, and stroke text then draws nothing.
    LoadStrokeFont(platform::JoinPath(platform::ProgramFolder(), "charmap.map"));
}

panelWriter::~panelWriter() = default;

void panelWriter::LoadStrokeFont(const char* path)
{
    font.clear();
    platform::TextFileReader reader;
    if (!reader.Open(path))
        return;
    std::string text, line;
    while (reader.ReadLine(line)) {
        text += line;
        // The line end keeps a number that closes one line apart from one that opens the next: 12
        // and 34 would otherwise read as 1234.
        text += '\n';
    }
    FontCursor in(std::move(text));
    long glyphs = 0;
    if (!in.ReadInt(glyphs))
        return;
    // The counts are the file's word: the glyphs and points are taken as they are
    // read, so a count the text does not hold allocates nothing.
    for (long g = 0; g < glyphs && !in.AtEnd(); ++g) {
        Glyph glyph;
        if (!in.ReadChar(glyph.character))
            break;
        long strokes = 0;
        // An unreadable count leaves 0 here: the glyph is stored without strokes and reading goes
        // on.
        in.ReadInt(strokes);
        bool complete = true;
        for (long k = 0; k < strokes && complete; ++k) {
            long count = 0;
            if (!in.ReadInt(count))
                break;
            std::vector<Point2d> stroke;
            for (long i = 0; i < count; ++i) {
                Point2d p;
                // A broken point ends the whole reading, since the cursor's place in the layout is
                // lost. The points read so far are still stored with their glyph.
                if (!ReadFontPoint(in, p)) {
                    complete = false;
                    break;
                }
                stroke.push_back(p);
            }
            glyph.strokes.push_back(std::move(stroke));
        }
        NormaliseGlyph(glyph);
        font.push_back(std::move(glyph));
        if (!complete)
            break;
    }
}

int panelWriter::WritePolyLineFiber3d(char* layer, int code, bool alternate, Point3d* points, int count, int group)
{
    return WritePolyLineFiberXZ(layer, code, alternate, points, count, group);
}

int panelWriter::WritePolyLine3d(char* layer, int code1, int code2, Point3i* points, int count, bool reverse)
{
    return WritePolyLineXZ(layer, code1, code2, points, count, reverse);
}

CString panelWriter::GetLabelTextType()
{
    const GlobalSettings* settings = GetGlobalSettings();
    // Both settings must be on for "plot"; either one off gives "ref".
    return settings->GetPlotSeams() && settings->GetPlotSeamsTemp() ? CString("plot") : CString("ref");
}

namespace {

// Drops y, so that x and z become the drawing's axes. Null points or a count of zero or less give
// an empty list.
template <class P>
std::vector<Point2d> SideView(const P* points, int count)
{
    std::vector<Point2d> out;
    if (points == nullptr || count <= 0)
        return out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out.emplace_back(points[i].x, points[i].z);
    return out;
}

} // namespace

int panelWriter::WritePolyLineXZ(char* layer, int code1, int code2, Point3d* points, int count, bool reverse)
{
    std::vector<Point2d> flat = SideView(points, count);
    // The flat points live only for this call, so a WritePolyLine implementation must not keep the
    // pointer. An empty view is handed on as null.
    return WritePolyLine(layer, code1, code2, flat.empty() ? nullptr : flat.data(), count, reverse);
}

int panelWriter::WritePolyLineXZ(char* layer, int code1, int code2, Point3i* points, int count, bool reverse)
{
    std::vector<Point2d> flat = SideView(points, count);
    return WritePolyLine(layer, code1, code2, flat.empty() ? nullptr : flat.data(), count, reverse);
}

int panelWriter::WritePolyLineFiberXZ(char* layer, int code, bool alternate, Point3d* points, int count, int group)
{
    std::vector<Point2d> flat = SideView(points, count);
    return WritePolyLineFiber(layer, code, alternate, flat.empty() ? nullptr : flat.data(), count, group);
}

int panelWriter::WritePolyLineFiberXZ(char* layer, int code, bool alternate, Point3i* points, int count, int group)
{
    std::vector<Point2d> flat = SideView(points, count);
    return WritePolyLineFiber(layer, code, alternate, flat.empty() ? nullptr : flat.data(), count, group);
}

int panelWriter::WriteString(CString layer, char* nativeLayer, char* text, Point2d position, double angle,
                             double height)
{
    // The two layer names serve one path each: layer names the strokes' layer, nativeLayer goes to
    // the native text, and WriteSimpleString ignores it.
    if (strokeText)
        return WriteSimpleString(layer, nativeLayer, text, position, angle, height);
    return WriteNativeString(nativeLayer, text, position, angle, height);
}

// Draws each character as polylines in cells of equal width along the text's direction. For a
// height of 2000 the glyphs are scaled by 2 and the cells lie 1800 apart, however wide a glyph is.
int panelWriter::WriteSimpleString(CString layer, char*, char* text, Point2d position, double angle, double height)
{
    if (text == nullptr)
        return 0;
    const Point2d advance = Point2d(1.0, 0.0).rotate(angle) * (height * kAdvance);
    const double scale = height / kGlyphHeight;
    // The stroke's layer is the writer's own name for the line kind.
    std::string layerName = layer.str();
    Point2d pen = position;
    for (const char* c = text; *c != '\0'; ++c) {
        // Text is matched in upper case, so a glyph stored under a lower-case letter is not found.
        // The cast keeps toupper's argument in its defined range.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        for (const Glyph& glyph : font) {
            if (glyph.character != upper)
                continue;
            for (const auto& stroke : glyph.strokes) {
                std::vector<Point2d> placed;
                placed.reserve(stroke.size());
                // Scaled and turned about the glyph's lower left corner first, then moved to the
                // pen; moving first would swing the glyph around the drawing's origin.
                for (const Point2d& p : stroke)
                    placed.push_back((p * scale).rotate(angle) + pen);
                WritePolyLine(layerName.data(), 0, 0, placed.empty() ? nullptr : placed.data(),
                              static_cast<int>(placed.size()), false);
            }
        }
        // The pen moves on even when no glyph matched, which is how a space leaves its gap.
        pen = pen + advance;
    }
    return 0;
}
