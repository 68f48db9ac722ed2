// The rig beam model's checks before a solve, the tension, load and displacement
// queries after it, its cable edits and the spinnaker loads.
#include "rig/beam/CBeamAnalysisBase.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/MessageSink.h"
#include "rig/CRigData.h"
#include "rig/MastSection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBeamLoadsUnitsPerMetre = 100000.0;
// In metres: hull ends closer than this share one chain plate in GetLoadCableChainPlates.
constexpr double kChainPlateTol = 0.01;
constexpr double kBeamLoadsPi = modelunits::kFullPi;

Point3d ToMetres(const Point3i& p)
{
    return Point3d(p.x / kBeamLoadsUnitsPerMetre, p.y / kBeamLoadsUnitsPerMetre, p.z / kBeamLoadsUnitsPerMetre);
}

// Keeps model units. That is enough where only a direction is wanted, because the unit cancels
// when the vector is divided by its length.
Point3d ToDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

// "x > 0" that a value which is not a number fails.
bool Positive(double x) { return x > 0.0; }

void ShowError(const char* text) { MessageBoxA(nullptr, text, "Error", MB_OK); }

// Largest by magnitude with its sign; among equals the later wins.
void KeepLargest(double& result, double t)
{
    // Squares compare magnitudes without losing the sign. With result -500, a value of 300 is
    // dropped (90000 < 250000), while 500 replaces it because equal squares are not less.
    if (!(t * t < result * result))
        result = t;
}

} // namespace

// --- Checks ---------------------------------------------------------------------------

bool CBeamAnalysisBase::RunModelChecks(const std::function<bool(const char*)>& fail) const
{
    // The callback both reports a failure and decides what follows: true stops the run and makes
    // it return false, false carries on. Because of the &&, it is called only when a check has
    // failed.
    if (elements.getElements().empty() && fail("Beam elements empty."))
        return false;
    // The collecting check measures a missing end from the node last found for it.
    Node first;
    Node second;
    for (const auto& [id, e] : elements.getElements()) {
        (void)id;
        // Both lookups run before the test, so a missing first node does not keep the second from
        // being refreshed.
        const bool found0 = nodes.getNode(e.node0Id, first);
        const bool found1 = nodes.getNode(e.node1Id, second);
        if ((!found0 || !found1) && fail("Element node not found."))
            return false;
        const double length = (second.getPosition() - first.getPosition()).norm();
        // Written through Positive so that a length that is not a number fails as well as a zero
        // one.
        if (!Positive(length) && fail("Beam element of zero length."))
            return false;
        // Elements of a mast set to composite skip the density, stiffness, area and pre-load
        // checks. IsMast comes first because it guards the index into mastData.
        if (!(IsMast(e.mastIndex) && mastData[static_cast<size_t>(e.mastIndex)].GetCompositeBeam())) {
            if (!Positive(e.density) && fail("Beam element density invalid."))
                return false;
            if (!Positive(e.youngs) && fail("Beam element Young's invalid."))
                return false;
            if (!Positive(e.area) && fail("Beam element area invalid."))
                return false;
            if (!Positive(e.staticMoment.norm()) && fail("Beam element area moment invalid."))
                return false;
            if (std::isnan(e.GetPreLoad(length)) && fail("Beam element pre-load invalid."))
                return false;
        }
        // Applies to composite masts too, and accepts 0 to 3 inclusive.
        if ((e.solverKind < 0 || e.solverKind > 3) && fail("Beam element flag invalid."))
            return false;
    }
    for (const Node& n : nodes.getNodes()) {
        // One component that is not a number makes the whole norm so, which lets a single test
        // cover x, y and z.
        if (std::isnan(n.GetExternalLoad().norm()) && fail("External load invalid."))
            return false;
        if (std::isnan(n.GetSailLoad().norm()) && fail("Sail load invalid."))
            return false;
        if (std::isnan(n.GetWeightLoad().norm()) && fail("Weight load invalid."))
            return false;
    }
    return true;
}

