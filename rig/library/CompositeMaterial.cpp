// Laminates, their ply stack and their line in the laminate library.
#include "rig/library/CompositeMaterial.h"

#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"
#include "settings/LibraryResolve.h"

#include <limits>
#include <string>

// Keeps a laminate as two parallel vectors, ply materials and angles, beside a separate ply count,
// and carries them through the library text line and the archive. Index i means the same ply in
// both vectors, and the writers and readers rely on both sizes matching the count. The id is
// derived from the name, so each path that sets the name also rebuilds it. Both readers pass their
// plies through one scratch object, but FromStr changes the laminate as it goes while Serialize
// replaces it only at the end.
CompositeMaterial::CompositeMaterial() : plies(DEFAULT_PLIES), angles(DEFAULT_PLIES, 0.0) { build_id(); }

CompositeMaterial::CompositeMaterial(const CString& n)
    : name(n), plies(DEFAULT_PLIES), angles(DEFAULT_PLIES, 0.0)
{
    build_id();
}

CompositeMaterial::CompositeMaterial(const CompositeMaterial& other)
    : CObject(other), name(other.name), plies(other.plies), angles(other.angles), numPlies(other.numPlies)
{
    // Derived from the name again, not taken from the source, so steps the source gained through
    // update_id do not reach the copy.
    build_id();
}

CompositeMaterial::CompositeMaterial(const CString& n, const CompositeMaterial& from) : CompositeMaterial(from)
{
    SetName(n);
}

// The target keeps its own perimeter, sectionX and sectionY, so its densities refer to its last
// tube until GetElasticMatrix runs again.
CompositeMaterial& CompositeMaterial::operator=(const CompositeMaterial& other)
{
    name = other.name;
    numPlies = other.numPlies;
    plies = other.plies;
    angles = other.angles;
    build_id();
    return *this;
}

void CompositeMaterial::SetName(const CString& n)
{
    name = n;
    build_id();
}

void CompositeMaterial::build_id() { id = LibraryEntryId(name); }

void CompositeMaterial::SetNumPlies(int n)
{
    // The clamp keeps a negative n from turning into a huge unsigned size; zero or less empties
    // both vectors.
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    numPlies = n;
    // Plies already there keep their place and a shorter stack loses its last ones: going from 4
    // to 6, plies 0 to 3 stay and two defaults follow.
    plies.resize(count);
    angles.resize(count, 0.0);
}

void CompositeMaterial::SetPly(int i, double angle, const CompositeBaseMaterial& m)
{
    // Both sizes are tested because GetPlyList lets a caller resize plies without touching angles.
    if (i < 0 || i >= static_cast<int>(plies.size()) || i >= static_cast<int>(angles.size()))
        return;
    // Assigning a mixture ply reruns its mixture computation, so setter changes still pending in m
    // take effect in the stack.
    plies[static_cast<size_t>(i)] = m;
    angles[static_cast<size_t>(i)] = angle;
}

bool CompositeMaterial::GetPlyData(int i, CString& plyName, double& angle, double& plyThickness) const
{
    if (i < 0 || i >= static_cast<int>(plies.size()))
        return false;
    plyName = plies[static_cast<size_t>(i)].GetName();
    angle = i < static_cast<int>(angles.size()) ? angles[static_cast<size_t>(i)] : 0.0;
    plyThickness = plies[static_cast<size_t>(i)].GetThickness();
    return true;
}

double CompositeMaterial::GetThicknessAt(int i) const
{
    return i >= 0 && i < static_cast<int>(plies.size()) ? plies[static_cast<size_t>(i)].GetThickness() : 0.0;
}

double CompositeMaterial::GetWallThickness() const
{
    double t = 0.0;
    // Runs to numPlies, with GetThicknessAt giving 0 past the end of the vector. Four default
    // plies add up to 0.0004 m.
    for (int i = 0; i < numPlies; ++i)
        t += GetThicknessAt(i);
    return t;
}

void CompositeMaterial::ToStr(CString& line) const
{
    // FromStr accepts the line only if it finds exactly this many plies and angles, so numPlies
    // has to equal both vector sizes for the line to read back.
    line.Format("%d %s:%d ", LINE_VERSION, name.GetString(), numPlies);
    CString ply;
    for (const CompositeBaseMaterial& p : plies) {
        p.ToStr(ply);
        line += ply;
        line += ';';
    }
    line += " @";
    for (double a : angles)
        line.AppendFormat("%.5f ", a);
}

