// The rig beam analysis's input in the analysis scene: the spars at their section sizes,
// the loads applied at the nodes, the supports, each mast's step, jack and collar
// settings, the tuning of the cables, and the structure's elements coloured by kind;
// with the arrows, section kinds and axis cross the result plots share.
#include "analysis/display/QV3DSceneManagerMesh.h"

#include "analysis/display/detail/RigPlotParts.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "geometry/GeomUtil.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "rig/CRigData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>

namespace {

// An arrow shorter than this (metres) says nothing at the scale of a rig.
constexpr double kShortestArrow = 0.02;
// Support pipes are this fraction of the mast's length across.
constexpr double kSupportDivisor = 120.0;
// The tuning circle: 95 steps round, every other one drawn.
constexpr int kTuningCircleSteps = 95;

} // namespace

// Both rig plots pass this number to PushSectionPipeRod as the last argument, so a kind of spar
// has the same section form in each. Kinds not listed get 0; the structure plot reaches that case
// because it also draws cables and attachments.
OvalElement QV3DSceneManagerMesh::GetBeamElemOval(BeamElem::Type type)
{
    switch (type) {
    case BeamElem::MastSegment: return 1;
    case BeamElem::Crane:
    case BeamElem::Boom: return 4;
    case BeamElem::Spreader:
    case BeamElem::Diamond: return 2;
    case BeamElem::Gaff:
    case BeamElem::JackYard:
    case BeamElem::TopsailYard: return 5;
    case BeamElem::Jumper: return 3;
    default: return 0;
    }
}

// The tip function gives the end point of a node's arrow, so one routine serves different loads.
// The arrows share one model and one colour, and a node whose tip lies within kShortestArrow of it
// is left out.
void QV3DSceneManagerMesh::DrawNodeArrows(std::vector<Node>& nodes, QV3DSceneNodeHandle node, float size, float r,
                                          float g, float b, std::function<Point3d(Node&)> tip)
{
    auto model = std::make_unique<Model3D>();
    for (Node& n : nodes) {
        const Point3d to = tip(n);
        if ((to - n.getPosition()).norm() > kShortestArrow)
            model->PushArrow(n.getPosition(), to, 2.0 * size);
    }
    // Ownership passes on only when the entity was created. On failure, or with no arrows, the
    // unique_ptr still holds the model and frees it.
    if (!model->Vertices().empty() && CreateEntityCol(model.get(), m_materials[WhiteMaterial], node, r, g, b))
        model.release();
}

void QV3DSceneManagerMesh::RedbuildAxes(QV3DSceneNodeHandle node)
{
    auto* list = new LineList3D;
    list->Begin(LineList3D::Lines, 6);
    list->Color(colourRef(0.0f, 0.0f, 0.0f));
    // Each axis runs from -0.5 to +0.5 through the origin: three lines of two vertices, the 6
    // announced to Begin.
    for (const Point3d& axis : {Point3d(0.5, 0, 0), Point3d(0, 0.5, 0), Point3d(0, 0, 0.5)}) {
        list->Vertex3(axis);
        list->Vertex3(-axis);
    }
    AddLinesUnlessEmpty(list, AnalysisLineStyle(rigplot::kWhite), node);
}

