// UD-tape machines, their tow lists and their line in the UD-tape machine library.
#include "fibres/library/CUDTapeMachine.h"

#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"
#include "settings/LibraryResolve.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {
// The default head: the four outer tows on each side overlap their neighbours by
// 450 (pitch 4630), the inner eight lie edge to edge (pitch = tow width 5080).
const int kDefaultSpacings[15] = {4630, 4630, 4630, 4630, 5080, 5080, 5080, 5080,
                                  5080, 5080, 5080, 4630, 4630, 4630, 4630};
constexpr int kDefaultTows = 16;
constexpr int kNewTowSpacing = 5080;

// The stored class of the machine's X7MP record; the archive raises badClass when the
// library has not declared it.
const CRuntimeClass* X7MPClass() { return CRuntimeClass::FromName("CUDTapeMachine"); }

// The tape material library, or null before the settings exist.
LibraryTemplate<FiberMaterial>* TapeMaterials()
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings ? &settings->GetTapeMaterialLib() : nullptr;
}

// Whether a machine read from a record or a library line holds a head the offsets can
// be taken of: the outer blocks split tows - inner; the head's band sums the tow width
// and every pitch, halves it and walks back by pitches and the width again, and a tape
// path adds a tow's offset, the band's centre and half a tow. A tow width or pitch
// within the longest stored length, with all of them together within an eighth of the
// int range, keeps every such sum an int; an inner count within a quarter of it keeps
// the blocks' bounds one. Real heads are a metre or so.
bool HeadInRange(int tows, int inner, int width, const std::vector<int>& pitches)
{
    constexpr long long kMaxCount = INT_MAX / 4;
    constexpr long long kMaxHead = INT_MAX / 8;
    if (tows > kMaxCount || std::llabs(inner) > kMaxCount)
        return false;
    auto inRange = [](int v) { return std::llabs(v) <= platform::kMaxStoredLength; };
    long long head = std::llabs(width);
    if (!inRange(width))
        return false;
    for (int p : pitches) {
        if (!inRange(p))
            return false;
        head += std::llabs(p);
    }
    return head <= kMaxHead;
}

// The entry at i, or 0 past the end of the list.
int EntryOrZero(const std::vector<int>& list, int i)
{
    return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : 0;
}
} // namespace

IMPLEMENT_SERIAL(CUDTapeMachine, CObject, VERSIONABLE_SCHEMA | 3)

CUDTapeMachine::CUDTapeMachine(const CString& n)
    : LibraryEntryKey(true),
      spacings(std::begin(kDefaultSpacings), std::end(kDefaultSpacings)),
      towMaterials(kDefaultTows, 0),
      name(n)
{
    build_id();
}

void CUDTapeMachine::SetName(const CString& n)
{
    name = n;
    build_id();
}

void CUDTapeMachine::build_id() { id = LibraryEntryId(name); }

void CUDTapeMachine::SetNumTows(int n)
{
    if (n < 2)
        return;
    tows = n;
    spacings.resize(static_cast<size_t>(n - 1), kNewTowSpacing);
    towMaterials.resize(static_cast<size_t>(n), 0);
}

int CUDTapeMachine::GetSpacing(int i) const
{
    return i >= 0 && i < static_cast<int>(spacings.size()) ? spacings[static_cast<size_t>(i)] : 0;
}

void CUDTapeMachine::SetSpacing(int value, int i)
{
    if (i >= 0 && i < static_cast<int>(spacings.size()))
        spacings[static_cast<size_t>(i)] = value;
}

void CUDTapeMachine::SetMaterial(int materialId, int i)
{
    if (i >= 0 && i < static_cast<int>(towMaterials.size()))
        towMaterials[static_cast<size_t>(i)] = materialId;
}

void CUDTapeMachine::ToStr(CString& line) const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << LINE_VERSION << ' ' << name.str() << ": " << tows << ' ' << innerTows << ' ' << towWidth;
    for (int s : spacings)
        out << ' ' << s;
    for (int m : towMaterials)
        out << ' ' << m;
    out << ' ' << fiberSegmentLength << ' ' << fiberSegmentAngle << ' ' << fiberOverlap << ' '
        << fiberSegmentDepthLimit;
    line = CString(out.str());
}

