// The batten's record, read back to its first schema.
#include "sail/CSailBatten.h"

#include "patches/BattenPatchPanel.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

#include <cmath>

IMPLEMENT_SERIAL(CSailBatten, CObject, VERSIONABLE_SCHEMA | 11)

namespace {

// Schemas 0 and 1 held the length and roach in metres; they are truncated, as the
// stored battens were made with.
int FromStoredMetres(double metres) { return static_cast<int>(std::trunc(metres * 100000.0)); }

} // namespace

// Leaves the batten without a sail, which is why SetRoach and Serialize test m_sail before using
// it.
CSailBatten::CSailBatten() : m_pocket(std::make_unique<BattenPatchPanel>()) {}

CSailBatten::CSailBatten(CBasicSail& sail) : m_sail(&sail), m_pocket(std::make_unique<BattenPatchPanel>()) {}

// Defined here because the pocket's type is only declared in the header, and unique_ptr needs the
// complete type to delete it.
CSailBatten::~CSailBatten() = default;

void CSailBatten::SetRoach(int roach)
{
    m_roach = roach;
    if (m_sail != nullptr)
        m_sail->SetGeomDirty(true);
    m_dirty = true;
}

void CSailBatten::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailBatten));
    if (ar.IsStoring()) {
        // The order written here is the file format and must match the reads below; a new field
        // goes at the end, with a higher schema and its own test.
        ar << m_full << m_leechPosition << m_luffPosition << m_length << m_angle << m_roach << m_width << m_thickness
           << m_youngs << m_intermediate << m_luffToFoot << m_footPosition << m_lowerClew << m_measureMin
           << m_measureMax << m_followLuffCurve << m_useLengthFromFull;
        m_pocket->Serialize(ar);
        ar << m_imported;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_full >> m_leechPosition >> m_luffPosition;
    if (schema >= 2) {
        ar >> m_length >> m_angle >> m_roach;
    } else {
        // Read as doubles because the old record holds them so; 1.25 metres becomes 125000.
        double length = 0.0;
        double roach = 0.0;
        ar >> length >> m_angle >> roach;
        m_length = FromStoredMetres(length);
        m_roach = FromStoredMetres(roach);
    }
    // From here each group is read only if the record's schema has it; otherwise the members keep
    // the values they had before loading.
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
    // Runs after the reads so that it overrides the stored flag; a batten without a sail keeps
    // what was read.
    if (m_sail != nullptr && (m_sail->GetSailType() == CBasicSail::Spinnaker || m_sail->GetSailType() == CBasicSail::Asym))
        m_intermediate = true;
    m_dirty = true;
}
