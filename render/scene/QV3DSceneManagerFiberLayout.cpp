// The fibre layout editor's scene: its styles and materials, the mould, its grid, the
// measurement lines, the pick spheres with picking and dragging, and the overlays.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/CSailLayout.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "geometry/Point2f.h"
#include "geometry/colourRef.h"
#include "molds/CSailMold.h"
#include "molds/CVSSailMold.h"
#include "render/LineList3D.h"
#include "render/Model2D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DSceneGraph.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns the mould, the measures and the pick points into entities under fixed or per-sail scene
// nodes, and turns mouse positions back into edits of the layout. The grid, measurement, sphere
// and overlay rebuilds clear what they drew last before drawing again, so a repeated call replaces
// the old picture. Picking and dragging share m_pickPoints and the design node's transform:
// OnSelect yields an index, which GetSelectPoint and UpdateSelectPoint resolve against the same
// list, so the list must not change between those calls. A drag alters the bundle only; the scene
// shows it after the next rebuild.
constexpr QV3DSceneNodeHandle kDesignNode{2, 0};
constexpr QV3DSceneNodeHandle kOverlayNode{43, 0};
constexpr QV3DSceneNodeHandle kMeasureNode{54, 0};
// In model units, 100000 to the metre, so the grid reaches 0.75 m past the mould's corners on each
// side.
constexpr double kGridMargin = 75000.0;
constexpr double kPickRadiusFactor = 2.75;

QV3DLinesStyle EditorStyle(float r, float g, float b, float width, bool stipple)
{
    QV3DLinesStyle style;
    style.colour[0] = r;
    style.colour[1] = g;
    style.colour[2] = b;
    style.colour[3] = 1.0f;
    style.width = width;
    style.stipple = stipple;
    return style;
}

// The model point carried through the node's transform into world space.
Point3f WorldPoint(const Matrix4x4<float>& model, const Point3i& p)
{
    // Divides by the fourth row's result, so a matrix with a projective last row still gives a
    // true point; with a last row of 0, 0, 0, 1 the divisor is 1 and changes nothing.
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y), z = static_cast<float>(p.z);
    const float w = model.Row(3, x, y, z, 1.0f);
    return Point3f(model.Row(0, x, y, z, 1.0f) / w, model.Row(1, x, y, z, 1.0f) / w, model.Row(2, x, y, z, 1.0f) / w);
}

// The one source of handle size for both drawing and picking, so the two grow together. A setting
// of 2 gives 5.5 pixels, from which the spheres and the reach of OnSelect are derived.
float PickPixels() { return static_cast<float>(GetGlobalSettings()->GetSelectPointDisplayRadiusFactor() * kPickRadiusFactor); }

} // namespace

QV3DSceneManagerFiberLayout::QV3DSceneManagerFiberLayout(QV3DRenderSystem* renderSystem)
    : QV3DSceneManagerRireVavuru(renderSystem)
{
    // The array counts from 0 but GetEditorStyle counts from 1, so this is style number 1.
    m_editorStyles[0] = EditorStyle(0.0f, 0.75f, 0.0f, 1.0f, false);
    m_editorStyles[1] = EditorStyle(0.0f, 0.4f, 0.0f, 1.0f, false);
    m_editorStyles[2] = EditorStyle(0.4f, 0.4f, 0.4f, 1.0f, false);
    m_editorStyles[3] = EditorStyle(0.3f, 0.3f, 0.03f, 1.0f, false);
    m_editorStyles[4] = EditorStyle(1.0f, 0.0f, 0.0f, 2.0f, true);
    m_editorStyles[5] = EditorStyle(1.0f, 0.0f, 0.0f, 1.0f, false);
    // Without a render system the material ids stay 0. Colours are not set here; the materials get
    // them in UpdateMaterials, which does need the render system.
    if (m_renderSystem)
        for (unsigned& id : m_editorMaterials)
            id = m_renderSystem->AddMaterial();
}

QV3DSceneManagerFiberLayout::~QV3DSceneManagerFiberLayout() = default;

