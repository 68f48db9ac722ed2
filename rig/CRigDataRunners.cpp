// The main mast's runners and check stays as wires.
#include "rig/CRigData.h"
#include "rig/RigCable.h"
#include "rig/RunnerWires.h"

// Describes the main mast to BuildRunnerWires through callbacks, which capture this and so need
// the rig alive while they are used.
RigCables CRigData::rigCheckStayRunnerCables(CRigCheckStay settings, int extraIndex)
{
    RunnerMast mast;
    mast.tubePoint = [this](int h) {
        Point3i p = GetMastPositionAt(0, h, false, m_activeMast);
        // The lookup takes h as given; only the resulting point is raised by the mast base.
        p.z += m_mastBase;
        return p;
    };
    mast.sectionLong = [this](int h) { return static_cast<double>(GetMastSectionLongAt(0, h)); };
    mast.sectionTran = [this](int h) { return static_cast<double>(GetMastSectionTranAt(0, h)); };
    mast.mainMastRules = true;
    if (settings.GetCraneLength() > 0) {
        mast.craneTip = true;
        mast.craneTipPoint = GetMastTop(0);
        mast.craneTipPoint.x += settings.GetCraneLength();
    }
    return BuildRunnerWires(settings, extraIndex, m_showStarboardTack, mast);
}

RigCables CRigData::rigExtraCheckStayCables()
{
    RigCables out;
    // Extra stays are numbered from 1: element 0 passes 1, element 1 passes 2.
    for (size_t i = 0; i < m_extraCheckStays.size(); ++i)
        out.AddCables(rigCheckStayRunnerCables(m_extraCheckStays[i], static_cast<int>(i) + 1));
    return out;
}