bool CUDTapeMachine::FromStr(const CString& line)
{
    LibraryLineStream in(line);
    std::string versionWord;
    if (!std::getline(in, versionWord, ' '))
        return false;
    int version = 0;
    try {
        version = std::stoi(versionWord);
    } catch (const std::logic_error&) {
        // No number, or one beyond int: not a machine line. The other lines of the
        // library are read all the same.
        return false;
    }
    if (static_cast<unsigned>(version) > LINE_VERSION)
        return false;

    std::string n;
    if (std::getline(in, n, ':'))
        name = CString(n);

    int towCount = tows;
    ReadLineField(in, towCount);
    // A head has at least two tows (SetNumTows keeps it so); the lists of a smaller
    // count would not be read back as they are written.
    if (in && towCount < 2)
        return false;
    tows = towCount;
    ReadLineField(in, innerTows);
    ReadLineField(in, towWidth);
    if (in) {
        // A written line holds at least two characters per tow; a larger count is a
        // damaged line, and taking it would size the lists by whatever it says.
        if (static_cast<long long>(tows) > line.GetLength())
            return false;
        spacings.resize(static_cast<size_t>(tows - 1));
        for (int& s : spacings)
            ReadLineField(in, s);
        towMaterials.resize(static_cast<size_t>(tows));
        for (int& m : towMaterials)
            ReadLineField(in, m);
        if (!HeadInRange(tows, innerTows, towWidth, spacings))
            return false;
    }
    if (version >= 2) {
        ReadLineField(in, fiberSegmentLength);
        ReadLineField(in, fiberSegmentAngle);
        ReadLineField(in, fiberOverlap);
    }
    if (version >= 3)
        ReadLineField(in, fiberSegmentDepthLimit);

    if (in.fail())
        return false;
    build_id();
    return true;
}

void CUDTapeMachine::WriteX7MP(CArchive& ar) const
{
    if (!ar.IsStoring())
        return;
    ar.WriteClass(X7MPClass());
    WriteRecord(ar, true);
}

void CUDTapeMachine::ReadX7MP(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    ar.ReadClass(X7MPClass());
    ReadRecord(ar, true, 0);
}

void CUDTapeMachine::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CUDTapeMachine));
    if (ar.IsStoring())
        WriteRecord(ar, false);
    else
        ReadRecord(ar, false, ar.GetObjectSchema());
}

void CUDTapeMachine::WriteRecord(CArchive& ar, bool x7mp) const
{
    ar << name << tows << innerTows << towWidth;
    // The reader takes tows - 1 pitches and tows materials, with no count of their own:
    // the lists are written at exactly those lengths whatever they hold.
    for (int i = 0; i < tows - 1; ++i)
        ar << EntryOrZero(spacings, i);
    LibraryTemplate<FiberMaterial>* library = TapeMaterials();
    for (int i = 0; i < tows; ++i) {
        const int materialId = EntryOrZero(towMaterials, i);
        ar << materialId;
        FiberMaterial* material = library ? library->Find(materialId) : nullptr;
        ar << static_cast<BYTE>(material ? 1 : 0);
        if (material && x7mp)
            material->WriteX7MP(ar);
        else if (material)
            material->Serialize(ar);
    }
    if (!x7mp)
        ar << fiberSegmentLength << fiberSegmentAngle << fiberOverlap << fiberSegmentDepthLimit;
}

