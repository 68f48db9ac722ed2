// The leech curve base, seen through a hollow leech without hollow: the start bending
// factor that only a leech without sections gets, sorted sections, the fallbacks of
// the height queries, trimming, measures and the alternating colours in OpenGL.
#include "geometry/curves/LeechCurve.h"

#include "geometry/curves/HollowLeech.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/GlFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

std::vector<Point3i> CurveLeech()
{
    return {Point3i(400000, 0, 0), Point3i(380000, 10000, 300000), Point3i(330000, 15000, 600000),
            Point3i(250000, -85000, 900000)};
}

// A leech with every segment plain: no hollow.
struct PlainLeech {
    explicit PlainLeech(std::vector<Point3i> pts) : points(std::move(pts)), hollow(points.size(), 0.0)
    {
        leech = std::make_unique<HollowLeech>(points.data(), static_cast<int>(points.size()), hollow.data());
    }
    std::vector<Point3i> points;
    std::vector<double> hollow;
    std::unique_ptr<HollowLeech> leech;
};

std::vector<Point3i> Heights(std::initializer_list<int> zs)
{
    std::vector<Point3i> out;
    for (int z : zs)
        out.emplace_back(0, 0, z);
    return out;
}

} // namespace

TEST(LeechCurveTest, StartDepthAngleIsBentOnlyWithoutSections)
{
    PlainLeech p(CurveLeech());
    EXPECT_EQ(p.leech->GetStartTangent().y, 0.98 * std::atan(300000.0 / 10000.0) / LeechCurve::d2r);
    // 72 degrees off the horizontal at the end, where a chain would bend it: the leech
    // keeps it.
    EXPECT_EQ(p.leech->GetEndTangent().y, std::atan(300000.0 / -100000.0) / LeechCurve::d2r);

    std::vector<Point3i> h = Heights({450000});
    p.leech->SetIntermediates(h.data(), 1);
    p.leech->ReBuild();
    EXPECT_EQ(p.leech->GetStartTangent().y, std::atan(300000.0 / 10000.0) / LeechCurve::d2r);
}

TEST(LeechCurveTest, SectionsAreSortedWhenSetAndAppendedAsGiven)
{
    PlainLeech p(CurveLeech());
    std::vector<Point3i> h = Heights({750000, 150000, 450000});
    EXPECT_EQ(p.leech->SetIntermediates(h.data(), 3), 3);
    p.leech->ReBuild();
    EXPECT_EQ(p.leech->GetCurve().size(), 6u);
    EXPECT_EQ(p.leech->AddItermediate(Point3i(0, 0, 100000)), 4);
    // Appended after 750000: blocked by the running index.
    p.leech->ReBuild(Point3i(), Point3i());
    EXPECT_EQ(p.leech->GetCurve().size(), 6u);
    EXPECT_EQ(p.leech->SetIntermediates(nullptr, 0), 0);
    EXPECT_EQ(p.leech->GetNumIntermediates(), 0);
}

TEST(LeechCurveTest, HeightQueriesFallBackToTheEnds)
{
    PlainLeech p(CurveLeech());
    LeechCurve& leech = *p.leech;
    EXPECT_EQ(leech.GetPointAtZ(-100.0), Point3i(400000, 0, 1));
    EXPECT_EQ(leech.GetPointAtZ(900100.0), p.points[3]);
    EXPECT_EQ(leech.GetPointAtZ(600000.0), p.points[2]);

    // Below the clew along the first segment's start, from t = 0 to 0.1.
    BezierCurve* first = leech.GetCurve().front();
    const Point3i a = first->Evaluate(0.0);
    const Point3i b = first->Evaluate(0.1);
    const Point3i below = leech.GetPointAtZProjected(-30000.0);
    EXPECT_EQ(below.z, -30000);
    EXPECT_NEAR(below.x, a.x + (b.x - a.x) * (-30000.0 - a.z) / (b.z - a.z), 1.0);
    EXPECT_EQ(leech.GetPointAtZProjected(600000.0), p.points[2]);
    EXPECT_GT(leech.GetPointAtZProjected(1000000.0).z, 900000);

    HollowLeech empty;
    EXPECT_EQ(empty.GetPointAtZ(5.0), Point3i(0, 0, 0));
    EXPECT_EQ(empty.GetPointAtZProjected(5.0), Point3i(0, 0, 0));
    EXPECT_EQ(empty.GetLast(), nullptr);
}

