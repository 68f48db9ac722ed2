// The framework's integer hash and the word-to-object map's archive form.
#include "platform/Maps.h"

namespace {
// The least an association takes: its key and a two-byte object tag.
constexpr ULONGLONG kMinWordAssocBytes = 4;
} // namespace

namespace platform {

UINT HashIntegerKey(int key)
{
    // Park and Miller's step in 32-bit signed arithmetic as the framework computes it:
    // the division truncates toward zero and no intermediate leaves the int range.
    const long long quot = key / 127773;
    long long rem = key % 127773;
    rem = 16807 * rem - 2836 * quot;
    if (rem < 0)
        rem += 2147483647;
    return static_cast<UINT>(rem);
}

} // namespace platform

bool CMapWordToOb::Lookup(WORD key, CObject*& value) const
{
    CObject* const* found = m_assocs.Find(key);
    if (found == nullptr)
        return false;
    value = *found;
    return true;
}

void CMapWordToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        POSITION pos = GetStartPosition();
        while (pos != nullptr) {
            WORD key = 0;
            CObject* value = nullptr;
            GetNextAssoc(pos, key, value);
            ar << key;
            ar.WriteObject(value);
        }
        return;
    }
    const int count = platform::ReadCheckedCount(ar, kMinWordAssocBytes);
    for (int i = 0; i < count; ++i) {
        WORD key = 0;
        ar >> key;
        CObject* value = ar.ReadObject(nullptr);
        SetAt(key, value);
    }
}
