// The object array's archive form.
#include "platform/ObArray.h"

namespace {
// The least an element takes: the null tag or a back reference.
constexpr ULONGLONG kMinElementBytes = 2;
} // namespace

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar.WriteObject(GetAt(i));
        return;
    }
    const int count = platform::ReadCheckedCount(ar, kMinElementBytes);
    RemoveAll();
    SetSize(count);
    for (int i = 0; i < count; ++i)
        SetAt(i, ar.ReadObject(nullptr));
}
