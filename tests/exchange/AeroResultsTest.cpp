/*
 * Checks how AeroResults takes in a grid of pressure values, reports its extremes, travels through
 * an archive and draws itself. The archive tests compare stored bytes with hand-built
 * little-endian ones, then load them back, so a change of field order or width shows up as a byte
 * difference. The drawing tests run under the GL fixture and count the primitives that
 * DrawnPrimitives hands back. Both kinds share the small grid and the builder below, and bytes
 * made by hand also serve to bring in shapes that the constructor does not produce here.
 */
#include "exchange/AeroResults.h"

#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"
#include "support/LittleEndianBytes.h"

#include "platform/Archive.h"

#include <vector>

using testsupport::LittleEndianBytes;

namespace {

// Two rows of two nodes in the x-z plane; x runs fastest, so the first two entries form the row at
// z = 0.
const std::vector<Point3d> kAeroGrid = {{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {1, 0, 2}};

// The constructor gets bare pointers and the shape 2 x 2, so values must hold at least four
// entries. The vector dies on return, while the tests go on using the result.
AeroResults AeroTwoByTwo(std::vector<double> values)
{
    return AeroResults(kAeroGrid.data(), values.data(), 2, 2);
}

// Looks along +y at the x-z plane of the results.
void FaceAeroXZ() { glRotated(-90.0, 1.0, 0.0, 0.0); }

} // namespace

TEST(AeroResultsTest, ExtremesAlwaysIncludeZero)
{
    struct Case {
        std::vector<double> values;
        double max;
        double min;
    };
    // Zero takes part in both extremes: four negative values give a maximum of 0, not -0.5, and
    // four positive ones a minimum of 0, not 1.
    for (const Case& c : {Case{{-3, -1, -2, -0.5}, 0, -3}, Case{{1, 4, 2, 3}, 4, 0}, Case{{-1, 2, 0, 0}, 2, -1}}) {
        const AeroResults r = AeroTwoByTwo(c.values);
        EXPECT_EQ(r.GetMaxCP(), c.max);
        EXPECT_EQ(r.GetMinCP(), c.min);
    }
    const AeroResults empty;
    EXPECT_EQ(empty.GetMaxCP(), 0.0);
    EXPECT_EQ(empty.GetMinCP(), 0.0);
}

TEST(AeroResultsTest, DefaultResultsStoreByteForByte)
{
    AeroResults empty;
    LittleEndianBytes expected;
    // The order is the grid shape, two angles, then the counts of grid points, values and wake
    // points, with the five coefficients last.
    expected.NewClass("AeroResults", 0).I32(0).I32(0).F64(0).F64(0).I32(0).I32(0).I32(0);
    expected.F64(0).F64(0).F64(0).F64(0).F64(0);
    EXPECT_EQ(testsupport::Store(empty), expected.b);
}

TEST(AeroResultsTest, StoresEveryFieldAndLoadingAppends)
{
    AeroResults r = AeroTwoByTwo({0.1, 0.2, 0.3, 0.4});
    r.SetSheetingAngle(12);
    r.SetHeelAngle(20);
    r.SetCp(1);
    r.SetCLift(2);
    r.SetCDrag(3);
    r.SetCDrive(4);
    r.SetCHeel(5);
    const Point3d wake[2] = {{3, 0, 1}, {4, 0, 1}};
    r.SetWakeLines(wake, 2);
    const std::vector<BYTE> bytes = testsupport::Store(r);
    LittleEndianBytes head;
    // Only the start is spelled out, up to the count of four grid points; the fields after it are
    // covered by the round trip below.
    head.NewClass("AeroResults", 0).I32(2).I32(2).F64(12).F64(20).I32(4);
    ASSERT_GE(bytes.size(), head.b.size());
    EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), bytes.begin()));

    AeroResults loaded;
    testsupport::Load(loaded, bytes);
    EXPECT_EQ(testsupport::Store(loaded), bytes);
    EXPECT_EQ(loaded.GetCHeel(), 5.0);
    const AeroResults copy(loaded);
    EXPECT_EQ(copy.GetWake().size(), 2u);
    // A second load appends to the vectors and overwrites the scalars.
    testsupport::Load(loaded, bytes);
    EXPECT_EQ(loaded.GetGrid().size(), 8u);
    EXPECT_EQ(loaded.GetValues().size(), 8u);
    EXPECT_EQ(loaded.GetNu(), 2);

    LittleEndianBytes tooMany;
    // The count promises a million grid points but no data follows, so loading has to end in an
    // exception.
    tooMany.NewClass("AeroResults", 0).I32(2).I32(2).F64(0).F64(0).I32(1000000);
    AeroResults refused;
    EXPECT_THROW(testsupport::Load(refused, tooMany.b), CArchiveException);
}

