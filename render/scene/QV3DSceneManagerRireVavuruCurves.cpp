// The design scene's lines on and about a sail: fibre paths, design sections, chords,
// verticals and patch control nets, geodesics and girths, the flying-sail curves and
// analysis-mesh edges, and the centres of effort of several sails.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/curves/SailSurface.h"
#include "molds/CM2Mesh.h"
#include "molds/CSailMold.h"
#include "molds/CVSPanelSailMold.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

// Parameter step for the curves drawn through SampleCurve. At 0.05 a curve from 0 to 1 yields 21
// points and so 20 straight segments; halving the step would double the segments of the sections,
// verticals and predictions alike.
constexpr double kCurveStep = 0.05;
constexpr float kFiberLineWidth = 0.7f;
// Scales a fibre diameter in metres to model units, so 0.0005 m becomes a tube size of 50.
constexpr double kRireVavuruCurveMetresToModel = 100000.0;

// A float holds whole numbers exactly only up to 16,777,216, which is about 167 m at 100000 units
// per metre; larger coordinates get rounded here.
Point3f ToFloat(const Point3i& p)
{
    return Point3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// The curve's segments at the sampling step as end-point pairs.
void SampleCurve(BezierCurve& curve, std::vector<Point3f>& out)
{
    // The point count must agree with what Evaluate returns for the same step, because the loop
    // below reads points 0 to m - 1. With 0.05 this is 20 + 1 = 21.
    const int m = static_cast<int>(1.0 / kCurveStep + 1.0);
    // Evaluate hands over an array that this function owns; the unique_ptr releases it with
    // delete[].
    const std::unique_ptr<Point3i[]> points(curve.Evaluate(0.0, 1.0, kCurveStep));
    out.reserve(out.size() + 2 * static_cast<std::size_t>(m));
    // Inner points are pushed twice, once as the end of a segment and once as the start of the
    // next. 21 points give 20 pairs, or 40 entries, and separate curves can share one vector
    // without a line joining them.
    for (int k = 0; k + 1 < m; ++k) {
        out.push_back(ToFloat(points[k]));
        out.push_back(ToFloat(points[k + 1]));
    }
}

// The style comes in by value, so a stored line style passed here keeps its own colour. Only the
// four colour components change; the width and depth bias carry over.
QV3DLinesStyle WithColour(QV3DLinesStyle style, const colourRef& colour)
{
    style.colour[0] = colour.r;
    style.colour[1] = colour.g;
    style.colour[2] = colour.b;
    style.colour[3] = colour.a;
    return style;
}

// The design section's two halves, each rebuilt first when out of date.
void SampleSection(CSailSection& section, std::vector<Point3f>& out)
{
    // The curves are read right after this test, so a section edited since its last rebuild would
    // otherwise be drawn in its old shape.
    if (section.IsDirty())
        section.rebuild_bezier();
    SampleCurve(*section.GetBezierCurve(0), out);
    SampleCurve(*section.GetBezierCurve(1), out);
}

// Joins the two ends of the section: the first control point of the first half and the last of the
// second. A cubic Bezier passes through its end control points, so the chord meets the curves that
// SampleSection draws.
void AddChord(CSailSection& section, std::vector<Point3f>& out)
{
    if (section.IsDirty())
        section.rebuild_bezier();
    out.push_back(ToFloat(section.GetBezierCurve(0)->GetControlPoint(0)));
    out.push_back(ToFloat(section.GetBezierCurve(1)->GetControlPoint(3)));
}

// Works for the luff, leech and maximum-depth chains alike, needing only a GetCurve() that can be
// iterated. A null piece is skipped and leaves a gap, since no segment bridges two pieces.
template <typename Chain>
void SampleChain(Chain& chain, std::vector<Point3f>& out)
{
    for (BezierCurve* piece : chain.GetCurve())
        if (piece)
            SampleCurve(*piece, out);
}

// The format must hold exactly three floating-point conversions, filled with the offset from
// reference to centre in the user's units. The offset passes through whole model units first, and
// text beyond 127 characters is cut off.
std::string CoELabel(const char* format, const Point3d& centre, const Point3d& reference)
{
    const Point3d ui = GetGlobalSettings()->ToUiUnits(Point3i(centre - reference));
    char text[128];
    std::snprintf(text, sizeof text, format, ui.x, ui.y, ui.z);
    return text;
}

} // namespace

