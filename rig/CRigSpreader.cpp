// Spreader sets: construction, archive form, strut ends and the mast-centre reference.
#include "rig/CRigSpreader.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "rig/detail/RigArchive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>

using modelunits::roundHalfUp;
using modelunits::truncate;

// The versionable flag lets archives of older schemas reach Serialize. A new stored field needs a
// higher number here and a matching schema test in the loading branch.
IMPLEMENT_SERIAL(CRigSpreader, CObject, VERSIONABLE_SCHEMA | 9)

namespace {
CString defaultSectionName()
{
    const GlobalSettings* settings = GetGlobalSettings();
    // Without settings the name is empty and construction still succeeds.
    return settings ? settings->GetSectionLibSpreaderDefault() : CString();
}
} // namespace

CRigSpreader::CRigSpreader() : m_spreaderSectionLib(defaultSectionName()) {}

CRigSpreader::CRigSpreader(CRigData* rig) : CRigSpreader() { m_rig = rig; }

CRigSpreader::CRigSpreader(CMastData* mast) : CRigSpreader() { m_mast = mast; }

CRigSpreader::CRigSpreader(int height, int length, int offset) : CRigSpreader()
{
    m_height = height;
    m_length = length;
    m_offset = offset;
    // Replaces the class defaults of 10000 x 2000 and 7000 x 2000, which the delegated constructor
    // leaves in place.
    m_innerDimension = Point2i(0, 0);
    m_outerDimension = Point2i(0, 0);
}

// The fields are copied by hand, so a new one must be added here as well. Both owner pointers stay
// null, and mast sizes read as 0 until SetData is called.
CRigSpreader::CRigSpreader(const CRigSpreader& other) : CObject()
{
    // Every field but the owner, which the new owner sets.
    m_height = other.m_height;
    m_length = other.m_length;
    m_offset = other.m_offset;
    m_width = other.m_width;
    m_useWidth = other.m_useWidth;
    m_incline = other.m_incline;
    m_curveMax = other.m_curveMax;
    m_curvePos = other.m_curvePos;
    m_innerDimension = other.m_innerDimension;
    m_outerDimension = other.m_outerDimension;
    m_shape = other.m_shape;
    m_section = other.m_section;
    m_diagonal = other.m_diagonal;
    m_diagonalOffset = other.m_diagonalOffset;
    m_inverseDiagonal = other.m_inverseDiagonal;
    m_inverseDiagonalOffset = other.m_inverseDiagonalOffset;
    m_version = other.m_version;
    m_deckAttachment = other.m_deckAttachment;
    m_customShroudBase = other.m_customShroudBase;
    m_isJumper = other.m_isJumper;
    m_mastOffset = other.m_mastOffset;
    m_spreaderSectionLib = other.m_spreaderSectionLib;
}

void CRigSpreader::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRigSpreader));
    if (ar.IsStoring()) {
        // The order and the types written here are the file format; the loading branch must read
        // them in the same sequence.
        ar << m_height << m_length << m_offset << m_incline << m_curveMax << m_curvePos;
        rigarchive::Write(ar, m_innerDimension);
        rigarchive::Write(ar, m_outerDimension);
        ar << static_cast<int>(m_shape) << static_cast<int>(m_section) << m_diagonal;
        rigarchive::Write(ar, m_diagonalOffset);
        ar << m_inverseDiagonal;
        rigarchive::Write(ar, m_inverseDiagonalOffset);
        rigarchive::Write(ar, m_customShroudBase);
        ar << m_deckAttachment << m_mastOffset << static_cast<int>(m_useWidth ? 1 : 0) << m_width;
        MastPanelSectionInfo::SerializeMaterialByName(ar, m_spreaderSectionLib);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    m_version = static_cast<int>(schema);
    // Offsets were one int32 (the vertical distance) before schema 6.
    auto readOffset = [&](Point2i& p) {
        // An old single value of 500 loads as (500, 0).
        if (schema >= 6) {
            rigarchive::Read(ar, p);
        } else {
            ar >> p.x;
            p.y = 0;
        }
    };
    ar >> m_height >> m_length >> m_offset;
    // Each test adds the fields of a later schema. A schema 5 archive is read up to m_mastOffset,
    // and the width fields and section name keep the values they had before loading.
    if (schema > 1) {
        int shape = 0;
        int section = 0;
        ar >> m_incline >> m_curveMax >> m_curvePos;
        rigarchive::Read(ar, m_innerDimension);
        rigarchive::Read(ar, m_outerDimension);
        ar >> shape >> section >> m_diagonal;
        m_shape = static_cast<shape_t>(shape);
        m_section = static_cast<section_t>(section);
        readOffset(m_diagonalOffset);
    }
    if (schema > 2) {
        ar >> m_inverseDiagonal;
        readOffset(m_inverseDiagonalOffset);
    }
    if (schema > 3) {
        rigarchive::Read(ar, m_customShroudBase);
        ar >> m_deckAttachment;
    }
    if (schema > 4)
        ar >> m_mastOffset;
    if (schema > 6) {
        // Schema 7 holds this flag as a bool and later ones as an int. Reading the wrong size
        // would shift everything after it.
        if (schema == 7) {
            ar >> m_useWidth;
        } else {
            int useWidth = 0;
            ar >> useWidth;
            m_useWidth = useWidth != 0;
        }
        ar >> m_width;
    }
    if (schema > 8)
        MastPanelSectionInfo::SerializeMaterialByName(ar, m_spreaderSectionLib);
}

