// The writer base: its placement, the polyface lists its pushes fill (faces, triangle
// lists, models, rods with caps), the oval-pipe control net and the named forms.
#include "geometry/curves/MeshWriter.h"

#include "geometry/ModelRounding.h"
#include "render/Model3D.h"

#include "support/RecordingMeshWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace meshwritertest {

using testsupport::RecordingMeshWriter;

// A quarter turn carries one axis exactly onto another, so the expected points in the placement
// cases are whole numbers.
constexpr double kQuarter = modelunits::kFullPi / 2.0;

// Compares coordinate by coordinate with a tolerance, because the cosine of a quarter turn comes
// out near 6e-17 instead of 0 and an exact comparison would fail.
void ExpectNearPoint(const Point3d& got, const Point3d& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// Each row isolates one part of the placement, and the last rows combine two parts so that a
// swapped order shows as a different point. The x and y angles turn right-handed, the z angle the
// other way, as the first three rows fix.
TEST(MeshWriterTest, PlacementTurnsAboutTheAxisThenXYAndZThenOffsets)
{
    struct Case {
        const char* what;
        Point3d axisAngles;
        Point3d a, b;
        double angle;
        Point3d offset, global;
        Point3d in, out;
    };
    const Point3d o(0, 0, 0);
    const Case cases[] = {
        {"z angle turns the other way", {0, 0, kQuarter}, o, o, 0, o, o, {1, 0, 0}, {0, -1, 0}},
        {"x angle", {kQuarter, 0, 0}, o, o, 0, o, o, {0, 1, 0}, {0, 0, 1}},
        {"y angle", {0, kQuarter, 0}, o, o, 0, o, o, {1, 0, 0}, {0, 0, -1}},
        {"a equal to b turns nothing", o, {5, 5, 5}, {5, 5, 5}, 1.0, o, o, {1, 2, 3}, {1, 2, 3}},
        {"axis turn is right-handed", o, o, {0, 0, 1}, kQuarter, o, o, {1, 0, 0}, {0, 1, 0}},
        // The axis turn first: (1, 0, 0) to (0, 1, 0), then x turns it to (0, 0, 1).
        {"axis turn before the x angle", {kQuarter, 0, 0}, o, {0, 0, 1}, kQuarter, o, o, {1, 0, 0}, {0, 0, 1}},
        {"offsets after the turns", {0, 0, kQuarter}, o, o, 0, {10, 0, 0}, {0, 0, 7}, {1, 0, 0}, {10, -1, 7}},
    };
    // A fresh writer for each row, since every setter leaves its setting in place and an earlier
    // row would otherwise leak into the next.
    for (const Case& c : cases) {
        RecordingMeshWriter w;
        w.SetAxisRotation(c.axisAngles);
        w.SetRotation(c.a, c.b, c.angle);
        w.SetOffset(c.offset);
        w.SetGlobalOffset(c.global);
        // For the last row (1, 0, 0) turns to (0, -1, 0) and the offsets then give (10, -1, 7).
        // Adding the offset of 10 before the turn would give (0, -11, 7) instead.
        ExpectNearPoint(w.Placed(c.in), c.out, c.what);
    }
}

TEST(MeshWriterTest, ATransformReplacesEveryOtherPlacementUntilCleared)
{
    RecordingMeshWriter w;
    w.SetOffset(Point3d(100, 0, 0));
    w.SetGlobalOffset(Point3d(0, 0, 1000));
    w.SetAxisRotation(Point3d(0, 0, kQuarter));
    w.SetRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 1.0);
    // From here the matrix alone decides: (10, 20, 30) moves by (1, 2, 3) to (11, 22, 33), with
    // nothing of the 100 and 1000 set above.
    w.SetTransform(MyMatrix::BuildTranslation(Point3d(1, 2, 3)));
    ExpectNearPoint(w.Placed(Point3d(10, 20, 30)), Point3d(11, 22, 33), "matrix alone");
    // Clearing brings back the settings made before the matrix; they were kept, not lost.
    w.ClearTransform();
    // Two equal axis points switch the axis turn off, so only the z angle and the offsets are
    // left: (1, 0, 0) turns to (0, -1, 0) and lands at (100, -1, 1000).
    w.SetRotation(Point3d(0, 0, 0), Point3d(0, 0, 0), 0.0);
    ExpectNearPoint(w.Placed(Point3d(1, 0, 0)), Point3d(100, -1, 1000), "cleared");
}

