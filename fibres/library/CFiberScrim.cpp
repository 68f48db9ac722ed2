// Scrims, their index-checked accessors and their line in the scrim library.
#include "fibres/library/CFiberScrim.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"
#include "settings/LibraryResolve.h"
#include "settings/LibraryTemplate.h"
#include "settings/Material.h"
#include "settings/MaterialLib.h"

#include <string>

IMPLEMENT_SERIAL(CFiberScrim, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// GetThickness looks sheets up by this name, so a sheet left at the default counts only if the
// isotropic material library has an entry so named.
const char* const kDefaultSheetMaterial = "HN 270 - HYDRA NET";
// The least a stored sheet material name takes (its length byte), and a stored fibre
// entry (a class tag, an empty material and two doubles).
constexpr ULONGLONG kMinNameBytes = 1;
// With 8-byte doubles this is 19 bytes. It is a lower bound used to refuse impossible counts, not
// the size of an entry.
constexpr ULONGLONG kMinEntryBytes = 2 + 1 + 2 * sizeof(double);

// Skips the one separator character, then reads a name up to the next ':'.
bool ReadName(std::istream& in, CString& name)
{
    // Exactly one character is dropped, whatever it is, so names on the line must be preceded by a
    // single blank. If no ':' follows, the rest of the line becomes the name; only when nothing is
    // left does the read fail, and the name then stays as it was.
    in.get();
    std::string text;
    if (!std::getline(in, text, ':'))
        return false;
    name = CString(text);
    return true;
}
} // namespace

CFiberScrim::CFiberScrim(const CString& n) : name(n), userData(true) {}

CFiberScrim::CFiberScrim(const CString& n, const CFiberScrim& other)
    : name(n), userData(true), fibres(other.fibres), materials(other.materials)
{
}

// A negative count empties the list, and a smaller one drops entries from the end.
void CFiberScrim::SetNumFibers(int n) { fibres.resize(n > 0 ? static_cast<size_t>(n) : 0); }

double CFiberScrim::GetFiberSpacing(int i) const { return valid_fibre(i) ? fibres[static_cast<size_t>(i)].spacing : 0.0; }

void CFiberScrim::SetFiberSpacing(int i, double v)
{
    if (valid_fibre(i))
        fibres[static_cast<size_t>(i)].spacing = v;
}

double CFiberScrim::GetFiberAngle(int i) const { return valid_fibre(i) ? fibres[static_cast<size_t>(i)].angle : 0.0; }

void CFiberScrim::SetFiberAngle(int i, double v)
{
    if (valid_fibre(i))
        fibres[static_cast<size_t>(i)].angle = v;
}

CString CFiberScrim::GetFiberMaterial(int i) const
{
    return valid_fibre(i) ? fibres[static_cast<size_t>(i)].material : CString();
}

void CFiberScrim::SetFiberMaterial(int i, const CString& material)
{
    if (valid_fibre(i))
        fibres[static_cast<size_t>(i)].material = material;
}

void CFiberScrim::SetNumMaterials(int n)
{
    // Only added places get the default sheet; names already in the list stay.
    materials.resize(n > 0 ? static_cast<size_t>(n) : 0, CString(kDefaultSheetMaterial));
}

CString CFiberScrim::GetMaterial(int i) const { return valid_material(i) ? materials[static_cast<size_t>(i)] : CString(); }

void CFiberScrim::SetMaterial(int i, const CString& material)
{
    if (valid_material(i))
        materials[static_cast<size_t>(i)] = material;
}

void CFiberScrim::ToStr(CString& line) const
{
    // Each field ends with a blank because ReadName drops one character before a name. One fibre
    // entry and one sheet give "1 Net: 1 1 Glass: 0.0051 90.0000 HN 270 - HYDRA NET: ". Four
    // decimals are kept, so a spacing of 0.00512 comes back as 0.0051.
    line.Format("%d %s: %d %d ", LINE_VERSION, name.GetString(), GetNumFibers(), GetNumMaterials());
    for (const CFiberScrimEntry& f : fibres)
        line.AppendFormat("%s: %.4f %.4f ", f.material.GetString(), f.spacing, f.angle);
    for (const CString& m : materials)
        line.AppendFormat("%s: ", m.GetString());
}

