// How a zone was divided: the record's setters, its replay and its stored form.
#include "cutting/zones/CZoneCutRecord.h"

#include "cutting/zones/CSailZone.h"
#include "platform/Archive.h"

// Keeps the arguments of the split or hybrid layout that divided a zone and repeats that call on
// request. SetData and SetHybridData each fill in their arguments and raise their own flag,
// isSplit or isHybrid. Execute reads the flags to choose the call, and Serialize reads the hybrid
// part only from schema 2 on.
IMPLEMENT_SERIAL(CZoneCutRecord, CObject, VERSIONABLE_SCHEMA | 2)

CZoneCutRecord& CZoneCutRecord::operator=(const CZoneCutRecord& other)
{
    isSplit = other.isSplit;
    isHorizontal = other.isHorizontal;
    splitCount = other.splitCount;
    firstSplit = other.firstSplit;
    cutAngle = other.cutAngle;
    cutStyle = other.cutStyle;
    seamLocation = other.seamLocation;
    return *this;
}

void CZoneCutRecord::SetData(bool horizontal, int count, double first, PanelEnums::EnumCutStyle_t style,
                             double angle)
{
    isHorizontal = horizontal;
    splitCount = count;
    firstSplit = first;
    cutStyle = style;
    cutAngle = angle;
    isSplit = true;
}

void CZoneCutRecord::SetHybridData(double luffPos, int count, double width, PanelEnums::EnumCutStyle_t style,
                                   bool option, PanelEnums::EnumSeamLocation_t location)
{
    hybridLuffPos = luffPos;
    hybridCount = count;
    hybridWidth = width;
    // cutStyle is shared with SetData, so the later call decides the style for either replay.
    cutStyle = style;
    hybridOption = option;
    seamLocation = location;
    isHybrid = true;
}

void CZoneCutRecord::Execute(CSailZone* zone)
{
    if (zone == nullptr)
        return;
    // isSplit is tested first, so a record with both flags set replays the split alone; with
    // neither set the zone is left as it is.
    if (isSplit) {
        if (isHorizontal)
            zone->SplitHorizontalCount(splitCount, firstSplit, cutStyle, cutAngle);
        else
            zone->SplitVerticalCount(splitCount, firstSplit, cutStyle, cutAngle);
    } else if (isHybrid) {
        // Here width comes before count, while SetHybridData takes count before width; swapped
        // arguments would still compile through implicit conversion.
        zone->CreateHybridLayout(hybridLuffPos, hybridWidth, hybridCount, cutStyle, hybridOption, seamLocation);
    }
}

void CZoneCutRecord::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CZoneCutRecord));
    if (ar.IsStoring()) {
        ar << isSplit << isHorizontal << splitCount << firstSplit << cutAngle << static_cast<int>(cutStyle)
           << hybridLuffPos << hybridCount << hybridWidth << hybridOption << isHybrid;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Read whole before anything changes, so a short record leaves this one as it was.
    bool split = false, horizontal = false;
    int count = 0, style = 0;
    double first = 0.0, angle = 0.0;
    ar >> split >> horizontal >> count >> first >> angle >> style;
    // The hybrid locals start from the present values, so a schema 1 record, which ends after
    // style, leaves the hybrid fields unchanged.
    double luffPos = hybridLuffPos, width = hybridWidth;
    int hCount = hybridCount;
    bool option = hybridOption, hybrid = isHybrid;
    if (schema >= 2)
        ar >> luffPos >> hCount >> width >> option >> hybrid;
    isSplit = split;
    isHorizontal = horizontal;
    splitCount = count;
    firstSplit = first;
    cutAngle = angle;
    cutStyle = static_cast<PanelEnums::EnumCutStyle_t>(style);
    hybridLuffPos = luffPos;
    hybridCount = hCount;
    hybridWidth = width;
    hybridOption = option;
    isHybrid = hybrid;
}
