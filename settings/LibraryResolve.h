// Reading a stored library entry against its library: the library's entry of that name
// wins over the stored values; a stored entry the library lacks joins it, and leaves it
// again when the reading breaks off.
#pragma once

#include "platform/ArchiveTakeBack.h"
#include "settings/LibraryTemplate.h"

#include <memory>

class CArchive;

namespace libraryresolve {

// What becomes of a stored entry without a name, which no later lookup could find.
enum class Unnamed {
    join,      // it joins the library like any other
    useAsRead, // the reader takes its values; the library does not keep it
    ignore,    // the reader keeps what it held and the entry is dropped
};

// Whether a stored name can stand in a library line: the lines split at ':' (name),
// ';' (plies) and '@' (angles) and end at a line break, so a name holding one of
// these or another control character would come back as a different entry.
inline bool IsLineSafeName(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == ':' || c == ';' || c == '@' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// The stored entry joins the library (in place of one of its name) for as long as the
// archive's reading does not break off; then it leaves again, and a copy of the entry
// it took the place of comes back.
template <class T>
void JoinForTheRead(CArchive& ar, LibraryTemplateStr<T>& library, std::unique_ptr<T> entry)
{
    T* joined = entry.release();
    const CString name = joined->GetName();
    const T* displaced = library.Find(name);
    std::shared_ptr<const T> before = displaced ? std::make_shared<const T>(*displaced) : nullptr;
    library.Add(joined);
    platform::WhenReadingBreaksOff(ar, [&library, joined, name, before] {
        if (library.Find(name) != joined)
            return;
        // Nothing keeps an entry found during a reading: readers copy its values.
        if (before)
            library.Add(new T(*before));
        else
            library.erase(name);
    });
}

// The same for a library keyed by id: the stored entry joins under its id or, where
// that is taken, the next free one (the entry's id follows it), so it displaces no
// entry, and leaves again when the archive's reading breaks off. The joined entry is
// returned, for the id it took.
template <class T>
T* JoinForTheRead(CArchive& ar, LibraryTemplate<T>& library, std::unique_ptr<T> entry)
{
    T* joined = entry.release();
    library.Add(joined);
    const int id = joined->GetId();
    platform::WhenReadingBreaksOff(ar, [&library, joined, id] {
        if (library.Find(id) == joined)
            library.erase(id);
    });
    return joined;
}

// Loads a new T from the archive (its class record first) and makes `into` a copy of
// the library's entry of the loaded name, or of the loaded entry, which the library
// then keeps, unless `unnamed` says otherwise for an unnamed one or its name cannot
// stand in a library line (it is then used as loaded). Without a library `into`
// takes the loaded values. An archive error leaves `into` and the library as they were;
// an entry that joined the library leaves it when the archive's reading breaks off
// later (a refused read changes no library).
template <class T>
void LoadCheckLib(T& into, CArchive& ar, LibraryTemplateStr<T>* library, Unnamed unnamed)
{
    auto loaded = std::make_unique<T>();
    loaded->Serialize(ar);
    if (library != nullptr)
        if (const T* known = library->Find(loaded->GetName())) {
            if (known != &into)
                into = *known;
            return;
        }
    const bool noName = loaded->GetName().IsEmpty();
    if (noName && unnamed == Unnamed::ignore)
        return;
    into = *loaded;
    if (library != nullptr && (!noName || unnamed == Unnamed::join) && IsLineSafeName(loaded->GetName()))
        JoinForTheRead(ar, *library, std::move(loaded));
}

} // namespace libraryresolve
