// Defined density measures and their line in the defined density library.
#include "fibres/library/CFiberDensityMeasureDefined.h"

#include "platform/Archive.h"
#include "platform/NumericLocale.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"

#include <string>

// Schema 2 added the two flags and two fractions; a new stored field needs a higher number and its
// own branch in Serialize.
IMPLEMENT_SERIAL(CFiberDensityMeasureDefined, CFiberDensityMeasure, VERSIONABLE_SCHEMA | 2)

CFiberDensityMeasureDefined::CFiberDensityMeasureDefined(CSailMold* m, EdgeEnum::EdgeType e, double offset,
                                                         bool startIsFrac, double start, bool endIsFrac, double end)
    : CFiberDensityMeasure(m), edge(e), startDist(static_cast<int>(start)), measDist(static_cast<int>(end)),
      edgeOffset(offset), startFrac(start), distFrac(end), useStartFrac(startIsFrac), useDistFrac(endIsFrac)
{
}

// A null source leaves the member defaults: the foot, with zero distances and offset.
CFiberDensityMeasureDefined::CFiberDensityMeasureDefined(CSailMold* m, const CFiberDensityMeasureDefined* source)
    : CFiberDensityMeasure(m)
{
    if (source)
        copy_definition(*source);
}

void CFiberDensityMeasureDefined::Serialize(CArchive& ar)
{
    // The base record comes first in both directions; moving this call would break reading of
    // stored measures. The userData flag is not stored.
    CFiberDensityMeasure::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CFiberDensityMeasureDefined));
    if (ar.IsStoring()) {
        ar << static_cast<int>(edge) << edgeOffset << startDist << measDist;
        ar << useStartFrac << useDistFrac << startFrac << distFrac;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int e = 0;
    ar >> e >> edgeOffset >> startDist >> measDist;
    edge = static_cast<EdgeEnum::EdgeType>(e);
    // A schema 1 record ends after measDist, so a freshly made object keeps both flags false and
    // its whole-unit distances apply.
    if (schema >= 2)
        ar >> useStartFrac >> useDistFrac >> startFrac >> distFrac;
}

// The ends have to be in place before the pass finalises, because FinaliseMeasure divides by the
// length between them.
void CFiberDensityMeasureDefined::ResetMeasure(int id)
{
    CFiberDensityMeasure::ResetMeasure(id);
    reset_points();
}

// The index is ignored. An offset of 0.5 with fractions 0.1 and 0.9 reads "<edge>
// 50.0%(10.0%;90.0%)"; an end without its flag shows its distance in the user's units instead.
CString CFiberDensityMeasureDefined::GetName(int)
{
    // The label is read by people in every locale but keeps the decimal point.
    platform::CLocaleScope cLocale;
    auto part = [](bool fraction, double value, int distance) {
        CString text;
        if (fraction)
            text.Format("%.1f%%", value * 100.0);
        else
            text = GetGlobalSettings()->ToUiUnitStr(distance);
        return text;
    };
    CString name;
    // The temporary strings live until this statement ends, which keeps the pointers from
    // GetString valid during Format.
    name.Format("%s %.1f%%(%s;%s)", EdgeEnum::ToStr(edge).GetString(), edgeOffset * 100.0,
                part(useStartFrac, startFrac, startDist).GetString(), part(useDistFrac, distFrac, measDist).GetString());
    return name;
}

// The base is default-constructed rather than copied, so the density, machine id and show and
// selected flags start fresh too.
CFiberDensityMeasureDefined::CFiberDensityMeasureDefined(const CFiberDensityMeasureDefined& other)
    : CFiberDensityMeasure()
{
    mold = other.mold;
    copy_definition(other);
}

// The base operator is not called: the density, machine id and display flags stay as well as the
// ends.
CFiberDensityMeasureDefined& CFiberDensityMeasureDefined::operator=(const CFiberDensityMeasureDefined& other)
{
    mold = other.mold;
    copy_definition(other);
    return *this;
}

// Shared by the stamping constructor, the copy constructor and assignment, so a new definition
// field must be added here. The mold is left out because stamping keeps the target's own.
void CFiberDensityMeasureDefined::copy_definition(const CFiberDensityMeasureDefined& other)
{
    edge = other.edge;
    startDist = other.startDist;
    measDist = other.measDist;
    edgeOffset = other.edgeOffset;
    startFrac = other.startFrac;
    distFrac = other.distFrac;
    useStartFrac = other.useStartFrac;
    useDistFrac = other.useDistFrac;
    userData = other.userData;
}

// Fractions keep five decimals, so a third comes back from the library as 0.33333.
void CFiberDensityMeasureDefined::ToStr(CString& line) const
{
    line.Format("%d %s: %d %d %.5f %d %d %.5f %.5f", LINE_VERSION, EdgeEnum::ToStr(edge).GetString(), startDist,
                measDist, edgeOffset, useStartFrac ? 1 : 0, useDistFrac ? 1 : 0, startFrac, distFrac);
}

// The edge is assigned as soon as it is read, so a false result can come with the edge already
// changed.
bool CFiberDensityMeasureDefined::FromStr(const CString& line)
{
    LibraryLineStream in(line);
    int version = 0;
    if (!(in >> version) || (version != 1 && version != 2))
        return false;

    // The edge name runs from after the blank that follows the version to the colon.
    std::string edgeText;
    if (!std::getline(in, edgeText, ':'))
        return false;
    // For "2 Foot: 0 500" the text up to the colon is " Foot", and dropping its first character
    // gives the name. The empty check matters because substr(1) throws on an empty string.
    edge = EdgeEnum::FromStr(CString(edgeText.empty() ? edgeText : edgeText.substr(1)));

    ReadLineField(in, startDist);
    ReadLineField(in, measDist);
    ReadLineField(in, edgeOffset);
    if (version == 2) {
        int useStart = 0;
        int useDist = 0;
        // The flags are written as 1 or 0, so they are read as ints, and a failed read leaves the
        // flag alone.
        if (ReadLineField(in, useStart))
            useStartFrac = useStart != 0;
        if (ReadLineField(in, useDist))
            useDistFrac = useDist != 0;
        ReadLineField(in, startFrac);
        ReadLineField(in, distFrac);
    }
    return !in.fail();
}
