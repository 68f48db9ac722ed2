// The sail's placement on the OpenGL matrix stack, the scale and centring of the
// older views, the whole transform the photograph tools place points with, and how
// the tack moves and the luff turns when the mast takes another bend state.
#include "sail/CBasicSail.h"

#include "hull/CHullData.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "sail/details/CSailReefPoint.h"

#include <GL/gl.h>

using modelunits::truncate;

void CBasicSail::ApplySetbackGL()
{
    const Point3d shift = SetbackShift();
    glTranslated(shift.x, shift.y, shift.z);
}

// The matrix pushed here is left on the stack, so the caller has to pop it after drawing. The
// setback follows the placement because it is measured in the sail's own frame; the clipping comes
// last, under the finished transform.
void CBasicSail::DoSailAlignmentGL(bool normalise, Point3i& clew, Point3i& tack)
{
    glPushMatrix();
    MyMatrix M = GetSailAlignmentGL(normalise, clew, tack, true);
    glMultMatrixd(M.GetGLMatrix());
    ApplySetbackGL();
    ApplyReefingClipping();
}

// Gaff and dhow sails are measured by their own edges even on a rig: a luff of 6000 and a gaff of
// 4000 give 10000. The others take the mast height, or the luff when there is no rig.
double CBasicSail::ReferenceLengthGL()
{
    const bool gaffed = m_sailType == Gaff || m_sailType == Dhow;
    if (m_rig != nullptr && !gaffed)
        return m_rig->GetMastHeight(m_rigMount);
    return gaffed ? static_cast<double>(m_luff) + m_gaff : static_cast<double>(m_luff);
}

// The chosen length is scaled to 2 units. With a mast of 12000 and the stern at 15000 the result
// is 2 / 15000; with the stern at 11000 the reference length decides.
double CBasicSail::GetScaleGL()
{
    // A hull longer than the mast is tall sets the scale, whatever the sail's kind.
    if (m_hull != nullptr && m_rig != nullptr) {
        const int sternX = m_hull->GetStern().point.x;
        if (m_rig->GetMastHeight(m_rigMount) < sternX)
            return 2.0 / sternX;
    }
    return 2.0 / ReferenceLengthGL();
}

Point3d CBasicSail::GetTranslateGL()
{
    // The rebuild has to come before the section at 0.5 is looked up, or the centre would be taken
    // from the shape before the last edit. The section's y is left out, so the sail is not moved
    // sideways.
    if (m_geomDirty)
        rebuild_surface();
    if (m_staticTranslate && m_rig != nullptr)
        return -Point3d(m_rig->GetMastPositionAt(0, m_luff / 2, false, m_rig->GetActiveMast()));
    CSailSection* half = GetSectionAt(0.5);
    if (half == nullptr)
        return Point3d();
    const Point3i q = half->GetMaxPos();
    return Point3d(-q.x, 0.0, -q.z);
}

void CBasicSail::TranslateScaleGL()
{
    const double s = GetScaleGL();
    glScaled(s, s, s);
    const Point3d t = GetTranslateGL();
    glTranslated(t.x, t.y, t.z);
}

// The height is scaled by the reference length even where GetScaleGL would take the hull's, so the
// two can differ for a long hull.
double CBasicSail::GetZOffsetGL()
{
    if (m_geomDirty)
        rebuild_surface();
    CSailSection* half = GetSectionAt(0.5);
    if (half == nullptr)
        return 0.0;
    return 2.0 / ReferenceLengthGL() * half->GetMaxPos().z;
}

MyMatrix CBasicSail::GetFullSailTransformGL()
{
    Point3i clew;
    Point3i tack;
    Point3d normal;
    Point3d point;
    // Each factor is formed before the product so that the order of the rig and
    // surface queries does not depend on the compiler.
    const MyMatrix scale = MyMatrix::BuildScale(GetScaleGL());
    // This call can rebuild the surface, so it stands ahead of the placement, setback and reef
    // clipping. In the product below the reef factor acts first on a point and the scale last.
    const MyMatrix centre = MyMatrix::BuildTranslation(GetTranslateGL());
    const MyMatrix placement = GetSailAlignmentGL(true, clew, tack, true);
    const MyMatrix setback = GetSetbackGL();
    const MyMatrix reef = GetReefClipping(normal, point);
    return scale * centre * placement * setback * reef;
}

