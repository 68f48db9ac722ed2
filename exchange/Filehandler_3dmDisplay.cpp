// The 3DM model for display: its placement matrix, the curves of its shown layers as
// line segments and its meshes with their materials.
#include "exchange/Filehandler3dmSource.h"
#include "exchange/Filehandler_3dm.h"

#include "geometry/Point3f.h"
#include "geometry/colourRef.h"
#include "render/Matrix4x4.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"

namespace {

constexpr int kCurveSegments = 31;

// A polyline is a curve of degree 1 whose parameter runs from 0 at the first vertex
// to n - 1 at the last, one unit per span.
Point3f OnPolyline(const std::vector<Point3d>& vertices, double t)
{
    const int last = static_cast<int>(vertices.size()) - 1;
    int span = static_cast<int>(t);
    if (span >= last)
        span = last - 1;
    if (span < 0)
        span = 0;
    const double f = t - span;
    const Point3d& a = vertices[static_cast<std::size_t>(span)];
    const Point3d& b = vertices[static_cast<std::size_t>(span) + 1];
    return Point3f(static_cast<float>(a.x + (b.x - a.x) * f), static_cast<float>(a.y + (b.y - a.y) * f),
                   static_cast<float>(a.z + (b.z - a.z) * f));
}

} // namespace

Matrix4x4<float> Filehandler_3dm::GetTransform3D() const
{
    const auto unit = static_cast<float>(GetONUnitScale());
    const auto user = static_cast<float>(m_scale);
    const auto angle = static_cast<float>(m_rotation * 0.017453292519943278);
    constexpr float kModelUnitsPerMetre = 100000.0f;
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
        // The source gives polyline curves only, and no points for anything else.
        if (!object.layerShown || !object.polyline || object.vertices.size() < 2)
            continue;
        const double end = static_cast<double>(object.vertices.size() - 1);
        std::vector<Point3f> points;
        points.reserve(2 * kCurveSegments);
        for (int i = 1; i <= kCurveSegments; ++i) {
            const double from = static_cast<double>(i - 1) / kCurveSegments, to = static_cast<double>(i) / kCurveSegments;
            points.push_back(OnPolyline(object.vertices, from * end));
            points.push_back(OnPolyline(object.vertices, to * end));
        }
        lines.push_back(std::move(points));
        colours.emplace_back(0.0f, 0.0f, 0.0f);
    }
}

void Filehandler_3dm::GetGeometry3D(Model3D&, std::vector<ModelMaterial>&) const
{
    // The object source holds no meshes or surfaces: until a 3DM reader gives them, a
    // model adds nothing here.
}
