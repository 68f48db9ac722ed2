// A patch in the 3D view: each ply drawn twice 1 mm apart after the other, longest
// first, once more windward when asked; and its plies to a 3D writer, longest first.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "geometry/curves/MeshWriter.h"
#include "patches/CPatchLayer.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace sailpatchdraw3d {
namespace {

// A clew patch of a short ply listed before a long one.
struct StackedClewPatch {
    // The sail is made from the boat, so the boat has to be declared first. The pointers below
    // refer into the sail's patch and are valid only while the sail lives.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;
    CPatchLayer* shortPly = nullptr;
    CPatchLayer* longPly = nullptr;

    StackedClewPatch()
    {
        int index = 0;
        patch = sail->GetPatch(PatchLocation::Clew, 0, index);
        // An inactive patch draws and writes nothing, which would leave the tests without any
        // output to compare.
        patch->SetActive(true);
        // Short before long, the reverse of the order the mesh writer must get, so output that
        // merely followed the list would be caught.
        shortPly = Add(8.0);
        longPly = Add(16.0);
    }
    CPatchLayer* Add(double size)
    {
        auto* ply = new CPatchLayer(sail.get(), patch, size, size, CPatchLayer::Stack, false, false);
        patch->GetLayerList().push_back(ply);
        ply->UpdateOutline(false);
        return ply;
    }
};

// Keeps the faces in the order they arrive and drops polylines, so two writers can be compared
// face by face.
struct FaceWriter : MeshWriter {
    std::vector<std::array<Point3d, 4>> faces;
    void WritePolyLine(Point3i*, int) override {}
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override { faces.push_back({a, b, c, d}); }
};

class CSailPatchDraw3DGlTest : public GlTest {};

TEST_F(CSailPatchDraw3DGlTest, EveryPlyIsDrawnTwiceLeewardAndOnceMoreWindwardWhenAsked)
{
    StackedClewPatch t;
    // Each ply drawn alone gives the line count of one pass, the unit for the totals below.
    const size_t shortLines = DrawnLines([&] { t.shortPly->DrawGL(1.0, false, true); }).size();
    const size_t longLines = DrawnLines([&] { t.longPly->DrawGL(1.0, false, true); }).size();
    ASSERT_GT(shortLines, 0u);
    ASSERT_GT(longLines, shortLines);

    // Set explicitly so that the expected count doesn't depend on the setting's earlier value.
    testsupport::SettingScope<bool> leeward(&GlobalSettings::GetDrawWindwardPatches,
                                             &GlobalSettings::SetDrawWindwardPatches, false);
    const auto drawn = DrawnLines([&] { t.patch->DrawGL(1.0, false, true); });
    // Out and back draws each ply twice: plies of 10 and 20 lines would give 60, and 90 with the
    // windward pass.
    EXPECT_EQ(drawn.size(), 2 * (shortLines + longLines));
    // The shortest ply comes first on the way out, the longest first on the way back.
    const auto alone = DrawnLines([&] { t.shortPly->DrawGL(1.0, false, true); });
    // Only the start of the output is compared, as many lines as the short ply has. The first ply
    // drawn must lie where it does when drawn alone, without an offset.
    for (size_t i = 0; i < alone.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(drawn[i][k], alone[i][k], 0.01);
    // Starts at 0 so that the 70 can only come from the GL state the drawing left behind.
    GLfloat shininess = 0.0f;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 70.0f);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));

    testsupport::SettingScope<bool> windward(&GlobalSettings::GetDrawWindwardPatches,
                                             &GlobalSettings::SetDrawWindwardPatches, true);
    EXPECT_EQ(DrawnLines([&] { t.patch->DrawGL(1.0, false, true); }).size(), 3 * (shortLines + longLines));

    // The windward setting is still on here, so that pass has to respect the inactive patch too.
    t.patch->SetActive(false);
    EXPECT_TRUE(DrawnLines([&] { t.patch->DrawGL(1.0, false, true); }).empty());
}

TEST(CSailPatchDraw3DTest, PliesAreWrittenLongestFirstAndNothingOfAnInactivePatch)
{
    StackedClewPatch t;
    // The expected faces come from the plies' own writing, called by hand with the long ply first.
    FaceWriter expected;
    t.longPly->DrawMesh(expected);
    // Taken before the short ply is added, so the two checks below show that both plies contribute
    // faces.
    const size_t longFaces = expected.faces.size();
    t.shortPly->DrawMesh(expected);
    ASSERT_GT(longFaces, 0u);
    ASSERT_GT(expected.faces.size(), longFaces);

    FaceWriter written;
    t.patch->DrawMesh(written);
    // Must stop the test on a mismatch, as the loop indexes both lists by the written size.
    ASSERT_EQ(written.faces.size(), expected.faces.size());
    // The distance must be exactly zero: the mesh has the plies where they lie, without the
    // spacing used in the 3D view.
    for (size_t i = 0; i < written.faces.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ((written.faces[i][k] - expected.faces[i][k]).norm(), 0.0) << i;
    // The list keeps its order.
    EXPECT_EQ(t.patch->GetLayerList().front(), t.shortPly);

    t.patch->SetActive(false);
    FaceWriter none;
    t.patch->DrawMesh(none);
    EXPECT_TRUE(none.faces.empty());
}

} // namespace
} // namespace sailpatchdraw3d
