// UD-tape machines, their tow lists and their line in the UD-tape machine library.
#include "fibres/CUDTapeMachine.h"

#include "settings/LibraryLine.h"

#include <locale>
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
} // namespace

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
