// The rig's fittings, wires and cranes drawn in the headless OpenGL context and read
// back through the feedback buffer in model units.
#include "rig/CRigData.h"

#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"

#include "support/GlFixture.h"
#include "support/Points.h"

#include "RigTestPoints.h"

#include <vector>

namespace {

// A cube of 2 x kHalf on each side about the origin maps onto the 64-pixel viewport;
// feedback gives window coordinates, turned back into model units here.
constexpr double kHalf = 2000000.0;

struct Drawn {
    std::vector<std::pair<Point3d, Point3d>> lines;
    int polygons = 0;
};

Point3d Model(const GLfloat* v)
{
    return Point3d((v[0] / 32.0 - 1.0) * kHalf, (v[1] / 32.0 - 1.0) * kHalf, -(2.0 * v[2] - 1.0) * kHalf);
}

template <class Draw>
Drawn Feedback(Draw draw)
{
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    Drawn out;
    for (GLint i = 0; i < n;) {
        const auto token = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            out.lines.emplace_back(Model(&buffer[static_cast<size_t>(i)]), Model(&buffer[static_cast<size_t>(i + 3)]));
            i += 6;
        } else if (token == GL_POLYGON_TOKEN) {
            const auto count = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
            i += 3 * count;
            ++out.polygons;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += 3;
        } else {
            ++i; // pass-through value
        }
    }
    return out;
}

void ExpectLine(const std::pair<Point3d, Point3d>& line, const Point3d& a, const Point3d& b)
{
    EXPECT_TRUE(testsupport::Near(line.first, a, 2.0)) << testsupport::Str(line.first) << " " << testsupport::Str(a);
    EXPECT_TRUE(testsupport::Near(line.second, b, 2.0)) << testsupport::Str(line.second) << " " << testsupport::Str(b);
}

Point3d ToPoint3d(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

} // namespace

TEST_F(GlTest, TheRunnerCraneAloneStillDrawsTheBackstayCraneLine)
{
    CRigData rig;
    rig.SetHasBackstay(false);
    rig.SetForestayCrane(30000);
    const colourRef colour(1.0f, 0.0f, 0.0f);
    // Neither crane of the masthead: only the forestay crane is drawn.
    Drawn plain = Feedback([&] { rig.DrawCrane(colour); });
    RigCable forestay;
    ASSERT_TRUE(rig.rigForeStayCable(forestay, 0));
    const Point3d u = ToPoint3d(forestay.getEndPoint1());
    ASSERT_EQ(plain.lines.size(), 1u);
    ExpectLine(plain.lines[0], u, u + Point3d(30000, 0, 0));

    rig.GetMainRunner().SetCraneLength(25000);
    Drawn runner = Feedback([&] { rig.DrawCrane(colour); });
    int count = 0;
    Point3i* pts = rig.GetMastPointsFromBase(0, rig.GetActiveMast(), count);
    const Point3d top = ToPoint3d(pts[count - 1]);
    ASSERT_EQ(runner.lines.size(), 2u);
    ExpectLine(runner.lines[0], top + Point3d(25000, 0, 0), top);

    // With a backstay and no runner crane the masthead crane's length is used.
    rig.GetMainRunner().SetCraneLength(0);
    rig.SetHasBackstay(true);
    Drawn backstay = Feedback([&] { rig.DrawCrane(colour); });
    ASSERT_EQ(backstay.lines.size(), 2u);
    ExpectLine(backstay.lines[0], top + Point3d(rig.GetCraneLengthValue(), 0, 0), top);
}

TEST_F(GlTest, SpreadersAtHeightZeroAreNotDrawnAndJumpersFollowDiamonds)
{
    CRigData rig;
    colourRef colour(1.0f, 1.0f, 1.0f);
    colourRef second(0.0f, 1.0f, 0.0f);
    rig.GetSpreaders().push_back(new CRigSpreader(0, 50000, 0));
    EXPECT_EQ(Feedback([&] { rig.DrawSpreaders(colour); }).polygons, 0);
    rig.GetSpreaders().push_back(new CRigSpreader(600000, 50000, 0));
    const int one = Feedback([&] { rig.DrawSpreaders(colour); }).polygons;
    EXPECT_GT(one, 0);

    auto* diamond = new CRigDiamond();
    diamond->SetHeight(900000);
    diamond->SetLength(30000);
    rig.GetDiamonds().push_back(diamond);
    const int diamonds = Feedback([&] { rig.drawDiamonds(colour, second); }).polygons;
    EXPECT_GT(diamonds, 0);
    auto* jumper = new CRigDiamond();
    jumper->SetIsJumper(true);
    jumper->SetHeight(0);
    jumper->SetLength(30000);
    rig.GetJumpers().push_back(jumper);
    // A jumper has one strut; diamonds and jumpers are drawn whatever their height.
    EXPECT_EQ(Feedback([&] { rig.drawDiamonds(colour, second); }).polygons, diamonds + diamonds / 2);
}

TEST_F(GlTest, WireEndsAreTurnedByTheirMastInTheLineAndRodViews)
{
    CRigData rig;
    CMastData* mizzen = rigpoints::AddTurnedMizzen(rig);
    RigCable main(Point3i(0, 0, 900000), Point3i(100000, 80000, 0), RigCable::Straight, RigCable::Mast,
                  RigCable::Hull);
    main.SetMastIndex0(0);
    main.SetMastIndex1(0);
    RigCable extra(Point3i(800000, 0, 900000), Point3i(900000, 50000, 0), RigCable::Straight, RigCable::Mast,
                   RigCable::Hull);
    extra.SetMastIndex0(1);
    extra.SetMastIndex1(1);
    RigCable off = main;
    off.setIsEnabled(false);
    RigCables list;
    list.setRigCables({main, off, extra});
    colourRef colour(1.0f, 1.0f, 1.0f);
    Drawn simple = Feedback([&] { rig.DrawCablesSimple(list, colour, 1.0f); });
    ASSERT_EQ(simple.lines.size(), 2u);
    // A main-mast end stays; a boat end is turned with the rig.
    Point3i hull = main.getEndPoint1();
    rig.GetRotationRealLocation(hull);
    ExpectLine(simple.lines[0], ToPoint3d(main.getEndPoint0()), ToPoint3d(hull));
    // On the extra mast the line view turns back by the mast first, then with the rig.
    Point3i mast = extra.getEndPoint0();
    mizzen->GetRotationBackwardsLocation(mast);
    rig.GetRotationRealLocation(mast);
    Point3i boat = extra.getEndPoint1();
    rig.GetRotationRealLocation(boat);
    ExpectLine(simple.lines[1], ToPoint3d(mast), ToPoint3d(boat));

    // The rod view: rods of the cable drawing width; only enabled wires.
    RigCables one;
    one.setRigCables({main});
    const int rod = Feedback([&] { rig.DrawCables(one, colour); }).polygons;
    EXPECT_GT(rod, 0);
    EXPECT_EQ(Feedback([&] { rig.DrawCables(list, colour); }).polygons, 2 * rod);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_SMOOTH));
}