bool CBeamAnalysisBase::CheckValid()
{
    // Returning true stops at the first failure, so the user sees one message box rather than one
    // for each bad element.
    return RunModelChecks([](const char* text) {
        ShowError(text);
        return true;
    });
}

bool CBeamAnalysisBase::CheckForRigModelErrors(CString& messages)
{
    // The collecting callback never stops the run, so RunModelChecks returns true even when it
    // found errors. This flag carries the real answer, and true here means there are errors.
    bool any = false;
    RunModelChecks([&](const char* text) {
        messages += text;
        messages += "\n";
        any = true;
        return false;
    });
    return any;
}

bool CBeamAnalysisBase::CheckForCablePropertiesErrors(CString& messages)
{
    bool any = false;
    auto append = [&](const char* format, const RigCable& c) {
        CString line;
        // Format is variadic and %s reads a plain character pointer, hence the explicit cast of
        // the name.
        line.Format(format, static_cast<const char*>(c.getName()));
        messages += line;
        messages += "\n";
        any = true;
    };
    // This pass includes disabled cables, but skips a cable that has no element of its own, since
    // there are no node ids to look at.
    for (const RigCable& c : rigCables.getRigCables()) {
        BeamElem e;
        if (!elements.getElement(c.getExternalIndex(), e))
            continue;
        // A node id of -1 at an end that should sit on the mast means no mast node was assigned to
        // that end.
        if ((c.GetAttachment0() == RigCable::Mast && e.node0Id == -1) ||
            (c.GetAttachment1() == RigCable::Mast && e.node1Id == -1))
            append("%s cable end point position is off the mast. ", c);
    }
    for (const RigCable& c : rigCables.getRigCables()) {
        // Material and size matter only for cables that are on by both flags, so unfinished
        // properties on a disabled cable raise no message.
        if (!c.isEnabled() || !c.GetUserEnabled())
            continue;
        const CableProperties& p = c.getCableProperties();
        const BeamMaterial m = p.GetMaterial();
        const double e = m.GetYoungs();
        if (!Positive(p.GetDiameter().value))
            append("%s cable diameter not valid. ", c);
        if (!Positive(e))
            append("%s cable Young's modulus not valid. ", c);
        // Shear modulus from Young's modulus and Poisson's ratio: E = 130 with a ratio of 0.3
        // gives 130 / 2.6 = 50. A zero Young's modulus fails here as well, so such a cable gets
        // both messages.
        if (!Positive(e / (2.0 * (1.0 + m.GetPoisson()))))
            append("%s cable shear modulus not valid. ", c);
    }
    return any;
}

bool CBeamAnalysisBase::CheckRigValid(bool checkBoom, bool checkShrouds, bool checkForestay)
{
    // With nothing selected the answer is true even without a rig. Once something is selected, a
    // missing rig gives false and shows no message.
    if (!checkBoom && !checkShrouds && !checkForestay)
        return true;
    if (!rig)
        return false;
    const int top = rig->GetMastHeight(0);
    bool ok = true;
    // Clears ok without returning, so each selected height that is too great gets its own message.
    // A height equal to the mast top passes.
    auto check = [&](bool selected, int height, const char* text) {
        if (selected && height > top) {
            ShowError(text);
            ok = false;
        }
    };
    check(checkForestay, rig->GetForestayHeight(0), "Warning: Forestay height above mast top");
    check(checkBoom, rig->GetBoomHeight(0), "Warning: Boom height above mast top");
    check(checkShrouds, rig->GetShroudHeight(0), "Warning: Shroud attachment height above mast top");
    return ok;
}

bool CBeamAnalysisBase::GetVengValid() const
{
    if (!rig)
        return false;
    const Point2d v = rig->GetVengOffset(0);
    // The x offset must lie above zero and at most at the boom length; y has only an upper limit,
    // the mast height.
    return !(v.y > rig->GetMastHeight(0) || v.x > rig->GetBoomLength(0) || v.x <= 0.0);
}

