// The measurements of a sail: the girth limits the standard measurement uses, the
// user's custom measurements with their values, and the flags that say what must be
// measured again. The measuring itself comes with the sail's measurement.
#pragma once

#include "platform/CString.h"

#include <utility>
#include <vector>

class CBasicSail;

class CSailMeasure {
public:
    using CustomMeasurement = std::pair<CString, double>;

    explicit CSailMeasure(CBasicSail* sail) : m_sail(sail) {}

    CBasicSail* GetSail() const { return m_sail; }
    // Marks every cached measurement for recomputation.
    void SetDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    // What measuring the sail leaves.
    void ClearDirty() { m_dirty = false; }
    // Clears the flag that keeps the custom measurements valid.
    void SetCustomDirty() { m_customValid = false; }
    bool IsCustomValid() const { return m_customValid; }
    // The custom measurements hold their values (as read from a stored sail).
    void SetCustomValid() { m_customValid = true; }
    std::vector<CustomMeasurement>& GetCustomMeasData() { return m_custom; }
    // The three standard girth limits, the top one and the three at the same height.
    int* GetStandardGirthLimits() { return m_standardGirthLimits; }
    int& GetTopGirthLimit() { return m_topGirthLimit; }
    int* GetSameHGirthLimits() { return m_sameHeightGirthLimits; }

private:
    CBasicSail* m_sail = nullptr;
    bool m_dirty = true;
    bool m_customValid = false;
    std::vector<CustomMeasurement> m_custom;
    int m_standardGirthLimits[3] = {};
    int m_topGirthLimit = 0;
    int m_sameHeightGirthLimits[3] = {};
};
