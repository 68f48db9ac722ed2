// A horizontal cross cut of the older cross-cut layout: where it meets the luff and the
// leech, in percent of each.
#pragma once

#include "cutting/zones/CSailCut.h"

// Its run-time record names CObject as its base, so a reader asking for a CSailCut
// refuses a stored cross cut.
class CSailCrossCut : public CSailCut {
    DECLARE_SERIAL(CSailCrossCut)
public:
    CSailCrossCut() = default;
    // The end coordinates stay 0.
    CSailCrossCut(double luffPos, double leechPos);
    // The cut's copy rules plus both positions.
    CSailCrossCut(const CSailCrossCut& other) = default;
    CSailCrossCut& operator=(const CSailCrossCut& other) = default;
    ~CSailCrossCut() override = default;

    // Schema 1: the two positions only; the cut's own fields are neither stored nor read.
    void Serialize(CArchive& ar) override;

    double GetLuffPos() const { return m_luffPos; }
    void SetLuffPos(double p) { m_luffPos = p; }
    double GetLeechPos() const { return m_leechPos; }
    void SetLeechPos(double p) { m_leechPos = p; }

private:
    double m_luffPos = 0.0;
    double m_leechPos = 0.0;
};
