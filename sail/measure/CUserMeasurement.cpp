// User measurements and their one-line form in the measurement library file.
#include "sail/measure/CUserMeasurement.h"

#include "settings/LibraryLine.h"

#include <cstring>
#include <string>

// The second point's name is used only by this form; the edge stays at the luff and toCurve false
// by their defaults.
CUserMeasurement::CUserMeasurement(const CString& n, const CString& p1, const CString& p2, bool s)
    : name(n), straight(s), point1Name(p1), point2Name(p2)
{
}

CUserMeasurement::CUserMeasurement(const CString& n, const CString& p1, EdgeEnum::EdgeType edge)
    : name(n), curveType(edge), straight(false), toCurve(true), point1Name(p1)
{
}

void CUserMeasurement::ToStr(CString& out) const
{
    // The 1 or 0 after the name tells FromStr which layout follows. "Ver1 Girth 0 A B 1 0" is
    // Girth between A and B, straight, with limit 0; the edge form has no straight flag.
    if (toCurve)
        out.Format("Ver%d %s %d %s %s %d", LINE_VERSION, name.GetString(), 1, point1Name.GetString(),
                   EdgeEnum::ToStr(curveType).GetString(), defaultLimit);
    else
        out.Format("Ver%d %s %d %s %s %d %d", LINE_VERSION, name.GetString(), 0, point1Name.GetString(),
                   point2Name.GetString(), straight ? 1 : 0, defaultLimit);
}

bool CUserMeasurement::FromStr(const CString& text)
{
    int version = 0;
    if (std::strncmp(text.GetString(), "Ver", 3) == 0) {
        LibraryLineScanner scan(text.GetString() + 3);
        if (!scan.ReadInt(version))
            version = 0;
    }

    LibraryLineStream in(text);
    std::string item;
    if (version == LINE_VERSION)
        in >> item; // the version item
    std::string readName;
    int toEdge = 0;
    std::string p1;
    std::string second;
    in >> readName >> toEdge >> p1 >> second;
    int flag = 0;
    int limit = 0;
    if (!toEdge)
        in >> flag;
    if (version == LINE_VERSION)
        in >> limit;
    const bool complete = !in.fail();

    // The fields take what was read; a complete line makes the measurement anew.
    if (complete && toEdge)
        *this = CUserMeasurement(CString(readName), CString(p1), EdgeEnum::FromStr(CString(second)));
    else if (complete)
        *this = CUserMeasurement(CString(readName), CString(p1), CString(second), flag != 0);
    else {
        // A cut line still overwrites the name, the form and the first point, while the second
        // point, the edge and the straight flag keep their old values. The false result makes
        // ReadMeasureList drop the object.
        name = CString(readName);
        toCurve = toEdge != 0;
        point1Name = CString(p1);
    }
    // This must follow the assignments above, because a newly built measurement has limit 0 and
    // would wipe the value read. A line of the older form ends with 0.
    defaultLimit = limit;
    return complete;
}
