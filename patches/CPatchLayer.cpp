// A reinforcement patch ply: its construction with its gores, and its links.
#include "patches/CPatchLayer.h"

#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"
#include "patches/PatchLocation.h"
#include "sail/CSailMeasure.h"

namespace {

bool HasGores(CPatchLayer::patch_type type) { return type != CPatchLayer::Stack && type != CPatchLayer::Ply; }

} // namespace

CPatchLayer::CPatchLayer(CBasicSail* sail, CSailPatch* parent, double length, double width, patch_type type,
                         bool standardHeadPatch, bool reefWrapAround)
    : m_sail(sail), m_parent(parent), m_standardHeadPatch(standardHeadPatch), m_length(length), m_width(width),
      m_layerType(type), m_reefWrapAround(reefWrapAround)
{
    if (HasGores(type))
        m_gores = new CRadialPatchGores(sail, parent);
}

CPatchLayer::~CPatchLayer() { delete m_gores; }

void CPatchLayer::SetParentData(CBasicSail* sail, CSailPatch* parent)
{
    m_sail = sail;
    m_parent = parent;
    if (m_gores != nullptr)
        m_gores->SetParentData(sail, parent);
}

CRadialPatchGores* CPatchLayer::GetRadialPatchGores() const { return HasGores(m_layerType) ? m_gores : nullptr; }

void CPatchLayer::MarkChanged()
{
    SetOutlineDirty();
    if (m_gores != nullptr) {
        m_gores->SetGoresDirty();
        m_gores->SetWidthsDirty();
    }
}

bool CPatchLayer::IsSpinnakerHead() const
{
    return m_sail != nullptr && m_parent != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker &&
           m_parent->GetLocation() == PatchLocation::Head;
}

bool CPatchLayer::GetIsAStandardHeadPatch() const
{
    return m_standardHeadPatch && m_parent != nullptr && m_parent->GetLocation() == PatchLocation::Head;
}

void CPatchLayer::SetLength(double percent)
{
    if (percent > 0.0)
        m_length = percent;
    if (IsSpinnakerHead())
        m_width = m_length;
    MarkChanged();
}

void CPatchLayer::SetWidth(double percent)
{
    const bool headBoardPly =
        m_parent != nullptr && m_parent->GetLocation() == PatchLocation::Head && !m_standardHeadPatch;
    // A ply wider than the whole head board is brought back to it whatever is asked.
    if (headBoardPly && m_width > 100.0)
        m_width = 100.0;
    else if (percent > 0.0)
        m_width = percent;
    if (IsSpinnakerHead())
        m_length = m_width;
    MarkChanged();
}

double CPatchLayer::GetSailEdge1Length() const
{
    if (m_sail == nullptr || m_parent == nullptr)
        return 0.0;
    CSailMeasure& measure = m_sail->GetMeasure();
    switch (m_parent->GetLocation()) {
    case PatchLocation::Head:
        return m_standardHeadPatch ? measure.GetLeechLength() : m_sail->GetHeadBoardWidth();
    case PatchLocation::Tack:
        return m_sail->GetSurfaceLuff();
    case PatchLocation::Clew:
        return m_sail->GetSplitClewEnabled() ? m_sail->GetSplitClewLowerLeechLength() : measure.GetFootLength();
    case PatchLocation::Cunningham:
        return measure.GetLuffLength();
    case PatchLocation::Throat:
        return measure.GetGaffLength();
    case PatchLocation::Peak:
        return measure.GetLeechLength();
    default:
        return 0.0;
    }
}

double CPatchLayer::GetSailEdge2Length() const
{
    if (m_sail == nullptr || m_parent == nullptr)
        return 0.0;
    CSailMeasure& measure = m_sail->GetMeasure();
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    switch (m_parent->GetLocation()) {
    case PatchLocation::Head:
        return type == CBasicSail::Gaff || type == CBasicSail::Dhow ? measure.GetGaffLength() : measure.GetLuffLength();
    case PatchLocation::Tack:
    case PatchLocation::Cunningham:
        return measure.GetFootLength();
    case PatchLocation::Clew:
        return m_sail->GetSplitClewEnabled() ? m_sail->GetSplitClewUpperLeechLength() : measure.GetLeechLength();
    case PatchLocation::Throat:
        return measure.GetLengthToThroat();
    case PatchLocation::Peak:
        return type == CBasicSail::Main ? static_cast<double>(m_sail->GetHeadBoardWidth()) : measure.GetGaffLength();
    default:
        return 0.0;
    }
}
