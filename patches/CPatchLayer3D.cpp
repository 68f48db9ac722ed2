// A patch ply on the 3D sail: the grid that covers it between its two edge runs and its
// outline on the sail, drawn in OpenGL, written to 3D exchange files, and its outline
// segments for the scene.
#include "patches/CPatchLayer.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "patches/PolygonMesh3i.h"
#include "render/Model3D.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <memory>
#include <utility>

namespace {

using Run3d = std::unique_ptr<Point3i[]>;

// Points across each row of a ply's grid.
constexpr int kPlyGridCols = 10;
// Foot patches end in the foot board as head patches in the head board.
constexpr int kFootLocation = 9;
// The head ply's outline is drawn heavier than the runs' line width.
constexpr double kHeadOutlineWidth = 1.5;

// How a builder treats its rows.
struct PlyGridRule {
    bool placeEdgeRows;  // edge-row points laid on the sail, visible when they lie on it
    bool placeOutline;   // the outline points appended are laid on the sail
    bool straightLength; // edge rows sampled over their end-to-end distance, not their length
};

// The grid of rows c = f.size(): row 0 along e1 and row c - 1 along e2, each from the far
// end back to the corner; inner row i from f[i] to targets[i].
PolygonMesh3i* BuildPlyGrid(SailSurface& surface, const std::vector<Point3i>& f, const std::vector<Point3i>& targets,
                            Point3i* e1, int n1, Point3i* e2, int n2, const PlyGridRule& rule,
                            std::vector<Point3i>* outline)
{
    // One row per point of f, so at least two points are needed for both edge rows. The check
    // comes before any allocation, so the early return leaks nothing.
    const int c = static_cast<int>(f.size());
    if (c < 2 || e1 == nullptr || e2 == nullptr || n1 < 1 || n2 < 1)
        return nullptr;
    const int cols = kPlyGridCols;
    // Both arrays are stored row by row, point j of row i at i * cols + j. They are handed raw to
    // the mesh at the end and are not deleted here.
    auto* verts = new Point3i[static_cast<size_t>(c) * cols];
    auto* flags = new bool[static_cast<size_t>(c) * cols];
    const auto edgeRow = [&](int row, Point3i* run, int n) {
        // The straight distance is never more than the run's length, so on a curved run that rule
        // starts the row short of the run's far end.
        const double length = rule.straightLength ? (Point3d(run[n - 1]) - Point3d(run[0])).norm()
                                                  : GeomUtil::SumLength(run, n);
        for (int j = 0; j < cols; ++j) {
            // The distance falls from length to 0 as j grows. With 10 columns and a length of 900,
            // j = 0 lies at 900, j = 1 at 800 and j = 9 at 0, which is run[0].
            Point3i p = GeomUtil::PointOnPolyLine(run, n, (1.0 - static_cast<double>(j) / (cols - 1)) * length);
            // Edge points that are not laid on the sail count as visible, so they never hide a
            // triangle.
            bool visible = true;
            if (rule.placeEdgeRows)
                visible = surface.GetOffset(p);
            verts[row * cols + j] = p;
            flags[row * cols + j] = visible;
        }
    };
    edgeRow(0, e1, n1);
    edgeRow(c - 1, e2, n2);
    // With c == 2 there are no inner rows and the grid is just the two edge rows. The first and
    // last entries of f and targets do not shape the grid.
    for (int i = 1; i < c - 1; ++i) {
        for (int j = 0; j < cols; ++j) {
            Point3i p = f[i] + (targets[i] - f[i]) * (static_cast<double>(j) / (cols - 1));
            // GetOffset lays p on the sail, so p is stored only after the call. Its result becomes
            // the vertex's visibility.
            flags[i * cols + j] = surface.GetOffset(p);
            verts[i * cols + j] = p;
        }
    }
    // Points are appended without clearing the vector first. The loop works on copies, so f stays
    // as it was, and GetOffset's result is ignored, so a point off the sail still stays in the
    // outline.
    if (outline != nullptr)
        for (Point3i p : f) {
            if (rule.placeOutline)
                surface.GetOffset(p);
            outline->push_back(p);
        }
    int count = 0;
    Point3i* tris = PolygonMesh3i::GetTriIndicesForGrid(cols, c, count);
    auto* triFlags = new bool[count];
    // A triangle shows only when its three vertices are all visible; one vertex off the sail is
    // enough to hide it.
    for (int t = 0; t < count; ++t)
        triFlags[t] = flags[tris[t].x] && flags[tris[t].y] && flags[tris[t].z];
    return new PolygonMesh3i(verts, flags, c * cols, tris, triFlags, count);
}

void GlStrip(const Point3i* pts, int n)
{
    if (pts == nullptr || n < 2)
        return;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i)
        glVertex3d(pts[i].x, pts[i].y, pts[i].z);
    glEnd();
}

