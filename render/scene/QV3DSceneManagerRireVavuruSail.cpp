// The design scene's sail geometry: the surface and its mesh lines, the sheet lead,
// the battens, and the ribbons, pick spheres and panel extremes other rebuilds share.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "geometry/curves/SailSurface.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kWorkingSurface = 0.7853981633974475;
// Distance in plan from a batten point to each of its two surface samples, so the pair starts 100
// apart.
constexpr double kBattenSideOffset = 50.0;

Point3f ToFloat(const Point3d& p)
{
    return Point3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

} // namespace

QV3DLinesStyle QV3DSceneManagerRireVavuru::LineStyle(float r, float g, float b, float width)
{
    QV3DLinesStyle style;
    style.colour[0] = r;
    style.colour[1] = g;
    style.colour[2] = b;
    style.colour[3] = 1.0f;
    style.width = width;
    style.stipple = false;
    style.noDepthTest = false;
    style.depthBias = -0.0005f;
    return style;
}

// Builds on the other overload, which sets alpha to 1 and a bias of -0.0005, then replaces both
// with the caller's values.
QV3DLinesStyle QV3DSceneManagerRireVavuru::LineStyle(const colourRef& colour, float width, float depthBias)
{
    QV3DLinesStyle style = LineStyle(colour.r, colour.g, colour.b, width);
    style.colour[3] = colour.a;
    style.depthBias = depthBias;
    return style;
}

// Takes ownership of the list. It is deleted here when it is empty or when no entity could be made
// from it, so the caller must not touch the pointer after this call.
void QV3DSceneManagerRireVavuru::AddLinesUnlessEmpty(LineList3D* lines, const QV3DLinesStyle& style,
                                                     QV3DSceneNodeHandle handle)
{
    if (lines->Empty() || !CreateLineListEntity(lines, style, handle))
        delete lines;
}

double QV3DSceneManagerRireVavuru::WorkingSurfaceAngle(const CBasicSail& sail)
{
    return sail.GetSailType() == CBasicSail::Spinnaker ? 0.0 : kWorkingSurface;
}

