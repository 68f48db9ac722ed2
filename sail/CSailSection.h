// One horizontal design section of a sail: the shape of the sail's cross-section at
// one height, given by its camber, draft, twist and the other section parameters.
#pragma once

#include "platform/Object.h"

class CSailSection : public CObject {
public:
    CSailSection() = default;

    // Maximum depth over chord, in percent.
    double GetCamber() const { return m_camber; }

protected:
    double m_camber = 0.0;
};