void AppendSegments(std::vector<Point3f>& segments, const Point3i* pts, int n)
{
    // Each step adds a separate pair of end points, so n points give 2 * (n - 1) entries: 4 points
    // give 6. A null array or fewer than two points adds nothing.
    for (int i = 1; pts != nullptr && i < n; ++i) {
        segments.emplace_back(pts[i - 1]);
        segments.emplace_back(pts[i]);
    }
}

// GaffLow counts as a spinnaker type only when the caller asks for it. The sail is dereferenced
// unchecked, so it must not be null.
bool IsSpinType(CBasicSail* sail, bool gaffLow)
{
    const CBasicSail::SailType_t type = sail->GetSailType();
    return type == CBasicSail::Spinnaker || type == CBasicSail::Asym || (gaffLow && type == CBasicSail::GaffLow);
}

} // namespace

bool CPatchLayer::IsHeadLayer() const { return IsAt(PatchLocation::Head) && m_standardHeadPatch; }

// The runs and the outline on the sail every builder starts from.
struct PlyRuns3d {
    Run3d e1;
    Run3d e2;
    int n1 = 0;
    int n2 = 0;
    std::vector<Point3i> f;
};

// With no parent the result stays empty, and BuildPlyGrid then turns it down because f has no
// points.
static PlyRuns3d FetchPlyRuns(CSailPatch* parent, CPatchLayer* layer)
{
    PlyRuns3d runs;
    if (parent == nullptr)
        return runs;
    runs.e1.reset(parent->GetEdge1Points3d(layer, runs.n1));
    runs.e2.reset(parent->GetEdge2Points3d(layer, runs.n2));
    int nc = 0;
    // The curve is adjusted to the two runs, so both must be fetched first with their counts
    // filled in. The points are copied into f and the array is freed on return.
    Run3d curve(layer->GetAdjustedFinalCurvePointsFor3D(nc, runs.e1.get(), runs.e2.get(), runs.n1, runs.n2));
    if (curve != nullptr)
        runs.f.assign(curve.get(), curve.get() + nc);
    return runs;
}

// Inner rows fan in from the outline to one shared origin. The edge rows are used as fetched,
// while the outline points are laid on the sail.
PolygonMesh3i* CPatchLayer::GetRegularStackGeometry3D(std::vector<Point3i>* outline)
{
    if (m_sail == nullptr || m_parent == nullptr)
        return nullptr;
    PlyRuns3d runs = FetchPlyRuns(m_parent, this);
    Point3i origin;
    double rotX = 0.0, rotZ = 0.0;
    // Only the origin is used here; the two rotations are required by the call and then dropped.
    ComputeRotationsFor3DDrawing(origin, rotX, rotZ);
    const std::vector<Point3i> targets(runs.f.size(), origin);
    return BuildPlyGrid(m_sail->GetSurface(0.0), runs.f, targets, runs.e1.get(), runs.n1, runs.e2.get(), runs.n2,
                        {false, true, false}, outline);
}

// Inner rows meet at the first point of the second run instead of a computed origin. Here the edge
// rows are laid on the sail and the outline is kept as fetched.
PolygonMesh3i* CPatchLayer::GetRegularStackGeometrySpin3D(std::vector<Point3i>* outline)
{
    if (m_sail == nullptr || m_parent == nullptr)
        return nullptr;
    PlyRuns3d runs = FetchPlyRuns(m_parent, this);
    // e2[0] is read below, before BuildPlyGrid makes its own checks, so an empty run must be
    // caught here.
    if (runs.e2 == nullptr || runs.n2 < 1)
        return nullptr;
    const std::vector<Point3i> targets(runs.f.size(), runs.e2[0]);
    return BuildPlyGrid(m_sail->GetSurface(0.0), runs.f, targets, runs.e1.get(), runs.n1, runs.e2.get(), runs.n2,
                        {true, false, false}, outline);
}

