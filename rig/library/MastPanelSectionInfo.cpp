// Spar sections and their line in the spar section library.
#include "rig/library/MastPanelSectionInfo.h"

#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"
#include "settings/LibraryResolve.h"

#include <memory>

#include <string>

// Moves one spar section between memory, its line in the library text and an archive, and settles
// a stored section against the settings' library. The text line opens with a version and the
// archive record with a schema; both decide which of the later fields are read. The two loading
// paths for rig archives go through Serialize and then consult the library by name, so the name
// serves as the key throughout.
MastPanelSectionInfo::MastPanelSectionInfo(const CString& n, bool user) : name(n), userData(user) {}

// Ten decimals bound the smallest value kept: the default longitudinal moment 1e-05 is written as
// 0.0000100000.
void MastPanelSectionInfo::ToStr(CString& line) const
{
    // X0 precedes the thicknesses on the line, though it follows them everywhere else.
    line.Format("%d %s:%s: %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.10f", LINE_VERSION,
                name.GetString(), materialName.GetString(), I.x, I.y, I.z, area, X0, T1, T2, T3, sectionLong,
                sectionTran, maxWidthPosition);
}

bool MastPanelSectionInfo::FromStr(const CString& line)
{
    LibraryLineStream in(line);
    int version = 0;
    // A line of version 4 is refused here, before any field has changed, since its layout is
    // unknown.
    if (!(in >> version) || version < 1 || version > LINE_VERSION)
        return false;

    // Drops the blank after the version; getline would otherwise make it the name's first
    // character, and a lookup by name would miss.
    in.get();
    std::string text;
    if (std::getline(in, text, ':'))
        name = CString(text);
    if (std::getline(in, text, ':'))
        materialName = CString(text);

    // The three groups follow ToStr's order. New values need a group of their own and a higher
    // LINE_VERSION, or older lines would be misread.
    double* const v1[] = {&I.x, &I.y, &I.z, &area};
    double* const v2[] = {&X0, &T1, &T2, &T3};
    double* const v3[] = {&sectionLong, &sectionTran, &maxWidthPosition};
    for (double* v : v1)
        ReadLineField(in, *v);
    if (version >= 2)
        for (double* v : v2)
            ReadLineField(in, *v);
    if (version >= 3)
        for (double* v : v3)
            ReadLineField(in, *v);
    return !in.fail();
}

IMPLEMENT_SERIAL(MastPanelSectionInfo, CObject, VERSIONABLE_SCHEMA | 3)

void MastPanelSectionInfo::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(MastPanelSectionInfo));
    if (ar.IsStoring()) {
        ar << name << userData << materialName << I << area << T1 << T2 << T3 << X0 << sectionLong << sectionTran
           << maxWidthPosition;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> name >> userData >> materialName >> I >> area;
    if (schema >= 2)
        ar >> T1 >> T2 >> T3 >> X0;
    if (schema >= 3)
        ar >> sectionLong >> sectionTran >> maxWidthPosition;
}

void MastPanelSectionInfo::SerializeMaterialByName(CArchive& ar, CString& sectionName)
{
    GlobalSettings* settings = GetGlobalSettings();
    if (ar.IsStoring()) {
        MastPanelSectionInfo* entry = settings ? settings->GetPanelSectionLib().Find(sectionName) : nullptr;
        ar << sectionName;
        ar << static_cast<BYTE>(entry ? 1 : 0);
        if (entry)
            entry->Serialize(ar);
        return;
    }
    ar >> sectionName;
    BYTE present = 0;
    ar >> present;
    if (present == 0)
        return;
    auto loaded = std::make_unique<MastPanelSectionInfo>();
    // The entry is read even when it will be dropped, so that the archive stands at whatever was
    // stored after it.
    loaded->Serialize(ar);
    if (settings == nullptr || settings->GetPanelSectionLib().Find(sectionName) != nullptr ||
        loaded->GetName().IsEmpty())
        return;
    libraryresolve::JoinForTheRead(ar, settings->GetPanelSectionLib(), std::move(loaded));
}

void MastPanelSectionInfo::LoadMaterialCheckLib(CArchive& ar)
{
    // An unnamed entry could never be found again: it is not kept.
    GlobalSettings* settings = GetGlobalSettings();
    libraryresolve::LoadCheckLib(*this, ar, settings ? &settings->GetPanelSectionLib() : nullptr,
                                 libraryresolve::Unnamed::useAsRead);
}
