// The CFD result's OpenGL drawings in the headless context: the mesh with its centres
// and force lines, the pressure-coloured cells (alike for the hand-written and the meshio
// file), the shear lines and the polydata lines.
#include "exchange/VTKData.h"

#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Reads results from files or from a string, draws them in the headless context and inspects the
// primitives that come back instead of pixels. Counts per colour tell the mesh, centres, force and
// shear lines apart, while the pressure tests look at the colours held in the vertices themselves.
// Both sample sails have 32 cells, which is where the repeated 32 comes from.
class VTKDataDraw : public GlTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    static VTKData ReadCfdSail(const std::string& name)
    {
        VTKData data;
        std::ifstream in(testsupport::GoldenPath("exchange/cfd/" + name));
        EXPECT_TRUE(data.ReadFromFile(in));
        return data;
    }
};

// These are lookup keys as well as colours: at() throws if nothing was drawn in exactly that
// colour.
const GlTest::Rgb kCfdMeshGrey{0.4f, 0.4f, 0.4f};
const GlTest::Rgb kCfdCentreBlack{0.0f, 0.0f, 0.0f};
const GlTest::Rgb kCfdForceRed{1.0f, 0.0f, 0.0f};
const GlTest::Rgb kCfdShearGreen{0.0f, 1.0f, 0.0f};

} // namespace

TEST_F(VTKDataDraw, MeshCentresAndForcesAreDrawnOncePerCell)
{
    const VTKData sail = ReadCfdSail("sail-hand.vtk");
    const auto drawn = DrawnPrimitivesByColour([&] { sail.DrawGL(true, true, false, 1.0); }, 20.0);
    EXPECT_EQ(drawn.at(kCfdMeshGrey), 32);
    EXPECT_EQ(drawn.at(kCfdCentreBlack), 32);
    EXPECT_EQ(drawn.at(kCfdForceRed), 32);
    // OpenGL returns two values for the polygon mode, hence the array. Drawing the mesh must leave
    // the mode at fill, or later drawings would come out as outlines.
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);

    const auto shear = DrawnLineSegments([&] { sail.DrawShearGL(); }, 20.0);
    EXPECT_EQ(shear.at(kCfdShearGreen), 32);
}

TEST_F(VTKDataDraw, PressuresColourTheCellsAlikeForBothWritersFiles)
{
    const VTKData hand = ReadCfdSail("sail-hand.vtk");
    const VTKData meshio = ReadCfdSail("sail-meshio.vtk");
    const auto handCells = DrawnPrimitives([&] { hand.DrawPressureGL(); }, 20.0);
    const auto meshioCells = DrawnPrimitives([&] { meshio.DrawPressureGL(); }, 20.0);
    // Both sizes are settled before the loop indexes the two lists in step.
    ASSERT_EQ(handCells.size(), 32u);
    ASSERT_EQ(meshioCells.size(), handCells.size());
    std::set<Rgb> colours;
    // Each vertex is seven floats, position first and the colour's red, green and blue at 3 to 5.
    // Cells are compared by index, so both files must also yield them in the same order.
    for (size_t i = 0; i < handCells.size(); ++i) {
        ASSERT_EQ(handCells[i].vertices.size(), 3u);
        for (size_t v = 0; v < 3; ++v)
            for (size_t k = 0; k < 7; ++k)
                EXPECT_NEAR(handCells[i].vertices[v][k], meshioCells[i].vertices[v][k], 1e-5f);
        colours.insert(Rgb{handCells[i].vertices[0][3], handCells[i].vertices[0][4], handCells[i].vertices[0][5]});
    }
    // The pressures grow along each part: the cells do not all share one colour.
    EXPECT_GT(colours.size(), 4u);
}

TEST_F(VTKDataDraw, PolydataLinesTakeTheirPointPressureColours)
{
    // One line of three points, with pressures -1, 0 and 1. The 4 after LINES counts the integers
    // that follow: the point count and three indices.
    std::istringstream in("# vtk DataFile Version 3.0\nlines\nASCII\nDATASET POLYDATA\n"
                          "POINTS 3 float\n0 0 0 1 0 1 2 0 0\nLINES 1 4\n3 0 1 2\n"
                          "POINT_DATA 3\nFIELD f 1\np 1 3 float\n-1 0 1\n");
    VTKData lines;
    ASSERT_TRUE(lines.ReadFromFile(in));
    // Three points joined in a row make two segments, and without pressures both share one colour.
    const auto plain = DrawnLineSegments([&] { lines.DrawPolyDataGL(false, 1.0); }, 5.0);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.begin()->second, 2);
    const auto coloured = DrawnLines([&] { lines.DrawPolyDataGL(true, 1.0); }, 5.0);
    ASSERT_EQ(coloured.size(), 2u);
    EXPECT_NE((Rgb{coloured[0][3], coloured[0][4], coloured[0][5]}), (Rgb{coloured[1][3], coloured[1][4], coloured[1][5]}));
}