int CRigSpreader::ownerSectionLong(int height) const
{
    // SetData clears the other pointer, so at most one owner is set there. A rig owner means its
    // main mast, index 0.
    if (m_rig)
        return m_rig->GetMastSectionLongAt(0, height);
    if (m_mast)
        return m_mast->GetMastSectionLongAt(height);
    return 0;
}

// Gathers the mast's centre, sizes and angle at the strut height, with the base already added to
// z. Without an owner all of it stays zero, so the ends are then laid out about the origin.
CRigSpreader::MastDatum CRigSpreader::GetSpreaderMastDims() const
{
    MastDatum d;
    if (m_rig) {
        const ActiveMast s = m_rig->GetActiveMast();
        d.centre = m_rig->GetMastPositionAtCentreline(0, m_height, false, s);
        d.centre.z += m_rig->GetMastBase(0);
        d.sectionLong = m_rig->GetMastSectionLongAt(0, m_height);
        d.sectionTran = m_rig->GetMastSectionTranAt(0, m_height);
        d.angle = m_rig->GetMastAngle(0, s);
    } else if (m_mast) {
        d.centre = m_mast->GetMastPositionAtCentreline(m_height, false, m_mast->GetActiveMast());
        d.centre.z += m_mast->GetMastBase();
        d.sectionLong = m_mast->GetMastSectionLongAt(m_height);
        d.sectionTran = m_mast->GetMastSectionTranAt(m_height);
        d.angle = m_mast->GetMastAngle();
    }
    return d;
}

double CRigSpreader::GetOffsetFromMastCentreLine() const
{
    if (CRigData::GetUseMastCentreReference())
        return m_offset;
    // In this mode the stored offset starts half a section away from the centre line: an offset of
    // 100 on a section of 300 gives 250. The halving is in whole units.
    return m_offset + ownerSectionLong(m_height) / 2;
}

void CRigSpreader::GetInnerEnds(Point3i& starboard, Point3i& port) const
{
    innerEndsFrom(GetSpreaderMastDims(), starboard, port);
}

void CRigSpreader::innerEndsFrom(const MastDatum& d, Point3i& starboard, Point3i& port) const
{
    // A jumper has a single strut, so both roots are the same point on the mast's forward face.
    // Other struts start half the cross section to either side, starboard at positive y.
    if (m_isJumper) {
        Point3i p;
        if (m_rig) {
            p = m_rig->GetMastPositionAtFwdFace(0, m_height, false, m_rig->GetActiveMast());
            p.z += m_rig->GetMastBase(0);
        } else if (m_mast) {
            p = m_mast->GetMastPositionAtFwdFace(m_height, false, m_mast->GetActiveMast());
            p.z += m_mast->GetMastBase();
        }
        starboard = port = p;
    } else {
        const int h = d.sectionTran / 2;
        starboard = Point3i(d.centre.x, d.centre.y + h, d.centre.z);
        port = Point3i(d.centre.x, d.centre.y - h, d.centre.z);
    }
    // Added after the roots are placed, so it moves jumpers and side struts alike, and the tips
    // follow.
    starboard.x += m_mastOffset;
    port.x += m_mastOffset;
}

