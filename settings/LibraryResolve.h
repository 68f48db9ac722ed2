// Reading a stored library entry against its library: the library's entry of that name
// wins over the stored values; a stored entry the library lacks joins it.
#pragma once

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

// Loads a new T from the archive (its class record first) and makes `into` a copy of
// the library's entry of the loaded name, or of the loaded entry, which the library
// then keeps, unless `unnamed` says otherwise for an unnamed one or its name cannot
// stand in a library line (it is then used as loaded). Without a library `into`
// takes the loaded values. An archive error leaves `into` and the library as they were.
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
        library->Add(loaded.release());
}

} // namespace libraryresolve