void QV3DSceneManagerFiberLayout::UpdateMaterials()
{
    // Has to run first: the fibre colours below also go to the design scene's surface material and
    // first line style, and must be the ones that last.
    QV3DSceneManagerRireVavuru::UpdateMaterials(nullptr);
    const GlobalSettings& settings = *GetGlobalSettings();
    const colourRef fibre = settings.GetFiberSurfaceColor();
    const float rgb[3] = {fibre.r, fibre.g, fibre.b};
    for (unsigned id : {m_editorMaterials[0], m_materials[SurfaceMaterial]}) {
        m_renderSystem->SetMaterialColour(id, rgb, rgb, fibre.a);
        m_renderSystem->SetMaterialSpecular(id, 0.0f, 10.0f);
    }
    const colourRef tape = settings.GetTapePanelsCol();
    const float tapeRgb[3] = {tape.r, tape.g, tape.b};
    // The tape surface has a fixed opacity of 0.4 and ignores the alpha of its setting, while the
    // fibre surface and the outline take theirs from the settings.
    m_renderSystem->SetMaterialColour(m_editorMaterials[1], tapeRgb, tapeRgb, 0.4f);
    const colourRef outline = settings.GetFiberPanelOutlineColor();
    m_lineStyles[0].colour[0] = outline.r;
    m_lineStyles[0].colour[1] = outline.g;
    m_lineStyles[0].colour[2] = outline.b;
    m_lineStyles[0].colour[3] = outline.a;
}

// Picks the builder by mould type. A null mould, a type other than panel or surface, or a surface
// mould without a sail returns before any builder runs, and nothing is cleared here in that case.
void QV3DSceneManagerFiberLayout::RebuildElementsSailMold(CSailMold* mold, int sailId)
{
    if (!mold)
        return;
    if (mold->GetMoldType() == CSailMold::mold_panel) {
        RebuildElementsPanelMold(mold, sailId);
        return;
    }
    if (mold->GetMoldType() != CSailMold::mold_surface)
        return;
    // The cast relies on the type check just above; moving it before that check would treat other
    // moulds as a CVSSailMold.
    CBasicSail* sail = static_cast<CVSSailMold*>(mold)->GetSail();
    if (!sail)
        return;
    RebuildElementsSailSurface(sail, sailId);
    RebuildElementsSailBattens(sail, sailId);
    RebuildElementsSailDetails(sail, sailId);
    RebuildElementsSailSeams(sail, sailId);
}

