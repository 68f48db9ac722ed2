// A batten of a sail: where it meets the leech (or the foot, for a luff-to-foot
// batten), how long it is and at what angle, its roach, its stiffness and its pocket.
// Its derived points on the sail come with the batten geometry.
#pragma once

#include "platform/Object.h"

#include <memory>

class BattenPatchPanel;
class CBasicSail;

// The direction rule of a standard set of battens. ParallelToLuff also switches the
// sail to keeping its battens' angles.
enum BattenDirection_t : int {
    ParallelToFoot = 0,
    ParallelToWater = 1,
    PerpendicularToLuff = 2,
    PerpendicularToLeech = 3,
    ParallelToLuff = 4,
};

class CSailBatten : public CObject {
    DECLARE_SERIAL(CSailBatten)
public:
    CSailBatten();
    explicit CSailBatten(CBasicSail& sail);
    ~CSailBatten() override;
    CSailBatten(const CSailBatten&) = delete;
    CSailBatten& operator=(const CSailBatten&) = delete;

    // Schema 11, read back to schema 0 (length and roach then in metres). A batten of
    // a spinnaker or asymmetric is intermediate after loading.
    void Serialize(CArchive& ar) override;

    CBasicSail* GetSail() const { return m_sail; }
    bool IsFullBatten() const { return m_full; }
    void SetFull(bool on) { m_full = on; }
    // Percent of the leech.
    double GetLeechPosition() const { return m_leechPosition; }
    void SetLeechPosition(double p) { m_leechPosition = p; }
    double GetLuffPosition() const { return m_luffPosition; }
    void SetLuffPosition(double p) { m_luffPosition = p; }
    int GetLength() const { return m_length; }
    void SetLength(int length) { m_length = length; }
    double GetAngle() const { return m_angle; }
    void SetAngle(double a) { m_angle = a; }
    int GetRoach() const { return m_roach; }
    // Marks the sail's geometry and the batten dirty.
    void SetRoach(int roach);
    double GetWidth() const { return m_width; }
    void SetWidth(double w) { m_width = w; }
    double GetThickness() const { return m_thickness; }
    void SetThickness(double t) { m_thickness = t; }
    double GetYoungs() const { return m_youngs; }
    void SetYoungs(double e) { m_youngs = e; }
    bool GetIsIntermediateBatten() const { return m_intermediate; }
    void SetIsIntermediateBatten(bool on) { m_intermediate = on; }
    bool GetIsLuffFootBatten() const { return m_luffToFoot; }
    // Plain store of the flag.
    void SetLuffFootFlag(bool on) { m_luffToFoot = on; }
    double GetFootPosition() const { return m_footPosition; }
    void SetFootPosition(double p) { m_footPosition = p; }
    bool GetLowerClewBatten() const { return m_lowerClew; }
    void SetLowerClewBatten(bool on) { m_lowerClew = on; }
    int GetMeasureLimitMin() const { return m_measureMin; }
    int GetMeasureLimitMax() const { return m_measureMax; }
    void SetMeasureLimits(int lo, int hi) { m_measureMin = lo; m_measureMax = hi; }
    bool GetFollowLuffCurve() const { return m_followLuffCurve; }
    void SetFollowLuffCurve(bool on) { m_followLuffCurve = on; }
    bool GetUseLengthFromFull() const { return m_useLengthFromFull; }
    void SetUseLengthFromFull(bool on) { m_useLengthFromFull = on; }
    bool GetImported() const { return m_imported; }
    void SetImported(bool on) { m_imported = on; }
    bool GetVertBatten() const { return m_vertical; }
    bool GetSelected() const { return m_selected; }
    void SetSelected(bool on) { m_selected = on; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    // A change of the sail's shape: the derived points are out of date and a full
    // batten's length is recomputed from the sail before it is read.
    void SetGeometryStale()
    {
        m_dirty = true;
        m_recomputeFullLength = true;
    }
    bool GetRecomputeFullLength() const { return m_recomputeFullLength; }
    // What placing the batten again leaves.
    void ClearGeometryStale()
    {
        m_dirty = false;
        m_recomputeFullLength = false;
    }
    // The batten's pocket, made and freed with it.
    BattenPatchPanel& ExtraPatches() { return *m_pocket; }

private:
    CBasicSail* m_sail = nullptr;
    bool m_full = false;
    double m_leechPosition = 0.0;
    double m_luffPosition = 0.0;
    int m_length = 0;
    double m_angle = 0.0;
    int m_roach = 0;
    double m_width = 0.0;
    double m_thickness = 0.0;
    double m_youngs = 0.0;
    bool m_intermediate = false;
    bool m_luffToFoot = false;
    double m_footPosition = 0.0;
    bool m_lowerClew = false;
    int m_measureMin = 0;
    int m_measureMax = 0;
    bool m_followLuffCurve = false;
    bool m_useLengthFromFull = false;
    bool m_imported = false;
    bool m_vertical = false;
    bool m_selected = false;
    bool m_dirty = true;
    bool m_recomputeFullLength = true;
    std::unique_ptr<BattenPatchPanel> m_pocket;
};
