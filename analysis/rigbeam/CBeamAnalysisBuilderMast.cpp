// The order the rig model's spars are built in, the mast with a node at every height
// something acts on it, and the masthead and forestay cranes.
#include "analysis/rigbeam/CBeamAnalysisBuilder.h"

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/RisingPlaces.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The z (metres) of every luff node of the sail's mesh below `below`.
void AppendLuffHeights(StructAnalysisFEM& sail, double below, std::vector<double>& heights)
{
    CStructMesh* mesh = sail.GetStartingMesh();
    if (mesh == nullptr)
        return;
    int count = 0;
    const int* luff = mesh->GetLuffCurveNodeIndices(count);
    const Point3d* positions = mesh->GetNodes3d();
    for (int i = 0; luff != nullptr && i < count; ++i)
        if (luff[i] >= 0 && luff[i] < mesh->GetNumNodes() && positions[luff[i]].z < below)
            heights.push_back(positions[luff[i]].z);
}

// The first inner end's z, metres: the strut's height on the mast above the base.
double StrutRootHeight(const CRigSpreader& strut)
{
    Point3i first;
    Point3i second;
    strut.GetInnerEnds(first, second);
    return GeomUtil::ToMeters(first.z);
}

// Where a search of a curve for the crossing of a level plane may start: past the
// segments that end lower than the plane by more than the curve's steepest rise. No such
// segment can meet the plane, not even within the search's slack at a segment's end, so
// the crossing found is the one a search from the first segment finds.
class LevelCrossingStart {
public:
    LevelCrossingStart(const Point3d* curve, int count)
    {
        heights.Reserve(static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            heights.Add(curve[i].z);
    }

    int For(double z) const
    {
        return heights.FirstSegmentNotBelow(z - heights.WidestStep() - kRounding * heights.Extent());
    }

private:
    static constexpr double kRounding = 1e-9;
    RisingPlaces heights;
};

// Nodes closer than the node tolerance are one node: with chords shorter than twice
// the tolerance, neighbouring nodes, or a node and an attachment point one chord away,
// would merge and the model would not be the one asked for. Such a length is refused,
// never quietly replaced by another.
constexpr double kShortestSegment = 2.0 * Nodes::NODETOL;

bool SegmentLengthRefused(double L, CString& line)
{
    if (L >= kShortestSegment)
        return false;
    if (std::isnan(L))
        line.Format("Segment length %g m is not a number: give one of at least %g m. \n", L, kShortestSegment);
    else
        line.Format("Segment length %g m is shorter than %g m, twice the node tolerance of %g m. \n", L,
                    kShortestSegment, Nodes::NODETOL);
    return true;
}

} // namespace

CBeamAnalysisMastData* CBeamAnalysisBuilder::FindMastData(int m)
{
    for (CBeamAnalysisMastData& md : mastData)
        if (md.GetMastIndex() == m)
            return &md;
    return nullptr;
}

void CBeamAnalysisBuilder::BuildSparsAndCables(double L, bool withSails)
{
    // Every mast query below answers for the rig's current bend state.
    if (rig != nullptr)
        rig->SetActiveMast(usePreBend ? MAST_PRE_BEND : MAST_MAX_BEND);
    OpenBuildContext();
    struct Closing {
        CBeamAnalysisBuilder& builder;
        ~Closing() { builder.CloseBuildContext(); }
    } closing{*this};
    nodes.clear();
    elements.clear();
    constraints = InternalConstraints();
    cableMap = RigCableNodeElemData();
    InvalidatePositionIndex();
    ClearBuildErrors();
    includeSailForces = withSails;
    segmentLength = L;
    CString refused;
    if (SegmentLengthRefused(L, refused)) {
        RecordBuildError(refused);
        return;
    }
    SetGaffAngles();
    BuildSolidElements(L, true);
    BuildCableElements(withSails);
}

void CBeamAnalysisBuilder::BuildSolidElements(double L, bool withSpreaders)
{
    if (rig == nullptr)
        return;
    // The per-mast list is read by index: a step may not hold a reference into it.
    for (size_t i = 0; i < mastData.size(); ++i) {
        const int m = mastData[i].GetMastIndex();
        BuildMast(L, m);
        BuildCrane(m);
        if (withSpreaders) {
            BuildSpreaders(L, m);
            BuildDiamonds(L, m);
            BuildJumpers(L, m);
        }
        if (includeGaff) {
            BuildGaff(L, m);
            BuildJackYard(L, m);
            BuildTopsailYard(L, m);
        }
        if (includeFullBoom)
            BuildBoom(L, m);
    }
}

