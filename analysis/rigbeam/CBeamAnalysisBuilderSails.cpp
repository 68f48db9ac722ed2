// The builder's sails by role, the mainsail's head height and the stay of a headsail
// laid through its luff nodes.
#include "analysis/rigbeam/CBeamAnalysisBuilder.h"

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "platform/StoredRange.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"

#include <cmath>
#include <utility>

namespace {

// Sail types of the mesh (CBasicSail::SailType_t) that the look-ups test.
constexpr int kBuilderMainType = 0;
constexpr int kBuilderGenoaType = 1;
constexpr int kBuilderSpinnakerType = 2;
constexpr int kBuilderAsymmetricType = 3;
constexpr int kBuilderGaffLowType = 5;
constexpr int kBuilderGaffTopsailType = 9;

bool IsBuilderMainsail(int type) { return type == kBuilderMainType || type == kBuilderGaffLowType; }

template <typename Match>
StructAnalysisFEM* FindSail(const std::vector<StructAnalysisFEM*>& sails, int ordinal, Match match)
{
    for (StructAnalysisFEM* sail : sails)
        if (sail != nullptr && match(*sail) && ordinal-- == 0)
            return sail;
    return nullptr;
}

// Whether each of the count points lies within reach metres of the origin along every
// axis (a point that is not a number does not); an absent array has none to lie beyond.
bool WithinReach(const Point3d* points, int count, double reach)
{
    if (points == nullptr)
        return true;
    for (int i = 0; i < count; ++i)
        if (!(std::fabs(points[i].x) <= reach && std::fabs(points[i].y) <= reach && std::fabs(points[i].z) <= reach))
            return false;
    return true;
}

// Why the model cannot take the sail; null when it can. The model lays a sail's nodes on
// its spars and wires in whole units, whose differences must stay within an int: a
// stored length's reach.
const char* WhyLeftOut(const StructAnalysisFEM& sail)
{
    if (!sail.HasCorners())
        return "has no mesh with its corners";
    if (sail.GetRigMountIndex() < 0)
        return "has no mast or stay to be mounted on";
    const double reach = GeomUtil::ToMeters(platform::kMaxStoredLength);
    const CStructMesh& mesh = *sail.GetStartingMesh();
    if (!WithinReach(mesh.GetNodes3d(), mesh.GetNumNodes(), reach) ||
        !WithinReach(sail.GetDeformedMeshNodes(), sail.GetNumNodes(), reach) ||
        !WithinReach(sail.GetDispNodesPrev(), sail.GetNumNodes(), reach))
        return "has a node beyond the rig's reach";
    return nullptr;
}

} // namespace

