// Drawing of the model-unit cubic in OpenGL, to a mesh writer and in the side view on a
// device context or a GDI+ surface, always through its 21 samples (step 0.05).
#include "geometry/curves/BezierCurve.h"

#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"

#include <GL/gl.h>

#include <vector>

namespace {

constexpr int kDrawSamples = 21;
constexpr double kCurveDrawStep = 0.05;
// The side views start 10 pixels right of the origin and 20 pixels above the bottom.
constexpr int kViewLeftMargin = 10;
constexpr int kViewBottomMargin = 20;

} // namespace

void BezierCurve::DrawGL(double yScale)
{
    const std::vector<Point3i> pts = Sample(0.0, 1.0, kCurveDrawStep);
    glBegin(GL_LINE_STRIP);
    glNormal3d(0.0, 0.0, 0.0);
    for (int i = 0; i < kDrawSamples; ++i)
        glVertex3d(pts[i].x, pts[i].y * yScale, pts[i].z);
    glEnd();
}

void BezierCurve::DrawMesh(MeshWriter& writer)
{
    std::vector<Point3i> pts = Sample(0.0, 1.0, kCurveDrawStep);
    writer.WritePolyLine(pts.data(), kDrawSamples);
}

void BezierCurve::DrawXZ(CDC* dc, int /*width*/, int height, Point2i origin, double scale, bool mirror)
{
    const std::vector<Point3i> pts = Sample(0.0, 1.0, kCurveDrawStep);
    const double baseX = origin.x + kViewLeftMargin;
    const double baseY = height + origin.y - kViewBottomMargin;
    for (int i = 0; i < kDrawSamples; ++i) {
        const double x = mirror ? -static_cast<double>(pts[i].x) : pts[i].x;
        const int dx = modelunits::roundHalfUp(x * scale + baseX);
        const int dy = modelunits::roundHalfUp(baseY - pts[i].z * scale);
        if (i == 0)
            dc->MoveTo(dx, dy);
        else
            dc->LineTo(dx, dy);
    }
}

void BezierCurve::DrawXZ(Gdiplus::Graphics& g, Point2i origin, double scale, Gdiplus::Color colour, bool mirror)
{
    const std::vector<Point3i> pts = Sample(0.0, 1.0, kCurveDrawStep);
    Gdiplus::Pen pen(colour, 1.0f);
    auto screen = [&](const Point3i& p) {
        const double x = mirror ? -static_cast<double>(p.x) : p.x;
        return Gdiplus::Point(modelunits::truncate((x - origin.x) / scale),
                              modelunits::truncate((origin.y - static_cast<double>(p.z)) / scale));
    };
    for (int i = 0; i + 1 < kDrawSamples; ++i)
        g.DrawLine(&pen, screen(pts[i]), screen(pts[i + 1]));
}
