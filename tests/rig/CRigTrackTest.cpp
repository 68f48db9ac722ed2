// Sail tracks: the stored record, the two height forms and their conversions, the end
// points, and the bars drawn in OpenGL, as mesh faces, as a model and as technical lines.
#include "rig/CRigTrack.h"

#include "geometry/curves/MeshWriter.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/Model3D.h"
#include "rig/CRigData.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using testsupport::Golden;
using testsupport::Load;
using testsupport::Store;

class FaceRecorder : public MeshWriter {
public:
    void WritePolyLine(Point3i*, int) override {}
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override { faces.push_back({a, b, c, d}); }
    std::vector<std::array<Point3d, 4>> faces;
};

// Where the rig puts the forestay's deck fitting: tracks measure aft from there.
int DeckFitting(CRigData& rig) { return rig.GetMastDimLong() + rig.GetForestayBase(0); }

// A straight track running 2 m aft at 0.5 m to starboard, 0.6 m above the water.
CRigTrack LevelTrack() { return CRigTrack(100000, 60000, 50000, 300000, 60000, 50000); }

} // namespace

// --- Stored record ------------------------------------------------------------------

TEST(CRigTrackTest, NewTrackWritesTheGoldenRecordAndAFullOneRoundTrips)
{
    CRigTrack fresh;
    EXPECT_EQ(Store(fresh), Golden("rig/CRigTrack_default.bin"));

    CRigTrack t(1, 2, 3, 4, 5, 6);
    t.HeightsFromTopI();
    t.SetCurveDepth(-7);
    t.SetCurveAngle(12.5);
    t.SetCurvePos(40.0);
    const std::vector<BYTE> bytes = Store(t);
    // The deepest point is stored as the fraction, the last double of the record.
    double stored = 0.0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
    EXPECT_EQ(stored, 0.4);

    CRigTrack back;
    Load(back, bytes);
    EXPECT_EQ(Store(back), bytes);
    EXPECT_TRUE(back.GetHeightsTopDown());
    EXPECT_EQ(back.GetCurveDepth(), -7);
    EXPECT_DOUBLE_EQ(back.GetCurvePos(), 40.0);
}

TEST(CRigTrackTest, OlderSchemasReadWhatTheyHoldAndLeaveTheRestAtItsDefault)
{
    rigfixture::Bytes one;
    one.Class("CRigTrack", 1).Ints({10, 20, 30, 40, 50, 60});
    CRigTrack first;
    rigfixture::LoadWhole(first, one);
    EXPECT_EQ(first.GetFwdDist(), 10);
    EXPECT_EQ(first.GetAftOffset(), 60);
    EXPECT_FALSE(first.GetHeightsTopDown());
    EXPECT_EQ(first.GetCurveDepth(), 0);

    rigfixture::Bytes two;
    two.Class("CRigTrack", 2).Ints({10, 20, 30, 40, 50, 60}).Bool(true);
    CRigTrack second;
    rigfixture::LoadWhole(second, two);
    EXPECT_TRUE(second.GetHeightsTopDown());
    EXPECT_EQ(second.GetCurveDepth(), 0);
    EXPECT_EQ(second.GetCurvePos(), 0.0);
}

// --- Heights --------------------------------------------------------------------------

TEST(CRigTrackTest, WaterToTopMeasuresFromTheMastAftFaceBelowTheDeflector)
{
    CRigData rig;
    rig.SetForestayDeflector(20000);
    rig.SetMastBase(30000);
    const int topHeight = rig.GetForestayHeight(0) - 20000;
    Point3i top = rig.GetMastPositionAt(0, topHeight, false, rig.GetActiveMast());
    top.z += 30000;
    // The default mast has one section all the way up: the top point's distance from
    // the deck fitting is the mast's own x plus the forestay base.
    const int dist = top.x + rig.GetForestayBase(0);
    CRigTrack t;
    EXPECT_EQ(t.WaterToTop(&rig, top.z, dist, top.y), 0);
    EXPECT_EQ(t.WaterToTop(&rig, top.z - 30000, dist, top.y + 40000), 50000);
}