bool CBeamAnalysisBase::GetSheetValid() const
{
    if (!rig)
        return false;
    const double s = rig->GetSheetBoomOffset(0);
    // The boom offset must lie above zero and at most at the boom length, and a hull offset of
    // zero length counts as not set.
    return !(s <= 0.0 || s > rig->GetBoomLength(0) || rig->GetSheetHullOffset(0).norm() == 0.0);
}

// --- Tensions -------------------------------------------------------------------------

double CBeamAnalysisBase::GetElementTension(int elementId) const
{
    BeamElem e;
    // A missing element reads as 0, which callers cannot tell from an unloaded one.
    return elements.getElement(elementId, e) ? e.axialForce : 0.0;
}

Point3d CBeamAnalysisBase::GetElementTensionVector(int elementId) const
{
    BeamElem e;
    Node a;
    Node b;
    if (!elements.getElement(elementId, e) || !nodes.getNode(e.node0Id, a) || !nodes.getNode(e.node1Id, b))
        return Point3d();
    const Point3d d = b.getPosition() - a.getPosition();
    const double length = d.norm();
    // The vector runs from node0 to node1 for a positive force and the other way for a negative
    // one. With nodes at z 0 and 2 and a force of -100, d is (0, 0, 2) and the result (0, 0,
    // -100).
    return length > 0.0 ? d * (e.axialForce / length) : Point3d();
}

double CBeamAnalysisBase::GetCableTension(const std::vector<int>& elementIds) const
{
    // The chain's tension is the greatest force among its elements. Starting from zero means a
    // chain wholly in compression, or an empty one, gives 0.
    double result = 0.0;
    BeamElem e;
    for (int id : elementIds)
        if (elements.getElement(id, e))
            result = std::max(result, e.axialForce);
    return result;
}

double CBeamAnalysisBase::GetCableTensionVal(const RigCable& cable) const
{
    BeamElem e;
    // A cable with its own element returns the raw force, which may be negative. Otherwise the
    // chain's elements are used, and that result is never below zero. Callers therefore test for >
    // 0.
    if (elements.getElement(cable.getExternalIndex(), e))
        return e.axialForce;
    return GetCableTension(cableMap.GetCableElemPolyline(cable.GetBeamDataID()));
}

Point3d CBeamAnalysisBase::GetCableTension(const RigCable& cable) const
{
    BeamElem e;
    if (elements.getElement(cable.getExternalIndex(), e)) {
        // A slack or compressed cable pulls on nothing, so its vector is zero rather than
        // reversed.
        if (!(e.axialForce > 0.0))
            return Point3d();
        Point3d low = ToDouble(cable.getEndPoint0());
        Point3d high = ToDouble(cable.getEndPoint1());
        // Orders the ends by height, so the vector points from the lower end to the upper
        // whichever way the cable was entered.
        if (low.z > high.z)
            std::swap(low, high);
        const Point3d d = high - low;
        const double length = d.norm();
        return length > 0.0 ? d * (e.axialForce / length) : Point3d();
    }
    const std::vector<int> chain = cableMap.GetCableElemPolyline(cable.GetBeamDataID());
    // Without an element of its own, the cable takes its size from the most loaded element of the
    // chain and its direction from the first.
    return ChainLoad(chain, GetCableTension(chain));
}

Point3d CBeamAnalysisBase::ChainLoad(const std::vector<int>& chain, double t) const
{
    BeamElem head;
    Node a;
    Node b;
    // The empty test has to come before chain.front(), which is undefined on an empty vector. A
    // tension that is not positive ends here too.
    if (!(t > 0.0) || chain.empty() || !elements.getElement(chain.front(), head) || !nodes.getNode(head.node0Id, a) ||
        !nodes.getNode(head.node1Id, b))
        return Point3d();
    // The direction is node0 to node1 of the first element. Unlike the single-element case it is
    // not put in height order, so it depends on how the chain was built.
    const Point3d d = b.getPosition() - a.getPosition();
    const double length = d.norm();
    return length > 0.0 ? d * (t / length) : Point3d();
}

