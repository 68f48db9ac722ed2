// The zones of a legacy panel layout: the layout type, one seam-curve setting per
// type, the numbered zones of each type with their cross-over fractions, and the
// layout's CPsa record. The manager's record carries the zone format version in its
// header; each sail keeps the version its own file stated, so that reading one design
// never changes how another is read or written.
#pragma once

#include "legacy/model/CPsa.h"
#include "legacy/model/CSeam3D.h"
#include "platform/Maps.h"

#include <vector>

class CSail;

// Four maps from an index to a fraction, each {0 -> 0.0, 1 -> 1.0} when constructed.
class CXOverFractions : public CObject {
    DECLARE_SERIAL(CXOverFractions)

public:
    static constexpr int kMaps = 4;

    CXOverFractions();
    // The four map records in order; reading adds to the maps.
    void Serialize(CArchive& ar) override;

    CMap<int, int, double, double> fractions[kMaps];
};

using CSeamMap = CTypedPtrMap<CMapWordToOb, WORD, CSeam3D*>;

class CZone3d : public CObject {
    DECLARE_SERIAL(CZone3d)

public:
    CZone3d() = default;
    CZone3d(const CZone3d&) = delete;
    CZone3d& operator=(const CZone3d&) = delete;
    ~CZone3d() override;

    // spare and count as WORDs, the limits in the order 0, 2, 1, 3, the fractions.
    void Serialize(CArchive& ar) override;

    BYTE* buffer = nullptr; // owned
    CXOverFractions crossOver;
    WORD spare = 0; // written, skipped when read
    WORD kind = 2; // not stored
    CSeamMap seams; // not stored
    double limits[4] = {};
    int count = 1;
    int flag = 0; // not stored
    double work[16] = {}; // not stored
};

using CZoneMap = CTypedPtrMap<CMapWordToOb, WORD, CZone3d*>;

// One layout type's seam curve: its depth, the fore-and-aft offset of its top end,
// and the draft position in percent.
struct SeamCurveSetting {
    double depth = 0;
    double offset = 0;
    double draftPercent = 50.0;
    int curveFlag = 0;
};

class CZoneManager : public CObject {
    DECLARE_SERIAL(CZoneManager)

public:
    static constexpr int kTypes = 3;
    static constexpr int kNoLayout = 3;
    // The version every record is written at: the one whose layout holds everything
    // the manager keeps, so a design read from an older file loses nothing when saved.
    static constexpr int kCurrentVersion = 11;

    CZoneManager();
    CZoneManager(const CZoneManager&) = delete;
    CZoneManager& operator=(const CZoneManager&) = delete;
    // Deletes the zones its maps hold (each once).
    ~CZoneManager() override;

    // Writing: the record at kCurrentVersion. Reading: the header sets version and the
    // record follows it; any error while reading is absorbed and the manager keeps
    // what was read. Errors while writing propagate, so a save never reports a
    // half-written record as done.
    void Serialize(CArchive& ar) override;
    // The record at version v (below 3 the header alone), for writers of older files.
    void StoreAtVersion(CArchive& ar, int v);

    // layoutType, with 3 (none) reported as 0.
    int GetType() const;
    bool HasNoZones() const;
    // Style index 0..4 gives the types 3, 0, 1, 0, 2; any other gives 3 and clears
    // the seventh counter.
    void SetTypeFromLayout(const CPsms& layout);
    // Deletes every zone and empties the maps.
    void DeleteZones();

    void* firstMember = nullptr; // not stored
    CSail* sail = nullptr; // not stored, not owned
    int layoutType = kNoLayout;
    CPsa psa;
    SeamCurveSetting curves[kTypes];
    int counters[9] = {};
    CSeamMap seamMaps[kTypes]; // not stored
    CZoneMap zoneMaps[kTypes];
    double extents[6] = {}; // not stored
    CZone3d zone; // a working zone, not stored
    // The zone format version of the record last read (kCurrentVersion until then):
    // the rest of this sail's record is read by it.
    int version = kCurrentVersion;

private:
    void load(CArchive& ar, std::vector<CZone3d*>& replaced);
    // Each association's zone must be a CZone3d (or null); a repeated key's earlier
    // zone goes to replaced.
    static void loadZones(CArchive& ar, CZoneMap& zones, std::vector<CZone3d*>& replaced);
};