void CUDTapeMachine::ReadRecord(CArchive& ar, bool x7mp, UINT schema)
{
    CString readName;
    int readTows = 0;
    int readInner = 0;
    int readWidth = 0;
    ar >> readName >> readTows >> readInner >> readWidth;
    // Each tow holds at least its material id and its flag byte; each of the tows - 1
    // pitches four bytes more.
    constexpr ULONGLONG kPitchBytes = 4;
    constexpr ULONGLONG kTowBytes = 5;
    if (readTows < 1)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    platform::CheckStoredCount(ar, readTows - 1, kPitchBytes, kTowBytes * static_cast<ULONGLONG>(readTows));

    std::vector<int> readSpacings(static_cast<size_t>(readTows - 1));
    for (int& s : readSpacings)
        ar >> s;
    if (!HeadInRange(readTows, readInner, readWidth, readSpacings))
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    std::vector<int> readMaterials(static_cast<size_t>(readTows));
    std::vector<std::unique_ptr<FiberMaterial>> carried;
    for (int& materialId : readMaterials) {
        ar >> materialId;
        BYTE present = 0;
        ar >> present;
        if (present) {
            auto material = std::make_unique<FiberMaterial>();
            if (x7mp)
                material->ReadX7MP(ar);
            else
                material->Serialize(ar);
            carried.push_back(std::move(material));
        }
    }
    double readLength = fiberSegmentLength;
    double readAngle = fiberSegmentAngle;
    double readOverlap = fiberOverlap;
    double readDepth = fiberSegmentDepthLimit;
    if (!x7mp && schema >= 2)
        ar >> readLength >> readAngle >> readOverlap;
    if (!x7mp && schema >= 3)
        ar >> readDepth;

    name = readName;
    tows = readTows;
    innerTows = readInner;
    towWidth = readWidth;
    spacings = std::move(readSpacings);
    towMaterials = std::move(readMaterials);
    fiberSegmentLength = readLength;
    fiberSegmentAngle = readAngle;
    fiberOverlap = readOverlap;
    fiberSegmentDepthLimit = readDepth;
    LibraryTemplate<FiberMaterial>* library = TapeMaterials();
    for (std::unique_ptr<FiberMaterial>& material : carried) {
        if (!library || library->Find(material->GetId()))
            continue; // the library's own entry wins
        material->SetUserData(true);
        libraryresolve::JoinForTheRead(ar, *library, std::move(material));
    }
}

namespace {
// The two outer blocks hold what the inner block leaves, the odd tow in the second.
int OuterTows(int tows, int innerTows) { return (tows - innerTows) / 2; }
} // namespace

bool CUDTapeMachine::IsTowActive(const CUDTapeConfig& config, int i) const
{
    const int o = OuterTows(tows, innerTows);
    switch (config.GetMode()) {
    case CUDTapeConfig::TOWS_ALL:
        return true;
    case CUDTapeConfig::TOWS_OUTER_1:
        return i < o;
    case CUDTapeConfig::TOWS_CUSTOM:
        return config.GetTowFlag(i);
    case CUDTapeConfig::TOWS_INNER:
        return i >= o && i < o + innerTows;
    case CUDTapeConfig::TOWS_OUTER_2:
        return i >= innerTows + o;
    default:
        return false;
    }
}

int CUDTapeMachine::GetNumActiveTows(const CUDTapeConfig& config, int& first, int& last) const
{
    const int o = OuterTows(tows, innerTows);
    switch (config.GetMode()) {
    case CUDTapeConfig::TOWS_ALL:
        first = 0;
        last = tows - 1;
        return tows;
    case CUDTapeConfig::TOWS_OUTER_1:
        first = 0;
        last = o - 1;
        return o;
    case CUDTapeConfig::TOWS_CUSTOM: {
        first = -1;
        last = -1;
        int count = 0;
        for (int i = 0; i < tows; ++i) {
            if (!config.GetTowFlag(i))
                continue;
            if (first < 0)
                first = i;
            last = i;
            ++count;
        }
        return count;
    }
    case CUDTapeConfig::TOWS_INNER:
        first = o;
        last = o + innerTows - 1;
        return innerTows;
    case CUDTapeConfig::TOWS_OUTER_2:
        first = innerTows + o;
        last = tows - 1;
        return o;
    default:
        first = -1;
        last = -1;
        return 0;
    }
}

int CUDTapeMachine::GetTowOffset(int i) const
{
    int sum = 0;
    for (int s : spacings)
        sum += s;
    int offset = (sum + towWidth) / 2 - towWidth / 2;
    for (int j = 0; j < i && j < static_cast<int>(spacings.size()); ++j)
        offset -= spacings[static_cast<size_t>(j)];
    return offset;
}

int CUDTapeMachine::GetTCPOffset(const CUDTapeConfig& config) const
{
    const int mode = config.GetMode();
    if (mode == CUDTapeConfig::TOWS_ALL || mode == CUDTapeConfig::TOWS_INNER || mode < 0 ||
        mode > CUDTapeConfig::TOWS_OUTER_2)
        return 0;
    int first = -1;
    int last = -1;
    GetNumActiveTows(config, first, last);
    if (first == 0 && last == tows - 1)
        return 0;
    int sum = 0;
    for (int s : spacings)
        sum += s;
    const int half = static_cast<int>((sum + towWidth) * 0.5);
    // The band's first tow's outer edge and its last tow's inner edge, from the head's
    // edge.
    int a = half;
    int b = half;
    for (int j = 0; j < static_cast<int>(spacings.size()); ++j) {
        if (j < first)
            a -= spacings[static_cast<size_t>(j)];
        if (j < last)
            b -= spacings[static_cast<size_t>(j)];
    }
    b -= towWidth;
    return static_cast<int>(std::floor(a * 0.5 + b * 0.5 + 0.5));
}

