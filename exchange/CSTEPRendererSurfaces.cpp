// The STEP writer's surfaces: Bezier surfaces of the geometric set, and the quads of a
// polyface mesh and the quarters of an oval pipe as bounded cubic B-spline faces of a
// shell-based surface model.
#include "exchange/CSTEPRenderer.h"

#include "geometry/GeomUtil.h"

#include <memory>
#include <utility>

namespace {

// A quad's grid has four rows of four control points, spread evenly along its edges.
constexpr int kQuadRows = 4;
// Has to match the length of ControlRow, because positions in the flat list of point numbers are
// worked out with it.
constexpr int kRowPoints = 4;

} // namespace

void CSTEPRenderer::WriteBezierSurface(int nu, int nv, Point3d* control)
{
    if (control == nullptr || nu < 1 || nv < 1)
        return;
    // The caller's array holds file units afterwards, so handing the same array in again would
    // place and scale it twice.
    for (int i = 0; i < nu * nv; ++i)
        control[i] = AppToFile(control[i]);
    // Each degree is one less than the number of points in that direction: a grid with nu = 4 and
    // nv = 3 has the degrees 3 and 2.
    auto surface = std::make_unique<Bezier_Surface>(nu - 1, nv - 1);
    for (int r = 0; r < nv; ++r) {
        std::vector<int> row;
        for (int c = 0; c < nu; ++c) {
            // The points lie row by row, nu to a row: with nu = 4, row 1 and column 2 is
            // control[6].
            const Point3d& p = control[r * nu + c];
            row.push_back(Add(std::make_unique<Cartesian_Point>("", p.x, p.y, p.z)));
        }
        surface->rows.push_back(std::move(row));
    }
    m_geometricSet.push_back(Add(std::move(surface)));
}

void CSTEPRenderer::AddBoundedFace(const std::vector<ControlRow>& grid, Open_Shell& shell)
{
    // Four rows for a quad, 3 * segments + 1 for a pipe quarter. The grid must already be in file
    // units, as nothing is converted here.
    const int rows = static_cast<int>(grid.size());
    std::vector<int> flat;
    auto surface = std::make_unique<B_Spline_Surface>(rows - 1);
    for (const ControlRow& gridRow : grid) {
        std::vector<int> row;
        for (const Point3d& p : gridRow) {
            row.push_back(Add(std::make_unique<Cartesian_Point>("", p.x, p.y, p.z)));
            // The same numbers once more in one run, so that point (r, c) is flat[4 * r + c] when
            // the boundary curves are picked out.
            flat.push_back(row.back());
        }
        surface->rows.push_back(std::move(row));
    }
    const int surfaceNumber = Add(std::move(surface));

    // The corners: a point entity of their own beside the control point, and a vertex.
    const Point3d corners[4] = {grid[0][0], grid[0][3], grid[rows - 1][3], grid[rows - 1][0]};
    static const char* const kCornerNames[4] = {"Vert1", "Vert2", "Vert3", "Vert4"};
    int vertices[4];
    for (int k = 0; k < 4; ++k) {
        const int point = Add(std::make_unique<Cartesian_Point>(kCornerNames[k], corners[k].x, corners[k].y, corners[k].z));
        vertices[k] = Add(std::make_unique<Vertex_Point>("", point));
    }

    // The boundary curves share the surface's control points: row 0, column 3 up,
    // the last row back and column 0 down.
    const int last = kRowPoints * (rows - 1);
    // With four rows, last is 12 and the lists take the flat positions 0 1 2 3, then 3 7 11 15,
    // then 15 14 13 12, then 12 8 4 0. Each list starts at the point where the one before it
    // ended.
    std::vector<int> edgeLists[4];
    for (int c = 0; c < kRowPoints; ++c)
        edgeLists[0].push_back(flat[c]);
    for (int r = 0; r < rows; ++r)
        edgeLists[1].push_back(flat[kRowPoints * r + 3]);
    for (int c = kRowPoints - 1; c >= 0; --c)
        edgeLists[2].push_back(flat[last + c]);
    for (int r = rows - 1; r >= 0; --r)
        edgeLists[3].push_back(flat[kRowPoints * r]);
    int curves[4];
    for (int k = 0; k < 4; ++k) {
        auto curve = std::make_unique<B_Spline_Curve>();
        curve->controlPoints = std::move(edgeLists[k]);
        curves[k] = Add(std::move(curve));
    }

    auto loop = std::make_unique<Edge_Loop>();
    for (int k = 0; k < 4; ++k) {
        // Edge k runs from corner k to the next, and the remainder leads the fourth edge back to
        // the first corner. Curve k has to run the same way, which is why the last two lists are
        // filled backwards.
        const int edge = Add(std::make_unique<Edge_Curve>(vertices[k], vertices[(k + 1) % 4], curves[k]));
        loop->edges.push_back(Add(std::make_unique<Oriented_Edge>(edge)));
    }
    const int loopNumber = Add(std::move(loop));
    const int bound = Add(std::make_unique<Face_Outer_Bound>(loopNumber));
    auto face = std::make_unique<Advanced_Face>("face", surfaceNumber);
    face->bounds.push_back(bound);
    // The shell is still the caller's and has no number yet; it only collects the faces' numbers.
    shell.faces.push_back(Add(std::move(face)));
}

