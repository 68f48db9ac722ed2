// The batten's design values: its constructors and copies, the setters with the marks
// they leave on the sail, its lengths and positions in model units, and its record
// read back to its first schema.
#include "sail/details/CSailBatten.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/BattenPatchPanel.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <cmath>
#include <memory>

// The schema number is what LoadFields tests group by group. A field added to the record needs a
// higher number here, a place after the last one stored in Serialize, and its own test at the end
// of LoadFields.
IMPLEMENT_SERIAL(CSailBatten, CObject, VERSIONABLE_SCHEMA | 11)

namespace {

// Schemas 0 and 1 held the length and roach in metres; they are truncated, as the
// stored battens were made with.
int FromStoredMetres(double metres) { return static_cast<int>(std::trunc(metres * 100000.0)); }

} // namespace

CSailBatten::CSailBatten() : m_pocket(std::make_unique<BattenPatchPanel>()) {}

CSailBatten::CSailBatten(CBasicSail& sail)
    : m_section(new CSailSection(sail)), m_sail(&sail), m_pocket(std::make_unique<BattenPatchPanel>())
{
}

CSailBatten::CSailBatten(CBasicSail& sail, bool full, double leechPos, int length, double angle, int roach)
    : CSailBatten(sail)
{
    m_full = full;
    m_leechPosition = leechPos;
    m_length = length;
    m_angle = angle;
    m_roach = roach;
}

CSailBatten::CSailBatten(CBasicSail& sail, bool full, double leechPos, int length, double angle, int roach,
                         double luffPos)
    : CSailBatten(sail, full, leechPos, length, angle, roach)
{
    m_luffPosition = luffPos;
}

// With a null pts the batten keeps its default position, length and angle, and only the two flags
// are set.
CSailBatten::CSailBatten(CBasicSail& sail, Point3i* pts, int n, bool full) : CSailBatten(sail)
{
    m_imported = true;
    m_full = full;
    if (pts != nullptr)
        SetFromImportedPoints(pts, n);
}

// CopyDesign leaves out the head outer end flag, so a copy on the same sail takes it here after
// the shared constructor has run.
CSailBatten::CSailBatten(CSailBatten& other) : CSailBatten(other, other.m_sail)
{
    m_headOuterEnd = other.m_headOuterEnd;
}

CSailBatten::CSailBatten(CSailBatten& other, CBasicSail* sail)
    : m_section(sail != nullptr ? new CSailSection(*sail) : nullptr), m_sail(sail),
      m_pocket(std::make_unique<BattenPatchPanel>())
{
    CopyDesign(other);
}

// The section is a raw pointer owned by the batten. Every copy makes its own section and
// assignment is deleted, so no two battens free the same one.
CSailBatten::~CSailBatten() { delete m_section; }

// Both copy constructors and loading go through this list. A stored field missing from it would be
// read into the staged batten and then lost. The mark for measuring the full length is not copied,
// so a full copy measures its length again when it is first read.
void CSailBatten::CopyDesign(const CSailBatten& other)
{
    m_full = other.m_full;
    m_leechPosition = other.m_leechPosition;
    m_luffPosition = other.m_luffPosition;
    m_length = other.m_length;
    m_angle = other.m_angle;
    m_roach = other.m_roach;
    m_width = other.m_width;
    m_thickness = other.m_thickness;
    m_youngs = other.m_youngs;
    m_intermediate = other.m_intermediate;
    m_footPosition = other.m_footPosition;
    m_luffToFoot = other.m_luffToFoot;
    m_lowerClew = other.m_lowerClew;
    m_splitClewSectionBatten = other.m_splitClewSectionBatten;
    m_splitClewState = other.m_splitClewState;
    m_imported = other.m_imported;
    m_measureMin = other.m_measureMin;
    m_measureMax = other.m_measureMax;
    m_followLuffCurve = other.m_followLuffCurve;
    m_useLengthFromFull = other.m_useLengthFromFull;
}