std::vector<double> CBeamAnalysisBuilder::GetMastInsertionPointHeights(int m)
{
    std::vector<double> heights;
    MastCore* owner = StrutOwner(m);
    if (owner == nullptr)
        return heights;
    // A rig asks for a few dozen heights: room for them at once.
    heights.reserve(64);
    const double b = GeomUtil::ToMeters(rig->GetMastBase(m));
    auto pos = [&](double h) { return MastHeightAt(m, h); };

    for (const CRigDiamond* d : owner->GetDiamonds())
        if (d != nullptr)
            heights.push_back(StrutRootHeight(*d));
    for (const CRigDiamond* j : owner->GetJumpers())
        if (j != nullptr)
            heights.push_back(StrutRootHeight(*j));
    heights.push_back(pos(modelunits::truncate(rig->GetMastCollarHeight(m))));
    Point3i gooseneck;
    Point3i boomEnd;
    rig->GetBoomEndPoints(m, CRigData::BoomCentre, true, gooseneck, boomEnd);
    heights.push_back(GeomUtil::ToMeters(gooseneck.z));
    heights.push_back(GeomUtil::ToMeters(rig->GetVangPos(m).z));
    for (const CRigSpreader* s : owner->GetSpreaders())
        if (s != nullptr)
            heights.push_back(StrutRootHeight(*s));
    for (const RigCable& c : rigCables.getRigCables()) {
        if (!c.isEnabled() || !c.GetUserEnabled())
            continue;
        if (c.GetAttachment0() == RigCable::Mast && c.GetMastIndex0() == m)
            heights.push_back(GeomUtil::ToMeters(c.getEndPoint0().z));
        if (c.GetAttachment1() == RigCable::Mast && c.GetMastIndex1() == m)
            heights.push_back(GeomUtil::ToMeters(c.getEndPoint1().z));
    }
    const CBeamAnalysisMastData* md = FindMastData(m);
    if (md != nullptr) {
        for (const ExtForcePnt& f : md->GetExtForces())
            heights.push_back(f.height);
        heights.push_back(md->GetMastCustomAppliedLoadHeight() + b);
    }
    constexpr double kAnyHeight = std::numeric_limits<double>::infinity();
    StructAnalysisFEM* main = GetMainsailByMastIndex(m);
    if (main != nullptr && main->hasResults() && includeSailForces)
        AppendLuffHeights(*main, kAnyHeight, heights);
    if (md != nullptr && md->GetMastPanels().size() >= 2) {
        const double H = GeomUtil::ToMeters(rig->GetMastHeight(m));
        const double cosTheta = std::cos(rig->GetMastAngle(m));
        const std::vector<MastPanel>& panels = md->GetMastPanels();
        for (size_t i = 0; i + 1 < panels.size(); ++i)
            heights.push_back(panels[i].topHeight.value / 100.0 * H * cosTheta + b);
    }
    heights.push_back(pos(rig->GetSpinHoist()));
    heights.push_back(pos(rig->GetSpinPoleHeight()));
    heights.push_back(pos(static_cast<double>(rig->GetBoomHeight(m)) + rig->GetMaxP(m)));
    double yardLimit = kAnyHeight;
    CRigGaff* gaff = rig->GetGaffData(m);
    if (gaff != nullptr && gaff->GetGaffExists()) {
        heights.push_back(pos(gaff->GetMastHoistHeight()));
        Point3i yardLow;
        Point3i yardHigh;
        if (gaff->GetTopSailYardPoints(*rig, m, yardLow, yardHigh)) {
            yardLimit = GeomUtil::ToMeters(yardLow.z);
            heights.push_back(yardLimit);
        }
    }
    if (StructAnalysisFEM* topsail = GetTopsailByMastIndex(m))
        AppendLuffHeights(*topsail, yardLimit, heights);
    if (m > 0) {
        StructAnalysisFEM* lowerTopsail = GetTopsailByMastIndex(m - 1);
        if (lowerTopsail != nullptr && lowerTopsail->GetStartingMesh() != nullptr) {
            Point3d head = lowerTopsail->GetStartingMesh()->GetHeadLeech();
            Point3d none(0.0, 0.0, 0.0);
            lowerTopsail->AdustForSheetingAngle(head, none);
            heights.push_back(head.z);
        }
    }
    if (m == 0 && rig->GetForestayCrane() > 0)
        heights.push_back(pos(rig->GetForestayHeight(0)));
    return heights;
}

