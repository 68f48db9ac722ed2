// Index access to the owned lists of the rig and its masts: element i, or null (an
// index outside the list); removal of element i without destroying it; a list
// replaced by copies of another, each copy given its owner.
#pragma once

#include "rig/detail/RigArchive.h"

#include <vector>

namespace listaccess {

template <class T>
T* ElementAt(const std::vector<T*>& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

template <class T>
void EraseAt(std::vector<T*>& list, int i)
{
    if (i >= 0 && i < static_cast<int>(list.size()))
        list.erase(list.begin() + i);
}

// Frees every element of `to` and fills it with copies of the elements of `from`;
// `link` gives each copy its owner (copies start without one).
template <class T, class Link>
void ReplaceWithCopies(const std::vector<T*>& from, std::vector<T*>& to, Link link)
{
    rigarchive::DeleteAll(to);
    for (T* p : from) {
        T* copy = new T(*p);
        link(*copy);
        to.push_back(copy);
    }
}

} // namespace listaccess