// Replaces the content of the rig plot group with the analysis's input. The group is cleared
// before the beam is checked, so a null or empty beam leaves an empty plot and not the previous
// one.
void QV3DSceneManagerMesh::RebuildRigAnalysisSettingsPlot(CBeamAnalysisNew* beam, unsigned int font)
{
    ClearRenderGroup(kRigPlots);
    if (!beam || beam->getNodes().getNodes().empty())
        return;
    const rigplot::BeamLookup model(*beam);
    auto text = [&](const std::string& s, const Point3d& at) {
        CreateTextEntity(s, font, colourRef(0.0f, 0.0f, 0.0f), kRigPlots, Point3f(at), Point2d(0, 0), 2.7f);
    };

    auto spars = std::make_unique<Model3D>();
    for (const auto& [id, e] : beam->getElements().getElements()) {
        Point3d a, b;
        // Cables are drawn as plain lines further down and attachments are not drawn in this plot.
        // An element whose ends can't be found is skipped, since a and b would hold no position.
        if (e.type == BeamElem::Attachment || e.type == BeamElem::Cable || !model.Ends(e, a, b))
            continue;
        const rigplot::Section s = rigplot::SectionOf(e);
        spars->PushSectionPipeRod(a, b, s.length, s.width, e.maxWidthPosition, GetBeamElemOval(e.type));
    }
    spars->AddBackFacingSurface();
    AddModelUnlessEmpty(spars.release(), m_meshMaterials[RigSparsWireframeMaterial], kRigPlots);

    std::vector<Node>& nodes = beam->getNodes().getNodes();
    double maxLoad = 0.0;
    for (const Node& n : nodes)
        maxLoad = std::max(maxLoad, n.getLoad().norm());
    // With no load anywhere there is nothing to scale the arrows by, and none to draw.
    if (maxLoad > 0.0) {
        // One scale serves all four kinds of load, so their arrows can be compared. A load equal
        // to maxLoad gets an arrow as long as the mast: with a mast of 20 and a maxLoad of 10000
        // the scale is 0.002, and a load of 5000 draws 10.
        const double scale = beam->GetMastLength() / maxLoad;
        struct LoadArrows {
            Point3d (Node::*load)() const;
            float size;
            float r, g, b;
        };
        for (const LoadArrows& l : {LoadArrows{&Node::GetSailLoad, 0.025f, 0.3f, 0.3f, 0.8f},
                                    LoadArrows{&Node::GetExternalLoad, 0.025f, 0.3f, 0.3f, 0.3f},
                                    LoadArrows{&Node::GetWeightLoad, 0.025f, 0.9f, 0.4f, 0.3f},
                                    LoadArrows{&Node::GetDragLoad, 0.005f, 0.44f, 0.2f, 0.0f}})
            DrawNodeArrows(nodes, kRigPlots, l.size, l.r, l.g, l.b,
                           [&](Node& n) { return n.getPosition() + (n.*l.load)() * scale; });
    }

    // Two models, because fittings and markers use different materials. Both are filled across all
    // the masts and added once after the loop.
    auto fittings = std::make_unique<Model3D>();
    auto markers = std::make_unique<Model3D>();
    // For a mast of 24 d is 0.2, so a support is a disc 0.2 across that reaches 0.02 above and
    // below its node.
    const double d = beam->GetMastLength() / kSupportDivisor;
    for (const Node& n : nodes)
        if (n.getIsSupported())
            fittings->PushOvalPipe(n.getPosition() - Point3d(0, 0, d / 10), n.getPosition() + Point3d(0, 0, d / 10),
                                   Point2d(d, d), 0);

    CRigData* rig = beam->GetRig();
    for (int k = 0; k < beam->GetNumMasts(); ++k) {
        const CBeamAnalysisMastData& data = beam->GetMastData(k);
        const int m = data.GetMastIndex();
        Node base;
        // Without a base node there is no place to draw at, so the whole mast is passed over, its
        // collar included.
        if (!beam->getNodes().GetKeyNode(CBeamAnalysisBase::GetNodeNameMastBase(m), base))
            continue;
        double L = rig ? GeomUtil::ToMeters(rig->GetMastSectionLongAt(m, 0)) : 0.0;
        double T = rig ? GeomUtil::ToMeters(rig->GetMastSectionTranAt(m, 0)) : 0.0;
        double offset = 0.0;
        const std::vector<int> mastElements =
            beam->getElements().GetKeyElemPolyline(CBeamAnalysisBase::GetMastNodeName(m));
        BeamElem first;
        // The rig's section is the fallback. When the mast has elements, the first one's section
        // replaces it, so the step is drawn to the size used in the analysis.
        if (!mastElements.empty() && beam->getElements().getElement(mastElements.front(), first)) {
            L = first.sectionLong;
            T = first.sectionTran;
            // Shifts the step blocks along x for a section whose widest point is not at half its
            // length: L = 0.2 with a position of 0.4 gives 0.1 - 0.08 = 0.02, and a position of
            // 0.5 gives no shift.
            offset = L * 0.5 - L * first.maxWidthPosition;
        }
        const Point3d P = base.getPosition();
        // a is the thickness of the blocks and arrows, b their height or length. Both follow the
        // section: T = 0.1 and L = 0.2 give a = 0.02 and b = 0.3.
        const double a = 0.2 * T;
        const double b = 1.5 * L;
        const Point3i c = data.GetMastStepConstraints();
        // Two blocks flank the mast in y. Half the section plus half a block, 0.05 + 0.01 in the
        // example, puts their inner faces against its sides.
        if (c.z == 1)
            for (double side : {1.0, -1.0})
                fittings->PushCubiod(Point3d(P.x + offset, P.y + side * (T / 2 + a / 2), P.z + L / 2), L, a, b);
        // These two stand before and behind the mast in x. Their width of 2a + T, 0.14 in the
        // example, also covers the ends of the side blocks.
        if (c.y == 1)
            for (double side : {1.0, -1.0})
                fittings->PushCubiod(Point3d(P.x + offset + side * (L / 2 + a / 2), P.y, P.z + L / 2), a, 2 * a + T,
                                     b);
        // The sign of v picks the arrow's direction, while its length is b whatever the amount;
        // the amount is in the label. The tip is returned so that the label can be placed there.
        auto signedArrow = [&](const Point3d& from, const Point3d& direction, double v) {
            const Point3d tip = from + direction * (v > 0.0 ? b : -b);
            markers->PushArrow(from, tip, a);
            return tip;
        };
        if (const double v = data.GetDispFoot(); std::fabs(v) > 0.0)
            text(rigplot::StepLabel(v, data.GetFootIsForce()), signedArrow(P, Point3d(1, 0, 0), v));
        if (const double v = data.GetDispJack(); std::fabs(v) > 0.0)
            text(rigplot::StepLabel(v, data.GetJackIsForce()), signedArrow(P, Point3d(0, 0, 1), v));
        Node collar;
        // The collar's key goes by the entry's place in the list, the base's by the mast.
        if (data.GetUseCollarConstraint() &&
            beam->getNodes().GetKeyNode(CBeamAnalysisBase::GetNodeNameMastCollar(k), collar)) {
            const Point3d C = collar.getPosition();
            const double v = data.GetDispCollar();
            // A collar in use with no displacement still holds the mast, so it is shown as a short
            // ring. The exact comparison with zero is enough, as any other value has a direction
            // to draw.
            if (v == 0.0)
                markers->PushOvalPipe(C, C + Point3d(0, 0, a), Point2d(L / 2, T / 2), 0);
            else
                text(rigplot::StepLabel(v, false), signedArrow(C, Point3d(1, 0, 0), v));
        }
    }
    AddModelUnlessEmpty(fittings.release(), m_meshMaterials[RigFittingsMaterial], kRigPlots);
    AddModelUnlessEmpty(markers.release(), m_meshMaterials[RigMarkersMaterial], kRigPlots);

    const colourRef wires = GetGlobalSettings()->Get3DWiresColour();
    auto* cables = new LineList3D;
    cables->Begin(LineList3D::Lines, 0);
    cables->Color(wires);
    for (const auto& [id, e] : beam->getElements().getElements()) {
        Point3d a, b;
        if (e.type == BeamElem::Cable && model.Ends(e, a, b)) {
            cables->Vertex3(a);
            cables->Vertex3(b);
        }
    }
    AddLinesUnlessEmpty(cables, AnalysisLineStyle(rigplot::kWhite), kRigPlots);

    auto tuningArrows = std::make_unique<Model3D>();
    auto* circles = new LineList3D;
    circles->Begin(LineList3D::Lines, 0);
    circles->Color(colourRef(1.0f, 0.0f, 0.0f));
    const RigCables enabled = beam->getRigCables().GetRigCablesEnabled(false);
    for (const RigCable& cable : enabled.getRigCables()) {
        // The length's model units are truncated before the conversion, as the tuning
        // from a load was always computed.
        const double length = GeomUtil::ToMeters(static_cast<int>(std::trunc(cable.GetLength())));
        const CableProperties& p = cable.getCableProperties();
        // Tuning may be given as a length or as a load. A load is turned into a length using the
        // cable's own length, so the sign test and the label below work on metres in both cases.
        const double tuning = p.TuningUseLoad() ? p.GetTuningLengthFromLoad(length) : p.GetTuningLength().value;
        if (std::fabs(tuning) == 0.0)
            continue;
        const double r = length / 14.0;
        const Point3d A = GeomUtil::ToMeters(cable.getEndPoint0());
        const Point3d B = GeomUtil::ToMeters(cable.getEndPoint1());
        const Point3d mid = (A + B) / 2.0;
        const Point3d a = GeomUtil::PointOnVectorLen(A, mid, r);
        const Point3d b = GeomUtil::PointOnVectorLen(B, mid, r);
        const double size = 5.0 * p.GetDiameter().value;
        // Shortened: the marks point in to the middle.
        if (tuning > 0.0) {
            tuningArrows->PushArrow(a, mid, size);
            tuningArrows->PushArrow(b, mid, size);
        } else {
            // Zero was skipped above, so the tuning is negative here and the marks point outwards
            // from the middle.
            tuningArrows->PushArrow(mid, a, size);
            tuningArrows->PushArrow(mid, b, size);
        }
        // The circle lies in the x-z plane around the middle of the cable, with a radius of a
        // fourteenth of its length: 1 for a cable of 14.
        auto onCircle = [&](int i) {
            const float theta = static_cast<float>(modelunits::kTwoPi) * static_cast<float>(i) /
                                static_cast<float>(kTuningCircleSteps);
            return mid + Point3d(r * std::sin(theta), 0.0, r * std::cos(theta));
        };
        // j takes the even values 0 to 94, which gives 48 dashes, each drawn back to the step
        // before. The first one goes to step -1, the same point as step 94, so two dashes meet
        // there because the number of steps is odd.
        for (int j = 0; j < kTuningCircleSteps; j += 2) {
            circles->Vertex3(onCircle(j));
            circles->Vertex3(onCircle(j - 1));
        }
        CString label;
        // Metres become millimetres with four significant digits: 0.0123456 is shown as 12.35mm.
        label.Format("%.4gmm", tuning * 1000.0);
        text(label.GetString(), GeomUtil::ToMeters(cable.GetCentreOfMass()));
    }
    AddModelUnlessEmpty(tuningArrows.release(), m_meshMaterials[RigMarkersMaterial], kRigPlots);
    AddLinesUnlessEmpty(circles, AnalysisLineStyle(rigplot::kWhite), kRigPlots);
}

