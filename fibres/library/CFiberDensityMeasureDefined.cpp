// Defined density measures and their line in the defined density library.
#include "fibres/library/CFiberDensityMeasureDefined.h"

#include "settings/LibraryLine.h"

#include <string>

CFiberDensityMeasureDefined::CFiberDensityMeasureDefined(const CFiberDensityMeasureDefined& other)
    : CFiberDensityMeasure()
{
    mold = other.mold;
    copy_definition(other);
}

CFiberDensityMeasureDefined& CFiberDensityMeasureDefined::operator=(const CFiberDensityMeasureDefined& other)
{
    mold = other.mold;
    copy_definition(other);
    return *this;
}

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

void CFiberDensityMeasureDefined::ToStr(CString& line) const
{
    line.Format("%d %s: %d %d %.5f %d %d %.5f %.5f", LINE_VERSION, EdgeEnum::ToStr(edge).GetString(), startDist,
                measDist, edgeOffset, useStartFrac ? 1 : 0, useDistFrac ? 1 : 0, startFrac, distFrac);
}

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
    edge = EdgeEnum::FromStr(CString(edgeText.empty() ? edgeText : edgeText.substr(1)));

    ReadLineField(in, startDist);
    ReadLineField(in, measDist);
    ReadLineField(in, edgeOffset);
    if (version == 2) {
        int useStart = 0;
        int useDist = 0;
        if (ReadLineField(in, useStart))
            useStartFrac = useStart != 0;
        if (ReadLineField(in, useDist))
            useDistFrac = useDist != 0;
        ReadLineField(in, startFrac);
        ReadLineField(in, distFrac);
    }
    return !in.fail();
}