TEST(CRigTrackTest, TopToWaterHangsTheDistanceFromTheForestayUpperEnd)
{
    CRigData rig;
    Point3i lower;
    Point3i upper;
    rig.GetForestayEndPoints(0, lower, upper);
    const int below = upper.x - lower.x;
    CRigTrack t;
    EXPECT_EQ(t.TopToWater(&rig, 500000, below, 0), upper.z - 500000);
    EXPECT_EQ(t.TopToWater(&rig, 50000, below - 30000, 40000), upper.z - 0);
    // A distance that cannot reach across the horizontal run stays at the upper end's
    // height instead of becoming a height made from the root of a negative number.
    EXPECT_EQ(t.TopToWater(&rig, 10000, below - 30000, 40000), upper.z);
}

TEST(CRigTrackTest, SettingOneEndInTheOtherFormSwitchesBothEndsWithoutConverting)
{
    CRigData rig;
    CRigTrack t(100000, 150000, 40000, 300000, 400000, 40000);
    EXPECT_EQ(t.GetFwdHeightWater(&rig), 150000);
    EXPECT_EQ(t.GetFwdHeight(&rig), t.WaterToTop(&rig, 150000, 100000, 40000));

    t.SetFwdHeight(900000);
    EXPECT_TRUE(t.GetHeightsTopDown());
    EXPECT_EQ(t.GetFwdHeight(&rig), 900000);
    // The aft end keeps its number, now read as a distance from the top.
    EXPECT_EQ(t.GetAftHeight(&rig), 400000);
    EXPECT_EQ(t.GetAftHeightWater(&rig), t.TopToWater(&rig, 400000, 300000, 40000));

    t.SetAftHeightWater(70000, &rig);
    EXPECT_FALSE(t.GetHeightsTopDown());
    EXPECT_EQ(t.GetAftHeightWater(&rig), 70000);
    EXPECT_EQ(t.GetFwdHeightWater(&rig), 900000);
    EXPECT_EQ(t.GetFwdHeight(&rig), t.WaterToTop(&rig, 900000, 100000, 40000));
}

TEST(CRigTrackTest, EndPointsLieAftOfTheDeckFittingAtEitherHeightForm)
{
    CRigData rig;
    const int b = DeckFitting(rig);
    CRigTrack zero;
    Point3i f;
    Point3i a;
    zero.GetEndPoints(&rig, f, a);
    EXPECT_EQ(f, Point3i(-b, 0, 0));
    EXPECT_EQ(a, Point3i(-b, 0, 0));

    CRigTrack t = LevelTrack();
    t.GetEndPoints(&rig, f, a);
    EXPECT_EQ(f, Point3i(100000 - b, 50000, 60000));
    EXPECT_EQ(a, Point3i(300000 - b, 50000, 60000));

    t.SetFwdHeight(1000000);
    t.SetAftHeight(5000);
    t.GetEndPoints(&rig, f, a);
    EXPECT_EQ(f.z, t.TopToWater(&rig, 1000000, 100000, 50000));
    Point3i lower;
    Point3i upper;
    rig.GetForestayEndPoints(0, lower, upper);
    EXPECT_LT(f.z, upper.z);
    // Too short to reach the aft end's run: placed at the upper end's height.
    EXPECT_EQ(a.z, upper.z);
}

// --- Bars -----------------------------------------------------------------------------

