// Spinnaker hoists: archive form, pole geometry and drawing.
#include "rig/CSpinHoist.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "rig/CRigData.h"

#include <GL/gl.h>
#include <cmath>
#include <memory>

using modelunits::truncate;

// Places a hoist's pole or bowsprit and its halyard point on the rig, draws the spar and stores
// the hoist. The geometry methods ask the linked rig and split three ways: a hoist without a pole
// borrows the rig's main pole, a bowsprit stays on the centreline, and a pole swings by the pole
// angle. The luff angle is built from the pole end and mast point. The rig link and pole angle are
// neither stored nor copied, so they must be set again after a load or copy before the geometry is
// used.
IMPLEMENT_SERIAL(CSpinHoist, CObject, VERSIONABLE_SCHEMA | 4)

CSpinHoist::CSpinHoist(const CSpinHoist& other)
    : CObject(), m_spinPoleLength(other.m_spinPoleLength), m_spinPoleHeight(other.m_spinPoleHeight),
      m_spinHoist(other.m_spinHoist), m_spinIsBowsprit(other.m_spinIsBowsprit), m_spinHasPole(other.m_spinHasPole),
      m_name(other.m_name), m_spinHoistToPoleTip(other.m_spinHoistToPoleTip),
      m_spinBobstayHeight(other.m_spinBobstayHeight), m_spinBobstayOffset(other.m_spinBobstayOffset)
{
}

void CSpinHoist::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSpinHoist));
    if (ar.IsStoring()) {
        // This order is the archive format and the load below mirrors it; a new field goes at the
        // end under a higher schema.
        ar << m_spinPoleLength << m_spinPoleHeight << m_spinHoist << m_spinIsBowsprit << m_spinHasPole;
        ar << m_name << m_spinHoistToPoleTip << m_spinBobstayHeight << m_spinBobstayOffset;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_spinPoleLength >> m_spinPoleHeight >> m_spinHoist >> m_spinIsBowsprit >> m_spinHasPole;
    // A schema 1 record ends before the name, so reading on would eat the bytes of whatever
    // follows; the later checks work alike.
    if (schema >= 2)
        ar >> m_name;
    if (schema >= 3)
        ar >> m_spinHoistToPoleTip;
    if (schema >= 4)
        ar >> m_spinBobstayHeight >> m_spinBobstayOffset;
}

Point3i CSpinHoist::GetSpinPoleEndPoint(bool inCentrePlane)
{
    if (m_rig == nullptr)
        return Point3i(0, 0, 0);
    if (!m_spinHasPole)
        return m_rig->GetSpinPoleEndPoint(0, false);
    if (m_spinIsBowsprit) {
        // A bowsprit's height counts from the forestay pin, a pole's from the mast base. With
        // section 200, length 1500 and forestay base 4000 the tip is at x = -5700.
        const int h = m_spinPoleHeight + m_rig->GetForestayPin();
        return Point3i(-(m_rig->GetMastSectionLongAt(0, h) + m_spinPoleLength + m_rig->GetForestayBase()), 0, h);
    }
    const int z = m_rig->GetMastBase() + m_spinPoleHeight;
    int x = -m_spinPoleLength;
    int y = 0;
    if (!inCentrePlane) {
        // At the default angle a pole of 1000 gives about -707 for both x and y.
        x = truncate(-m_spinPoleLength * std::cos(m_poleAngle));
        y = truncate(-m_spinPoleLength * std::sin(m_poleAngle));
    }
    // Subtracted after the swing, because the mast section shifts the pole along x and must not
    // turn with it.
    x -= m_rig->GetMastSectionLongAt(0, m_spinPoleHeight);
    return Point3i(x, y, z);
}

Point3i CSpinHoist::GetSpinPoleStartPoint()
{
    if (m_rig == nullptr)
        return Point3i(0, 0, 0);
    if (!m_spinHasPole)
        return m_rig->GetSpinPoleStartPoint(0);
    if (m_spinIsBowsprit)
        return Point3i(-(m_rig->GetMastSectionLongAt(0, 0) + m_rig->GetForestayBase()), 0, m_rig->GetForestayPin());
    const Point3i p = m_rig->GetMastPositionAt(0, m_spinPoleHeight, false, m_rig->GetActiveMast());
    return Point3i(p.x - m_rig->GetMastSectionLongAt(0, m_spinPoleHeight), p.y, p.z + m_rig->GetMastBase());
}