// Inner rows end at points spread along the head or foot board rather than at a single corner, so
// the grid does not collapse to a point.
PolygonMesh3i* CPatchLayer::GetHeadGeometry(std::vector<Point3i>* outline)
{
    if (m_sail == nullptr || m_parent == nullptr)
        return nullptr;
    PlyRuns3d runs = FetchPlyRuns(m_parent, this);
    const bool foot = static_cast<int>(m_parent->GetLocation()) == kFootLocation;
    int nb = 0;
    Run3d board(foot ? m_sail->GetFootPoints(nb) : m_sail->GetHeadPoints(nb));
    const double boardLength = GeomUtil::SumLength(board.get(), nb);
    const int c = static_cast<int>(runs.f.size());
    std::vector<Point3i> targets(runs.f.size());
    for (int i = 0; i < c && board != nullptr && nb > 0; ++i) {
        const double t = c > 1 ? static_cast<double>(i) / (c - 1) : 0.0;
        // The head board is walked backwards and the foot board forwards, to pair with the order
        // of f. With c = 5 and a board of 200, i = 1 lands at 150 on the head and at 50 on the
        // foot.
        targets[i] = GeomUtil::PointOnPolyLine(board.get(), nb, (foot ? t : 1.0 - t) * boardLength);
    }
    return BuildPlyGrid(m_sail->GetSurface(0.0), runs.f, targets, runs.e1.get(), runs.n1, runs.e2.get(), runs.n2,
                        {false, true, false}, outline);
}

PolygonMesh3i* CPatchLayer::GetHeadGeometrySpin3D(std::vector<Point3i>* outline)
{
    if (m_sail == nullptr || m_parent == nullptr)
        return nullptr;
    PlyRuns3d runs = FetchPlyRuns(m_parent, this);
    const int c = static_cast<int>(runs.f.size());
    // This guards both the division by c - 1 and the reads of e2[0] in the loop.
    if (c < 2 || runs.e2 == nullptr || runs.n2 < 1)
        return nullptr;
    int nh = 0;
    Run3d head(m_sail->GetHeadPoints(nh));
    const double headLength = GeomUtil::SumLength(head.get(), nh);
    const double fLength = GeomUtil::SumLength(runs.f.data(), c);
    std::vector<Point3i> resampled(runs.f.size());
    std::vector<Point3i> targets(runs.f.size());
    for (int i = 0; i < c; ++i) {
        const double t = static_cast<double>(i) / (c - 1);
        // The outline is resampled at equal steps, so the rows are evenly spaced however f's
        // points are spread. With c = 5 and a length of 400 they start at 0, 100, 200, 300 and
        // 400.
        resampled[i] = GeomUtil::PointOnPolyLine(runs.f.data(), c, t * fLength);
        // A head line needs two points to have a length; with fewer, the rows meet at the start of
        // the second run instead.
        targets[i] = nh >= 2 ? GeomUtil::PointOnPolyLine(head.get(), nh, (1.0 - t) * headLength) : runs.e2[0];
    }
    return BuildPlyGrid(m_sail->GetSurface(0.0), resampled, targets, runs.e1.get(), runs.n1, runs.e2.get(), runs.n2,
                        {false, true, true}, outline);
}

// Picks one of the four builders by patch kind and sail type. gaffLow has no effect when head is
// set. The caller owns the returned mesh and must expect null; outline may be null when it is not
// wanted.
PolygonMesh3i* CPatchLayer::GetDisplayGeometry(std::vector<Point3i>* outline, bool head, bool gaffLow)
{
    if (m_sail == nullptr)
        return nullptr;
    if (head)
        return IsSpinType(m_sail, false) ? GetHeadGeometrySpin3D(outline) : GetHeadGeometry(outline);
    return IsSpinType(m_sail, gaffLow) ? GetRegularStackGeometrySpin3D(outline) : GetRegularStackGeometry3D(outline);
}

// Builds no grid: the segments come straight from the runs and the adjusted curve, whose points
// are not laid on the sail here.
void CPatchLayer::GetStackPatchOutlines3D(std::vector<Point3f>& segments)
{
    PlyRuns3d runs = FetchPlyRuns(m_parent, this);
    AppendSegments(segments, runs.e1.get(), runs.n1);
    AppendSegments(segments, runs.e2.get(), runs.n2);
    AppendSegments(segments, runs.f.data(), static_cast<int>(runs.f.size()));
}

// The runs and the collected outline as three line strips in the outline colour.
static void DrawPlyOutlineGL(CSailPatch* parent, CPatchLayer* layer, const std::vector<Point3i>& outline,
                             double lineWidth)
{
    // The runs are fetched again because the mesh builders return only the grid and the outline.
    // The parent must not be null.
    int n1 = 0, n2 = 0;
    Run3d e1(parent->GetEdge1Points3d(layer, n1));
    Run3d e2(parent->GetEdge2Points3d(layer, n2));
    const colourRef colour = GetGlobalSettings()->Get3dPatchOutlineCol();
    glColor3f(colour.r, colour.g, colour.b);
    glLineWidth(static_cast<GLfloat>(lineWidth));
    GlStrip(e1.get(), n1);
    GlStrip(outline.data(), static_cast<int>(outline.size()));
    GlStrip(e2.get(), n2);
}

