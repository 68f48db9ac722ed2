// The tape used of one material, as layouts, groups, paths and fibre panels add it up:
// a plain record the users fill.
#pragma once

#include "platform/CString.h"

class CUDMaterialEntry {
public:
    CString name;
    // Model units, and model units squared.
    double length = 0.0;
    double area = 0.0;
    // Kilograms.
    double weight = 0.0;
    // The group's position plus 1 where one is set, and its position.
    int groupNumber = 0;
    int groupIndex = -1;
    int materialId = 0;

    // Adds the other's length, area and weight; names and numbers stay.
    void Add(const CUDMaterialEntry& other)
    {
        length += other.length;
        area += other.area;
        weight += other.weight;
    }
};