std::vector<Point3d> CBeamAnalysisBuilder::BuildMastPoints(double L, int m)
{
    int count = 0;
    std::unique_ptr<Point3d[]> curve(
        rig->GetCentreLineMastPointsFromBaseAbsSI(usePreBend ? MAST_PRE_BEND : MAST_MAX_BEND, count, m));
    std::vector<Point3d> nodeList;
    if (curve == nullptr || count < 2)
        return nodeList;
    const std::vector<double> heights = GetMastInsertionPointHeights(m);
    nodeList.reserve(heights.size() + 2);
    nodeList = {curve[0], curve[count - 1]};
    Point3d crossing;
    const LevelCrossingStart start(curve.get(), count);
    for (double z : heights)
        InsertAtZ(nodeList, curve.get(), count, z, crossing, start.For(z));
    SubDivideNodes(L, curve.get(), count, nodeList);
    return nodeList;
}

std::vector<Point2d> CBeamAnalysisBuilder::BuildMastSection(const std::vector<Point3d>& nodeList, int m)
{
    const int base = rig->GetMastBase(m);
    std::vector<int> heights;
    heights.reserve(nodeList.size());
    for (const Point3d& p : nodeList)
        heights.push_back(GeomUtil::FromMeters(p.z) - base);
    std::vector<Point2d> sections;
    sections.reserve(nodeList.size());
    for (const Point2i& s : rig->GetMastSectionsAt(m, heights))
        sections.emplace_back(GeomUtil::ToMeters(s.x), GeomUtil::ToMeters(s.y));
    return sections;
}

void CBeamAnalysisBuilder::BuildMast(double L, int m)
{
    if (rig == nullptr)
        return;
    const std::vector<Point3d> nodeList = BuildMastPoints(L, m);
    AddSolidPolyline(nodeList, BuildMastSection(nodeList, m), BeamElem::MastSegment, NotTied, false, false, m, false,
                     GetMastNodeName(m), 0);
    AssignKeyNodeIndices(m);
    AddMastStepLink(m);
}

void CBeamAnalysisBuilder::BuildCrane(int m)
{
    if (rig == nullptr)
        return;
    auto recordUntied = [&](const char* which) {
        CString line;
        line.Format("%s %s crane could not be tied to the mast. \n", static_cast<const char*>(GetMastName(m)), which);
        RecordBuildError(line);
    };
    if (rig->GetRunnerHasCrane(m) || rig->GetHasCrane(m)) {
        const double Lc = GeomUtil::ToMeters(rig->GetCraneLength(m));
        Node top;
        if (Lc != 0.0) {
            // Without a mast top there is nothing to hang either crane on.
            if (!nodes.GetKeyNode(GetNodeNameMastTop(m), top))
                return;
            double f = 0.5;
            const int mastHeight = rig->GetMastHeight(m);
            const double S = GeomUtil::ToMeters(rig->GetMastSectionLongAt(m, mastHeight, f));
            const double T = GeomUtil::ToMeters(rig->GetMastSectionTranAt(m, mastHeight));
            Point3d p = top.getPosition() + Point3d((1.0 - f) * S, 0.0, 0.0);
            const int root = AddMastAttachment(p, false, false);
            if (root < 0) {
                recordUntied("masthead");
            } else {
                p.x += Lc;
                const int tipId = nodes.addNode(p, false);
                elements.emplaceElement(BeamElem::Crane, S, T, root, tipId, m, 0);
            }
        }
    }
    if (m != 0 || rig->GetForestayCrane() <= 0)
        return;
    const int hF = rig->GetForestayHeight(0);
    Node at;
    const int atId = MastNodeAtZ(0, MastHeightAt(0, hF));
    if (atId < 0 || !nodes.getNode(atId, at))
        return;
    double f = 0.5;
    const double S = GeomUtil::ToMeters(rig->GetMastSectionLongAt(0, hF, f));
    const double T = GeomUtil::ToMeters(rig->GetMastSectionTranAt(0, hF));
    Point3d p = at.getPosition() - Point3d(f * S, 0.0, 0.0);
    const int root = AddMastAttachment(p, false, false);
    if (root < 0) {
        recordUntied("forestay");
        return;
    }
    p.x -= GeomUtil::ToMeters(rig->GetForestayCrane());
    const int tipId = nodes.addNode(p, false);
    elements.emplaceElement(BeamElem::Crane, S, T, root, tipId, 0, 0);
}