Point3d CBeamAnalysisBase::GetCableTension(RigCable::CableType type, int index, RigCable::CablePosition position) const
{
    RigCable cable;
    return rigCables.GetRigCable(cable, type, index, position) ? GetCableTension(cable) : Point3d();
}

double CBeamAnalysisBase::GetCableFinalLength(const RigCable& cable) const
{
    BeamElem e;
    Node a;
    Node b;
    // Only a cable with its own element is measured. One known only as a chain gives 0.
    if (!elements.getElement(cable.getExternalIndex(), e) || !nodes.getNode(e.node0Id, a) ||
        !nodes.getNode(e.node1Id, b))
        return 0.0;
    return (b.getFinalPos() - a.getFinalPos()).norm();
}

Point3d CBeamAnalysisBase::GetLoadBase(int mast) const
{
    const std::vector<int> ids = elements.GetKeyElemPolyline(GetMastNodeName(mast));
    // The first element listed under the mast's key stands for the base, so the order of that
    // polyline matters.
    return ids.empty() ? Point3d() : GetElementTensionVector(ids.front());
}

Point3d CBeamAnalysisBase::GetLoadCollar(int mast) const
{
    Node n;
    return nodes.GetKeyNode(GetNodeNameMastCollar(mast), n) ? n.getFinalLoad() : Point3d();
}

Point3d CBeamAnalysisBase::GetLoadForestayChainPlate() const
{
    RigCable forestay;
    if (!rigCables.GetRigCableBySymmetricIndex(forestay, RigCable::ForeStay, -1, RigCable::PositionUnspecified))
        return Point3d();
    const std::vector<int> chain = cableMap.GetCableElemPolyline(forestay.GetBeamDataID());
    // Without a chain the forestay is looked up again by type and index, and its load then points
    // from the lower end to the upper.
    if (chain.empty())
        return GetCableTension(RigCable::ForeStay, 0, RigCable::PositionUnspecified);
    return ChainLoad(chain, GetCableTension(chain));
}

std::vector<std::pair<Point3d, Point3d>> CBeamAnalysisBase::GetLoadCableChainPlates() const
{
    std::vector<std::pair<Point3d, Point3d>> plates;
    for (const RigCable& c : rigCables.getRigCables()) {
        Point3i hullEnd;
        // End 0 is tried first, so a cable with both ends on the hull is counted at end 0 only.
        // Cables with no hull end are skipped.
        if (c.GetAttachment0() == RigCable::Hull)
            hullEnd = c.getEndPoint0();
        else if (c.GetAttachment1() == RigCable::Hull)
            hullEnd = c.getEndPoint1();
        else
            continue;
        if (!(GetCableTensionVal(c) > 0.0))
            continue;
        const Point3d at = ToMetres(hullEnd);
        const Point3d f = GetCableTension(c);
        bool merged = false;
        for (auto& [position, load] : plates)
            if ((position - at).norm() < kChainPlateTol) {
                // Loads add as vectors while the plate keeps the position of the first cable found
                // there. Ends 0.005 m apart fall within the 0.01 m tolerance and share a plate.
                load += f;
                merged = true;
            }
        if (!merged)
            plates.emplace_back(at, f);
    }
    return plates;
}

Point3d CBeamAnalysisBase::GetPortShroudBaseLoad() const
{
    Point3d sum;
    RigCable c;
    // Adds vectors, not magnitudes, so pulls in different directions partly cancel. A type the
    // side does not have adds nothing.
    for (RigCable::CableType type : {RigCable::Diagonal, RigCable::Straight})
        if (rigCables.GetRigCableBySymmetricIndex(c, type, 0, RigCable::Port))
            sum += GetCableTension(c);
    return sum;
}

Point3d CBeamAnalysisBase::GetStarboardShroudBaseLoad() const
{
    Point3d sum;
    RigCable c;
    for (RigCable::CableType type : {RigCable::Diagonal, RigCable::Straight})
        if (rigCables.GetRigCableBySymmetricIndex(c, type, 0, RigCable::Starboard))
            sum += GetCableTension(c);
    return sum;
}

