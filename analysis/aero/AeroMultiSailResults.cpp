// The results of a sail set: its force, area, centre of effort, righting and heeling
// moments, and the rig drag its first sail carries.
#include "analysis/aero/AeroMultiSail.h"

#include "geometry/GeomUtil.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <limits>

namespace {

// The heeling moment of a force at a centre about the centre of lateral resistance.
double HeelingMoment(const Point3d& force, const Point3d& centre, double lateral, double vertical)
{
    // This is the x component of the moment with its sign turned, so a force along +y above the
    // centre counts as positive: 100 acting 5 above gives 500, and an upward 20 acting 1 further
    // out in y takes 20 off. The force's x part and the centre's x do not enter.
    return force.y * (centre.z - vertical) - force.z * (centre.y - lateral);
}

// The modes are tested by what they leave out, so a value other than these two gives sails and rig
// together.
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

// The sails add into one shared sum and weight, divided once at the end, so a heavier sail pulls
// the centre towards itself: weights 30 and 10 at heights 4 and 8 give 200 / 40 = 5, not the plain
// mean of 6.
Point3d AeroMultiSail::GetCenterOfEffort() const
{
    Point3d sum;
    double weight = 0;
    for (const CAeroSailData* sail : m_sails)
        sail->SumCenterOfEffort(sum, weight);
    // A zero weight, as with no sails, would otherwise divide by zero.
    return weight == 0 ? Point3d() : sum / weight;
}

// Force comes first, the reverse of arm cross force, so the x component has the sign HeelingMoment
// uses. The arm runs from the origin, though, not from the centre of lateral resistance.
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

// The rig's part belongs to the whole set whichever sail is asked for, so adding this up over the
// sails with the rig included would count the rig once per sail.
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

// The value is written to every sail but read back from the first alone: the set holds one rig
// drag, shared, and not a share per sail.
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

// The search starts at zero, so sails whose largest values are -3 and -1 give 0. GetMinPf starts
// from the first sail instead, and so can return a positive minimum.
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

// Every ordered pair of different sails is tried, and the first cell found too near ends the
// search. The message therefore names the first case met, not the closest one, and the results are
// left as they are.
void AeroMultiSail::WarnOfWakeNearLattice() const
{
    // A free vortex line within a cell of a control point induces there what the lattice
    // cannot resolve: the point's normal flow, and with it the circulations, then change
    // with the lattice size (one sail's wake along the lee of the next).
    auto distance = [](const Point3d& p, const VortexSeg& line, bool endless) {
        if (!endless)
            return GeomUtil::LinePointDistance(line.start, line.end, p);
        // An endless line starts at line.start and runs on past line.end. For a line along +x from
        // the origin, the point (10, 4) is 4 away, measured square to it, while (-3, 4) lies
        // behind the start and is 5 away.
        double t = 0.0;
        GeomUtil::FindClosestPointOnLine(line.start, line.end, p, t);
        return t > 0.0 ? (p - GeomUtil::ProjectPointOnLine(line.start, line.end, p)).norm() : (p - line.start).norm();
    };
    for (size_t p = 0; p < m_sails.size(); ++p) {
        const CAeroSailData& shedding = *m_sails[p];
        for (size_t q = 0; q < m_sails.size(); ++q) {
            if (p == q)
                continue;
            for (const std::unique_ptr<AeroCell>& cell : m_sails[q]->GetCells()) {
                // Edge 0 runs chordwise from c1 to c2, so the limit shrinks with the cells as the
                // lattice is refined.
                const double chord = cell->edge[0].norm();
                double nearest = std::numeric_limits<double>::infinity();
                // Flagged segments induce nothing in inflcwake, so they cannot spoil a control
                // point and are passed over here too.
                for (const std::unique_ptr<VortexSeg>& seg : shedding.GetWakeSegs())
                    if (!seg->flag)
                        nearest = std::min(nearest, distance(cell->centre, *seg, false));
                // The far lines run on without end from the wake's last node.
                for (const std::unique_ptr<VortexSeg>& line : shedding.GetTrailingEdgeSegs())
                    nearest = std::min(nearest, distance(cell->centre, *line, true));
                if (nearest < chord) {
                    CString text;
                    text.Format("The wake of sail %d passes %.3f m from a control point of sail %d, nearer than its "
                                "cell's chord of %.3f m: the results depend on the lattice size.",
                                static_cast<int>(p) + 1, nearest, static_cast<int>(q) + 1, chord);
                    MessageBoxA(nullptr, text, "AeroMultiSail", MB_OK | MB_ICONWARNING);
                    return;
                }
            }
        }
    }
}
