// Drawing the panel mold: its surface and panels in OpenGL, and its flat panels on a
// device context with the scale that fits them into a rectangle.
#include "cutting/import/DAZSailMold.h"

#include "platform/Dc.h"
#include "render/UiUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// The drawing keeps this margin, in device units, inside the rectangle it is fitted to.
constexpr int kMargin = 80;

// Pairs the getter of one flat edge with its pen colour, so both flat drawings run through one
// table instead of repeating code for each edge.
struct EdgePen {
    const polyLine2d* (DAZPanel2d::*edge)() const;
    COLORREF colour;
};

// The order also fixes the index of the lengths, chords and text rows in the single-panel drawing,
// so a change here must be made in its rows table too.
const EdgePen kPens[4] = {
    {&DAZPanel2d::GetTopPoly2d, RGB(255, 50, 0)},
    {&DAZPanel2d::GetBottomPoly2d, RGB(0, 0, 0)},
    {&DAZPanel2d::GetLuffPoly2d, RGB(50, 50, 255)},
    {&DAZPanel2d::GetLeechPoly2d, RGB(0, 255, 50)},
};

// Coordinates are divided by the scale, so zero, negative and non-finite values are refused. That
// includes the negative scale calculate_scale gives for a mold without panels.
bool UsableScale(double scale) { return std::isfinite(scale) && scale > 0.0; }

// The scale is model units per device unit, and the sign applies to the offset alone. With x =
// 1000, scale 10 and offset 30, a sign of -1 gives 100 - 30 = 70 and a sign of 1 gives 130.
POINT Device(const Point2d& p, double scale, Point2i offset, int sign)
{
    return POINT{static_cast<int>(std::trunc(p.x / scale)) + sign * offset.x,
                 static_cast<int>(std::trunc(p.y / scale)) + sign * offset.y};
}

void Polyline(CDC* dc, const std::vector<Point2d>& pts, double scale, Point2i offset, int sign)
{
    for (size_t k = 0; k < pts.size(); ++k) {
        const POINT d = Device(pts[k], scale, offset, sign);
        if (k == 0)
            dc->MoveTo(d);
        else
            dc->LineTo(d);
    }
}

} // namespace

void DAZSailMold::DrawGL(double, bool details, bool edges, bool moreDetails, bool)
{
    // Only a grid already made by GetMeshPoints is drawn; this method does not build one.
    if (!m_mesh.empty()) {
        const int c = m_meshColumns, r = m_meshRows;
        // Row-major index of the centre point: 41 columns and 6 rows give 41 * 3 + 20 = 143.
        const Point3d middle = m_mesh[static_cast<size_t>(c * (r / 2) + c / 2)];
        const double w = m_mesh[static_cast<size_t>(c - 1)].x - m_mesh[0].x;
        const double h = m_mesh.back().z - m_mesh[0].z;
        const double extent = std::max(h, w);
        // A grid without extent cannot be scaled to the view; it is drawn where it is.
        if (std::isfinite(extent) && extent > 0.0) {
            // OpenGL applies the last call first, so points are moved to put the middle at the
            // origin and then scaled until the larger extent spans 2 units. The matrix is not
            // restored here, so the edges and details drawn below get the same placing.
            glScaled(2.0 / extent, 2.0 / extent, 2.0 / extent);
            glTranslated(-middle.x, -middle.y, -middle.z);
        }
        UiUtils::SurfaceRender(m_mesh.data(), c, r, true, false, 1.0, nullptr, nullptr);
    }
    if (edges) {
        float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        GetGlobalSettings()->Get3DPanelColour(colour);
        for (const DAZPanel2d* p : m_panels)
            p->DrawEdgesSimpleGL(colour);
    }
    if (details || moreDetails)
        for (const DAZPanel2d* p : m_panels)
            p->DrawDetailsGL();
}

void DAZSailMold::DrawPanelsGL(bool simpleEdges, bool colouredEdges, bool triangles)
{
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetGlobalSettings()->Get3DPanelColour(colour);
    for (const DAZPanel2d* p : m_panels) {
        if (triangles)
            p->DrawTrianglesGL(-1);
        if (simpleEdges)
            p->DrawEdgesSimpleGL(colour);
        if (colouredEdges)
            p->DrawEdgesGL();
    }
}

