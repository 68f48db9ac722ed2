// The rig beam analysis's results in the analysis scene: the deformed rig with its
// buckled parts and compressed cables, the chain-plate loads, the external forces and
// the centre of mass, and the displacement plot of the masts' turned sections.
#include "analysis/display/QV3DSceneManagerMesh.h"

#include "analysis/display/detail/RigPlotParts.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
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
    if (mode > 0)
        end = end + n.GetBucklingVec(mode);
    if (scale != 1.0)
        end = n.getPosition() + (end - n.getPosition()) * scale;
    return end;
}

// The largest support or chain-plate load the chain-plate arrows are scaled to.
double LargestChainPlateLoad(CBeamAnalysisNew& beam)
{
    double largest = 0.0;
    for (int k = 0; k < beam.GetNumMasts(); ++k)
        largest = std::max(largest, beam.GetLoadBase(beam.GetMastData(k).GetMastIndex()).norm());
    for (const RigCable& c : beam.getRigCables().getRigCables(RigCable::BackStay))
        largest = std::max(largest, beam.GetCableTension(c).norm());
    for (const Point3d& f :
         {beam.GetLoadForestayChainPlate(), beam.GetPortShroudBaseLoad(), beam.GetStarboardShroudBaseLoad()})
        largest = std::max(largest, f.norm());
    return largest;
}

} // namespace

