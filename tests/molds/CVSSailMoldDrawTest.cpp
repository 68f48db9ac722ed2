// The surface mold drawn in OpenGL: the sail's surface in the fibre surface colour with
// colour material on, nothing for a mold without a sail, and the sail's knockback and
// cut-out lines.
#include "molds/CVSSailMold.h"

#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "support/GlFixture.h"
#include "support/SettingScope.h"

#include <memory>

namespace surfacemolddraw_test {

class CVSSailMoldDrawTest : public GlTest {
protected:
    // Looking along y at the side view of the main, filling the window.
    int PaintedPixels(CVSSailMold& mold, const Point3d& low, const Point3d& high)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(low.x, high.x, low.z, high.z, -1e7, 1e7);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-90.0, 1.0, 0.0, 0.0);
        mold.DrawGL(1.0, true, true, false, false);
        glFinish();
        const platform::RgbaImage image = ReadPixels();
        int painted = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.At(x, y)[0] || image.At(x, y)[1] || image.At(x, y)[2])
                    ++painted;
        return painted;
    }
};

TEST_F(CVSSailMoldDrawTest, TheSurfaceIsDrawnAndASaillessMoldDrawsNothing)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->GetSurface(0.0);
    CVSSailMold mold(sail.get());
    const Point3d tack = mold.GetTack(), clew = mold.GetClew(), head = mold.GetHeadFwd();
    const Point3d low(tack.x - 100000.0, 0, tack.z - 100000.0), high(clew.x + 100000.0, 0, head.z + 100000.0);
    EXPECT_GT(PaintedPixels(mold, low, high), Width() * Height() / 10);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));

    CVSSailMold empty;
    glDisable(GL_COLOR_MATERIAL);
    EXPECT_EQ(PaintedPixels(empty, low, high), 0);
}

} // namespace surfacemolddraw_test

namespace surfacemolddraw_test {

TEST_F(CVSSailMoldDrawTest, KnockbackAndCutoutLinesInTheMarkingColour)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->GetSurface(0.0);
    const int tackZ = sail->GetOrigin(MAST_MAX_BEND).z;
    // Only the heights: the luff point and the foot point, one line between them.
    Point3i knockback[2] = {Point3i(0, 0, tackZ + 30000), Point3i(0, 0, 40000)};
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        testsupport::SettingScope<bool> setting(&GlobalSettings::GetCutKnockbackCutout,
                                                &GlobalSettings::SetCutKnockbackCutout, cut);
        const std::vector<Segment> lines = DrawnLines([&] { sail->DrawKnockbackCutoutGL(knockback, Point3i()); });
        ASSERT_FALSE(lines.empty());
        for (const Segment& s : lines) {
            EXPECT_EQ(s[3], cut ? 1.0f : 0.0f);
            EXPECT_EQ(s[4], cut ? 0.0f : 1.0f);
        }
    }
    // A notch of no width draws nothing; a whole one three lines of ten points.
    EXPECT_TRUE(DrawnLines([&] { sail->DrawKnockbackCutoutGL(nullptr, Point3i(50000, 0, 20000)); }).empty());
    const std::vector<Segment> notch =
        DrawnLines([&] { sail->DrawKnockbackCutoutGL(nullptr, Point3i(50000, 30000, 20000)); });
    EXPECT_EQ(notch.size(), 27u);
    // A negative foot offset still adds its corner: one line more than without it.
    Point3i withFoot[2] = {Point3i(-5000, 0, tackZ + 30000), Point3i(0, 0, 40000)};
    const size_t plain = DrawnLines([&] { sail->DrawKnockbackCutoutGL(knockback, Point3i()); }).size();
    const size_t more = DrawnLines([&] { sail->DrawKnockbackCutoutGL(withFoot, Point3i()); }).size();
    EXPECT_GT(more, plain);
}

} // namespace surfacemolddraw_test

namespace surfacemolddraw_test {

// The line segments among every primitive a drawing makes.
template <class Primitives>
size_t LineCount(const Primitives& drawn)
{
    size_t n = 0;
    for (const auto& p : drawn)
        n += p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN;
    return n;
}

TEST_F(CVSSailMoldDrawTest, TheSailsDetailsAreDrawnWhenAskedAtTheGivenLineWidth)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->SetMarkSpreaders(true);
    sail->SetHasCunningham(true);
    CVSSailMold mold(sail.get());
    const size_t details = LineCount(DrawnPrimitives([&] { sail->DrawDetailsGL(1.0, nullptr, true); }));
    // Two spreader crosses and the Cunningham mark at the least.
    ASSERT_GE(details, 6u);
    const size_t without = LineCount(DrawnPrimitives([&] { mold.DrawGL(2.0, false, false, false, true); }));
    const size_t with = LineCount(DrawnPrimitives([&] { mold.DrawGL(2.0, false, false, true, true); }));
    EXPECT_EQ(with, without + details);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 2.0f);
}

} // namespace surfacemolddraw_test
