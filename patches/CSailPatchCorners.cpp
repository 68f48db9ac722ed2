// The sail's corners as a patch sees them, in the side view its plies are laid out in.
#include "patches/CSailPatch.h"

#include "geometry/Point3i.h"
#include "sail/CBasicSail.h"

namespace {

Point2d SideView(const Point3i& p) { return Point2d(p.x, p.z); }

} // namespace

Point2d CSailPatch::GetSailTack() const
{
    return m_sail != nullptr ? SideView(m_sail->GetOrigin(MAST_MAX_BEND)) : Point2d(0.0, 0.0);
}

Point2d CSailPatch::GetSailClew() const
{
    return m_sail != nullptr ? SideView(m_sail->GetClew()) : Point2d(0.0, 0.0);
}

Point2d CSailPatch::GetSailHeadFwd() const
{
    return m_sail != nullptr ? SideView(m_sail->GetHeadFwd()) : Point2d(0.0, 0.0);
}

Point2d CSailPatch::GetSailHeadAft() const
{
    return m_sail != nullptr ? SideView(m_sail->GetHeadAft()) : Point2d(0.0, 0.0);
}