// False without a sail, so a batten fresh from the archive's factory can be loaded before it is
// attached.
bool CSailBatten::IsSpinnakerType() const
{
    return m_sail != nullptr &&
           (m_sail->GetSailType() == CBasicSail::Spinnaker || m_sail->GetSailType() == CBasicSail::Asym);
}

void CSailBatten::SetFull(bool on)
{
    m_full = on;
    m_sail->SetGeomDirty(true);
}

void CSailBatten::SetAngle(double a)
{
    m_angle = a;
    m_sail->SetGeomDirty(true);
}

void CSailBatten::SetLength(int length)
{
    m_length = length;
    m_sail->SetGeomDirty(true);
}

void CSailBatten::SetRoach(int roach)
{
    m_roach = roach;
    if (m_sail != nullptr)
        m_sail->SetGeomDirty(true);
    m_dirty = true;
}

void CSailBatten::SetLeechPosition(double p)
{
    // A value out of range leaves the old position standing, and so does NaN, which fails both
    // comparisons.
    if (p >= 0 && p <= 100)
        m_leechPosition = p;
    m_sail->SetGeomDirty(true);
}

void CSailBatten::SetLengthRel(double f)
{
    // A foot of 300000 units with f = 0.25 gives a length of 75000.
    m_length = modelunits::truncate(m_sail->GetFootLength() * f);
    m_sail->SetGeomDirty(true);
}

void CSailBatten::SetRoachRel(double f)
{
    m_roach = modelunits::truncate(m_sail->GetFootLength() * f);
    m_sail->SetGeomDirty(true);
}

double CSailBatten::GetLengthRel() { return static_cast<double>(m_length) / m_sail->GetFootLength(); }

double CSailBatten::GetRoachRel() { return static_cast<double>(m_roach) / m_sail->GetFootLength(); }

// The getter stores the forced flag, so it stays on if the batten later moves to a sail of another
// type.
bool CSailBatten::GetIsIntermediateBatten()
{
    if (IsSpinnakerType())
        m_intermediate = true;
    return m_intermediate;
}

void CSailBatten::SetIsIntermediateBatten(bool on)
{
    m_intermediate = IsSpinnakerType() ? true : on;
}

void CSailBatten::SetIsLuffFootBatten(bool on)
{
    m_luffToFoot = on;
    if (!on)
        return;
    m_intermediate = true;
    m_full = true;
    m_sail->SetGeomDirty(true);
    m_roach = 0;
    m_sail->SetGeomDirty(true);
    m_dirty = true;
}

// The position counts from the tack: with D = 200000, a distance of 50000 from the clew gives 100
// - 25 = 75, and 0 gives 100. A distance outside 0 to D changes nothing. No dirty flag is set
// here.
void CSailBatten::SetFootPositionAbsAsDistanceFromClew(int d)
{
    const double D = (m_sail->GetClew() - m_sail->GetOrigin(MAST_MAX_BEND)).norm();
    // A sail whose clew stands on its tack has no foot to place the batten along.
    if (D > 0 && d >= 0 && d <= D)
        m_footPosition = 100 - d / D * 100;
}

int CSailBatten::GetFootPositionAbsAsDistanceFromClew()
{
    const double D = (m_sail->GetClew() - m_sail->GetOrigin(MAST_MAX_BEND)).norm();
    // The way back rounds the distance from the tack first: 75 percent of 200000 is 150000, which
    // leaves 50000 from the clew.
    return modelunits::truncate(D - std::floor(m_footPosition / 100 * D + 0.5));
}

// The mark is cleared after one measurement, so later reads keep the length until SetGeometryStale
// sets it again. A length set on a full batten while the mark stands is replaced at the next read.
void CSailBatten::RefreshFullLength()
{
    if (!m_full || !m_recomputeFullLength)
        return;
    m_length = m_useLengthFromFull ? 0 : CalculateFullBattenLength();
    m_recomputeFullLength = false;
}

int CSailBatten::GetLength()
{
    RefreshFullLength();
    return m_length;
}

