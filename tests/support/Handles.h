// The pick records a 2D view appends to its caller's list, freed by the test that
// owns the list.
#pragma once

#include "geometry/selectPoint.h"

#include <list>

namespace testsupport {

inline void FreeHandles(std::list<selectPoint*>& handles)
{
    for (selectPoint* p : handles)
        delete p;
    handles.clear();
}

} // namespace testsupport