// Uses the same group as the settings plot, so showing one removes the other.
void QV3DSceneManagerMesh::RebuildRigStructurePlot(CBeamAnalysisNew* beam)
{
    ClearRenderGroup(kRigPlots);
    if (!beam || beam->getNodes().getNodes().empty())
        return;
    const rigplot::BeamLookup model(*beam);
    // Links that are neither plain beams nor attachments are the cables' links: they
    // take the wires' colour, as the cables do everywhere else.
    const colourRef wires = GetGlobalSettings()->Get3DWiresColour();
    for (const auto& [id, e] : beam->getElements().getElements()) {
        Point3d a, b;
        if (!model.Ends(e, a, b))
            continue;
        const double preload = e.GetPreLoad(beam->GetElementLength(e));
        // The radius of a circle with the element's area, whatever its real section: an area of
        // 0.000314 gives about 0.01, and the rod is drawn 0.02 across.
        const double radius = std::sqrt(e.GetArea() / modelunits::kPi);
        colourRef colour = wires;
        // The order of the tests counts. A preloaded element of solver kind 0 must be caught here,
        // or the next branch would paint it black like the ones without preload.
        if (e.type == BeamElem::Attachment || (e.solverKind == 0 && preload > 0.0))
            colour = colourRef(1.0f, 0.0f, 0.0f);
        else if (e.solverKind == 0)
            colour = colourRef(0.0f, 0.0f, 0.0f);
        else if (e.solverKind == 1)
            colour = colourRef(0.0f, 1.0f, 0.0f);
        // One model per element, because CreateEntityCol takes a single colour for the whole
        // entity.
        auto rod = std::make_unique<Model3D>();
        rod->PushSectionPipeRod(a, b, 2.0 * radius, 2.0 * radius, 0.5, GetBeamElemOval(e.type));
        rod->AddBackFacingSurface();
        if (!rod->Vertices().empty() &&
            CreateEntityCol(rod.get(), m_meshMaterials[StructureWireframeMaterial], kRigPlots, colour.r, colour.g,
                            colour.b))
            rod.release();
    }

    auto* supports = new LineList3D;
    supports->Begin(LineList3D::Lines, 0);
    auto* loads = new LineList3D;
    loads->Begin(LineList3D::Lines, 0);
    loads->Color(colourRef(0.7f, 0.3f, 0.5f));
    for (const Node& n : beam->getNodes().getNodes()) {
        // The colour is set again for each node, as it applies to the vertices that follow.
        // Supported nodes get a red upright mark and the others a green one, each 0.03 high.
        supports->Color(n.getIsSupported() ? colourRef(1.0f, 0.0f, 0.0f) : colourRef(0.0f, 1.0f, 0.0f));
        supports->Vertex3(n.getPosition() + Point3d(0, 0, 0.015));
        supports->Vertex3(n.getPosition() - Point3d(0, 0, 0.015));
        loads->Vertex3(n.getPosition());
        loads->Vertex3(n.getPosition() + n.getLoad() * 0.005);
    }
    QV3DLinesStyle supportStyle = LineStyle(rigplot::kWhite, 5.0f, -0.0005f);
    // The marks sit inside the rods that meet at the node and would be hidden by them with the
    // depth test on.
    supportStyle.noDepthTest = true;
    AddLinesUnlessEmpty(supports, supportStyle, kRigPlots);
    AddLinesUnlessEmpty(loads, AnalysisLineStyle(rigplot::kWhite), kRigPlots);
}
