/*
 * Writes small sail lattices to a scratch folder as STL text and checks the bytes, solid names and
 * vertices read back. Most tests go through CSailMeshRecord::WriteSTL; one also drives
 * AeroMeshRecordWriter directly, giving it the spin flag and the targets before WriteMesh, to find
 * out which placement the record chose. A write yields two files, the STL and a grid file beside
 * it, so the tests look at both names. The lattices are small enough for facet and cell counts to
 * be worked out by hand.
 */
#include "document/AeroMeshRecordWriter.h"
#include "document/CSailMeshRecord.h"

#include "platform/CapturingMessageSink.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"
#include "support/StlText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::StlFacet;
using testsupport::StlVertices;

// A 2 x 2 lattice: tack at the origin, clew 2 along x, head 3 up z.
CSailMeshRecord OneCellRecord(const char* name, CBasicSail::SailType_t type, const Point3d& shift = Point3d())
{
    // Points run along the foot first and then up, so index 0 is the tack, 1 the clew, 2 the head
    // and 3 the corner above the clew. The shift moves all four alike, which keeps the shape but
    // takes the tack off the origin.
    const std::vector<Point3d> grid = {Point3d(0, 0, 0) + shift, Point3d(2, 0, 0) + shift, Point3d(0, 0, 3) + shift,
                                       Point3d(2, 0, 3) + shift};
    return CSailMeshRecord(name, grid.data(), 2, 2, type);
}

} // namespace

TEST(AeroMeshRecordWriterTest, WritesOneCellAsTwoFacetsOfTheCentreSolid)
{
    const testsupport::ScratchFolder folder;
    const CSailMeshRecord record = OneCellRecord("Main 1.2", CBasicSail::Main);
    record.WriteSTL((folder / "main.stl").c_str(), false, 0.0);
    // The cell is cut along the diagonal from head to clew: tack, head, clew, then clew, head, far
    // corner. In the solid's name the space and the dot of "Main 1.2" each become an underscore,
    // after the prefix for the sail type.
    const std::string expected = "solid MAIN_Main_1_2_centre\r\n" + StlFacet("0 -1 0", "0 0 0", "0 0 3", "2 0 0") +
                                 StlFacet("0 -1 0", "2 0 0", "0 0 3", "2 0 3") + "endsolid MAIN_Main_1_2_centre\r\n";
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / "main.stl"), expected);

    // The grid file beside it: 12 values, four on the first line, then three, three, two.
    const std::string v = std::string(19, ' ') + "\t";
    // After the counts 2 2 1 come the x values of all four points (0 2 0 2), then the y values (0
    // 0 0 0), then the z values (0 0 3 3). The line breaks ignore these groups: the fourth y
    // shares a line with the first two z values.
    const std::string grid = "         1\r\n         2         2         1\r\n" + v + "0" + v + "2" + v + "0" + v + "2\r\n" +
                             v + "0" + v + "0" + v + "0\r\n" + v + "0" + v + "0" + v + "0\r\n" + v + "3" + v + "3\r\n";
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / "main.x"), grid);
}

