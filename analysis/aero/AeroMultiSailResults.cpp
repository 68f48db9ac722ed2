// The results of a sail set: its force, area, centre of effort, righting and heeling
// moments, and the rig drag its first sail carries.
#include "analysis/aero/AeroMultiSail.h"

#include <algorithm>

namespace {

// The heeling moment of a force at a centre about the centre of lateral resistance.
double HeelingMoment(const Point3d& force, const Point3d& centre, double lateral, double vertical)
{
    return force.y * (centre.z - vertical) - force.z * (centre.y - lateral);
}

constexpr AeroCoeffMode kSailsOnly = 0;
constexpr AeroCoeffMode kRigOnly = 1;

} // namespace

Point3d AeroMultiSail::GetForce() const
{
    Point3d force;
    for (const CAeroSailData* sail : m_sails)
        force += sail->GetForce();
    return force;
}

double AeroMultiSail::GetTotalArea() const
{
    double area = 0;
    for (const CAeroSailData* sail : m_sails)
        area += sail->GetTotalArea();
    return area;
}

Point3d AeroMultiSail::GetCenterOfEffort() const
{
    Point3d sum;
    double weight = 0;
    for (const CAeroSailData* sail : m_sails)
        sail->SumCenterOfEffort(sum, weight);
    return weight == 0 ? Point3d() : sum / weight;
}

Point3d AeroMultiSail::GetRightingMoment() const { return GetForce().cross_prod(GetCenterOfEffort()); }

double AeroMultiSail::GetHeelingMoment(AeroCoeffMode mode) const
{
    double m = 0;
    if (mode != kRigOnly)
        m += HeelingMoment(GetForce(), GetCenterOfEffort(), m_CLRLateral, m_CLRVertical);
    if (mode != kSailsOnly)
        m += HeelingMoment(GetRigDragForce(), GetRigDragCoE(), m_CLRLateral, m_CLRVertical);
    return m;
}

double AeroMultiSail::GetHeelingMoment(int sail, AeroCoeffMode mode) const
{
    const CAeroSailData* s = GetSail(sail);
    if (!s)
        return 0;
    double m = 0;
    if (mode != kRigOnly)
        m += HeelingMoment(s->GetForce(), s->GetCenterOfEffort(), m_CLRLateral, m_CLRVertical);
    if (mode != kSailsOnly)
        m += HeelingMoment(GetRigDragForce(), GetRigDragCoE(), m_CLRLateral, m_CLRVertical);
    return m;
}

Point3d AeroMultiSail::GetWindVel() const { return m_sails.empty() ? Point3d() : m_sails.front()->GetWindVel(); }

Point3d AeroMultiSail::GetRigDragForce() const
{
    return m_sails.empty() ? Point3d() : m_sails.front()->GetRigDragForce();
}

Point3d AeroMultiSail::GetRigDragCoE() const { return m_sails.empty() ? Point3d() : m_sails.front()->GetRigDragCoE(); }

double AeroMultiSail::GetRigDragArea() const { return m_sails.empty() ? 0 : m_sails.front()->GetRigDragArea(); }

void AeroMultiSail::SetRigDragForce(const Point3d& f)
{
    for (CAeroSailData* sail : m_sails)
        sail->SetRigDragForce(f);
}

void AeroMultiSail::SetRigDragCoE(const Point3d& p)
{
    for (CAeroSailData* sail : m_sails)
        sail->SetRigDragCoE(p);
}

void AeroMultiSail::SetRigDragArea(double a)
{
    for (CAeroSailData* sail : m_sails)
        sail->SetRigDragArea(a);
}

double AeroMultiSail::GetMaxPf() const
{
    double max = 0;
    for (const CAeroSailData* sail : m_sails)
        max = std::max(max, sail->GetMaxPf());
    return max;
}

double AeroMultiSail::GetMinPf() const
{
    if (m_sails.empty())
        return 0;
    double min = m_sails.front()->GetMinPf();
    for (const CAeroSailData* sail : m_sails)
        min = std::min(min, sail->GetMinPf());
    return min;
}

double AeroMultiSail::GetMaxPressure() const
{
    double max = 0;
    for (const CAeroSailData* sail : m_sails)
        max = std::max(max, sail->GetMaxPressure());
    return max;
}

double AeroMultiSail::GetMinPressure() const
{
    if (m_sails.empty())
        return 0;
    double min = m_sails.front()->GetMinPressure();
    for (const CAeroSailData* sail : m_sails)
        min = std::min(min, sail->GetMinPressure());
    return min;
}