void QV3DSceneManagerRireVavuru::RebuildElementsFibers(CBasicSail* sail, int sailId)
{
    const QV3DSceneNodeHandle node{23, sailId};
    // Cleared ahead of the early return, so a sail that has lost its layout or mould also loses
    // its old fibre lines.
    ClearRenderGroup(node);
    CSailFiberLayout* layout = sail->GetFiberLayout();
    if (!layout || !layout->GetMold())
        return;
    // On a panel mould the paths are shown mapped onto its panels, which are
    // developed afresh first; the material views then take every shown bundle, so
    // that one without ShowAll appears in its material colours and its group colour.
    CVSPanelSailMold* panelMold = nullptr;
    // The type test is what makes the static_cast below valid. A null panelMold afterwards means
    // an ordinary mould and selects the other path calls throughout.
    if (layout->GetMold()->GetMoldType() == CSailMold::mold_panel) {
        panelMold = static_cast<CVSPanelSailMold*>(layout->GetMold());
        panelMold->MakeMoldPanels();
    }
    // Take bundle A shown with ShowAll, B shown without it and C hidden. On an ordinary mould A
    // passes here and B is left to the group loop at the end. On a panel mould A and B both pass,
    // and B is drawn again in its group colour.
    const auto inMaterialViews = [panelMold](const CSailFiberBundle* b) {
        return b && b->Show() && (panelMold || b->ShowAll());
    };
    GlobalSettings& settings = *GetGlobalSettings();
    // The set gives one pass per material, however many bundles use it.
    std::set<int> ids;
    layout->GetMaterialIDSet(ids);
    const bool tubes = settings.GetFiberShowDiameter();
    for (int id : ids) {
        const FiberMaterial* material = settings.GetFiberMaterialLib().Find(id);
        // A material number absent from the library has no colour or diameter to draw with, so its
        // fibres are left out of the material views.
        if (!material)
            continue;
        if (tubes) {
            const double size = material->GetDiameter() * kRireVavuruCurveMetresToModel;
            // All bundles of one material go into a single model, giving one entity per material.
            auto* model = new Model3D;
            for (int i = 0; i < layout->GetNumFibers(); ++i) {
                CSailFiberBundle* bundle = layout->GetFiberAt(i);
                if (!inMaterialViews(bundle))
                    continue;
                if (panelMold)
                    bundle->GetSurfacePointsGeom3d(*model, panelMold, bundle->GetSystem(), id, size);
                else
                    bundle->GetPathLineSegmentsGeom3DAll(*model, id, false, size);
            }
            // Stays null both when no bundle produced a face and when the entity is refused. In
            // either case the model still belongs to this function and is deleted below; otherwise
            // the entity has it.
            QV3DModelEntity* entity = nullptr;
            if (!model->Faces().empty())
                entity = CreateEntity(model, m_materials[WhiteMaterial], node, nullptr, 0, -1);
            if (!entity) {
                delete model;
                continue;
            }
            // The tubes share the white material and get their fibre colour from the entity, so no
            // material has to be made per fibre type. The fourth colour component is left as the
            // entity was created.
            const colourRef colour = material->GetColour();
            entity->m_colour[0] = colour.r;
            entity->m_colour[1] = colour.g;
            entity->m_colour[2] = colour.b;
        } else {
            auto* lines = new LineList3D;
            for (int i = 0; i < layout->GetNumFibers(); ++i) {
                CSailFiberBundle* bundle = layout->GetFiberAt(i);
                if (!inMaterialViews(bundle))
                    continue;
                if (panelMold)
                    bundle->GetSurfacePoints3d(*lines, panelMold, bundle->GetSystem(), id);
                else
                    bundle->GetPathLineSegments3DAll(*lines, id, false);
            }
            const colourRef colour = material->GetColour();
            // The order of the test matters: a list too short for one segment is never offered to
            // the scene, and a refused one falls through to the same delete. After success the
            // list must not be touched here.
            if (lines->GetData().size() < 2 ||
                !CreateLineListEntity(lines, LineStyle(colour.r, colour.g, colour.b, kFiberLineWidth), node))
                delete lines;
        }
    }
    // Second pass, one line entity per bundle, for shown bundles without ShowAll. It draws lines
    // even when the setting asks for tubes, and in the colour of the bundle's group instead of its
    // material.
    for (int i = 0; i < layout->GetNumFibers(); ++i) {
        CSailFiberBundle* bundle = layout->GetFiberAt(i);
        if (!bundle || !bundle->Show() || bundle->ShowAll())
            continue;
        auto* lines = new LineList3D;
        if (panelMold)
            bundle->GetSurfacePoints3d(*lines, panelMold, bundle->GetSystem(), -1);
        else
            bundle->GetPathLineSegments3D(*lines, false);
        const colourRef& colour = bundle->GetGroupCol();
        if (lines->GetData().size() < 2 ||
            !CreateLineListEntity(lines, LineStyle(colour.r, colour.g, colour.b, kFiberLineWidth), node))
            delete lines;
    }
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailGeodesics(CBasicSail* sail, int sailId)
{
    const QV3DSceneNodeHandle node{26, sailId};
    ClearRenderGroup(node);
    CSailMeasure& measure = sail->GetMeasure();
    const colourRef green(0.0f, 1.0f, 0.0f), blue(0.0f, 0.0f, 1.0f), yellow(1.0f, 1.0f, 0.0f);
    const colourRef black(0.0f, 0.0f, 0.0f), red(1.0f, 0.0f, 0.0f);
    // AddLinesUnlessEmpty takes over the list or frees it when empty, so the lists below need no
    // delete and must not be used after being shown.
    auto show = [&](LineList3D* lines, const colourRef& colour) {
        AddLinesUnlessEmpty(lines, LineStyle(colour.r, colour.g, colour.b, 1.0f), node);
    };
    // Leech and luff geodesics use the same green, blue and yellow for their three lists; the
    // girths use black for the first and red for the other two. New lists are needed each time
    // round because the previous three have been given away.
    for (int source = 0; source < 3; ++source) {
        auto* l1 = new LineList3D;
        auto* l2 = new LineList3D;
        auto* l3 = new LineList3D;
        if (source == 0)
            measure.GetLeechGeodesic3D(*l1, *l2, *l3);
        else if (source == 1)
            measure.GetLuffGeodesic3D(*l1, *l2, *l3);
        else
            measure.GetGirths3D(true, *l1, *l2, *l3);
        const bool girths = source == 2;
        show(l1, girths ? black : green);
        show(l2, girths ? red : blue);
        show(l3, girths ? red : yellow);
    }
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailTangents(CBasicSail* sail, int sailId)
{
    const QV3DSceneNodeHandle node{25, sailId};
    ClearRenderGroup(node);
    SailSurface& surface = sail->GetSurface(0);
    auto* lines = new LineList3D;
    // The surface hands its patches out last first.
    std::vector<const CubicBezierPatch*> patches(surface.rbegin(), surface.rend());
    // Walking the copy from its back undoes the reversal made when it was filled.
    for (auto p = patches.rbegin(); p != patches.rend(); ++p) {
        const CubicBezierPatch* patch = *p;
        if (!patch)
            continue;
        // Swapping the indices gives row r and column r in one pass. The 4 x 4 net becomes eight
        // strips of four points, or 24 edges per patch.
        for (int r = 0; r < 4; ++r) {
            Point3i row[4], column[4];
            for (int c = 0; c < 4; ++c) {
                row[c] = patch->GetControlPoint(r, c);
                column[c] = patch->GetControlPoint(c, r);
            }
            lines->InsertStrip(row, 4);
            lines->InsertStrip(column, 4);
        }
    }
    if (!CreateLineListEntity(lines, LineStyle(0.8f, 0.1f, 0.1f, 1.0f), node))
        delete lines;
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailSections(CBasicSail* sail, int sailId)
{
    const QV3DSceneNodeHandle node{16, sailId};
    ClearRenderGroup(node);
    const GlobalSettings& settings = *GetGlobalSettings();
    std::vector<Point3f> plain, selected, predicted;
    // One pass splits the sections by selection, so a selected one is drawn only in the highlight
    // colour. With five sections and one selected, plain gets 4 x 2 x 40 = 320 points and selected
    // gets 80.
    for (CSailSection* section : sail->GetSections())
        if (section)
            SampleSection(*section, section->IsSelected() ? selected : plain);
    CreateLineListEntity(plain, m_lineStyles[0], node);
    if (!selected.empty())
        CreateLineListEntity(selected, WithColour(m_lineStyles[0], settings.Get3DSectionHighlightColour()), node);

    const int type = sail->GetSailType();
    // Spinnakers, asymmetrics and dhows are not predicted from the luff.
    if (!settings.GetLuffPredictionShowSections() || type == 2 || type == 3 || type == 7)
        return;
    for (CSailSection* section : sail->GetSections()) {
        // A prediction whose first control point is exactly the origin counts as not set and is
        // skipped.
        if (!section || section->GetPrediction(0).GetControlPoint(0) == Point3i(0, 0, 0))
            continue;
        // There is no dirty test here because the first loop has already taken these sections
        // through SampleSection.
        SampleCurve(section->GetPrediction(0), predicted);
        SampleCurve(section->GetPrediction(1), predicted);
    }
    if (!predicted.empty()) {
        colourRef colour = settings.Get3DSectionColourPredicted();
        // The alpha from the settings is overridden, so the predicted curves get 1 whatever the
        // user's colour holds.
        colour.a = 1.0f;
        CreateLineListEntity(predicted, WithColour(m_lineStyles[0], colour), node);
    }
}

// Draws all sections in one style, ignoring selection, and adds to the node without clearing it,
// so that a caller can gather several curve groups under one handle.
void QV3DSceneManagerRireVavuru::RebuildElementsSailSections(CBasicSail* sail, QV3DSceneNodeHandle handle,
                                                             QV3DLinesStyle style)
{
    std::vector<Point3f> segments;
    for (CSailSection* section : sail->GetSections())
        if (section)
            SampleSection(*section, segments);
    CreateLineListEntity(segments, style, handle);
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailChords(CBasicSail* sail, QV3DSceneNodeHandle handle,
                                                           QV3DLinesStyle style, bool highlightSelected)
{
    // The result is dropped, so the call is there for its effect on the sail; keep it ahead of the
    // corner reads below.
    sail->GetSurface(0);
    const Point3i o = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i c = sail->GetClewSurface();
    const Point3i h = sail->GetHead(true, MAST_MAX_BEND);
    const Point3i a = sail->GetHeadAft();
    std::vector<Point3f> segments;
    auto add = [&segments](const Point3i& from, const Point3i& to) {
        segments.push_back(ToFloat(from));
        segments.push_back(ToFloat(to));
    };
    // The outline depends on the sail type. The first group gets three lines: origin to head, clew
    // to aft head, origin to clew. Types 4 and 7 go through the throat and get four. Type 5 also
    // gets four, being the one case that draws the head edge itself. Other types get section
    // chords only.
    switch (sail->GetSailType()) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 9:
        add(o, h);
        add(c, a);
        add(o, c);
        break;
    case 4:
    case 7: {
        const Point3i t = sail->GetThroat();
        add(o, t);
        add(t, h);
        add(c, a);
        add(o, c);
        break;
    }
    case 5:
        add(h, a);
        add(o, h);
        add(c, a);
        add(o, c);
        break;
    default:
        break;
    }
    // With highlighting on, selected sections are held back for the second list below; with it
    // off, they are drawn here like the rest. Either way a chord appears once.
    for (CSailSection* section : sail->GetSections())
        if (section && !(highlightSelected && section->IsSelected()))
            AddChord(*section, segments);
    CreateLineListEntity(segments, style, handle);
    if (!highlightSelected)
        return;
    // The vector is reused, so without the clear the outline and plain chords would be drawn again
    // in the highlight colour.
    segments.clear();
    for (CSailSection* section : sail->GetSections())
        if (section && section->IsSelected())
            AddChord(*section, segments);
    CreateLineListEntity(segments, WithColour(style, GetGlobalSettings()->Get3DSectionHighlightColour()), handle);
}

// Luff, maximum-depth and leech curves go into one segment list and therefore share one entity and
// one style.
void QV3DSceneManagerRireVavuru::RebuildElementsSailVerticals(CBasicSail* sail, QV3DSceneNodeHandle handle,
                                                              QV3DLinesStyle style)
{
    sail->GetSurface(0);
    std::vector<Point3f> segments;
    SampleChain(sail->GetLuffBCurve(), segments);
    SampleChain(sail->GetMaxBCurve(), segments);
    SampleChain(sail->GetLeechBCurve(), segments);
    CreateLineListEntity(segments, style, handle);
}

// The overload called here only adds, so the clear is what keeps old chords from piling up with
// each rebuild.
void QV3DSceneManagerRireVavuru::RebuildElementsSailChords(CBasicSail* sail, int sailId)
{
    ClearRenderGroup({17, sailId});
    RebuildElementsSailChords(sail, {17, sailId}, m_lineStyles[1], true);
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailVerticals(CBasicSail* sail, int sailId)
{
    ClearRenderGroup({13, sailId});
    RebuildElementsSailVerticals(sail, {13, sailId}, m_lineStyles[2]);
}

// The two nodes are cleared independently of the arguments, so passing null for the sail or the
// mesh empties that part of the display. Sections and chords come out green and verticals red,
// with selected chords not singled out.
void QV3DSceneManagerRireVavuru::RebuildElementsFlyingSail(CBasicSail* sail, CM2Mesh* mesh, int sailId)
{
    const QV3DSceneNodeHandle curves{27, sailId};
    ClearRenderGroup(curves);
    if (sail) {
        sail->GetSurface(0);
        RebuildElementsSailSections(sail, curves, LineStyle(0, 1, 0, 1.0f));
        RebuildElementsSailChords(sail, curves, LineStyle(0, 1, 0, 1.0f), false);
        RebuildElementsSailVerticals(sail, curves, LineStyle(1, 0, 0, 1.0f));
    }
    const QV3DSceneNodeHandle edges{28, sailId};
    ClearRenderGroup(edges);
    if (!mesh)
        return;
    auto* lines = new LineList3D;
    // Three edges of two vertices make six per triangle, matching the inner loop below: 1000
    // elements need 6000. An edge shared by two triangles is entered twice.
    lines->Begin(LineList3D::Lines, 6 * mesh->GetNumElems());
    const Point3d* nodes = mesh->GetNodes3d();
    const CM2Mesh::MeshElem* elems = mesh->GetElems();
    for (int e = 0; e < mesh->GetNumElems(); ++e) {
        // Mesh nodes are in metres and must be converted to model units to lie on the sail curves.
        // Only the first three node numbers of an element are used.
        const Point3i i = GeomUtil::FromMeters(nodes[elems[e].nodes[0]]);
        const Point3i j = GeomUtil::FromMeters(nodes[elems[e].nodes[1]]);
        const Point3i k = GeomUtil::FromMeters(nodes[elems[e].nodes[2]]);
        for (const Point3i& p : {i, j, i, k, j, k})
            lines->Vertex3(p);
    }
    if (!CreateLineListEntity(lines, LineStyle(0.0f, 0.2f, 0.0f, 1.0f), edges))
        delete lines;
}

void QV3DSceneManagerRireVavuru::RebuildElementsCoE(std::vector<std::pair<Point3d, Point3d>> centres, float radius,
                                                    unsigned fontId)
{
    const QV3DSceneNodeHandle node{35, 0};
    ClearRenderGroup(node);
    if (centres.empty())
        return;
    // With a single centre the mean stays zero, and the test at the end relies on that to leave
    // out the total.
    Point3d mean(0, 0, 0), firstReference(0, 0, 0);
    if (centres.size() > 1) {
        for (const auto& pair : centres)
            mean += pair.second;
        mean = mean / static_cast<double>(centres.size());
        firstReference = centres.front().first;
    }
    // The sphere is built once about the origin; each marker is a copy moved into place, which
    // leaves the normals valid.
    Model3D sphere;
    sphere.PushSphere(radius, 24, 24, 1.0f);
    const colourRef black(0.0f, 0.0f, 0.0f);
    auto place = [&](const Point3d& at) {
        auto* copy = new Model3D(sphere);
        const Point3f shift(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z));
        for (ModelVertex& v : copy->Vertices())
            v.position = v.position + shift;
        // The entity owns the copy once created; a refused copy is freed here.
        if (!CreateEntity(copy, m_materials[BlackMaterial], node, nullptr, 0, -1))
            delete copy;
    };
    auto label = [&](const std::string& text, const Point3d& at) {
        CreateTextEntity(text, fontId, black, node,
                         Point3f(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)),
                         Point2d(10.0, -10.0), 4.0f);
    };
    for (const auto& [reference, centre] : centres) {
        place(centre);
        label(CoELabel("GC: (%.2f, %.2f, %.2f)", centre, reference), centre);
    }
    // The total is measured from the first pair's reference alone. Centres at x = 200 and 400 give
    // a mean of 300, and with a first reference at x = 100 the label shows 200 model units
    // converted to the user's units.
    if (mean.norm() > 0.0) {
        label(CoELabel("GC tot: (%.2f, %.2f, %.2f)", mean, firstReference), mean);
        place(mean);
    }
}
