// The zone seam generator's settings: copies, the style test and the record.
#include "cutting/development/ZoneSeamGenConfig.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(ZoneSeamGenConfig, CObject, VERSIONABLE_SCHEMA | 1)

ZoneSeamGenConfig::ZoneSeamGenConfig(const ZoneSeamGenConfig& other) : CObject()
{
    Copy(other);
}

ZoneSeamGenConfig& ZoneSeamGenConfig::operator=(const ZoneSeamGenConfig& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

void ZoneSeamGenConfig::Copy(const ZoneSeamGenConfig& other)
{
    zoneType = other.zoneType;
    zoneTypeValid = other.zoneTypeValid;
    intSetting1 = other.intSetting1;
    realSetting1 = other.realSetting1;
    realSetting2 = other.realSetting2;
    realSetting3 = other.realSetting3;
    realSetting4 = other.realSetting4;
    flagSetting1 = other.flagSetting1;
    flagSetting2 = other.flagSetting2;
    intSetting2 = other.intSetting2;
    intSetting3 = other.intSetting3;
    intSetting4 = other.intSetting4;
    realSetting5 = other.realSetting5;
    realSetting6 = other.realSetting6;
}

bool ZoneSeamGenConfig::IsValidZoneType(PanelEnums::EnumZoneStyle_t type) const
{
    return zoneTypeValid && zoneType == type;
}

// The stored order is not the order of the fields: the zone type, the last three
// integer settings, reals 1, 3 and 4, both flags, the first integer setting, reals
// 2, 6 and 5, and the valid flag last. Stored files depend on it.
void ZoneSeamGenConfig::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(ZoneSeamGenConfig));
    if (ar.IsStoring()) {
        ar << static_cast<int>(zoneType) << intSetting2 << intSetting3 << intSetting4 << realSetting1 << realSetting3
           << realSetting4 << flagSetting1 << flagSetting2 << intSetting1 << realSetting2 << realSetting6
           << realSetting5 << zoneTypeValid;
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only one
    // Read whole before anything changes, so a short record leaves this one as it was.
    ZoneSeamGenConfig read;
    int type = 0;
    ar >> type >> read.intSetting2 >> read.intSetting3 >> read.intSetting4 >> read.realSetting1 >>
        read.realSetting3 >> read.realSetting4 >> read.flagSetting1 >> read.flagSetting2 >> read.intSetting1 >>
        read.realSetting2 >> read.realSetting6 >> read.realSetting5 >> read.zoneTypeValid;
    read.zoneType = static_cast<PanelEnums::EnumZoneStyle_t>(type);
    Copy(read);
}
