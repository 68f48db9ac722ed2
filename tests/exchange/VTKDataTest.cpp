// The CFD result reader: the solver's two-sided sail read by hand-written and by meshio
// legacy files alike, the word rules of the format, the checks that keep a damaged file
// from replacing a result, the corners and moves, the forces and the archive form.
#include "exchange/VTKData.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The fixtures' sail: 4 x 4 quads of two triangles, two parts of two rows each, side A
// pressure -1 - 0.1k and side B 2 + 0.05k + part for the k-th cell of a side.
constexpr int kVtkSideCells = 16;

bool VtkReadText(VTKData& data, const std::string& text)
{
    std::istringstream in(text);
    return data.ReadFromFile(in);
}

bool VtkReadFixture(VTKData& data, const std::string& name)
{
    std::ifstream in(testsupport::GoldenPath("exchange/cfd/" + name));
    return data.ReadFromFile(in);
}

double VtkExpectedPressure(int keptCell)
{
    const int part = keptCell / kVtkSideCells;
    const int k = keptCell % kVtkSideCells;
    return 1.225 * ((2.0 + 0.05 * k + part) - (-1.0 - 0.1 * k));
}

// A grid file of the given points, cells and cell-data arrays.
std::string VtkGrid(const std::string& points, const std::string& cells, const std::string& cellData = "")
{
    // The cell types follow the cells, as the solver writes them.
    return "# vtk DataFile Version 2.0\ntest\nASCII\nDATASET UNSTRUCTURED_GRID\n" + points + cells + "CELL_TYPES 0\n" +
           cellData;
}

// Eight points in the x-z plane, two unit quads side by side and one above.
const std::string kVtkEightPoints = "POINTS 8 float\n0 0 0 1 0 0 1 0 1 0 0 1 2 0 0 2 0 1 3 0 0 3 0 1\n";

