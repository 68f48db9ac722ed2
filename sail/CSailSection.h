// One horizontal design section of a sail: the shape of the sail's cross-section at
// one height, given by its camber, draft, twist and the other section parameters.
#pragma once

#include "platform/Object.h"

class CSailSection : public CObject {
public:
    CSailSection() = default;

    // Maximum depth over chord, in percent.
    double GetCamber() const { return m_camber; }

    // Height as a fraction of the luff: 0 at the foot, 1 at the head; sections may lie
    // below the foot and above the head, from -0.5 to 2.
    double GetPosition() const { return m_position; }
    // Marks the section dirty; a position outside -0.5 to 2 is not taken.
    void SetPosition(double p)
    {
        m_dirty = true;
        if (p >= -0.5 && p <= 2.0)
            m_position = p;
    }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

protected:
    double m_camber = 0.0;
    double m_position = 0.0;
    bool m_dirty = true;
};