using AeroResultsDrawTest = GlTest;

TEST_F(AeroResultsDrawTest, WakeIsOneQuadPerPairOfPoints)
{
    AeroResults r;
    const Point3d wake[5] = {{0, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {9, 9, 9}};
    r.SetWakeLines(wake, 5);
    const auto quads = DrawnPrimitives([&] { FaceAeroXZ(); r.DrawWakeGL(); }, 10.0);
    // Two quads, each fed back as two triangles: the odd last point is left out.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(quads[0].vertices[0][3], 0.969f, 1e-3);
    EXPECT_NEAR(quads[0].vertices[0][4], 0.027f, 1e-3);
}

TEST_F(AeroResultsDrawTest, ValueLinesRunAlongEachGridRowAndNeedAValuePerNode)
{
    const AeroResults r = AeroTwoByTwo({0.1, 0.2, 0.3, 0.4});
    // OpenGL feedback marks a segment with the reset token when the line stipple restarts there,
    // so both tokens count as lines.
    int lines = 0;
    for (const Primitive& p : DrawnPrimitives([&] { r.DrawPressureCoeffGL(kAeroGrid.data(), 0.0, 0.5, 1.0); }, 10.0))
        lines += p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN;
    EXPECT_EQ(lines, 2); // two rows of two nodes

    // Stored values that do not fill the stored grid shape draw nothing.
    LittleEndianBytes stored;
    // The shape says 2 x 2, which needs four values, but the record holds no grid points and a
    // single value, 0.5.
    stored.NewClass("AeroResults", 0).I32(2).I32(2).F64(0).F64(0).I32(0).I32(1).F64(0.5).I32(0);
    stored.F64(0).F64(0).F64(0).F64(0).F64(0);
    AeroResults misfit;
    testsupport::Load(misfit, stored.b);
    EXPECT_TRUE(DrawnPrimitives([&] { misfit.DrawPressureCoeffGL(kAeroGrid.data(), 0.0, 0.5, 1.0); }, 10.0).empty());
    EXPECT_TRUE(DrawnPrimitives([&] { misfit.DrawAPPressureGL(kAeroGrid.data()); }, 10.0).empty());
    EXPECT_TRUE(DrawnPrimitives([&] { AeroResults().DrawAPPressureGL(kAeroGrid.data()); }, 10.0).empty());
}

TEST_F(AeroResultsDrawTest, PressureRasterIsTexturedQuadStripsOverTheGrid)
{
    const AeroResults r = AeroTwoByTwo({0.1, 0.2, 0.3, 0.4});
    // Starts as true, so the final check passes only if the callback ran and drawing left
    // texturing switched off.
    GLboolean textured = GL_TRUE;
    const auto strips = DrawnPrimitives([&] {
        FaceAeroXZ();
        r.DrawAPPressureGL(kAeroGrid.data());
        textured = glIsEnabled(GL_TEXTURE_2D);
    }, 10.0);
    // One strip of two triangles (or one quad) for the one row of cells.
    EXPECT_FALSE(strips.empty());
    EXPECT_EQ(textured, GL_FALSE);
}
