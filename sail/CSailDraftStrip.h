// A draft stripe of a sail: a line across the surface from a point on the luff to one
// on the leech, each placed by a percentage. Its geodesic and drawing come with the
// sail's details.
#pragma once

#include "platform/Object.h"

class CSailDraftStrip : public CObject {
    DECLARE_SERIAL(CSailDraftStrip)
public:
    CSailDraftStrip() = default;
    CSailDraftStrip(double luffPos, double leechPos) : m_luffPos(luffPos), m_leechPos(leechPos) {}

    // Schema 2; a schema-1 stripe ends at the leech where it starts on the luff.
    void Serialize(CArchive& ar) override;

    // Percent of the luff and of the leech.
    double GetLuffPos() const { return m_luffPos; }
    void SetLuffPos(double p) { m_luffPos = p; }
    double GetLeechPos() const { return m_leechPos; }
    void SetLeechPos(double p) { m_leechPos = p; }

private:
    double m_luffPos = 0.0;
    double m_leechPos = 0.0;
};