void CRigSpreader::GetOuterEnds(Point3i& starboard, Point3i& port)
{
    outerEndsFrom(GetSpreaderMastDims(), starboard, port);
}

// Lays the strut out level, raises it by the incline and then rakes it with the mast. It is not
// const, because it also updates whichever of length and width is the derived one.
void CRigSpreader::outerEndsFrom(const MastDatum& d, Point3i& starboard, Point3i& port)
{
    Point3i r1;
    Point3i r2;
    innerEndsFrom(d, r1, r2);
    Point3i e1;
    Point3i e2;
    if (!m_isJumper) {
        const double o = GetOffsetFromMastCentreLine();
        const int x1 = truncate(r1.x + o);
        const int x2 = truncate(r2.x + o);
        int y1 = r1.y;
        int y2 = r2.y;
        if (m_useWidth) {
            y1 = m_width;
            y2 = -m_width;
            // The strut's reach from the mast's side. Width 1000, section 200 and sweep 300 give a
            // reach of 900 and a length of 948.
            const double w = m_width - d.sectionTran * 0.5;
            m_length = truncate(std::sqrt(w * w + o * o));
        } else if (m_length != 0) {
            // A sweep longer than the strut has no tip; it is taken as level with the root.
            const double square = static_cast<double>(m_length) * m_length - o * o;
            // The reach left over once the sweep is taken out: length 1000 and sweep 600 give 800.
            const int w = square > 0.0 ? roundHalfUp(std::sqrt(square)) : 0;
            y1 = r1.y + w;
            y2 = r2.y - w;
            m_width = truncate((r1.y + w) - d.sectionTran * 0.5);
        }
        e1 = Point3i(x1, y1, r1.z);
        e2 = Point3i(x2, y2, r2.z);
        if (m_incline != 0 && m_length > 0) {
            // The incline is the rise over the full length, so its ratio to the length is the sine
            // of the angle. An incline of 100 on a length of 1000 raises a tip with a reach of 800
            // by 80.
            const double a = std::asin(static_cast<double>(m_incline) / m_length);
            auto rotX = [](const Point3i& v, double t) {
                return Point3d(v.x, v.y * std::cos(t) - v.z * std::sin(t), v.y * std::sin(t) + v.z * std::cos(t));
            };
            e1 = r1 + rotX(e1 - r1, a);
            // The port strut points to negative y, so it needs the opposite angle to rise like the
            // starboard one.
            e2 = r2 + rotX(e2 - r2, -a);
        }
    } else if (m_length != 0) {
        const double a = std::asin(static_cast<double>(m_incline) / m_length);
        // A jumper runs forward, towards negative x, and up: length 1000 with incline 600 puts the
        // tip 800 forward and 600 higher.
        e1 = e2 = r1 + Point3d(-m_length * std::cos(a), 0.0, m_length * std::sin(a));
    } else {
        // A jumper of no length ends at its root, which avoids dividing by zero.
        e1 = e2 = r1;
    }
    // Turns each strut about its own root by the mast angle, so the roots stay on the mast and the
    // y reach is unchanged.
    auto rake = [&d](const Point3i& r, const Point3i& e) {
        const Point3i v = e - r;
        return r + Point3i(truncate(v.x * std::cos(d.angle) + v.z * std::sin(d.angle)), v.y,
                           truncate(-v.x * std::sin(d.angle) + v.z * std::cos(d.angle)));
    };
    starboard = rake(r1, e1);
    port = rake(r2, e2);
}

void CRigSpreader::UpdateOffsetsToMastCentreReference()
{
    // The same half section that GetOffsetFromMastCentreLine adds under the other reference, so
    // both forms describe one tip. It is 0 without an owner, so the owner must be set first.
    // Nothing here records that the shift was made, so a second call shifts again.
    const int h = ownerSectionLong(m_height) / 2;
    rigarchive::ShiftStored(m_offset, h);
    rigarchive::ShiftStored(m_customShroudBase.x, h);
}
