// A reference sail shown reefed: the design-changed post of every set, the reef's turn
// in degrees, the clip plane and matrix levels of the OpenGL cut and move of a slab,
// a rolled and a genoa reef, and the matrix form.
#include "sail/CBasicSail.h"

#include "BuiltReferenceSail.h"
#include "ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingHostMessageSink.h"
#include "platform/HostMessages.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "rig/CRigData.h"
#include "sail/details/CSailReefPoint.h"
#include "support/GlFixture.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace reefdisplay_test {

using referencedesigns::SailKind;

std::unique_ptr<CBasicSail> Reefed(referencedesigns::ReferenceBoat& boat, SailKind kind, bool roller)
{
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, kind);
    auto* reef = new CSailReefPoint(15.0, 18.0, 4, 0, 0);
    reef->SetFootPos(20.0);
    sail->GetReefingPoints().push_back(reef);
    sail->SetUseRollerReefing(roller);
    sail->SetDisplayReefingPoint(0);
    return sail;
}

std::array<double, 16> ModelView()
{
    std::array<double, 16> m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

GLint StackDepth()
{
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

Point3d Apply(const std::array<double, 16>& m, const Point3d& p)
{
    return Point3d(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// The clip plane as OpenGL keeps it, normal and offset.
std::array<double, 4> ClipPlane()
{
    std::array<double, 4> plane{};
    glGetClipPlane(GL_CLIP_PLANE0, plane.data());
    return plane;
}

double Side(const std::array<double, 4>& plane, const Point3d& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

void ExpectSame(const Point3d& a, const Point3d& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every set posts the design-changed message to the main window and marks the view,
// also when the index does not change; without a main window nothing is posted.
TEST(CBasicSailReefDisplayTest, EverySetPostsDesignChangedToTheMainWindow)
{
    CBasicSail sail;
    {
        platform::CapturingHostMessageSink host;
        sail.SetDisplayReefingPoint(1);
        EXPECT_EQ(platform::PostedMessageCount(), 0u);
    }
    platform::CapturingHostMessageSink host;
    CWinApp app("Reefs");
    CWnd frame(platform::NewWindowHandle());
    app.m_pMainWnd = &frame;
    for (int k : {0, 0, -1}) {
        sail.SetViewDirty(false);
        sail.SetDisplayReefingPoint(k);
        EXPECT_EQ(sail.GetDisplayReefingPoint(), k);
        EXPECT_TRUE(sail.IsViewDirty());
    }
    platform::DispatchPostedMessages();
    ASSERT_EQ(host.Posted().size(), 3u);
    for (const platform::HostMessage& m : host.Posted()) {
        EXPECT_EQ(m.hWnd, frame.m_hWnd);
        EXPECT_EQ(m.message, WM_APP + 1);
        EXPECT_EQ(m.wParam, 0u);
        EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(&sail));
    }
}

// The main's slab reef turns the luff above the reef onto the rig's luff lowered by the
// reef height, in degrees; spinnakers, a rolled genoa, a sail without rig and an index
// past the reefs do not turn.
TEST(CBasicSailReefDisplayTest, RotationAngleIsTheLuffTurnInDegrees)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = Reefed(boat, SailKind::Main, false);
    CRigData& rig = *boat.rig;
    const ActiveMast active = rig.GetActiveMast();
    CSailReefPoint& reef = *main->GetReefingPoints()[0];
    const int th = modelunits::truncate(main->GetTackHeight());
    const int luff = main->GetLuffLength();
    auto hoist = [&](int l) {
        Point3i p = rig.GetMainHoistPosition(0, l, th, active);
        p.z += rig.GetMastBase(0);
        return p;
    };
    const Point3i v = main->GetHead(true, active) - hoist(reef.GetLuffPosAbs(main.get()));
    const Point3i w = hoist(luff - reef.GetLuffPosAbs(main.get())) - main->GetOrigin(active);
    const double want = -v.angle_betweenXZ(w) * 57.29577951308238;
    EXPECT_DOUBLE_EQ(main->GetReefingRotationAngle(), want);

    main->SetDisplayReefingPoint(1);
    EXPECT_EQ(main->GetReefingRotationAngle(), 0.0);
    main->SetDisplayReefingPoint(0);
    main->SetRigData(nullptr);
    EXPECT_EQ(main->GetReefingRotationAngle(), 0.0);

    EXPECT_EQ(Reefed(boat, SailKind::Genoa, true)->GetReefingRotationAngle(), 0.0);
    EXPECT_EQ(Reefed(boat, SailKind::Spinnaker, false)->GetReefingRotationAngle(), 0.0);
}

using ReefDisplayGl = GlTest;

// A slab reef of a main: one more matrix level, clip plane 0 on through the tack, the
// reef's luff point carried onto the tack by the same move the matrix form gives; the
// removal brings the level and the plane back.
TEST_F(ReefDisplayGl, SlabReefCutsAtTheTackAndLowersTheReefLuffPointOntoIt)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = Reefed(boat, SailKind::Main, false);
    const Point3d o(sail->GetOrigin(MAST_MAX_BEND));
    CSailReefPoint& reef = *sail->GetReefingPoints()[0];
    const Point3i L = reef.GetLuffPoint(sail.get(), 0);
    const Point3i E = reef.GetLeechPoint3i(sail.get(), 0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLint depth = StackDepth();
    sail->ApplyReefingClipping();
    EXPECT_EQ(StackDepth(), depth + 1);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    const std::array<double, 4> plane = ClipPlane();
    EXPECT_NEAR(std::hypot(plane[0], plane[1], plane[2]), 1.0, 1e-6);
    EXPECT_NEAR(Side(plane, o), 0.0, 1.0);
    // The sail above the reef is kept: the head lies on the kept side.
    EXPECT_GT(Side(plane, Point3d(sail->GetHead(true, MAST_MAX_BEND))), 0.0);
    const std::array<double, 16> moved = ModelView();
    ExpectSame(Apply(moved, Point3d(L)), o, 1.0);

    Point3d normal(7, 7, 7);
    Point3d point(8, 8, 8);
    const MyMatrix M = sail->GetReefClipping(normal, point);
    for (const Point3d& p : {Point3d(L), Point3d(E), Point3d(sail->GetClewSurface())})
        ExpectSame(M * p, Apply(moved, p), 1.0);
    EXPECT_EQ(point, Point3d(L));
    // The matrix form's plane always takes the midpoint moved 10000 across.
    const Point3i mid = (L + E) / 2.0;
    const Point3i T(mid.x, mid.y + 10000, mid.z);
    const double radians = sail->GetReefingRotationAngle() * modelunits::kPi / 180.0;
    const Point3d want =
        (Point3d(L) - Point3d(T)).cross_prod(Point3d(E) - Point3d(T)).rotateY(radians).normal();
    ExpectSame(normal, want, 1e-12);

    sail->RemoveReefingClipping();
    EXPECT_EQ(StackDepth(), depth);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A rolled main turns about the vertical through its roller foot point and sets that
// point on the roller luff point; the matrix form's plane point is the foot point.
TEST_F(ReefDisplayGl, RolledMainSetsItsRollerFootPointOnTheRollerLuffPoint)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = Reefed(boat, SailKind::Main, true);
    CSailReefPoint& reef = *sail->GetReefingPoints()[0];
    const Point3d F(reef.GetRollerFootPoint(sail.get(), 0));
    const Point3d Ql(reef.GetRollerLuffPoint(sail.get()));
    glLoadIdentity();
    sail->ApplyReefingClipping();
    ExpectSame(Apply(ModelView(), F), Ql, 1.0);
    EXPECT_NEAR(Side(ClipPlane(), Point3d(sail->GetOrigin(MAST_MAX_BEND))), 0.0, 1.0);
    sail->RemoveReefingClipping();
    Point3d normal;
    Point3d point;
    ExpectSame(sail->GetReefClipping(normal, point) * F, Ql, 1e-6);
    EXPECT_EQ(point, F);
    EXPECT_NEAR(normal.norm(), 1.0, 1e-12);
}

// A genoa tied down at a reef is cut 1000 units below its tack, so the tack itself
// stays; rolled, it has no turn about y but is turned about x by its own angle.
TEST_F(ReefDisplayGl, GenoaCutsBelowItsTackAndRollsAboutX)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> slab = Reefed(boat, SailKind::Genoa, false);
    const Point3d o(slab->GetOrigin(MAST_MAX_BEND));
    glLoadIdentity();
    const GLint depth = StackDepth();
    slab->ApplyReefingClipping();
    EXPECT_EQ(StackDepth(), depth + 1);
    const std::array<double, 4> plane = ClipPlane();
    EXPECT_NEAR(Side(plane, o - Point3d(0, 0, 1000)), 0.0, 1.0);
    EXPECT_GT(Side(plane, o), 0.0);
    ExpectSame(Apply(ModelView(), Point3d(slab->GetReefingPoints()[0]->GetLuffPoint(slab.get(), 0))), o, 1.0);
    slab->RemoveReefingClipping();

    std::unique_ptr<CBasicSail> rolled = Reefed(boat, SailKind::Genoa, true);
    ASSERT_EQ(rolled->GetReefingRotationAngle(), 0.0);
    glLoadIdentity();
    rolled->ApplyReefingClipping();
    const std::array<double, 16> m = ModelView();
    // x is the turn's axis: the first column is untouched, the other two turn.
    EXPECT_NEAR(m[0], 1.0, 1e-6);
    EXPECT_NEAR(m[1], 0.0, 1e-6);
    EXPECT_NEAR(m[2], 0.0, 1e-6);
    EXPECT_LT(m[5], 1.0 - 1e-9);
    CSailReefPoint& reef = *rolled->GetReefingPoints()[0];
    ExpectSame(Apply(m, Point3d(reef.GetRollerFootPoint(rolled.get(), 0))),
               Point3d(reef.GetRollerLuffPoint(rolled.get())), 1.0);
    // The rolled genoa's cut is not turned: its normal leads from the luff to the clew.
    const std::array<double, 4> cut = ClipPlane();
    EXPECT_NEAR(Side(cut, o), 0.0, 1.0);
    EXPECT_GT(Side(cut, Point3d(rolled->GetClewSurface())), 0.0);
    rolled->RemoveReefingClipping();
}

// With no reef shown (none set, an index past the list, a sail without rig) only the
// push happens and the matrix form is the identity with the outputs left alone.
TEST_F(ReefDisplayGl, WithoutAReefShownOnlyTheMatrixIsPushed)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = Reefed(boat, SailKind::Main, false);
    const auto cases = {std::function<void()>([&] { sail->SetDisplayReefingPoint(-1); }),
                        std::function<void()>([&] { sail->SetDisplayReefingPoint(3); }),
                        std::function<void()>([&] {
                            sail->SetDisplayReefingPoint(0);
                            sail->SetRigData(nullptr);
                        })};
    for (const auto& set : cases) {
        set();
        glLoadIdentity();
        const GLint depth = StackDepth();
        sail->ApplyReefingClipping();
        EXPECT_EQ(StackDepth(), depth + 1);
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
        const std::array<double, 16> m = ModelView();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m[static_cast<size_t>(i)], i % 5 == 0 ? 1.0 : 0.0);
        glPopMatrix();
        Point3d normal(1, 2, 3);
        Point3d point(4, 5, 6);
        const MyMatrix M = sail->GetReefClipping(normal, point);
        EXPECT_EQ(M * Point3d(11, 12, 13), Point3d(11, 12, 13));
        EXPECT_EQ(normal, Point3d(1, 2, 3));
        EXPECT_EQ(point, Point3d(4, 5, 6));
    }
}

} // namespace reefdisplay_test