bool CFiberScrim::FromStr(const CString& line)
{
    LibraryLineStream in(line);
    int version = 0;
    if (!(in >> version) || version != LINE_VERSION)
        return false;

    ReadName(in, name);
    int fibreCount = 0;
    int materialCount = 0;
    in >> fibreCount >> materialCount;
    // Also catches a name that could not be read, since the stream stays failed and the counts
    // cannot be read either.
    if (!in)
        return false;
    // Every fibre entry and every material takes at least its colon on the line; larger
    // counts come from a damaged line and would size the lists by whatever they say.
    const long long left = in.eof() ? 0 : line.GetLength() - static_cast<long long>(in.tellg());
    // A line that ends right after the counts has nothing left, so both must be 0; tellg is not
    // asked there because it would fail the stream. The sum is taken in long long so that two
    // large counts cannot overflow.
    if (fibreCount < 0 || materialCount < 0 || static_cast<long long>(fibreCount) + materialCount > left)
        return false;

    fibres.resize(static_cast<size_t>(fibreCount));
    for (CFiberScrimEntry& f : fibres) {
        ReadName(in, f.material);
        ReadLineField(in, f.spacing);
        ReadLineField(in, f.angle);
    }
    materials.resize(static_cast<size_t>(materialCount));
    for (CString& m : materials)
        ReadName(in, m);
    // Reaching the end of the line is no failure here, as the last name may close it.
    return !in.fail() && !in.bad();
}

void CFiberScrim::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CFiberScrim));
    if (ar.IsStoring()) {
        ar << name << userData;
        ar << GetNumMaterials();
        for (const CString& m : materials)
            ar << m;
        ar << GetNumFibers();
        for (CFiberScrimEntry& f : fibres)
            f.Serialize(ar);
        return;
    }

    // The value is not used: schema 1 is the only one and has a single layout.
    ar.GetObjectSchema();
    CString readName;
    bool readUser = false;
    ar >> readName >> readUser;
    // The fibre count follows the names.
    const int materialCount = platform::ReadStoredCount(ar, kMinNameBytes, sizeof(int));
    std::vector<CString> readMaterials(static_cast<size_t>(materialCount));
    for (CString& m : readMaterials)
        ar >> m;
    const int fibreCount = platform::ReadStoredCount(ar, kMinEntryBytes);
    std::vector<CFiberScrimEntry> readFibres(static_cast<size_t>(fibreCount));
    for (CFiberScrimEntry& f : readFibres)
        f.Serialize(ar);

    // The name and the flag are replaced but the lists grow: a scrim with 2 sheets that loads a
    // record of 3 ends with 5. Load into an empty scrim to get just the record.
    name = readName;
    userData = readUser;
    materials.insert(materials.end(), readMaterials.begin(), readMaterials.end());
    fibres.insert(fibres.end(), readFibres.begin(), readFibres.end());
}

void CFiberScrim::LoadMaterialCheckLib(CArchive& ar)
{
    GlobalSettings* settings = GetGlobalSettings();
    // Without settings a null library is passed on.
    libraryresolve::LoadCheckLib(*this, ar, settings ? &settings->GetFiberScrimLibrary() : nullptr,
                                 libraryresolve::Unnamed::ignore);
}

double CFiberScrim::GetThickness() const
{
    // The settings must exist here; unlike LoadMaterialCheckLib, this method does not test for
    // null.
    GlobalSettings& settings = *GetGlobalSettings();
    double t = 0.0;
    for (const CFiberScrimEntry& f : fibres) {
        // A spacing from a library line divides: none or a negative one spreads the
        // fibres over nothing, so the entry adds no thickness.
        if (!(f.spacing > 0.0))
            continue;
        if (const FiberMaterial* m = settings.GetFiberMaterialLib().Find(f.material)) {
            const double d = m->GetDiameter();
            // The circular cross-section pi * d * d / 4 divided by the spacing gives the height of
            // an even layer with the same amount of fibre. A diameter of 0.001 m at a spacing of
            // 0.005 m adds about 0.000157 m.
            t += modelunits::kPi * d * d / (4.0 * f.spacing);
        }
    }
    // A sheet listed twice counts twice. The thicknesses are looked up on each call, so the result
    // follows changes in the libraries.
    for (const CString& sheet : materials)
        if (const Material* m = settings.GetIsoMatLib().Find(sheet))
            t += m->GetThicknessSI();
    return t;
}