double CBeamAnalysisBase::GetShroudBaseLoad() const
{
    // The more heavily loaded side, not the sum of both.
    return std::max(GetPortShroudBaseLoad().norm(), GetStarboardShroudBaseLoad().norm());
}

int CBeamAnalysisBase::GetMastPanel(const BeamElem& e) const
{
    Point3d p0;
    Point3d p1;
    GetElementPoints(e, p0, p1);
    // An element belongs to the panel that holds its mid-height, so one that crosses a panel
    // boundary is counted once.
    const double z = 0.5 * (p0.z + p1.z);
    Node base;
    Node top;
    if (!IsMast(e.mastIndex) || !nodes.GetKeyNode(GetNodeNameMastBase(e.mastIndex), base) ||
        !nodes.GetKeyNode(GetNodeNameMastTop(e.mastIndex), top))
        return 0;
    const double z0 = base.getPosition().z;
    const double z1 = top.getPosition().z;
    const std::vector<MastPanel>& panels = mastData[static_cast<size_t>(e.mastIndex)].GetMastPanels();
    // Panel tops are percentages of the height from base to top, and the first top above z wins,
    // so the panels must be listed from the bottom up. With the base at 1 and the top at 21, a
    // topHeight of 40 lies at 9, and an element centred at 8 falls below it.
    for (size_t i = 0; i < panels.size(); ++i)
        if (z0 + (z1 - z0) * panels[i].topHeight.value / 100.0 > z)
            return static_cast<int>(i);
    // Panel 0 is also the answer when no top lies above z, or when the mast or its end nodes
    // cannot be found.
    return 0;
}

double CBeamAnalysisBase::GetPanelTension(int panel, int mast) const
{
    double result = 0.0;
    BeamElem e;
    // Each element is sorted into its panel afresh through GetMastPanel. The force of greatest
    // magnitude keeps its sign, so compression comes back negative.
    for (int id : elements.GetKeyElemPolyline(GetMastNodeName(mast)))
        if (elements.getElement(id, e) && GetMastPanel(e) == panel)
            KeepLargest(result, e.axialForce);
    return result;
}

double CBeamAnalysisBase::GetSpreaderTension(int spreader, int mast, bool starboard) const
{
    double result = 0.0;
    BeamElem e;
    // The side is chosen by key alone. An unknown spreader should give no elements, and the result
    // then stays 0.
    const CString key =
        starboard ? GetNodeNameSpreaderStarboard(mast, spreader) : GetNodeNameSpreaderPort(mast, spreader);
    for (int id : elements.GetKeyElemPolyline(key))
        if (elements.getElement(id, e))
            KeepLargest(result, e.axialForce);
    return result;
}

double CBeamAnalysisBase::GetCraneTension() const
{
    double result = 0.0;
    BeamElem e;
    for (int id : elements.GetKeyElemPolyline("CRANE"))
        if (elements.getElement(id, e))
            KeepLargest(result, e.axialForce);
    return result;
}

// --- Lengths and flags ------------------------------------------------------------------

double CBeamAnalysisBase::GetMastLength() const
{
    Node base;
    Node top;
    // A zero length stands for a missing end node. In DrawDisplacements it would shrink the force
    // arrows to nothing.
    if (!nodes.GetKeyNode("MAST_BASE", base) || !nodes.GetKeyNode("MAST_TOP", top))
        return 0.0;
    return (top.getPosition() - base.getPosition()).norm();
}

bool CBeamAnalysisBase::FindForestay(RigCable& out) const
{
    std::vector<RigCable> stays = rigCables.getRigCables(RigCable::ForeStay, RigCable::PositionUnspecified);
    if (stays.empty())
        return false;
    // The stable sort makes the choice repeatable when several stays compare equal in height: the
    // one listed first wins.
    std::stable_sort(stays.begin(), stays.end(), RigCables::HeightComparator);
    out = stays.front();
    return true;
}