TEST(CRigTrackTest, AStraightTrackIsFourMeshFacesPerSideTwoThousandEachWayFiveHundredDeep)
{
    CRigData rig;
    const int b = DeckFitting(rig);
    CRigTrack t = LevelTrack();
    FaceRecorder w;
    t.DrawMesh(w, &rig);
    ASSERT_EQ(w.faces.size(), 8u);
    const double fx = 100000 - b;
    const double ax = 300000 - b;
    // Top, inner side, bottom, outer side, each face's corners as the strip gives them.
    // The half-width vector is 2000 long: the bar spans 2000 to either side.
    const std::array<Point3d, 8> c = {Point3d(fx, 52000, 60000), Point3d(ax, 52000, 60000),
                                      Point3d(fx, 48000, 60000), Point3d(ax, 48000, 60000),
                                      Point3d(fx, 48000, 59500), Point3d(ax, 48000, 59500),
                                      Point3d(fx, 52000, 59500), Point3d(ax, 52000, 59500)};
    for (size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const std::array<Point3d, 4> expected = {c[2 * j], c[2 * j + 1], c[(2 * j + 2) % 8], c[(2 * j + 3) % 8]};
        EXPECT_EQ(w.faces[j], expected);
        std::array<Point3d, 4> port = expected;
        for (Point3d& p : port)
            p.y = -p.y;
        EXPECT_EQ(w.faces[j + 4], port);
    }
}

TEST(CRigTrackTest, AnAllZeroTrackHasDegenerateBarsAtTheDeckFitting)
{
    CRigData rig;
    const int b = DeckFitting(rig);
    CRigTrack zero;
    FaceRecorder w;
    zero.DrawMesh(w, &rig);
    ASSERT_EQ(w.faces.size(), 8u);
    for (const auto& face : w.faces)
        for (const Point3d& p : face) {
            EXPECT_EQ(p.x, -b);
            EXPECT_EQ(p.y, 0.0);
        }
}

namespace {

// The 21 points of a curved track's centre line, from its starboard strips: each
// strip's first corner less the section's half-diagonal, which for a track along x is
// (0, -1500, -1500). Empty unless the track gave its 20 starboard strips.
std::vector<Point3d> CurvedStarboardCentres(CRigTrack& t, CRigData& rig)
{
    FaceRecorder w;
    t.DrawMesh(w, &rig);
    std::vector<Point3d> centres;
    if (w.faces.size() < 80)
        return centres;
    // Four faces per strip; the first face starts at the strip's first corner.
    for (size_t s = 0; s < 20; ++s) {
        const Point3d c = w.faces[4 * s][0];
        centres.emplace_back(c.x, c.y + 1500, c.z + 1500);
    }
    centres.push_back(Point3d(w.faces[4 * 19][1].x, w.faces[4 * 19][1].y + 1500, w.faces[4 * 19][1].z + 1500));
    return centres;
}

} // namespace

TEST(CRigTrackTest, AMidpointWithoutDepthDrawsSquareStripsAlongTheStraightLine)
{
    CRigData rig;
    CRigTrack t = LevelTrack();
    t.SetCurvePos(50.0);
    FaceRecorder w;
    t.DrawMesh(w, &rig);
    ASSERT_EQ(w.faces.size(), 160u);
    // The square section is 3000 across for the mesh as well.
    const std::array<Point3d, 4>& top = w.faces[0];
    EXPECT_EQ(top[0].y - top[2].y, 0.0);
    EXPECT_EQ(std::fabs(top[0].z - top[2].z), 3000.0);
    const std::vector<Point3d> centres = CurvedStarboardCentres(t, rig);
    ASSERT_EQ(centres.size(), 21u);
    for (const Point3d& c : centres) {
        EXPECT_EQ(c.y, 50000.0);
        EXPECT_EQ(c.z, 60000.0);
    }
    // The port strips mirror the starboard ones.
    EXPECT_EQ(w.faces[80][0].y, -w.faces[0][0].y);
}

TEST(CRigTrackTest, TheDepthsSignBendsTheTrackToTheOtherSide)
{
    CRigData rig;
    CRigTrack out = LevelTrack();
    out.SetCurveDepth(100);
    CRigTrack in = LevelTrack();
    in.SetCurveDepth(-100);
    const std::vector<Point3d> a = CurvedStarboardCentres(out, rig);
    const std::vector<Point3d> b = CurvedStarboardCentres(in, rig);
    ASSERT_EQ(a.size(), 21u);
    // The ends stay; the middle moves 100 across, one way and the other.
    EXPECT_EQ(a.front().y, 50000.0);
    EXPECT_EQ(a.back().y, 50000.0);
    EXPECT_NEAR(a[10].y - 50000.0, 100.0, 1.0);
    EXPECT_EQ(a[10].y - 50000.0, -(b[10].y - 50000.0));
    for (size_t n = 1; n < 20; ++n) {
        EXPECT_GT(a[n].y, 50000.0) << n;
        EXPECT_LT(b[n].y, 50000.0) << n;
    }
}

