// The gores of a ply drawn: shaded and outlined in the 3D view, as faces for 3D
// export, in the 2D patch editor and on printed sheets (flat, or the side view of the
// gores on the sail).
#include "patches/CRadialPatchGores.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/PolygonMesh3i.h"
#include "patches/detail/PrintLabel.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/MessageSink.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

namespace {

using Run3d = std::unique_ptr<Point3i[]>;

// Pixels of the fan centre's marker in the editor.
constexpr int kCentreMarkerRadius = 4;

const Gdiplus::Color kPrintRed(255, 255, 0, 0);

// The buffer starts as opaque black, and the alpha that the sail may write is ignored, so lines
// are drawn fully opaque. The sail must not be null; Draw checks that before it calls.
Gdiplus::Color MaterialColour(CBasicSail* sail, int material)
{
    unsigned char rgba[4] = {0, 0, 0, 255};
    sail->GetMaterialColour(material, rgba);
    return Gdiplus::Color(255, rgba[0], rgba[1], rgba[2]);
}

// Pieces of fewer than two points draw nothing, so callers can pass sides or bases that the
// development left empty without testing them.
void DrawPiece(Gdiplus::Graphics& g, const std::vector<Point2d>& piece, Gdiplus::Color colour, Point2i origin,
               double scale, bool flag)
{
    if (piece.size() >= 2)
        UiUtils::DrawCurve(g, const_cast<Point2d*>(piece.data()), static_cast<int>(piece.size()), colour, origin,
                           scale, 1.0, flag);
}

// The outer piece, or the straight line between its ends.
void DrawOuterPiece(Gdiplus::Graphics& g, const std::vector<Point2d>& piece, bool straight, Gdiplus::Color colour,
                    Point2i origin, double scale, bool flag)
{
    // The list here is a temporary that lives until DrawPiece returns, so the developed piece
    // itself stays as it is.
    if (straight && piece.size() >= 2)
        DrawPiece(g, {piece.front(), piece.back()}, colour, origin, scale, flag);
    else
        DrawPiece(g, piece, colour, origin, scale, flag);
}

// Draws in the colour and line width that are current, so the caller has to set both first.
void GlStrip(const Point3i* pts, int n)
{
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i)
        glVertex3d(pts[i].x, pts[i].y, pts[i].z);
    glEnd();
}

} // namespace

// For layer 2 and gore 3 with prefix A the text is A2/3. On a reef ply the reef number, counted
// from 1, comes in front, so the first reef gives A1/2_3. The result then goes through
// printlabel::Fit.
std::wstring CRadialPatchGores::GetPrintLabel(const std::wstring& prefix, int layerNumber, int goreNumber) const
{
    const int location = m_parent != nullptr ? static_cast<int>(m_parent->GetLocation()) : -1;
    std::wstring text = prefix;
    if (location == PatchLocation::ReefLuff || location == PatchLocation::ReefLeech)
        text += std::to_wstring(m_parent->GetReefNum() + 1) + L"/" + std::to_wstring(layerNumber) + L"_" +
                std::to_wstring(goreNumber);
    else
        text += std::to_wstring(layerNumber) + L"/" + std::to_wstring(goreNumber);
    return printlabel::Fit(text);
}

