// The cutting-pattern renderer's 3D side: the developed panels and the sun covers on
// the sail in OpenGL immediate mode and as polyface meshes of a mesh writer.
#include "render/scene/CSailRender.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/colourRef.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CUVCover.h"
#include "platform/RgbaImage.h"
#include "render/Model3D.h"
#include "render/scene/detail/PanelPieces.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Draws the developed panels of a sail and its covers, either straight into OpenGL or as polyface
// meshes handed to a writer. The sail paths walk the zone tree down to its undivided zones,
// develop the panels there and pass node and triangle arrays to the drawing helpers; the cover
// paths build missing cover panels first and then go through them. Both outputs share the index
// checks' assumption that a triangle holds three positions in the node array. The GL methods need
// a current context and change its colour, material and depth state, which later drawing inherits.
IMPLEMENT_DYNAMIC(CSailRender, CObject)

namespace {

// The surface the spinnaker's mirrored seam geodesic is laid on.
constexpr double kGeodesicSurface = 0.7853981633974475;
// The number of points asked for along the red seam line that draw_panel_gl lays over a mirrored
// spinnaker panel.
constexpr int kGeodesicPoints = 6;
constexpr double kMergeDistance = 10.0;

// The shared material state of the panel and cover drawings.
void SetPanelMaterial()
{
    // From here on each glColor call also sets the ambient and diffuse material, which is how
    // draw_triangles gives a lit panel its own colour. Shininess, specular and emission stay as
    // set here for all panels.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 70.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    float surface[4];
    GetGlobalSettings()->GetSurfaceColor(surface);
    glColor4fv(surface);
}

bool NodeInside(int i, int n) { return i >= 0 && i < n; }

// Guards each use of a triangle's corners as array positions: with n = 4 the corners 0, 2, 3 pass,
// while a -1 or a 4 makes the callers skip the whole triangle.
bool TriangleInside(const Point3i& t, int n) { return NodeInside(t.x, n) && NodeInside(t.y, n) && NodeInside(t.z, n); }

// The cross product of the edges a-b and a-c, left unnormalised: its length is twice the
// triangle's area. For (0,0,0), (10,0,0), (0,10,0) it gives (0,0,100) for an area of 50. Reversing
// the corner order flips the sign. The corners have to pass TriangleInside first.
Point3d FaceNormal(const Point3i* nodes, const Point3i& t)
{
    // Converted to double before subtracting, since the difference of two large int coordinates
    // could overflow.
    const Point3d a(nodes[t.x]), b(nodes[t.y]), c(nodes[t.z]);
    const Point3d u = a - b, v = a - c;
    return Point3d(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
}

void Vertex(const Point3i& p) { glVertex3d(p.x, p.y, p.z); }

// Flat shaded triangles, one unit face normal each; uv gives texture pixels when set.
void FlatTriangles(const Point3i* nodes, int n, const Point3i* tris, int ntri, const Point2i* uv = nullptr,
                   int width = 1, int height = 1)
{
    // The array uv, when given, needs an entry for each of the n nodes, because it is read at the
    // same positions as nodes.
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < ntri; ++t) {
        if (!TriangleInside(tris[t], n))
            continue;
        const Point3d normal = FaceNormal(nodes, tris[t]);
        const double length = normal.norm();
        // A triangle of zero area has no direction to normalise, so it sends no normal and is
        // drawn with the one last set.
        if (length > 0.0)
            glNormal3d(normal.x / length, normal.y / length, normal.z / length);
        for (int corner : {tris[t].x, tris[t].y, tris[t].z}) {
            // Pixel positions become fractions of the picture: x = 128 in a picture 512 wide gives
            // 0.25. The cast keeps the division from being done in integers.
            if (uv)
                glTexCoord2d(static_cast<double>(uv[corner].x) / width, static_cast<double>(uv[corner].y) / height);
            Vertex(nodes[corner]);
        }
    }
    glEnd();
}

// The sail's material colour of a panel material; other numbers leave it as it was.
void MaterialColour(CBasicSail* sail, int material, float* rgba)
{
    if (material >= 0 && material < CBasicSail::kNumMaterials)
        sail->GetMaterialColour(material, rgba);
}

void WriteMesh(MeshWriter& writer, Point3i* nodes, int n, Point3i* tris, int ntri)
{
    writer.StartPolyFaceMesh();
    writer.PushTris(nodes, n, tris, ntri);
    writer.EndPolyFaceMesh();
}

// The contents switched to their drawing set with the true-radial flag set for the
// life of the scope, both put back as found.
class DrawingSet {
public:
    // The flags are saved in the initialiser list, before the body overwrites them. Since the
    // destructor puts them back, they are restored also when developing the panels throws.
    explicit DrawingSet(CSailZoneContents& contents)
        : m_contents(contents), m_drawing(contents.GetIsDrawing()), m_trueRadial(contents.GetTrueRadial())
    {
        contents.SetIsDrawing(true);
        contents.SetTrueRadial(true);
    }
    ~DrawingSet()
    {
        m_contents.SetTrueRadial(m_trueRadial);
        m_contents.SetIsDrawing(m_drawing);
    }
    // A copy would restore the same flags a second time, possibly after someone else had changed
    // them.
    DrawingSet(const DrawingSet&) = delete;
    DrawingSet& operator=(const DrawingSet&) = delete;

private:
    CSailZoneContents& m_contents;
    bool m_drawing;
    bool m_trueRadial;
};

} // namespace

