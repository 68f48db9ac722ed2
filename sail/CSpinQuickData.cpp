// The symmetric spinnaker's quick data: its record and its head angle and foot.
#include "sail/CSpinQuickData.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CSpinQuickData, CObject, VERSIONABLE_SCHEMA | 2)

void CSpinQuickData::SetHeadAngle(double degrees)
{
    m_headAngle = degrees;
    const double L2 = static_cast<double>(m_luffLength) * m_luffLength;
    m_footLength = modelunits::roundHalfUp(std::sqrt(2.0 * L2 - 2.0 * L2 * std::cos(degrees * modelunits::kPi / 180.0)));
}

void CSpinQuickData::SetFootLength(int foot)
{
    m_footLength = foot;
    const double L2 = static_cast<double>(m_luffLength) * m_luffLength;
    const double F = foot;
    // No luff, or a foot the two luffs cannot span, closes no triangle: the head
    // keeps the angle it had rather than take one the luffs cannot make.
    if (L2 == 0.0 || F * F > 4.0 * L2)
        return;
    // In this order, with pi as stored head angles were computed with it. The clamp
    // only absorbs the last bit of a foot of exactly twice the luff.
    m_headAngle = std::acos(std::clamp((2.0 * L2 - F * F) / (2.0 * L2), -1.0, 1.0)) * 180.0 / modelunits::kPi;
}

void CSpinQuickData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSpinQuickData));
    if (ar.IsStoring()) {
        ar << m_luffLength << m_headAngle << m_footLength << m_maxGirth << m_footGirth;
        for (double v : m_shape)
            ar << v;
        ar << m_keepHandles;
        for (BezierCurveD& c : m_curves)
            for (int i = 0; i < 4; ++i)
                ar << c.GetControlPoint(i);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Read whole into a copy first: a short record leaves this one as it was.
    CSpinQuickData in;
    in.m_keepHandles = m_keepHandles;
    for (int k = 0; k < 8; ++k)
        in.m_curves[k] = m_curves[k];
    ar >> in.m_luffLength >> in.m_headAngle >> in.m_footLength >> in.m_maxGirth >> in.m_footGirth;
    for (double& v : in.m_shape)
        ar >> v;
    // The first schema has neither the flag nor the curves.
    if (schema >= 2) {
        ar >> in.m_keepHandles;
        for (BezierCurveD& c : in.m_curves)
            for (int i = 0; i < 4; ++i)
                ar >> c.GetControlPoint(i);
    }
    m_luffLength = in.m_luffLength;
    m_headAngle = in.m_headAngle;
    m_footLength = in.m_footLength;
    m_maxGirth = in.m_maxGirth;
    m_footGirth = in.m_footGirth;
    std::copy(std::begin(in.m_shape), std::end(in.m_shape), std::begin(m_shape));
    m_keepHandles = in.m_keepHandles;
    for (int k = 0; k < 8; ++k)
        m_curves[k] = in.m_curves[k];
}
