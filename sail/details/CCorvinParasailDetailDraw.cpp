// The parasail opening in the 3D views and in exchange files: its attachment lines with
// ticks at the seams they are fastened to, and the edges of the reinforcement plies.
#include "sail/details/CCorvinParasailDetail.h"

#include "geometry/curves/MeshWriter.h"
#include "render/LineList3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>

namespace {

// Half the height of the tick marking an attachment point (model units, 5 cm).
constexpr int kTickHalfHeight = 5000;

} // namespace

// Runs the four getters in a fixed order and adds one entry for each, so an edge without a curve
// leaves an empty entry and the others keep their index.
std::vector<std::vector<Point3i>> CCorvinParasailDetail::GetEdgeCurves(CBasicSail* sail)
{
    using Getter = Point3i* (CCorvinParasailDetail::*)(CBasicSail*, int&);
    const Getter getters[] = {&CCorvinParasailDetail::GetTopCurvePoints3d,
                              &CCorvinParasailDetail::GetBottomCurvePoints3d,
                              &CCorvinParasailDetail::GetLuffCurvePoints3d,
                              &CCorvinParasailDetail::GetLeechCurvePoints3d};
    std::vector<std::vector<Point3i>> curves;
    for (const Getter get : getters) {
        // The count goes in as well as out: starting from 0 lets the surface choose the number of
        // points, and keeps one curve's count from being asked of the next.
        int n = 0;
        std::unique_ptr<Point3i[]> pts((this->*get)(sail, n));
        curves.emplace_back();
        if (pts && n > 0)
            curves.back().assign(pts.get(), pts.get() + n);
    }
    return curves;
}

void CCorvinParasailDetail::GetGeometry3D(CBasicSail* sail, LineList3D& lines)
{
    for (const AttachmentLine& line : GetAttachmentLines(sail)) {
        // The colour is set inside the loop, so with no attachment lines nothing here changes the
        // list's colour before the edge curves are added.
        lines.Color3f(0.0f, 0.0f, 0.0f);
        lines.InsertStrip(line.points.data(), static_cast<int>(line.points.size()));
        // Two vertices make one tick: a crossing at z 120000 gives a line from 125000 down to
        // 115000.
        lines.Begin(LineList3D::Lines, 0);
        for (const Point3i& p : line.crossings) {
            lines.Vertex3(Point3i(p.x, p.y, p.z + kTickHalfHeight));
            lines.Vertex3(Point3i(p.x, p.y, p.z - kTickHalfHeight));
        }
    }
    for (const std::vector<Point3i>& curve : GetEdgeCurves(sail)) {
        lines.InsertStrip(curve.data(), static_cast<int>(curve.size()));
    }
}

// Needs a current OpenGL context, and sets no colour of its own. The geometry is worked out afresh
// on each call, from the same two helpers as GetGeometry3D, so a change to what is drawn belongs
// in both methods.
void CCorvinParasailDetail::DrawGL(CBasicSail* sail)
{
    const auto strip = [](const std::vector<Point3i>& pts) {
        glBegin(GL_LINE_STRIP);
        for (const Point3i& p : pts)
            glVertex3i(p.x, p.y, p.z);
        glEnd();
    };
    for (const AttachmentLine& line : GetAttachmentLines(sail)) {
        strip(line.points);
        // GL_LINES takes the vertices in pairs, which keeps the ticks apart; a strip would join
        // each crossing to the next.
        glBegin(GL_LINES);
        for (const Point3i& p : line.crossings) {
            glVertex3i(p.x, p.y, p.z + kTickHalfHeight);
            glVertex3i(p.x, p.y, p.z - kTickHalfHeight);
        }
        glEnd();
    }
    for (const std::vector<Point3i>& curve : GetEdgeCurves(sail))
        strip(curve);
}

// One WritePoints call goes out for each attachment line, also when none of its seams is flagged
// and the list of crossings is empty.
void CCorvinParasailDetail::DrawMesh(MeshWriter& writer, CBasicSail* sail)
{
    for (const AttachmentLine& line : GetAttachmentLines(sail))
        writer.WritePoints(line.crossings);
}

void CCorvinParasailDetail::Draw(CDC*, ViewAxisType_t, Point2i, double, CBasicSail*, std::list<selectPoint*>&) {}

void CCorvinParasailDetail::Draw(Gdiplus::Graphics&, ViewAxisType_t, Point2i, double, CBasicSail*,
                                 std::list<selectPoint*>*, bool)
{
}
