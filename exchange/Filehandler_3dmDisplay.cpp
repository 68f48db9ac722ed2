// The 3DM model for display: its placement matrix, the curves of its shown layers as
// line segments and its meshes with their materials.
#include "exchange/Filehandler3dmSource.h"
#include "exchange/Filehandler_3dm.h"

#include "geometry/Point3f.h"
#include "geometry/colourRef.h"
#include "render/Matrix4x4.h"
#include "render/Model3D.h"
#include "render/Model3DBuilder.h"
#include "render/ModelMaterial.h"

namespace {

// Turns the model's objects into what the renderer draws, leaving coordinates raw and giving the
// placement separately as a matrix. Both GetGeometry3D overloads walk the source's objects and let
// Drawn pick those on active layers. One samples curves into point pairs through SampleCurve; the
// other adds triangles through AddMesh and AddSurface and closes each batch with PushSubMesh.
// Outputs are paired by index, a colour to each line list and a material to each sub-mesh, so both
// sides must be pushed together.
constexpr int kCurveSegments = 31;
constexpr int kGrid = 32;

// 31 separate segments between the ends of the curve's domain.
void SampleCurve(const file3dm::NurbsCurve& curve, std::vector<Point3f>& points)
{
    if (!curve.IsValid())
        return;
    const double t0 = curve.Start(), t1 = curve.End();
    for (int i = 1; i <= kCurveSegments; ++i) {
        // Each segment gets both its ends, so inner points appear twice and a curve gives 62
        // points. Over a domain of 0 to 31 the pairs are (0, 1), (1, 2) and so on; at i = 31, b is
        // exactly 1 and the last point lies on t1.
        const double a = static_cast<double>(i - 1) / kCurveSegments, b = static_cast<double>(i) / kCurveSegments;
        points.emplace_back(curve.PointAt((1.0 - a) * t0 + a * t1));
        points.emplace_back(curve.PointAt((1.0 - b) * t0 + b * t1));
    }
}

void CopyMaterialData(ModelMaterial& out, const file3dm::Material& in)
{
    for (int c = 0; c < 3; ++c) {
        out.m_ambient[c] = in.ambient[static_cast<size_t>(c)] / 255.0f;
        out.m_diffuse[c] = in.diffuse[static_cast<size_t>(c)] / 255.0f;
    }
    // The output has a single specular strength, taken from the first colour channel alone.
    out.m_specular = in.specular[0] / 255.0f;
    // Rescales 0-255 to whole steps of 0-128: 255 gives 128, 100 gives 50, and 1 gives 0. A result
    // of 0 turns the highlight off, while the exponent is still held at 1 or more.
    const double shine = std::trunc(in.shine / 255.0 * 128.0);
    if (shine == 0.0)
        out.m_specular = 0.0f;
    out.m_shininess = static_cast<float>(std::clamp(shine, 1.0, 128.0));
}

// The mesh's faces as triangles; a quad is cut along its shorter diagonal.
void AddMesh(Model3D& model, const file3dm::Mesh& mesh)
{
    // Normals and texture coordinates are used only when there is one for each vertex, since
    // corner reads them with the vertex index.
    const bool normals = mesh.normals.size() == mesh.vertices.size();
    const bool texture = mesh.texture.size() == mesh.vertices.size();
    Model3DBuilder builder;
    builder.Begin(Model3DBuilder::Triangles);
    auto corner = [&](int v) {
        const size_t i = static_cast<size_t>(v);
        if (normals)
            builder.Normal3(mesh.normals[i]);
        if (texture)
            builder.Tex2(mesh.texture[i]);
        builder.Vertex3(mesh.vertices[i]);
    };
    auto triangle = [&](int a, int b, int c) {
        corner(a);
        corner(b);
        corner(c);
    };
    for (const std::array<int, 4>& f : mesh.faces) {
        // A triangle is stored as a quad whose last index is repeated.
        if (f[2] == f[3]) {
            triangle(f[0], f[1], f[2]);
            continue;
        }
        const auto at = [&](int k) { return Point3d(mesh.vertices[static_cast<size_t>(f[static_cast<size_t>(k)])]); };
        // Compares diagonal 1-3 with 0-2 and cuts along 0-2 when they are equal, as in a square.
        // Both cuts keep the corner order of the face, so the triangles face the same way.
        if ((at(3) - at(1)).norm() >= (at(2) - at(0)).norm()) {
            triangle(f[0], f[1], f[2]);
            triangle(f[0], f[2], f[3]);
        } else {
            triangle(f[1], f[2], f[3]);
            triangle(f[1], f[3], f[0]);
        }
    }
    builder.End(model, false, false);
}

// A 32 x 32 grid of points and normals, both sides shown.
void AddSurface(Model3D& model, const file3dm::NurbsSurface& surface)
{
    std::vector<Point3d> points(kGrid * kGrid), normals(kGrid * kGrid);
    const double a0 = surface.Start(0), a1 = surface.End(0), b0 = surface.Start(1), b1 = surface.End(1);
    for (int l = 0; l < kGrid; ++l) {
        for (int j = 0; j < kGrid; ++j) {
            const double fj = static_cast<double>(j) / (kGrid - 1), fl = static_cast<double>(l) / (kGrid - 1);
            // j runs along the first parameter and l along the second, each reaching both ends of
            // its domain; the row l = 1 begins at index 32.
            const double u = fj * a1 + (1.0 - fj) * a0, v = (1.0 - fl) * b0 + fl * b1;
            points[static_cast<size_t>(kGrid * l + j)] = surface.PointAt(u, v);
            normals[static_cast<size_t>(kGrid * l + j)] = surface.NormalAt(u, v);
        }
    }
    // Taken before the grid is pushed, because these sizes mark where its vertices and faces begin
    // for the back-facing copy.
    const int firstVertex = static_cast<int>(model.Vertices().size()), firstFace = static_cast<int>(model.Faces().size());
    model.PushSurfaceGrid(points.data(), normals.data(), kGrid, kGrid);
    model.AddBackFacingSurface(firstVertex, firstFace);
}

} // namespace

