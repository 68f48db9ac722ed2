// Reading IGES rational B-spline surfaces: the file's sections line by line, its
// directory entries, each surface entity's parameter text and the NURBS surface made
// from it; and the archive form of what was read.
#include "geometry/curves/IGESData.h"

#include "geometry/curves/CNURBSSurface.h"
#include "geometry/detail/NURBSBasis.h"
#include "geometry/Point3d.h"
#include "geometry/Point4d.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

IMPLEMENT_SERIAL(IGESData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// IGES records are card images of 80 columns with the section letter in column 73.
constexpr size_t kLineLength = 80;
constexpr size_t kSectionColumn = 72;
constexpr int kRationalBSplineSurface = 128;
constexpr int kPropertyFlagCount = 5;
// The grid each surface read is tessellated to for drawing.
constexpr int kTessellationU = 36;
constexpr int kTessellationV = 72;
constexpr double kMinZExtent = 10.0;
// Stored bytes a surface takes at the least: counts, degrees and three vector counts.
constexpr ULONGLONG kMinStoredSurfaceSize = 7 * 4;
// A stored string takes at least its length byte.
constexpr ULONGLONG kMinStoredStringSize = 1;

struct DirectoryEntry {
    // 1-based number of the entity's first parameter line.
    int parameterPointer = 0;
    // The pointer plus the entity's parameter line count: the first line that is not
    // the entity's. Wide, since both come from the file.
    long long endLine = 0;
    int entityType = 0;
    bool secondLineRead = false;
    std::string label;
    // The entity's parameter lines, whole, each followed by a line feed.
    std::string parameters;
};

// Every number of the file is parsed with the "C" conventions, whatever the host's locale.
void UseClassicNumbers(std::istream& in) { in.imbue(std::locale::classic()); }

// Directory lines come in pairs. The first gives the entity type and its parameter
// pointer; the second repeats the type, then line weight, colour, parameter line
// count and form number, and the next word is taken as the entity's label.
void ParseDirectory(const std::string& line, long long counter, std::vector<DirectoryEntry>& entries)
{
    std::istringstream in(line);
    UseClassicNumbers(in);
    if (counter % 2 == 0) {
        DirectoryEntry& entry = entries.emplace_back();
        in >> entry.entityType >> entry.parameterPointer;
        return;
    }
    if (entries.empty())
        return;
    DirectoryEntry& entry = entries.back();
    int lineWeight = 0;
    int colour = 0;
    int lineCount = 0;
    int form = 0;
    in >> entry.entityType >> lineWeight >> colour >> lineCount >> form >> entry.label;
    entry.endLine = static_cast<long long>(entry.parameterPointer) + lineCount;
    entry.secondLineRead = true;
}

// Parameter lines go to the entries in directory order: a line numbered at or past the
// current entry's end line moves on to the next entry (one step per line), so the
// entities' parameter lines must follow each other without gaps.
void ParseParameter(const std::string& line, long long counter, std::vector<DirectoryEntry>& entries,
                    size_t& current)
{
    if (current >= entries.size())
        return;
    if (counter + 1 >= entries[current].endLine)
        ++current;
    if (current < entries.size())
        entries[current].parameters.append(line).push_back('\n');
}

// Reads an entity's parameter values as the suite has always read them: each value is
// followed directly by its delimiter, a 'D' (double precision) exponent is honoured,
// and a blank after a delimiter ends the data of that line, which passes over the blank
// fill and the pointer and sequence columns.
class ParameterReader {
public:
    explicit ParameterReader(const std::string& text) : in(text) { UseClassicNumbers(in); }

    // An integer, blanks and line ends skipped, and the delimiter after it.
    bool ReadDelimitedInt(int& value)
    {
        if (!ReadInt(value))
            return false;
        in.get();
        return true;
    }
    bool ReadInt(int& value)
    {
        in >> value;
        return !in.fail();
    }
    int Get() { return in.get(); }

    // A real value with its delimiter, read in T's precision before any 'D' exponent
    // is applied; false when none could be read or it does not fit in T.
    template <class T>
    bool ReadValue(T& value)
    {
        T read{};
        in >> read;
        if (in.fail())
            return false;
        if (in.get() == 'D') {
            int exponent = 0;
            in >> exponent;
            if (in.fail())
                return false;
            const double scaled = static_cast<double>(read) * std::pow(10.0, exponent);
            if (!(std::fabs(scaled) <= static_cast<double>(std::numeric_limits<T>::max())))
                return false;
            read = static_cast<T>(scaled);
            in.get();
        }
        EndLineAtBlank();
        value = read;
        return std::isfinite(value);
    }

    void SkipLine() { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }
    void EndLineAtBlank()
    {
        if (in.peek() == ' ')
            SkipLine();
    }

private:
    std::istringstream in;
};

// A knot sequence of count values, non-decreasing with a parameter range (t_degree,
// t_(count - degree - 1)) that is not empty, divided by its last knot. A sequence that
// ends at or below 0 keeps its values: the division only normalises, and by such a
// knot it would reverse or destroy the sequence.
bool ReadKnots(ParameterReader& reader, long long count, int degree, std::vector<float>& knots)
{
    knots.assign(static_cast<size_t>(count), 0.0f);
    for (float& knot : knots)
        if (!reader.ReadValue(knot))
            return false;
    if (!std::is_sorted(knots.begin(), knots.end()))
        return false;
    if (!(knots[static_cast<size_t>(degree)] < knots[knots.size() - static_cast<size_t>(degree) - 1]))
        return false;
    const float last = knots.back();
    if (last > 0.0f)
        for (float& knot : knots)
            knot /= last;
    return true;
}

// IGES weights are positive; a weight of 0 would put a control point at infinity.
bool ReadWeights(ParameterReader& reader, std::vector<double>& weights)
{
    for (double& w : weights)
        if (!reader.ReadValue(w) || !(w > 0.0))
            return false;
    return true;
}

// The surface of one entity 128, or null when the entity cannot make one. The file's
// two index directions become v and u of the surface (its second direction is the
// surface's first), and its Y and Z are exchanged into the model frame.
std::unique_ptr<CNURBSSurface> ParseNurbs(const DirectoryEntry& entry, double scale)
{
    ParameterReader reader(entry.parameters);
    int type = 0;
    int K1 = 0;
    int K2 = 0;
    int M1 = 0;
    int M2 = 0;
    if (!reader.ReadDelimitedInt(type) || !reader.ReadDelimitedInt(K1) || !reader.ReadDelimitedInt(K2) ||
        !reader.ReadDelimitedInt(M1) || !reader.ReadInt(M2))
        return nullptr;
    // Closed, periodic and polynomial surfaces are all read as rational and open, so
    // the property flags are read past and not used.
    if (reader.Get() == ' ') {
        reader.SkipLine();
    } else {
        int flag = 0;
        for (int i = 0; i < kPropertyFlagCount; ++i)
            if (!reader.ReadDelimitedInt(flag))
                return nullptr;
        // The knots may start on the next line, as after any other value.
        reader.EndLineAtBlank();
    }
    if (K1 < 0 || K2 < 0 || M1 < 0 || M2 < 0 || M1 > nurbsbasis::kMaxDegree || M2 > nurbsbasis::kMaxDegree)
        return nullptr;
    // Fewer control points than the order leave no span to evaluate on.
    if (K1 < M1 || K2 < M2)
        return nullptr;

    // The counts come from the file: before anything is allocated, the values they ask
    // for must fit in the entity's text, where each takes a character and a delimiter.
    const long long available = static_cast<long long>(entry.parameters.size()) / 2;
    const long long nV = static_cast<long long>(K1) + 1;
    const long long nU = static_cast<long long>(K2) + 1;
    const long long knotCountS = nV + M1 + 1;
    const long long knotCountT = nU + M2 + 1;
    if (knotCountS > available || knotCountT > available || nU > available || nV > available)
        return nullptr;
    const long long pointCount = nU * nV;
    if (pointCount > available / 4 || knotCountS + knotCountT + 4 * pointCount > available)
        return nullptr;

    std::vector<float> knotsS;
    std::vector<float> knotsT;
    if (!ReadKnots(reader, knotCountS, M1, knotsS) || !ReadKnots(reader, knotCountT, M2, knotsT))
        return nullptr;
    std::vector<double> weights(static_cast<size_t>(pointCount));
    if (!ReadWeights(reader, weights))
        return nullptr;
    // The file gives each control point in space with a separate weight; the surface
    // keeps it weighted, (w X, w Y, w Z, w). The parameter ranges after the points are
    // not read.
    std::vector<Point4d> points(static_cast<size_t>(pointCount));
    for (size_t i = 0; i < points.size(); ++i) {
        float X = 0.0f;
        float Y = 0.0f;
        float Z = 0.0f;
        if (!reader.ReadValue(X) || !reader.ReadValue(Y) || !reader.ReadValue(Z))
            return nullptr;
        const double w = weights[i];
        points[i] = Point4d(X * scale * w, Z * scale * w, Y * scale * w, w);
    }

    auto surface = std::make_unique<CNURBSSurface>();
    surface->Init(points.data(), M2, M1, static_cast<int>(nU), static_cast<int>(nV), knotsT.data(), knotsS.data());
    if (surface->GetNumControlPointsU() != nU || surface->GetNumControlPointsV() != nV)
        return nullptr;
    surface->TessellateSurface(kTessellationU, kTessellationV);
    return surface;
}

// The string-list form: a 32-bit count, then each string in the archive's string form.
void WriteStringList(CArchive& ar, const std::vector<CString>& list)
{
    ar << static_cast<int>(list.size());
    for (const CString& s : list)
        ar << s;
}

int ReadCount(CArchive& ar, ULONGLONG minElementSize)
{
    return platform::ReadStoredCount(ar, minElementSize);
}

std::vector<CString> ReadStringList(CArchive& ar)
{
    std::vector<CString> list(static_cast<size_t>(ReadCount(ar, kMinStoredStringSize)));
    for (CString& s : list)
        ar >> s;
    return list;
}

} // namespace

