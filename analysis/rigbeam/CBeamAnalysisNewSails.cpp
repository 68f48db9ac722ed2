// What the rig beam analysis reads of its sails: their stays' names, their checks, their
// boom angles, whether they carry loads, and the luff-sag model of a headsail's stay.
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"

#include <utility>

namespace {

constexpr int kNewSailGenoaType = 1;
constexpr int kNewSailGaffLowType = 5;

// Type 0 and the low gaff type both count as mainsails. A gaff mainsail therefore passes this
// test, and only HasGaffsail tells the two apart.
bool IsNewSailMainsail(int type) { return type == 0 || type == kNewSailGaffLowType; }

} // namespace

// Stores the rig and hands the sail list to TakeSails. The list is moved, so the loop below must
// read the member sails and not the emptied parameter. Lock points are filled in from the sails
// only while lockPointsMissing is set; otherwise the existing ones stay.
void CBeamAnalysisNew::SetProjectData(std::vector<StructAnalysisFEM*> sails_, CRigData* rig_)
{
    rig = rig_;
    TakeSails(std::move(sails_));
    if (!lockPointsMissing)
        return;
    for (StructAnalysisFEM* sail : sails) {
        if (sail == nullptr)
            continue;
        // The lock record is read, given a new point and written back, so its other fields
        // survive.
        HalyardLock lock = GetHalyardLockData(sail->GetSailName());
        lock.point = sail->GetRigAnalysisHalyardLoad();
        SetHalyardLockData(lock);
    }
}

// Falls through from the most specific name to the default "Forestay", which is also the answer
// for a missing sail or rig. A fisherman is named from its mount index alone and needs no rig.
CString CBeamAnalysisNew::GetStayName(int sailIndex) const
{
    CString name = "Forestay";
    const StructAnalysisFEM* sail = GetSail(sailIndex);
    if (sail == nullptr)
        return name;
    const int mount = sail->GetRigMountIndex();
    if (sail->GetFisherman()) {
        name.Format("Fisherman %d", mount);
        return name;
    }
    if (rig == nullptr)
        return name;
    int mast = 0;
    int stay = 0;
    rig->GetMountLocation(mount, mast, stay);
    // Both numbers are raised by one for a later mast, but the stay is printed as it comes on the
    // first mast. Mast 1, stay 0 reads "Mast 2 Stay 1", while mast 0, stay 2 with a positive mount
    // reads "Inner Stay 2".
    if (mast > 0)
        name.Format("Mast %d Stay %d", mast + 1, stay + 1);
    else if (mount > 0)
        name.Format("Inner Stay %d", stay);
    return name;
}

// Appends to messages without clearing it, and returns true only if this call added a line.
// Mainsail heads are checked against the mast's nodes, genoa heads against the top of their stay.
bool CBeamAnalysisNew::CheckForSailErrors(CString& messages)
{
    if (!includeSailForces)
        return false;
    bool found = false;
    CString line;
    for (const CBeamAnalysisMastData& md : mastData) {
        const int m = md.GetMastIndex();
        StructAnalysisFEM* main = GetMainsailByMastIndex(m);
        if (main == nullptr || !main->hasResults() || main->GetStartingMesh() == nullptr)
            continue;
        const Point3d head = main->GetStartingMesh()->GetHeadLuff();
        // A negative answer means that no place on the mast's polyline matches the height of the
        // head.
        if (nodes.GetNodeOnKeyNodePolylineAtZRef(head.z, GetMastNodeName(m)) < 0) {
            line.Format("%s head position is above the mast. \n", static_cast<const char*>(main->GetSailName()));
            messages += line;
            found = true;
        }
    }
    for (StructAnalysisFEM* sail : sails) {
        if (sail == nullptr || sail->GetSailType() != kNewSailGenoaType || sail->GetStartingMesh() == nullptr)
            continue;
        RigCable stay;
        if (!GetForestayCable(sail->GetRigMountIndex(), sail->GetFisherman(), stay))
            continue;
        const std::vector<int> ids = cableMap.GetCableNodePolyline(stay.GetBeamDataID());
        // The last id is taken as the stay's upper end, so the polyline has to run upwards for
        // this check to hold.
        Node top;
        if (ids.empty() || !nodes.getNode(ids.back(), top))
            continue;
        if (sail->GetStartingMesh()->GetHeadLuff().z > top.getPosition().z) {
            line.Format("%s head position is above the forestay. \n", static_cast<const char*>(sail->GetSailName()));
            messages += line;
            found = true;
        }
    }
    return found;
}

