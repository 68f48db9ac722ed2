// The flicker's derived arc values, archive form and drawing.
#include "rig/CFlickerData.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "rig/CSpinHoist.h"

#include <GL/gl.h>
#include <cmath>
#include <vector>

using modelunits::truncate;

IMPLEMENT_SERIAL(CFlickerData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// The drawn arc is divided into steps of about this arc length, model units.
constexpr double kDrawArcStep = 5000.0;
} // namespace

CFlickerData::CFlickerData(const CFlickerData& other) : CObject() { *this = other; }

// The dirty mark makes the copy's first getter derive its values afresh from the copied batten
// length and the value that m_setBy names.
CFlickerData& CFlickerData::operator=(const CFlickerData& other)
{
    m_battenLen = other.m_battenLen;
    m_chordAngle = other.m_chordAngle;
    m_radius = other.m_radius;
    m_centerAngle = other.m_centerAngle;
    m_chordLen = other.m_chordLen;
    m_setBy = other.m_setBy;
    m_dirty = true;
    return *this;
}

// Both branches must keep the same field order and types, with m_setBy travelling as an int. A
// newly constructed object is dirty, so after loading, its first getter derives the other values
// again from the given one.
void CFlickerData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSpinHoist));
    if (ar.IsStoring()) {
        ar << m_battenLen << m_chordAngle << m_radius << m_centerAngle << m_chordLen << static_cast<int>(m_setBy);
        return;
    }
    ar.GetObjectSchema();
    int battenLen = 0;
    double chordAngle = 0.0;
    int radius = 0;
    double centerAngle = 0.0;
    int chordLen = 0;
    int setBy = 0;
    ar >> battenLen >> chordAngle >> radius >> centerAngle >> chordLen >> setBy;
    m_battenLen = battenLen;
    m_chordAngle = chordAngle;
    m_radius = radius;
    m_centerAngle = centerAngle;
    m_chordLen = chordLen;
    m_setBy = static_cast<set_by_t>(setBy);
}

// Angles are in radians, and arc length = radius * centre angle links the three cases. A batten of
// 10000 with chord angle 0.25 gives centre angle 0.5, radius 20000 and chord 9896; giving the
// radius 20000 instead leads to the same arc.
void CFlickerData::rebuild()
{
    // A given angle or radius of 0 has no finite arc: the derived values are 0
    // instead of a NaN or infinity turned into an int.
    switch (m_setBy) {
    case byChordAngle:
        m_centerAngle = 2.0 * m_chordAngle;
        m_radius = m_centerAngle != 0.0 ? truncate(m_battenLen / m_centerAngle) : 0;
        break;
    case byRadius:
        m_centerAngle = m_radius != 0 ? static_cast<double>(m_battenLen) / m_radius : 0.0;
        m_chordAngle = m_centerAngle / 2.0;
        break;
    case byCenterAngle:
        m_radius = m_centerAngle != 0.0 ? truncate(m_battenLen / m_centerAngle) : 0;
        m_chordAngle = m_centerAngle / 2.0;
        break;
    // A number outside the enum, which an archive can bring in, leaves the stored values as they
    // are.
    default:
        m_dirty = false;
        return;
    }
    m_chordLen = truncate(std::sin(m_centerAngle / 2.0) * 2.0 * m_radius);
    m_dirty = false;
}

void CFlickerData::build_data()
{
    if (m_dirty)
        rebuild();
}

int CFlickerData::GetBattenLen()
{
    build_data();
    return m_battenLen;
}

double CFlickerData::GetChordAngle()
{
    build_data();
    return m_chordAngle;
}

int CFlickerData::GetRadius()
{
    build_data();
    return m_radius;
}

double CFlickerData::GetCenterAngle()
{
    build_data();
    return m_centerAngle;
}

int CFlickerData::GetChordLen()
{
    build_data();
    return m_chordLen;
}

// The arc leaves the root horizontally, so its chord drops by half the centre angle, which is the
// chord angle. A chord of 9896 at 0.25 gives x 9588 and z -2448.
Point3i CFlickerData::GetStayVector()
{
    const int chord = GetChordLen();
    const double angle = GetChordAngle();
    if (angle == 0.0)
        return Point3i(chord, 0, 0);
    return Point3i(truncate(chord * std::cos(angle)), 0, truncate(-chord * std::sin(angle)));
}

void CFlickerData::DrawFlickerBeamGL(Point3i root)
{
    const int radius = GetRadius();
    const double centerAngle = GetCenterAngle();
    if (radius == 0 || centerAngle == 0.0)
        return;
    // The centre lies straight below the root, which makes the batten start out level.
    const Point3i centre(root.x, root.y, root.z - radius);
    const double nominal = kDrawArcStep / radius;
    // Radius 20000 and centre angle 0.5 give a nominal step of 0.25 and n = 2. An arc shorter than
    // one step gives n = 0 and is drawn as one straight segment, without dividing by n.
    const int n = truncate(centerAngle / nominal);
    std::vector<Point3i> pts{root};
    if (n > 0) {
        const double step = centerAngle / n;
        for (double a = step; a < centerAngle; a += step)
            pts.push_back(root.rotateYabout(centre, a));
    }
    // The tip is added from the full centre angle, so it does not depend on the summed steps.
    pts.push_back(root.rotateYabout(centre, centerAngle));
    glBegin(GL_LINE_STRIP);
    for (const Point3i& p : pts)
        p.GLVertex();
    glEnd();
}
