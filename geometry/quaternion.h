// Rotations held as quaternions (stored view orientations, the lighting set-up, the
// viewer's arcball), turned into the rotation matrix that OpenGL multiplies by.
#pragma once

#include "geometry/QuatMatrix4.h"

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
};

// A quaternion taken to be of unit length: its matrix uses s = 2 without normalising.
class unitquaternion : public quaternion {
public:
    // The identity rotation.
    unitquaternion() : quaternion(1.0, 0.0, 0.0, 0.0) {}
    unitquaternion(double qw, double qx, double qy, double qz) : quaternion(qw, qx, qy, qz) {}

    QuatMatrix4 GetRotationMatrix() const override;
};
