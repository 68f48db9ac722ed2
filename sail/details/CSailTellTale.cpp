// The tell-tale row's record, its two forms of placement and its points on the sail.
#include "sail/details/CSailTellTale.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/detail/CrossCutWalk.h"
#include "sail/detail/DetailCount.h"

IMPLEMENT_SERIAL(CSailTellTale, CObject, VERSIONABLE_SCHEMA | 3)

void CSailTellTale::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailTellTale));
    if (ar.IsStoring()) {
        ar << m_positionRel << m_distance << m_spacing << m_number << m_positionAbs << m_distanceRel << m_spacingRel
           << m_absRel << m_length << m_lengthRel;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_positionRel >> m_distance >> m_spacing >> m_number;
    if (schema >= 2)
        ar >> m_positionAbs >> m_distanceRel >> m_spacingRel >> m_absRel;
    if (schema >= 3)
        ar >> m_length >> m_lengthRel;
    m_oldLayout = schema < 2;
}

void CSailTellTale::CalculateFromRelative(CBasicSail* sail)
{
    m_positionAbs = m_positionRel / 100.0 * sail->GetLuffLength();
    const double lc = CrossCutWalk(sail, m_positionRel).Length();
    m_spacing = modelunits::truncate(m_spacingRel * lc / 100.0);
    m_distance = modelunits::truncate(m_distanceRel * lc / 100.0);
    m_length = modelunits::truncate(m_lengthRel * lc / 100.0);
}

void CSailTellTale::CalculateFromAbsolute(CBasicSail* sail)
{
    // A sail without a luff or a cross cut leaves the relative values as they were
    // rather than dividing by zero.
    const int lf = sail->GetLuffLength();
    if (lf != 0)
        m_positionRel = m_positionAbs / lf * 100.0;
    const int lt = modelunits::truncate(CrossCutWalk(sail, m_positionRel).Length());
    if (lt == 0)
        return;
    m_spacingRel = m_spacing / static_cast<double>(lt) * 100.0;
    m_distanceRel = m_distance / static_cast<double>(lt) * 100.0;
    m_lengthRel = m_length / static_cast<double>(lt) * 100.0;
}

void CSailTellTale::init_from_old(CBasicSail* sail)
{
    if (!m_oldLayout)
        return;
    const double lc = CrossCutWalk(sail, m_positionRel).Length();
    m_oldLayout = false;
    m_positionAbs = m_positionRel / 100.0 * sail->GetLuffLength();
    if (lc == 0.0)
        return;
    m_spacingRel = m_spacing / lc * 100.0;
    m_distanceRel = m_distance / lc * 100.0;
}

void CSailTellTale::Refresh(CBasicSail* sail)
{
    init_from_old(sail);
    if (m_absRel)
        CalculateFromAbsolute(sail);
    else
        CalculateFromRelative(sail);
}

int CSailTellTale::Count() const { return detailcount::LaidOut(m_number); }

std::vector<CSailTellTale::Attachment> CSailTellTale::Attachments(CBasicSail* sail) const
{
    std::vector<Attachment> out;
    const int count = Count();
    if (count == 0)
        return out;
    CrossCutWalk walk(sail, m_positionRel);
    const double lc = walk.Length();
    for (int k = 0; k < count; ++k) {
        // Once the walk has reached the leech, or a target lies at or past it, the
        // remaining tell-tales have no place on the sail.
        const double target = m_distance + static_cast<double>(k) * m_spacing;
        if (walk.Count() < 1 || walk.Walked() >= lc || target >= lc)
            break;
        const CrossCutWalk::Step step = walk.Advance(target);
        out.push_back(Attachment{k, step.point, step.from, step.to, step.back, step.passed});
    }
    return out;
}

Point3i* CSailTellTale::build_points(int& count, CBasicSail* sail)
{
    // An old row converts first: its relative values are not yet there to be the master.
    init_from_old(sail);
    if (m_absRel)
        CalculateFromAbsolute(sail);
    else
        CalculateFromRelative(sail);
    count = 0;
    if (Count() == 0)
        return nullptr;
    std::vector<Point3i> points(static_cast<size_t>(Count()), Point3i(0, 0, 0));
    for (const Attachment& a : Attachments(sail))
        points[static_cast<size_t>(a.k)] = a.point;
    return newarray::Copy(points, count);
}

Point3i* CSailTellTale::GetPoints3D(int& count, CBasicSail* sail) { return build_points(count, sail); }
