// An empty object class of the analysis library's exported set; it carries nothing and
// nothing uses it, but programs built against the library may name it.
#pragma once

#include "platform/Object.h"

class CVector3D : public CObject {
public:
    CVector3D();
    ~CVector3D() override;
};
