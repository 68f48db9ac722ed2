// The reef reinforcement's record.
#include "patches/CReefPatchPanel.h"

#include "geometry/GeomUtil.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CReefPatchPanel, CObject, VERSIONABLE_SCHEMA | 4)

void CReefPatchPanel::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CReefPatchPanel));
    if (ar.IsStoring()) {
        ar << m_bandEnabled << m_bandWidth << m_bandMaterial << m_bandPosition << m_eyeletType << m_eyeletWidth
           << m_eyeletHeight << m_eyeletEnabled << m_eyeletHeightSide;
        ar << static_cast<int>(m_eyeletMaterials.size());
        for (int m : m_eyeletMaterials)
            ar << m;
        ar << m_excessInner << m_excessLeech << m_bandEyeletSeam;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_bandEnabled >> m_bandWidth >> m_bandMaterial >> m_bandPosition >> m_eyeletType >> m_eyeletWidth
        >> m_eyeletHeight >> m_eyeletEnabled;
    if (schema > 2)
        ar >> m_eyeletHeightSide;
    if (schema <= 1) {
        int material = 0;
        ar >> material;
        m_eyeletMaterials.assign(1, material);
        return;
    }
    const int count = platform::ReadStoredCount(ar, sizeof(int));
    for (int i = 0; i < count; ++i) {
        int material = 0;
        ar >> material;
        m_eyeletMaterials.push_back(material);
    }
    if (schema > 3)
        ar >> m_excessInner >> m_excessLeech >> m_bandEyeletSeam;
}

void CReefPatchPanel::SetAllMaterial(int m)
{
    m_bandMaterial = m;
    std::fill(m_eyeletMaterials.begin(), m_eyeletMaterials.end(), m);
}

void CReefPatchPanel::SetMaxMaterial(int limit, int m)
{
    if (m_bandMaterial >= limit)
        m_bandMaterial = m;
    for (int& material : m_eyeletMaterials) {
        if (material >= limit)
            material = m;
    }
}

void CReefPatchPanel::GetPatchMaterialUsage(int counts[10]) const
{
    auto count = [counts](int material) {
        if (material >= 0 && material < 10)
            ++counts[material];
    };
    if (m_bandEnabled)
        count(m_bandMaterial);
    if (m_eyeletEnabled) {
        for (int material : m_eyeletMaterials)
            count(material);
    }
}

Point2d* CReefPatchPanel::GetEyeletShape2d(int& n) const
{
    n = 0;
    const double hw = std::trunc(m_eyeletWidth * 0.5);
    const double hh = std::trunc(m_eyeletHeight * 0.5);
    const double hs = std::trunc(m_eyeletHeightSide * 0.5);
    if (m_eyeletType == SimplePatchOval)
        return GeomUtil::ComputeOval(hw, hh, n, 64);
    if (m_eyeletType != SimplePatchPointed)
        return nullptr;
    if (m_eyeletHeightSide == 0.0) {
        n = 5;
        return new Point2d[5]{{-hw, 0}, {0, -hh}, {hw, 0}, {0, hh}, {-hw, 0}};
    }
    n = 7;
    return new Point2d[7]{{-hw, hs}, {-hw, -hs}, {0, -hh}, {hw, -hs}, {hw, hs}, {0, hh}, {-hw, hs}};
}
