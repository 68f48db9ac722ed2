// The window's record, its two forms of placement and its reference point on the sail.
#include "sail/details/CSailWindow.h"

#include "geometry/curves/LeechCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/detail/CrossCutWalk.h"

IMPLEMENT_SERIAL(CSailWindow, CObject, VERSIONABLE_SCHEMA | 3)

CSailWindow::CSailWindow(CBasicSail* sail, double luffPosition, double luffOffset, const CString& character)
    : m_luffPosRel(luffPosition), m_luffOffsetAbs(modelunits::truncate(luffOffset)), m_character(character)
{
    init_from_old(sail);
}

CSailWindow::CSailWindow(bool absolute, double luffPosition, double luffOffset, const CString& character)
    : m_absRel(absolute), m_character(character), m_oldLayout(false)
{
    if (absolute) {
        m_luffPosAbs = static_cast<int>(luffPosition);
        m_luffOffsetAbs = static_cast<int>(luffOffset);
    } else {
        m_luffPosRel = luffPosition;
        m_luffOffsetRel = luffOffset;
    }
}

void CSailWindow::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailWindow));
    if (ar.IsStoring()) {
        ar << m_luffPosRel << m_luffOffsetAbs << m_character << m_luffPosAbs << m_luffOffsetRel << m_absRel;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_luffPosRel >> m_luffOffsetAbs;
    if (schema >= 2)
        ar >> m_character;
    if (schema >= 3) {
        ar >> m_luffPosAbs >> m_luffOffsetRel >> m_absRel;
        m_oldLayout = false;
    }
}

void CSailWindow::CalculateFromRelative(CBasicSail* sail)
{
    m_luffPosAbs = modelunits::truncate(m_luffPosRel / 100.0 * sail->GetLuffLength());
    const double lc = CrossCutWalk(sail, m_luffPosRel).Length();
    m_luffOffsetAbs = modelunits::truncate(m_luffOffsetRel * lc / 100.0);
}

void CSailWindow::CalculateFromAbsolute(CBasicSail* sail)
{
    // The full luff, gaff included, divides here; a sail without one, or without a
    // cross cut, keeps the relative values rather than dividing by zero.
    const int full = sail->GetFullLuffLength();
    if (full != 0)
        m_luffPosRel = m_luffPosAbs / static_cast<double>(full) * 100.0;
    const int lt = modelunits::truncate(CrossCutWalk(sail, m_luffPosRel).Length());
    if (lt != 0)
        m_luffOffsetRel = m_luffOffsetAbs / static_cast<double>(lt) * 100.0;
}

void CSailWindow::init_from_old(CBasicSail* sail)
{
    if (!m_oldLayout)
        return;
    const double lc = CrossCutWalk(sail, m_luffPosRel).Length();
    m_absRel = false;
    m_oldLayout = false;
    m_luffPosAbs = modelunits::truncate(m_luffPosRel / 100.0 * sail->GetLuffLength());
    if (lc != 0.0)
        m_luffOffsetRel = m_luffOffsetAbs / lc * 100.0;
}

void CSailWindow::Refresh(CBasicSail* sail)
{
    init_from_old(sail);
    if (m_absRel)
        CalculateFromAbsolute(sail);
    else
        CalculateFromRelative(sail);
}

Point3i CSailWindow::OnCrossCut(CBasicSail* sail) const
{
    CrossCutWalk walk(sail, m_luffPosRel);
    return walk.Advance(m_luffOffsetAbs).point;
}

Point3i CSailWindow::GetPoint3d(CBasicSail* sail)
{
    Refresh(sail);
    if (m_luffPosRel > 0.0)
        return OnCrossCut(sail);
    // At or below the foot line the cross cut gives no height to walk along: the
    // point is laid straight from the luff towards the basic leech.
    const Point3i luff = sail->GetLuffAt(m_luffPosRel / 100.0, 0);
    Point3i p = luff;
    if (LeechCurve* leech = sail->build_basic_leech())
        p = luff.translate_toward(leech->GetPointAtZProjected(luff.z), m_luffOffsetAbs);
    sail->GetSurface(0).GetOffset(p);
    return p;
}
