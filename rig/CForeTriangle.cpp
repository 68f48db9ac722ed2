// Forestays: archive form, length, end points and drawing.
#include "rig/CForeTriangle.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include <GL/gl.h>
#include <cmath>

using modelunits::roundHalfUp;
using modelunits::truncate;

IMPLEMENT_SERIAL(CForeTriangle, CObject, VERSIONABLE_SCHEMA | 7)

namespace {

int distance(const Point3i& a, const Point3i& b) { return roundHalfUp((a - b).norm()); }

// The height that gives length L on an unbent mast raked by `rake`; false when the
// stay cannot have that length (the root would be of a negative number).
bool heightForLength(int length, int rake, int base, int& height)
{
    // Length 13000 with rake 2000 and base 3000 has a horizontal leg of 5000, hence a height of
    // 12000. The products are taken in double because squared model units can overflow an int.
    const double horizontal = static_cast<double>(rake) + base;
    const double square = static_cast<double>(length) * length - horizontal * horizontal;
    // The second test matters when a negative rake makes the horizontal leg negative. On failure
    // the caller's height is left untouched.
    if (length <= horizontal || square < 0.0)
        return false;
    height = roundHalfUp(std::sqrt(square));
    return true;
}

} // namespace

// The m_rig and m_mast links are not taken over from the source.
CForeTriangle::CForeTriangle(const CForeTriangle& other)
    : CObject(), m_forestayLength(other.m_forestayLength), m_forestayBase(other.m_forestayBase),
      m_forestayHeight(other.m_forestayHeight), m_forestayPin(other.m_forestayPin), m_tackPin(other.m_tackPin),
      m_forestayDeflector(other.m_forestayDeflector), m_splitDistance(other.m_splitDistance),
      m_splitOffset(other.m_splitOffset), m_LLMax(other.m_LLMax), m_name(other.m_name),
      m_forwardMastAttachment(other.m_forwardMastAttachment), m_forwardBoomAttachment(other.m_forwardBoomAttachment)
{
}

void CForeTriangle::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CForeTriangle));
    if (ar.IsStoring()) {
        ar << m_forestayLength << m_forestayBase << m_forestayHeight << m_forestayPin << m_tackPin;
        ar << m_name << m_forestayDeflector << m_splitDistance << m_splitOffset << m_LLMax;
        ar << m_forwardMastAttachment << m_forwardBoomAttachment;
        return;
    }
    // Each later schema only appends fields, so a schema 4 record ends after the split values, and
    // the members it lacks keep what they held before loading. A new field belongs at the end of
    // both branches, with a raised schema number.
    const UINT schema = ar.GetObjectSchema();
    ar >> m_forestayLength >> m_forestayBase >> m_forestayHeight >> m_forestayPin >> m_tackPin;
    if (schema >= 2)
        ar >> m_name;
    if (schema >= 3)
        ar >> m_forestayDeflector;
    if (schema >= 4)
        ar >> m_splitDistance >> m_splitOffset;
    if (schema >= 5)
        ar >> m_LLMax;
    if (schema >= 6)
        ar >> m_forwardMastAttachment;
    if (schema >= 7)
        ar >> m_forwardBoomAttachment;
}

// Measures the stay afresh from the linked rig or mast in its active bend state and stores the
// result; with neither link it returns the stored length.
int CForeTriangle::GetForestayLength()
{
    if (m_rig) {
        const Point3i m = m_rig->GetMastPositionAt(0, m_forestayHeight, false, m_rig->GetActiveMast());
        const int h = m.z + m_rig->GetMastBase();
        const Point3i head(m.x - m_rig->GetMastSectionLongAt(0, h), m.y, h);
        // Forward is negative x: a section of 200 and a base of 4000 put the tack at -4200.
        const Point3i tack(-(m_rig->GetMastSectionLongAt(0, 0) + m_forestayBase), 0, m_forestayPin);
        m_forestayLength = distance(head, tack);
    }
    // This is not an alternative to the rig case: with both links set, the mast's result replaces
    // the rig's.
    if (m_mast) {
        const Point3i m = m_mast->GetMastPositionAt(m_forestayHeight, false, m_mast->GetActiveMast());
        const int h = m.z + m_mast->GetMastBase();
        const Point3i head(m.x - m_mast->GetMastSectionLongAt(h), m.y, h);
        const Point3i tack(m_mast->GetMastOffset() - m_forestayBase - m_mast->GetMastSectionLongAt(0), 0,
                           m_forestayPin);
        m_forestayLength = distance(head, tack);
    }
    return m_forestayLength;
}