void CSTEPRenderer::AddShellModel(std::unique_ptr<Open_Shell> shell, const CString& name)
{
    // The shell is handed over here, so its faces must all have been added before.
    const int shellNumber = Add(std::move(shell));
    AddSurfaceModel(Add(std::make_unique<Shell_Based_Surface_Model>(name, shellNumber)));
}

void CSTEPRenderer::StartPolyFaceMesh()
{
    MeshWriter::StartPolyFaceMesh();
    // Quads refer to vertices by index, so both lists have to be emptied together; a quad left
    // over would point into the next mesh's vertices.
    m_quadFaces.clear();
}

void CSTEPRenderer::WriteFace(Point3d a, Point3d b, Point3d c, Point3d d)
{
    if (!m_file.IsOpen())
        return;
    // Each quad brings its own four vertices, even where it touches a neighbour. In an empty mesh
    // the first quad gets the indices 0 to 3 and the second 4 to 7.
    const int m = static_cast<int>(m_polyVertices.size());
    for (const Point3d& p : {a, b, c, d})
        m_polyVertices.push_back(AppToFile(p));
    m_quadFaces.push_back({m, m + 1, m + 2, m + 3});
}

void CSTEPRenderer::EndPolyFaceMesh() { EndPolyFaceMesh(m_blockName); }

void CSTEPRenderer::EndPolyFaceMesh(CString /*name*/)
{
    if (!m_file.IsOpen())
        return;
    auto shell = std::make_unique<Open_Shell>(m_blockName);
    Add(std::make_unique<Direction>("X-Axis", 1.0, 0.0, 0.0));
    const int vertexCount = static_cast<int>(m_polyVertices.size());
    for (const QuadFace& quad : m_quadFaces) {
        // One index outside the vertex list drops the whole quad; the others are still written.
        bool inside = true;
        for (int index : quad)
            inside = inside && index >= 0 && index < vertexCount;
        if (!inside)
            continue;
        // The first two corners across one end, the last two across the other: the
        // face's boundary runs corners 1, 2, 4, 3.
        const Point3d p0 = m_polyVertices[quad[0]];
        const Point3d p1 = m_polyVertices[quad[1]];
        const Point3d p2 = m_polyVertices[quad[2]];
        const Point3d p3 = m_polyVertices[quad[3]];
        std::vector<ControlRow> grid(kQuadRows);
        // Rows 0 and 3 hold the two ends, so AddBoundedFace finds its corners as p0, p1, p3, p2.
        // That order goes round the quad instead of crossing it.
        grid[0] = {p0, GeomUtil::interp(p0, p1, 1, 4), GeomUtil::interp(p0, p1, 2, 4), p1};
        grid[3] = {p2, GeomUtil::interp(p2, p3, 1, 4), GeomUtil::interp(p2, p3, 2, 4), p3};
        // The two middle rows are filled column by column between the end rows.
        for (int r = 1; r < 3; ++r)
            for (int c = 0; c < kRowPoints; ++c)
                grid[r][c] = GeomUtil::interp(grid[0][c], grid[3][c], r, kQuadRows);
        AddBoundedFace(grid, *shell);
    }
    AddShellModel(std::move(shell), m_blockName);
}