IGESData::IGESData() = default;

IGESData::~IGESData()
{
    for (CNURBSSurface* surface : surfaces)
        delete surface;
}

bool IGESData::ReadFromFile(std::istream& file)
{
    std::vector<DirectoryEntry> entries;
    std::string start;
    size_t currentEntry = 0;
    char previousSection = 0;
    long long counter = 0;
    std::string line;
    while (std::getline(file, line)) {
        // Files come from Windows; the stream does not drop the CR of a CR LF here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() != kLineLength)
            continue;
        const char section = line[kSectionColumn];
        counter = section == previousSection ? counter + 1 : 0;
        previousSection = section;
        switch (section) {
        case 'S':
            start += line;
            break;
        case 'D':
            ParseDirectory(line, counter, entries);
            break;
        case 'P':
            ParseParameter(line, counter, entries, currentEntry);
            break;
        default:
            // The global and terminate sections hold nothing this reader uses.
            break;
        }
    }

    // Each surface is named from its own directory entry, so a skipped entity shifts
    // no names.
    std::vector<std::unique_ptr<CNURBSSurface>> read;
    std::vector<CString> readNames;
    for (const DirectoryEntry& entry : entries) {
        if (entry.entityType != kRationalBSplineSurface)
            continue;
        if (std::unique_ptr<CNURBSSurface> surface = ParseNurbs(entry, inputScale)) {
            read.push_back(std::move(surface));
            readNames.emplace_back(entry.label);
        }
    }
    if (read.empty())
        return false;

    startText = CString(start);
    surfaces.reserve(surfaces.size() + read.size());
    names.reserve(names.size() + readNames.size());
    for (size_t i = 0; i < read.size(); ++i) {
        surfaces.push_back(read[i].release());
        names.push_back(readNames[i]);
    }
    return true;
}

