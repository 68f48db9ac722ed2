// A UD-tape path's own drawing: the tow centres as lines in their tape colours and
// the tow bands as strips, only for the tows the configuration lays.
#include "fibres/CUDTapePath.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/library/CUDTapeMachine.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace udtape_path_draw_test {

using testsupport::TestMold;

// An orthographic view of +-1 m: a tow's width is about 0.16 pixels of the 64.
constexpr double kExtent = 1000000;

// Fixture that lays one straight path up the mold at x = 100000, from z = 100000 to 300000. The
// tests compare what the draw calls emit with the point lists the same path returns, so both sides
// depend on the state built in SetUp.
class UDTapePathDrawing : public GlTest {
protected:
    UDTapePathDrawing() : mold(400000, 900000, 100000), savedSpacing(GetGlobalSettings()->GetFibPointSpacing())
    {
        // The spacing is a global setting, so the destructor puts the old value back for later
        // tests. At 10000 the path of length 200000 has 20 steps, hence the 21 points per tow that
        // the counts below rely on.
        GetGlobalSettings()->SetFibPointSpacing(10000);
    }
    ~UDTapePathDrawing() override { GetGlobalSettings()->SetFibPointSpacing(savedSpacing); }

    void SetUp() override
    {
        GlTest::SetUp();
        // The base SetUp can skip or fail the test. Returning here leaves red and green null,
        // which TearDown checks.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Tow 0 red, tow 1 green, the rest without a material (opaque black).
        red = new FiberMaterial("Path drawing test red tape", 1.0e11, 4.0e9, 0.3, 0.25, 0.0002);
        red->SetColor(colourRef(1.0f, 0.0f, 0.0f));
        green = new FiberMaterial("Path drawing test green tape", 1.0e11, 4.0e9, 0.3, 0.25, 0.0002);
        green->SetColor(colourRef(0.0f, 1.0f, 0.0f));
        GetGlobalSettings()->GetTapeMaterialLib().Add(red);
        GetGlobalSettings()->GetTapeMaterialLib().Add(green);
        machine.SetMaterial(red->GetId(), 0);
        machine.SetMaterial(green->GetId(), 1);
        path.SetOrig(Point2d(100000, 100000));
        path.SetEnd(Point2d(100000, 300000));
        // The ends have to be set before this call, because the points are sampled between them.
        path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
        laid.SetMode(CUDTapeConfig::TOWS_CUSTOM);
        // The loop writes every flag, so the selection does not depend on the defaults of the
        // configuration.
        for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i)
            laid.SetTowFlag(i, i == 0 || i == 1 || i == 5);
    }
    void TearDown() override
    {
        // Both materials are created in the same run of SetUp, so checking red covers green as
        // well. The library is global, and entries left in it would be seen by other tests.
        if (red) {
            GetGlobalSettings()->GetTapeMaterialLib().erase(green->GetId());
            GetGlobalSettings()->GetTapeMaterialLib().erase(red->GetId());
        }
        GlTest::TearDown();
    }

    // p's window x and y in the fixture's view.
    std::array<double, 2> Window(const Point3d& p) const
    {
        // Maps -kExtent to 0 and +kExtent to the full window size. With a width of 64, x = 100000
        // gives (0.1 + 1) * 32 = 35.2. The view looks along z, so p.z plays no part.
        return {(p.x / kExtent + 1) * Width() / 2.0, (p.y / kExtent + 1) * Height() / 2.0};
    }
    static void ExpectVertexAt(const std::array<GLfloat, 7>& v, std::array<double, 2> w, const char* what)
    {
        // A thousandth of a pixel is about 31 mold units at a width of 64, far below the 2540
        // between a tow's centre and its edge, so the two cannot be confused.
        EXPECT_NEAR(v[0], w[0], 1e-3) << what;
        EXPECT_NEAR(v[1], w[1], 1e-3) << what;
    }

    TestMold mold;
    double savedSpacing;
    CUDTapeGroup group;
    CUDTapeMachine machine{"Path drawing test head"};
    // Built from group, which must therefore stay declared above it.
    CUDTapePath path{group};
    CUDTapeConfig laid; // tows 0, 1 and 5
    FiberMaterial* red = nullptr;
    FiberMaterial* green = nullptr;
};