void ExpectVtkNear(const Point3d& a, const Point3d& b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(VTKData, HandWrittenAndMeshioFilesGiveTheSameOneSidedSailInRows)
{
    VTKData hand;
    VTKData meshio;
    VTKData offsets; // format 5.1: the cells as offsets and connectivity
    ASSERT_TRUE(VtkReadFixture(hand, "sail-hand.vtk"));
    ASSERT_TRUE(VtkReadFixture(meshio, "sail-meshio.vtk"));
    ASSERT_TRUE(VtkReadFixture(offsets, "sail-meshio-51.vtk"));

    for (const VTKData* data : {&hand, &meshio, &offsets}) {
        EXPECT_TRUE(data->IsLoaded());
        EXPECT_EQ(data->GetType(), VTKData::UnstructuredGrid);
        EXPECT_EQ(data->GetFirstPartSize(), kVtkSideCells);
        EXPECT_EQ(data->GetSecondPartSize(), kVtkSideCells);
        EXPECT_EQ(data->GetNumCells(), 2 * kVtkSideCells);
        EXPECT_EQ(data->GetRowCount(), 4);
        EXPECT_EQ(data->GetRowLength(), 8);
        ASSERT_EQ(data->GetPressures().size(), 32u);
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR(data->GetPressures()[i], VtkExpectedPressure(i), 1e-12) << i;
        // Both sides' shear summed: 0.01 + 0.02 along x.
        EXPECT_NEAR(data->GetShearVectors()[5].x, 0.03, 1e-12);
        EXPECT_NEAR(data->GetShearVectors()[5].z, 0.010, 1e-12);
        EXPECT_DOUBLE_EQ(data->GetLowestPressure(), 0.0);
        EXPECT_NEAR(data->GetHighestPressure(), VtkExpectedPressure(31), 1e-12);
        // Only the points the kept cells use: all 25 of the grid.
        EXPECT_EQ(data->GetPoints().size(), 25u);
        ExpectVtkNear(data->GetTack(), Point3d(0, 0, 0));
        // The sail stands heeled 12 degrees to -y, which reads as 2 pi less that (its
        // luff leans a little more with the sheeting).
        EXPECT_NEAR(data->GetHeel(), modelunits::kTwoPi - 12.0 * modelunits::kDegree, 2.0 * modelunits::kDegree);
        EXPECT_GT(data->GetSheet(), 0.0);
        EXPECT_LT(data->GetSheet(), 20.0 * modelunits::kDegree);
    }
    for (const VTKData* other : {&meshio, &offsets}) {
        ASSERT_EQ(hand.GetCellCentres().size(), other->GetCellCentres().size());
        for (size_t i = 0; i < hand.GetCellCentres().size(); ++i) {
            ExpectVtkNear(hand.GetCellCentres()[i].pos, other->GetCellCentres()[i].pos, 1e-12);
            EXPECT_EQ(hand.GetCellCentres()[i].cell, other->GetCellCentres()[i].cell);
        }
        EXPECT_EQ(hand.GetCells(), other->GetCells());
        ExpectVtkNear(hand.GetTotalForce(), other->GetTotalForce(), 1e-9);
    }
}

// The walk that orders the centres into rows keeps every centre, and leaves no empty
// row, whether it ends gathering the head's pairs or distributing them over the rows.
TEST(VTKData, TheRowWalkKeepsTheLastPairWhateverStateItEndsIn)
{
    struct Case {
        const char* file;
        std::vector<int> rowCells; // the kept cell indices, row by row
        int firstRowLength;
    };
    const Case cases[] = {
        {"walk-gather.vtk", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 6},
        // The first head pair starts the rows; the last goes to the front of the next.
        {"walk-distribute.vtk", {12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2},
    };
    for (const Case& c : cases) {
        VTKData data;
        ASSERT_TRUE(VtkReadFixture(data, c.file)) << c.file;
        ASSERT_EQ(data.GetNumCells(), 16) << c.file;
        std::vector<int> cells;
        for (const VTKData::CellCentre& centre : data.GetCellCentres())
            cells.push_back(centre.cell);
        EXPECT_EQ(cells, c.rowCells) << c.file;
        EXPECT_EQ(data.GetRowCount(), 3) << c.file;
        EXPECT_EQ(data.GetRowLength(), c.firstRowLength) << c.file;
        // The head is found in the last row.
        EXPECT_NE(data.GetHeadFwd(), Point3d()) << c.file;
    }
}

TEST(VTKData, NumbersAreReadInTheCLocaleWhateverTheHostsLocale)
{
    std::locale german;
    try {
        german = std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no decimal-comma locale (scripts/install-deps generates it)";
    }
    std::ifstream in(testsupport::GoldenPath("exchange/cfd/sail-hand.vtk"));
    in.imbue(german);
    VTKData read;
    ASSERT_TRUE(read.ReadFromFile(in));
    VTKData reference;
    ASSERT_TRUE(VtkReadFixture(reference, "sail-hand.vtk"));
    ExpectVtkNear(read.GetTotalForce(), reference.GetTotalForce(), 0.0);
    EXPECT_EQ(in.getloc(), german);
}

TEST(VTKData, CellsArraysAndSectionsFollowTheFormatsWordRules)
{
    const std::string twoQuads = "CELLS 2 10\n4 0 1 2 3\n4 4 6 7 5\n";
    // A quad gives (a, b, c) and (d, a, c); the first half of the cells is kept.
    VTKData quads;
    ASSERT_TRUE(VtkReadText(quads, VtkGrid(kVtkEightPoints, twoQuads)));
    ASSERT_EQ(quads.GetCells().size(), 2u);
    EXPECT_EQ(quads.GetCells()[0], Point3i(0, 1, 2));
    EXPECT_EQ(quads.GetCells()[1], Point3i(3, 0, 2));
    // The points beyond the highest kept index go.
    EXPECT_EQ(quads.GetPoints().size(), 4u);

    // A pentagon keeps (a, b, c); other sizes are dropped.
    VTKData pentagons;
    ASSERT_TRUE(VtkReadText(pentagons, VtkGrid(kVtkEightPoints, "CELLS 4 20\n5 0 1 2 3 4\n2 5 6\n5 1 2 3 4 5\n1 7\n")));
    ASSERT_EQ(pentagons.GetCells().size(), 1u);
    EXPECT_EQ(pentagons.GetCells()[0], Point3i(0, 1, 2));

    struct Case {
        const char* what;
        std::string cellData;
        double pressure0; // of the kept first cell
    };
    const Case cases[] = {
        {"a two-component p is first minus second",
         "CELL_DATA 4\nFIELD f 1\np 2 4 double\n5 1  0 0  7 2  0 0\n", 1.225 * (5.0 - 4.0)},
        {"a second p replaces the first", "CELL_DATA 4\nFIELD f 2\np 1 4 double\n9 9 9 9\np 1 4 double\n1 2 3 4\n",
         1.225 * (3.0 - 1.0)},
        {"words are case-sensitive: P is some other array", "CELL_DATA 4\nFIELD f 2\np 1 4 double\n1 2 3 4\nP 1 4 double\n9 9 9 9\n",
         1.225 * (3.0 - 1.0)},
        {"POINT_DATA hides a later CELL_DATA but not FIELD",
         "POINT_DATA 8\nCELL_DATA 4\nFIELD f 1\np 1 4 double\n1 2 4 4\n", 1.225 * (4.0 - 1.0)},
        {"POINT_DATA vectors are read and dropped",
         "POINT_DATA 8\nVECTORS v double\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "FIELD f 1\np 1 4 double\n1 2 5 4\n",
         1.225 * (5.0 - 1.0)},
    };
    for (const Case& c : cases) {
        VTKData data;
        ASSERT_TRUE(VtkReadText(data, VtkGrid(kVtkEightPoints, twoQuads, c.cellData))) << c.what;
        ASSERT_EQ(data.GetPressures().size(), 2u) << c.what;
        EXPECT_DOUBLE_EQ(data.GetPressures()[0], c.pressure0) << c.what;
    }

    // Without cell types the cell data that follow the cells are read as such.
    VTKData untyped;
    ASSERT_TRUE(VtkReadText(untyped, "# vtk\nt\nASCII\nDATASET UNSTRUCTURED_GRID\n" + kVtkEightPoints + twoQuads +
                                         "CELL_DATA 4\nFIELD f 1\np 1 4 double\n1 2 3 4\n"));
    ASSERT_EQ(untyped.GetPressures().size(), 2u);
    EXPECT_DOUBLE_EQ(untyped.GetPressures()[0], 1.225 * (3.0 - 1.0));

    // The third line must be exactly "ASCII"; a Windows line end is no difference.
    VTKData data;
    EXPECT_FALSE(VtkReadText(data, "# vtk\nt\nASCII \nDATASET UNSTRUCTURED_GRID\n" + kVtkEightPoints + twoQuads));
    EXPECT_FALSE(VtkReadText(data, "# vtk\nt\nBINARY\nDATASET UNSTRUCTURED_GRID\n" + kVtkEightPoints + twoQuads));
    EXPECT_TRUE(VtkReadText(data, "# vtk\r\nt\r\nASCII\r\nDATASET UNSTRUCTURED_GRID\r\n" + kVtkEightPoints + twoQuads));
}

TEST(VTKData, NumbersAndWordsAcrossTheReadersBlocksReadAsAnyOthers)
{
    // The reader takes the file in blocks of 64 KiB: blanks shift every number of the
    // points, cells and pressures across a block's end in turn, and a word longer than
    // a block (an unknown word the reader passes over) makes it grow.
    const std::string points = "POINTS 8 float\n0.000 0e0 0 1.2500 0 0.0 1.2500 0 1.0 0 0 1.0 "
                               "2.7500 0 0 2.7500 0 1.0 3.0625 0 0 3.0625 0 1.0\n";
    const std::string cells = "CELLS 2 10\n4 0 1 2 3\n4 4 6 7 5\n";
    const std::string cellData = "CELL_DATA 4\nFIELD f 1\np 1 4 double\n1.25 -2.5e-1 4.125 8.0625\n";
    VTKData reference;
    ASSERT_TRUE(VtkReadText(reference, VtkGrid(points, cells, cellData)));
    const std::string header = "# vtk DataFile Version 2.0\ntest\nASCII\n";
    const std::string body = VtkGrid(points, cells, cellData).substr(header.size());
    constexpr size_t kBlock = 65536;
    for (size_t pad = kBlock - body.size(); pad <= kBlock; ++pad) {
        for (const std::string& lead : {std::string(pad, ' '), std::string(kBlock + pad, 'x') + "\n"}) {
            VTKData data;
            ASSERT_TRUE(VtkReadText(data, header + lead + body)) << pad;
            EXPECT_EQ(data.GetPoints(), reference.GetPoints()) << pad;
            EXPECT_EQ(data.GetCells(), reference.GetCells()) << pad;
            EXPECT_EQ(data.GetPressures(), reference.GetPressures()) << pad;
        }
    }

    // A file may end without a line break: its last number reads as any other, and a
    // points line cut after its type word is a damaged file, refused without a throw.
    std::string unterminated = VtkGrid(points, cells, cellData);
    unterminated.pop_back();
    VTKData last;
    ASSERT_TRUE(VtkReadText(last, unterminated));
    EXPECT_EQ(last.GetPressures(), reference.GetPressures());
    VTKData cutPoints;
    EXPECT_FALSE(VtkReadText(cutPoints, header + "DATASET UNSTRUCTURED_GRID\nPOINTS 99999999999 float"));
    EXPECT_FALSE(cutPoints.IsLoaded());

    // Where no number is required (the cell types' count), a word in its place ends
    // the reading: what came before is kept, the cell data after it is not read.
    const std::string grid = header + "DATASET UNSTRUCTURED_GRID\n" + points + cells;
    VTKData cut;
    ASSERT_TRUE(VtkReadText(cut, grid + "CELL_TYPES S 9 9\n" + cellData));
    EXPECT_EQ(cut.GetCells(), reference.GetCells());
    EXPECT_TRUE(cut.GetPressures().empty());
}

TEST(VTKData, ADamagedFileIsNotLoadedAndKeepsThePreviousResult)
{
    VTKData data;
    ASSERT_TRUE(VtkReadFixture(data, "sail-hand.vtk"));
    const Point3d force = data.GetTotalForce();
    const std::string twoQuads = "CELLS 2 10\n4 0 1 2 3\n4 4 6 7 5\n";
    const std::string damaged[] = {
        VtkGrid(kVtkEightPoints, "CELLS 2 10\n4 0 1 2 3\n4 4 6 7 8\n"),         // a point past the end
        VtkGrid(kVtkEightPoints, "CELLS 2 10\n4 0 1 2 3\n4 4 6 -1 5\n"),        // a negative index
        VtkGrid("POINTS 9 float\n0 0 0 1 0 0 1 0 1 0 0 1\n", "CELLS 1 5\n4 0 1 2 3\n"), // fewer points than said
        VtkGrid(kVtkEightPoints, "CELLS 3 10\n4 0 1 2 3\n4 4 6 7 5\n"),         // a cell missing
        VtkGrid(kVtkEightPoints, twoQuads, "CELL_DATA 4\nFIELD f 1\np 1 3 double\n1 2 3\n"),   // p per quad, not per cell
        VtkGrid(kVtkEightPoints, twoQuads, "CELL_DATA 4\nFIELD f 1\ntauw 3 4 double\n1 2 3\n"), // shear cut short
        VtkGrid(kVtkEightPoints, twoQuads, "CELL_DATA 4\nFIELD f 1\nU 3 99999999999 double\n1\n"),
        VtkGrid(kVtkEightPoints, "CELLS 1 5\n-4 0 1 2 3\n"),
        "# vtk\nt\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 0 float\n",
        "",
    };
    for (const std::string& text : damaged) {
        EXPECT_FALSE(VtkReadText(data, text)) << text;
        EXPECT_TRUE(data.IsLoaded());
        EXPECT_EQ(data.GetNumCells(), 32);
        ExpectVtkNear(data.GetTotalForce(), force, 0.0);
    }
}

TEST(VTKData, GridsWithoutASecondPartOrWithAnOddCellCountStayConsistent)
{
    // No cell after the first ends at point 0: one part, half the cells per side, and
    // every pressure is side B minus side A.
    VTKData onePart;
    ASSERT_TRUE(VtkReadText(onePart, VtkGrid(kVtkEightPoints, "CELLS 2 10\n4 0 1 2 3\n4 4 6 7 5\n",
                                             "CELL_DATA 4\nFIELD f 2\np 1 4 double\n1 2 5 7\n"
                                             "tauw 3 4 double\n1 0 0 2 0 0 10 0 0 20 0 0\n")));
    EXPECT_EQ(onePart.GetFirstPartSize(), 2);
    EXPECT_EQ(onePart.GetSecondPartSize(), 0);
    ASSERT_EQ(onePart.GetPressures().size(), 2u);
    EXPECT_DOUBLE_EQ(onePart.GetPressures()[0], 1.225 * 4.0);
    EXPECT_DOUBLE_EQ(onePart.GetPressures()[1], 1.225 * 5.0);
    EXPECT_DOUBLE_EQ(onePart.GetShearVectors()[1].x, 22.0);

    // Three triangles per side: the rows take pairs, and the last stands alone after
    // them with its results, so the forces stay one per kept cell.
    const std::string sixTriangles = "CELLS 6 24\n3 0 1 2\n3 0 2 3\n3 1 4 5\n3 2 1 0\n3 5 6 7\n3 4 5 6\n";
    VTKData odd;
    ASSERT_TRUE(VtkReadText(odd, VtkGrid(kVtkEightPoints, sixTriangles,
                                         "CELL_DATA 6\nFIELD f 1\np 1 6 double\n1 1 1 2 2 2\n")));
    EXPECT_EQ(odd.GetFirstPartSize(), 3);
    EXPECT_EQ(odd.GetNumCells(), 3);
    ASSERT_EQ(odd.GetCellCentres().size(), 3u);
    EXPECT_EQ(odd.GetCellCentres().back().cell, 2);
    EXPECT_EQ(odd.GetRowCount(), 1);
    EXPECT_EQ(odd.GetRowLength(), 2);
    EXPECT_EQ(odd.GetPressures().size(), 3u);
    std::unique_ptr<Point3d[]> forces(odd.GetForceVectors());
    EXPECT_NE(forces, nullptr);
}

// A side of 25 triangles, as meshio writes it: the last has no partner in the row walk
// and stands alone after the rows, keeping its pressure, its shear and its force. The
// total force is the fixture script's own sum over the file's 25 side-A cells.
TEST(VTKData, AnOddLastCellStandsAloneWithItsResults)
{
    VTKData data;
    ASSERT_TRUE(VtkReadFixture(data, "side-of-25.vtk"));
    EXPECT_EQ(data.GetFirstPartSize(), 25);
    EXPECT_EQ(data.GetSecondPartSize(), 0);
    EXPECT_EQ(data.GetNumCells(), 25);
    ASSERT_EQ(data.GetCellCentres().size(), 25u);
    ASSERT_EQ(data.GetPressures().size(), 25u);
    ASSERT_EQ(data.GetShearVectors().size(), 25u);
    std::vector<int> cells;
    for (const VTKData::CellCentre& centre : data.GetCellCentres())
        cells.push_back(centre.cell);
    EXPECT_EQ(cells.back(), 24);
    std::sort(cells.begin(), cells.end());
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(cells[static_cast<size_t>(i)], i);
    EXPECT_NEAR(data.GetPressures()[24], 1.225 * ((2.0 + 0.05 * 24) - (-1.0 - 0.1 * 24)), 1e-12);
    EXPECT_NEAR(data.GetShearVectors()[24].z, 0.048, 1e-12);
    EXPECT_EQ(data.GetPoints().size(), 26u);
    ExpectVtkNear(data.GetTotalForce(), Point3d(-16.118261654932613, 114.63721596737474, 25.06779471195194), 1e-9);
}

TEST(VTKData, ForcesFollowTheCellNormalAreaAndPressure)
{
    // Side A: two triangles in the x-z plane; side B 3 Pa above each.
    VTKData data;
    ASSERT_TRUE(VtkReadText(data, VtkGrid(kVtkEightPoints, "CELLS 4 16\n3 0 1 3\n3 1 2 3\n3 4 5 6\n3 6 5 7\n",
                                          "CELL_DATA 4\nFIELD f 1\np 1 4 double\n1 1 4 4\n")));
    std::unique_ptr<Point3d[]> forces(data.GetForceVectors());
    ASSERT_NE(forces, nullptr);
    // (C - A) x (B - A) for (0,0,0), (1,0,0), (0,0,1) is +y; area 0.5.
    ExpectVtkNear(forces[0], Point3d(0, 0.5 * 3 * 1.225, 0));
    ExpectVtkNear(data.GetTotalForce(), Point3d(0, 3 * 1.225, 0));

    // Without one pressure per centre there are no forces.
    VTKData bare;
    ASSERT_TRUE(VtkReadText(bare, VtkGrid(kVtkEightPoints, "CELLS 2 10\n4 0 1 2 3\n4 4 6 7 5\n")));
    EXPECT_EQ(bare.GetForceVectors(), nullptr);
    ExpectVtkNear(bare.GetTotalForce(), Point3d(), 0.0);
}

TEST(VTKData, AnEmptyResultAnswersTheOriginAndZero)
{
    VTKData fresh;
    VTKData fromEmptyFile;
    EXPECT_FALSE(VtkReadText(fromEmptyFile, ""));
    for (const VTKData* data : {&fresh, &fromEmptyFile}) {
        EXPECT_FALSE(data->IsLoaded());
        EXPECT_EQ(data->GetHeel(), 0.0);
        EXPECT_EQ(data->GetSheet(), 0.0);
        ExpectVtkNear(data->GetTack(), Point3d(), 0.0);
        ExpectVtkNear(data->GetHeadFwd(), Point3d(), 0.0);
        int n = -1;
        EXPECT_EQ(data->GetCellCp(n), nullptr);
        EXPECT_EQ(n, 0);
    }
}

TEST(VTKData, MovesPutTheSailUprightAndOntoItsRig)
{
    VTKData data;
    ASSERT_TRUE(VtkReadFixture(data, "sail-hand.vtk"));
    data.Move(Point3d(5, -3, 2));
    data.RemoveRotations();
    ExpectVtkNear(data.GetTack(), Point3d(0, 0, 0));
    EXPECT_NEAR(data.GetClew().y, 0.0, 1e-9);
    EXPECT_NEAR(data.GetClew().z, 0.0, 1e-9);
    EXPECT_GT(data.GetClew().x, 0.0);
    EXPECT_NEAR(data.GetHeadFwd().y, 0.0, 1e-9);

    // The luff then runs along the rig's tack-head line in the x-z plane.
    const Point3d tack(100, 0, 50);
    const Point3d head(120, 0, 850);
    data.AdjustToRig(tack, head);
    ExpectVtkNear(data.GetTack(), tack, 1e-9);
    const Point3d luff = data.GetHeadFwd() - data.GetTack();
    EXPECT_NEAR(luff.x * (head - tack).z - luff.z * (head - tack).x, 0.0, 1e-6);

    // Aligning the heeled sail takes its heel out whole: the turn about the luff that
    // takes the sheeting out comes after the heel is gone, so it leaves the luff upright.
    VTKData heeled;
    ASSERT_TRUE(VtkReadFixture(heeled, "sail-hand.vtk"));
    const double sheet = heeled.GetSheet();
    heeled.AlignMesh(Point3d());
    EXPECT_NEAR(std::sin(heeled.GetHeel()), 0.0, 1e-12);
    EXPECT_LT(std::fabs(std::sin(heeled.GetSheet())), std::fabs(std::sin(sheet)));
}

TEST(VTKData, AlignMeshLeavesASingleRowAlone)
{
    VTKData row;
    ASSERT_TRUE(VtkReadText(row, VtkGrid(kVtkEightPoints, "CELLS 4 16\n3 0 1 3\n3 1 2 3\n3 4 5 6\n3 6 5 7\n")));
    ASSERT_EQ(row.GetRowCount(), 1);
    const std::vector<Point3d> before = row.GetPoints();
    row.AlignMesh(Point3d());
    EXPECT_EQ(row.GetPoints(), before);
}

TEST(VTKData, PolydataLinesAreKeptWithTheirPointPressures)
{
    const std::string text = "# vtk DataFile Version 3.0\nstreamlines\nASCII\nDATASET POLYDATA\n"
                             "POINTS 4 float\n0 0 0 1 0 2 2 0 3 3 0 -1\nLINES 2 7\n2 0 1\n3 1 2 3\n"
                             "POINT_DATA 4\nFIELD f 1\np 1 4 float\n-2 1 5 0\n";
    VTKData data;
    ASSERT_TRUE(VtkReadText(data, text));
    EXPECT_EQ(data.GetType(), VTKData::PolyData);
    ASSERT_EQ(data.GetLines().size(), 2u);
    EXPECT_EQ(data.GetLines()[1], (std::vector<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(data.GetLowestPressure(), -2.0);
    EXPECT_DOUBLE_EQ(data.GetHighestPressure(), 5.0);
    EXPECT_DOUBLE_EQ(data.Extents().Right(), 3.0);
    EXPECT_DOUBLE_EQ(data.Extents().Bottom(), -1.0);
    EXPECT_FALSE(VtkReadText(data, "# vtk\nt\nASCII\nDATASET POLYDATA\nPOINTS 2 float\n0 0 0 1 1 1\nLINES 1 3\n2 0 2\n"));
}

TEST(VTKData, ACopyTakesTheResultsButNotTheStateOfTheReading)
{
    VTKData data;
    ASSERT_TRUE(VtkReadFixture(data, "sail-hand.vtk"));
    data.IncSelectedSel(3);
    const VTKData copy(data);
    EXPECT_FALSE(copy.IsLoaded());
    EXPECT_EQ(copy.GetSelectedSel(), 0);
    EXPECT_EQ(copy.GetFirstPartSize(), 0);
    EXPECT_EQ(copy.Extents().Width(), 0.0);
    EXPECT_EQ(copy.GetRowLength(), 8);
    EXPECT_EQ(copy.GetPressures(), data.GetPressures());
    EXPECT_DOUBLE_EQ(copy.GetHighestPressure(), data.GetHighestPressure());
    // Not loaded, so no forces yet.
    EXPECT_EQ(copy.GetForceVectors(), nullptr);
}

TEST(VTKData, ArchiveFormKeepsTheGridAndReadsSchemaOne)
{
    VTKData fresh;
    EXPECT_EQ(testsupport::Store(fresh), testsupport::Golden("exchange/VTKData_default.bin"));

    VTKData data;
    ASSERT_TRUE(VtkReadFixture(data, "sail-hand.vtk"));
    VTKData back;
    testsupport::Load(back, testsupport::Store(data));
    EXPECT_TRUE(back.IsLoaded());
    EXPECT_EQ(back.GetRowCount(), 4);
    EXPECT_EQ(back.GetCells(), data.GetCells());
    EXPECT_EQ(back.GetShearVectors(), data.GetShearVectors());
    ExpectVtkNear(back.GetTotalForce(), data.GetTotalForce(), 0.0);
    EXPECT_DOUBLE_EQ(back.Extents().Top(), data.Extents().Top());
    EXPECT_EQ(testsupport::Store(back), testsupport::Store(data));

    // A schema-1 record: one triangle with its pressure, no shear.
    VTKData old;
    testsupport::Load(old, testsupport::Golden("exchange/VTKData_schema1.bin"));
    EXPECT_TRUE(old.IsLoaded());
    EXPECT_EQ(old.GetNumCells(), 1);
    EXPECT_TRUE(old.GetShearVectors().empty());
    EXPECT_DOUBLE_EQ(old.GetHighestPressure(), 4.5);
    ExpectVtkNear(old.GetTotalForce(), Point3d(0, 0.5 * 4.5, 0));
}

TEST(VTKData, ADamagedArchiveRaisesAndChangesNothing)
{
    VTKData data;
    ASSERT_TRUE(VtkReadFixture(data, "sail-hand.vtk"));
    std::vector<BYTE> bytes = testsupport::Golden("exchange/VTKData_schema1.bin");
    ASSERT_FALSE(bytes.empty());
    // The cell's last index (the int32 before the pressure count and value) past the
    // three points.
    bytes[bytes.size() - 12 - 4] = 9;
    EXPECT_THROW(testsupport::Load(data, bytes), CArchiveException);
    bytes.resize(bytes.size() - 3);
    EXPECT_THROW(testsupport::Load(data, bytes), CArchiveException);
    EXPECT_EQ(data.GetNumCells(), 32);
    EXPECT_EQ(data.GetShearVectors().size(), 32u);
}

TEST(VTKData, MergePointsTakesTheLastMatchingPointOfTheFirstTriangle)
{
    VTKData data;
    ASSERT_TRUE(VtkReadText(data, VtkGrid("POINTS 6 float\n0 0 0 1 0 0 0 0 0 5 5 5 1 0 0 0 0 0\n",
                                          "CELLS 4 16\n3 0 1 2\n3 3 4 5\n3 2 1 0\n3 5 4 3\n")));
    Point3i second(5, 4, 3);
    data.merge_points(Point3i(0, 1, 2), second);
    EXPECT_EQ(second, Point3i(2, 1, 3));
}