void CPatchLayer::DrawGL(double lineWidth, bool drawSurface, bool drawOutline)
{
    if (m_sail == nullptr || m_parent == nullptr || m_curvePoints == nullptr)
        return;
    // A layer that is neither Stack nor Ply and has gores leaves all its drawing to them, and this
    // is settled before the head test.
    if (m_layerType != Stack && m_layerType != Ply && m_gores != nullptr) {
        m_gores->DrawGL(drawSurface, drawOutline);
        return;
    }
    if (IsHeadLayer()) {
        DrawStandardHeadGL(lineWidth, drawSurface, drawOutline);
        return;
    }
    std::vector<Point3i> outline;
    std::unique_ptr<PolygonMesh3i> mesh(GetDisplayGeometry(&outline, false, true));
    // An outline on the sail too short for a grid shows nothing at all.
    if (mesh == nullptr)
        return;
    if (drawSurface) {
        // Starts as opaque black, the colour used wherever GetMaterialColour leaves the array
        // alone.
        unsigned char rgba[4] = {0, 0, 0, 255};
        m_sail->GetMaterialColour(static_cast<int>(m_material), rgba);
        mesh->DrawGL(rgba);
    }
    if (drawOutline)
        DrawPlyOutlineGL(m_parent, this, outline, lineWidth);
}

void CPatchLayer::DrawStandardHeadGL(double lineWidth, bool drawSurface, bool drawOutline)
{
    if (m_sail == nullptr || m_parent == nullptr)
        return;
    std::vector<Point3i> outline;
    std::unique_ptr<PolygonMesh3i> mesh(GetDisplayGeometry(&outline, true, false));
    if (mesh == nullptr)
        return;
    if (drawSurface) {
        unsigned char rgba[4] = {0, 0, 0, 255};
        m_sail->GetMaterialColour(static_cast<int>(m_material), rgba);
        mesh->DrawGL(rgba);
    }
    if (drawOutline)
        DrawPlyOutlineGL(m_parent, this, outline, kHeadOutlineWidth * lineWidth);
}

void CPatchLayer::DrawMesh(MeshWriter& writer)
{
    const bool goreLayer = m_layerType != Stack && m_layerType != Ply && m_gores != nullptr;
    // The gores are brought up to date before they are written.
    DevelopPatches(true);
    if (m_sail == nullptr || m_parent == nullptr || m_curvePoints == nullptr)
        return;
    if (goreLayer) {
        m_gores->DrawMesh(writer);
        return;
    }
    std::unique_ptr<PolygonMesh3i> mesh(GetDisplayGeometry(nullptr, IsHeadLayer(), false));
    if (mesh != nullptr)
        mesh->DrawMesh(writer);
}

void CPatchLayer::DrawStandardHeadMesh(MeshWriter& writer)
{
    std::unique_ptr<PolygonMesh3i> mesh(GetDisplayGeometry(nullptr, true, false));
    if (mesh != nullptr)
        mesh->DrawMesh(writer);
}

void CPatchLayer::GetStackGeometry3D(Model3D& model, float offset, bool flag, bool mirror, int mirrorX)
{
    // A foot patch takes the board-to-outline grid here too, not only the standard head ply. The
    // null test must come first because the location is read through the parent.
    const bool head = m_parent != nullptr && (IsHeadLayer() || static_cast<int>(m_parent->GetLocation()) == kFootLocation);
    std::unique_ptr<PolygonMesh3i> mesh(GetDisplayGeometry(nullptr, head, true));
    if (mesh == nullptr)
        return;
    if (mirror) {
        // Mirroring in X reverses the winding of the triangles by itself, so the indices are left
        // alone in this branch.
        GeomUtil::MirrorPointsX(mesh->vertices, mesh->numVertices, mirrorX);
    } else {
        // Without mirroring, swapping two indices reverses the winding instead, so both branches
        // hand over triangles facing the same way round. For example (0, 10, 1) becomes (0, 1,
        // 10).
        for (int t = 0; t < mesh->numTriangles; ++t)
            std::swap(mesh->triangles[t].y, mesh->triangles[t].z);
    }
    model.PushTriangleLayer(mesh->vertices, mesh->numVertices, mesh->triangles, mesh->numTriangles,
                            mesh->triangleVisible, offset, flag);
}