void QV3DSceneManagerMesh::RebuildRigAnalysisDeformedRig(CBeamAnalysisNew* beam, double scale, bool showCompression,
                                                         unsigned int font)
{
    ClearRenderGroup(kRigPlots);
    if (!beam || !beam->GetHasResults())
        return;
    const int mode = beam->GetBucklingResultsIndex();
    const double mastLength = beam->GetMastLength();
    const rigplot::BeamLookup model(*beam);

    if (!beam->getNodes().getNodes().empty()) {
        auto spars = std::make_unique<Model3D>();
        auto buckled = std::make_unique<Model3D>();
        const colourRef wires = GetGlobalSettings()->Get3DWiresColour();
        auto* cables = new LineList3D;
        cables->Begin(LineList3D::Lines, 0);
        cables->Color(wires);
        for (const auto& [id, e] : beam->getElements().getElements()) {
            const Node* n1 = nullptr;
            const Node* n2 = nullptr;
            if (e.type == BeamElem::Attachment || !model.Nodes(e, n1, n2))
                continue;
            const Point3d e1 = DrawnEnd(*n1, mode, scale);
            const Point3d e2 = DrawnEnd(*n2, mode, scale);
            const bool anyBuckled = n1->GetBuckled() || n2->GetBuckled();
            if (e.type == BeamElem::Cable) {
                if (anyBuckled)
                    cables->Color(colourRef(1.0f, 0.24f, 0.6f));
                else if (showCompression && e.axialForce < 0.0)
                    cables->Color(colourRef(1.0f, 0.0f, 0.0f));
                else
                    cables->Color(wires);
                cables->Vertex3(e1);
                cables->Vertex3(e2);
            } else {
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
    if (const double largest = LargestChainPlateLoad(*beam); largest > 0.0) {
        const double s = mastLength / largest;
        auto arrows = std::make_unique<Model3D>();
        for (const auto& [q, f] : plates)
            arrows->PushArrow(q, q + f * s, 0.06);
        AddModelUnlessEmpty(arrows.release(), m_meshMaterials[RigTranslucentMaterial], kRigPlots);
        for (const auto& [q, f] : plates)
            CreateTextEntity(rigplot::StepLabel(f.norm(), true), font, colourRef(0.0f, 0.0f, 0.0f), kRigPlots,
                             Point3f(q * 0.05 + (q + f * s) * 0.95), Point2d(0, 0), 2.7f);
    }

    // The forces and spheres are sized by the mast's length: without one there is no
    // size to draw them at.
    if (mastLength > 0.0) {
        const double k = 2.0 / mastLength;
        auto arrow = [&](const Point3d& from, const Point3d& to, float r, float g, float b) {
            auto m = std::make_unique<Model3D>();
            m->PushArrow(from, to, 0.04);
            if (!m->Vertices().empty() && CreateEntityCol(m.get(), m_materials[WhiteMaterial], kRigPlots, r, g, b))
                m.release();
        };
        for (int mast = 0; mast < beam->GetNumMasts(); ++mast)
            for (const ExtForcePnt& f : beam->GetMastData(mast).GetExtForces()) {
                const Node* n = model.Find(f.nodeId);
                if (!n || f.point0 == Point3d())
                    continue;
                const Point3d X = n->getPosition();
                const float hot = f.attached ? 0.1f : 0.7f;
                const float cold = f.attached ? 0.7f : 0.1f;
                arrow(X, X + n->getLoad() * k, hot, cold, 0.2f);
                auto spheres = std::make_unique<Model3D>();
                for (const Point3d& p : {f.point0, f.point1})
                    spheres->PushSphere(Point3f(p), static_cast<float>(0.01 / k), kSphereFacets, kSphereFacets,
                                        1.0f);
                if (CreateEntityCol(spheres.get(), m_materials[WhiteMaterial], kRigPlots, 0.0f, 0.0f, 0.0f))
                    spheres.release();
                const float force = f.attached ? 0.5f : 0.0f;
                const float against = f.attached ? 0.0f : 0.5f;
                arrow(f.point0, f.point0 + f.force0 * k, against, force, 0.0f);
                if (f.moment0 != 0.0)
                    arrow(f.point0, f.point0 + Point3d(0, 0, f.moment0 * k), 0.0f, 0.0f, 0.5f);
                arrow(f.point1, f.point1 + f.force1 * k, against, force, 0.0f);
                if (f.moment1 != 0.0)
                    arrow(f.point1, f.point1 + Point3d(0, 0, f.moment1 * k), 0.0f, 0.0f, 0.5f);
            }
        auto centre = std::make_unique<Model3D>();
        centre->PushSphere(Point3f(beam->GetCenterOfMass()), static_cast<float>(0.015 / k), kSphereFacets,
                           kSphereFacets, 1.0f);
        AddModelUnlessEmpty(centre.release(), m_materials[BlackMaterial], kRigPlots);
    }
    RedbuildAxes(kRigPlots);
}

void QV3DSceneManagerMesh::RebuildRigDisplacementsPlot(CBeamAnalysisNew* beam, double scale)
{
    ClearRenderGroup(kRigPlots);
    if (!beam || !beam->GetHasResults())
        return;
    const rigplot::BeamLookup model(*beam);
    const auto& elements = beam->getElements().getElements();
    auto* list = new LineList3D;
    list->Begin(LineList3D::Lines, 0);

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
    auto cross = [&](const Node& n, const BeamElem& e) {
        Point3d u(e.sectionLong / 2, 0, 0);
        Point3d v(0, e.sectionTran / 2, 0);
        const Point3d t = n.getTheta();
        if (const double angle = t.norm(); angle > 0.0) {
            u = u.rotateAbout(Point3d(), t / angle, angle * scale);
            v = v.rotateAbout(Point3d(), t / angle, angle * scale);
        }
        const Point3d X = n.getPosition();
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
        cross(*n2, e);
        if (n1->getNodeID() == mastBase)
            cross(*n1, e);
    }

    list->Color(colourRef(0.45f, 0.1f, 0.15f));
    for (const Node& n : beam->getNodes().getNodes()) {
        list->Vertex3(n.getPosition());
        list->Vertex3(n.getPosition() + (n.getFinalPos() - n.getPosition()) * scale);
    }
    AddLinesUnlessEmpty(list, AnalysisLineStyle(rigplot::kWhite), kRigPlots);
    RedbuildAxes(kRigPlots);
}
