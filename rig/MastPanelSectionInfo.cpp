// Spar sections and their line in the spar section library.
#include "rig/MastPanelSectionInfo.h"

#include "settings/LibraryLine.h"

#include <string>

// Keeps a spar section and turns it into one line of text and back. ToStr writes the newest
// layout, while FromStr also accepts older versions, whose lines end sooner.
MastPanelSectionInfo::MastPanelSectionInfo(const CString& n, bool user) : name(n), userData(user) {}

void MastPanelSectionInfo::ToStr(CString& line) const
{
    // X0 precedes the thicknesses on the line, though it follows them everywhere else.
    line.Format("%d %s:%s: %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.10f", LINE_VERSION,
                name.GetString(), materialName.GetString(), I.x, I.y, I.z, area, X0, T1, T2, T3, sectionLong,
                sectionTran, maxWidthPosition);
}

// The fields are overwritten as they are read, so a false return can leave the section partly
// changed.
bool MastPanelSectionInfo::FromStr(const CString& line)
{
    LibraryLineStream in(line);
    int version = 0;
    if (!(in >> version) || version < 1 || version > LINE_VERSION)
        return false;

    // Skips the space after the version, which would otherwise begin the name.
    in.get();
    std::string text;
    if (std::getline(in, text, ':'))
        name = CString(text);
    if (std::getline(in, text, ':'))
        materialName = CString(text);

    double* const v1[] = {&I.x, &I.y, &I.z, &area};
    double* const v2[] = {&X0, &T1, &T2, &T3};
    double* const v3[] = {&sectionLong, &sectionTran, &maxWidthPosition};
    for (double* v : v1)
        ReadLineField(in, *v);
    // A version 1 line ends at the area and version 2 adds X0 to T3; fields a line lacks keep
    // their earlier values.
    if (version >= 2)
        for (double* v : v2)
            ReadLineField(in, *v);
    if (version >= 3)
        for (double* v : v3)
            ReadLineField(in, *v);
    return !in.fail();
}