TEST(CRigTrackTest, AnOffCentreDeepestPointBendsThroughTheFivePointProfile)
{
    CRigData rig;
    CRigTrack t = LevelTrack();
    t.SetCurveDepth(1000);
    t.SetCurvePos(25.0);
    const std::vector<Point3d> c = CurvedStarboardCentres(t, rig);
    ASSERT_EQ(c.size(), 21u);
    // The profile adds its offset: its full depth a quarter of the way along.
    EXPECT_EQ(c[5].y, 51000.0);
    // The bend leans toward the forward end: three quarters along it is far shallower.
    EXPECT_GT(c[5].y - c[15].y, 400.0);
    // Turned a quarter about the track, the bend goes down instead of across.
    t.SetCurveAngle(90.0);
    const std::vector<Point3d> down = CurvedStarboardCentres(t, rig);
    ASSERT_EQ(down.size(), 21u);
    EXPECT_NEAR(down[5].y, 50000.0, 1.0);
    EXPECT_NEAR(std::fabs(down[5].z - 60000.0), 1000.0, 1.0);
}

TEST(CRigTrackTest, TheModelHoldsEachClosedStripAsEightTriangles)
{
    CRigData rig;
    CRigTrack t = LevelTrack();
    Model3D straight;
    t.GetGeometry3D(&rig, straight);
    ASSERT_EQ(straight.Vertices().size(), 20u);
    EXPECT_EQ(straight.Faces().size(), 16u);
    // 3000 to either side and 1500 deep in the model.
    const int b = DeckFitting(rig);
    EXPECT_EQ(Point3d(straight.Vertices()[0].position), Point3d(100000 - b, 53000, 60000));
    EXPECT_EQ(Point3d(straight.Vertices()[4].position), Point3d(100000 - b, 47000, 58500));
    EXPECT_EQ(straight.Vertices()[10].position.y, -53000.0);

    t.SetCurveDepth(500);
    Model3D curved;
    t.GetGeometry3D(&rig, curved);
    EXPECT_EQ(curved.Vertices().size(), 400u);
    EXPECT_EQ(curved.Faces().size(), 320u);
}

namespace {

class CRigTrackGlTest : public GlTest {
protected:
    // Every vertex OpenGL was given, back in model units, through feedback in a 40 m
    // box.
    std::vector<Point3d> FeedbackVertices(CRigTrack& t, CRigData& rig)
    {
        glViewport(0, 0, Width(), Height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<GLfloat> buffer(4096, 0.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        t.DrawGL(&rig);
        const GLint count = glRenderMode(GL_RENDER);
        std::vector<Point3d> out;
        for (GLint i = 0; i < count;) {
            const GLint token = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
            GLint n = 0;
            if (token == GL_POLYGON_TOKEN)
                n = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
                n = 2;
            else if (token == GL_POINT_TOKEN)
                n = 1;
            else
                break;
            for (GLint k = 0; k < n; ++k, i += 3) {
                const double wx = buffer[static_cast<size_t>(i)];
                const double wy = buffer[static_cast<size_t>(i + 1)];
                const double wz = buffer[static_cast<size_t>(i + 2)];
                out.emplace_back(wx / Width() * 2 * kHalf - kHalf, wy / Height() * 2 * kHalf - kHalf,
                                 kHalf * (1.0 - 2.0 * wz));
            }
        }
        return out;
    }
    static constexpr double kHalf = 2000000.0;
};

bool Holds(const std::vector<Point3d>& pts, const Point3d& p)
{
    return std::any_of(pts.begin(), pts.end(), [&](const Point3d& q) {
        return std::fabs(q.x - p.x) < 2.0 && std::fabs(q.y - p.y) < 2.0 && std::fabs(q.z - p.z) < 2.0;
    });
}

} // namespace

TEST_F(CRigTrackGlTest, StraightBarsReachThreeThousandEachWayAndFifteenHundredDownWithoutColourOrNormals)
{
    CRigData rig;
    const int b = DeckFitting(rig);
    CRigTrack t = LevelTrack();
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    const std::vector<Point3d> v = FeedbackVertices(t, rig);
    ASSERT_FALSE(v.empty());
    for (double side : {1.0, -1.0})
        for (double x : {100000.0 - b, 300000.0 - b})
            for (double y : {53000.0, 47000.0})
                for (double z : {60000.0, 58500.0})
                    EXPECT_TRUE(Holds(v, Point3d(x, side * y, z))) << x << " " << side * y << " " << z;
    for (const Point3d& p : v)
        EXPECT_LE(std::fabs(std::fabs(p.y) - 50000.0), 3002.0);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 0.5f);
    GLfloat normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[2], 1.0f);
}