TEST(MeshWriterTest, FacesTrianglesAndModelsAppendPlacedVerticesAndShiftedIndices)
{
    RecordingMeshWriter w;
    // With this set the stored vertices carry the placement, which the y of 100 in the checks
    // below makes visible.
    w.placed = true;
    w.SetOffset(Point3d(0, 100, 0));
    w.PushFace(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 1), Point3d(1, 0, 1));
    // A strip, not the ladder order of WriteFace.
    EXPECT_EQ(w.PolyFaces(), (std::vector<Point3i>{{0, 1, 2}, {1, 2, 3}}));
    EXPECT_EQ(w.PolyVertices()[3], Point3d(1, 100, 1));
    // The three-point form adds a single triangle. Its indices start at 4, the number of vertices
    // already stored by the four-point face.
    w.PushFace(Point3d(5, 0, 0), Point3d(6, 0, 0), Point3d(5, 0, 1));
    EXPECT_EQ(w.PolyFaces().back(), Point3i(4, 5, 6));

    // Every node is kept; a triangle naming a node that is not there is not.
    Point3i nodes[4] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    // The nodes are numbered 0 to 3, so the middle triangle, which names node 4, is the one to be
    // left out.
    Point3i tris[3] = {{0, 1, 2}, {1, 4, 2}, {1, 3, 2}};
    w.PushTris(nodes, 4, tris, 3);
    // Four vertices from the first face, three from the second and four nodes make 11.
    ASSERT_EQ(w.PolyVertices().size(), 11u);
    EXPECT_EQ(w.PolyVertices()[10], Point3d(10, 100, 10));
    // Skips the three faces pushed earlier. The nodes start at vertex 7, so {0, 1, 2} becomes {7,
    // 8, 9} and {1, 3, 2} becomes {8, 10, 9}.
    EXPECT_EQ(std::vector<Point3i>(w.PolyFaces().begin() + 3, w.PolyFaces().end()),
              (std::vector<Point3i>{{7, 8, 9}, {8, 10, 9}}));
    // A null node list or a null triangle list adds nothing at all; in particular the nodes are
    // not stored without their triangles.
    w.PushTris(nullptr, 4, tris, 3);
    w.PushTris(nodes, 4, nullptr, 3);
    EXPECT_EQ(w.PolyVertices().size(), 11u);

    Model3D model;
    model.Vertices() = {ModelVertex{{0.5f, 0, 0}, {}, {}}, ModelVertex{{1, 0, 0}, {}, {}}, ModelVertex{{1, 0, 1}, {}, {}}};
    // The second face names vertex 3 of a model with vertices 0 to 2 and must be dropped, as with
    // the triangle list above.
    model.Faces() = {ModelFace{0, 1, 2}, ModelFace{0, 2, 3}};
    w.PushModel(model);
    EXPECT_EQ(w.PolyVertices()[11], Point3d(0.5, 100, 0));
    EXPECT_EQ(w.PolyFaces().back(), Point3i(11, 12, 13));
    // Two faces from the strip, one triangle, two of the three listed triangles and one of the two
    // model faces.
    EXPECT_EQ(w.PolyFaces().size(), 6u);

    // Starting a mesh empties both lists, so the indices of the next mesh count from 0 again.
    w.StartPolyFaceMesh();
    EXPECT_TRUE(w.PolyVertices().empty());
    EXPECT_TRUE(w.PolyFaces().empty());
}

// A square ring of side 2 about the z axis at height z.
std::vector<Point3d> MeshWriterSquareRing(double z)
{
    // The corners run counter-clockwise seen from above and average to the axis, so a cap's centre
    // is expected at exactly (0, 0, z) before the placement.
    return {{1, 1, z}, {-1, 1, z}, {-1, -1, z}, {1, -1, z}};
}

