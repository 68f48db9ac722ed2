// Arcball drags, axis constraints and key steps.
#include "viewer/core/CBallController.h"

#include <algorithm>
#include <cmath>

namespace {

const vector3 kAxisX(1.0, 0.0, 0.0);
const vector3 kAxisY(0.0, 1.0, 0.0);
const vector3 kAxisZ(0.0, 0.0, 1.0);

// pi / 180 cut after 14 decimals, as the stored key steps were turned with it.
constexpr double kDegreesToRadians = 0.01745329251994;
// Below this in every component the arc's axis is taken as no axis at all.
constexpr double kNoAxis = 1e-12;

constexpr double kMinRadius = 0.1;
constexpr double kMaxRadius = 1.0;

} // namespace

CBallController::CBallController()
    : m_cameraAxes{kAxisX, kAxisY, kAxisZ}, m_bodyAxes{kAxisX, kAxisY, kAxisZ}
{
}

CBallController::CBallController(double radius, const unitquaternion& orientation) : CBallController()
{
    m_radius = std::clamp(radius, kMinRadius, kMaxRadius);
    m_orientation = orientation;
}

void CBallController::SetWindowSize(double width, double height)
{
    m_width = width;
    m_height = height;
}

vector3 CBallController::NormalisedPoint(int px, int py) const
{
    return vector3((2.0 * px - m_width) / m_width, (m_height - 2.0 * py) / m_height, 0.0);
}

const vector3& CBallController::ChosenAxis() const
{
    return m_constraint == kCameraAxes ? m_cameraAxes[m_axisIndex] : m_bodyAxes[m_axisIndex];
}

void CBallController::MouseDown(int px, int py)
{
    const vector3 p = NormalisedPoint(px, py);
    m_last[0] = p.x;
    m_last[1] = p.y;
    m_startOrientation = m_orientation;
    m_dragging = true;
}

void CBallController::MouseMove(int px, int py)
{
    const vector3 n = NormalisedPoint(px, py);
    if (m_dragging) {
        vector3 f = Ball(m_last[0], m_last[1], m_radius);
        vector3 t = Ball(n.x, n.y, m_radius);
        if (m_constraint != kFree) {
            const vector3& a = ChosenAxis();
            f = Constrain(f, a);
            t = Constrain(t, a);
        }
        m_orientation *= Arc(f, t, m_radius);
        m_last[0] = n.x;
        m_last[1] = n.y;
        return;
    }
    if (m_constraint == kFree)
        return;
    // The axis whose plane passes nearest the pointer's ball point; compared in single
    // precision with the lower index kept on a tie, so near-ties choose as they always did.
    const vector3 p = Ball(n.x, n.y, m_radius);
    const vector3* axes = m_constraint == kCameraAxes ? m_cameraAxes : m_bodyAxes;
    float best = -1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = static_cast<float>(Constrain(p, axes[i]).dot(p));
        if (d > best) {
            best = d;
            m_axisIndex = i;
        }
    }
}

void CBallController::MouseUp()
{
    m_dragging = false;
    m_last[0] = 0.0;
    m_last[1] = 0.0;
    m_rotationMatrix = m_orientation.GetRotationMatrix();
    for (int k = 0; k < 3; ++k)
        m_bodyAxes[k] = vector3(m_rotationMatrix(k, 0), m_rotationMatrix(k, 1), m_rotationMatrix(k, 2));
}

void CBallController::Key(int code)
{
    using namespace ballkeys;
    const double step = m_keyStep * kDegreesToRadians;
    switch (code) {
    case kTab:
        if (m_dragging && m_constraint != kFree)
            m_axisIndex = (m_axisIndex + 1) % 3;
        break;
    case kEscape:
        m_orientation = m_startOrientation;
        MouseUp();
        break;
    case kUp:
    case kNumpad0 + 8:
        m_orientation *= unitquaternion(step, kAxisX);
        break;
    case kDown:
    case kNumpad0 + 2:
        m_orientation *= unitquaternion(-step, kAxisX);
        break;
    case kRight:
    case kNumpad0 + 6:
        m_orientation *= unitquaternion(step, kAxisY);
        break;
    case kLeft:
    case kNumpad0 + 4:
        m_orientation *= unitquaternion(-step, kAxisY);
        break;
    case kPageUp:
    case kNumpad0 + 9:
        m_orientation *= unitquaternion(step, kAxisZ);
        break;
    case kHome:
    case kNumpad0 + 7:
        m_orientation *= unitquaternion(-step, kAxisZ);
        break;
    case kDelete:
    case kNumpad0 + 5:
        m_orientation = unitquaternion();
        break;
    default:
        break;
    }
}

void CBallController::SetRotation(const unitquaternion& q)
{
    m_startOrientation = m_orientation;
    m_orientation = q;
}

vector3 CBallController::Ball(double x, double y, double radius)
{
    const double r2 = x * x + y * y;
    const double R2 = radius * radius;
    const double z = r2 < R2 / 2.0 ? std::sqrt(R2 - r2) : R2 / (2.0 * std::sqrt(r2));
    return vector3(x, y, z);
}

vector3 CBallController::Constrain(const vector3& p, const vector3& axis)
{
    vector3 q = p - axis * axis.dot(p);
    const double length = q.norm();
    if (length > 0.0) {
        if (q.z < 0.0)
            q = -q;
        return q / length;
    }
    // Across the axis in the view plane; an axis along -Z (a body axis turned away)
    // has no such direction either, and takes X as +Z does instead of a NaN.
    vector3 across(-axis.y, axis.x, 0.0);
    if (axis.z != 1.0 && across.norm() > 0.0) {
        across.normalise();
        return across;
    }
    return kAxisX;
}

unitquaternion CBallController::Arc(const vector3& f, const vector3& t, double radius)
{
    vector3 axis = t.cross_prod(f);
    if (std::fabs(axis.x) < kNoAxis && std::fabs(axis.y) < kNoAxis && std::fabs(axis.z) < kNoAxis)
        axis = kAxisX;
    const double k = std::clamp((f - t).norm() / (2.0 * radius), -1.0, 1.0);
    return unitquaternion(2.0 * std::asin(k), axis);
}
