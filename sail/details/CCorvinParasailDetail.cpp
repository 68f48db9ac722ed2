// The parasail opening's defaults and record.
#include "sail/details/CCorvinParasailDetail.h"

#include "platform/ObjectList.h"

// The 3 is the schema written with new records. A change to the fields needs a higher number and a
// matching branch in LoadFields, or older records are read out of step.
IMPLEMENT_SERIAL(CCorvinParasailDetail, CObject, VERSIONABLE_SCHEMA | 3)

CCorvinParasailDetail::CCorvinParasailDetail()
    : m_attachmentPositions{10000.0, 30000.0, 60000.0},
      m_attachmentCurves{-5000.0, -5000.0, -5000.0},
      m_attachmentSeamLists(3)
{
}

// The lists are cut or grown at their end, so the marks that stay keep their values. Going from 3
// to 5 adds two lines at position 0 with empty seam lists, which have no flags until
// UpdateAttachmentSeamListSizes fills them.
void CCorvinParasailDetail::SetNumberMarks(int n)
{
    m_numberMarks = n;
    // A negative n would turn into a huge size in the cast, so it empties the lists instead.
    const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
    m_attachmentPositions.resize(size, 0.0);
    m_attachmentCurves.resize(size, 0.0);
    m_attachmentSeamLists.resize(size);
}

// The order written here is the order LoadFields reads; change both together.
void CCorvinParasailDetail::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CCorvinParasailDetail));
    if (ar.IsStoring()) {
        ar << m_enabled << m_openingZone << m_numLeechPanels << m_upperDepth << m_upperDepthAbs << m_upperCurve
           << m_upperCurveAbs << m_lowerDepth << m_lowerDepthAbs << m_lowerCurve << m_lowerCurveAbs << m_verticalDepth
           << m_verticalDepthAbs << m_verticalCurve << m_verticalCurveAbs << m_material << m_crossSeamWidth
           << m_vertSeamWidth << m_includeDoubleSeam << m_numberMarks;
        objectlist::StoreValues(ar, m_attachmentPositions);
        objectlist::StoreValues(ar, m_attachmentCurves);
        ar << static_cast<int>(m_attachmentSeamLists.size());
        for (const std::vector<int>& list : m_attachmentSeamLists)
            objectlist::StoreValues(ar, list);
        return;
    }
    // Read whole into a copy, so that a record that breaks off changes nothing.
    CCorvinParasailDetail read(*this);
    // The copy starts from the present values, so fields an older schema lacks keep what this
    // object held.
    read.LoadFields(ar, ar.GetObjectSchema());
    *this = std::move(read);
}

void CCorvinParasailDetail::LoadFields(CArchive& ar, UINT schema)
{
    // Schema 3 put this flag at the front of the record; reading it from an older one would shift
    // every field after it.
    if (schema > 2)
        ar >> m_enabled;
    ar >> m_openingZone >> m_numLeechPanels >> m_upperDepth >> m_upperDepthAbs >> m_upperCurve >> m_upperCurveAbs >>
        m_lowerDepth >> m_lowerDepthAbs >> m_lowerCurve >> m_lowerCurveAbs >> m_verticalDepth >> m_verticalDepthAbs >>
        m_verticalCurve >> m_verticalCurveAbs >> m_material >> m_crossSeamWidth >> m_vertSeamWidth >>
        m_includeDoubleSeam;
    if (schema == 1) {
        // The first form: a value no longer used, the marks, and two unused pairs.
        int unusedInt = 0;
        double unusedValue = 0.0;
        bool unusedFlag = false;
        // The unused values are read only to move the archive past them, so that whatever follows
        // this record is read from its right place.
        ar >> unusedInt >> m_numberMarks >> unusedValue >> unusedFlag >> unusedValue >> unusedFlag;
        return;
    }
    ar >> m_numberMarks;
    objectlist::LoadValues(ar, m_attachmentPositions);
    objectlist::LoadValues(ar, m_attachmentCurves);
    const int lists = platform::ReadStoredCount(ar, sizeof(int));
    std::vector<std::vector<int>> seamLists(static_cast<size_t>(lists));
    for (std::vector<int>& list : seamLists)
        objectlist::LoadValues(ar, list);
    m_attachmentSeamLists = std::move(seamLists);
}
