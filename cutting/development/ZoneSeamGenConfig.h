// The settings of the zone seam generator that each zone keeps: the layout style they
// are for, whether they are in force, and the editor's own settings, which the system
// only stores, copies and archives.
#pragma once

#include "cutting/zones/PanelEnums.h"
#include "platform/Object.h"

class CArchive;

class ZoneSeamGenConfig : public CObject {
    DECLARE_SERIAL(ZoneSeamGenConfig)
public:
    ZoneSeamGenConfig() = default;
    ZoneSeamGenConfig(const ZoneSeamGenConfig& other);
    ZoneSeamGenConfig& operator=(const ZoneSeamGenConfig& other);
    ~ZoneSeamGenConfig() override = default;

    // All fourteen fields.
    void Copy(const ZoneSeamGenConfig& other);

    // Whether the settings are in force and for this layout style.
    bool IsValidZoneType(PanelEnums::EnumZoneStyle_t type) const;

    // Schema 1, every field, in an order of its own (see the .cpp).
    void Serialize(CArchive& ar) override;

    PanelEnums::EnumZoneStyle_t zoneType = PanelEnums::ZONE_VERTICAL;
    bool zoneTypeValid = false;
    int intSetting1 = 0;
    double realSetting1 = 0.0;
    double realSetting2 = 0.0;
    double realSetting3 = 0.0;
    double realSetting4 = 0.0;
    bool flagSetting1 = false;
    bool flagSetting2 = false;
    int intSetting2 = 2;
    int intSetting3 = 0;
    int intSetting4 = 2;
    double realSetting5 = 0.0;
    double realSetting6 = 0.0;
};
