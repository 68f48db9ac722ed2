// The photographs of a sail with the shape traced on them, kept with the sail's design.
// The set owns its photographs; the sail it belongs to is not stored and not owned.
#pragma once

#include "platform/Object.h"

#include <vector>

class CBasicSail;
class SailSurfaceImageCurves;

class SailSurfaceImageData : public CObject {
    DECLARE_SERIAL(SailSurfaceImageData)
public:
    SailSurfaceImageData() = default;
    ~SailSurfaceImageData() override;
    SailSurfaceImageData(const SailSurfaceImageData&) = delete;
    SailSurfaceImageData& operator=(const SailSurfaceImageData&) = delete;

    // Schema 1: the count of photographs, then each one's record. Loading appends.
    void Serialize(CArchive& ar) override;

    std::vector<SailSurfaceImageCurves*>& GetCurveDataSets() { return m_sets; }
    int GetNumImages() const { return static_cast<int>(m_sets.size()); }
    // Takes set over and gives it the sail; null is ignored.
    void AddCurveData(SailSurfaceImageCurves* set);
    // Removes and deletes set i; nothing out of range.
    void DeleteCurveData(int i);

    CBasicSail* GetSail() const { return m_sail; }
    // Gives the set and each photograph the sail.
    void SetSailData(CBasicSail* sail);

private:
    std::vector<SailSurfaceImageCurves*> m_sets;
    CBasicSail* m_sail = nullptr;
};