void CSTEPRenderer::WriteOvalPipe(CString name, Point3d* rails, int segments)
{
    WriteOvalPipeQuarters(name, rails, segments, std::nullopt);
}

void CSTEPRenderer::WriteOvalPipe(CString name, Point3d* rails, int segments, Point3d axis1, Point3d axis2)
{
    WriteOvalPipeQuarters(name, rails, segments, std::array<Point3d, 2>{axis1, axis2});
}

void CSTEPRenderer::WriteOvalPipeQuarters(const CString& name, Point3d* rails, int segments,
                                          const std::optional<std::array<Point3d, 2>>& axes)
{
    if (rails == nullptr || segments < 1)
        return;
    // The four rails follow one another in the array, each with three points per segment and a
    // closing one. Two segments give 7 points a rail and 28 in all, with rail q starting at 7 * q.
    const int railPoints = 3 * segments + 1;
    // All rails are converted before any quarter is built, because each rail borders two quarters
    // and must be converted just once.
    for (int i = 0; i < 4 * railPoints; ++i)
        rails[i] = axes ? ToFileUnits(rails[i]) : AppToFile(rails[i]);

    auto shell = std::make_unique<Open_Shell>(name);
    for (int q = 0; q < 4; ++q) {
        const Point3d* a = rails + q * railPoints;
        // The fourth quarter wraps round to the first rail, which closes the pipe.
        const Point3d* b = rails + ((q + 1) % 4) * railPoints;
        // The quarters alternate between starting along the oval's width and its height.
        const bool even = q % 2 == 0;
        std::vector<ControlRow> grid(static_cast<size_t>(railPoints));
        for (int k = 0; k < railPoints; ++k) {
            const Point3d& p = a[k];
            const Point3d& s = b[k];
            Point3d m1;
            Point3d m2;
            if (axes) {
                // The axes swap roles from one quarter to the next: m1 is laid off from p along
                // the first and m2 from s along the second.
                const Point3d& first = even ? (*axes)[0] : (*axes)[1];
                const Point3d& second = even ? (*axes)[1] : (*axes)[0];
                m1 = GeomUtil::interp_along(p, s, first, 0.5);
                m2 = GeomUtil::interp_along(s, p, second, 0.5);
            } else if (even) {
                // The curve leaves p along y and reaches s along x: p = (10, 0, 0) and s = (0, 6,
                // 0) give m1 = (10, 3, 0) and m2 = (5, 6, 0). Both take their z from p.
                m1 = Point3d(p.x, (p.y + s.y) / 2, p.z);
                m2 = Point3d((p.x + s.x) / 2, s.y, p.z);
            } else {
                // The mirror case, leaving along x: p = (0, 6, 0) and s = (-10, 0, 0) give m1 =
                // (-5, 6, 0) and m2 = (-10, 3, 0). It carries on the direction in which the
                // quarter before arrived, so the two join without a kink.
                m1 = Point3d((p.x + s.x) / 2, p.y, p.z);
                m2 = Point3d(s.x, (p.y + s.y) / 2, p.z);
            }
            // The outer columns are the rail points themselves, so neighbouring quarters meet in
            // exactly the same coordinates.
            grid[k] = {p, m1, m2, s};
        }
        AddBoundedFace(grid, *shell);
    }
    AddShellModel(std::move(shell), name);
}