// Fetches the mesh once and builds two groups from it, the shaded surface in 11 and the grid lines
// in 12, so both show the same nodes.
void QV3DSceneManagerRireVavuru::RebuildElementsSailSurface(CBasicSail* sail, int sailId)
{
    Point3i* nodes = nullptr;
    Point3d* normals = nullptr;
    int cols = 0, rows = 0;
    sail->GetSurface(0).GetSurfaceMesh(nodes, normals, cols, rows);
    // GetSurfaceMesh hands over two arrays through its raw pointers. These owners free them on
    // return, while the raw pointers stay usable for reading until then.
    const std::unique_ptr<Point3i[]> ownNodes(nodes);
    const std::unique_ptr<Point3d[]> ownNormals(normals);

    ClearRenderGroup({11, sailId});
    auto* model = new Model3D;
    model->PushSurfaceGrid(nodes, normals, cols, rows);
    model->AddBackFacingSurface();
    // On failure the model still belongs to this method, so it is deleted here. The line list
    // below follows the same rule.
    if (!CreateEntity(model, m_materials[SurfaceMaterial], {11, sailId}, nullptr, 0, -1))
        delete model;

    ClearRenderGroup({12, sailId});
    auto* lines = new LineList3D;
    lines->InsertGrid(nodes, cols, rows);
    if (!CreateLineListEntity(lines, m_lineStyles[5], {12, sailId}))
        delete lines;
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailSheetLead(CBasicSail* sail, int sailId)
{
    ClearRenderGroup({31, sailId});
    // The returned surface is not used, so the call matters only for what it does to the sail
    // before GetSheetLeadGeom3D runs. Keep it ahead of that call.
    sail->GetSurface(0);
    auto* lines = new LineList3D;
    sail->GetSheetLeadGeom3D(*lines);
    AddLinesUnlessEmpty(lines, LineStyle(1, 1, 1, 1.0f), {31, sailId});
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailBattens(CBasicSail* sail, int sailId)
{
    // Cleared before the empty check, so a sail whose last batten was removed also loses the drawn
    // ones.
    ClearRenderGroup({18, sailId});
    std::vector<CSailBatten*>& battens = sail->GetBattenList();
    if (battens.empty())
        return;
    const GlobalSettings& settings = *GetGlobalSettings();
    SailSurface& surface = sail->GetSurface(0);
    auto* model = new Model3D;
    for (CSailBatten* batten : battens) {
        int n = 0;
        const std::unique_ptr<Point3i[]> points(batten->GetPoints3d(n, -1.0, false));
        // At least two points are needed: the run is taken from first to last, and dirs[1] is read
        // further down.
        if (!points || n < 2)
            continue;
        const Point3d run = Point3d(points[n - 1]) - Point3d(points[0]);
        // The whole-number width serves only the sideways shift. The pipe sizes below use the
        // unrounded width, so 25.9 shifts by 12.5 but is drawn 25.9 wide.
        const int width = static_cast<int>(batten->GetWidth());
        // Stays zero when double lines are off or the base line setting is neither 0 nor 2, which
        // leaves the pipe centred on the batten's points.
        Point3i shift(0, 0, 0);
        if (settings.GetBattenDoubleLines()) {
            const Point3d d = run.normal();
            const Point3d across(d.z, 0.0, -d.x);
            const double half = width * 0.5;
            if (settings.GetBattenBaseLine() == 0)
                shift = Point3i(across * -half);
            else if (settings.GetBattenBaseLine() == 2)
                shift = Point3i(across * half);
        }
        // The same perpendicular, scaled to the sample distance. A run of (300, 0, 400) gives
        // (400, 0, -300) with length 500, which becomes (40, 0, -30). A run with no extent in XZ
        // leaves it zero, and the check avoids dividing by that length.
        Point3d side(run.z, 0.0, -run.x);
        if (side.norm() > 0.0)
            side = side * (kBattenSideOffset / side.norm());
        std::vector<Point2d> sizes(static_cast<std::size_t>(n), Point2d(batten->GetWidth(), batten->GetThickness()));
        std::vector<Point3d> dirs(static_cast<std::size_t>(n));
        // Each direction is taken between the two side samples after GetOffset has handled them,
        // so it reflects the surface around the point and not just the plan view.
        for (int i = 1; i < n; ++i) {
            Point3i a = points[i] + side;
            Point3i b = points[i] - side;
            surface.GetOffset(a);
            surface.GetOffset(b);
            dirs[static_cast<std::size_t>(i)] = (Point3d(b) - Point3d(a)).normal();
        }
        // The loop starts at 1, so the first point borrows its neighbour's direction.
        dirs[0] = dirs[1];
        // Shifted only now, because the side samples above must be taken around the batten's own
        // line.
        for (int i = 0; i < n; ++i)
            points[i] += shift;
        if (settings.GetBattensRectangularSection3D())
            model->PushRectangularPipe(points.get(), dirs.data(), sizes.data(), n);
        else
            model->PushOvalPipe(points.get(), dirs.data(), sizes.data(), n);
    }
    // All battens of the sail share one model and therefore one entity.
    if (!CreateEntity(model, m_materials[BattensMaterial], {18, sailId}, nullptr, 0, -1))
        delete model;
}

// Turns a line of points into a ribbon: each point is moved sideways both ways, both results go
// through GetOffset, and the two edges are pushed as one strip. The input points are only read.
void QV3DSceneManagerRireVavuru::PushSurfaceStripWidth(Model3D& model, CBasicSail& sail, Point3i* points, int count,
                                                       int width)
{
    if (!points || count < 2)
        return;
    SailSurface& surface = sail.GetSurface(WorkingSurfaceAngle(sail));
    // Truncated to whole units, so a width of 25 gives 12 on each side and a ribbon 24 wide.
    const int half = static_cast<int>(width * 0.5);
    std::vector<Point3i> a(static_cast<std::size_t>(count)), b(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        // At the last point the reference lies behind, so the offsets swap to keep
        // each side where it was.
        const Point3i& reference = last ? points[count - 2] : points[i + 1];
        const int sideA = last ? -half : half;
        auto& pa = a[static_cast<std::size_t>(i)];
        auto& pb = b[static_cast<std::size_t>(i)];
        pa = points[i].translate_orthogonalXZ(reference, sideA);
        pb = points[i].translate_orthogonalXZ(reference, -sideA);
        surface.GetOffset(pa);
        surface.GetOffset(pb);
    }
    model.PushStrip(a.data(), b.data(), count);
}

// Uses the same {36, index} handles as RebuildSelectPoints, so an equal index means the same node.
// The parent counts only when the node is new; an existing node stays where it hangs.
void QV3DSceneManagerRireVavuru::AddSelectPointSphere(int index, float radius, Point3d centre, QV3DSceneNode* parent,
                                                      colourRef colour)
{
    QV3DSceneNode* node = FindNode({36, index});
    if (!node)
        node = m_sceneGraph.AddNode({36, index}, parent);
    // The scale acts first and the translation second, so the unit sphere grows about its own
    // centre. The reverse order would scale the centre's coordinates as well.
    node->SetLocalTransform(Matrix4x4<float>::BuildTranslation(static_cast<float>(centre.x),
                                                               static_cast<float>(centre.y),
                                                               static_cast<float>(centre.z))
                            * Matrix4x4<float>::BuildScale(radius, radius, radius));
    // The sphere comes from GetUnitSphere and is not created here, so nothing is deleted when no
    // entity results.
    if (QV3DModelEntity* entity =
            CreateEntity(GetUnitSphere(), m_materials[WhiteBiasedMaterial], {36, index}, nullptr, 0, -1)) {
        float rgba[4];
        colour.GetFloatVec(rgba);
        // Copies red, green and blue only; the entity keeps its own alpha.
        std::copy(rgba, rgba + 3, entity->m_colour);
    }
}

void QV3DSceneManagerRireVavuru::GetPanelExtPoints(const Point3i* nodes, int nodeCount, const Point3i* triangles,
                                                   int triangleCount, Point3f* out, int& count)
{
    GetPanelSubMeshExtPoints(nodes, nodeCount, triangles, triangleCount, 0, triangleCount, out, count);
}

// Writes five points or none, and count tells which, so out needs room for five. The range runs
// from first up to but not including end. The node count is not consulted, so the triangles'
// indices must already fit nodes.
void QV3DSceneManagerRireVavuru::GetPanelSubMeshExtPoints(const Point3i* nodes, int, const Point3i* triangles,
                                                          int triangleCount, int first, int end, Point3f* out,
                                                          int& count)
{
    count = 0;
    // The range 4 to 10 gives triangle 7; a range of one triangle gives that triangle itself.
    const int mid = first + (end - first) / 2;
    // An empty range or one reaching outside the list gives nothing rather than
    // reading triangles that are not there.
    if (mid < 0 || mid >= triangleCount || end < 1 || first < 0 || end > triangleCount || end <= first)
        return;
    // A triangle's x, y and z are indices into nodes, not coordinates.
    const Point3i& f = triangles[first];
    const Point3i& m = triangles[mid];
    const Point3i& l = triangles[end - 1];
    out[0] = ToFloat(GeomUtil::GetTriangleIncentre(Point3d(nodes[m.x]), Point3d(nodes[m.y]), Point3d(nodes[m.z])));
    // Which corner is taken alternates with the triangle's position. For the range 0 to 6,
    // triangle 0 gives x and z, and triangle 5 gives x and z because end is even. With end at 7,
    // triangle 6 gives y and z.
    out[1] = ToFloat(Point3d(nodes[first % 2 == 0 ? f.x : f.y]));
    out[2] = ToFloat(Point3d(nodes[f.z]));
    out[3] = ToFloat(Point3d(nodes[end % 2 == 0 ? l.x : l.y]));
    out[4] = ToFloat(Point3d(nodes[l.z]));
    count = 5;
}
