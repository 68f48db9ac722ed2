// The design section's record, read back to its first schema.
#include "sail/CSailSection.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CSailSection, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

// The first schema held the roach in metres.
constexpr double kModelUnitsPerMetre = 100000.0;

} // namespace

void CSailSection::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailSection));
    if (ar.IsStoring()) {
        // The roach is whole model units, kept as a double.
        ar << m_camber << m_draft << m_entryAngle << m_exitAngle << m_position << m_twist << static_cast<int>(m_roach)
           << m_luffTwist
           << m_luffRoach << m_entryMag << m_midMag << m_exitMag << m_depthGiven << m_luffTwistDepth << m_girth
           << m_ellipse << m_midMagAft;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_camber >> m_draft >> m_entryAngle >> m_exitAngle >> m_position >> m_twist;
    if (schema >= 2) {
        int roach = 0;
        ar >> roach;
        m_roach = roach;
    } else {
        double metres = 0.0;
        ar >> metres;
        m_roach = modelunits::roundHalfUp(metres * kModelUnitsPerMetre);
    }
    if (schema >= 3)
        ar >> m_luffTwist >> m_luffRoach >> m_entryMag >> m_midMag >> m_exitMag;
    if (schema >= 4)
        ar >> m_depthGiven >> m_luffTwistDepth >> m_girth >> m_ellipse;
    else
        m_depthGiven = false;
    if (schema >= 5)
        ar >> m_midMagAft;
    m_dirty = true;
}