TEST(AeroMeshRecordWriterTest, SplitEdgePutsTheOuterRingInTheEdgeSolid)
{
    const testsupport::ScratchFolder folder;
    const CSailMeshRecord record = OneCellRecord("J", CBasicSail::Genoa);
    record.WriteSTL((folder / "j.stl").c_str(), true, 0.5);
    const std::string text = testsupport::ScratchFolder::ReadBytes(folder / "j.stl");
    // The edge solid is written first, so the text before this line belongs to it and the rest
    // must be an empty centre solid. A single cell lies on the boundary, which leaves nothing for
    // the centre.
    const size_t edgeEnd = text.find("endsolid GENOA_J_edge\r\n");
    ASSERT_NE(edgeEnd, std::string::npos);
    EXPECT_EQ(text.rfind("facet normal", edgeEnd) != std::string::npos, true);
    // Both facets in the edge solid, none in the centre.
    EXPECT_EQ(text.substr(edgeEnd), "endsolid GENOA_J_edge\r\nsolid GENOA_J_centre\r\nendsolid GENOA_J_centre\r\n");
    // Two facets of three vertices each: splitting moves facets between solids but neither drops
    // nor repeats one.
    EXPECT_EQ(StlVertices(text).size(), 6u);

    // A 5 x 5 lattice with a narrow band: exactly its outer ring of cells at the edge.
    std::vector<Point3d> grid;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            grid.emplace_back(i, 0, j);
    // 5 x 5 points make 4 x 4 = 16 cells. The outer ring holds 12 of them and the inner 2 x 2
    // block 4, each giving two facets of three vertices: 72 vertices at the edge and 24 in the
    // centre.
    const CSailMeshRecord wide("W", grid.data(), 5, 5, CBasicSail::Main);
    wide.WriteSTL((folder / "w.stl").c_str(), true, 0.5);
    const std::string w = testsupport::ScratchFolder::ReadBytes(folder / "w.stl");
    // The closing line "endsolid MAIN_W_centre" contains the same text, but the first match is the
    // opening line, so cutting there parts the two solids cleanly.
    const size_t centre = w.find("solid MAIN_W_centre");
    ASSERT_NE(centre, std::string::npos);
    EXPECT_EQ(StlVertices(w.substr(0, centre)).size(), 12u * 2 * 3);
    EXPECT_EQ(StlVertices(w.substr(centre)).size(), 4u * 2 * 3);

    // admesh reads one solid to a file: the lattice written whole.
    wide.WriteSTL((folder / "whole.stl").c_str(), false, 0.0);
    EXPECT_TRUE(testsupport::AdmeshAccepts(folder / "whole.stl"));
}

TEST(AeroMeshRecordWriterTest, SolidNamesFollowTheSailType)
{
    const testsupport::ScratchFolder folder;
    struct Case {
        CBasicSail::SailType_t type;
        const char* header;
    };
    // Both kinds of spinnaker share one prefix. The two gaff types have none, so their solid names
    // begin with the underscore that would otherwise follow it.
    for (const Case c : {Case{CBasicSail::Spinnaker, "solid SPIN_S_centre"}, Case{CBasicSail::Asym, "solid SPIN_S_centre"},
                         Case{CBasicSail::Gaff, "solid _S_centre"}, Case{CBasicSail::GaffTopsail, "solid _S_centre"}}) {
        const CSailMeshRecord record = OneCellRecord("S", c.type);
        record.WriteSTL((folder / "s.stl").c_str(), false, 0.0, 0.0, Point3d(1, 1, 0), Point3d(1, 1, 3));
        const std::string text = testsupport::ScratchFolder::ReadBytes(folder / "s.stl");
        // Only the header up to its CR is compared, so it does not matter here where the targets
        // place the sail.
        EXPECT_EQ(text.substr(0, text.find('\r')), c.header) << c.type;
    }
}

TEST(AeroMeshRecordWriterTest, PlacesTheTackOnTheTargetOnlyWhenTheGridStartsAtTheOrigin)
{
    const testsupport::ScratchFolder folder;
    const Point3d target(5, 1, 0.5);
    const CSailMeshRecord atOrigin = OneCellRecord("A", CBasicSail::Genoa);
    // The head target stands 3 straight above the tack target, the same as head over tack in the
    // lattice itself.
    atOrigin.WriteSTL((folder / "a.stl").c_str(), false, 0.0, 20.0, target, target + Point3d(0, 0, 3));
    const std::vector<Point3d> placed = StlVertices(testsupport::ScratchFolder::ReadBytes(folder / "a.stl"));
    ASSERT_EQ(placed.size(), 6u);
    // The first vertex of the first facet is the lattice's tack, (0, 0, 0) before placement, so it
    // shows directly where the tack landed. The tolerance leaves room for the rounding of numbers
    // written as text.
    EXPECT_NEAR((placed[0] - target).norm(), 0.0, 1e-4);

    // A tack elsewhere stays where it is (the writer's offset is zero).
    const CSailMeshRecord shifted = OneCellRecord("B", CBasicSail::Genoa, Point3d(1, 0, 0.25));
    // The targets and the turn are those of the first record, so the tack's starting point is what
    // makes the difference.
    shifted.WriteSTL((folder / "b.stl").c_str(), false, 0.0, 20.0, target, target + Point3d(0, 0, 3));
    const std::vector<Point3d> kept = StlVertices(testsupport::ScratchFolder::ReadBytes(folder / "b.stl"));
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_NEAR((kept[0] - Point3d(1, 0, 0.25)).norm(), 0.0, 1e-4);
}