CSailRender::CSailRender(CSailCuttingPattern* pattern) : CSailRender(pattern, nullptr) {}

// DrawSailGL and DrawSailMesh use the pattern without a null test, so it has to be set for them.
// The cover methods also run with a null pattern, but draw_uvcoversGL then builds no panels for
// ply covers.
CSailRender::CSailRender(CSailCuttingPattern* pattern, CSailFiberLayout* layout)
    : m_pattern(pattern), m_fiberLayout(layout)
{
}

CSailRender::~CSailRender() = default;

// Compares in x and z only; y does not count. The limit itself is outside: a difference of 6 in x
// and 8 in z is exactly 10 and fails, while 6 and 7 give about 9.2 and pass.
bool CSailRender::MergePointTest(Point3i a, Point3i b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dz * dz) < kMergeDistance;
}

// Joins b to a where two of their ends meet, trying the four end pairings in a fixed order and
// taking the first that fits. The points of a keep their direction, b is turned round where
// needed, and at the joint the point of a stays while that of b is dropped. With a = P, S and b =
// P', Q, R meeting at the front, the result is R, Q, P, S. When nothing meets, or either has fewer
// than two points, a is unchanged and the result is false.
bool CSailRender::MergePolylines(std::vector<Point3i>& a, std::vector<Point3i> b)
{
    // Also protects the code below, which calls front and back and drops one point of b.
    if (a.size() < 2 || b.size() < 2)
        return false;
    if (MergePointTest(a.front(), b.back())) {
        b.pop_back();
        b.insert(b.end(), a.begin(), a.end());
        a = std::move(b);
    } else if (MergePointTest(a.back(), b.front())) {
        a.insert(a.end(), b.begin() + 1, b.end());
    } else if (MergePointTest(a.front(), b.front())) {
        b.erase(b.begin());
        std::reverse(b.begin(), b.end());
        b.insert(b.end(), a.begin(), a.end());
        a = std::move(b);
    } else if (MergePointTest(a.back(), b.back())) {
        b.pop_back();
        a.insert(a.end(), b.rbegin(), b.rend());
    } else {
        return false;
    }
    return true;
}

// Runs over the zone tree twice, once for the skirts alone and once for the panels alone, so the
// depth mask can differ between the two.
void CSailRender::DrawSailGL()
{
    SetPanelMaterial();
    CSailZone& root = m_pattern->GetRootZone();
    if (root.GetTotalNumPanels() > 0) {
        // The skirts go first without depth writes so that the panels cover them.
        glDepthMask(GL_FALSE);
        drawZoneGL(&root, false, true);
        glDepthMask(GL_TRUE);
        drawZoneGL(&root, true, false);
    }
    // Depth writes are on when this returns, also for a sail without panels and whatever the
    // caller had set.
    glDepthMask(GL_TRUE);
}

