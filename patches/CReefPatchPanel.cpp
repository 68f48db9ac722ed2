// The reef reinforcement's record.
#include "patches/CReefPatchPanel.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point2i.h"
#include "patches/detail/MaterialDrawColour.h"
#include "platform/GdiPlus.h"
#include "render/LineList3D.h"
#include "render/UiUtils.h"
#include "sail/details/CSailReefPoint.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

// Stores a reef's band and eyelet settings and turns them into screen drawing, 3D outlines and
// material counts. BuildReefBandCrossPanel develops the band; GetBandCrossPanelDrawing keeps one
// trimmed copy in m_bandPanel for the 3D outlines, while Draw develops its own. m_dirty ties the
// setters to that copy: a change of band geometry or a load sets it, and the next request
// rebuilds. Eyelet patches are not cached but worked out from the reef's points at each call.
IMPLEMENT_SERIAL(CReefPatchPanel, CObject, VERSIONABLE_SCHEMA | 4)

CReefPatchPanel::CReefPatchPanel() = default;
CReefPatchPanel::~CReefPatchPanel() = default;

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
    // A band built from the old values is built again on its next use.
    m_dirty = true;
    ar >> m_bandEnabled >> m_bandWidth >> m_bandMaterial >> m_bandPosition >> m_eyeletType >> m_eyeletWidth
        >> m_eyeletHeight >> m_eyeletEnabled;
    // Values missing from an older record keep what the object already holds, 0.0 in a new one.
    if (schema > 2)
        ar >> m_eyeletHeightSide;
    // Schema 1 has one material where later schemas have a count and a list, and nothing follows
    // it, so reading ends here.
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

// Adds to what counts already holds, so the caller clears it for a fresh tally. Band material 2
// and eyelet materials 2, 2 and 11 add 3 to counts[2], and 11 is passed over. The eyelets counted
// are the list's entries, however many the reef has.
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
    return GetSimpleShape2d(m_eyeletWidth, m_eyeletHeight, m_eyeletHeightSide, m_eyeletType, n);
}

CrossPanel2d* CReefPatchPanel::BuildReefBandCrossPanel(CBasicSail& sail, CSailReefPoint& reef) const
{
    return BuildBandCrossPanelNext(sail, reef.GetLuffPoint(&sail, 0), reef.GetLeechPoint3i(&sail, 0), m_bandWidth,
                                   static_cast<DetailPanelPos>(m_bandPosition), 0.0, 0.0);
}

CrossPanel2d* CReefPatchPanel::GetBandCrossPanelDrawing(CBasicSail& sail, CSailReefPoint& reef)
{
    // The cache does not record its sail and reef, so callers must keep to the same pair or call
    // SetDirty. A rebuild deletes the old panel and with it the target of pointers returned
    // earlier. A null panel is tried again at the next call, even with m_dirty cleared.
    if (!m_bandPanel || m_dirty) {
        m_bandPanel.reset(BuildReefBandCrossPanel(sail, reef));
        if (m_bandPanel)
            m_bandPanel->ApplyNegativeExcess(&sail, m_excessInner, m_excessLeech);
        m_dirty = false;
    }
    return m_bandPanel.get();
}

void CReefPatchPanel::GetOutlines3D(CBasicSail& sail, CSailReefPoint& reef, LineList3D& lines)
{
    if (GetBandEnabledAndValid()) {
        if (CrossPanel2d* band = GetBandCrossPanelDrawing(sail, reef)) {
            using Edge = Point3i* (CrossPanel2d::*)(int&);
            for (Edge edge : {Edge(&CrossPanel2d::Get3dTopPoints), Edge(&CrossPanel2d::Get3dBottomPoints),
                              Edge(&CrossPanel2d::GetLeft3d), Edge(&CrossPanel2d::GetRight3d)}) {
                int n = 0;
                std::unique_ptr<Point3i[]> pts((band->*edge)(n));
                if (pts && n > 0)
                    lines.InsertStrip(pts.get(), n);
            }
        }
    }
    if (!GetEyeletEnabledAndValid())
        return;
    int n = 0;
    std::unique_ptr<Point3i[]> eyelets(reef.GetPoints3d(n, &sail));
    if (!eyelets || n < 3)
        return;
    const double dx = static_cast<double>(eyelets[n - 1].x) - eyelets[0].x;
    const double dy = static_cast<double>(eyelets[n - 1].y) - eyelets[0].y;
    const double dz = static_cast<double>(eyelets[n - 1].z) - eyelets[0].z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // This is the reef line's length in the x-z plane. At zero the line runs purely along y, and v
    // below would divide by zero.
    const double across = std::sqrt(dz * dz + dx * dx);
    if (len == 0.0 || across == 0.0)
        return;
    const Point3d d(dx / len, dy / len, dz / len);
    // v is d turned a quarter within the x-z plane: (0.6, 0, 0.8) gives (-0.8, 0, 0.6), of unit
    // length and square to d.
    const Point3d v(-d.z / std::sqrt(d.z * d.z + d.x * d.x), 0.0, d.x / std::sqrt(d.z * d.z + d.x * d.x));
    const int hw = static_cast<int>(m_eyeletWidth * 0.5);
    const int hh = static_cast<int>(m_eyeletHeight * 0.5);
    const int hs = static_cast<int>(m_eyeletHeightSide * 0.5);
    // The first and last points are the ends of the line and get no patch, so 5 points give 3
    // patches.
    for (int k = 1; k < n - 1; ++k) {
        const std::vector<Point3i> outline =
            GetOutline3D(sail, eyelets[k], d, v, hw, hh, hs, static_cast<SimplePatchPanelShape>(m_eyeletType));
        if (!outline.empty())
            lines.InsertStrip(outline.data(), static_cast<int>(outline.size()));
    }
}

void CReefPatchPanel::Draw(CBasicSail& sail, CSailReefPoint& reef, Gdiplus::Graphics& g, Point2i origin, double scale,
                           bool flip)
{
    if (GetBandEnabledAndValid()) {
        std::unique_ptr<CrossPanel2d> band(BuildReefBandCrossPanel(sail, reef));
        if (band)
            DrawBand(g, *band, m_excessInner, m_excessLeech, detailpatches::MaterialDrawColour(sail, m_bandMaterial),
                     origin, scale, flip);
    }
    if (!GetEyeletEnabledAndValid())
        return;
    int n = 0;
    std::unique_ptr<Point3i[]> eyelets(reef.GetPoints3d(n, &sail));
    int m = 0;
    std::unique_ptr<Point2d[]> shape(GetEyeletShape2d(m));
    if (!eyelets || n < 3 || !shape)
        return;
    const int side = flip ? -1 : 1;
    for (int k = 1; k < n - 1; ++k) {
        // Adding 0.5 before floor rounds to the nearest pixel, and z is negated because screen y
        // grows downward. At scale 0.25, x = 10 and z = 10 land 3 right of the origin and 2 above
        // it; flip makes that 3 left.
        const Point2i at(origin.x + side * static_cast<int>(std::floor(eyelets[k].x * scale + 0.5)),
                         origin.y + static_cast<int>(std::floor(0.5 - eyelets[k].z * scale)));
        // Point k takes list entry k - 1; a list too short for the reef gives material 0.
        UiUtils::DrawCurve(g, shape.get(), m, detailpatches::MaterialDrawColour(sail, GetEyeletMaterial(k - 1)), at,
                           scale, 1.0, flip);
    }
}