void CSailBatten::SetUseLengthFromFull(bool on)
{
    // The formula below is its own inverse, so running it again for an unchanged setting would
    // turn the length back. With a full length of 300000, 280000 becomes a shortfall of 20000, and
    // the next switch makes it 280000 again.
    if (on == m_useLengthFromFull)
        return;
    m_useLengthFromFull = on;
    // One formula turns an absolute length into the shortfall and back.
    m_length = CalculateFullBattenLength() - m_length;
}

void CSailBatten::SetLeechPositionAbs(int d, bool fromTop)
{
    const double D = (m_sail->GetHead(false, MAST_MAX_BEND) - m_sail->GetClew()).norm();
    if (d >= 0 && d <= D) {
        const double p = d / D * 100;
        // The stored position counts from the clew: a quarter of the line measured from the head
        // is stored as 75.
        m_leechPosition = fromTop ? 100 - p : p;
    }
    m_sail->SetGeomDirty(true);
}

int CSailBatten::GetLeechPositionAbs(bool fromTop)
{
    const double D = (m_sail->GetHead(false, MAST_MAX_BEND) - m_sail->GetClew()).norm();
    const double v = std::floor(m_leechPosition * D / 100 + 0.5);
    return modelunits::truncate(fromTop ? D - v : v);
}

int CSailBatten::GetLuffPositionAbs(bool fromTop)
{
    if (m_dirty)
        update_points();
    // The luff is a whole number, so the two readings add up to it exactly: a luff of 1000001 at
    // 50 percent gives 500001 from the bottom and 500000 from the top.
    const int luff = m_sail->GetLuffLength();
    const int v = modelunits::truncate(std::floor(luff * m_luffPosition / 100 + 0.5));
    return fromTop ? luff - v : v;
}

void CSailBatten::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailBatten));
    m_dirty = true;
    if (ar.IsStoring()) {
        ar << m_full << m_leechPosition << m_luffPosition << m_length << m_angle << m_roach << m_width << m_thickness
           << m_youngs << m_intermediate << m_luffToFoot << m_footPosition << m_lowerClew << m_measureMin
           << m_measureMax << m_followLuffCurve << m_useLengthFromFull;
        m_pocket->Serialize(ar);
        ar << m_imported;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // The record is read whole before the batten takes it: a record that breaks off
    // leaves the batten as it was.
    CSailBatten staged;
    // Starting from the present values lets a field that an older schema lacks keep what this
    // batten had, not the constructor's default.
    staged.CopyDesign(*this);
    staged.LoadFields(ar, schema);
    CopyDesign(staged);
    // Older records hold no pocket: the batten keeps its own.
    if (schema >= 10)
        m_pocket.swap(staged.m_pocket);
    // The staged batten has no sail, so the sail type can only be asked here, after the stored
    // flag has been copied over.
    if (IsSpinnakerType())
        m_intermediate = true;
}

// The reads must follow the order in which Serialize stores. Each test adds what its schema
// appended, so a schema 5 record ends with m_intermediate.
void CSailBatten::LoadFields(CArchive& ar, UINT schema)
{
    ar >> m_full >> m_leechPosition >> m_luffPosition;
    if (schema >= 2) {
        ar >> m_length >> m_angle >> m_roach;
    } else {
        double length = 0.0;
        double roach = 0.0;
        ar >> length >> m_angle >> roach;
        // A stored 1.5 metres becomes 150000 units.
        m_length = FromStoredMetres(length);
        m_roach = FromStoredMetres(roach);
    }
    if (schema >= 3)
        ar >> m_width >> m_thickness;
    if (schema >= 4)
        ar >> m_youngs;
    if (schema >= 5)
        ar >> m_intermediate;
    if (schema >= 6)
        ar >> m_luffToFoot >> m_footPosition;
    if (schema >= 7)
        ar >> m_lowerClew;
    if (schema >= 8)
        ar >> m_measureMin >> m_measureMax;
    if (schema >= 9)
        ar >> m_followLuffCurve >> m_useLengthFromFull;
    if (schema >= 10)
        m_pocket->Serialize(ar);
    if (schema >= 11)
        ar >> m_imported;
}