// The sail at MAST_MAX_BEND is compared with the sail at state a: the result is the tack's
// movement, offset the reference tack it starts from, and angle the change of luff direction in
// the XZ plane. Without a rig, or for spinnakers and dhows, they stay zero.
Point3i CBasicSail::GetDisplayRotationAndOffset(ActiveMast a, double& angle, Point3i& offset, bool ignoreReef)
{
    angle = 0.0;
    offset = Point3i();
    const bool served = m_sailType == Main || m_sailType == Genoa || m_sailType == Gaff || m_sailType == GaffLow ||
                        m_sailType == GaffTopsail;
    if (m_rig == nullptr || !served)
        return Point3i();
    const int m = m_rigMount;
    const int tackHeight = truncate(m_tackHeight);
    const int base = m_rig->GetMastBase(m);
    const int k = m_displayReefingPoint;
    // An index outside the list, such as -1, counts as no reef.
    CSailReefPoint* R = !ignoreReef && k >= 0 && k < static_cast<int>(m_reefPoints.size())
                            ? m_reefPoints[static_cast<size_t>(k)]
                            : nullptr;
    const bool topsail = m_sailType == GaffTopsail;
    const auto hoist = [&](int luff, ActiveMast s) {
        return topsail ? m_rig->GetGaffTopsailHoistPosition(m, luff, tackHeight, s)
                       : m_rig->GetMainHoistPosition(m, luff, tackHeight, s);
    };
    const auto tack = [&](ActiveMast s) {
        return topsail ? m_rig->GetGaffTopsailTackPosition(m, tackHeight, s)
                       : m_rig->GetMainTackPosition(m, tackHeight, s);
    };
    // A gaff topsail follows its mast whatever reef is shown.
    if (topsail)
        R = nullptr;

    Point3i result;
    Point3i v;
    Point3i w;
    if (m_sailType == Genoa) {
        const Point3i O0 = GetOrigin(MAST_MAX_BEND);
        const Point3i Oa = GetOrigin(a);
        const Point3i G0 = GetHead(false, MAST_MAX_BEND);
        if (R != nullptr && !m_useRollerReefing) {
            const Point3i L = R->GetLuffPoint(this, 0);
            result = Oa - L;
            offset = L;
            v = G0 - L;
            // The hoist is read for the luff that is left: 10000 with a reef at 2000 asks for
            // 8000.
            w = m_rig->GetForestayHoistPoint(m, m_luff - R->GetLuffPosAbs(this), tackHeight, a) - Oa;
        } else {
            result = Oa - O0;
            offset = O0;
            v = G0 - O0;
            w = GetHead(false, a) - Oa;
            if (R != nullptr)
                result = result - (R->GetRollerFootPoint(this, 0) - R->GetRollerLuffPoint(this));
        }
    } else {
        const Point3i K0 = tack(MAST_MAX_BEND);
        const Point3i Ka = tack(a);
        const Point3i H0 = hoist(m_luff, MAST_MAX_BEND);
        if (R == nullptr) {
            result = Ka - K0;
            offset = K0;
            v = H0 - K0;
            w = hoist(m_luff, a) - Ka;
        } else if (!m_useRollerReefing) {
            const Point3i L = R->GetLuffPoint(this, 0);
            // The reef point's height includes the mast base, while the tack and hoist heights do
            // not. With a base of 500, a point at 2500 is compared as 2000.
            const Point3i Lb(L.x, L.y, L.z - base);
            result = Ka - Lb;
            offset = L;
            v = H0 - Lb;
            w = hoist(m_luff - R->GetLuffPosAbs(this), a) - Ka;
        } else {
            const Point3i F = R->GetRollerFootPoint(this, 0);
            const Point3i Q = R->GetRollerLeechPoint(this, 0);
            result = Ka - Point3i(F.x, F.y, F.z - base);
            offset = F + Point3i(0, 0, base);
            v = Q - F;
            // The rolled luff's hoist is read at the rig's own bend state, not at a.
            w = hoist(truncate(v.norm()), m_rig->GetActiveMast()) - Ka;
        }
    }
    angle = v.angle_betweenXZ(w);
    return result;
}