TEST_F(CRigTrackGlTest, ACurvedTrackDrawsItsSquareSectionAlongTheBentLine)
{
    CRigData rig;
    CRigTrack t = LevelTrack();
    t.SetCurveDepth(10000);
    const std::vector<Point3d> v = FeedbackVertices(t, rig);
    ASSERT_FALSE(v.empty());
    double outermost = 0.0;
    for (const Point3d& p : v)
        outermost = std::max(outermost, p.y);
    // The arc's middle lies 10000 outboard, the section 1500 beyond it.
    EXPECT_NEAR(outermost, 50000.0 + 10000.0 + 1500.0, 60.0);
}

// --- Technical lines --------------------------------------------------------------------

TEST(CRigTrackTest, TechnicalLinesAreBlackWithTheViewsPenAndPixelRounding)
{
    CRigData rig;
    CRigTrack t(100000, 60000, 50000, 300000, 80000, 70000);
    Point3i f;
    Point3i a;
    t.GetEndPoints(&rig, f, a);
    const Point2i origin(200, 300);
    const double scale = 0.001;
    auto px = [&](double u, double v) {
        return platform::PointD{static_cast<double>(origin.x + static_cast<int>(std::floor(u * scale + 0.5))),
                                static_cast<double>(origin.y - static_cast<int>(std::floor(v * scale + 0.5)))};
    };
    struct View {
        int axis;
        double pen;
        std::vector<std::array<platform::PointD, 2>> lines;
    };
    const std::vector<View> views = {
        {0, 11.0, {{px(f.x, f.z), px(a.x, a.z)}}},
        {1, 21.0, {{px(f.y, f.x), px(a.y, a.x)}}},
        {2, 11.0, {{px(f.y, f.z), px(a.y, a.z)}, {px(-f.y, f.z), px(-a.y, a.z)}}},
        {3, 0.0, {}},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.axis);
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        t.Draw(&rig, g, origin, scale, view.axis);
        ASSERT_EQ(canvas.Primitives().size(), view.lines.size());
        for (size_t i = 0; i < view.lines.size(); ++i) {
            const auto& p = canvas.Primitives()[i];
            EXPECT_EQ(p.kind, platform::RecordingCanvas::Kind::Polyline);
            EXPECT_EQ(p.pen.colour, (platform::Rgba{0, 0, 0, 255}));
            EXPECT_EQ(p.pen.width, view.pen);
            ASSERT_EQ(p.points.size(), 2u);
            EXPECT_EQ(p.points[0].x, view.lines[i][0].x);
            EXPECT_EQ(p.points[0].y, view.lines[i][0].y);
            EXPECT_EQ(p.points[1].x, view.lines[i][1].x);
            EXPECT_EQ(p.points[1].y, view.lines[i][1].y);
        }
    }
}