double CBeamAnalysisBase::GetForestayLength() const
{
    RigCable forestay;
    if (!FindForestay(forestay))
        return 0.0;
    // Drops the part of a model unit before converting, so 1234567.8 units give 12.34567 m.
    return std::trunc(forestay.GetLength()) / kBeamLoadsUnitsPerMetre;
}

bool CBeamAnalysisBase::HasForestay() const
{
    RigCable forestay;
    // FindForestay picks by height without looking at the enabled flag, so the chosen stay's flag
    // is tested afterwards.
    return FindForestay(forestay) && forestay.isEnabled();
}

bool CBeamAnalysisBase::HasCollar() const { return nodes.GetKeyNodeID(GetNodeNameMastCollar(0)) > 0; }

bool CBeamAnalysisBase::GetHasSpreaders() const
{
    for (const auto& [id, e] : elements.getElements()) {
        (void)id;
        if (e.type == BeamElem::Spreader)
            return true;
    }
    return false;
}

double CBeamAnalysisBase::GetMaxDisp(int mast) const
{
    // IsMast guards the index, and a mast that does not exist reads as zero displacement.
    return IsMast(mast) ? mastData[static_cast<size_t>(mast)].GetMaxDisp() : 0.0;
}

Point3d CBeamAnalysisBase::GetMaxDispPos(int mast) const
{
    return IsMast(mast) ? mastData[static_cast<size_t>(mast)].GetMaxDispPos() : Point3d();
}

double CBeamAnalysisBase::GetMaxDispDistance(int mast) const
{
    Node base;
    Node top;
    if (!nodes.GetKeyNode(GetNodeNameMastBase(mast), base) || !nodes.GetKeyNode(GetNodeNameMastTop(mast), top))
        return 0.0;
    const Point3d b = base.getPosition();
    const Point3d t = top.getPosition();
    const double length = (t - b).norm();
    if (!(length > 0.0))
        return 0.0;
    const Point3d q = GeomUtil::FindClosestPointOnLine(b, t, GetMaxDispPos(mast));
    // How far up the mast the greatest displacement occurs, as a percentage of the base-to-top
    // length. The position is first projected onto that straight line: a foot 5 m from the base of
    // a 20 m mast gives 25.
    return 100.0 * (q - b).norm() / length;
}

double CBeamAnalysisBase::GetMastStepRotationAngle(int mast) const
{
    Node base;
    if (!nodes.GetKeyNode(GetNodeNameMastBase(mast), base))
        return 0.0;
    const Point3d r = base.getTheta();
    // The size is that of the whole rotation vector and only the sign comes from z, so (0.03, 0,
    // -0.04) gives -0.05.
    return r.z < 0.0 ? -r.norm() : r.norm();
}

// --- Cables -------------------------------------------------------------------------------

bool CBeamAnalysisBase::GetCableExists(RigCable::CableType type, int index, RigCable::CablePosition position) const
{
    RigCable c;
    return rigCables.GetRigCable(c, type, index, position);
}

void CBeamAnalysisBase::SetRigCableEnabled(bool enabled, RigCable::CableType type, int index,
                                           RigCable::CablePosition position)
{
    // Changed where it lies: two wires may share a name, and each keeps its own state.
    if (RigCable* c = rigCables.FindRigCable(type, index, position))
        c->setIsEnabled(enabled);
}

bool CBeamAnalysisBase::SetCableProperties(const CableProperties& props, RigCable::CableType type, int index,
                                           RigCable::CablePosition position)
{
    // Works on the stored wire through the pointer, not on a copy. When no wire matches, nothing
    // changes and the result is false.
    RigCable* c = rigCables.FindRigCable(type, index, position);
    if (c == nullptr)
        return false;
    c->setCableProperties(props);
    return true;
}

bool CBeamAnalysisBase::SetCableProperties(const CableProperties& props, int externalIndex, RigCable::CableType type,
                                           int index, RigCable::CablePosition position)
{
    RigCable* c = rigCables.FindRigCable(type, index, position);
    if (c == nullptr)
        return false;
    c->setCableProperties(props);
    // Sets the wire's index along with its properties, so both change together or, when no wire
    // matches, neither does.
    c->setIndex(externalIndex);
    return true;
}

