// The panel zone tree drawn in OpenGL: every panel's outline and its alignment line,
// then the children's, then the patches; the line width left at 1.
#include "molds/CMeshPanel.h"
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CMeshPatchZoneNew.h"

#include "support/GlFixture.h"

namespace {

class CMeshPanelZoneNewDrawTest : public GlTest {};

} // namespace

TEST_F(CMeshPanelZoneNewDrawTest, PanelsAlignmentsAndPatchesAsLines)
{
    CMeshPanelZoneNew zone(nullptr);
    zone.CreateBoundary({Point3d(0, 0, 0), Point3d(0, 0, 10)}, {Point3d(10, 0, 0), Point3d(10, 0, 10)},
                        {Point3d(0, 0, 10), Point3d(10, 0, 10)}, {Point3d(0, 0, 0), Point3d(10, 0, 0)});
    const std::vector<Point3d> cut{Point3d(10, 0, 5), Point3d(5, 0, 5), Point3d(0, 0, 5)};
    zone.AddCut(cut.data(), 3);
    zone.CreatePanels();
    zone.AddPatchZone(PatchLocation::Tack, {{Point3d(0, 0, 2), Point3d(2, 0, 2), Point3d(2, 0, 0)}});
    ASSERT_EQ(zone.GetNumPanels(), 2);
    ASSERT_EQ(zone.GetPatchZone(0)->GetNumPatches(), 1);
    size_t expected = 0;
    for (const CMeshPanel* p : {zone.GetPanel(0), zone.GetPanel(1), zone.GetPatchZone(0)->GetLayer(0)})
        expected += p->GetOutline().size() - 1 + 1;
    const auto lines = DrawnLines([&] { zone.DrawGL(); }, 20.0);
    EXPECT_EQ(lines.size(), expected);
    // Outlines lie in the x-z plane: every vertex at y = 0, the window's middle row.
    for (const Segment& s : lines) {
        EXPECT_NEAR(s[1], 32.0, 1e-4);
        EXPECT_NEAR(s[8], 32.0, 1e-4);
    }
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
}