void CSailRender::drawZoneGL(CSailZone* zone, bool fill, bool skirts)
{
    if (zone->GetZoneCount() > 0) {
        for (int i = 0; i < zone->GetZoneCount(); ++i) {
            CSailZone* sub = zone->GetSubZone(i);
            // The number is set before descending, so each zone knows its place among its siblings
            // by the time its panels are developed.
            sub->SetZoneNum(i);
            drawZoneGL(sub, fill, skirts);
        }
        // A divided zone draws only through its subzones; its own contents are passed over.
        return;
    }
    draw_panel_gl(&zone->GetZoneData(), zone, fill, skirts);
}

void CSailRender::draw_panel_gl(CSailZoneContents* contents, CSailZone* zone, bool fill, bool skirts)
{
    // An undivided pattern shows no panels.
    if (zone->IsRoot() && contents->GetNumCuts() == 0)
        return;
    CBasicSail* sail = m_pattern->GetSail();
    if (!sail)
        return;
    // Points into the panel set that the contents keep, so nothing is freed here. The pointer
    // outlives the DrawingSet scope on purpose: the flags are needed only while developing, not
    // while drawing.
    const std::vector<std::unique_ptr<Panel2d>>* panels = nullptr;
    {
        DrawingSet drawing(*contents);
        contents->DevelopPanels(m_pattern, sail, zone, false);
        panels = &contents->GetPanelSet();
    }
    // A panel whose material has no colour takes its predecessor's; the zone's first
    // takes the surface colour.
    float rgba[4];
    GetGlobalSettings()->GetSurfaceColor(rgba);
    const bool spinnaker = sail->GetSailType() == CBasicSail::Spinnaker;
    for (size_t i = 0; i < panels->size(); ++i) {
        Panel2d* panel = (*panels)[i].get();
        if (!panel)
            continue;
        int n = 0, k = 0;
        Point3i* nodes = panel->GetPoints3d(n);
        Point3i* tris = panel->GetTris(k);
        if (!nodes || !tris || n < 1 || k < 1)
            continue;
        // The colour array is declared outside the loop, so a material number out of range leaves
        // the previous panel's colour in it.
        MaterialColour(sail, contents->GetMaterial(zone, static_cast<int>(i)), rgba);
        if (fill) {
            draw_triangles(nodes, n, tris, k, rgba, sail, true);
            if (panel->GetType() == 0 && spinnaker && zone->IsLuff() && zone->IsLeech()) {
                // The mirrored nodes are drawn with the original count and triangle list, so they
                // have to come back as n nodes in the same order, or as none.
                std::vector<Point3i> mirrored = panelpieces::MirrorSpinnakerNodes(nodes, n, tris, k);
                if (!mirrored.empty()) {
                    draw_triangles(mirrored.data(), n, tris, k, rgba, sail, false);
                    int m = kGeodesicPoints;
                    // The seam line runs from node 0 to the last corner of the first triangle; if
                    // that triangle points outside the nodes, the line is left out.
                    const Point3i* third = TriangleInside(tris[0], n) ? &nodes[tris[0].z] : nullptr;
                    if (third) {
                        std::unique_ptr<Point3i[]> seam(
                            sail->GetSurface(kGeodesicSurface).ComputeGeodesic(nodes[0], *third, m, 1.0));
                        // The red needs no resetting, because draw_triangles sets the colour again
                        // for the next panel.
                        glColor3f(1.0f, 0.0f, 0.0f);
                        glBegin(GL_LINE_STRIP);
                        for (int j = 0; seam && j < m; ++j)
                            Vertex(seam[j]);
                        glEnd();
                    }
                }
            }
        }
        if (skirts) {
            Point3i* skirtNodes = nullptr;
            Point3i* skirtTris = nullptr;
            int sn = 0, sk = 0;
            panel->GetSeamSkirt3d(skirtNodes, sn, skirtTris, sk);
            // GetSeamSkirt3d hands over both arrays; taking them into owners before the null test
            // frees one even when the other is missing.
            const std::unique_ptr<Point3i[]> ownNodes(skirtNodes), ownTris(skirtTris);
            if (skirtNodes && skirtTris)
                draw_triangles(skirtNodes, sn, skirtTris, sk, rgba, sail, false);
        }
    }
}