Matrix4x4<float> Filehandler_3dm::GetTransform3D() const
{
    const auto unit = static_cast<float>(GetONUnitScale());
    const auto user = static_cast<float>(m_scale);
    const auto angle = static_cast<float>(m_rotation * 0.017453292519943278);
    constexpr float kModelUnitsPerMetre = 100000.0f;
    // Read from right to left, the product follows the order given in the header. The offset is
    // then added in model units, after the factor of 100000, and is itself multiplied by the user
    // and unit scales.
    return Matrix4x4<float>::BuildScale(unit, unit, unit) * Matrix4x4<float>::BuildScale(user, user, user) *
           Matrix4x4<float>::BuildTranslation(static_cast<float>(m_offset.x), static_cast<float>(m_offset.y),
                                              static_cast<float>(m_offset.z)) *
           Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), angle) *
           Matrix4x4<float>::BuildScale(kModelUnitsPerMetre, kModelUnitsPerMetre, kModelUnitsPerMetre);
}

void Filehandler_3dm::GetGeometry3D(std::vector<std::vector<Point3f>>& lines, std::vector<colourRef>& colours) const
{
    if (!m_initialised || !m_source || m_layers.empty())
        return;
    for (const Filehandler3dmObject& object : m_source->Objects()) {
        if (!Drawn(object))
            continue;
        std::vector<Point3f> points;
        if (object.polyline && object.curves.empty() && object.vertices.size() >= 2) {
            // A polyline given by its vertices alone runs one unit of parameter a span.
            std::vector<double> t(object.vertices.size());
            // Five vertices get the parameters 0 to 4. The samples are spread evenly over that
            // range, so they need not fall on the vertices.
            for (size_t i = 0; i < t.size(); ++i)
                t[i] = static_cast<double>(i);
            SampleCurve(file3dm::PolylineForm(object.vertices, t), points);
        }
        // A polycurve's segments go into one list; another curve has one.
        for (const file3dm::NurbsCurve& curve : object.curves) {
            SampleCurve(curve, points);
            if (!object.polycurve)
                break;
        }
        // A curve that is not valid adds no points, and an object left without any gets neither a
        // line list nor a colour.
        if (points.size() < 2)
            continue;
        lines.push_back(std::move(points));
        colours.emplace_back(0.0f, 0.0f, 0.0f);
    }
}

void Filehandler_3dm::GetGeometry3D(Model3D& model, std::vector<ModelMaterial>& materials) const
{
    if (!m_initialised || !m_source || m_layers.empty())
        return;
    for (const Filehandler3dmObject& object : m_source->Objects()) {
        if (!Drawn(object) || (object.meshes.empty() && object.surfaces.empty()))
            continue;
        // An object without a material of its own keeps the default one, so that the list stays in
        // step with the sub-meshes.
        ModelMaterial material;
        if (object.material)
            CopyMaterialData(material, *object.material);
        // One sub-mesh for an object's meshes (a brep's faces share one), one for each surface.
        if (!object.meshes.empty()) {
            for (const file3dm::Mesh& mesh : object.meshes)
                AddMesh(model, mesh);
            model.PushSubMesh();
            materials.push_back(material);
        }
        for (const file3dm::NurbsSurface& surface : object.surfaces) {
            AddSurface(model, surface);
            model.PushSubMesh();
            materials.push_back(material);
        }
    }
}
