// The zone manager's, zone's and cross-over fractions' records.
#include "legacy/model/CZoneManager.h"

#include "legacy/model/LegacyReading.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

IMPLEMENT_SERIAL(CXOverFractions, CObject, 1)
IMPLEMENT_SERIAL(CZone3d, CObject, 1)
IMPLEMENT_SERIAL(CZoneManager, CObject, 1)

namespace {

// Records from this version on hold the curve settings and the first zone map; the
// curve settings are missing at version 4 alone.
constexpr int kFirstCurvesVersion = 3;
constexpr int kNoCurvesVersion = 4;
constexpr int kPsaVersion = 11;
// The low four bits of the header hold the type.
constexpr WORD kTypeBits = 0x0F;
// The least a stored zone association takes: its WORD key and a two-byte tag.
constexpr ULONGLONG kMinZoneAssocBytes = 4;

bool HoldsZone(const CZoneMap* maps, int count, const CZone3d* zone)
{
    for (int m = 0; m < count; ++m) {
        POSITION pos = maps[m].GetStartPosition();
        while (pos != nullptr) {
            WORD key = 0;
            CZone3d* held = nullptr;
            maps[m].GetNextAssoc(pos, key, held);
            if (held == zone)
                return true;
        }
    }
    return false;
}

} // namespace

CXOverFractions::CXOverFractions()
{
    for (auto& map : fractions) {
        map[0] = 0.0;
        map[1] = 1.0;
    }
}

void CXOverFractions::Serialize(CArchive& ar)
{
    for (auto& map : fractions)
        map.Serialize(ar);
}

CZone3d::~CZone3d() { delete[] buffer; }

void CZone3d::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << spare << static_cast<WORD>(count);
        ar << limits[0] << limits[2] << limits[1] << limits[3];
    } else {
        WORD skipped = 0;
        WORD stored = 0;
        ar >> skipped >> stored;
        count = stored;
        ar >> limits[0] >> limits[2] >> limits[1] >> limits[3];
    }
    crossOver.Serialize(ar);
}

CZoneManager::CZoneManager()
{
    for (int t = 1; t < kTypes; ++t)
        curves[t].curveFlag = 1;
}

CZoneManager::~CZoneManager() { DeleteZones(); }

void CZoneManager::DeleteZones()
{
    // A stored zone may be referred to again by a later association: delete it once.
    std::unordered_set<CZone3d*> zones;
    for (CZoneMap& map : zoneMaps) {
        POSITION pos = map.GetStartPosition();
        while (pos != nullptr) {
            WORD key = 0;
            CZone3d* held = nullptr;
            map.GetNextAssoc(pos, key, held);
            zones.insert(held);
        }
        map.RemoveAll();
    }
    for (CZone3d* held : zones)
        delete held;
}

int CZoneManager::GetType() const { return layoutType == kNoLayout ? 0 : std::clamp(layoutType, 0, kTypes - 1); }

bool CZoneManager::HasNoZones() const { return zoneMaps[GetType()].IsEmpty(); }

void CZoneManager::SetTypeFromLayout(const CPsms& layout)
{
    static constexpr int kTypeOfStyle[] = {kNoLayout, 0, 1, 0, 2};
    if (layout.style >= 0 && layout.style < 5) {
        layoutType = kTypeOfStyle[layout.style];
        return;
    }
    layoutType = kNoLayout;
    counters[6] = 0;
}

void CZoneManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreAtVersion(ar, kCurrentVersion);
        return;
    }
    std::vector<CZone3d*> replaced;
    try {
        load(ar, replaced);
    } catch (const CArchiveException& e) {
        // A damaged zone record never fails the design: the manager keeps what was
        // read. One the file ends inside is noted for the document.
        if (e.m_cause == CArchiveException::endOfFile)
            legacyreading::NoteCutShort();
    } catch (const CException&) {
    }
    // Zones displaced by a repeated key are deleted once the record is over, when no
    // later association of it can refer to them again.
    std::unordered_set<CZone3d*> gone;
    for (CZone3d* zone : replaced)
        if (!HoldsZone(zoneMaps, kTypes, zone) && gone.insert(zone).second)
            delete zone;
}

void CZoneManager::StoreAtVersion(CArchive& ar, int v)
{
    const int storedType = std::clamp(layoutType, 0, kTypes - 1);
    ar << static_cast<WORD>(((v & 0xFF) << 8) | storedType);
    if (v < kFirstCurvesVersion)
        return;
    if (v >= kPsaVersion)
        ar << psa.newFormat;
    if (v != kNoCurvesVersion) {
        for (int t = 0; t < kTypes; ++t) {
            const SeamCurveSetting& c = curves[t];
            ar << c.depth << c.offset << c.draftPercent << (t == 0 ? c.curveFlag : 1);
        }
    }
    zoneMaps[0].Serialize(ar);
    if (v > kNoCurvesVersion) {
        zoneMaps[1].Serialize(ar);
        zoneMaps[2].Serialize(ar);
    }
}

void CZoneManager::load(CArchive& ar, std::vector<CZone3d*>& replaced)
{
    WORD header = 0;
    ar >> header;
    version = header >> 8;
    layoutType = std::min(header & kTypeBits, kTypes - 1);
    if (version < kFirstCurvesVersion)
        return;
    if (version >= kPsaVersion)
        ar >> psa.newFormat;
    if (version != kNoCurvesVersion) {
        for (SeamCurveSetting& c : curves)
            ar >> c.depth >> c.offset >> c.draftPercent >> c.curveFlag;
    }
    DeleteZones();
    loadZones(ar, zoneMaps[0], replaced);
    if (version > kNoCurvesVersion) {
        loadZones(ar, zoneMaps[1], replaced);
        loadZones(ar, zoneMaps[2], replaced);
    }
}

void CZoneManager::loadZones(CArchive& ar, CZoneMap& zones, std::vector<CZone3d*>& replaced)
{
    const int count = platform::ReadCheckedCount(ar, kMinZoneAssocBytes);
    for (int i = 0; i < count; ++i) {
        WORD key = 0;
        ar >> key;
        CZone3d* zone = static_cast<CZone3d*>(ar.ReadObject(RUNTIME_CLASS(CZone3d)));
        CZone3d* previous = nullptr;
        if (zones.Lookup(key, previous) && previous != zone)
            replaced.push_back(previous);
        zones.SetAt(key, zone);
    }
}
