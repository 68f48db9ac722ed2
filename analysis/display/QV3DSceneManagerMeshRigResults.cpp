// The rig beam analysis's results in the analysis scene: the deformed rig with its
// buckled parts and compressed cables, the chain-plate loads, the external forces and
// the centre of mass, and the displacement plot of the masts' turned sections.
#include "analysis/display/QV3DSceneManagerMesh.h"

#include "analysis/display/detail/RigPlotParts.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "render/LineList3D.h"
#include "platform/NumberText.h"
#include "render/Model3D.h"
#include "render/ResultPicture.h"
#include "rig/beam/ExtForcePnt.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>

namespace {

// Facets of every sphere of the deformed rig, both ways round.
constexpr int kSphereFacets = 32;

// The node's drawn place: its final position, plus the mode's shape when a buckling
// mode is shown, the deflection from the start magnified unless the scale is 1.
Point3d DrawnEnd(const Node& n, int mode, double scale)
{
    Point3d end = n.getFinalPos();
    // Mode 0 draws the loaded shape alone; a positive mode adds that mode's vector to the final
    // position.
    if (mode > 0)
        end = end + n.GetBucklingVec(mode);
    // The mode's shape has to be in end by now, so that it is magnified together with the
    // deflection. On one axis, start 1.0, final 1.1, mode vector 0.05 and scale 10 give 1.0 + 0.15
    // * 10 = 2.5.
    if (scale != 1.0)
        end = n.getPosition() + (end - n.getPosition()) * scale;
    return end;
}

// The largest support or chain-plate load the chain-plate arrows are scaled to.
double LargestChainPlateLoad(CBeamAnalysisNew& beam)
{
    // The search starts from zero, so a rig without loads gives 0, which the callers take as
    // having no arrows to scale.
    double largest = 0.0;
    for (int k = 0; k < beam.GetNumMasts(); ++k)
        largest = std::max(largest, beam.GetLoadBase(beam.GetMastData(k).GetMastIndex()).norm());
    // Backstays are measured cable by cable through their own tension, while the forestay and
    // shrouds come in below as loads already gathered at their base.
    for (const RigCable& c : beam.getRigCables().getRigCables(RigCable::BackStay))
        largest = std::max(largest, beam.GetCableTension(c).norm());
    for (const Point3d& f :
         {beam.GetLoadForestayChainPlate(), beam.GetPortShroudBaseLoad(), beam.GetStarboardShroudBaseLoad()})
        largest = std::max(largest, f.norm());
    return largest;
}

// The colours the external forces are drawn in, attached to their node or not.
struct ExtForceColours {
    colourRef nodeLoad;
    colourRef force;
};
// The drawing and its key both take their colours from here, so a change shows in both. Attached
// forces come out green, (0.1, 0.7, 0.2) at the node and (0, 0.5, 0) at the points; the others
// come out red, (0.7, 0.1, 0.2) and (0.5, 0, 0).
ExtForceColours ExtForceColoursOf(bool attached)
{
    const float hot = attached ? 0.1f : 0.7f;
    const float cold = attached ? 0.7f : 0.1f;
    const float force = attached ? 0.5f : 0.0f;
    const float against = attached ? 0.0f : 0.5f;
    return {colourRef(hot, cold, 0.2f), colourRef(against, force, 0.0f)};
}
// Moments have one colour whether the force is attached or not, which is why the key needs a
// single entry for them.
const colourRef kExtMoment(0.0f, 0.0f, 0.5f);

// The external force points the drawing draws: on a node the model holds, away from the origin.
template <class Each>
void ForEachDrawnExtForce(CBeamAnalysisNew& beam, const rigplot::BeamLookup& model, Each each)
{
    // The rebuild and the key both walk the forces through this function. A filter changed here
    // changes both, whereas a filter added in one caller would make the key list things that are
    // not drawn, or miss some that are.
    for (int mast = 0; mast < beam.GetNumMasts(); ++mast)
        for (const ExtForcePnt& f : beam.GetMastData(mast).GetExtForces()) {
            const Node* n = model.Find(f.nodeId);
            // A point0 exactly at the origin leaves the whole entry out, its point1 included.
            if (n && !(f.point0 == Point3d()))
                each(f, *n);
        }
}

} // namespace