TEST(LeechCurveTest, CutCurveLeavesOutPiecesThatShrinkToAPoint)
{
    PlainLeech p(CurveLeech());
    std::list<BezierCurve*>* cut = p.leech->GetCutCurve(Point3i(0, 0, 300000), Point3i(0, 0, 600000));
    ASSERT_EQ(cut->size(), 1u);
    EXPECT_EQ(cut->front()->GetControlPoint(0), p.points[1]);
    for (BezierCurve* c : *cut)
        delete c;
    delete cut;

    cut = p.leech->GetCutSectionlessCurve(Point3i(0, 0, 100000), Point3i(0, 0, 800000));
    ASSERT_EQ(cut->size(), 3u);
    EXPECT_NEAR(cut->front()->GetControlPoint(0).z, 100000, 1);
    EXPECT_NEAR(cut->back()->GetControlPoint(3).z, 800000, 1);
    for (BezierCurve* c : *cut)
        delete c;
    delete cut;
}

TEST(LeechCurveTest, MeasuresLengthAndLargestX)
{
    PlainLeech p(CurveLeech());
    double sum = 0.0;
    for (BezierCurve* c : p.leech->GetCurve())
        sum += c->Length();
    EXPECT_EQ(p.leech->GetLength(), sum);
    EXPECT_EQ(p.leech->GetMaxXVal(), 400000);
    // A quarter turn: x' = x cos(-a) - z sin(-a) is the height.
    EXPECT_NEAR(p.leech->GetMaxXVal(1.5707963267948966), 900000, 1);

    std::vector<Point3i> aft{Point3i(-400000, 0, 0), Point3i(-380000, 0, 300000), Point3i(-350000, 0, 600000)};
    PlainLeech negative(aft);
    EXPECT_EQ(negative.leech->GetMaxXVal(), 0);
    EXPECT_EQ(negative.leech->GetMaxXVal(0.0), 0);
    HollowLeech empty;
    EXPECT_EQ(empty.GetLength(), 0.0);
}

TEST(LeechCurveTest, SamplesAndDepthFollowTheChain)
{
    PlainLeech p(CurveLeech());
    int nc = 0;
    int pc = 0;
    std::unique_ptr<Point3i[]> s(p.leech->Evaluate(&nc, &pc, 0.05));
    EXPECT_EQ(nc * pc, 63);
    // x falls along the leech: no chord holds an x strictly rising, so InterpY is 0.
    EXPECT_EQ(p.leech->InterpY(350000.0), 0.0);
}

class LeechCurveGlTest : public GlTest {};

TEST_F(LeechCurveGlTest, SegmentsAlternateBetweenTheVerticalsColourAndGreen)
{
    GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    const colourRef saved = settings->Get3DVerticalsColour();
    settings->Set3DVerticalsColour(colourRef(0.0f, 0.0f, 1.0f));

    PlainLeech p({Point3i(10, 0, 0), Point3i(10, 0, 20), Point3i(10, 0, 40), Point3i(10, 0, 60)});
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 64.0, 0.0, 64.0, -64.0, 64.0);
    glMatrixMode(GL_MODELVIEW);
    // Model (x, y, z) seen as (x, z, y): the leech stands up in the window.
    const GLdouble axes[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    glLoadMatrixd(axes);
    std::vector<GLfloat> buffer(8192, 0.0f);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    p.leech->DrawGL(1.0);
    const GLint count = glRenderMode(GL_RENDER);
    settings->Set3DVerticalsColour(saved);

    // Each line: token, then two vertices of x, y, z and r, g, b, a.
    std::vector<std::pair<float, std::array<float, 3>>> colourByHeight;
    for (GLint i = 0; i + 14 < count + 1; i += 15)
        colourByHeight.push_back({buffer[i + 2], {buffer[i + 4], buffer[i + 5], buffer[i + 6]}});
    ASSERT_EQ(colourByHeight.size(), 60u);
    EXPECT_EQ(colourByHeight[0].second, (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(colourByHeight[25].second, (std::array<float, 3>{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(colourByHeight[45].second, (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
}