TEST(AeroMeshRecordWriterTest, SpinnakerRecordsArePlacedAsSpinnakers)
{
    // The record's own call chooses the placement by its type: a spinnaker's output is the
    // spinnaker writer's, a genoa's the other.
    const testsupport::ScratchFolder folder;
    const Point3d p(1, 0, 0);
    const Point3d q(1, 0, 5);
    // The shift keeps the tack off the origin, so the record works with a zero offset, the same
    // one the writer below is given.
    for (CBasicSail::SailType_t type : {CBasicSail::Asym, CBasicSail::Genoa}) {
        const CSailMeshRecord record = OneCellRecord("T", type, Point3d(1, 0, 0));
        record.WriteSTL((folder / "r.stl").c_str(), false, 0.0, 30.0, p, q);
        for (bool spin : {true, false}) {
            // Mesh, name, turn, offset and targets repeat the record's own call, which leaves the
            // spin flag as the one thing that can make the two files differ.
            AeroMeshRecordWriter writer(record, Point3d(), "T", 30.0);
            writer.SetSpin(spin);
            writer.SetTransformData(p, q);
            writer.WriteMesh((folder / "w.stl").c_str(), false, 0.0);
            const bool same = testsupport::ScratchFolder::ReadBytes(folder / "r.stl") ==
                              testsupport::ScratchFolder::ReadBytes(folder / "w.stl");
            // Both flags are tried for each type, so the record's file must equal one output and
            // differ from the other. This would also fail if the two placements happened to give
            // the same file, since the comparison would then prove nothing.
            EXPECT_EQ(same, spin == (type == CBasicSail::Asym)) << type << " " << spin;
        }
    }
}