// A rod grows ring by ring: each push joins a new ring to the one before it, so the writer has to
// remember where the previous ring begins even when a cap's centre was stored after it.
TEST(MeshWriterTest, ConsecutiveRodPushesBuildOneTubeCappedAtItsEnds)
{
    RecordingMeshWriter w;
    w.placed = true;
    w.SetOffset(Point3d(100, 0, 0));
    auto r0 = MeshWriterSquareRing(0);
    auto r1 = MeshWriterSquareRing(10);
    auto r2 = MeshWriterSquareRing(20);
    w.PushRod(r0.data(), r1.data(), 4, true, false);
    // Rings 0-3 and 4-7, the start cap's centre 8: the mean of the stored (placed)
    // ring, not placed a second time.
    ASSERT_EQ(w.PolyVertices().size(), 9u);
    // The x values of the stored ring average to 100. Placing that mean once more would move the
    // centre to 200.
    EXPECT_EQ(w.PolyVertices()[8], Point3d(100, 0, 0));
    // Four sides of two triangles each. Side 0 joins edge 0-1 of the lower ring to edge 4-5 of the
    // upper one, and the last side wraps round to vertices 0 and 4.
    const std::vector<Point3i> first(w.PolyFaces().begin(), w.PolyFaces().begin() + 8);
    EXPECT_EQ(first, (std::vector<Point3i>{{0, 4, 5}, {0, 5, 1}, {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3},
                                           {3, 7, 4}, {3, 0, 4}}));
    // The start cap is a fan: the centre 8 comes first in each triangle, followed by one edge of
    // the ring.
    EXPECT_EQ(std::vector<Point3i>(w.PolyFaces().begin() + 8, w.PolyFaces().end()),
              (std::vector<Point3i>{{8, 0, 1}, {8, 1, 2}, {8, 2, 3}, {8, 3, 0}}));

    // The next push joins the previous ring 4-7 (not the cap's centre) to its ring 9-12.
    w.PushRod(nullptr, r2.data(), 4, false, true);
    // Nine vertices so far, four of the new ring and one for the end cap's centre.
    ASSERT_EQ(w.PolyVertices().size(), 14u);
    // Faces 0 to 7 are the first tube piece and 8 to 11 the start cap, so the second piece begins
    // at 12 and ends at 19.
    EXPECT_EQ(w.PolyFaces()[12], Point3i(4, 9, 10));
    EXPECT_EQ(w.PolyFaces()[19], Point3i(7, 4, 9));
    EXPECT_EQ(w.PolyVertices()[13], Point3d(100, 0, 20));
    // The end cap's fan closes from the last ring vertex 12 back to the first, 9.
    EXPECT_EQ(w.PolyFaces().back(), Point3i(13, 12, 9));
    // Two tube pieces of eight faces and two caps of four.
    EXPECT_EQ(w.PolyFaces().size(), 24u);
    // An index outside the 14 vertices would make the polyface unreadable, so each corner is
    // checked, not just the sampled faces.
    for (const Point3i& f : w.PolyFaces())
        for (int i : {f.x, f.y, f.z})
            EXPECT_TRUE(i >= 0 && i < 14) << i;
}

TEST(MeshWriterTest, ARodWithoutAStartOnEmptyListsStartsFromItsFirstRing)
{
    RecordingMeshWriter w;
    auto r0 = MeshWriterSquareRing(0);
    auto r1 = MeshWriterSquareRing(10);
    // There is no previous ring to join to, so both rings are stored although the start flag is
    // false: 8 vertices, 8 side faces and no caps.
    w.PushRod(r0.data(), r1.data(), 4, false, false);
    EXPECT_EQ(w.PolyVertices().size(), 8u);
    EXPECT_EQ(w.PolyFaces().size(), 8u);
    EXPECT_EQ(w.PolyFaces().front(), Point3i(0, 4, 5));
    w.StartPolyFaceMesh();
    // With empty lists and no first ring there is nothing to join, so the second ring must not be
    // stored on its own.
    w.PushRod(nullptr, r1.data(), 4, false, false);
    // A ring of zero points adds nothing either, not even the centres of the two caps asked for.
    w.PushRod(r0.data(), r1.data(), 0, true, true);
    EXPECT_TRUE(w.PolyVertices().empty());
}

