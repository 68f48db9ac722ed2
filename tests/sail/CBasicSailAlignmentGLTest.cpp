// The sail's placement on the OpenGL matrix stack, the older views' scale and centring,
// the photograph tools' whole transform and the tack shift and luff turn of another
// bend state, on the reference boat.
#include "sail/CBasicSail.h"

#include "BuiltReferenceSail.h"
#include "ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "hull/CHullData.h"
#include "rig/CRigData.h"
#include "sail/details/CSailReefPoint.h"
#include "support/GlFixture.h"

#include <array>
#include <memory>

namespace alignmentgl_test {

using referencedesigns::SailKind;

void ExpectClose(const Point3d& a, const Point3d& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

std::array<double, 16> CurrentModelView()
{
    std::array<double, 16> m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

Point3d Through(const std::array<double, 16>& m, const Point3d& p)
{
    return Point3d(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

GLint ModelViewLevels()
{
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

using AlignmentGl = GlTest;

// Two levels are pushed and none popped: the placement with its sheeting and the
// setback, then the displayed reef's level with its cut and move.
TEST_F(AlignmentGl, PlacementPushesTwoLevelsAndMultipliesPlacementSetbackAndReef)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Main, SailKind::Genoa, SailKind::Asym, SailKind::GaffMain}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, kind);
        sail->SetSetback(2000);
        sail->SetSheetingAngle(10.0);
        auto* reef = new CSailReefPoint(15.0, 18.0, 4, 0, 0);
        sail->GetReefingPoints().push_back(reef);
        sail->SetDisplayReefingPoint(0);
        Point3i clew;
        Point3i tack;
        Point3d normal;
        Point3d point;
        const MyMatrix want =
            sail->GetSailAlignmentGL(true, clew, tack, true) * sail->GetSetbackGL() * sail->GetReefClipping(normal, point);
        glLoadIdentity();
        const GLint depth = ModelViewLevels();
        Point3i clew2;
        Point3i tack2;
        sail->DoSailAlignmentGL(false, clew2, tack2);
        EXPECT_EQ(ModelViewLevels(), depth + 2);
        EXPECT_EQ(tack2, tack);
        EXPECT_EQ(clew2, clew);
        // A genoa's own reef form differs from the matrix form in its plane, not its move.
        const std::array<double, 16> m = CurrentModelView();
        for (const Point3d& p : {Point3d(sail->GetOrigin(MAST_MAX_BEND)), Point3d(sail->GetClewSurface()),
                                 Point3d(sail->GetHead(true, MAST_MAX_BEND))})
            ExpectClose(Through(m, p), want * p, 2.0);
        sail->RemoveReefingClipping();
        glPopMatrix();
        EXPECT_EQ(ModelViewLevels(), depth);
        Point3d shift = sail->GetSetbackGL() * Point3d(0, 0, 0);
        glLoadIdentity();
        sail->ApplySetbackGL();
        ExpectClose(Through(CurrentModelView(), Point3d(0, 0, 0)), shift, 0.01);
    }
}

// The scale is two over the mast height, over the stern's x when the hull is longer
// than the mast is tall, and over the luff (and gaff) without a rig.
TEST(CBasicSailAlignmentGLTest, ScaleNormalisesByMastHullOrLuff)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    const int mast = boat.rig->GetMastHeight(0);
    const int stern = boat.hull->GetStern().point.x;
    ASSERT_LT(stern, mast);
    EXPECT_DOUBLE_EQ(main->GetScaleGL(), 2.0 / mast);
    boat.rig->SetMastHeight(stern - 1000);
    EXPECT_DOUBLE_EQ(main->GetScaleGL(), 2.0 / stern);
    // The hull decides for every kind of sail, a gaff main too.
    std::unique_ptr<CBasicSail> gaff = boat.Sail(SailKind::GaffMain);
    EXPECT_DOUBLE_EQ(gaff->GetScaleGL(), 2.0 / stern);
    gaff->SetRigData(nullptr);
    EXPECT_DOUBLE_EQ(gaff->GetScaleGL(), 2.0 / (static_cast<double>(gaff->GetLuffLength()) + gaff->GetGaffLength()));
}

// The centring takes the half-height section's point of maximum depth, or with
// static translation the main mast's point at half the luff (integer halving);
// the scale and the centring go onto the OpenGL matrix in that order.
TEST_F(AlignmentGl, CentringFollowsTheMidSectionOrTheMast)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    const Point3d t = sail->GetTranslateGL();
    EXPECT_FALSE(sail->IsGeomDirty());
    const Point3i q = sail->GetSectionAt(0.5)->GetMaxPos();
    ExpectClose(t, Point3d(-q.x, 0, -q.z), 0.0);
    EXPECT_DOUBLE_EQ(sail->GetZOffsetGL(), 2.0 / boat.rig->GetMastHeight(0) * q.z);

