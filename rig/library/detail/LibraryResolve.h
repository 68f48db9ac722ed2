// Reading a stored library entry against its library: the library's entry of that name
// wins over the stored values; a stored entry the library lacks joins it.
#pragma once

#include "settings/LibraryTemplate.h"

#include <memory>

class CArchive;

namespace libraryresolve {

// Loads a new T from the archive (its class record first) and makes `into` a copy of
// the library's entry of the loaded name, or of the loaded entry, which the library
// then keeps, unless it is unnamed and unnamed entries are not kept. Without a
// library `into` takes the loaded values.
template <class T>
void LoadCheckLib(T& into, CArchive& ar, LibraryTemplateStr<T>* library, bool keepUnnamed)
{
    auto loaded = std::make_unique<T>();
    loaded->Serialize(ar);
    if (library != nullptr)
        if (const T* known = library->Find(loaded->GetName())) {
            into = *known;
            return;
        }
    into = *loaded;
    if (library != nullptr && (keepUnnamed || !loaded->GetName().IsEmpty()))
        library->Add(loaded.release());
}

} // namespace libraryresolve