TEST(MeshWriterTest, TheOvalPipeNetRunsStraightFromTheFirstToTheLastPathPoint)
{
    RecordingMeshWriter w;
    // The middle point is not used; the centre at t = 1/3 is 1 + 1, each product
    // rounded before they are added (1.33 unrounded).
    Point3i path[3] = {{1, 0, 0}, {500, 500, 500}, {2, 0, 300}};
    // The sizes are full widths and heights: 40 by 20 at the start gives half axes of 20 and 10,
    // and 100 by 80 at the end gives 50 and 40.
    w.WriteOvalPipe(path, 3, "pipe", Point2i(40, 20), Point2i(100, 80), false);
    ASSERT_EQ(w.pipes.size(), 1u);
    const auto& pipe = w.pipes[0];
    EXPECT_EQ(pipe.name, "pipe");
    EXPECT_EQ(pipe.segments, 1);
    // Without orientation the section stays in the x-z plane, even though this path climbs along
    // z.
    EXPECT_EQ(pipe.heightAxis, Point3d(0, 0, 1));
    EXPECT_EQ(pipe.widthAxis, Point3d(1, 0, 0));
    ASSERT_EQ(pipe.control.size(), 16u);
    // Side s at station i is s * 4 + i: +width, +height, -width, -height.
    EXPECT_EQ(pipe.control[0], Point3d(21, 0, 0));
    EXPECT_EQ(pipe.control[4], Point3d(1, 0, 10));
    EXPECT_EQ(pipe.control[8], Point3d(-19, 0, 0));
    EXPECT_EQ(pipe.control[12], Point3d(1, 0, -10));
    // At a third of the way the half width is 20 * 2/3 + 50 * 1/3 = 30, added to the rounded
    // centre 2.
    EXPECT_EQ(pipe.control[1], Point3d(2 + 30, 0, 100));
    EXPECT_EQ(pipe.control[3], Point3d(52, 0, 300));
    // Side 3 at station 3: the end height 300 less the half height 40.
    EXPECT_EQ(pipe.control[15], Point3d(2, 0, 260));

    // Oriented along -x the section stands in the y-z plane.
    Point3i astern[2] = {{1000, 0, 0}, {0, 0, 0}};
    w.WriteOvalPipe(astern, 2, "pole", Point2i(40, 20), Point2i(40, 20), true);
    const auto& pole = w.pipes[1];
    ExpectNearPoint(pole.heightAxis, Point3d(0, 0, 1), "height");
    ExpectNearPoint(pole.widthAxis, Point3d(0, 1, 0), "width");
    EXPECT_EQ(pole.control[0], Point3d(1000, 20, 0));
    EXPECT_EQ(pole.control[7], Point3d(0, 0, 10));

    // A null path writes no pipe, whatever the count says.
    w.WriteOvalPipe(nullptr, 2, "none", Point2i(1, 1), Point2i(1, 1), true);
    EXPECT_EQ(w.pipes.size(), 2u);
}

TEST(MeshWriterTest, NamedFormsDropTheName)
{
    RecordingMeshWriter w;
    Point3i ints[2] = {{1, 2, 3}, {4, 5, 6}};
    // The fractions show that the points are rounded to the nearest unit: 5.6 becomes 6, where
    // truncation would give 5.
    Point3d doubles[2] = {{1.4, 2, 3}, {4, 5.6, 6}};
    w.WritePolyLine(CString("a"), ints, 2);
    w.WritePolyLine(CString("b"), doubles, 2);
    ASSERT_EQ(w.polylines.size(), 2u);
    EXPECT_EQ(w.polylines[1], (std::vector<Point3i>{{1, 2, 3}, {4, 6, 6}}));
    // The qualified name calls the base's own named form, which passes the line on without its
    // label.
    w.MeshWriter::WriteLine(CString("c"), Point3d(0, 0, 0), Point3d(1, 1, 1));
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_EQ(w.lines[0].label, "");
    w.StartPolyFaceMesh();
    w.EndPolyFaceMesh(CString("mesh"));
    EXPECT_EQ(w.endedPolyFaceMeshes, 1);
}

TEST(MeshWriterTest, ACopyKeepsTheListsAndThePlacement)
{
    RecordingMeshWriter w(CString("out.dxf"));
    w.SetOffset(Point3d(1, 0, 0));
    w.SetTransform(MyMatrix::BuildTranslation(Point3d(0, 0, 5)));
    w.PushFace(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 1));
    // The copy has to carry the pending faces, the matrix and also the offset that the matrix
    // hides for now.
    RecordingMeshWriter copy(w);
    EXPECT_EQ(copy.GetFileName(), CString("out.dxf"));
    EXPECT_EQ(copy.PolyFaces(), w.PolyFaces());
    EXPECT_EQ(copy.Placed(Point3d(0, 0, 0)), Point3d(0, 0, 5));
    // Clearing the copy's matrix uncovers its copied offset of 1 in x, while the original still
    // answers with its own matrix.
    copy.ClearTransform();
    EXPECT_EQ(copy.Placed(Point3d(0, 0, 0)), Point3d(1, 0, 0));
    EXPECT_EQ(w.Placed(Point3d(0, 0, 0)), Point3d(0, 0, 5));
}

// A writer that owns something and says when it lets it go.
class MeshWriterOwner : public MeshWriter {
public:
    explicit MeshWriterOwner(bool* freed) : m_freed(freed) {}
    // Writes through the pointer handed in, so the flag must outlive the writer.
    ~MeshWriterOwner() override { *m_freed = true; }
    void WritePolyLine(Point3i*, int) override {}

private:
    bool* m_freed;
};

TEST(MeshWriterTest, AWriterDeletedThroughTheBaseRunsItsOwnDestructor)
{
    bool freed = false;
    // Held as the base type, so the reset deletes through a base pointer. That reaches the derived
    // destructor only while the base's destructor is virtual.
    std::unique_ptr<MeshWriter> w = std::make_unique<MeshWriterOwner>(&freed);
    w.reset();
    EXPECT_TRUE(freed);
}

} // namespace meshwritertest
