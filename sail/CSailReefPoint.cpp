// The reef's record, read back to its first schema.
#include "sail/CSailReefPoint.h"

#include "patches/CReefPatchPanel.h"
#include "platform/Archive.h"

// Stores and restores a reef's settings, with its patch panel nested at the end of the record.
// Both constructors create the panel, so Serialize can use it without a null check. Loading marks
// the reef dirty.
IMPLEMENT_SERIAL(CSailReefPoint, CObject, VERSIONABLE_SCHEMA | 8)

CSailReefPoint::CSailReefPoint() : m_patches(std::make_unique<CReefPatchPanel>()) {}

CSailReefPoint::CSailReefPoint(double luffPos, double leechPos, int numEyelets, int offset, int curveDepth)
    : m_luffPos(luffPos),
      m_leechPos(leechPos),
      m_numEyelets(numEyelets),
      m_offset(offset),
      m_curveDepth(curveDepth),
      m_patches(std::make_unique<CReefPatchPanel>())
{
}

// Defined here because unique_ptr needs the complete CReefPatchPanel type to delete it.
CSailReefPoint::~CSailReefPoint() = default;

void CSailReefPoint::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailReefPoint));
    if (ar.IsStoring()) {
        ar << m_luffPos << m_leechPos << m_numEyelets << m_firstOffset << m_lastOffset << m_offset << m_curveDepth
           << m_reefNum << m_angleSet << m_angle << m_footPos;
        m_patches->Serialize(ar);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_luffPos >> m_leechPos >> m_numEyelets;
    // These tests follow the order of the stored fields, not of the schema numbers. A schema 4
    // record skips this pair, and the two offsets keep the values they had.
    if (schema >= 5)
        ar >> m_firstOffset >> m_lastOffset;
    if (schema >= 2)
        ar >> m_offset;
    if (schema >= 3)
        ar >> m_curveDepth;
    if (schema >= 4)
        ar >> m_reefNum;
    if (schema >= 6)
        ar >> m_angleSet >> m_angle;
    if (schema >= 7)
        ar >> m_footPos;
    if (schema >= 8)
        m_patches->Serialize(ar);
    m_dirty = true;
}
