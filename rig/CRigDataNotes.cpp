// Rig notes and their archive form.
#include "rig/CRigDataNotes.h"

#include "platform/Archive.h"

#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CRigDataNotes, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// A page value and an empty text's length byte.
constexpr ULONGLONG kMinPageBytes = 5;
} // namespace

CString CRigDataNotes::GetNoteData(RigDataNotesPage page) const
{
    auto it = m_pages.find(page);
    return it == m_pages.end() ? CString() : it->second;
}

void CRigDataNotes::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRigDataNotes));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_pages.size());
        for (const auto& [page, text] : m_pages)
            ar << page << text;
        return;
    }
    // A versionable schema must be taken by the loader itself. The number is not used, as there is
    // one layout to read.
    ar.GetObjectSchema();
    const int count = platform::ReadStoredCount(ar, kMinPageBytes);
    // Pages are gathered here first, so an exception in the middle of reading leaves before
    // m_pages is touched. The later loop then lets a repeated page overwrite the earlier one.
    std::vector<std::pair<RigDataNotesPage, CString>> read(static_cast<size_t>(count));
    for (auto& [page, text] : read)
        ar >> page >> text;
    for (auto& [page, text] : read)
        m_pages[page] = text;
}
