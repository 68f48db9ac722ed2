// The plan transform that places a unit-chord legacy section between its luff and
// leech points: a rotation with scale, mirror and translation.
#pragma once

#include "legacy/curves/LegacyPoints.h"

// An angle brought into [0, 2π) by WrapAngle (negated first on request) with its
// cosine and sine; a zero angle is (0, 1, 0) exactly.
struct AngleCosSin {
    double angle = 0;
    double cos = 1;
    double sin = 0;

    void Set(double value, bool negate = false);
};

struct Transform2d {
    double m11 = 1;
    double m12 = 0;
    double m21 = 0;
    double m22 = 1;
    double tx = 0;
    double ty = 0;
    double angle = 0; // total rotation
    bool mirror = false; // exactly one scale factor negative

    // x' = sx·(cos·x − sin·y) + tx·sx, y' = sy·(sin·x + cos·y) + ty·sy.
    void Init(double rotation, double translateX, double translateY, double scaleX, double scaleY);
    // Rotates the matrix and the translation from the left.
    void Rotate(double rotation);
    void Translate(double dx, double dy);
    point2d Apply(double x, double y) const;
};
