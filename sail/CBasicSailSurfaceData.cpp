// The sail's design taken from another sail, its section parameters as curves over
// the height (a roach curve through the battens when the sail has its own), and the
// spinnakers' quick-design plots in the design view.
#include "sail/CBasicSail.h"

#include "geometry/BezierChainD.h"
#include "geometry/ModelRounding.h"
#include "sail/CSailBatten.h"
#include "sail/CSailSection.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Parameter numbers of the section editors and curves.
constexpr int kRoach = 6;
constexpr int kLuffTwistDepth = 7;
constexpr int kLuffRoach = 8;
constexpr int kGirth = 18;

bool IsLengthParam(int type) { return type == kRoach || type == kLuffTwistDepth || type == kLuffRoach || type == kGirth; }

} // namespace

bool CBasicSail::GetUseSectionRoach() const
{
    return std::all_of(m_battens.begin(), m_battens.end(), [](const CSailBatten* b) { return b->GetImported(); });
}

BezierChainD* CBasicSail::BuildParamCurve(int type)
{
    // Lengths run over the luff in model units, the other parameters over percent.
    const double xScale = IsLengthParam(type) ? modelunits::truncate(m_luff / 100.0) : 1.0;
    std::vector<Point3d> points;
    if (type == kRoach && !GetUseSectionRoach()) {
        // Battens carry the roach: from the foot through each batten's leech end.
        points.emplace_back(0.0, 0.0, 0.0);
        for (CSailBatten* batten : m_battens)
            points.emplace_back(batten->GetLeechPosition() * xScale, batten->GetRoach(), 0.0);
        // The head closes the curve without roach.
        points.emplace_back(100.0 * xScale, 0.0, 0.0);
        return new BezierChainD(points.data(), static_cast<int>(points.size()));
    }
    const bool skipClew = HasNegSections();
    for (CSailSection* section : m_sections) {
        if (skipClew && section == m_clewSection)
            continue;
        points.emplace_back(section->GetPosition() * 100.0 * xScale, section->GetCurveParam(type), 0.0);
    }
    if (points.size() < 2)
        return nullptr;
    return new BezierChainD(points.data(), static_cast<int>(points.size()));
}

void CBasicSail::CopySurfaceData(CBasicSail* source)
{
    if (source == nullptr || source == this)
        return;
    const SailType_t type = m_sailType;
    const bool spinnakerOrAsym = type == Spinnaker || type == Asym;
    std::unique_ptr<BezierChainD> roach(source->BuildParamCurve(kRoach));
    std::unique_ptr<BezierChainD> luffRoach(type == Asym ? source->BuildParamCurve(kLuffRoach) : nullptr);
    std::unique_ptr<BezierChainD> luffTwistDepth(spinnakerOrAsym ? source->BuildParamCurve(kLuffTwistDepth) : nullptr);

    for (CSailSection* section : m_sections)
        delete section;
    m_sections.clear();
    // The marked sections were members of the list just freed.
    m_clewSection = nullptr;
    m_headSection = nullptr;
    m_throatSection = nullptr;
    for (CSailSection* from : source->m_sections) {
        auto* section = new CSailSection(*from);
        section->SetSail(this);
        section->SetDirty(true);
        m_sections.push_back(section);
    }

    m_footParallel = source->m_footParallel;
    if (spinnakerOrAsym) {
        m_spinLeechPerp = source->m_spinLeechPerp;
        m_enforceGirth = source->m_enforceGirth;
    }
    if (type == GaffLow)
        m_gaffSpreadSection = source->m_gaffSpreadSection;
    m_useForeAftMaxHandleLength = source->m_useForeAftMaxHandleLength;

    for (CSailSection* section : m_sections) {
        const double h = source->m_luff * section->GetPosition();
        if (roach)
            section->SetParam(kRoach, roach->InterpY(h), m_enforceGirth);
        if (luffRoach)
            section->SetParam(kLuffRoach, luffRoach->InterpY(h), m_enforceGirth);
        if (luffTwistDepth)
            section->SetParam(kLuffTwistDepth, luffTwistDepth->InterpY(h), m_enforceGirth);
    }

    if (type == Spinnaker) {
        m_spinQuickData.SetSailData(this);
        m_spinQuickData.SetLuffLength(m_luff);
        m_spinQuickData.SetFootLength(GetFootLength());
        m_spinQuickData.Copy(source->m_spinQuickData);
    }
    m_geomDirty = true;
}

void CBasicSail::DrawQuickGirth(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    if (m_sailType == Asym)
        m_asymQuickData.DrawGirth(dc, width, height, handles);
    else if (m_sailType == Spinnaker)
        m_spinQuickData.DrawGirth(dc, width, height, handles);
}

void CBasicSail::DrawVertCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    if (m_sailType == Asym)
        m_asymQuickData.DrawVertCamber(dc, width, height, handles);
    else if (m_sailType == Spinnaker)
        m_spinQuickData.DrawVertCamber(dc, width, height, handles);
}

void CBasicSail::UIEditParam(int type, int handle, Point2i point)
{
    if (m_sailType == Asym) {
        m_asymQuickData.UiUpdate(type, handle, point);
    } else if (m_sailType == Spinnaker && type >= CSpinQuickData::kEditCamber &&
               type <= CSpinQuickData::kEditVertCamber) {
        m_spinQuickData.UiUpdate(type, handle, point);
        m_geomDirty = true;
    }
}