// Samples the mould on a regular lattice in x and z, then joins neighbouring samples. The old grid
// is cleared before the checks, so an invalid mould or a spacing of 0 leaves no grid.
void QV3DSceneManagerFiberLayout::RebuildElementsSailMoldGrid(CSailMold* mold, int sailId, int spacing)
{
    const QV3DSceneNodeHandle node{29, sailId};
    ClearRenderGroup(node);
    // A spacing of nothing would give no step and a grid without end.
    if (!mold || !mold->GetMoldValid() || spacing <= 0)
        return;
    const Point3d headFwd = mold->GetHeadFwd(), headAft = mold->GetHeadAft();
    const Point3d tack = mold->GetTack(), clew = mold->GetClew();
    const double xmin = std::min(headFwd.x, tack.x) - kGridMargin, xmax = std::max(headAft.x, clew.x) + kGridMargin;
    const double zmin = std::min(clew.z, tack.z) - kGridMargin, zmax = std::max(headFwd.z, headAft.z) + kGridMargin;
    // The cast drops the fraction and the 1 adds the starting column. A span of 450000 at a
    // spacing of 100000 gives 4 + 1 = 5 columns, the last one 50000 short of xmax.
    const int nx = static_cast<int>((xmax - xmin) / spacing) + 1;
    const int nz = static_cast<int>((zmax - zmin) / spacing) + 1;
    std::vector<Point3d> points(static_cast<size_t>(nx) * nz);
    std::vector<char> on(points.size());
    // Samples lie column by column, z running fastest: with nz = 4, column 2 and row 1 is index 9.
    auto at = [nz](int i, int j) { return static_cast<size_t>(i) * nz + j; };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            Point3d p(xmin + static_cast<double>(i) * spacing, 0.0, zmin + static_cast<double>(j) * spacing);
            // The point is stored only after this call, so it keeps whatever offset the mould
            // gives it from the y = 0 plane; the result tells whether it lies on the mould.
            on[at(i, j)] = mold->ComputeOffset(p);
            points[at(i, j)] = p;
        }
    std::vector<Point3f> segments;
    auto add = [&](size_t a, size_t b) {
        // One end off the mould drops the whole segment, so the grid stops at the last full step
        // inside the edge and is not trimmed to it.
        if (!on[a] || !on[b])
            return;
        for (size_t k : {a, b})
            segments.emplace_back(static_cast<float>(points[k].x), static_cast<float>(points[k].y),
                                  static_cast<float>(points[k].z));
    };
    // Starting at 1 joins each neighbouring pair once. A lattice of 5 by 4 gives at most 5 * 3 =
    // 15 segments along z here and 4 * 4 = 16 along x in the next loop.
    for (int i = 0; i < nx; ++i)
        for (int j = 1; j < nz; ++j)
            add(at(i, j - 1), at(i, j));
    for (int j = 0; j < nz; ++j)
        for (int i = 1; i < nx; ++i)
            add(at(i - 1, j), at(i, j));
    // An empty list needs no check, since fewer than two points simply create no entity.
    CreateLineListEntity(segments, LineStyle(GetGlobalSettings()->GetFibGridColour(), 1.0f, -0.0005f), node);
}

void QV3DSceneManagerFiberLayout::RebuildElementsMeasurements(CSailMold*, CSailLayout* layout, int sailId)
{
    QV3DSceneNode* sailNode = FindNode({10, sailId});
    if (!sailNode)
        return;
    // The measures of every sail share this one node, so a call for one sail replaces the lines of
    // another. It is cleared before the layout is tested, so a null layout removes the old lines.
    NodeUnder(kMeasureNode, sailNode);
    ClearRenderGroup(kMeasureNode);
    if (!layout)
        return;
    const GlobalSettings& settings = *GetGlobalSettings();
    auto* lines = new LineList3D;
    lines->Begin(LineList3D::Lines, 0);
    // The colour comes in by value, so forcing it opaque leaves the setting alone. A selected
    // measure is green whatever its kind.
    auto segment = [&](bool selected, colourRef colour, const Point3i& a, const Point3i& b) {
        colour.a = 1.0f;
        lines->Color(selected ? colourRef(0.0f, 1.0f, 0.0f) : colour);
        lines->Vertex3(a);
        lines->Vertex3(b);
    };
    for (int i = 0; i < layout->GetNumDistanceMeasures(); ++i)
        if (const CFiberDistMeasure* m = layout->GetDistanceMeasureAt(i); m && m->Show())
            segment(m->Selected(), settings.GetFiberDISTColor(), m->GetP1(), m->GetP2());
    for (int i = 0; i < layout->GetNumDensityMeasures(); ++i)
        if (const CFiberDensityMeasure* m = layout->GetDensityMeasureAt(i); m && m->Show())
            segment(m->Selected(), settings.GetFiberDPIColor(), m->GetP1(), m->GetP2());
    for (int i = 0; i < layout->GetNumDefinedDensityMeasures(); ++i)
        if (const CFiberDensityMeasureDefined* m = layout->GetDensityMeasureDefinedAt(i); m && m->Show())
            segment(m->Selected(), settings.GetFiberDPIColor(), m->GetP1(), m->GetP2());
    QV3DLinesStyle white;
    white.width = 2.0f;
    // The list passes to the scene only when an entity comes back. With no measure shown, or no
    // node, it is still owned here and must be deleted.
    if (lines->GetData().size() < 2 || !CreateLineListEntity(lines, white, kMeasureNode))
        delete lines;
}