TEST(AeroMeshRecordWriterTest, TargetsOnTheAxisAndAPathWithoutStlStaySound)
{
    // The short form passes both targets at the origin: a spinnaker is then not turned
    // by NaN, and the grid file never replaces the STL.
    const testsupport::ScratchFolder folder;
    const CSailMeshRecord record = OneCellRecord("N", CBasicSail::Spinnaker);
    // With no ".stl" to replace, the grid file's ".x" is added to the whole name. Were the name
    // left unchanged, the grid would be written over the STL at the same path.
    record.WriteSTL((folder / "mesh").c_str(), false, 0.0);
    const std::string text = testsupport::ScratchFolder::ReadBytes(folder / "mesh");
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.substr(0, 17), "solid SPIN_N_cent");
    EXPECT_FALSE(testsupport::ScratchFolder::ReadBytes(folder / "mesh.x").empty());

    // A tack target on the z axis below a higher head target: the turns towards it
    // would divide by zero and are left out, so a spinnaker not turned about its luff
    // stays as it is.
    const std::vector<Point3d> raked = {{0, 0, 0}, {2, 0, 0}, {1, 0, 3}, {3, 0, 3}};
    const CSailMeshRecord spinnaker("R", raked.data(), 2, 2, CBasicSail::Spinnaker);
    spinnaker.WriteSTL((folder / "axis.stl").c_str(), false, 0.0, 0.0, Point3d(0, 0, 0), Point3d(0, 0, 5));
    const std::vector<Point3d> axis = StlVertices(testsupport::ScratchFolder::ReadBytes(folder / "axis.stl"));
    // The same facet order as for one upright cell, by lattice index: 0, 2, 1 and then 1, 2, 3.
    const std::vector<Point3d> asGiven = {raked[0], raked[2], raked[1], raked[1], raked[2], raked[3]};
    // An exact comparison, possible because the coordinates are small whole numbers that text
    // holds without rounding.
    EXPECT_EQ(axis, asGiven);

    // A flat grid (head level with the tack) splits one band of cells at its edge.
    const std::vector<Point3d> flat = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}};
    // Every point has z = 0, so the lattice has no height from which a band could be measured.
    const CSailMeshRecord level("F", flat.data(), 2, 2, CBasicSail::Main);
    level.WriteSTL((folder / "f.stl").c_str(), true, 0.5);
    const std::string f = testsupport::ScratchFolder::ReadBytes(folder / "f.stl");
    EXPECT_NE(f.find("solid MAIN_F_edge"), std::string::npos);
    EXPECT_EQ(StlVertices(f).size(), 6u);
    std::vector<Point3d> flatWide;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            flatWide.emplace_back(i, j, 0);
    // The 16 cells of the upright 5 x 5 lattice, laid flat. One band again takes the outer 12 and
    // leaves 4 in the centre, whose solid comes last in the file.
    const CSailMeshRecord levelWide("G", flatWide.data(), 5, 5, CBasicSail::Main);
    levelWide.WriteSTL((folder / "g.stl").c_str(), true, 0.5);
    const std::string g = testsupport::ScratchFolder::ReadBytes(folder / "g.stl");
    EXPECT_EQ(StlVertices(g.substr(g.find("solid MAIN_G_centre"))).size(), 4u * 2 * 3);
}

TEST(AeroMeshRecordWriterTest, TheGridFileReplacesOnlyTheFinalExtension)
{
    const testsupport::ScratchFolder folder;
    const CSailMeshRecord record = OneCellRecord("X", CBasicSail::Main);
    // A folder whose own name ends in ".stl": replacing the first match in the path would send the
    // grid file to "runs.x/a.x", in a folder that does not exist.
    ASSERT_TRUE(std::filesystem::create_directory(folder / "runs.stl"));
    struct Case {
        const char* stl;
        const char* grid;
    };
    // "B.STL" shows that the extension is matched in either case. In "c.stl.txt" the ".stl" is not
    // at the end, so ".x" is appended and nothing is replaced.
    for (const Case c : {Case{"runs.stl/a.stl", "runs.stl/a.x"}, Case{"runs.stl/B.STL", "runs.stl/B.x"},
                         Case{"runs.stl/c.stl.txt", "runs.stl/c.stl.txt.x"}}) {
        record.WriteSTL((folder / c.stl).c_str(), false, 0.0);
        // 20 characters reach just past the name to the CR, so a longer solid name would fail as
        // well.
        EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / c.stl).substr(0, 20), "solid MAIN_X_centre\r") << c.stl;
        EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / c.grid).substr(0, 12), "         1\r\n") << c.grid;
    }
}

TEST(AeroMeshRecordWriterTest, AnOutputThatCannotBeMadeIsReportedAndLeavesNothing)
{
    const testsupport::ScratchFolder folder;
    const CSailMeshRecord record = OneCellRecord("N", CBasicSail::Main);
    // It is handed to no one and must exist before the write, since it gathers the messages raised
    // from then on.
    platform::CapturingMessageSink sink;
    // The folder "missing" is not created, so opening the file fails with ENOENT, the error whose
    // text the message must carry.
    const std::string path = folder / "missing/m.stl";
    record.WriteSTL(path.c_str(), false, 0.0);
    // One message in all, although a successful call would have made two files.
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_STREQ(sink.Last().caption, "Error");
    EXPECT_EQ(std::string(sink.Last().text), std::string("Error: ") + std::strerror(ENOENT) + " ; creating file " + path);
    EXPECT_TRUE(testsupport::ScratchFolder::ReadBytes(folder / "missing/m.x").empty());
}
