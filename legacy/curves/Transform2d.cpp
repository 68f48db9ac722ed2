// The legacy plan transform.
#include "legacy/curves/Transform2d.h"

#include <cmath>

void AngleCosSin::Set(double value, bool negate)
{
    // Keeps a zero angle free of rounding, negated or not.
    if (value == 0) {
        angle = 0;
        cos = 1;
        sin = 0;
        return;
    }
    // Negating before wrapping keeps the result in range: 0.5 negated becomes about 5.78.
    angle = WrapAngle(negate ? -value : value);
    cos = std::cos(angle);
    sin = std::sin(angle);
}

void Transform2d::Init(double rotation, double translateX, double translateY, double scaleX, double scaleY)
{
    AngleCosSin a;
    a.Set(rotation);
    m11 = scaleX * a.cos;
    m12 = -scaleX * a.sin;
    m21 = scaleY * a.sin;
    m22 = scaleY * a.cos;
    // The translation is scaled as well: 3 with a scale of 2 moves by 6.
    tx = translateX * scaleX;
    ty = translateY * scaleY;
    angle = a.angle;
    // Two negative factors amount to a half turn, not a mirror image.
    mirror = (scaleX < 0) != (scaleY < 0);
}

void Transform2d::Rotate(double rotation)
{
    AngleCosSin a;
    a.Set(rotation);
    // Each new value mixes both old rows, so all six are computed before any is stored.
    const double n11 = a.cos * m11 - a.sin * m21;
    const double n12 = a.cos * m12 - a.sin * m22;
    const double n21 = a.sin * m11 + a.cos * m21;
    const double n22 = a.sin * m12 + a.cos * m22;
    const double ntx = a.cos * tx - a.sin * ty;
    const double nty = a.sin * tx + a.cos * ty;
    m11 = n11;
    m12 = n12;
    m21 = n21;
    m22 = n22;
    tx = ntx;
    ty = nty;
    angle += a.angle;
}

// Unlike in Init, the shift is added unscaled.
void Transform2d::Translate(double dx, double dy)
{
    tx += dx;
    ty += dy;
}

point2d Transform2d::Apply(double x, double y) const { return {m11 * x + m12 * y + tx, m21 * x + m22 * y + ty}; }