void QV3DSceneManagerFiberLayout::RebuildElementsSelectPoints(QV3DCADCamera& camera, std::vector<fiberSelectPoint>& a,
                                                              std::vector<fiberSelectPoint>& b,
                                                              std::vector<fiberSelectPoint>& c,
                                                              QV3DSceneNodeHandle handle)
{
    QV3DSceneNode* node = FindNode(handle);
    if (!node)
        return;
    // m_sphereCount still holds the last call's total, which tells which {36, i} nodes to empty;
    // resetting it before this loop would leave old spheres behind.
    for (unsigned i = 0; i < m_sphereCount; ++i)
        ClearRenderGroup({36, static_cast<int>(i)});
    m_sphereCount = 0;
    const float r = PickPixels();
    GetUnitSphere();
    const Matrix4x4<float>& matrix = node->m_worldTransform;
    auto sphere = [&](fiberSelectPoint& p, float factor, bool show, bool place) {
        const Point3f at(static_cast<float>(p.modelPoint.x), static_cast<float>(p.modelPoint.y),
                         static_cast<float>(p.modelPoint.z));
        if (show) {
            // The pixel size is cut to a whole number before the factor applies: 5.5 becomes 5,
            // and a point of b then gets half the model radius that 5 pixels give.
            const float radius = camera.GetPointRadius(matrix, static_cast<int>(r), at) * factor;
            AddSelectPointSphere(static_cast<int>(m_sphereCount), radius, Point3d(at.x, at.y, at.z), node,
                                 GetSelectPointCol(p));
        }
        // Screen places hold for this camera view only, so a changed view needs another call.
        // Points of c are placed even when disabled and not drawn; 5.5 pixels give a pick radius
        // of 6.
        if (place) {
            const Point2d screen = camera.DoProjection(WorldPoint(matrix, p.modelPoint));
            p.screenPoint = Point2i(static_cast<int>(screen.x), static_cast<int>(screen.y));
            p.pickRadius = static_cast<int>(r + 1.0f);
        }
        // Counts hidden points too, so a sphere's node number follows its place in a, b and c:
        // with 3 and 2 points in a and b, the first of c is always 5.
        ++m_sphereCount;
    };
    for (fiberSelectPoint& p : a)
        sphere(p, 1.0f, true, true);
    for (fiberSelectPoint& p : b)
        sphere(p, 0.5f, true, false);
    for (fiberSelectPoint& p : c)
        sphere(p, 1.2f, p.enabled, true);
}

colourRef QV3DSceneManagerFiberLayout::GetSelectPointCol(fiberSelectPoint& point)
{
    switch (point.data) {
    case 1:
        return colourRef(0.0f, 0.0f, 1.0f);
    case 2:
    case 3:
    case 4:
    case 5:
        return colourRef(0.4f, 0.4f, 0.4f);
    case 6:
    case 7:
        return colourRef(0.0f, 1.0f, 0.0f);
    default:
        return colourRef(0.0f, 0.0f, 0.0f);
    }
}

int QV3DSceneManagerFiberLayout::OnSelect(Point2d mouse, QV3DCADCamera& camera)
{
    QV3DSceneNode* design = FindNode(kDesignNode);
    if (!design)
        return -1;
    // At 5.5 pixels the reach is 3.85: a point 3 across and 2 up (3.61) is hit, one 3 across and 3
    // up (4.24) is not. The first point within reach wins, even if a later one is nearer.
    const double threshold = PickPixels() * 0.7;
    for (size_t i = 0; i < m_pickPoints.size(); ++i) {
        const Point2d screen = camera.DoProjection(WorldPoint(design->m_worldTransform, m_pickPoints[i].modelPoint));
        if (std::hypot(screen.x - mouse.x, screen.y - mouse.y) < threshold)
            return static_cast<int>(i);
    }
    return -1;
}