void CBeamAnalysisBuilder::TakeSails(std::vector<StructAnalysisFEM*> given)
{
    sailsLeftOut.clear();
    for (size_t i = 0; i < given.size(); ++i) {
        StructAnalysisFEM*& sail = given[i];
        if (sail == nullptr)
            continue;
        if (const char* why = WhyLeftOut(*sail)) {
            // A sail never named is known by its place in the list.
            CString name = sail->GetSailName();
            if (name.IsEmpty())
                name.Format("Sail %d", static_cast<int>(i) + 1);
            CString line;
            line.Format("%s %s: left out of the rig model. \n", static_cast<const char*>(name), why);
            sailsLeftOut.push_back(line);
            sail = nullptr;
        }
    }
    sails = std::move(given);
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetSail(int i) const
{
    if (i < 0 || i >= GetNumSails())
        return nullptr;
    return sails[static_cast<size_t>(i)];
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetMainsail(int n) const
{
    if (n < 0)
        return nullptr;
    return FindSail(sails, n, [](StructAnalysisFEM& s) { return IsBuilderMainsail(s.GetSailType()); });
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetHeadsail(int n) const
{
    if (n < 0)
        return nullptr;
    return FindSail(sails, n, [](StructAnalysisFEM& s) { return s.GetSailType() == kBuilderGenoaType; });
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetSpinnaker() const
{
    return FindSail(sails, 0, [](StructAnalysisFEM& s) {
        return s.GetSailType() == kBuilderSpinnakerType || s.GetSailType() == kBuilderAsymmetricType;
    });
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetMainsailByMastIndex(int m) const
{
    return FindSail(sails, 0, [m](StructAnalysisFEM& s) {
        return IsBuilderMainsail(s.GetSailType()) && s.GetRigMountIndex() == m;
    });
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetTopsailByMastIndex(int m) const
{
    return FindSail(sails, 0, [m](StructAnalysisFEM& s) {
        return s.GetSailType() == kBuilderGaffTopsailType && s.GetRigMountIndex() == m;
    });
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetHeadsailByForestayIndex(int mount, bool fisherman) const
{
    return FindSail(sails, 0, [&](StructAnalysisFEM& s) {
        return s.GetSailType() == kBuilderGenoaType && s.GetRigMountIndex() == mount && s.GetFisherman() == fisherman;
    });
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetHeadsailByForestayIndex(int stay, int mast, bool fisherman) const
{
    if (rig == nullptr)
        return nullptr;
    return FindSail(sails, 0, [&](StructAnalysisFEM& s) {
        if (s.GetSailType() != kBuilderGenoaType || s.GetFisherman() != fisherman)
            return false;
        int sailMast = 0;
        int sailStay = 0;
        rig->GetMountLocation(s.GetRigMountIndex(), sailMast, sailStay);
        return sailMast == mast && sailStay == stay;
    });
}

StructAnalysisFEM* CBeamAnalysisBuilder::GetSailByBoomIndex(int k) const
{
    if (StructAnalysisFEM* main = GetMainsailByMastIndex(k))
        return main;
    if (rig == nullptr)
        return nullptr;
    // A headsail whose stay runs forward from the boom of the mast behind it.
    return FindSail(sails, 0, [&](StructAnalysisFEM& s) {
        if (s.GetSailType() != kBuilderGenoaType)
            return false;
        int mast = 0;
        int stay = 0;
        rig->GetMountLocation(s.GetRigMountIndex(), mast, stay);
        // A stay of a mast behind the first lies past the first mast's mounts: its index
        // is above 0, and the stay one below it.
        if (mast <= 0 || mast - 1 != k)
            return false;
        const CForeTriangle* forestay = rig->GetForestay(s.GetRigMountIndex() - 1);
        return forestay != nullptr && forestay->GetForwardMastAttachment() != 0 &&
               forestay->GetForwardBoomAttachment();
    });
}

bool CBeamAnalysisBuilder::MainsailHeadHeight(int m, double& z) const
{
    StructAnalysisFEM* sail = GetMainsailByMastIndex(m);
    if (sail == nullptr || !sail->hasResults() || !includeSailForces || sail->GetStartingMesh() == nullptr)
        return false;
    CStructMesh* mesh = sail->GetStartingMesh();
    int count = 0;
    const int* luff = mesh->GetLuffCurveNodeIndices(count);
    if (luff == nullptr || count < 1 || luff[0] < 0 || luff[0] >= mesh->GetNumNodes())
        return false;
    z = mesh->GetNodes3d()[luff[0]].z;
    return true;
}

void CBeamAnalysisBuilder::BuildFullForestay(RigCable& cable, StructAnalysisFEM* headsail, const CString& name,
                                             bool wholeLuff)
{
    if (headsail == nullptr || headsail->GetStartingMesh() == nullptr)
        return;
    Point3d a = GeomUtil::ToMeters(cable.getEndPoint0());
    Point3d b = GeomUtil::ToMeters(cable.getEndPoint1());
    if (a.z > b.z)
        std::swap(a, b);
    CStructMesh* mesh = headsail->GetStartingMesh();
    int count = 0;
    const int* luff = mesh->GetLuffCurveNodeIndices(count);
    const Point3d* positions = headsail->GetDispNodesPrev() != nullptr ? headsail->GetDispNodesPrev()
                                                                         : mesh->GetNodes3d();
    std::vector<Point3d> luffPoints;
    for (int i = count - 1; i >= 0; --i)
        if (luff[i] >= 0 && luff[i] < mesh->GetNumNodes())
            luffPoints.push_back(positions[luff[i]]);
    if (luffPoints.empty())
        return;
    std::vector<Point3d> points;
    if (wholeLuff) {
        points = luffPoints;
    } else {
        points.push_back(a);
        if (luffPoints.front().z > a.z + Nodes::NODETOL)
            points.push_back(luffPoints.front());
        for (size_t i = 1; i < luffPoints.size(); ++i)
            points.push_back(GeomUtil::FindClosestPointOnLine(a, b, luffPoints[i]));
        points.push_back(b);
    }
    AddCablePolyline(cable, points, name);
}