double QV3DSceneManagerMesh::ChainPlateArrowScale(CBeamAnalysisNew& beam)
{
    // A round step of metres per newton, so that the key reads a round load per metre
    // (the reciprocal of 1, 2 or 5 times a power of ten is one too); not above the
    // mast's length over the largest load, so that no arrow outgrows the mast.
    const double largest = LargestChainPlateLoad(beam);
    // A 12 m mast and a largest load of 5000 N allow at most 0.0024 m per newton. The round step
    // below that is 0.002, so the longest arrow is 10 m and the key reads 500 N per metre. The
    // result 0 means that no arrows are drawn, and it also keeps the division from running on a
    // zero load.
    return largest > 0.0 ? platform::RoundStep(beam.GetMastLength() / largest) : 0.0;
}

void QV3DSceneManagerMesh::RebuildRigAnalysisDeformedRig(CBeamAnalysisNew* beam, double scale, bool showCompression,
                                                         unsigned int font)
{
    // The group is cleared before the checks, so a null beam or one without results leaves it
    // empty instead of showing the last rig. The displacement plot uses the same group, so each of
    // the two plots replaces the other.
    ClearRenderGroup(kRigPlots);
    if (!beam || !beam->GetHasResults())
        return;
    const int mode = beam->GetBucklingResultsIndex();
    const double mastLength = beam->GetMastLength();
    const rigplot::BeamLookup model(*beam);

    if (!beam->getNodes().getNodes().empty()) {
        // Each model is added with a single material, so sound and buckled spars are collected
        // apart and added separately after the loop.
        auto spars = std::make_unique<Model3D>();
        auto buckled = std::make_unique<Model3D>();
        const colourRef wires = GetGlobalSettings()->Get3DWiresColour();
        auto* cables = new LineList3D;
        cables->Begin(LineList3D::Lines, 0);
        cables->Color(wires);
        for (const auto& [id, e] : beam->getElements().getElements()) {
            const Node* n1 = nullptr;
            const Node* n2 = nullptr;
            // DeformedRigKey skips elements by this same test; the two must stay alike for the key
            // to match the picture.
            if (e.type == BeamElem::Attachment || !model.Nodes(e, n1, n2))
                continue;
            const Point3d e1 = DrawnEnd(*n1, mode, scale);
            const Point3d e2 = DrawnEnd(*n2, mode, scale);
            // One buckled end is enough to mark the whole element.
            const bool anyBuckled = n1->GetBuckled() || n2->GetBuckled();
            // The order of the cases sets the priority: a buckled end outranks compression, and
            // compression shows only on request. A cable with axialForce -3 and sound ends gets
            // the slack colour with showCompression and the plain wire colour without it. The
            // colour is set for every cable, since the list would otherwise carry on with the last
            // cable's colour.
            if (e.type == BeamElem::Cable) {
                if (anyBuckled)
                    cables->Color(rigplot::kBuckledCable);
                else if (showCompression && e.axialForce < 0.0)
                    cables->Color(rigplot::kSlackCable);
                else
                    cables->Color(wires);
                cables->Vertex3(e1);
                cables->Vertex3(e2);
            } else {
                // The section's dimensions come from the element, but its turn comes from the
                // nodes, so a spar can be twisted between its two ends.
                const rigplot::Section s = rigplot::SectionOf(e);
                (anyBuckled ? buckled : spars)
                    ->PushSectionPipeRod(e1, e2, s.length, s.width, e.maxWidthPosition, GetBeamElemOval(e.type),
                                         n1->getTheta(), n2->getTheta());
            }
        }
        AddLinesUnlessEmpty(cables, AnalysisLineStyle(rigplot::kWhite), kRigPlots);
        spars->AddBackFacingSurface();
        AddModelUnlessEmpty(spars.release(), m_materials[SparsMaterial], kRigPlots);
        buckled->AddBackFacingSurface();
        AddModelUnlessEmpty(buckled.release(), m_meshMaterials[DeformedRigMaterial], kRigPlots);
    }

    // Without any chain-plate load there is no scale, and no arrow or text to show.
    const std::vector<std::pair<Point3d, Point3d>> plates = beam->GetLoadCableChainPlates();
    if (LargestChainPlateLoad(*beam) > 0.0) {
        const double s = ChainPlateArrowScale(*beam);
        auto arrows = std::make_unique<Model3D>();
        for (const auto& [q, f] : plates)
            arrows->PushArrow(q, q + f * s, 0.06);
        AddModelUnlessEmpty(arrows.release(), m_meshMaterials[RigTranslucentMaterial], kRigPlots);
        // The label sits at 95 percent of the arrow's length, just short of the tip: on a 10 m
        // arrow that is 9.5 m from the chain plate.
        for (const auto& [q, f] : plates)
            CreateTextEntity(rigplot::StepLabel(f.norm(), true), font, colourRef(0.0f, 0.0f, 0.0f), kRigPlots,
                             Point3f(q * 0.05 + (q + f * s) * 0.95), Point2d(0, 0), 2.7f);
    }

    // The forces and spheres are sized by the mast's length: without one there is no
    // size to draw them at.
    if (mastLength > 0.0) {
        // This is the drawn length per unit of load, and the sphere sizes divide by it so that
        // they grow with the rig. A 20 m mast gives k = 0.1: a load of 10 is drawn 1 m long, a
        // force point's sphere gets size 0.01 / 0.1 = 0.1 and the centre of mass 0.15.
        const double k = 2.0 / mastLength;
        // Each arrow is an entity of its own because the colour is given per entity. The model is
        // released only once CreateEntityCol has succeeded; when it is empty or refused, the
        // unique_ptr deletes it.
        auto arrow = [&](const Point3d& from, const Point3d& to, float r, float g, float b) {
            auto m = std::make_unique<Model3D>();
            m->PushArrow(from, to, 0.04);
            if (!m->Vertices().empty() && CreateEntityCol(m.get(), m_materials[WhiteMaterial], kRigPlots, r, g, b))
                m.release();
        };
        ForEachDrawnExtForce(*beam, model, [&](const ExtForcePnt& f, const Node& n) {
            // The node's load is drawn from its starting position, not from the magnified place
            // the spars and cables use.
            const Point3d X = n.getPosition();
            const ExtForceColours colours = ExtForceColoursOf(f.attached);
            arrow(X, X + n.getLoad() * k, colours.nodeLoad.r, colours.nodeLoad.g, colours.nodeLoad.b);
            auto spheres = std::make_unique<Model3D>();
            for (const Point3d& p : {f.point0, f.point1})
                spheres->PushSphere(Point3f(p), static_cast<float>(0.01 / k), kSphereFacets, kSphereFacets, 1.0f);
            if (CreateEntityCol(spheres.get(), m_materials[WhiteMaterial], kRigPlots, 0.0f, 0.0f, 0.0f))
                spheres.release();
            const colourRef& force = colours.force;
            arrow(f.point0, f.point0 + f.force0 * k, force.r, force.g, force.b);
            // A moment about z is drawn as an arrow along z, and its sign decides whether the
            // arrow points up or down. A zero moment is skipped here, just as the key ignores it.
            if (f.moment0 != 0.0)
                arrow(f.point0, f.point0 + Point3d(0, 0, f.moment0 * k), kExtMoment.r, kExtMoment.g, kExtMoment.b);
            arrow(f.point1, f.point1 + f.force1 * k, force.r, force.g, force.b);
            if (f.moment1 != 0.0)
                arrow(f.point1, f.point1 + Point3d(0, 0, f.moment1 * k), kExtMoment.r, kExtMoment.g, kExtMoment.b);
        });
        auto centre = std::make_unique<Model3D>();
        centre->PushSphere(Point3f(beam->GetCenterOfMass()), static_cast<float>(0.015 / k), kSphereFacets,
                           kSphereFacets, 1.0f);
        AddModelUnlessEmpty(centre.release(), m_materials[BlackMaterial], kRigPlots);
    }
    // The axes go into the group cleared at the start, so they have to be drawn again on each
    // rebuild that gets this far.
    RedbuildAxes(kRigPlots);
}

