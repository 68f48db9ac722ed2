// The analysis library's empty exported object class.
#include "analysis/struct/CVector3D.h"

CVector3D::CVector3D() = default;

CVector3D::~CVector3D() = default;
