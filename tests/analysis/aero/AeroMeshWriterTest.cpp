/*
 * Checks the STL text a sail lattice is written out as: vertex order and normals, the split into
 * an edge and a centre solid, the placing of the nodes, and what is left on disk for an empty
 * lattice or an unusable path. Each test builds a small regular lattice whose nodes can be worked
 * out by hand, has AeroMeshWriter write it into a scratch folder, then looks at what arrived
 * there. Exact text is compared where the format matters, facet counts where only the share of
 * cells between the solids does.
 */
#include "analysis/aero/AeroMeshWriter.h"
#include "analysis/aero/CAeroSailData.h"

#include "support/ArchiveBytes.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"
#include "support/StlText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::StlFacet;
using testsupport::StlVertices;

// perRow x rows nodes: x = i dx, z = j dz, y = i j y (a little camber when asked).
std::unique_ptr<CAeroSailData> StlLattice_Sail(int perRow, int rows, double dx = 1, double dz = 1, double y = 0)
{
    // Nodes run along a row first, so node (i, j) has index j * perRow + i, and the corner numbers
    // used in the tests rest on that. The camber i * j * y is zero at i = 0 and at j = 0, which
    // keeps the luff straight on the z axis and the foot on the x axis.
    std::vector<Point3d> nodes;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < perRow; ++i)
            nodes.emplace_back(i * dx, i * j * y, j * dz);
    auto sail = std::make_unique<CAeroSailData>(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->Initalise(Point3d(), false);
    return sail;
}

int StlLattice_Count(const std::string& text, const std::string& word)
{
    int n = 0;
    // Resuming one character past a hit would count overlapping hits too, but "facet normal"
    // cannot overlap itself, so it gives one per facet.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST(AeroMeshWriterTest, OneCellIsTwoFacetsOfTheCentreSolidWithNormalsAgainstTheVertexOrder)
{
    std::unique_ptr<CAeroSailData> sail = StlLattice_Sail(2, 2);
    AeroMeshWriter writer(Point3d(), "main", *sail, 0);
    const testsupport::ScratchFolder folder;
    writer.WriteMesh((folder / "one.stl").c_str(), false, 0.2, true);
    // The first facet runs through nodes 0, 2, 1. Its edges (0, 0, 1) and (1, 0, 0) have the cross
    // product (0, 1, 0), while the normal expected is (0, -1, 0).
    const std::string expected = "solid main_centre\r\n" + StlFacet("0 -1 0", "0 0 0", "0 0 1", "1 0 0") +
                                 StlFacet("0 -1 0", "1 0 0", "0 0 1", "1 0 1") + "endsolid main_centre\r\n";
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / "one.stl"), expected);
    EXPECT_TRUE(testsupport::AdmeshAccepts(folder / "one.stl"));
}

TEST(AeroMeshWriterTest, TheEdgeBandTakesWholeRingsOfCellsAtLeastOne)
{
    struct Case {
        const char* what;
        // These count nodes, so 5 x 5 gives 4 x 4 = 16 cells.
        int perRow, rows;
        double dz;
        bool split;
        double width;
        int edgeCells; // -1: no edge solid
        int centreCells;
    };
    // The widths act as shares of the foot's length. With 4 cells along the foot, 0.25 is one
    // ring: 16 cells less the inner 2 x 2 leaves 12. On the 9 x 9 lattice 0.25 of 8 is 2, which is
    // two columns of width 1 but one row of height 2.
    const Case cases[] = {
        {"no split", 5, 5, 1, false, 0.25, -1, 16},
        {"no width", 5, 5, 1, true, 0, -1, 16},
        {"one ring", 5, 5, 1, true, 0.25, 12, 4},
        {"a narrow band is still one ring", 5, 5, 1, true, 0.01, 12, 4},
        {"two rings leave no centre", 5, 5, 1, true, 0.5, 16, 0},
        // Rows twice as tall as the foot's cells are wide: two columns but one row of band.
        {"rows by the foot's width", 9, 9, 2, true, 0.25, 2 * 8 + 6 * 4, 6 * 4},
        // The head level with the tack: one row at foot and head.
        {"flat", 5, 5, 0, true, 0.25, 12, 4},
    };
    const testsupport::ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CAeroSailData> sail = StlLattice_Sail(c.perRow, c.rows, 1, c.dz);
        AeroMeshWriter(Point3d(), "s", *sail, 0).WriteMesh((folder / "band.stl").c_str(), c.split, c.width, true);
        const std::string text = testsupport::ScratchFolder::ReadBytes(folder / "band.stl");
        // The first match is the opening line, since "endsolid s_centre" comes after it. The
        // centre solid must be there even when the band has taken all the cells.
        const size_t centre = text.find("solid s_centre\r\n");
        ASSERT_NE(centre, std::string::npos);
        const std::string edge = text.substr(0, centre);
        // Without an edge solid the text before the centre is empty, so the search fails and both
        // sides are false.
        EXPECT_EQ(edge.find("solid s_edge\r\n") == 0, c.edgeCells >= 0);
        EXPECT_EQ(StlLattice_Count(edge, "facet normal"), 2 * std::max(c.edgeCells, 0));
        EXPECT_EQ(StlLattice_Count(text.substr(centre), "facet normal"), 2 * c.centreCells);
    }
}