// The length is turned into a height as if the mast were straight, then measured again on the real
// mast, so the stored length can differ from the one asked for. An impossible length changes
// neither height nor length.
void CForeTriangle::SetForestayLength(int length)
{
    if (m_rig && heightForLength(length, m_rig->GetMastRake(), m_forestayBase, m_forestayHeight))
        GetForestayLength();
    if (m_mast && heightForLength(length, m_mast->GetMastRake(), m_forestayBase, m_forestayHeight))
        GetForestayLength();
}

// Works from the rig and mast index passed in, not from the stored links. The head is already on
// the mast's forward face, so no section is subtracted from it.
void CForeTriangle::GetForestayEndPoints(ActiveMast am, CRigData& rig, int n, Point3i& tack, Point3i& head)
{
    const Point3i h = rig.GetMastPositionAtFwdFace(n, m_forestayHeight, false, am);
    head = Point3i(h.x, h.y, h.z + rig.GetMastBase(n));
    tack = Point3i(-(rig.GetMastSectionLongAt(n, m_forestayHeight) + m_forestayBase), 0, m_forestayPin);
    if (n > 0)
        tack.x += rig.GetMastOffset(n);
    // A nonzero attachment is a height on the next mast forward and replaces the whole tack
    // computed above; 0 keeps that tack.
    if (n > 0 && m_forwardMastAttachment != 0) {
        const Point3i p = rig.GetMastPositionAt(n - 1, m_forwardMastAttachment, false, rig.GetActiveMast());
        tack = Point3i(p.x, p.y, p.z + rig.GetMastBase(n - 1));
    }
}

double CForeTriangle::GetForestayAngle(ActiveMast am, CRigData& rig, int n)
{
    Point3i tack;
    Point3i head;
    GetForestayEndPoints(am, rig, n, tack, head);
    // The result is in radians from the horizontal: a rise of 12000 over a run of 5000 gives about
    // 1.18. It turns negative when a higher head lies forward of the tack.
    return std::atan(static_cast<double>(head.z - tack.z) / (head.x - tack.x));
}

// The distance d counts along the stay from the tack, unlike the height taken by
// GetForestayPositionAtZ.
Point3i CForeTriangle::GetForestayPositionAt(int d, ActiveMast am, CRigData& rig, int n)
{
    Point3i tack;
    Point3i head;
    GetForestayEndPoints(am, rig, n, tack, head);
    return tack.translate_toward(head, d);
}

Point3i CForeTriangle::GetForestayPositionAtZ(int z, ActiveMast am, CRigData& rig, int n)
{
    Point3i tack;
    Point3i head;
    GetForestayEndPoints(am, rig, n, tack, head);
    // A stay with both ends at one height has no point at another height: its tack.
    if (head.z == tack.z)
        return Point3i(tack.x, tack.y, z);
    // From a tack at x -5000, z 0 to a head at x 0, z 12000, height 3000 gives t = 0.25 and x
    // -3750. t is not limited to 0..1, so heights beyond the ends continue the straight line.
    const double t = static_cast<double>(z - tack.z) / (head.z - tack.z);
    return Point3i(truncate(tack.x + t * (head.x - tack.x)), truncate(tack.y + t * (head.y - tack.y)), z);
}

// Drawing also updates the stored length from the end points actually drawn. With both links set
// two lines appear, and the mast's length is the one kept.
void CForeTriangle::DrawGL()
{
    auto line = [this](const Point3i& head, const Point3i& tack) {
        m_forestayLength = distance(head, tack);
        glBegin(GL_LINES);
        head.GLVertex();
        tack.GLVertex();
        glEnd();
    };
    if (m_rig) {
        const Point3i m = m_rig->GetMastPositionAt(0, m_forestayHeight, false, m_rig->GetActiveMast());
        const Point3i head(m.x - m_rig->GetMastSectionLongAt(0, m_forestayHeight), m.y, m.z + m_rig->GetMastBase());
        Point3i tack(-m_rig->GetMastSectionLongAt(0, 0) - m_forestayBase, 0, m_forestayPin);
        // Only the tack passes through this call, and it must do so before line measures and
        // draws; the head is used as computed.
        m_rig->GetRotationRealLocation(tack);
        line(head, tack);
    }
    if (m_mast) {
        const Point3i m = m_mast->GetMastPositionAt(m_forestayHeight, false, m_mast->GetActiveMast());
        const Point3i head(m.x - m_mast->GetMastSectionLongAt(m_forestayHeight), m.y, m.z + m_mast->GetMastBase());
        Point3i tack(m_mast->GetMastOffset() - m_forestayBase - m_mast->GetMastSectionLongAt(0), 0, m_forestayPin);
        m_mast->GetRotationRealLocation(tack);
        line(head, tack);
    }
}
