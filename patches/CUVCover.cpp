// The sun cover's record.
#include "patches/CUVCover.h"

#include "geometry/SailSurface.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

// The outline is sampled at least this often (model units) before it meets the surface.
constexpr int kOutlineSpacing = 10000;

} // namespace

IMPLEMENT_SERIAL(CUVCover, CObject, VERSIONABLE_SCHEMA | 10)

void CUVCover::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CUVCover));
    if (ar.IsStoring()) {
        m_outline.Serialize(ar);
        ar << m_seamAllowance << static_cast<int>(m_cuts.size());
        for (const CutLine& c : m_cuts)
            ar << c.edgePos << c.outlinePos;
        for (const CutLine& c : m_cuts)
            ar << c.edge;
        for (const CutLine& c : m_cuts)
            ar << c.outlineEdge;
        const int panels = GetPanelCount();
        ar << panels;
        for (int i = 0; i < panels; ++i)
            ar << GetMaterial(i);
        ar << m_clockwise << m_luffExcess << m_leechExcess << m_footExcess << m_plyCover;
        for (int i = 0; i < panels; ++i)
            ar << GetAlignment(i);
        ar << m_coverSide << m_headExcess << m_outlineExcess;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    m_outline.Serialize(ar);
    ar >> m_seamAllowance;
    int cuts = 0;
    ar >> cuts;
    if (cuts > 0) {
        // Two doubles and an edge each, at the least.
        platform::CheckStoredCount(ar, cuts, 2 * sizeof(double) + sizeof(int));
        m_cuts.resize(static_cast<size_t>(cuts));
        for (CutLine& c : m_cuts)
            ar >> c.edgePos >> c.outlinePos;
        for (CutLine& c : m_cuts)
            ar >> c.edge;
        if (schema > 7)
            for (CutLine& c : m_cuts)
                ar >> c.outlineEdge;
    }
    const int panels = schema > 4 ? platform::ReadStoredCount(ar, sizeof(int)) : static_cast<int>(m_cuts.size()) + 1;
    platform::CheckStoredCount(ar, panels, sizeof(int));
    m_materials.assign(static_cast<size_t>(panels), 0);
    for (int& m : m_materials)
        ar >> m;
    ar >> m_clockwise;
    if (schema > 1)
        ar >> m_luffExcess >> m_leechExcess >> m_footExcess;
    if (schema > 3)
        ar >> m_plyCover;
    if (schema > 6) {
        m_alignments.assign(static_cast<size_t>(panels), 1);
        for (int& a : m_alignments)
            ar >> a;
    }
    if (schema > 8)
        ar >> m_coverSide;
    if (schema > 9)
        ar >> m_headExcess >> m_outlineExcess;
    m_developed = false;
    m_plyPanelCount = m_plyCover ? panels : 0;
}

void CUVCover::SetSailShapeChanged()
{
    m_developed = false;
    m_referenceEdgesStale = true;
    // The search walks again from where the cover starts on the sail.
    m_walkEdge = m_outline.GetSrcEdge();
    m_walkRun = 0;
    m_upperLimit = 0.0;
    m_lowerLimit = 0.0;
    m_lastTrialWidth = 0.0;
}

Point3i* CUVCover::GetOutlinePoints3d(double from, double to, int& count)
{
    std::unique_ptr<Point2d[]> flat(m_outline.GetPolylineByPercentage(from, to, count, kOutlineSpacing));
    if (flat == nullptr || count < 1 || m_sail == nullptr) {
        count = 0;
        return nullptr;
    }
    SailSurface& surface = m_sail->GetSurface(0.0);
    auto* points = new Point3i[count];
    for (int i = 0; i < count; ++i) {
        points[i] = Point3i(static_cast<int>(flat[i].x), 0, static_cast<int>(flat[i].y));
        surface.GetOffset(points[i]);
    }
    return points;
}
