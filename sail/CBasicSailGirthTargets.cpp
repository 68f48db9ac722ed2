// The girth target the finished-length convergence aims at, the forced build that
// includes it, and the scaling of one section parameter over the whole sail.
#include "sail/CBasicSail.h"

#include "geometry/ModelRounding.h"
#include "sail/CSailBatten.h"
#include "sail/CSailSection.h"

#include <cmath>

void CBasicSail::SetGirthLoc(GirthLoc_t loc)
{
    m_girthLoc = m_sailType == Spinnaker || m_sailType == Asym ? GirthHalf : loc;
}

void CBasicSail::SetMeasuredGirth(int g)
{
    m_measuredGirth = g;
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_luffPerp = g;
}

void CBasicSail::BuildWithGirthSize()
{
    const bool enforce = m_enforceGirth;
    const bool force = m_forceUpdate;
    m_enforceGirth = false;
    m_forceUpdate = true;
    m_girthSizeBuild = true;
    rebuild_surface();
    m_enforceGirth = enforce;
    m_forceUpdate = force;
    m_girthSizeBuild = false;
}

void CBasicSail::ScaleParam(CSailSection::ParamType_t p, double f)
{
    if (!std::isfinite(f))
        return;
    if (p == CSailSection::Roach && !m_battens.empty()) {
        for (CSailBatten* batten : m_battens)
            batten->SetRoach(modelunits::truncate(batten->GetRoach() * f));
    } else {
        for (CSailSection* s : m_sections)
            s->SetParam(p, f * s->GetParam(p), m_enforceGirth);
    }
    SetGeomDirty(true);
}