void QV3DSceneManagerFiberLayout::UpdateSelectPoint(CSailFiberLayout* layout, Point2d mouse, int index,
                                                    QV3DCADCamera& camera, bool move)
{
    QV3DSceneNode* design = FindNode(kDesignNode);
    fiberSelectPoint* point = GetSelectPoint(index);
    // Only a bundle's own points move a bundle: a measure's point names a measure.
    if (!design || !point || !layout || point->selType != fiberSelType_t{})
        return;
    CSailFiberBundle* bundle = layout->GetFiberAt(point->ownerId);
    if (!bundle)
        return;
    // A mouse position alone fixes a line of sight, not a point. Taking the depth from the point's
    // own projection keeps the drag at that depth, parallel to the screen.
    const Point3f window = camera.DoProjection3d(WorldPoint(design->m_worldTransform, point->modelPoint));
    const Point3f world = camera.DoProjectionReverse(
        design->m_worldTransform, Point3f(static_cast<float>(mouse.x), static_cast<float>(mouse.y), window.z));
    const Point3d target(world.x, world.y, world.z);
    if (move)
        bundle->UpdateUIMove(point, target);
    else
        bundle->UpdateUI(point, target);
}

// The pointer leads into m_pickPoints and is lost once that list is refilled or grows, so keep the
// index instead. The -1 of OnSelect gives null.
fiberSelectPoint* QV3DSceneManagerFiberLayout::GetSelectPoint(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pickPoints.size()))
        return nullptr;
    return &m_pickPoints[static_cast<size_t>(index)];
}

void QV3DSceneManagerFiberLayout::RebuildOverlays(Point2d mouse, unsigned fontId, QV3DCADCamera& camera,
                                                  Point2i corner1, Point2i corner2)
{
    ClearRenderGroup(kOverlayNode);
    QV3DSceneNode* design = FindNode(kDesignNode);
    if (!design)
        return;
    const GlobalSettings& settings = *GetGlobalSettings();
    const Point2d world = camera.GetMouseWorldPos(design->m_worldTransform, mouse);
    const char* unit = settings.GetUiUnitStr(settings.GetUiUnits()).GetString();
    char text[128];
    std::snprintf(text, sizeof text, "(%.2f%s, %.2f%s)", settings.ToUiUnits(world.x), unit,
                  settings.ToUiUnits(world.y), unit);
    // Right-aligns by estimate, at 8 pixels a character and a 25 pixel margin: 20 characters in a
    // window 1000 wide start at 815. Another font size needs another estimate.
    const double x = camera.m_width - 8.0 * static_cast<double>(std::strlen(text)) - 25.0;
    CreateTextEntity(text, fontId, colourRef(0.0f, 0.0f, 0.0f), kOverlayNode, Point2d(x, 20.0));
    // Equal corners mean that no rubber band is being drawn, and only the read-out is shown.
    if (corner1 == corner2)
        return;
    auto* band = new Model2D;
    const colourRef black(0.0f, 0.0f, 0.0f);
    const float x1 = static_cast<float>(corner1.x), y1 = static_cast<float>(corner1.y);
    const float x2 = static_cast<float>(corner2.x), y2 = static_cast<float>(corner2.y);
    // Four bars one pixel thick form the frame. The extra 1 at the far ends closes the last
    // corner: corners (10, 10) and (50, 30) give bars reaching x = 51 and y = 31.
    band->PushRect(x1, y1, x2 + 1.0f, y1 + 1.0f, black);
    band->PushRect(x1, y2, x2 + 1.0f, y2 + 1.0f, black);
    band->PushRect(x1, y1, x1 + 1.0f, y2 + 1.0f, black);
    band->PushRect(x2, y1, x2 + 1.0f, y2 + 1.0f, black);
    if (!CreateEntity2D(band, kOverlayNode))
        delete band;
}

QV3DSceneNode* QV3DSceneManagerFiberLayout::NodeUnder(QV3DSceneNodeHandle handle, QV3DSceneNode* parent)
{
    // An existing node is returned as it is and keeps its parent; the parent given here counts
    // only when the node is first made.
    if (QV3DSceneNode* node = FindNode(handle))
        return node;
    return m_sceneGraph.AddNode(handle, parent);
}
