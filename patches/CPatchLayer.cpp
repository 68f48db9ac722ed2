// A reinforcement patch ply: its construction with its gores, and its links.
#include "patches/CPatchLayer.h"

#include "patches/CRadialPatchGores.h"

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