bool CBeamAnalysisBase::GetCableProperties(CableProperties& out, RigCable::CableType type, int index,
                                           RigCable::CablePosition position) const
{
    // A copy is enough for reading, and out is written only when the wire is found.
    RigCable c;
    if (!rigCables.GetRigCable(c, type, index, position))
        return false;
    out = c.getCableProperties();
    return true;
}

// --- Elements and per-mast settings ----------------------------------------------------------

double CBeamAnalysisBase::GetElementLength(const BeamElem& e) const
{
    Point3d a;
    Point3d b;
    if (!nodes.GetNodePosition(e.node0Id, a) || !nodes.GetNodePosition(e.node1Id, b))
        return 0.0;
    return (b - a).norm();
}

void CBeamAnalysisBase::GetElementPoints(const BeamElem& e, Point3d& first, Point3d& second) const
{
    // Both positions are read into locals first, so the caller's points are either both set or
    // both left as they were.
    Point3d a;
    Point3d b;
    if (!nodes.GetNodePosition(e.node0Id, a) || !nodes.GetNodePosition(e.node1Id, b))
        return;
    first = a;
    second = b;
}

int CBeamAnalysisBase::GetPanelSectionMode(int mast) const
{
    return IsMast(mast) ? mastData[static_cast<size_t>(mast)].GetPanelSectionMode() : 0;
}

void CBeamAnalysisBase::SetPanelSectionMode(CBeamAnalysisMastData::PanelMode mode, int mast)
{
    // A setting for a mast that does not exist is dropped without a message.
    if (IsMast(mast))
        mastData[static_cast<size_t>(mast)].SetPanelSectionMode(mode);
}

bool CBeamAnalysisBase::GetCompositeAnalysis(int mast) const
{
    return IsMast(mast) && mastData[static_cast<size_t>(mast)].GetCompositeBeam();
}

void CBeamAnalysisBase::SetCompositeAnalysis(bool v, int mast)
{
    if (IsMast(mast))
        mastData[static_cast<size_t>(mast)].SetCompositeBeam(v);
}

bool CBeamAnalysisBase::GetLongTranMats(int mast) const
{
    return IsMast(mast) && mastData[static_cast<size_t>(mast)].GetLongTranMats();
}

void CBeamAnalysisBase::SetLongTranMats(bool v, int mast)
{
    if (IsMast(mast))
        mastData[static_cast<size_t>(mast)].SetLongTranMats(v);
}

bool CBeamAnalysisBase::GetRigDesignUseSectionLib(int mast) const
{
    return IsMast(mast) && mastData[static_cast<size_t>(mast)].GetRigUseSectionLib();
}

void CBeamAnalysisBase::ApplyPanelLibraryUpdate()
{
    for (CBeamAnalysisMastData& d : mastData)
        d.AssignLibrarySectionProperties();
}

// --- Spinnaker -------------------------------------------------------------------------------

ORCSpiParameters CBeamAnalysisBase::GetSpiParameters(double awa) const
{
    // Past the table the last row holds; an angle that is no number has no row.
    if (std::isnan(awa))
        return ORCSpiParameters{awa, 0.0, 0.0};
    const size_t rows = spiTable.size();
    // Starting at 1 means there is always a row before i to interpolate from. An angle below the
    // first row is therefore extended along the line through the first two rows.
    size_t i = 1;
    while (i < rows && spiTable[i].awa < awa)
        ++i;
    // Must come before the interpolation, which would otherwise read one row past the end.
    if (i == rows)
        return ORCSpiParameters{awa, spiTable[rows - 1].cl, spiTable[rows - 1].cd};
    const ORCSpiParameters& a = spiTable[i - 1];
    const ORCSpiParameters& b = spiTable[i];
    // Rows must rise strictly in awa or this divides by zero. Between rows at 60 and 80, an angle
    // of 65 gives f = 0.25, so cl values of 1.0 and 0.8 give 0.95.
    const double f = (awa - a.awa) / (b.awa - a.awa);
    return ORCSpiParameters{awa, a.cl + (b.cl - a.cl) * f, a.cd + (b.cd - a.cd) * f};
}

