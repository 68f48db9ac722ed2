// The spreader, stanchion and slide patch record.
#include "patches/CSpreaderDetailPatch.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CSpreaderDetailPatch, CObject, VERSIONABLE_SCHEMA | 2)

void CSpreaderDetailPatch::Copy(const CSpreaderDetailPatch& other)
{
    m_width = other.m_width;
    m_length = other.m_length;
    m_material = other.m_material;
    m_edgePosition = other.m_edgePosition;
    m_sailEdge = other.m_sailEdge;
    m_excess = other.m_excess;
    m_reefIndex = other.m_reefIndex;
    m_spreaderIndex = other.m_spreaderIndex;
    m_shape = other.m_shape;
    m_kind = other.m_kind;
    m_sideHeight = other.m_sideHeight;
    m_importPosFound = other.m_importPosFound;
    m_innerLength = other.m_innerLength;
    m_positionOffset = other.m_positionOffset;
    m_enabled = false;
}

// Judges the developed lists as last built and does not rebuild, so it is false before the first
// build.
bool CSpreaderDetailPatch::ValidOutput() const
{
    if (m_shape == kRoundedStrip || m_shape == kRoundedSlot)
        return m_outline2d.size() >= 2;
    return m_outline2d.size() >= 2 && m_edge2d.size() >= 2;
}

void CSpreaderDetailPatch::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSpreaderDetailPatch));
    if (ar.IsStoring()) {
        // Length goes before width, and the load below must keep the same order. Later additions
        // belong at the end, behind a schema test.
        ar << m_length << m_width << m_edgePosition << m_material << m_sailEdge << m_excess << m_reefIndex
           << m_spreaderIndex << m_shape << m_enabled << m_sideHeight << m_innerLength << m_positionOffset;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_length >> m_width >> m_edgePosition >> m_material >> m_sailEdge >> m_excess >> m_reefIndex >>
        m_spreaderIndex >> m_shape >> m_enabled >> m_sideHeight;
    // A schema 1 record has no inner length, so it takes the width just read, the least
    // SetPatchInnerLength allows: a width of 25000 gives an inner length of 25000.
    if (schema >= 2)
        ar >> m_innerLength >> m_positionOffset;
    else
        m_innerLength = m_width;
    // The outlines are not stored, so the loaded settings count as unbuilt until the next
    // RebuildIfStale.
    m_stale = true;
}