void DAZSailMold::DrawPanelEdges2d(CDC* dc, double scale, Point2i offset)
{
    if (dc == nullptr || !UsableScale(scale))
        return;
    CPen pens[4];
    // The object selected before the first pen is kept and put back before the pens go out of
    // scope, as a pen must not be destroyed while it is selected.
    CPen* old = nullptr;
    for (int k = 0; k < 4; ++k) {
        pens[k].CreatePen(PS_SOLID, 1, kPens[k].colour);
        CPen* was = dc->SelectObject(&pens[k]);
        if (k == 0)
            old = was;
        for (const DAZPanel2d* p : m_panels)
            Polyline(dc, (p->*kPens[k].edge)()->points, scale, offset, -1);
    }
    dc->SelectObject(old);
}

void DAZSailMold::DrawPanelEdges2d(CDC* dc, double scale, Point2i offset, int panel)
{
    // The lookup comes first, so a wrong index raises std::out_of_range even when there is no
    // device to draw on.
    const DAZPanel2d* p = m_panels.at(static_cast<size_t>(panel));
    if (dc == nullptr || !UsableScale(scale))
        return;
    CPen pens[4];
    CPen* old = nullptr;
    double length[4] = {}, chord[4] = {};
    int count[4] = {};
    for (int k = 0; k < 4; ++k) {
        pens[k].CreatePen(PS_SOLID, 1, kPens[k].colour);
        CPen* was = dc->SelectObject(&pens[k]);
        if (k == 0)
            old = was;
        const std::vector<Point2d>& pts = (p->*kPens[k].edge)()->points;
        Polyline(dc, pts, scale, offset, 1);
        // Length follows the points, while chord is the straight line between the ends: (0,0),
        // (3,4), (6,0) give 10 and 6.
        for (size_t i = 1; i < pts.size(); ++i)
            length[k] += (pts[i] - pts[i - 1]).norm();
        chord[k] = pts.empty() ? 0.0 : (pts.back() - pts.front()).norm();
        count[k] = static_cast<int>(pts.size());
    }
    dc->SelectObject(old);
    CFont font;
    font.CreatePointFont(80, "Arial", dc);
    CFont* oldFont = dc->SelectObject(&font);
    struct Row {
        int y;
        const char* name;
        const char* gap;
    };
    const Row rows[4] = {{10, "Top = ", "  "}, {25, "Bottom = ", " "}, {50, "Luff = ", "  "}, {75, "Leech = ", "  "}};
    for (int k = 0; k < 4; ++k) {
        CString text;
        text.Format("%s%.4f%s%i%s%.4f", rows[k].name, length[k], "  ", count[k], rows[k].gap, chord[k]);
        dc->TextOut(10, rows[k].y, text);
    }
    dc->SelectObject(oldFont);
}

// Returns the larger of the two ratios, so the drawing fits both ways: a 4000 by 9000 mold in a
// 480 by 680 rectangle gives 4000/400 = 10 and 9000/600 = 15, hence 15. Only the ends of the top
// and bottom edges are measured.
double DAZSailMold::calculate_scale(CRect rect, bool flat)
{
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    auto take = [&](double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (DAZPanel2d* p : m_panels) {
        if (flat) {
            for (const polyLine2d* e : {p->GetTopPoly2d(), p->GetBottomPoly2d()})
                if (!e->points.empty()) {
                    take(e->points.front().x, e->points.front().y);
                    take(e->points.back().x, e->points.back().y);
                }
        } else {
            for (const polyLine3d* e : {p->GetTopPoly3d(), p->GetBottomPoly3d()})
                if (!e->points.empty()) {
                    take(e->points.front().x, e->points.front().z);
                    take(e->points.back().x, e->points.back().z);
                }
        }
    }
    // A rectangle no wider than its margins still gives a finite scale.
    const double width = std::max(1, rect.Width() - kMargin);
    const double height = std::max(1, rect.Height() - kMargin);
    return std::max((maxX - minX) / width, (maxY - minY) / height);
}