CNURBSSurface* IGESData::GetNurbs(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= surfaces.size())
        return nullptr;
    return surfaces[static_cast<size_t>(i)];
}

void IGESData::AddSurface(CNURBSSurface* surface, CString name)
{
    if (surface == nullptr)
        return;
    surfaces.push_back(surface);
    names.push_back(name);
}

double IGESData::GetZExtent() const
{
    double extent = kMinZExtent;
    for (const CNURBSSurface* surface : surfaces)
        extent = std::max(extent, (surface->Evaluate(1.0, 0.0) - surface->Evaluate(0.0, 0.0)).norm());
    return extent;
}

void IGESData::DrawGL(bool fill, bool /*unused*/)
{
    for (CNURBSSurface* surface : surfaces)
        surface->DrawGL(fill, false);
}

void IGESData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(IGESData));
    if (ar.IsStoring()) {
        ar << startText;
        WriteStringList(ar, names);
        ar << static_cast<int>(surfaces.size());
        for (CNURBSSurface* surface : surfaces)
            surface->Serialize(ar);
        return;
    }
    // Schema 1 is the only form there has been.
    ar.GetObjectSchema();
    CString text;
    ar >> text;
    std::vector<CString> loadedNames = ReadStringList(ar);
    const int count = ReadCount(ar, kMinStoredSurfaceSize);
    std::vector<std::unique_ptr<CNURBSSurface>> loaded;
    loaded.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto surface = std::make_unique<CNURBSSurface>();
        surface->Serialize(ar);
        loaded.push_back(std::move(surface));
    }

    // Loading appends, and only once everything has been read.
    startText = text;
    names.insert(names.end(), loadedNames.begin(), loadedNames.end());
    surfaces.reserve(surfaces.size() + loaded.size());
    for (std::unique_ptr<CNURBSSurface>& surface : loaded)
        surfaces.push_back(surface.release());
}
