// Rotations held as quaternions (stored view orientations, the lighting set-up, the
// viewer's arcball), turned into the rotation matrix that OpenGL multiplies by.
#pragma once

#include "geometry/QuatMatrix4.h"

class Point3d;

class quaternion {
public:
    double w = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    quaternion() = default;
    quaternion(double qw, double qx, double qy, double qz) : w(qw), x(qx), y(qy), z(qz) {}
    quaternion(const quaternion&) = default;
    quaternion& operator=(const quaternion&) = default;
    virtual ~quaternion() = default;

    // Normalises as it goes (s = 2 / |q|^2); the zero quaternion gives the identity.
    virtual QuatMatrix4 GetRotationMatrix() const;

    // The product this (x) q, in place: the rotation q first, then this one.
    quaternion& operator*=(const quaternion& q);
    // Divides w, x, y and z by the length; the zero quaternion stays as it is.
    void normalise();
};

// The Hamilton product a (x) b: w = a.w b.w - a.v . b.v, v = a.w b.v + b.w a.v + a.v x b.v.
quaternion operator*(const quaternion& a, const quaternion& b);

// A quaternion taken to be of unit length: its matrix uses s = 2 without normalising.
class unitquaternion : public quaternion {
public:
    // The identity rotation.
    unitquaternion() : quaternion(1.0, 0.0, 0.0, 0.0) {}
    unitquaternion(double qw, double qx, double qy, double qz) : quaternion(qw, qx, qy, qz) {}
    // The turn by angle radians about the axis, which need not be of unit length; an
    // axis of no length gives the identity.
    unitquaternion(double angle, const Point3d& axis);

    QuatMatrix4 GetRotationMatrix() const override;
};
