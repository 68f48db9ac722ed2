// How a zone was divided into sub-zones (an even or first-width split into vertical or
// horizontal sub-zones, or a hybrid cross-cut layout), kept so that the division can be
// made again on a changed sail or on another zone tree.
#pragma once

#include "cutting/zones/PanelEnums.h"
#include "platform/Object.h"

class CArchive;
class CSailZone;

class CZoneCutRecord : public CObject {
    DECLARE_SERIAL(CZoneCutRecord)
public:
    CZoneCutRecord() = default;
    ~CZoneCutRecord() override = default;
    CZoneCutRecord(const CZoneCutRecord&) = delete;
    // Takes the split and the seam location; the hybrid fields keep this record's own
    // values, so a zone tree replayed against a template keeps the hybrid layout it
    // made itself.
    CZoneCutRecord& operator=(const CZoneCutRecord& other);

    // The split form: sets isSplit.
    void SetData(bool horizontal, int count, double firstSplit, PanelEnums::EnumCutStyle_t style, double angle);
    // The hybrid form: sets isHybrid and shares cutStyle with the split; isSplit stays.
    void SetHybridData(double luffPos, int count, double width, PanelEnums::EnumCutStyle_t style, bool option,
                       PanelEnums::EnumSeamLocation_t location);

    // Makes the recorded split, else the recorded hybrid layout, again on the zone;
    // nothing for a null zone. A record that holds both replays the split only.
    void Execute(CSailZone* zone);

    // Schema 2; a schema-1 record leaves the hybrid fields as they were. seamLocation is
    // never stored and keeps its value on loading.
    void Serialize(CArchive& ar) override;

    // The zone operations write these fields directly as they run.
    bool isSplit = false;
    // Horizontal sub-zones (cuts across the sail), else vertical ones.
    bool isHorizontal = true;
    int splitCount = 0;
    // Fraction of the zone; 0 or a value not below 1 means even steps.
    double firstSplit = 0.0;
    // The split cuts' angle for cut style 3 ("Angle to Leech").
    double cutAngle = 0.0;
    PanelEnums::EnumCutStyle_t cutStyle = PanelEnums::CUT_PARALLEL_TO_FOOT;
    PanelEnums::EnumSeamLocation_t seamLocation = PanelEnums::SEAM_LOCATION_1;
    // Luff position in percent of the top cut of the hybrid cross-cut part.
    double hybridLuffPos = 60.0;
    int hybridCount = 3;
    // Model units: 1.37 m.
    double hybridWidth = 137000.0;
    bool hybridOption = false;
    bool isHybrid = false;
};
