// The mesh shape builders: strips, grids, planes, patches and layers; tubes, caps,
// arrows, boxes and spheres.
#include "render/Model3D.h"

#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "support/CubicBezierPatchTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace shapes3dtest {

using ShapeTri = std::array<std::uint32_t, 3>;

// Returns at most `count` faces from index `from` on as comparable arrays. It stops quietly at the
// end of the mesh, so a missing face shows up as a shorter list and not as a read out of range.
std::vector<ShapeTri> ShapeFaces(const Model3D& m, std::size_t from = 0, std::size_t count = SIZE_MAX)
{
    std::vector<ShapeTri> out;
    for (std::size_t i = from; i < m.Faces().size() && out.size() < count; ++i)
        out.push_back({m.Faces()[i].a, m.Faces()[i].b, m.Faces()[i].c});
    return out;
}

// A library section for the duration of a test: 0.2 x 0.1 m, walls 5 mm.
class LibrarySection {
public:
    // Registers the section under `name` in the global library, where PushSectionPipe finds it by
    // that name. A `foreFraction` other than 0.5 puts the widest point off the middle, which lets
    // a test see whether the outline was mirrored.
    explicit LibrarySection(const char* name, double foreFraction = 0.5) : m_name(name)
    {
        auto* entry = new MastPanelSectionInfo(name, true);
        entry->SetSectionLong(0.2);
        entry->SetSectionTran(0.1);
        entry->SetMaxWidthPosition(foreFraction);
        entry->SetT1(0.005);
        entry->SetT2(0.005);
        entry->SetT3(0.005);
        GetGlobalSettings()->GetPanelSectionLib().Add(entry);
    }
    // The library outlives the test, so the entry has to be taken out again. As a destructor this
    // also runs when a failed ASSERT returns early from the test body.
    ~LibrarySection() { GetGlobalSettings()->GetPanelSectionLib().erase(m_name); }

private:
    // Kept because the name is the key the destructor erases by.
    CString m_name;
};

} // namespace shapes3dtest

using namespace shapes3dtest;