// Repeats the choices of RebuildRigAnalysisDeformedRig without drawing: a first pass notes which
// kinds of element occur, then an entry is added for each kind found. Without results the key is
// empty, as is the picture.
std::vector<resultpicture::KeyEntry> QV3DSceneManagerMesh::DeformedRigKey(CBeamAnalysisNew& beam, bool showCompression)
{
    std::vector<resultpicture::KeyEntry> key;
    if (!beam.GetHasResults())
        return key;
    const rigplot::BeamLookup model(beam);
    bool spars = false, wires = false, slack = false, buckledWires = false, buckledSpars = false;
    for (const auto& [id, e] : beam.getElements().getElements()) {
        const Node* n1 = nullptr;
        const Node* n2 = nullptr;
        if (e.type == BeamElem::Attachment || !model.Nodes(e, n1, n2))
            continue;
        const bool buckled = n1->GetBuckled() || n2->GetBuckled();
        // The cases follow the drawing's priority: spars are split by buckling alone, and a cable
        // counts as slack only when neither end is buckled.
        if (e.type != BeamElem::Cable)
            (buckled ? buckledSpars : spars) = true;
        else if (buckled)
            buckledWires = true;
        else
            (showCompression && e.axialForce < 0.0 ? slack : wires) = true;
    }
    const GlobalSettings& settings = *GetGlobalSettings();
    if (spars)
        key.push_back({"spars", settings.Get3DSparsColour().GetRGB(), true});
    if (buckledSpars)
        key.push_back({"buckled spars", rigplot::kBuckledSpar.GetRGB(), true});
    if (wires)
        key.push_back({"wires", settings.Get3DWiresColour().GetRGB(), true});
    if (slack)
        key.push_back({"slack wires", rigplot::kSlackCable.GetRGB(), true});
    if (buckledWires)
        key.push_back({"wires with a buckled end", rigplot::kBuckledCable.GetRGB(), true});
    // The key gives the inverse of the arrow scale, so 0.002 m per newton reads as 500 N. No
    // decimals are needed as long as the scale is a round step below 1.
    if (const double s = ChainPlateArrowScale(beam); s > 0.0 && !beam.GetLoadCableChainPlates().empty())
        key.push_back({"loads on the chain plates, 1 m per " + platform::FixedText(1.0 / s, 0) + " N",
                       rigplot::kChainPlateLoad.GetRGB(), true});
    // Same condition as the drawing's: without a mast length neither the forces nor the centre of
    // mass appear.
    if (beam.GetMastLength() > 0.0) {
        // Index 1 stands for attached forces and index 0 for the others.
        bool attached[2] = {false, false};
        bool moments = false;
        ForEachDrawnExtForce(beam, model, [&](const ExtForcePnt& f, const Node&) {
            attached[f.attached ? 1 : 0] = true;
            moments = moments || f.moment0 != 0.0 || f.moment1 != 0.0;
        });
        for (const bool on : {true, false}) {
            if (!attached[on ? 1 : 0])
                continue;
            const ExtForceColours colours = ExtForceColoursOf(on);
            const std::string which = on ? " (attached)" : " (not attached)";
            key.push_back({"external forces' node loads" + which, colours.nodeLoad.GetRGB(), true});
            key.push_back({"external forces at their points" + which, colours.force.GetRGB(), true});
        }
        // The points' spheres are black for both kinds of force, so one entry covers them.
        if (attached[0] || attached[1])
            key.push_back({"external force points", RGB(0, 0, 0)});
        if (moments)
            key.push_back({"external moments about z", kExtMoment.GetRGB(), true});
        key.push_back({"centre of mass", RGB(0, 0, 0)});
    }
    // The axes' cross has no arrow heads: the key says which way each runs, in the rig's
    // frame.
    key.push_back({"axes through the origin, 1 m across: x aft, y to starboard, z up", RGB(0, 0, 0), true});
    return key;
}