void CBeamAnalysisBase::ComputeSpinnakerLoads(double windSpeed, double awa, double area, double poleAngle)
{
    const ORCSpiParameters p = GetSpiParameters(awa);
    const double b = p.awa * kBeamLoadsPi / 180.0;
    // The factor shared by both force components, in which wind speed counts squared: twice the
    // wind gives four times the load.
    const double q = 0.6125 * windSpeed * windSpeed * area;
    // Turns drag and lift into the model's x and y by the wind angle. At 90 degrees the cosine
    // vanishes, leaving fx = -q * cl and fy = q * cd.
    const double fx = q * (p.cd * std::cos(b) - p.cl * std::sin(b));
    const double fy = q * (p.cl * std::cos(b) + p.cd * std::sin(b));
    Point3d halyard(0.56 * fx, 0.56 * fy, 0.0);
    const double h = std::hypot(halyard.x, halyard.y);
    // The downward part follows from the horizontal pull and an angle that shrinks as the wind
    // angle grows: 40 degrees at 0, 30 at 90 and 20 at 180.
    halyard.z = -h * std::tan((40.0 - p.awa / 9.0) * kBeamLoadsPi / 180.0);
    // The tack's share of fx changes sign at 90 degrees, where it is zero, and reaches 0.22 at
    // 180. Its share of fy stays at 0.44, which with the halyard's 0.56 makes up the whole side
    // force.
    const Point3d tack(0.44 * 0.5 * (p.awa / 90.0 - 1.0) * fx, 0.44 * fy, 0.0);
    spinHalyardLoad = halyard;
    spinTackLoad = tack;
    // The sheet takes whatever fx the halyard and tack leave, with its sign reversed. At 180
    // degrees that is -(1 - 0.56 - 0.22) * fx = -0.22 * fx.
    spinSheetLoad = -(fx - halyard.x - tack.x);
    // The sail loads above are set with or without a pole; the pole and guy loads below need both
    // the pole option and a rig.
    if (!spinIncludePole || !rig)
        return;
    // The pole angle is taken in radians here and in the guy load alike.
    const double s = std::sin(poleAngle);
    const double c = std::cos(poleAngle);
    const double poleLength = rig->GetSpinPoleLength() / kBeamLoadsUnitsPerMetre;
    const double guyOffset = std::abs(rig->GetGuyOffset() / kBeamLoadsUnitsPerMetre);
    const std::vector<mastSection>& sections = rig->GetMastSections();
    // The emptiness test protects front(), which is undefined on an empty vector. The value is
    // still in model units and is converted together with the guy point on the next line.
    const double d0 = sections.empty() ? -1.0 : sections.front().longitudinal;
    const double x = (rig->GetSpinGuySheetPoint().x + d0) / kBeamLoadsUnitsPerMetre;
    // Sideways run of the guy over its fore-and-aft run, seen from the pole end. With a pole of 4
    // m at angle 0, an offset of 2 m and x = 6, t is 2 / 10 = 0.2.
    const double t = (guyOffset - s * poleLength) / (x + c * poleLength);
    double pole = 0.0;
    // Guards the division below. When the divisor is zero, pole stays 0 and spinPoleLoad is not
    // written.
    if (c * t + s != 0.0) {
        // Balancing the tack load in x and y and eliminating the guy, whose y part is t times its
        // x part, leaves the force along the pole. With angle 0, t = 0.2 and a tack load of (100,
        // 50), it is (20 + 50) / 0.2 = 350.
        pole = (tack.x * t + tack.y) / (c * t + s);
        spinPoleLoad = Point3d(c * pole, s * pole, 0.0);
    }
    spinGuyLoad = (std::cos(spinPoleAngle) * pole - tack.x) / std::cos(std::atan(t));
}
