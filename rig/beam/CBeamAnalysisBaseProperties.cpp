// The rig beam model's element properties from the spar panels, element mass, the
// masts' aft-face points, the applied stay loads and the forestay keys.
#include "rig/beam/CBeamAnalysisBase.h"

#include "geometry/GeomUtil.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Fills each beam element's stiffness and mass properties from the panels of its mast, then
// derives masses, areas, surface points and stay loads from elements, nodes and rig.
// SetElementMaterialProperties walks the elements, SetMastElementMaterialProperties picks the
// panel by element type, and AssignElemProperties picks the source of the values by composite flag
// and panel section mode. Rig lengths are divided by this constant to give metres, and rig areas
// by its square.
constexpr double kBeamPropertiesUnitsPerMetre = 100000.0;

void CopyWall(BeamElem& e, const MastPanel& panel)
{
    e.T1 = panel.T1.value;
    e.T2 = panel.T2.value;
    e.T3 = panel.T3.value;
    e.X0 = panel.X0.value;
}

// Unit vector pointing from end point 1 towards end point 0, so the loads built on it pull that
// way. Ends (3, 0, 4) and (0, 0, 0) give (0.6, 0, 0.8). A cable whose ends coincide has no
// direction and gives a default point, which avoids dividing by zero.
Point3d FirstToLast(const RigCable& c)
{
    const Point3i a = c.getEndPoint0();
    const Point3i b = c.getEndPoint1();
    const Point3d d(a.x - b.x, a.y - b.y, a.z - b.z);
    const double length = d.norm();
    return length > 0.0 ? d / length : Point3d();
}

} // namespace

void CBeamAnalysisBase::AssignElemProperties(BeamElem& e, MastPanel& panel)
{
    const int m = e.mastIndex;
    const bool mast = IsMast(m);
    // An element off the masts gets mode 0 and no section library, which leads it to the computed
    // section below.
    const int mode = mast ? mastData[static_cast<size_t>(m)].GetPanelSectionMode() : 0;
    const bool lib = mast && mastData[static_cast<size_t>(m)].GetRigUseSectionLib();
    const double nu = panel.material.GetPoisson();

    // The laminate takes precedence over every panel mode, and nothing below this block runs for
    // it, including CopyWall.
    if (mast && mastData[static_cast<size_t>(m)].GetCompositeBeam()) {
        if (mastData[static_cast<size_t>(m)].GetLongTranMats())
            e.SetCompositeMaterial(panel.longitudinalComposite, panel.transverseComposite, panel.compositeSectionSize,
                                   true, mode != 0);
        else
            e.SetCompositeMaterial(panel.longitudinalComposite, panel.compositeSectionSize,
                                   panel.sectionShape == "Rect", mode != 0);
        return;
    }
    // Turns given stiffnesses back into an equivalent section, so that modulus times area or
    // moment returns the value entered. An axial stiffness of 7e7 with a modulus of 7e10 gives an
    // area of 0.001; 2.7 kg per metre then gives a density of 2700, from which GetElementMass
    // recovers 2.7 kg per metre. The modulus and the axial stiffness must not be zero, as both end
    // up as divisors.
    if (mode == CBeamAnalysisMastData::StiffnessValues) {
        const double youngs = panel.stiffnessModulus.value;
        const double area = panel.axialStiffness.value / youngs;
        const double shear = youngs / (2.0 * (1.0 + nu));
        e.youngs = youngs;
        e.wallThickness = 0.0;
        e.shear = shear;
        e.density = panel.massPerMetre.value / area;
        e.staticMoment = Point3d(panel.torsionalStiffness.value / shear, panel.lateralBendingStiffness.value / youngs,
                                 panel.longitudinalBendingStiffness.value / youngs);
        e.area = area;
        CopyWall(e, panel);
        return;
    }
    const double youngs = panel.material.GetYoungs();
    e.wallThickness = panel.wallThickness.value;
    e.youngs = youngs;
    e.shear = youngs / (2.0 * (1.0 + nu));
    e.density = panel.material.GetDensity();
    // Only this case derives area and moments from the section's shape. With the section library
    // on, mode 0 falls through and takes the panel's stored area and moments instead.
    if (mode == CBeamAnalysisMastData::MaterialAndWall && !lib) {
        e.SetComputedSection(cableInertiaFactor);
        CopyWall(e, panel);
        return;
    }
    e.staticMoment = panel.areaMoments.value;
    e.area = panel.area.value;
    CopyWall(e, panel);
    // A library section wins over the design section. With neither, the element keeps the section
    // dimensions it already had.
    const MastPanelSectionInfo* section = nullptr;
    if (mode == CBeamAnalysisMastData::LibrarySection)
        section = &panel.librarySection;
    else if (lib)
        section = &panel.designSection;
    if (section) {
        e.sectionLong = section->GetSectionLong();
        e.sectionTran = section->GetSectionTran();
        e.maxWidthPosition = section->GetMaxWidthPosition();
        if (e.IsSpreaderSection())
            std::swap(e.sectionLong, e.sectionTran);
    }
    // Measures the position from the opposite edge for a boom: 0.4 becomes 0.6.
    if (e.type == BeamElem::Boom)
        e.maxWidthPosition = 1.0 - e.maxWidthPosition;
}