TEST_F(UDTapePathDrawing, StringsAreOneLinePerLaidTowInItsTapeColour)
{
    const auto drawn = DrawnPrimitives([&] { path.DrawFiberStringsGL(&mold, &machine, laid); }, kExtent);
    // Three strips of 21 points each, in tow order.
    ASSERT_EQ(drawn.size(), 3u * 20u);
    // Tow 5 has no material assigned in SetUp, so black is expected for it.
    const struct {
        int tow;
        GlTest::Rgb colour;
    } strips[] = {{0, {1, 0, 0}}, {1, {0, 1, 0}}, {5, {0, 0, 0}}};
    for (size_t s = 0; s < 3; ++s) {
        const std::vector<Point3d> centre = path.GetTowPathPoints(strips[s].tow, &mold, machine, laid);
        ASSERT_EQ(centre.size(), 21u);
        for (size_t j = 0; j < 20; ++j) {
            // Segments come out tow by tow, 20 for each, so the second strip starts at index 20.
            const auto& line = drawn[s * 20 + j];
            ASSERT_EQ(line.vertices.size(), 2u);
            EXPECT_EQ((GlTest::Rgb{line.vertices[0][3], line.vertices[0][4], line.vertices[0][5]}),
                      strips[s].colour)
                << strips[s].tow;
            EXPECT_FLOAT_EQ(line.vertices[0][6], 0.8f) << "80 % opaque";
            ExpectVertexAt(line.vertices[0], Window(centre[j]), "segment start on the tow's centre");
            ExpectVertexAt(line.vertices[1], Window(centre[j + 1]), "segment end on the tow's centre");
        }
    }
}

TEST_F(UDTapePathDrawing, TapesAreOneStripPerLaidTowInTheCallersColour)
{
    const auto drawn = DrawnPrimitives(
        [&] {
            // The colour is set by the caller and matches neither material, so finding it on every
            // vertex shows that the tape colours are not applied here.
            glColor4f(0.0f, 0.0f, 1.0f, 0.5f);
            path.DrawFiberTapesGL(&mold, &machine, laid);
        },
        kExtent);
    // Each tow's 21 pairs of edge points make 40 triangles.
    ASSERT_EQ(drawn.size(), 3u * 40u);
    for (const auto& p : drawn) {
        ASSERT_EQ(p.token, GL_POLYGON_TOKEN);
        ASSERT_EQ(p.vertices.size(), 3u);
        for (const auto& v : p.vertices)
            EXPECT_EQ((std::array<GLfloat, 4>{v[3], v[4], v[5], v[6]}), (std::array<GLfloat, 4>{0, 0, 1, 0.5f}));
    }
    // The first triangle of each strip spans its tow's edges at the start.
    const int tows[] = {0, 1, 5};
    for (size_t s = 0; s < 3; ++s) {
        const auto& first = drawn[s * 40];
        // A strip alternates left and right edge points, so its first triangle is left 0, right 0,
        // left 1.
        ExpectVertexAt(first.vertices[0], Window(path.GetTowPathPointsLeft(tows[s], &mold, machine, laid)[0]),
                       "left edge");
        ExpectVertexAt(first.vertices[1], Window(path.GetTowPathPointsRight(tows[s], &mold, machine, laid)[0]),
                       "right edge");
        ExpectVertexAt(first.vertices[2], Window(path.GetTowPathPointsLeft(tows[s], &mold, machine, laid)[1]),
                       "next left edge point");
    }
}

TEST_F(UDTapePathDrawing, NothingIsDrawnWithoutAMoldOrAMachine)
{
    const auto drawn = DrawnPrimitives(
        [&] {
            // Each call lacks exactly one argument while laid still selects three tows, so an
            // empty result can only come from the null.
            path.DrawFiberStringsGL(nullptr, &machine, laid);
            path.DrawFiberStringsGL(&mold, nullptr, laid);
            path.DrawFiberTapesGL(nullptr, &machine, laid);
            path.DrawFiberTapesGL(&mold, nullptr, laid);
        },
        kExtent);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(UDTapePathDrawing, APatchTowThatMissesTheOutlineDrawsNothing)
{
    // A patch well to the side of the path: every tow misses it.
    group.SetStyle(UDTAPE_PARALLEL_PATCH);
    // The outline starts at x = 250000, while the outermost tow edge reaches only 100000 + 36300 +
    // 2540 = 138840.
    for (Point2d p : {Point2d(250000, 150000), Point2d(350000, 150000), Point2d(350000, 250000),
                      Point2d(250000, 250000)})
        group.GetOutline().PushBack(p);
    group.GetOutline().UpdateOutline(&mold, true);
    // The path was updated in SetUp, before the group had an outline, so it is updated again once
    // the outline is complete.
    path.UpdatePath(&mold, machine.GetTapeWidth(), machine);
    const auto drawn = DrawnPrimitives(
        [&] {
            path.DrawFiberStringsGL(&mold, &machine, laid);
            path.DrawFiberTapesGL(&mold, &machine, laid);
        },
        kExtent);
    EXPECT_TRUE(drawn.empty());
}

} // namespace udtape_path_draw_test