    glLoadIdentity();
    sail->TranslateScaleGL();
    const double s = sail->GetScaleGL();
    ExpectClose(Through(CurrentModelView(), Point3d(q)), Point3d(0, s * q.y, 0), 1e-5);

    sail->SetLuffLength(sail->GetLuffLength() | 1, false);
    sail->SetStaticTranslate(true);
    const Point3i at = boat.rig->GetMastPositionAt(0, sail->GetLuffLength() / 2, false, boat.rig->GetActiveMast());
    ExpectClose(sail->GetTranslateGL(), -Point3d(at), 0.0);
}

// The whole transform is the scale, the centring, the placement, the setback and the
// reef's move, in that order.
TEST(CBasicSailAlignmentGLTest, FullTransformComposesTheFiveSteps)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Main);
    sail->SetSetback(1500);
    sail->GetReefingPoints().push_back(new CSailReefPoint(20.0, 22.0, 4, 0, 0));
    sail->SetDisplayReefingPoint(0);
    Point3i c;
    Point3i t;
    Point3d n;
    Point3d p;
    const MyMatrix want = MyMatrix::BuildScale(sail->GetScaleGL()) * MyMatrix::BuildTranslation(sail->GetTranslateGL()) *
                          sail->GetSailAlignmentGL(true, c, t, true) * sail->GetSetbackGL() *
                          sail->GetReefClipping(n, p);
    const MyMatrix got = sail->GetFullSailTransformGL();
    for (const Point3d& q : {Point3d(0, 0, 0), Point3d(sail->GetClewSurface()), Point3d(1e5, 2e4, 9e5)})
        ExpectClose(got * q, want * q, 1e-12);
}

// From the maximum bend to another state: a main's tack moves with the mast's tack and
// its luff turns with the mast; at the same state nothing moves; spinnakers,
// asymmetrics and dhows and a sail without rig stay at zero.
TEST(CBasicSailAlignmentGLTest, BendStateChangeShiftsTheTackAndTurnsTheLuff)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CRigData& rig = *boat.rig;
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    double angle = 9.0;
    Point3i offset(9, 9, 9);
    EXPECT_EQ(main->GetDisplayRotationAndOffset(MAST_MAX_BEND, angle, offset, false), Point3i());
    EXPECT_EQ(angle, 0.0);
    const int th = modelunits::truncate(main->GetTackHeight());
    const int luff = main->GetLuffLength();
    const Point3i K0 = rig.GetMainTackPosition(0, th, MAST_MAX_BEND);
    const Point3i Ka = rig.GetMainTackPosition(0, th, MAST_PRE_BEND);
    const Point3i v = rig.GetMainHoistPosition(0, luff, th, MAST_MAX_BEND) - K0;
    const Point3i w = rig.GetMainHoistPosition(0, luff, th, MAST_PRE_BEND) - Ka;
    EXPECT_EQ(main->GetDisplayRotationAndOffset(MAST_PRE_BEND, angle, offset, false), Ka - K0);
    EXPECT_EQ(offset, K0);
    EXPECT_DOUBLE_EQ(angle, v.angle_betweenXZ(w));

    // A reef shown moves the pivot to the reef's luff point, unless the flag says to
    // ignore it.
    main->GetReefingPoints().push_back(new CSailReefPoint(20.0, 22.0, 4, 0, 0));
    main->SetDisplayReefingPoint(0);
    const Point3i L = main->GetReefingPoints()[0]->GetLuffPoint(main.get(), 0);
    main->GetDisplayRotationAndOffset(MAST_PRE_BEND, angle, offset, false);
    EXPECT_EQ(offset, L);
    main->GetDisplayRotationAndOffset(MAST_PRE_BEND, angle, offset, true);
    EXPECT_EQ(offset, K0);

    for (SailKind kind : {SailKind::Spinnaker, SailKind::Asym, SailKind::Dhow}) {
        std::unique_ptr<CBasicSail> other = boat.Sail(kind);
        offset = Point3i(1, 1, 1);
        EXPECT_EQ(other->GetDisplayRotationAndOffset(MAST_PRE_BEND, angle, offset, false), Point3i());
        EXPECT_EQ(offset, Point3i());
        EXPECT_EQ(angle, 0.0);
    }
    main->SetRigData(nullptr);
    EXPECT_EQ(main->GetDisplayRotationAndOffset(MAST_PRE_BEND, angle, offset, false), Point3i());
}

} // namespace alignmentgl_test
