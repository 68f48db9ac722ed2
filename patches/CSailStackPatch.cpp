// The older stack patch record: its stored form and its plies' sizes.
#include "patches/CSailStackPatch.h"

#include "patches/detail/LegacyOutlineRecords.h"

IMPLEMENT_SERIAL(CSailStackPatch, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// A stack ply: width and length, then its outline.
constexpr ULONGLONG kLeastStackPlyBytes = 2 * sizeof(double) + legacyoutlinerecords::kLeastOutlineBytes;

} // namespace

CSailStackPatch::~CSailStackPatch()
{
    for (CPatchOutline* outline : m_outlines)
        delete outline;
}

// The range test covers negative indices too, so Serialize and other callers can ask for any i
// without reading past the vectors.
double CSailStackPatch::GetLength(int i) const
{
    return i >= 0 && i < m_numLayers ? m_lengths[static_cast<size_t>(i)] : 0.0;
}

double CSailStackPatch::GetWidth(int i) const
{
    return i >= 0 && i < m_numLayers ? m_widths[static_cast<size_t>(i)] : 0.0;
}

void CSailStackPatch::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailStackPatch));
    if (ar.IsStoring()) {
        ar << m_numLayers;
        for (int i = 0; i < m_numLayers; ++i)
            ar << GetWidth(i) << GetLength(i);
        // One outline record goes out per ply, null where none exists, because loading reads
        // exactly as many outlines as plies. Three plies with two outlines store a null third
        // record.
        for (int i = 0; i < m_numLayers; ++i)
            legacyoutlinerecords::WriteOutline(ar, i < static_cast<int>(m_outlines.size()) ? m_outlines[static_cast<size_t>(i)] : nullptr);
        ar << m_outlineStyle;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    const int n = platform::ReadStoredCount(ar, kLeastStackPlyBytes);
    m_numLayers = n;
    // Both lists get their full size before reading, so if the archive breaks off, GetWidth and
    // GetLength still find an entry for each ply, 0.0 for those not reached.
    m_widths.assign(static_cast<size_t>(n), 0.0);
    m_lengths.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        ar >> m_widths[static_cast<size_t>(i)] >> m_lengths[static_cast<size_t>(i)];
    for (int i = 0; i < n; ++i)
        legacyoutlinerecords::ReadOutline(ar, m_outlines);
    if (schema >= 2)
        ar >> m_outlineStyle;
}
