// The aerodynamic results in the analysis scene: each sail's pressures as a colour
// texture on its lattice with the set's centre of effort and force, the pressure
// coefficients as strips over a reference frame, the wake, and a sail's lattice lines.
#include "analysis/display/QV3DSceneManagerMesh.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/display/detail/ColourRange.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "render/ColourMapUtils.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/Model3DBuilder.h"
#include "render/ModelMaterial.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The pressure picture's side in pixels.
constexpr int kPressureTextureSide = 1024;
// The sphere radius is the single-precision 0.01 the pressure plot was always drawn
// with (0.009999999776482582), as is the force arrow's scale unless the host sets one.
constexpr float kCentreScale = 0.01f;
const colourRef kLatticeLines(0.165f, 0.67f, 0.894f);

// The lattice turned about its luff until its foot runs along +x in plan: a copy, so
// that the analysis's own lattice (which later placements, drawings and saves read)
// stays as it is.
std::vector<Point3d> FootAlongX(const Point3d* lattice, int perRow, int rows)
{
    const Point3d& first = lattice[0];
    const Point3d a(
        Point3i(modelunits::roundHalfUp(first.x), modelunits::roundHalfUp(first.y), modelunits::roundHalfUp(first.z)));
    const Point3d b = lattice[(rows - 1) * perRow];
    const double phi = (lattice[perRow - 1] - a).get_angleXY();
    std::vector<Point3d> turned(lattice, lattice + static_cast<size_t>(perRow) * static_cast<size_t>(rows));
    for (Point3d& p : turned)
        p = p.rotateAbout(a, b, -phi);
    return turned;
}

} // namespace

void QV3DSceneManagerMesh::RebuildAeroNodes(AeroMultiSail& aero, const AeroDraw& draw)
{
    // Sails beyond the entries have no node to draw into.
    const int n = std::min(aero.GetNumSails(), GetNumSailEntries());
    for (int i = 0; i < n; ++i) {
        const QV3DSceneNodeHandle node = GetAeroSailHandle(i);
        ClearRenderGroup(node);
        if (CAeroSailData* sail = aero.GetSail(i))
            draw(i, *sail, node);
    }
}

void QV3DSceneManagerMesh::RebuildAeroPressure(AeroMultiSail& aero)
{
    double lo = aero.GetMinPressure(), hi = aero.GetMaxPressure();
    if (GetEnableUsrMax())
        colourrange::ApplyUserRange(m_userRange, lo, hi);
    RebuildAeroNodes(aero, [&](int i, CAeroSailData& sail, QV3DSceneNodeHandle node) {
        int count = 0, perRow = 0, rows = 0, densePerRow = 0, denseRows = 0;
        const std::unique_ptr<double[]> values(sail.GetPressureExpandedScalar(&count));
        const Point3d* grid = sail.GetInputMesh(perRow, rows);
        const Point3d* dense = sail.GetDenseNodes(&densePerRow, &denseRows);
        const int nodes = perRow * rows;
        if (!grid || !dense || nodes <= 0 || densePerRow * denseRows < nodes)
            return;
        unsigned char* rawBuffer = nullptr;
        int width = kPressureTextureSide, height = kPressureTextureSide;
        Point3d offset(0, 0, 0);
        double scale = 0.0;
        // Pressures that do not cover the lattice paint nothing: the old texture stays.
        if (values && count >= nodes)
            ColourMapUtils::DrawColourMap(&rawBuffer, width, height, offset, scale, grid, values.get(), perRow, rows,
                                          lo, hi);
        const std::unique_ptr<unsigned char[]> buffer(rawBuffer);
        const std::unique_ptr<Point2d[]> tex(
            GetGridTexCoords(grid, perRow, rows, scale, offset, kPressureTextureSide, kPressureTextureSide));
        AnalysisSailEntry& entry = m_sailEntries[static_cast<size_t>(i)];
        if (buffer) {
            if (entry.m_colourMaterial == 0)
                entry.m_colourMaterial = m_renderSystem->AddMaterial();
            if (ModelMaterial* material = m_renderSystem->GetMaterial(entry.m_colourMaterial)) {
                material->m_specular = 0.0f;
                if (material->m_textureId != 0)
                    m_renderSystem->DeleteTexture(material->m_textureId);
                material->m_textureId = m_renderSystem->AddTextureRGBA(buffer.get(), static_cast<unsigned>(width),
                                                                       static_cast<unsigned>(height), true);
            }
        }
        auto model = std::make_unique<Model3D>();
        model->PushSurfaceGrid(dense, tex.get(), perRow, rows);
        model->RecalculateNormals();
        model->AddBackFacingSurface();
        if (CreateEntity(model.get(), entry.m_colourMaterial, node, nullptr, 0, 0))
            model.release();
    });

    ClearRenderGroup(kCentreOfEffort);
    // The radius is 0.01 of the view over the scene scale: with no usable scale there is
    // no size to draw at.
    const double r = kCentreScale / m_globalScale;
    if (!std::isfinite(r) || r <= 0.0)
        return;
    const Point3d centre(GeomUtil::FromMeters(aero.GetCenterOfEffort()));
    const Point3d forceEnd = centre + Point3d(GeomUtil::FromMeters(aero.GetForce() * m_forceArrowScale));
    auto* sphere = new Model3D;
    sphere->PushSphere(static_cast<float>(r), 32, 32, 1.0f);
    sphere->Translate(Point3f(centre));
    AddModel(sphere, m_materials[BlackMaterial], kCentreOfEffort);
    auto* arrow = new Model3D;
    arrow->PushArrow(centre, forceEnd, r * 0.5);
    AddModel(arrow, m_materials[GreenMaterial], kCentreOfEffort);
}