TEST(AeroMeshWriterTest, NodesAreTurnedAboutTheLuffMovedAndMirrored)
{
    std::unique_ptr<CAeroSailData> sail = StlLattice_Sail(3, 2, 1, 2, 0.25);
    const testsupport::ScratchFolder folder;
    const Point3d offset(1, 2, 3);
    AeroMeshWriter writer(offset, "m", *sail, 0);
    AeroMeshWriter copy(writer);
    // The copy writes one file and the original the other, so the comparison below also shows that
    // the two hold the same nodes.
    copy.WriteMesh((folder / "kept.stl").c_str(), false, 0, true);
    writer.WriteMesh((folder / "mirrored.stl").c_str(), false, 0, false);
    const std::vector<Point3d> kept = StlVertices(testsupport::ScratchFolder::ReadBytes(folder / "kept.stl"));
    const std::vector<Point3d> mirrored =
        StlVertices(testsupport::ScratchFolder::ReadBytes(folder / "mirrored.stl"));
    // Two cells, each of two facets with three vertices; cell (1, 0) therefore starts at vertex 6.
    ASSERT_EQ(kept.size(), 12u);
    ASSERT_EQ(mirrored.size(), 12u);
    // Cell (1, 0)'s first facet: nodes 1, 4, 2.
    EXPECT_NEAR((kept[6] - (Point3d(1, 0, 0) + offset)).norm(), 0, 1e-5);
    EXPECT_NEAR((kept[7] - (Point3d(1, 0.25, 2) + offset)).norm(), 0, 1e-5);
    // The mirror acts after the offset: node 4 has y = 0.25 + 2 = 2.25 and must come out at -2.25,
    // not at -0.25 + 2.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_NEAR((mirrored[i] - Point3d(kept[i].x, -kept[i].y, kept[i].z)).norm(), 0, 1e-5) << i;

    // A quarter turn about the luff (the z axis here) takes the clew off the x axis.
    AeroMeshWriter(Point3d(), "t", *sail, 90).WriteMesh((folder / "turned.stl").c_str(), false, 0, true);
    const std::vector<Point3d> turned = StlVertices(testsupport::ScratchFolder::ReadBytes(folder / "turned.stl"));
    ASSERT_EQ(turned.size(), 12u);
    // Vertex 2 is node 1, at (1, 0, 0) before the turn. Its distance from the luff stays 1, and
    // the absolute value of y accepts a turn either way.
    EXPECT_NEAR(turned[2].x, 0, 1e-5);
    EXPECT_NEAR(std::fabs(turned[2].y), 1, 1e-5);
    EXPECT_NEAR(turned[2].z, 0, 1e-5);
}

TEST(AeroMeshWriterTest, TheEdgeBandFileIsWrittenAsBeforeAndEachSolidOpensInAdmesh)
{
    std::unique_ptr<CAeroSailData> sail = StlLattice_Sail(5, 5, 0.5, 0.75, 0.05);
    const testsupport::ScratchFolder folder;
    AeroMeshWriter(Point3d(0.5, 0, 0.25), "main", *sail, 10).WriteMesh((folder / "band.stl").c_str(), true, 0.25, true);
    const std::string text = testsupport::ScratchFolder::ReadBytes(folder / "band.stl");
    const std::vector<BYTE> golden = testsupport::Golden("analysis/aero/lattice5x5-band.stl");
    // The comparison is byte for byte, so line ends and number formatting count as well.
    EXPECT_EQ(text, std::string(golden.begin(), golden.end()));

    // admesh takes one solid to a file: each part apart, two facets per written cell.
    const size_t split = text.find("solid main_centre");
    ASSERT_NE(split, std::string::npos);
    folder.WriteBytes("edge.stl", text.substr(0, split));
    folder.WriteBytes("centre.stl", text.substr(split));
    EXPECT_TRUE(testsupport::AdmeshAccepts(folder / "edge.stl"));
    EXPECT_TRUE(testsupport::AdmeshAccepts(folder / "centre.stl"));
    // The 4 x 4 cells divide into a ring of 12 and a centre of 4.
    EXPECT_EQ(StlLattice_Count(text.substr(0, split), "facet normal"), 2 * 12);
    EXPECT_EQ(StlLattice_Count(text.substr(split), "facet normal"), 2 * 4);
}

TEST(AeroMeshWriterTest, APathThatCannotBeMadeIsLeftUnwritten)
{
    std::unique_ptr<CAeroSailData> sail = StlLattice_Sail(2, 2);
    const testsupport::ScratchFolder folder;
    // The subfolder does not exist; the call has to return normally and must not create it.
    AeroMeshWriter(Point3d(), "x", *sail, 0).WriteMesh((folder / "none/x.stl").c_str(), true, 0.2, true);
    EXPECT_FALSE(std::filesystem::exists(folder / "none"));

    // A sail without a lattice writes an empty centre solid.
    CAeroSailData empty;
    AeroMeshWriter(Point3d(), "e", empty, 0).WriteMesh((folder / "e.stl").c_str(), false, 0.2, true);
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / "e.stl"), "solid e_centre\r\nendsolid e_centre\r\n");
}

} // namespace
