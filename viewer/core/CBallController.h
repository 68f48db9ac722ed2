// The viewer's arcball: mouse drags and arrow or keypad keys turn the 3D scene, kept
// as a unit quaternion. A drag rotates by the arc between the points of a virtual
// ball under the press and the pointer, freely or about one camera or body axis.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/QuatMatrix4.h"
#include "geometry/quaternion.h"

// The arcball's 3-vector: sum, difference, scale, dot and cross products.
using vector3 = Point3d;

// Virtual-key codes the arcball takes (the host maps its own keys to them).
namespace ballkeys {
constexpr int kTab = 0x09;
constexpr int kEscape = 0x1B;
constexpr int kPageUp = 0x21;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kDelete = 0x2E;
constexpr int kNumpad0 = 0x60; // keypad n is kNumpad0 + n
} // namespace ballkeys

class CBallController {
public:
    // What a drag turns about: 0 free, 1 one of the camera axes, 2 one of the scene's own axes.
    enum Constraint { kFree = 0, kCameraAxes = 1, kBodyAxes = 2 };

    CBallController();
    // The radius is held to 0.1 .. 1 (normalised window units).
    CBallController(double radius, const unitquaternion& orientation);
    virtual ~CBallController() = default;

    // The window's size in pixels, set on every resize.
    void SetWindowSize(double width, double height);
    void MouseDown(int px, int py);
    void MouseMove(int px, int py);
    void MouseUp();
    // A virtual-key code (ballkeys); other keys do nothing.
    void Key(int code);

    // The start orientation becomes the current one, the current one q.
    void SetRotation(const unitquaternion& q);
    unitquaternion GetRotation() const { return m_orientation; }

    void SetConstraint(int constraint) { m_constraint = constraint; }
    int GetConstraint() const { return m_constraint; }
    int GetAxisIndex() const { return m_axisIndex; }
    bool IsDragging() const { return m_dragging; }
    double GetRadius() const { return m_radius; }
    const vector3& GetBodyAxis(int k) const { return m_bodyAxes[k]; }
    const QuatMatrix4& GetRotationMatrix() const { return m_rotationMatrix; }

    // The point of the ball (radius R) under a normalised window point: the sphere
    // inside r² < R²/2, the hyperbolic sheet z = R² / (2r) outside it.
    static vector3 Ball(double x, double y, double radius);
    // p projected onto the plane across the axis and made of unit length, turned to
    // the viewer's side (z >= 0).
    static vector3 Constrain(const vector3& p, const vector3& axis);
    // The turn that carries the ball point f to t.
    static unitquaternion Arc(const vector3& f, const vector3& t, double radius);

private:
    vector3 NormalisedPoint(int px, int py) const;
    const vector3& ChosenAxis() const;

    double m_width = 0.0;
    double m_height = 0.0;
    double m_radius = 0.6;
    unitquaternion m_orientation;
    unitquaternion m_startOrientation;
    double m_last[2] = {0.0, 0.0};
    bool m_dragging = false;
    int m_constraint = kFree;
    int m_axisIndex = 0;
    vector3 m_cameraAxes[3];
    vector3 m_bodyAxes[3];
    QuatMatrix4 m_rotationMatrix;
    int m_keyStep = 5; // degrees
};