void QV3DSceneManagerMesh::RebuildAeroPCoeff(AeroMultiSail&)
{
    double lo = 0.0, hi = 0.0;
    for (const AnalysisSailEntry& entry : m_sailEntries) {
        if (!entry.m_aeroSail)
            continue;
        int count = 0;
        const std::unique_ptr<double[]> cp(entry.m_aeroSail->GetCpFull(&count));
        for (int k = 0; cp && k < count; ++k) {
            lo = std::min(lo, cp[static_cast<size_t>(k)]);
            hi = std::max(hi, cp[static_cast<size_t>(k)]);
        }
    }
    const auto g = static_cast<float>(m_globalScale * GeomUtil::FromMeters(1.0));
    const double scale = 0.5 / (hi - lo) / g;
    // No range (no coefficients, or all equal) or no scene scale: the frame alone.
    const bool strips = hi > lo && std::isfinite(scale);

    auto* frame = new LineList3D;
    frame->InsertStrip(std::vector<Point3d>{{-1, 0, 0}, {1, 0, 0}, {1, 0, 2}, {-1, 0, 2}, {-1, 0, 0}}.data(), 5);
    frame->InsertStrip(std::vector<Point3d>{{-1, 0, 2}, {-1, 0.5, 2}, {1, 0.5, 2}, {1, 0, 2}}.data(), 4);
    frame->InsertStrip(std::vector<Point3d>{{-1, 0, 0}, {-1, 0.5, 0}, {1, 0.5, 0}, {1, 0, 0}}.data(), 4);
    frame->InsertList(std::vector<Point3d>{{-1, 0.5, 2}, {-1, 0.5, 0}, {1, 0.5, 2}, {1, 0.5, 0}}.data(), 4);
    ClearRenderGroup(kPressureCoeff);
    AddLinesUnlessEmpty(frame, AnalysisLineStyle(colourRef(0.5f, 0.5f, 0.5f)), kPressureCoeff);

    for (int i = 0; i < GetNumSailEntries(); ++i) {
        const QV3DSceneNodeHandle node = GetAeroSailHandle(i);
        ClearRenderGroup(node);
        CAeroSailData* sail = m_sailEntries[static_cast<size_t>(i)].m_aeroSail;
        if (!sail)
            continue;
        int perRow = 0, rows = 0;
        const Point3d* lattice = sail->GetInputMesh(perRow, rows);
        if (!lattice || perRow < 1 || rows < 1)
            continue;
        const std::vector<Point3d> turned = FootAlongX(lattice, perRow, rows);
        auto* grid = new LineList3D;
        grid->InsertGrid(turned.data(), perRow, rows);
        AddLinesUnlessEmpty(grid, AnalysisLineStyle(kLatticeLines), node);
        int count = 0;
        const std::unique_ptr<double[]> cp(sail->GetCpFull(&count));
        if (!strips || !cp || count < perRow * rows)
            continue;
        auto* list = new LineList3D;
        for (int r = 0; r < rows; ++r) {
            list->Begin(LineList3D::LineStrip, perRow);
            for (int k = 0; k < perRow; ++k) {
                const size_t at = static_cast<size_t>(r * perRow + k);
                list->Vertex3(Point3d(turned[at].x, cp[at] * scale, turned[at].z));
            }
        }
        AddLinesUnlessEmpty(list, AnalysisLineStyle(colourRef(0.4f, 0.4f, 0.9f)), node);
    }
}

void QV3DSceneManagerMesh::RebuildAeroWakeShape(AeroMultiSail& aero)
{
    RebuildAeroNodes(aero, [&](int, CAeroSailData& sail, QV3DSceneNodeHandle node) {
        int perRow = 0, rows = 0;
        if (const Point3d* dense = sail.GetDenseNodes(&perRow, &rows)) {
            auto* surface = new Model3D;
            surface->PushSurfaceGrid(dense, perRow, rows);
            surface->RecalculateNormals();
            surface->AddBackFacingSurface();
            AddModel(surface, m_meshMaterials[WakeSurfaceMaterial], node);
        }
        int count = 0;
        const std::unique_ptr<Point3d[]> lines(sail.GetWakeLines(&count));
        Model3DBuilder builder;
        builder.Begin(Model3DBuilder::Quads);
        // An odd last point has no partner: it is not drawn.
        for (int j = 0; lines && j < count / 2; ++j) {
            const Point3d& p = lines[static_cast<size_t>(2 * j)];
            const Point3d& q = lines[static_cast<size_t>(2 * j + 1)];
            builder.Vertex3(Point3f(Point3d(p.x, p.y, p.z - 0.05)));
            builder.Vertex3(Point3f(Point3d(p.x, p.y, p.z + 0.05)));
            builder.Vertex3(Point3f(Point3d(q.x, q.y, q.z + 0.05)));
            builder.Vertex3(Point3f(Point3d(q.x, q.y, q.z - 0.05)));
        }
        auto* ribbons = new Model3D;
        builder.End(*ribbons, true, true);
        AddModel(ribbons, m_meshMaterials[WakeRibbonMaterial], node);
    });
}

void QV3DSceneManagerMesh::RebuildElementsAnalysisQuadMesh(CAeroSailData& sail, QV3DSceneNodeHandle node)
{
    int perRow = 0, rows = 0;
    const Point3d* lattice = sail.GetInputMesh(perRow, rows);
    if (!lattice)
        return;
    auto* list = new LineList3D;
    list->InsertGrid(lattice, perRow, rows);
    AddLinesUnlessEmpty(list, AnalysisLineStyle(kLatticeLines), node);
}
