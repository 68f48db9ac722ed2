// The window's record.
#include "sail/CSailWindow.h"

#include "platform/Archive.h"

// Builds a window from absolute or relative values and keeps its record, which grows at the end
// with each schema.
IMPLEMENT_SERIAL(CSailWindow, CObject, VERSIONABLE_SCHEMA | 3)

CSailWindow::CSailWindow(bool absolute, double luffPosition, double luffOffset, const CString& character)
    : m_absRel(absolute), m_character(character), m_oldLayout(false)
{
    // Only the chosen pair is filled; the other stays 0. The absolute fields are whole numbers, so
    // 1250.9 is kept as 1250.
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
        // Older records skip this, so a default-constructed window stays marked as old layout.
        m_oldLayout = false;
    }
}