void CBeamAnalysisBase::SetMastElementMaterialProperties(BeamElem& e)
{
    // A negative mast index converts to a huge unsigned value, so at() throws std::out_of_range,
    // just as it does for an index past the last mast.
    CBeamAnalysisMastData& d = mastData.at(static_cast<size_t>(e.mastIndex < 0 ? -1 : e.mastIndex));
    // An element whose part index lies outside the list is left unchanged without an error, unlike
    // a mast segment, whose panel is fetched with at() and can throw.
    auto fromList = [&](std::vector<MastPanel>& list) {
        const int k = e.partIndex;
        if (k < 0 || k >= static_cast<int>(list.size()))
            return;
        // A spreader, diamond or jumper bends the other way round to a mast.
        MastPanel turned = list[static_cast<size_t>(k)];
        // Swapped on a local copy; swapping the stored panel would turn it back again on every
        // second call.
        std::swap(turned.areaMoments.value.y, turned.areaMoments.value.z);
        AssignElemProperties(e, turned);
    };
    switch (e.type) {
    case BeamElem::MastSegment:
    case BeamElem::Attachment:
        AssignElemProperties(e, d.GetMastPanels().at(static_cast<size_t>(GetMastPanel(e))));
        break;
    case BeamElem::Crane:
        AssignElemProperties(e, d.GetCranePanel());
        break;
    case BeamElem::Boom:
        AssignElemProperties(e, d.GetBoomPanel());
        break;
    case BeamElem::Gaff:
        AssignElemProperties(e, d.GetGaffPanel());
        break;
    case BeamElem::JackYard:
        AssignElemProperties(e, d.GetJackyardPanel());
        break;
    case BeamElem::TopsailYard:
        AssignElemProperties(e, d.GetTopsailYardPanel());
        break;
    case BeamElem::Spreader:
        fromList(d.GetSpreaderPanels());
        break;
    case BeamElem::Diamond:
        fromList(d.GetDiamondPanels());
        break;
    case BeamElem::Jumper:
        fromList(d.GetJumperPanels());
        break;
    default:
        break;
    }
}

void CBeamAnalysisBase::SetElementMaterialProperties()
{
    for (auto& [id, e] : elements.getElements()) {
        (void)id;
        // Without a mast there is no panel to read, so the section is computed from the element's
        // own dimensions.
        if (e.mastIndex < 0) {
            e.SetComputedSection(cableInertiaFactor);
            continue;
        }
        // Assigned on a copy so that a failing element is left as it was.
        BeamElem assigned = e;
        // An exception here also ends the loop: elements already visited keep their new properties
        // and later ones are not reached.
        SetMastElementMaterialProperties(assigned);
        e = assigned;
    }
}

// May change the element: in a composite analysis one without an elastic matrix is given its
// properties first. The matrix is tested again afterwards because that step can fill it. A 2 m
// element weighs 2 * 0.001 * 2700 = 5.4 kg from area and density, or 2 * 2.7 = 5.4 kg as a
// laminate.
double CBeamAnalysisBase::GetElementMass(BeamElem& e)
{
    const double length = GetElementLength(e);
    if (GetCompositeAnalysis(e.mastIndex) && e.elasticMatrix.empty()) {
        BeamElem assigned = e;
        SetMastElementMaterialProperties(assigned);
        e = assigned;
    }
    // A laminate's density is its mass per metre.
    return e.elasticMatrix.empty() ? length * e.area * e.density : length * e.density;
}

double CBeamAnalysisBase::GetProjectedArea() const
{
    if (!rig)
        return 0.0;
    const double area = rig->GetSparsProjectedArea(0, GetHasSpreaders()) + rigCables.GetProjectedArea();
    // An area of 2.5e10 square rig units becomes 2.5 square metres.
    return area / (kBeamPropertiesUnitsPerMetre * kBeamPropertiesUnitsPerMetre);
}