void CSailRender::DrawSailMesh(MeshWriter& writer)
{
    CSailZone& root = m_pattern->GetRootZone();
    if (root.GetTotalNumPanels() <= 0)
        return;
    drawZoneMesh(writer, &root);
}

void CSailRender::drawZoneMesh(MeshWriter& writer, CSailZone* zone)
{
    if (zone->GetZoneCount() > 0) {
        for (int i = 0; i < zone->GetZoneCount(); ++i)
            drawZoneMesh(writer, zone->GetSubZone(i));
        return;
    }
    draw_panel_mesh(writer, &zone->GetZoneData(), zone);
}

void CSailRender::draw_panel_mesh(MeshWriter& writer, CSailZoneContents* contents, CSailZone* zone)
{
    if (zone->IsRoot() && contents->GetNumCuts() == 0)
        return;
    int count = 0;
    Panel2d** panels = nullptr;
    {
        DrawingSet drawing(*contents);
        // Unlike the set used in draw_panel_gl, this array and the panels in it belong to the
        // caller: ownArray frees the array, and the loop takes each panel into its own owner, so
        // skipped panels are freed too.
        panels = contents->DevelopPanel(m_pattern, zone, count);
    }
    const std::unique_ptr<Panel2d*[]> ownArray(panels);
    CBasicSail* sail = m_pattern->GetSail();
    // A pattern without a sail still writes its panels, only without mirrored halves.
    const bool spinnaker = sail && sail->GetSailType() == CBasicSail::Spinnaker;
    for (int i = 0; panels && i < count; ++i) {
        const std::unique_ptr<Panel2d> panel(panels[i]);
        if (!panel)
            continue;
        int n = 0, k = 0;
        Point3i* nodes = panel->GetPoints3d(n);
        Point3i* tris = panel->GetTris(k);
        if (!nodes || !tris || n < 1 || k < 1)
            continue;
        WriteMesh(writer, nodes, n, tris, k);
        // Every cross panel of a spinnaker has its far half, wherever its zone lies.
        if (panel->GetType() == 0 && spinnaker) {
            std::vector<Point3i> mirrored = panelpieces::MirrorSpinnakerNodes(nodes, n, tris, k);
            if (!mirrored.empty())
                WriteMesh(writer, mirrored.data(), n, tris, k);
        }
    }
}

