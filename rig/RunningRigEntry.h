// One running rigging item as a sailmaker lists it: two texts, a value, and the
// cross-section area of the rig's default wire.
#pragma once

#include "platform/CString.h"

class RunningRigEntry {
public:
    RunningRigEntry();
    RunningRigEntry(const CString& first, const CString& second, double value);
    RunningRigEntry(const RunningRigEntry& other) = default;
    RunningRigEntry& operator=(const RunningRigEntry& other) = default;

    CString first;
    CString second;
    double value = 0.0;
    // Square metres: pi / 4 d^2 of the default wire diameter.
    double area = 0.0;
};
