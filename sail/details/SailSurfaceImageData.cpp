// The photograph set's record.
#include "sail/details/SailSurfaceImageData.h"

#include "platform/Archive.h"
#include "platform/ObjectList.h"
#include "sail/details/SailSurfaceImageCurves.h"

// Owns a list of photograph records and deletes them with itself, while the sail is a borrowed
// pointer that it hands on to each record. The sail is not stored, so SetSailData has to run after
// loading to give it to the loaded records.
IMPLEMENT_SERIAL(SailSurfaceImageData, CObject, VERSIONABLE_SCHEMA | 1)

SailSurfaceImageData::~SailSurfaceImageData() { objectlist::DeleteAll(m_sets); }

void SailSurfaceImageData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(SailSurfaceImageData));
    if (ar.IsStoring()) {
        objectlist::Store(ar, m_sets);
        return;
    }
    // The schema number is not used, as there is a single layout to read.
    ar.GetObjectSchema();
    objectlist::Load(ar, m_sets, [] { return new SailSurfaceImageCurves(SailSurfaceImageCurves::Sections); });
}

void SailSurfaceImageData::AddCurveData(SailSurfaceImageCurves* set)
{
    if (!set)
        return;
    set->SetSailData(m_sail);
    m_sets.push_back(set);
}

void SailSurfaceImageData::DeleteCurveData(int i)
{
    if (i < 0 || i >= GetNumImages())
        return;
    delete m_sets[static_cast<size_t>(i)];
    m_sets.erase(m_sets.begin() + i);
}

void SailSurfaceImageData::SetSailData(CBasicSail* sail)
{
    m_sail = sail;
    for (SailSurfaceImageCurves* set : m_sets)
        set->SetSailData(sail);
}