// With smooth set, each node gets one normal averaged from the triangles around it, so shading
// runs across edges; otherwise each triangle is shaded flat. The sail is used in both cases and
// must not be null.
void CSailRender::draw_triangles(Point3i* nodes, int n, Point3i* tris, int ntri, float* rgba, CBasicSail* sail,
                                 bool smooth)
{
    sail->GetSurface(0);
    glColor4fv(rgba);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (smooth) {
        // Starts at zero and sums unnormalised face normals, so a larger triangle weighs more. A
        // node in no valid triangle keeps the zero vector, which the normalising loop leaves alone
        // to avoid dividing by zero.
        std::vector<Point3d> normals(static_cast<size_t>(std::max(n, 0)), Point3d(0, 0, 0));
        for (int t = 0; t < ntri; ++t) {
            if (!TriangleInside(tris[t], n))
                continue;
            const Point3d face = FaceNormal(nodes, tris[t]);
            for (int corner : {tris[t].x, tris[t].y, tris[t].z})
                normals[static_cast<size_t>(corner)] += face;
        }
        for (Point3d& normal : normals)
            if (normal.norm() > 0.0)
                normal = normal / normal.norm();
        glBegin(GL_TRIANGLES);
        for (int t = 0; t < ntri; ++t) {
            if (!TriangleInside(tris[t], n))
                continue;
            for (int corner : {tris[t].x, tris[t].y, tris[t].z}) {
                const Point3d& normal = normals[static_cast<size_t>(corner)];
                glNormal3d(normal.x, normal.y, normal.z);
                Vertex(nodes[corner]);
            }
        }
        glEnd();
    } else {
        FlatTriangles(nodes, n, tris, ntri);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void CSailRender::DrawUVCoversGL(CBasicSail* sail, bool panels, bool outlines)
{
    SetPanelMaterial();
    draw_uvcoversGL(sail, panels, outlines, 1000.0);
    glDepthMask(GL_TRUE);
}

void CSailRender::draw_uvcoversGL(CBasicSail* sail, bool panels, bool outlines, double offset)
{
    const colourRef outlineColour = GetGlobalSettings()->Get3dPatchOutlineCol();
    if (!sail)
        return;
    // Filled at most once, at the first undeveloped ply cover, and then shared by the others.
    // Ordinary covers need no sail panels and are built directly. With fewer than two sail panels
    // a ply cover is not built.
    std::vector<Panel2d*> allPanels;
    bool listed = false;
    for (CUVCover* cover : sail->GetUVCovers()) {
        if (!cover || cover->GetDeveloped())
            continue;
        if (!cover->GetPlyCover()) {
            cover->BuildPanels();
            continue;
        }
        if (!listed && m_pattern) {
            m_pattern->GetRootZone().GetAllPanelsDrawing(m_pattern, sail, allPanels);
            listed = true;
        }
        if (allPanels.size() >= 2)
            cover->BuildSecondPlyPanels(allPanels, true);
    }

    // Confines the growing shift of the covers to this method; the matching pop has to be reached
    // on every path.
    glPushMatrix();
    float rgba[4];
    // Set once for all covers, so a panel without a valid material takes the colour of the panel
    // before it, even across covers.
    GetGlobalSettings()->GetSurfaceColor(rgba);
    for (CUVCover* cover : sail->GetUVCovers()) {
        if (!cover)
            continue;
        if (outlines) {
            const std::vector<Point3i> perimeter = cover->GetPerimeter();
            glColor4f(outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a);
            glBegin(GL_LINE_STRIP);
            for (const Point3i& p : perimeter)
                Vertex(p);
            glEnd();
        }
        if (!panels)
            continue;
        // Not undone between covers: each cover lies a step further off the sail.
        glTranslated(0.0, offset, 0.0);
        std::vector<UVPanel2d*>& coverPanels = cover->GetPanels();
        for (size_t j = 0; j < coverPanels.size(); ++j) {
            UVPanel2d* panel = coverPanels[j];
            if (!panel)
                continue;
            MaterialColour(sail, panelpieces::CoverPanelMaterial(*cover, static_cast<int>(j)), rgba);
            int n = 0, k = 0;
            Point3i* nodes = panel->GetPoints3d(n);
            Point3i* tris = panel->GetTris(k);
            if (nodes && tris)
                draw_triangles(nodes, n, tris, k, rgba, sail, true);
        }
    }
    glPopMatrix();
}

void CSailRender::DrawUVCoversMesh(MeshWriter& writer, CBasicSail* sail) { draw_uvcoversMesh(writer, sail); }

// Writes the covers in place, without the growing shift that draw_uvcoversGL applies. Undeveloped
// covers are built first, so an export does not depend on an earlier drawing.
void CSailRender::draw_uvcoversMesh(MeshWriter& writer, CBasicSail* sail)
{
    if (!sail)
        return;
    for (CUVCover* cover : sail->GetUVCovers()) {
        if (!cover)
            continue;
        if (!cover->GetDeveloped())
            cover->BuildPanels();
        for (UVPanel2d* panel : cover->GetPanels()) {
            if (!panel)
                continue;
            if (panel->GetPly3dDone()) {
                std::vector<Point3i> e1 = panel->GetPlyEdge1Points3d();
                std::vector<Point3i> e2 = panel->GetPlyEdge2Points3d();
                // The strip below takes its point count from e1 alone, so a true result has to
                // leave e2 with at least as many points. Panels whose edges cannot be paired are
                // left out.
                if (!panelpieces::PlyStripEdges(e1, e2, panel->GetPlyOutlinePoints3d()))
                    continue;
                Model3D strip;
                strip.PushTriangleStrip(e1.data(), e2.data(), static_cast<int>(e1.size()), 0.0f, true);
                writer.StartPolyFaceMesh();
                writer.PushModel(strip);
                writer.EndPolyFaceMesh();
                continue;
            }
            int n = 0, k = 0;
            Point3i* nodes = panel->GetPoints3d(n);
            Point3i* tris = panel->GetTris(k);
            if (nodes && tris && n > 0 && k > 0)
                WriteMesh(writer, nodes, n, tris, k);
        }
    }
}

namespace {

// A corner far off the surface stays far off in every child that keeps it, so the
// splitting stops after a fixed number of levels instead of recursing without end.
constexpr int kMaxGasketDepth = 8;
// The farthest a triangle's centroid may lie from the point GetOffset gives for it before the
// triangle is split.
constexpr double kGasketReach = 100000000.0;

// Splits tri into four at its edge midpoints until the centroid is near enough to the surface,
// appending the final triangles to tris. Eight levels bound the work: one triangle yields at most
// 4^8 = 65536 triangles and 65535 new nodes. A triangle with a corner outside nodes is passed on
// unsplit.
void SplitGasket(SailSurface& surface, std::vector<Point3i>& nodes, std::vector<Point3i>& tris, Point3i tri, int depth)
{
    const int n = static_cast<int>(nodes.size());
    if (!TriangleInside(tri, n) || depth >= kMaxGasketDepth) {
        tris.push_back(tri);
        return;
    }
    // Copies, not references: the push_back calls below may move the node storage.
    const Point3i a = nodes[static_cast<size_t>(tri.x)];
    const Point3i b = nodes[static_cast<size_t>(tri.y)];
    const Point3i c = nodes[static_cast<size_t>(tri.z)];
    // Sums taken wide: three coordinates near the integer range would overflow.
    auto third = [](long long u, long long v, long long w) { return static_cast<int>((u + v + w) / 3); };
    const Point3i g(third(a.x, b.x, c.x), third(a.y, b.y, c.y), third(a.z, b.z, c.z));
    Point3i p = g;
    // When GetOffset fails there is no distance to judge by, so the triangle is kept as it is.
    if (!surface.GetOffset(p) || (Point3d(g) - Point3d(p)).norm() <= kGasketReach) {
        tris.push_back(tri);
        return;
    }
    auto middle = [&surface](const Point3i& u, const Point3i& v) {
        auto half = [](long long p, long long q) { return static_cast<int>((p + q) / 2); };
        Point3i m(half(u.x, v.x), half(u.y, v.y), half(u.z, v.z));
        surface.GetOffset(m);
        return m;
    };
    // These positions must match the order of the three push_back calls below, and are taken
    // before the recursion adds further nodes. With 3 nodes, ca is 3, bc is 4 and ab is 5.
    const int ca = n, bc = n + 1, ab = n + 2;
    nodes.push_back(middle(c, a));
    nodes.push_back(middle(b, c));
    nodes.push_back(middle(a, b));
    // Three corner triangles and the middle one, each listed in the same turning sense as the
    // parent, so their face normals do not flip. Neighbours are split separately, so a shared edge
    // gets its midpoint stored twice.
    SplitGasket(surface, nodes, tris, Point3i(tri.x, ab, ca), depth + 1);
    SplitGasket(surface, nodes, tris, Point3i(ab, tri.y, bc), depth + 1);
    SplitGasket(surface, nodes, tris, Point3i(ca, bc, tri.z), depth + 1);
    SplitGasket(surface, nodes, tris, Point3i(ab, bc, ca), depth + 1);
}

} // namespace

// Only appends: if tri is already listed in tris, that entry stays beside its pieces.
void CSailRender::split_sierpinski_gasket(CBasicSail* sail, std::vector<Point3i>& nodes, std::vector<Point3i>& tris,
                                          Point3i tri)
{
    SplitGasket(sail->GetSurface(0), nodes, tris, tri, 0);
}

void CSailRender::draw_triangles(Point3i* nodes, int n, Point3i* tris, int ntri, float* rgba)
{
    glColor4fv(rgba);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    FlatTriangles(nodes, n, tris, ntri);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void CSailRender::draw_triangles(MeshWriter& writer, Point3i* nodes, int n, Point3i* tris, int ntri, float*)
{
    WriteMesh(writer, nodes, n, tris, ntri);
}

void CSailRender::draw_triangles_image(Point3i* nodes, int n, Point3i* tris, int ntri, float*,
                                       const platform::RgbaImage& image, Point2i* uv)
{
    if (image.IsEmpty() || !uv)
        return;
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // Only level 0 is loaded, while the default minifying filter expects mipmaps; without this
    // setting the texture would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The picture's colour and alpha replace the drawing colour, so the transparent black set
    // above does not darken it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    FlatTriangles(nodes, n, tris, ntri, uv, image.width, image.height);
    // The texture serves this one drawing.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    glDisable(GL_TEXTURE_2D);
}

void CSailRender::draw_panel(CSailPanel* panel)
{
    if (panel && panel->GetNumSubPanels() <= 1)
        draw_cross_panel(panel);
}

void CSailRender::draw_cross_panel(CSailPanel* panel)
{
    // Brings the boundary up to date before it is read below.
    panel->UpdateBoundary(m_pattern);
    // Both edges are copied, so evening out their point counts leaves the panel's boundary as it
    // is.
    std::vector<Point3i> bottom = panel->GetBoundary().bottom.points;
    std::vector<Point3i> top = panel->GetBoundary().top.points;
    if (bottom.size() < 2 || top.size() < 2)
        return;
    if (bottom.size() < top.size())
        GeomUtil::Interpolate(bottom, static_cast<int>(top.size()));
    else if (top.size() < bottom.size())
        GeomUtil::Interpolate(top, static_cast<int>(bottom.size()));
    const size_t count = std::min(bottom.size(), top.size());
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Without a sail, or with a material number out of range, the colour stays black with alpha 0.
    if (CBasicSail* sail = m_pattern ? m_pattern->GetSail() : nullptr)
        MaterialColour(sail, panel->GetMaterial(0), rgba);
    glColor4fv(rgba);
    glBegin(GL_TRIANGLE_STRIP);
    for (size_t i = 0; i < count; ++i) {
        // The edge direction is taken towards the next point, and at the last point from the one
        // before. With three points the steps are 0 to 1, 1 to 2 and again 1 to 2. The test for at
        // least two points above keeps i - 1 from going below zero.
        const size_t next = i + 1 < count ? i + 1 : i;
        const size_t previous = i + 1 < count ? i : i - 1;
        const Point3d along = Point3d(bottom[next]) - Point3d(bottom[previous]);
        const Point3d up = Point3d(top[i]) - Point3d(bottom[i]);
        // The direction along the bottom edge crossed with the one up to the top edge; if either
        // has no length the normal stays zero.
        Point3d normal(along.y * up.z - along.z * up.y, along.z * up.x - along.x * up.z,
                       along.x * up.y - along.y * up.x);
        if (normal.norm() > 0.0)
            normal = normal / normal.norm();
        glNormal3d(normal.x, normal.y, normal.z);
        Vertex(bottom[i]);
        Vertex(top[i]);
    }
    glEnd();
}