Point3d CBeamAnalysisBase::GetMastAftFacePoint(int nodeId, bool displaced, bool heeled, int mast) const
{
    Node n;
    if (!rig || !nodes.getNode(nodeId, n))
        return Point3d();
    const Point3d position = n.getPosition();
    // The unheeled position serves only to find the height at which the section is looked up. The
    // returned point is built from the original position and so stays in the node's own frame.
    const Point3d level = heeled ? position.rotateXabout(heelingRefPos, heel) : position;
    const int h = GeomUtil::FromMeters(level.z) - rig->GetMastBase(mast);
    const double d = rig->GetMastSectionLongAtZRef(mast, h);
    // Half the section's length along x: 20000 rig units are 0.2 m and give an offset of 0.1 m.
    Point3d offset(d / kBeamPropertiesUnitsPerMetre / 2.0, 0.0, 0.0);
    const Point3d theta = n.getTheta();
    const double angle = theta.norm();
    // The rotation vector's direction is the axis and its length the angle, so a zero vector has
    // no axis to turn about.
    if (angle > 0.0)
        offset = offset.rotateAbout(Point3d(), theta, angle);
    Point3d r = position + offset;
    if (displaced)
        r += n.getDisplacement();
    return r;
}

std::vector<Point3d> CBeamAnalysisBase::GetMastAftFacePoints(const std::vector<int>& nodeIds, bool displaced,
                                                             bool heeled, int mast) const
{
    std::vector<Point3d> points;
    if (!rig)
        return points;
    // Unknown nodes still add a default point, so the results stay matched to the ids by index.
    for (int id : nodeIds)
        points.push_back(GetMastAftFacePoint(id, displaced, heeled, mast));
    return points;
}

Point3d CBeamAnalysisBase::get_forestay_applied_load() const
{
    RigCable forestay;
    if (!FindForestay(forestay))
        return Point3d();
    return FirstToLast(forestay) * forestayAppliedLoad;
}

Point3d CBeamAnalysisBase::get_backstay_applied_load(Point3d& moment) const
{
    std::vector<RigCable> stays = rigCables.getRigCables(RigCable::BackStay, RigCable::PositionUnspecified);
    // Returns without writing to moment, so the caller must initialise it.
    if (stays.empty())
        return Point3d();
    std::stable_sort(stays.begin(), stays.end(), RigCables::HeightComparator);
    const Point3d f = FirstToLast(stays.front()) * backstayAppliedLoad;
    const double c = rig ? rig->GetCraneLength(0) / kBeamPropertiesUnitsPerMetre : 0.0;
    // Cross product of the lever arm (c, 0, 0) with the force. A crane of 0.5 m and a force of
    // (-1000, 0, -2000) give a moment of (0, 1000, 0).
    moment = Point3d(0.0, -c * f.z, c * f.y);
    return f;
}

CString CBeamAnalysisBase::GetForestayNodeIDText(int forestay, bool fisherman) const
{
    CString text;
    if (fisherman) {
        text.Format("FISHERMAN %d", forestay);
        return text;
    }
    if (forestay == 0)
        return CString("FORESTAY");
    // Numbers from 1 up map to the rig's list from 0. A negative number, no rig or a stay the rig
    // does not return gives an empty text.
    if (rig && forestay > 0)
        if (const CForeTriangle* f = rig->GetForestay(forestay - 1)) {
            text = f->GetName();
            text.MakeUpper();
        }
    return text;
}

bool CBeamAnalysisBase::GetForestayCable(int forestay, bool fisherman, RigCable& out) const
{
    if (fisherman)
        return rigCables.GetRigCableBySymmetricIndex(out, RigCable::FishermanStay, forestay,
                                                     RigCable::PositionUnspecified);
    if (forestay == 0)
        return rigCables.GetRigCableBySymmetricIndex(out, RigCable::ForeStay, -1, RigCable::PositionUnspecified);
    if (!rig || forestay < 0)
        return false;
    int mast = 0;
    int stay = 0;
    rig->GetMountLocation(forestay, mast, stay);
    // On mast 0 the index drops by one, so stay 1 asks for inner stay 0; on other masts the stay
    // number is passed unchanged.
    return rigCables.GetInnerStay(out, mast == 0 ? stay - 1 : stay, mast);
}