// Maps the flat pieces to the sail at every call and then draws gore by gore. Index i ties the two
// lists together: the shape comes from m_gores3D and the material from m_developedGores, so both
// have to keep the same order.
void CRadialPatchGores::DrawGL(bool drawSurface, bool drawOutline)
{
    if (m_sail == nullptr || m_parent == nullptr || m_developedGores.empty())
        return;
    MapGoresTo3D(m_gores3D);
    int count1 = 0;
    int count2 = 0;
    Run3d e1(m_parent->GetEdge1Points3d(m_layer, count1));
    Run3d e2(m_parent->GetEdge2Points3d(m_layer, count2));
    // A missing run gives a default point in place of its start, so the mesh step below can still
    // be called.
    const Point3i start1 = e1 != nullptr && count1 > 0 ? e1[0] : Point3i();
    const Point3i start2 = e2 != nullptr && count2 > 0 ? e2[0] : Point3i();
    const bool straight = m_layer != nullptr && m_layer->GetWriteStraightGoreEnds();

    for (size_t i = 0; i < m_developedGores.size() && i < m_gores3D.size(); ++i) {
        Gore3D& g = *m_gores3D[i];
        if (!IsDrawable(g))
            continue;
        const int index = static_cast<int>(i);
        if (drawSurface) {
            unsigned char rgba[4] = {0, 0, 0, 255};
            m_sail->GetMaterialColour(static_cast<int>(m_developedGores[i]->material), rgba);
            // The mesh is made anew for each gore and freed at the end of this block; a null one
            // is passed over and the outline is still drawn.
            std::unique_ptr<PolygonMesh3i> mesh(GetGoreGeometry(&g, index, start1, start2));
            if (mesh != nullptr)
                mesh->DrawGL(rgba);
        }
        if (!drawOutline)
            continue;
        // Set again for every gore, because the surface drawn just before was given the material's
        // colour.
        const colourRef colour = GetGlobalSettings()->Get3dPatchOutlineCol();
        glColor3f(colour.r, colour.g, colour.b);
        glLineWidth(1.0f);
        // One point makes no line. With straight ends only the first and last points are joined,
        // and the curve between them is left out.
        if (g.numOuterPoints > 1) {
            if (straight) {
                glBegin(GL_LINES);
                const Point3i& a = g.outerPoints[0];
                const Point3i& b = g.outerPoints[g.numOuterPoints - 1];
                glVertex3d(a.x, a.y, a.z);
                glVertex3d(b.x, b.y, b.z);
                glEnd();
            } else {
                GlStrip(g.outerPoints, g.numOuterPoints);
            }
        }
        for (const std::vector<Point3i>& edge : GetGoreInnerEdges3D(index, g, e1.get(), count1, e2.get(), count2))
            GlStrip(edge.data(), static_cast<int>(edge.size()));
    }
}

// Builds the same meshes as DrawGL but hands them to the writer, without material or outline.
void CRadialPatchGores::DrawMesh(MeshWriter& writer)
{
    if (m_sail == nullptr || m_parent == nullptr || m_developedGores.empty())
        return;
    MapGoresTo3D(m_gores3D);
    int count1 = 0;
    int count2 = 0;
    Run3d e1(m_parent->GetEdge1Points3d(m_layer, count1));
    Run3d e2(m_parent->GetEdge2Points3d(m_layer, count2));
    const Point3i start1 = e1 != nullptr && count1 > 0 ? e1[0] : Point3i();
    const Point3i start2 = e2 != nullptr && count2 > 0 ? e2[0] : Point3i();
    for (size_t i = 0; i < m_gores3D.size(); ++i) {
        if (!IsDrawable(*m_gores3D[i]))
            continue;
        std::unique_ptr<PolygonMesh3i> mesh(GetGoreGeometry(m_gores3D[i], static_cast<int>(i), start1, start2));
        if (mesh != nullptr)
            mesh->DrawMesh(writer);
    }
}