Point3i CSpinHoist::GetSpinMastPoint()
{
    if (m_rig == nullptr)
        return Point3i(0, 0, 0);
    // Uses this hoist's own height even when the pole is borrowed from the rig.
    Point3i m = m_rig->GetMastPositionAtFwdFace(0, m_spinHoist, false, m_rig->GetActiveMast());
    m.z += m_rig->GetMastBase();
    return m;
}

double CSpinHoist::GetSpinLuffAngle()
{
    if (m_rig == nullptr)
        return 0.0;
    const Point3i e = GetSpinPoleEndPoint(true);
    const Point3i m = GetSpinMastPoint();
    // Points at one level would divide by zero below.
    if (m.z == e.z)
        return 0.0;
    // Run over rise: a mast point 3000 aft of and 3000 above the pole end gives atan(1), about
    // 0.785. The cast avoids integer division.
    return std::atan(static_cast<double>(m.x - e.x) / (m.z - e.z));
}

void CSpinHoist::DrawGL(const colourRef& poleColour, float* bobstayColour)
{
    if (m_rig == nullptr || m_spinPoleLength == 0 || !m_spinHasPole)
        return;
    const int s = m_rig->GetMastSectionLongAt(0, m_spinPoleHeight) / 2;
    Point3d* dirsRaw = nullptr;
    int n = 0;
    std::unique_ptr<Point3d[]> ring(GeomUtil::compute_oval(s, s, &dirsRaw, n));
    // Both arrays from compute_oval are owned here and freed on return.
    std::unique_ptr<Point3d[]> dirs(dirsRaw);
    const Point3i e = GetSpinPoleEndPoint(false);
    Point3i b;
    if (m_spinIsBowsprit) {
        const int pin = m_rig->GetForestayPin();
        b = Point3i(-(m_rig->GetMastSectionLongAt(0, pin) + m_rig->GetForestayBase()), 0, pin);
    } else {
        const Point3i p = m_rig->GetMastPositionAt(0, m_spinPoleHeight, false, m_rig->GetActiveMast());
        b = Point3i(p.x - m_rig->GetMastSectionLongAt(0, m_spinPoleHeight), p.y, p.z + m_rig->GetMastBase());
    }
    // A bowsprit has e.y equal to b.y, so its angle is fixed instead of divided out.
    const double r = m_spinIsBowsprit ? modelunits::kHalfPi : std::atan(static_cast<double>(e.x - b.x) / (e.y - b.y));
    // The ring stands across the pole's plan direction: a quarter turn about x lays it
    // in the x-z plane, then -r about z.
    auto place = [r](const Point3d& v) {
        // With r at a quarter turn, (10, 0, 0) goes to (0, -10, 0) and (0, 10, 0) to (0, 0, 10),
        // so the ring stands square to a bowsprit.
        const Point3d q(v.x, -v.z, v.y);
        return Point3d(q.x * std::cos(r) + q.y * std::sin(r), -q.x * std::sin(r) + q.y * std::cos(r), q.z);
    };
    poleColour.GLColor();
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; ring && dirs && k < n; ++k) {
        const Point3d p = place(ring[k]);
        const Point3d d = place(dirs[k]);
        glNormal3d(d.x, d.y, 0.0);
        // Each ring point gives one vertex at the tip and one at the butt, so neighbouring pairs
        // form quads along the whole tube.
        glVertex3d(e.x + p.x, e.y + p.y, e.z + p.z);
        glNormal3d(d.x, d.y, d.z);
        glVertex3d(b.x + p.x, b.y + p.y, b.z + p.z);
    }
    glEnd();
    if (m_spinIsBowsprit && m_spinBobstayHeight != 0) {
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        // Without a colour the bobstay keeps the pole's; otherwise four floats are read.
        if (bobstayColour)
            glColor4fv(bobstayColour);
        glBegin(GL_LINES);
        glVertex3i(b.x - m_spinBobstayOffset, b.y, b.z - m_spinBobstayHeight);
        glVertex3i(e.x, e.y, e.z);
        glEnd();
    }
}
