// The sail's options that steer its drawing and construction: the display of the
// sheeting angle, the head curve switches, the battens the surface is built through,
// and the luff and leech hollows.
#include "sail/CBasicSail.h"

#include "geometry/curves/HollowLeech.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/ModelRounding.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>

namespace {

constexpr int kHollow = 2;

bool IsSpinnakerType(CBasicSail::SailType_t type)
{
    return type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
}

// A spinnaker's battens only stiffen it: they are all intermediate, and the stored
// flag is changed so that every later reader agrees.
void MakeSpinnakerBattensIntermediate(CBasicSail& sail)
{
    if (!IsSpinnakerType(sail.GetSailType()))
        return;
    for (CSailBatten* batten : sail.GetBattenList())
        batten->SetIsIntermediateBatten(true);
}

} // namespace

double CBasicSail::GetSheetingAngleDisplay3D() const
{
    if (m_sailType == Spinnaker)
        return m_sheetingAngle;
    return m_showStarboardTack ? -m_sheetingAngle : m_sheetingAngle;
}

bool CBasicSail::GetUsesHeadCurve()
{
    return m_sailType == GaffLow || m_sailType == GaffTopsail || GetSpinSailHeadCurveEnabled();
}

bool CBasicSail::GetSpinSailHeadCurveEnabled() { return m_sailType == Spinnaker && HasHighSections(); }

bool CBasicSail::IsCorvinCustomDetailEnabled() const
{
    return m_corvinFeaturesEnabled && IsSpinnakerType(m_sailType) && m_corvinData.Enabled();
}

bool CBasicSail::CanDeleteSection(int /*index*/, CString& /*message*/) const { return true; }

std::vector<CSailBatten*> CBasicSail::GetSurfaceBattens()
{
    MakeSpinnakerBattensIntermediate(*this);
    std::vector<CSailBatten*> battens;
    for (CSailBatten* batten : m_battens)
        if (!batten->GetIsIntermediateBatten() && !batten->GetImported())
            battens.push_back(batten);
    // The split clew's lower-leech batten joins the list below the first batten whose
    // outer end lies higher; with none higher it stays out.
    CSailBatten* split = GetSplitClewLowerLeechBatten();
    if (split == nullptr)
        return battens;
    if (battens.empty()) {
        battens.push_back(split);
        return battens;
    }
    const int z = split->GetOuterEndPoint().z;
    const auto higher = std::find_if(battens.begin(), battens.end(),
                                     [z](CSailBatten* batten) { return batten->GetOuterEndPoint().z > z; });
    if (higher != battens.end())
        battens.insert(higher, split);
    return battens;
}

std::vector<double> CBasicSail::GetLuffHollow()
{
    const auto segments = 1 + std::count_if(m_battens.begin(), m_battens.end(), [](CSailBatten* b) {
        return b->IsFullBatten() && !b->GetIsIntermediateBatten() && !b->GetVertBatten();
    });
    if (static_cast<long>(m_luffHollow.size()) != segments)
        m_luffHollow.resize(static_cast<size_t>(segments), 0.0);
    return m_luffHollow;
}

void CBasicSail::SetLuffHollow(const std::vector<double>& hollow)
{
    m_luffHollow = hollow;
    SetGeomDirty(true);
}

void CBasicSail::SetLuffType(LeechStyle_t type)
{
    const bool changed = type != m_luffType;
    m_luffType = type;
    if (changed)
        SetGeomDirty(true);
}

void CBasicSail::SetLeechStyle(LeechStyle_t style)
{
    if (style == kHollow) {
        if (m_battens.empty()) {
            SetNumLeechSegments(GetNumSections() - 1);
        } else {
            MakeSpinnakerBattensIntermediate(*this);
            const auto ordinary = std::count_if(m_battens.begin(), m_battens.end(),
                                                [](CSailBatten* b) { return !b->GetIsIntermediateBatten(); });
            SetNumLeechSegments(static_cast<int>(ordinary) + 1);
        }
    }
    m_leechStyle = style;
    // The leech is rebuilt at the next request; the sections keep their shape.
    m_geomDirty = true;
}

void CBasicSail::SetNumLeechSegments(int n)
{
    // A negative count has no array to size; a sail without sections asks for one.
    if (n < 0 || n == m_numLeechSegments)
        return;
    m_leechHollow.resize(static_cast<size_t>(n), 0.0);
    m_numLeechSegments = n;
}

double CBasicSail::GetLeechHollow(int i) const
{
    return i >= 0 && i < m_numLeechSegments ? m_leechHollow[static_cast<size_t>(i)] : 0.0;
}

void CBasicSail::SetLeechHollow(int i, double v)
{
    if (i >= 0 && i < m_numLeechSegments)
        m_leechHollow[static_cast<size_t>(i)] = v;
    m_geomDirty = true;
}

namespace {

// Width of hollow segment i of the built leech; the leech has a first segment of its
// own below the foot when sections lie there. 0 while the built leech is not hollow.
int HollowSegmentWidth(CBasicSail& sail, int i)
{
    const int below = sail.HasNegSections() ? 1 : 0;
    auto* hollow = dynamic_cast<HollowLeech*>(&sail.GetLeechBCurve());
    return hollow != nullptr ? hollow->GetSegmentWidth(i + below) : 0;
}

} // namespace

int CBasicSail::GetLeechHollowAbs(int i)
{
    if (m_geomDirty)
        rebuild_surface();
    if (m_leechStyle != kHollow || i < 0 || i >= m_numLeechSegments)
        return 0;
    const int width = HollowSegmentWidth(*this, i);
    return modelunits::roundHalfUp(width * m_leechHollow[static_cast<size_t>(i)]);
}

void CBasicSail::SetLeechHollowAbs(int i, int v)
{
    if (m_geomDirty)
        rebuild_surface();
    if (m_leechStyle == kHollow && i >= 0 && i < m_numLeechSegments) {
        const int width = HollowSegmentWidth(*this, i);
        if (width != 0)
            m_leechHollow[static_cast<size_t>(i)] = static_cast<double>(v) / width;
    }
    m_geomDirty = true;
}