void QV3DSceneManagerMesh::RebuildRigDisplacementsPlot(CBeamAnalysisNew* beam, double scale)
{
    // This empties the group shared with the deformed rig, so that drawing goes away even when
    // there is nothing to plot here.
    ClearRenderGroup(kRigPlots);
    if (!beam || !beam->GetHasResults())
        return;
    const rigplot::BeamLookup model(*beam);
    const auto& elements = beam->getElements().getElements();
    auto* list = new LineList3D;
    list->Begin(LineList3D::Lines, 0);

    // All lines go into one list, and each colour holds for the vertices after it: first the
    // undeformed elements, then the mast's turned sections, then the nodes' displacements.
    list->Color(colourRef(0.1f, 0.2f, 0.6f));
    for (const auto& [id, e] : elements) {
        Point3d a, b;
        if (model.Ends(e, a, b)) {
            list->Vertex3(a);
            list->Vertex3(b);
        }
    }

    list->Color(colourRef(0.0f, 0.0f, 1.0f));
    const int mastBase = beam->getNodes().GetKeyNodeID("MAST_BASE");
    // Draws the section at a node as two crossing lines, half-lengths u along x and v along y,
    // turned by the node's rotation. The rotation vector's direction is the axis and its length
    // the angle: (0, 0, 0.02) at scale 10 turns the cross 0.2 radians about z.
    auto cross = [&](const Node& n, const BeamElem& e) {
        Point3d u(e.sectionLong / 2, 0, 0);
        Point3d v(0, e.sectionTran / 2, 0);
        const Point3d t = n.getTheta();
        // A node without rotation has no axis to divide out, so its cross stays along x and y.
        if (const double angle = t.norm(); angle > 0.0) {
            u = u.rotateAbout(Point3d(), t / angle, angle * scale);
            v = v.rotateAbout(Point3d(), t / angle, angle * scale);
        }
        const Point3d X = n.getPosition();
        // Each half-length is laid off both ways, so a sectionLong of 0.2 gives a line from -0.1
        // to +0.1 about the node.
        for (const Point3d& w : {u, v}) {
            list->Vertex3(X + w);
            list->Vertex3(X - w);
        }
    };
    for (const auto& [id, e] : elements) {
        const Node* n1 = nullptr;
        const Node* n2 = nullptr;
        if (e.type != BeamElem::MastSegment || !model.Nodes(e, n1, n2))
            continue;
        // Each segment draws its second node, and its first only at the mast base. In a chain of
        // segments running up from the base every node thus gets one cross, not two where segments
        // meet.
        cross(*n2, e);
        if (n1->getNodeID() == mastBase)
            cross(*n1, e);
    }

    list->Color(colourRef(0.45f, 0.1f, 0.15f));
    // The displacement leaves out any buckling mode, unlike the deformed rig, and is magnified
    // from the node's starting position.
    for (const Node& n : beam->getNodes().getNodes()) {
        list->Vertex3(n.getPosition());
        list->Vertex3(n.getPosition() + (n.getFinalPos() - n.getPosition()) * scale);
    }
    AddLinesUnlessEmpty(list, AnalysisLineStyle(rigplot::kWhite), kRigPlots);
    RedbuildAxes(kRigPlots);
}