FiberMaterial CUDTapeMachine::GetTapeTowMaterial(int i) const
{
    if (i < 0 || i >= static_cast<int>(towMaterials.size()))
        return FiberMaterial();
    LibraryTemplate<FiberMaterial>* library = TapeMaterials();
    const FiberMaterial* material = library ? library->Find(towMaterials[static_cast<size_t>(i)]) : nullptr;
    return material ? *material : FiberMaterial();
}

colourRef CUDTapeMachine::GetTapeTowColour(int i) const { return GetTapeTowMaterial(i).GetColour(); }

int CUDTapeMachine::GetNumActiveTows(const CUDTapeConfig& config) const
{
    int count = 0;
    for (int i = 0; i < tows; ++i)
        count += IsTowActive(config, i) ? 1 : 0;
    return count;
}

int CUDTapeMachine::GetTapeWidth(const CUDTapeConfig& config) const
{
    int first = -1;
    int last = -1;
    GetNumActiveTows(config, first, last);
    int width = towWidth;
    for (int i = std::max(first, 0); i < last && i < static_cast<int>(spacings.size()); ++i)
        width += spacings[static_cast<size_t>(i)];
    return width;
}

int CUDTapeMachine::GetTapeWidth() const
{
    int width = towWidth;
    for (int s : spacings)
        width += s;
    return width;
}

int CUDTapeMachine::GetLastTowOverlap(const CUDTapeConfig& config) const
{
    for (int i = tows - 1; i >= 1; --i) {
        if (IsTowActive(config, i))
            return towWidth - GetSpacing(i - 1);
    }
    return 0;
}

bool CUDTapeMachine::IsValid(CString& message) const
{
    LibraryTemplate<FiberMaterial>* library = TapeMaterials();
    auto materialMissing = [&] {
        for (int m : towMaterials) {
            if (!library || !library->Find(m))
                return true;
        }
        return false;
    };
    if (tows < 2 || innerTows > tows)
        message = "Machine has invalid tow counts.";
    else if (towWidth <= 0)
        message = "Machine has invalid tow width.";
    else if (name.IsEmpty())
        message = "Machine name is empty.";
    else if (spacings.size() != static_cast<size_t>(tows - 1) || towMaterials.size() != static_cast<size_t>(tows))
        message = "Machine has invalid data.";
    else if (materialMissing())
        message = "Machine material not found.";
    else if (name.str().find(':') != std::string::npos)
        message = "Machine name may not contain ':'.";
    else
        return true;
    return false;
}

CString CUDTapeMachine::GetTextInfo() const
{
    const GlobalSettings* settings = GetGlobalSettings();
    auto small = [&](double v) { return settings ? settings->ToUiUnitsSmall(v) : v; };
    const std::string unit = settings ? settings->GetUiUnitSmallStr().str() : std::string();
    std::string text = "\nMachine\n==================================\n\n";
    text += "Name:\t" + name.str() + "\n";
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "Tows: \t%d\n", tows);
    text += buffer;
    std::snprintf(buffer, sizeof buffer, "Inner Tows: \t%d\n", innerTows);
    text += buffer;
    std::snprintf(buffer, sizeof buffer, "Tow Width: \t%.2f %s\n", small(towWidth), unit.c_str());
    text += buffer;
    std::snprintf(buffer, sizeof buffer, "\nMaterial \tPitch (%s)\n", unit.c_str());
    text += buffer;
    for (int i = 0; i < tows; ++i) {
        // The last tow has no pitch after it.
        const double pitch = i < tows - 1 ? small(GetSpacing(i)) : 0.0;
        std::snprintf(buffer, sizeof buffer, " \t%.2f\n", pitch);
        text += GetTapeTowMaterial(i).GetName().str() + buffer;
    }
    return CString(text);
}
