// Beam materials and their line in the beam material library.
#include "rig/library/BeamMaterial.h"

#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"
#include "settings/LibraryResolve.h"

#include <string>

// Carries a material's name and constants between copies, library text lines and archive records.
// The text line and the archive record order their fields differently, so a new field has to be
// added to both forms and to both copy operations. The id follows from the name but is rebuilt
// only when a text line is read; renaming a copy or loading a record does not touch it.
BeamMaterial::BeamMaterial(const CString& n, bool user) : name(n), userData(user) {}

BeamMaterial::BeamMaterial(const CString& n, const BeamMaterial& from) : BeamMaterial(from) { name = n; }

BeamMaterial::BeamMaterial(const BeamMaterial& other)
    : CObject(other),
      youngs(other.youngs),
      poisson(other.poisson),
      density(other.density),
      breakingLoad(other.breakingLoad),
      name(other.name),
      userData(other.userData)
{
}

// Only the name changes with the constants here, so after an assignment the id may still belong to
// the earlier name.
BeamMaterial& BeamMaterial::operator=(const BeamMaterial& other)
{
    youngs = other.youngs;
    poisson = other.poisson;
    density = other.density;
    breakingLoad = other.breakingLoad;
    name = other.name;
    userData = other.userData;
    return *this;
}

void BeamMaterial::build_id() { id = LibraryEntryId(name); }

void BeamMaterial::ToStr(CString& line) const
{
    line.Format("%d %s:%.5f %.5f %.5f %.5f", LINE_VERSION, name.GetString(), youngs, poisson, density,
                breakingLoad);
}

bool BeamMaterial::FromStr(const CString& line)
{
    LibraryLineStream in(line);
    int version = 0;
    // A line of another version is refused before any member has changed.
    if (!(in >> version) || version != LINE_VERSION)
        return false;
    // Drops the single blank after the version; getline would otherwise keep it as the first
    // character of the name.
    in.get();
    std::string n;
    if (!std::getline(in, n, ':'))
        return false;
    name = CString(n);
    // Name and id are already replaced when the numbers are read, so a false result does not mean
    // an untouched material.
    build_id();
    ReadLineField(in, youngs);
    ReadLineField(in, poisson);
    ReadLineField(in, density);
    ReadLineField(in, breakingLoad);
    return !in.fail();
}

IMPLEMENT_SERIAL(BeamMaterial, CObject, VERSIONABLE_SCHEMA | 1)

void BeamMaterial::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(BeamMaterial));
    if (ar.IsStoring()) {
        ar << poisson << youngs << density << poisson << name << userData << breakingLoad;
        return;
    }
    ar.GetObjectSchema();
    // Takes up the first of the two stored Poisson ratios so that the fields after it are read
    // from their right places.
    double firstPoisson = 0.0;
    ar >> firstPoisson >> youngs >> density >> poisson >> name >> userData >> breakingLoad;
}

void BeamMaterial::LoadMaterialCheckLib(CArchive& ar)
{
    GlobalSettings* settings = GetGlobalSettings();
    // Without settings the resolver is given a null library.
    libraryresolve::LoadCheckLib(*this, ar, settings ? &settings->GetBeamMaterialLib() : nullptr,
                                 libraryresolve::Unnamed::join);
}