// Treats the points as lying in the plane z = 0, turns and shifts them into place, and applies the
// surface offset for zero depth before each vertex is sent.
void CRadialPatchGores::draw_points_gl(Point2d* pts, int n, Point3i origin, double ry, double rz, double rx)
{
    if (m_sail == nullptr || pts == nullptr || n < 2)
        return;
    SailSurface& surface = m_sail->GetSurface(0.0);
    glBegin(n == 2 ? GL_LINES : GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) {
        // The turns go about y, then z, then x, and the shift comes last. Turns about different
        // axes do not commute, so another order would put the points elsewhere.
        Point3i p = Point3i(Point3d(pts[i].x, pts[i].y, 0.0)).rotateY(ry).rotateZ(rz).rotateX(rx) + origin;
        surface.GetOffset(p);
        glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
    // OpenGL does not allow glGetError between glBegin and glEnd, so the check has to wait until
    // the strip is closed.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    // The caller draws one gore's points at a time without saying which; the box
    // names the number of developed gores instead.
    const char* what = reinterpret_cast<const char*>(gluErrorString(error));
    const int gores = static_cast<int>(m_developedGores.size());
    const char* format = "SailRadialPatch::draw_points_gl():\n\tAn OpenGL error occurred: %s\n Gore %d, %d pnts";
    // The first call writes nothing and only measures; the second fills a string of that length.
    // The extra 1 lets the closing zero fall on the string's own terminator. A failed measurement
    // gives an empty text.
    const int length = std::snprintf(nullptr, 0, format, what != nullptr ? what : "", gores, n);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, what != nullptr ? what : "", gores, n);
    MessageBoxA(nullptr, text.c_str(), "Warning", MB_OK | MB_ICONWARNING);
}

// Marks the fan centre and draws each gore in its material's colour. The centre is worked out from
// the present inputs while the pieces date from the last development, so the two agree only once
// the gores have been developed again after a change.
void CRadialPatchGores::Draw(Gdiplus::Graphics& g, Point2i origin, double scale, bool flag)
{
    if (m_sail == nullptr || m_parent == nullptr || m_developedGores.empty() || m_radialGoreList.empty())
        return;
    const Point2i centre = UiUtils::AppToScreen(find_centroid(), origin, scale, flag, 0.0);
    Gdiplus::Color red(0xFFFF0000);
    UiUtils::DrawMarker(g, centre.x, centre.y, red, kCentreMarkerRadius);
    const bool straight = m_layer != nullptr && m_layer->GetWriteStraightGoreEnds();
    // Gores are drawn in list order, so where two sides coincide the later gore's colour lies on
    // top.
    for (const DevelopedGore* d : m_developedGores) {
        const Gdiplus::Color colour = MaterialColour(m_sail, static_cast<int>(d->material));
        DrawPiece(g, d->edge1Piece, colour, origin, scale, flag);
        DrawPiece(g, d->edge2Piece, colour, origin, scale, flag);
        DrawOuterPiece(g, d->outerPiece, straight, colour, origin, scale, flag);
        DrawPiece(g, d->side1, colour, origin, scale, flag);
        DrawPiece(g, d->side2, colour, origin, scale, flag);
        DrawPiece(g, d->basePiece, colour, origin, scale, flag);
    }
}

// Draws the outer edges alone, in one given colour, with the same choice of straight or curved
// ends as Draw.
void CRadialPatchGores::DrawOutline(Gdiplus::Graphics& g, Point2i origin, double scale, Gdiplus::Color colour,
                                    bool flag)
{
    if (m_sail == nullptr || m_parent == nullptr || m_developedGores.empty() || m_radialGoreList.empty())
        return;
    const bool straight = m_layer != nullptr && m_layer->GetWriteStraightGoreEnds();
    for (const DevelopedGore* d : m_developedGores)
        DrawOuterPiece(g, d->outerPiece, straight, colour, origin, scale, flag);
}

// Draws an open polyline on a device context. A single point only moves the pen and leaves no
// line.
void CRadialPatchGores::draw_points(CDC* dc, Point2i origin, double scale, Point2d offset, Point2d* pts, int n)
{
    if (dc == nullptr || pts == nullptr || n < 1)
        return;
    for (int i = 0; i < n; ++i) {
        // Adding 0.5 and taking the floor rounds to the nearest pixel on both sides of zero, where
        // a plain cast would turn -1.7 into -1. For y the result is subtracted because screen rows
        // grow downwards: y 120 with offset 20 and scale 0.5 lies 50 above the origin.
        const int x = origin.x + static_cast<int>(std::floor((pts[i].x - offset.x) * scale + 0.5));
        const int y = origin.y - static_cast<int>(std::floor((pts[i].y - offset.y) * scale + 0.5));
        if (i == 0)
            dc->MoveTo(x, y);
        else
            dc->LineTo(x, y);
    }
}