// Entry j belongs to boom index j, so the result always has one pair for each entry of mastData.
std::vector<BoomAnglePair> CBeamAnalysisNew::GetBoomAngleData()
{
    // The rig's pair has no valid flag: a mast without a sail keeps the zero angles.
    std::vector<BoomAnglePair> pairs(mastData.size());
    for (size_t j = 0; j < pairs.size(); ++j) {
        StructAnalysisFEM* sail = GetSailByBoomIndex(static_cast<int>(j));
        if (sail == nullptr)
            continue;
        pairs[j].boomAngle = sail->GetBoomAngleHorz();
        pairs[j].boomVertAngle = sail->GetBoomAngleVert();
    }
    return pairs;
}

// Unlike the mainsail and headsail queries below, this one ignores includeSailForces and asks only
// whether a sail has results.
bool CBeamAnalysisNew::GetHasSailForces() const
{
    for (StructAnalysisFEM* sail : sails)
        if (sail != nullptr && sail->hasResults())
            return true;
    return false;
}

bool CBeamAnalysisNew::HasGaffsail() const
{
    const StructAnalysisFEM* main = GetMainsail(0);
    return main != nullptr && main->GetSailType() == kNewSailGaffLowType;
}

bool CBeamAnalysisNew::GetHasMainsailForces() const
{
    if (!includeSailForces)
        return false;
    for (StructAnalysisFEM* sail : sails)
        if (sail != nullptr && IsNewSailMainsail(sail->GetSailType()) && sail->hasResults())
            return true;
    return false;
}

bool CBeamAnalysisNew::GetHasHeadsailForces() const
{
    if (!includeSailForces)
        return false;
    for (StructAnalysisFEM* sail : sails)
        if (sail != nullptr && sail->GetSailType() == kNewSailGenoaType && sail->hasResults())
            return true;
    return false;
}

// Replaces the current model with the stay of the first headsail alone. Only a missing rig leaves
// the old model in place: nodes and elements are cleared before the headsail and its stay are
// looked up, so a later early return leaves the model empty. The include flags set here remain in
// force after the call.
void CBeamAnalysisNew::BuildLuffSagElements(CableProperties props, bool withWeights, double tuningLoad)
{
    if (rig == nullptr)
        return;
    rig->SetActiveMast(MAST_MAX_BEND);
    nodes.clear();
    elements.clear();
    InvalidatePositionIndex();
    ClearBuildErrors();
    includeSailForces = false;
    includeWeightForces = withWeights;
    includeForestay = true;
    includeBackstay = false;
    includeShrouds = false;
    includeGaff = false;
    segmentLength = 0.0;
    includeExternalForces = false;

    const RigCables cables = rig->rigCables(true, nullptr);
    StructAnalysisFEM* headsail = GetHeadsail(0);
    if (headsail == nullptr)
        return;
    const int k = headsail->GetRigMountIndex();
    if (k < 0)
        return;
    RigCable cable;
    // Mount 0 is the forestay and higher mounts are inner stays counted from 0, so mount 3 asks
    // for inner stay 2.
    const bool found = k == 0 ? cables.GetRigCable(cable, RigCable::ForeStay, 0, RigCable::PositionUnspecified)
                              : cables.GetRigCable(cable, RigCable::InnerStay, k - 1, RigCable::PositionUnspecified);
    if (!found)
        return;
    cable.SetAttachment0(RigCable::Hull);
    cable.SetAttachment1(RigCable::Hull);
    // props is a copy, so forcing the tuning to go by load does not reach the caller's object.
    props.SetTuningUseLoad(true);
    props.SetTuningLoad(tuningLoad);
    cable.setCableProperties(props);
    // The stay is built where it lies in the list, so that what the build learns of it
    // is its own even when the list holds another wire of its name.
    rigCables.addCable(cable);
    BuildFullForestay(rigCables.getRigCable(rigCables.numberRigCables() - 1), headsail,
                      GetForestayNodeIDText(k, false), true);
    SetElementMaterialProperties();
    CalculateTotalWeights(withWeights);
}