// Covers three builders on flat input: plain strips, strips with texture coordinates along the
// centre line, and a triangle layer with a second side set off by a thickness.
TEST(Model3DShapesTest, StripsAppendBBeforeAAndGridsWindTheirCells)
{
    const Point3d a[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    const Point3d b[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    Model3D model;
    // One point per side spans no cell, so not even its vertices are appended.
    model.PushStrip(a, b, 1);
    EXPECT_TRUE(model.Vertices().empty());
    model.PushStrip(a, b, 3);
    ASSERT_EQ(model.Vertices().size(), 6u);
    EXPECT_EQ(model.Vertices()[0].position.y, 0.0f);
    EXPECT_EQ(model.Vertices()[3].position.y, 1.0f);
    // With n = 3 points per side, b takes 0 to 2 and a takes 3 to 5. Cell i gives (i, i+1, n+i+1)
    // and (i, n+i+1, n+i), so i = 1 is {1, 2, 5}, {1, 5, 4}.
    EXPECT_EQ(ShapeFaces(model), (std::vector<ShapeTri>{{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}}));

    // b's last point lies past the centre line's end, a's first before its start.
    const Point3d ta[] = {{-5, 1, 0}, {10, 1, 0}};
    const Point3d tb[] = {{0, -1, 0}, {15, -1, 0}};
    Model3D textured;
    textured.PushTexturedStrip(ta, tb, 2, 5.0f);
    // The centre line joins the midpoints of the pairs, M0 = (-2.5, 0, 0) and M1 = (12.5, 0, 0),
    // and is 15 long. Vertex 1 is b's point at x = 15, past M1, so it gets 15 / 5 = 3; vertex 2 is
    // a's point at x = -5, before M0, and gets 0.
    EXPECT_EQ(textured.Vertices()[1].texture.x, 3.0f) << "clamped at the end, |M1 - M0| / 5";
    EXPECT_EQ(textured.Vertices()[2].texture.x, 0.0f) << "clamped at the start";
    EXPECT_EQ(textured.Vertices()[2].texture.y, 1.0f);

    // Layer normals count the hidden triangle; its nodes stay, its face does not.
    const Point3i nodes[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 10}};
    const Point3i tris[] = {{0, 1, 2}, {0, 2, 3}, {0, 4, 1}};
    const bool shown[] = {true, true, false};
    Model3D layer;
    layer.PushTriangleLayer(nodes, 5, tris, 3, shown, 2.0f, true);
    ASSERT_EQ(layer.Vertices().size(), 10u);
    // The second side repeats all five nodes from index 5 on and swaps the last two indices of
    // each shown face: {0, 1, 2} becomes {5, 7, 6}.
    EXPECT_EQ(ShapeFaces(layer), (std::vector<ShapeTri>{{0, 1, 2}, {0, 2, 3}, {5, 7, 6}, {5, 8, 7}}));
    // The hidden triangle's normal is (0, 0, 10) x (10, 0, 0) = (0, 100, 0), as long as the +z one
    // of the first triangle, so node 1 gets about (0, 0.71, 0.71). Without the hidden face y would
    // be 0.
    EXPECT_GT(layer.Vertices()[1].normal.y, 0.5f) << "node 1 leans to the hidden face's +y";
    EXPECT_NEAR(layer.Vertices()[6].position.z, -2.0f * layer.Vertices()[1].normal.z, 1e-5);
}

TEST(Model3DShapesTest, GridHolesKeepWhatTrianglesTheirCornersAllow)
{
    const Point2d texture[4];
    // Builds a cell of 2 x 2 points and returns its faces. `hole` names the corner to mark as not
    // valid, and -1 leaves the cell whole.
    auto cell = [&](int hole) {
        Point3i grid[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        if (hole >= 0)
            grid[hole].x = INT_MAX; // 2^31 once a float
        Model3D m;
        m.PushSurfaceGridAndCheckValid(grid, texture, 2, 2);
        return ShapeFaces(m);
    };
    EXPECT_EQ(cell(-1), (std::vector<ShapeTri>{{0, 3, 1}, {0, 2, 3}}));
    // A whole cell is cut along the diagonal 0-3. Without corner 3 that cut is impossible, so the
    // cell falls back to the triangle over 0, 2 and 1.
    EXPECT_EQ(cell(3), (std::vector<ShapeTri>{{0, 2, 1}}));
    // Without corner 0 no face is made, though the other three corners would still span a
    // triangle.
    EXPECT_EQ(cell(0), (std::vector<ShapeTri>{}));
    EXPECT_EQ(cell(1), (std::vector<ShapeTri>{{0, 2, 3}}));
}

TEST(Model3DShapesTest, PlanesFaceUpTheirAxisAndASingleRowLiesAtZero)
{
    Model3D xy;
    xy.PushPlaneXY(10, 20, 3, 2, 1, 1);
    // Three columns by two rows number the vertices row by row, so vertex 5 is the far corner at
    // (10, 20) with texture x = 1.
    EXPECT_EQ(ShapeFaces(xy), (std::vector<ShapeTri>{{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}}));
    EXPECT_EQ(xy.Vertices()[5].position.y, 20.0f);
    EXPECT_EQ(xy.Vertices()[5].texture.x, 1.0f);
    Model3D xz;
    xz.PushPlaneXZ(10, 20, 3, 2, 1, 1);
    // The last two indices are swapped against the XY plane because x cross z points down.
    // Vertices 0, 4, 1 give (5, 0, 20) x (5, 0, 0) = (0, 100, 0), which faces +y.
    EXPECT_EQ(ShapeFaces(xz), (std::vector<ShapeTri>{{0, 4, 1}, {0, 3, 4}, {1, 5, 2}, {1, 4, 5}}));
    EXPECT_EQ(xz.Vertices()[5].position.z, 20.0f);
    Model3D row;
    row.PushPlaneXY(10, 20, 3, 1, 1, 1);
    // With one row there is no span to divide the height over: rows less one is 0. The row must
    // therefore be laid at y = 0 itself, and with no second row there are no cells to fill.
    ASSERT_EQ(row.Vertices().size(), 3u);
    for (const ModelVertex& v : row.Vertices())
        EXPECT_EQ(v.position.y, 0.0f);
    EXPECT_TRUE(row.Faces().empty());
}

// Two by three steps give 3 * 4 = 12 vertices and 2 * 3 * 2 = 12 faces. Flipping normals and
// mirroring are separate arguments with different effects, so each gets its own mesh to compare
// with the plain one.
TEST(Model3DShapesTest, PatchSurfaceRunsVFirstFlipsNormalsNotWindingsAndMirrorsReversed)
{
    CubicBezierPatch patch = patchtest::SquarePatch();
    Model3D plain, flipped, mirrored;
    plain.PushSurface(&patch, 2, 3);
    flipped.PushSurface(&patch, 2, 3, false, true, Point3i(0, 5, 0));
    mirrored.PushSurface(&patch, 2, 3, true, false, Point3i());
    ASSERT_EQ(plain.Vertices().size(), 12u);
    ASSERT_EQ(plain.Faces().size(), 12u);
    // v (t, along z on this net) fastest: the second vertex is one v step along.
    EXPECT_EQ(plain.Vertices()[1].position.z, float(patchtest::kSide / 3));
    EXPECT_EQ(plain.Vertices()[1].position.x, 0.0f);
    // A flip negates the normals but leaves the face order alone, so a caller who also needs the
    // opposite winding must not expect it from this argument.
    EXPECT_EQ(ShapeFaces(flipped), ShapeFaces(plain));
    EXPECT_EQ(flipped.Vertices()[4].normal.y, -plain.Vertices()[4].normal.y);
    EXPECT_EQ(flipped.Vertices()[4].position.y, plain.Vertices()[4].position.y + 5.0f);
    ASSERT_EQ(mirrored.Faces().size(), 24u);
    // Face 12 is the first of the second copy: plain face 0 moved up by the 12 earlier vertices,
    // with its last two indices swapped to turn the winding.
    const ModelFace& f = mirrored.Faces()[12];
    const ModelFace& g = plain.Faces()[0];
    EXPECT_EQ((ShapeTri{f.a, f.b, f.c}), (ShapeTri{g.a + 12, g.c + 12, g.b + 12}));
}

TEST(Model3DShapesTest, OvalTubesHaveRingsSidesAndFanCaps)
{
    Model3D model;
    model.PushOvalPipe(Point3d(0, 0, 0), Point3d(0, 0, 10), Point2d(2, 1), 1);
    // A ring has 33 vertices, the last closing it over the first, for 32 sides. Two rings make 66
    // vertices and 64 faces, and a cap adds a centre and a ring of its own, 34 vertices and 32
    // faces. The start cap thus begins at vertex 66 and the end cap at 100.
    ASSERT_EQ(model.Vertices().size(), 66u + 2 * 34u);
    ASSERT_EQ(model.Faces().size(), 64u + 2 * 32u);
    // The start cap faces back down the path, its centre first.
    EXPECT_EQ(model.Vertices()[66].normal.z, -1.0f);
    EXPECT_EQ(model.Vertices()[100].normal.z, 1.0f);
    EXPECT_EQ(ShapeFaces(model, 64, 1), (std::vector<ShapeTri>{{66, 68, 67}}));
    EXPECT_EQ(ShapeFaces(model, 96, 1), (std::vector<ShapeTri>{{100, 101, 102}}));
    // The size is a full width, so 2 puts the first vertex 1 from the axis.
    EXPECT_NEAR(model.Vertices()[0].position.x, 1.0f, 1e-6) << "the size's first axis along (d.z, 0, -d.x)";

    // The calls below are the degenerate ones: a tube and an arrow of no length, a sphere with a
    // single row, a cap whose ring would start past the last vertex, and a path of one point. The
    // tube still adds its 66 wall and 68 cap vertices; the rest must leave the model as it was.
    const Model3D before = model;
    model.PushOvalPipe(Point3d(1, 1, 1), Point3d(1, 1, 1) + Point3d(0, 0, 0), Point2d(1, 1), 0);
    model.PushArrow(Point3d(2, 2, 2), Point3d(2, 2, 2), 1.0);
    model.PushSphere(1.0f, 1, 5, 1.0f);
    model.CapEnd(static_cast<int>(model.Vertices().size()), Point3f(), Point3f(0, 0, 1), false);
    const Point3i one[] = {{0, 0, 0}};
    const Point2d size[] = {{1, 1}};
    model.PushOvalPipe(one, size, 1, 0);
    EXPECT_EQ(model.Vertices().size(), before.Vertices().size() + 66 + 68) << "only the zero-length tube lands";
}

// The first axis is a formula of the direction chosen by the element, and the second is the unit
// direction crossed with the first: (0, 1, 0) x (1, 0, 0) = (0, 0, -1) in the second case.
TEST(Model3DShapesTest, OvalAxesFollowTheElement)
{
    struct Case {
        Point3d d;
        OvalElement element;
        Point3d first, second;
    };
    // A value no unit axis can equal, so an untouched output is told apart from a computed one.
    const Point3d keep(7, 7, 7);
    const Case cases[] = {
        {{0, 0, 5}, 2, {1, 0, 0}, {0, 1, 0}},   // zero cross: first falls back to x
        {{0, 3, 0}, 2, {1, 0, 0}, {0, 0, -1}},  // d.y >= 0: (d.y, -d.x, 0)
        {{0, -3, 0}, 2, {1, 0, 0}, {0, 0, 1}},  // d.y < 0: (-d.y, d.x, 0)
        {{4, 0, 0}, 4, {0, 0, -1}, {0, 1, 0}},  // (d.z, 0, -d.x)
        {{0, 0, 2}, 1, {1, 0, 0}, {0, 1, 0}},
        {{1, 2, 3}, 6, keep, keep},             // above 5: untouched
    };
    for (const Case& c : cases) {
        Point3d first = keep, second = keep;
        Model3D::GetOvalTangents(c.d, first, second, c.element);
        EXPECT_NEAR((first - c.first).norm(), 0.0, 1e-12) << c.element << " " << c.d.y;
        EXPECT_NEAR((second - c.second).norm(), 0.0, 1e-12) << c.element << " " << c.d.y;
    }
}

TEST(Model3DShapesTest, SparTubesAreHollowWithCapsAndMirrorTheirSectionForElementFour)
{
    LibrarySection section("ShapesTestSection", 0.25);
    // The middle segment has no length, to check that a repeated point neither breaks the
    // direction nor drops a ring.
    const Point3d path[] = {{0, 0, 0}, {0, 0, 100000}, {0, 0, 100000}, {1000, 0, 200000}};
    Model3D tube;
    tube.PushSectionPipe(path, 4, "ShapesTestSection", 1);
    // Each path point gets an outer and an inner ring of 33, so 66 vertices. Each of the three
    // segments has 64 outer and 64 inner faces, and each cap joins an outer and an inner ring with
    // 64 more.
    ASSERT_EQ(tube.Vertices().size(), 66u * 4 + 2 * 66u);
    ASSERT_EQ(tube.Faces().size(), 128u * 3 + 2 * 64u);
    for (int j = 0; j < 66; ++j)
        EXPECT_EQ(tube.Vertices()[66 * 4 + j].normal.z, -1.0f);
    // The repeated point keeps the direction before it: rings 1 and 2 coincide.
    EXPECT_EQ(tube.Vertices()[66 + 5].position.x, tube.Vertices()[132 + 5].position.x);
    // Within a path point's 66 vertices the inner ring starts at 33. A normal whose x has the
    // opposite sign to the position points back to the axis.
    EXPECT_LT(tube.Vertices()[33 + 8].normal.x * tube.Vertices()[33 + 8].position.x, 0.0f) << "the inner wall faces in";
    EXPECT_GT(tube.Vertices()[8].normal.x * tube.Vertices()[8].position.x, 0.0f);

    // Gives the lowest and highest x of the first 33 vertices, the outer ring at the start of the
    // path.
    auto extent = [](const Model3D& m) {
        float lo = 1e9f, hi = -1e9f;
        for (int j = 0; j < 33; ++j) {
            lo = std::min(lo, m.Vertices()[static_cast<std::size_t>(j)].position.x);
            hi = std::max(hi, m.Vertices()[static_cast<std::size_t>(j)].position.x);
        }
        return std::array<float, 2>{lo, hi};
    };
    Model3D mast, boom;
    mast.PushSectionPipe(Point3d(0, 0, 0), Point3d(0, 0, 1), "ShapesTestSection", 1);
    boom.PushSectionPipe(Point3d(0, 0, 0), Point3d(0, 0, 1), "ShapesTestSection", 4);
    // A mirror about x = 0 swaps and negates the two ends. An outline running from -3 to 7 would
    // come back as -7 to 3.
    EXPECT_NEAR(extent(boom)[0], -extent(mast)[1], 1.0f);
    EXPECT_NEAR(extent(boom)[1], -extent(mast)[0], 1.0f);

    Model3D missing;
    missing.PushSectionPipe(path, 4, "shapestestsection", 1);
    EXPECT_TRUE(missing.Vertices().empty()) << "names match exactly, case included";
}

TEST(Model3DShapesTest, FibrePathsAndRodsLayRingsWithoutCaps)
{
    const Point3d path[] = {{0, 0, 0}, {0, 0, 10}, {0, 10, 10}};
    const bool flags[] = {true, false, true};
    Model3D gapped;
    gapped.PushFiberPath(path, 3, 2.0, flags);
    // Every point still gets its ring of 33, used or not, so the vertex numbering does not depend
    // on the flags. Both segments touch the unused middle point, which leaves no faces.
    EXPECT_EQ(gapped.Vertices().size(), 99u);
    EXPECT_TRUE(gapped.Faces().empty());
    Model3D fibre;
    fibre.PushFiberPath(path, 3, 2.0, nullptr);
    EXPECT_EQ(fibre.Faces().size(), 128u);
    // The ring of the point reached along +y lies in the x-z plane.
    EXPECT_NEAR(fibre.Vertices()[66 + 8].position.y, 10.0f, 1e-5);

    Model3D rod;
    rod.PushSectionPipeRod(Point3d(0, 0, 0), Point3d(0, 0, 100), 20, 10, 0.5, 1);
    EXPECT_EQ(rod.Vertices().size(), 66u);
    EXPECT_EQ(rod.Faces().size(), 64u);
    // Vertex 40 is in the second ring, 33 to 65, where the texture runs to 1 at the far end.
    EXPECT_EQ(rod.Vertices()[40].texture.y, 1.0f);
}

TEST(Model3DShapesTest, ArrowsBoxesSpheresAndRectangularTubes)
{
    // A short arrow: the head takes half the length.
    Model3D arrow;
    arrow.PushArrow(Point3d(0, 0, 0), Point3d(0, 0, 4), 1.0);
    // Shaft and head are each a tube with two caps, 66 + 68 = 134 vertices.
    ASSERT_EQ(arrow.Vertices().size(), 2u * 134);
    // Vertex 33 opens the shaft's second ring, so its z tells where the head begins: 4 / 2 = 2
    // here.
    EXPECT_NEAR(arrow.Vertices()[33].position.z, 2.0f, 1e-6);
    Model3D longArrow;
    longArrow.PushArrow(Point3d(0, 0, 0), Point3d(0, 0, 40), 1.0);
    // On a long arrow the head is 3 long, so the shaft ends at 40 - 3 = 37. Half the length would
    // have put it at 20.
    EXPECT_NEAR(longArrow.Vertices()[33].position.z, 37.0f, 1e-5);

    Model3D box;
    box.PushCubiod(Point3d(1, 2, 3), 2, 4, 6);
    // Four vertices per side, not eight shared corners, so that each side keeps its own flat
    // normal. The first argument is the centre: z runs from 3 - 3 = 0 and y up to 2 + 2 = 4.
    ASSERT_EQ(box.Vertices().size(), 24u);
    ASSERT_EQ(box.Faces().size(), 12u);
    EXPECT_EQ(box.Vertices()[0].position.z, 0.0f);
    EXPECT_EQ(box.Vertices()[8].normal.y, 1.0f);
    EXPECT_EQ(box.Vertices()[8].position.y, 4.0f);
    // Every face winds to its normal.
    for (const ModelFace& f : box.Faces()) {
        const Point3f& p = box.Vertices()[f.a].position;
        // The cross product of two edges gives the direction the winding faces. A positive dot
        // product with the stored normal means both agree.
        const Point3f n = (box.Vertices()[f.b].position - p).cross_prod(box.Vertices()[f.c].position - p);
        const Point3f& want = box.Vertices()[f.a].normal;
        EXPECT_GT(n.x * want.x + n.y * want.y + n.z * want.z, 0.0f);
    }

    Model3D sphere;
    sphere.PushSphere(1.0f, 3, 5, 1.0f);
    ASSERT_EQ(sphere.Vertices().size(), 15u);
    // Three rows of five vertices, the fifth closing the row, give 2 bands * 4 cells * 2 = 16
    // faces. The count includes the triangles without area at the poles.
    EXPECT_EQ(sphere.Faces().size(), 16u);
    EXPECT_NEAR(sphere.Vertices()[0].position.z, -1.0f, 1e-6);
    EXPECT_NEAR(sphere.Vertices()[14].position.z, 1.0f, 1e-6);

    // The rectangular tube smooths every normal of the model, earlier vertices too.
    Model3D rect;
    // This vertex belongs to no face, so smoothing replaces its odd normal by the up vector. That
    // is how the test sees that the whole model was recalculated.
    rect.AddVertex(Point3f(), Point3f(5, 5, 5), Point2f());
    const Point3i rpath[] = {{0, 0, 0}, {0, 0, 1000}};
    const Point3d up[] = {{1, 0, 0}, {1, 0, 0}};
    const Point2d sizes[] = {{100, 50}, {100, 50}};
    rect.PushRectangularPipe(rpath, up, sizes, 2);
    EXPECT_EQ(rect.Vertices()[0].normal.y, 1.0f);
    // One earlier vertex, 16 for the walls and four for each cap, so the caps start at 17 and 21.
    ASSERT_EQ(rect.Vertices().size(), 1u + 16 + 8);
    EXPECT_EQ(rect.Vertices()[17].normal.z, -1.0f) << "start cap";
    EXPECT_EQ(rect.Vertices()[21].normal.z, 1.0f) << "end cap, flipped";
}