// Prints the flat pieces in one colour, whatever their material, and numbers the gores in list
// order.
void CRadialPatchGores::DrawPrintout2D(Gdiplus::Graphics& g, Point2i origin, double scale, bool flag, bool labels,
                                       std::wstring prefix, int layerNumber)
{
    if (m_sail == nullptr || m_parent == nullptr || m_developedGores.empty())
        return;
    const bool straight = m_layer != nullptr && m_layer->GetWriteStraightGoreEnds();
    int number = 0;
    for (const DevelopedGore* d : m_developedGores) {
        // Counted before the label test, so a gore without an outer piece still uses up its number
        // and the others match those in DrawPrintout.
        ++number;
        DrawPiece(g, d->edge1Piece, kPrintRed, origin, scale, flag);
        DrawPiece(g, d->edge2Piece, kPrintRed, origin, scale, flag);
        DrawOuterPiece(g, d->outerPiece, straight, kPrintRed, origin, scale, flag);
        DrawPiece(g, d->side1, kPrintRed, origin, scale, flag);
        DrawPiece(g, d->side2, kPrintRed, origin, scale, flag);
        DrawPiece(g, d->basePiece, kPrintRed, origin, scale, flag);
        if (labels && !d->outerPiece.empty()) {
            // The label stands at the middle point by count, not by length: index 2 of five
            // points, and the end point when there are only two.
            const Point2d middle = d->outerPiece[d->outerPiece.size() / 2];
            printlabel::Draw(g, GetPrintLabel(prefix, layerNumber, number),
                           UiUtils::AppToScreen(middle, origin, scale, flag, 0.0));
        }
    }
}

// Prints the gores as seen from the side of the sail, from their 3D points. Only the outer edges
// and the seams between gores are drawn.
void CRadialPatchGores::DrawPrintout(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror, bool labels,
                                     std::wstring prefix, int layerNumber)
{
    if (m_sail == nullptr || m_parent == nullptr || m_developedGores.empty())
        return;
    MapGoresTo3D(m_gores3D);
    const double s = mirror ? -1.0 : 1.0;
    const auto side = [&](const Point3i& p) {
        // Drops y and uses x and z; mirroring flips x alone. At origin (400,600) and scale 0.5 the
        // point x 100, z 200 lands at (450,500), or at (350,500) when mirrored.
        return Gdiplus::Point(origin.x + static_cast<int>(std::floor(s * p.x * scale + 0.5)),
                              origin.y - static_cast<int>(std::floor(p.z * scale + 0.5)));
    };
    Gdiplus::Pen pen(kPrintRed, 2.0f);
    // Cannot wrap below zero, because an empty list has already returned.
    const size_t final = m_developedGores.size() - 1;
    for (size_t i = 0; i < m_gores3D.size(); ++i) {
        const Gore3D& gore = *m_gores3D[i];
        if (!IsDrawable(gore))
            continue;
        if (gore.numOuterPoints > 0) {
            std::vector<Gdiplus::Point> line;
            for (int k = 0; k < gore.numOuterPoints; ++k)
                line.push_back(side(gore.outerPoints[k]));
            g.DrawLines(&pen, line.data(), static_cast<int>(line.size()));
            if (labels) {
                const Gdiplus::Point at = line[line.size() / 2];
                // Numbered from the index and not from a count of drawn gores, so gores that were
                // passed over leave gaps and do not shift the rest.
                printlabel::Draw(g, GetPrintLabel(prefix, layerNumber, static_cast<int>(i) + 1), Point2i(at.X, at.Y));
            }
        }
        // The first gore's near side and the last gore's far side are left out, since no neighbour
        // meets them there.
        if (i > 0)
            g.DrawLine(&pen, side(gore.side1Inner), side(gore.side1Outer));
        if (i < final)
            g.DrawLine(&pen, side(gore.side2Inner), side(gore.side2Outer));
    }
}
