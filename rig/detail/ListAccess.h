// Index access to the owned lists of the rig and its masts: element i, or null (an
// index outside the list); removal of element i without destroying it.
#pragma once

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

} // namespace listaccess
