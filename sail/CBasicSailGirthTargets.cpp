// The girth target the finished-length convergence aims at, the forced build that
// includes it, and the scaling of one section parameter over the whole sail.
#include "sail/CBasicSail.h"

#include "geometry/curves/LeechCurve.h"
#include "geometry/ModelRounding.h"
#include "sail/details/CSailBatten.h"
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

namespace {

// Holds the geometry-dirty flag clear while measuring, so that the queries read the
// surface already built, and puts it back however the measurement ends.
class GeomDirtyHold {
public:
    explicit GeomDirtyHold(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = false; }
    ~GeomDirtyHold() { m_flag = m_saved; }
    GeomDirtyHold(const GeomDirtyHold&) = delete;
    GeomDirtyHold& operator=(const GeomDirtyHold&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

} // namespace

int CBasicSail::GetGirthNoRebuild()
{
    GeomDirtyHold hold(m_geomDirty);
    m_measure.SetDirty();
    switch (m_sailType) {
    case Spinnaker:
    case Asym:
        switch (m_girthLoc) {
        case GirthQuarter:
            return m_measure.Get2525Girth();
        case GirthHalf:
            return m_measure.GetHalfHalfGirth();
        case GirthThreeQuarter:
            return m_measure.Get7575Girth();
        default:
            return 0;
        }
    case Gaff:
    case Dhow:
        return m_measure.GetGaffHalfWidth();
    case GaffLow:
        return m_measure.GetHalfHalfGirth();
    default:
        break;
    }
    int quarter = 0;
    int half = 0;
    int threeQuarter = 0;
    m_measure.GetStandardGirths(quarter, half, threeQuarter);
    switch (m_girthLoc) {
    case GirthQuarter:
        return quarter;
    case GirthHalf:
        return half;
    case GirthThreeQuarter:
        return threeQuarter;
    default:
        return 0;
    }
}

void CBasicSail::GetGirthAndRoachNoRebuild(double& girth, double& roach)
{
    girth = GetGirthNoRebuild();
    roach = GetRoachAtGirthHeight();
}

double CBasicSail::GetRoachAtGirthHeight()
{
    GeomDirtyHold hold(m_geomDirty);
    const Point3i H = GetHead(false, MAST_MAX_BEND);
    const Point3i C = GetClew();
    const Point3i P = GetSurface(0.0).FindCurveEquiDistancePoint(&GetLeechBCurve().GetCurve(), C, H);
    // A head level with the clew has no height to measure along: read the roach at the
    // foot rather than at a height that is not a number.
    const double span = static_cast<double>(H.z) - C.z;
    const double percent = span != 0.0 ? (static_cast<double>(P.z) - C.z) / span * 100.0 : 0.0;
    return GetParamAt(6, percent);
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
