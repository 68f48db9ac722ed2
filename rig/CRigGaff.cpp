// Gaff spars: construction, bend scaling and archive form.
#include "rig/CRigGaff.h"

#include "geometry/curves/CEditableCurve.h"
#include "platform/Archive.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <vector>

// Builds, copies and stores a gaff, keeping its bend curve in step with the two lengths. The
// versionable flag lets records of older schemas reach Serialize, which branches on the number. A
// new stored field needs a higher schema here and a matching test in the reading half.
IMPLEMENT_SERIAL(CRigGaff, CObject, VERSIONABLE_SCHEMA | 5)

namespace {
// A stored hoist position: two doubles.
constexpr ULONGLONG kHoistPositionBytes = 16;
// The default bend: five points 1 m apart.
constexpr double kDefaultBendSpacing = 100000.0;
} // namespace

CRigGaff::CRigGaff()
{
    // The points run from x 0 to 400000 with y 0, so a new gaff starts straight.
    Point2d pts[5];
    for (int i = 0; i < 5; ++i)
        pts[i] = Point2d(i * kDefaultBendSpacing, 0.0);
    m_bendData = new CEditableCurve(pts, 5);
    // Without settings the three library names simply stay empty.
    if (const GlobalSettings* settings = GetGlobalSettings()) {
        m_gaffSectionLibName = settings->GetSectionLibGaffDefault();
        m_jackYardSectionLibName = settings->GetSectionLibJackyardDefault();
        m_topsailYardSectionLibName = settings->GetSectionLibTopsailDefault();
    }
}

// The curve is cloned because each gaff deletes its own, and a shared pointer would be freed
// twice. Members are listed by hand, so a new one keeps its default in copies until it is added
// here.
CRigGaff::CRigGaff(const CRigGaff& other)
    : CObject(), m_mastHoistHeight(other.m_mastHoistHeight), m_gaffAngle(other.m_gaffAngle),
      m_upperLength(other.m_upperLength), m_lowerLength(other.m_lowerLength), m_mastIndex(other.m_mastIndex),
      m_gaffTwistAngle(other.m_gaffTwistAngle), m_bendData(new CEditableCurve(*other.m_bendData)),
      m_hoistPositions(other.m_hoistPositions), m_sectionLong(other.m_sectionLong),
      m_sectionTran(other.m_sectionTran), m_dhowSpar(other.m_dhowSpar), m_dhowAngle(other.m_dhowAngle),
      m_jackYardLength(other.m_jackYardLength), m_jackYardAttachment(other.m_jackYardAttachment),
      m_jackYardSectionLong(other.m_jackYardSectionLong), m_jackYardSectionTran(other.m_jackYardSectionTran),
      m_topsailYardLength(other.m_topsailYardLength), m_topsailYardAttachment(other.m_topsailYardAttachment),
      m_topsailYardSectionLong(other.m_topsailYardSectionLong),
      m_topsailYardSectionTran(other.m_topsailYardSectionTran), m_topsailYardOffset(other.m_topsailYardOffset),
      m_gaffSectionLibName(other.m_gaffSectionLibName), m_jackYardSectionLibName(other.m_jackYardSectionLibName),
      m_topsailYardSectionLibName(other.m_topsailYardSectionLibName)
{
}

CRigGaff::~CRigGaff() { delete m_bendData; }

// The curve covers the whole spar, so either setter scales it to both lengths together: upper
// 500000 and lower 50000 give 550000. A zero total is skipped, leaving the curve as it was.
void CRigGaff::rescaleBend()
{
    const int total = m_upperLength + m_lowerLength;
    if (total != 0)
        m_bendData->Scale(total, false);
}

void CRigGaff::SetUpperLength(int v)
{
    m_upperLength = v;
    rescaleBend();
}

void CRigGaff::SetLowerLength(int v)
{
    m_lowerLength = v;
    rescaleBend();
}

void CRigGaff::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRigGaff));
    if (ar.IsStoring()) {
        // The order written here is the file format. The reading half below must take the same
        // fields in the same order.
        ar << m_mastHoistHeight << m_gaffAngle << m_upperLength << m_lowerLength << m_mastIndex << m_sectionLong
           << m_sectionTran << m_gaffTwistAngle;
        m_bendData->Serialize(ar);
        ar << static_cast<int>(m_hoistPositions.size());
        for (const Point2d& p : m_hoistPositions)
            ar << p.x << p.y;
        ar << m_dhowSpar;
        ar << m_jackYardLength << m_jackYardAttachment << m_jackYardSectionLong << m_jackYardSectionTran
           << m_topsailYardLength << m_topsailYardAttachment << m_topsailYardSectionLong << m_topsailYardSectionTran
           << m_topsailYardOffset;
        // The names go gaff, topsail yard, jackyard, which differs from the order of the members.
        // Reading follows the same order.
        MastPanelSectionInfo::SerializeMaterialByName(ar, m_gaffSectionLibName);
        MastPanelSectionInfo::SerializeMaterialByName(ar, m_topsailYardSectionLibName);
        MastPanelSectionInfo::SerializeMaterialByName(ar, m_jackYardSectionLibName);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Schema 1 held one section size and one halyard height, with no twist. The size serves both
    // directions, and fields it lacks keep their present values.
    if (schema == 1) {
        int singleHoist = 0;
        ar >> m_mastHoistHeight >> m_gaffAngle >> m_upperLength >> m_lowerLength >> singleHoist >> m_mastIndex >>
            m_sectionLong;
        m_bendData->Serialize(ar);
        m_sectionTran = m_sectionLong;
        m_hoistPositions.clear();
        // The height becomes the position's y and half the upper length its x: an upper length of
        // 500001 gives x 250000.5. No halyard is made when either height is zero or less.
        if (singleHoist > 0 && m_mastHoistHeight > 0) {
            // The old single halyard sat at half the upper length, formed in single precision.
            const float half = static_cast<float>(m_upperLength) * 0.5f;
            m_hoistPositions.emplace_back(half, singleHoist);
        }
        return;
    }
    ar >> m_mastHoistHeight >> m_gaffAngle >> m_upperLength >> m_lowerLength >> m_mastIndex >> m_sectionLong >>
        m_sectionTran >> m_gaffTwistAngle;
    m_bendData->Serialize(ar);
    const int count = platform::ReadStoredCount(ar, kHoistPositionBytes);
    // Positions are read into a temporary list first, so a read that throws part way leaves the
    // member list unchanged. They are then appended, which matches the record only if that list
    // was empty before.
    std::vector<Point2d> read(static_cast<size_t>(count));
    for (Point2d& p : read)
        ar >> p.x >> p.y;
    m_hoistPositions.insert(m_hoistPositions.end(), read.begin(), read.end());
    // The tests are cumulative: a schema 2 record ends before this point and a schema 4 record
    // before the library names. Skipped fields keep what the constructor gave them, including
    // library names taken from the settings.
    if (schema >= 3)
        ar >> m_dhowSpar;
    if (schema >= 4)
        ar >> m_jackYardLength >> m_jackYardAttachment >> m_jackYardSectionLong >> m_jackYardSectionTran >>
            m_topsailYardLength >> m_topsailYardAttachment >> m_topsailYardSectionLong >> m_topsailYardSectionTran >>
            m_topsailYardOffset;
    if (schema >= 5) {
        MastPanelSectionInfo::SerializeMaterialByName(ar, m_gaffSectionLibName);
        MastPanelSectionInfo::SerializeMaterialByName(ar, m_topsailYardSectionLibName);
        MastPanelSectionInfo::SerializeMaterialByName(ar, m_jackYardSectionLibName);
    }
}