bool CompositeMaterial::FromStr(const CString& line)
{
    LibraryLineStream in(line);
    int version = 0;
    // An unknown version is refused before anything is cleared, so the laminate is untouched.
    // Later failures leave it partly filled.
    if (!(in >> version) || (version != 1 && version != LINE_VERSION))
        return false;

    plies.clear();
    angles.clear();
    // Drops the one space after the version. The name then runs up to ':' and may hold spaces
    // itself, as "New Mat" does.
    in.get();
    std::string n;
    if (std::getline(in, n, ':'))
        SetName(CString(n));
    int count = 0;
    if (!ReadLineField(in, count))
        return false;
    // A negative count describes no laminate.
    if (count < 0)
        return false;
    numPlies = count;

    // One scratch ply serves every ply line, so a field that a ply line lacks keeps
    // the previous ply's value; each ply is taken whatever its own line made of it.
    CompositeBaseMaterial scratch;
    for (int i = 0; i < count && in; ++i) {
        std::string plyText;
        if (!std::getline(in, plyText, ';'))
            break;
        scratch.FromStr(CString(plyText));
        plies.push_back(scratch);
    }
    // Skips whatever is left before the angles. If there is no '@' the text is used up, no angle
    // is found, and a line with a count above zero is rejected by the size test.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '@');
    for (int i = 0; i < count && in; ++i) {
        double angle = 0.0;
        if (ReadLineField(in, angle))
            angles.push_back(angle);
    }
    if (version == 1) {
        double dropped = 0.0;
        for (int i = 0; i < count && in; ++i)
            ReadLineField(in, dropped);
    }
    // The loops stop when the text runs out: a count the line cannot hold is then a
    // rejected line, not one allocation per missing ply.
    return !in.fail() && static_cast<int>(plies.size()) == count && static_cast<int>(angles.size()) == count;
}

void CompositeMaterial::UpdateFromBaseLibrary(LibraryTemplateStr<CompositeBaseMaterial>& lib)
{
    // A match replaces the whole ply, thickness included, and recomputes a mixture; the ply's
    // angle and the plies without a match stay.
    for (CompositeBaseMaterial& ply : plies)
        if (const CompositeBaseMaterial* entry = lib.Find(ply.GetName()))
            ply = *entry;
}

IMPLEMENT_SERIAL(CompositeMaterial, CObject, VERSIONABLE_SCHEMA | 2)

namespace {
// A ply's smallest record: a class back reference and an angle.
constexpr ULONGLONG kMinPlyBytes = 2 + 8;
} // namespace

void CompositeMaterial::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CompositeMaterial));
    if (ar.IsStoring()) {
        // The reader takes this count for the plies and again for the angles, so a vector of
        // another size would shift everything stored after it.
        ar << name << numPlies;
        for (CompositeBaseMaterial& ply : plies)
            ply.Serialize(ar);
        for (double a : angles)
            ar << a;
        return;
    }
    // Taken before the plies are read, since each of them passes its own class record through the
    // same archive.
    const UINT schema = ar.GetObjectSchema();
    CString storedName;
    ar >> storedName;
    const int count = platform::ReadStoredCount(ar, kMinPlyBytes);
    std::vector<CompositeBaseMaterial> readPlies;
    CompositeBaseMaterial scratch;
    for (int i = 0; i < count; ++i) {
        scratch.Serialize(ar);
        readPlies.push_back(scratch);
    }
    std::vector<double> readAngles;
    for (int i = 0; i < count; ++i) {
        double a = 0.0;
        ar >> a;
        readAngles.push_back(a);
    }
    // Schema 1 has one more number per ply after the angles. It must be consumed for the next
    // object in the archive to start at the right byte.
    if (schema == 1) {
        double dropped = 0.0;
        for (int i = 0; i < count; ++i)
            ar >> dropped;
    }
    // Members change only after the last read, so a read that throws leaves the laminate as it
    // was.
    SetName(storedName);
    numPlies = count;
    plies = std::move(readPlies);
    angles = std::move(readAngles);
}

void CompositeMaterial::LoadMaterialCheckLib(CArchive& ar)
{
    GlobalSettings* settings = GetGlobalSettings();
    libraryresolve::LoadCheckLib(*this, ar, settings ? &settings->GetCompositeMaterialLib() : nullptr,
                                 libraryresolve::Unnamed::join);
}
