// Head configurations and their line in the head configuration library.
#include "fibres/library/CFiberHeadConfig.h"

#include "settings/LibraryLine.h"

#include <algorithm>

namespace {
// Spacing given to new strings of a configuration that had none, model units (10 mm).
constexpr int kDefaultSpacing = 1000;

// The text after the next blank; nothing when no blank is left.
CString AfterNextBlank(const char* text)
{
    const char* blank = text;
    while (*blank && *blank != ' ')
        ++blank;
    return *blank ? CString(blank + 1) : CString();
}
} // namespace

CFiberHeadConfig::CFiberHeadConfig() : name("New Config") { build_id(); }

void CFiberHeadConfig::SetName(const CString& n)
{
    name = n;
    build_id();
}

void CFiberHeadConfig::build_id() { id = LibraryEntryId(name); }

void CFiberHeadConfig::SetNumStrings(int n)
{
    const int oldCount = static_cast<int>(spacings.size());
    std::vector<int> fresh(n > 1 ? static_cast<size_t>(n - 1) : 0);
    for (size_t i = 0; i < fresh.size(); ++i) {
        if (numStrings <= 0 || oldCount == 0)
            fresh[i] = kDefaultSpacing;
        else if (static_cast<int>(i) < oldCount)
            fresh[i] = spacings[i];
        else
            fresh[i] = spacings[0];
    }
    spacings = std::move(fresh);

    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    const int firstMaterial = materials.empty() ? 0 : materials.front();
    materials.resize(count, firstMaterial);
    numStrings = n;
    density = -1.0;
}

void CFiberHeadConfig::SetSpacing(int value, int index)
{
    if (index >= 0 && index < numStrings - 1 && index < static_cast<int>(spacings.size()))
        spacings[static_cast<size_t>(index)] = value;
    density = -1.0;
}

void CFiberHeadConfig::SetSpacings(const int* values)
{
    if (values)
        for (size_t i = 0; i < spacings.size(); ++i)
            spacings[i] = values[i];
    density = -1.0;
}

void CFiberHeadConfig::SetMaterials(const std::vector<int>& ids)
{
    materials = ids;
    density = -1.0;
}

void CFiberHeadConfig::SetColour(float r, float g, float b, float a)
{
    colour.r = r;
    colour.g = g;
    colour.b = b;
    colour.a = a;
}

void CFiberHeadConfig::ToStr(CString& line) const
{
    line.Format("Ver%d %s:%d", LINE_VERSION, name.GetString(), numStrings);
    for (int s : spacings)
        line.AppendFormat(" %d", s);
    for (int m : materials)
        line.AppendFormat(" %d", m);
    line.AppendFormat(" %d, %d, %d", colour.GetRedb(), colour.GetGreenb(), colour.GetBlueb());
}

bool CFiberHeadConfig::FromStr(const CString& line)
{
    int v = 0;
    CString n;
    CString rest;
    if (!SplitVersionedLine(line, v, n, rest) || v < 1 || v > LINE_VERSION)
        return false;

    LibraryLineScanner countScan(rest);
    int count = 0;
    if (!countScan.ReadInt(count))
        count = 0;
    // A written line holds at least two characters per string; a larger count is a
    // damaged line, and taking it would size the lists by whatever the number says.
    if (count < 0 || count > rest.GetLength())
        return false;

    version = v;
    name = n;
    numStrings = count;
    spacings.assign(count > 1 ? static_cast<size_t>(count - 1) : 0, 0);
    materials.clear();
    density = -1.0;

    // Each number is read where the previous one's blank was; a line with fewer
    // numbers than its strings leaves the rest at 0.
    CString text = AfterNextBlank(rest);
    for (int& s : spacings) {
        LibraryLineScanner scan(text);
        scan.ReadInt(s);
        text = AfterNextBlank(text);
    }
    for (int i = 0; i < count; ++i) {
        LibraryLineScanner scan(text);
        int m = 0;
        scan.ReadInt(m);
        materials.push_back(m);
        text = AfterNextBlank(text);
    }

    if (version >= 2) {
        LibraryLineScanner scan(text);
        int r = 0, g = 0, b = 0;
        if (scan.ReadInt(r) && scan.Expect(',') && scan.ReadInt(g) && scan.Expect(',') && scan.ReadInt(b)) {
            colour.r = static_cast<unsigned char>(r) / 255.0f;
            colour.g = static_cast<unsigned char>(g) / 255.0f;
            colour.b = static_cast<unsigned char>(b) / 255.0f;
        }
    }
    build_id();
    return true;
}

std::vector<int> CFiberHeadConfig::GetMaterialTypes() const
{
    std::vector<int> types;
    for (int id : materials)
        if (std::find(types.begin(), types.end(), id) == types.end())
            types.push_back(id);
    return types;
}
