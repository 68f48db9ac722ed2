// A fibre group laid on the panel mold of the reference main, carried back onto the
// sail through each mold panel: the plain paths or every string in its material, the
// pieces as line strips and tubes, drawn lifted off the surface by the group and by the
// layout, and rebuilt only when marked stale.
#include "fibres/CSailFiberBundle.h"

#include "PanelMoldMain.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/FiberGroups.h"
#include "support/GlFixture.h"
#include "support/LineLists.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace panelmoldbundle_test {

using panelmoldmain::OpenPanelMold;
using panelmoldmain::PanelMoldMain;
using B = CSailFiberBundle;

double Length3d(const std::vector<Point3d>& p)
{
    double L = 0.0;
    for (size_t k = 1; k < p.size(); ++k)
        L += (p[k] - p[k - 1]).norm();
    return L;
}

double LengthFlat(const Point3d* p, int n)
{
    double L = 0.0;
    for (int k = 1; k < n; ++k)
        L += std::hypot(p[k].x - p[k - 1].x, p[k].z - p[k - 1].z);
    return L;
}

// A luff-to-leech group of four inner paths on a five-panel mold of the main, and a
// head of two strings: one of a yarn in the library, one of a material it lacks.
class BundleOnPanelMold : public ::testing::Test {
protected:
    PanelMoldMain main{5, false};
    OpenPanelMold& mold = main.Built();
    B bundle{B::luff, B::leech, 0, 0, &mold, false};
    FiberMaterial* yarn = new FiberMaterial(CString("PanelMoldBundleYarn"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;
    int missing = 0;

    void SetUp() override
    {
        yarn->SetColor(colourRef(0.2f, 0.4f, 0.6f));
        GetGlobalSettings()->GetFiberMaterialLib().Add(yarn);
        missing = yarn->GetId() + 977;
        head->SetName("PanelMoldBundleHead");
        head->SetNumStrings(2);
        const int spacing[1] = {3000};
        head->SetSpacings(spacing);
        head->SetMaterials({yarn->GetId(), missing});
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        bundle.SetNumPaths(4);
        bundle.SetGroupCol(colourRef(0.9f, 0.1f, 0.1f));
    }
    void TearDown() override
    {
        GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
        GetGlobalSettings()->GetFiberMaterialLib().erase(yarn->GetId());
    }
};

TEST_F(BundleOnPanelMold, PlainPathsAreCarriedOntoTheSailPanelByPanel)
{
    ASSERT_EQ(mold.GetPanelData().size(), 5u);
    EXPECT_TRUE(bundle.GetSurfacePointsDirty());
    bundle.RebuildSurfacePoints(&mold, 0);
    EXPECT_FALSE(bundle.GetSurfacePointsDirty());
    // The narrow band across the middle lies within one panel: a piece per path, in
    // the paths' order up the sail, on the cambered sail rather than the flat table.
    const std::vector<SurfacePath3d>& across = bundle.GetSurfacePoints();
    ASSERT_EQ(across.size(), static_cast<size_t>(bundle.GetNumberOfPathsActual()));
    for (size_t i = 0; i < across.size(); ++i) {
        const SurfacePath3d& s = across[i];
        EXPECT_EQ(s.materialId, -1);
        EXPECT_EQ(s.width, 10.0);
        EXPECT_EQ(s.colour.r, 0.9f);
        ASSERT_GE(s.centreLine.size(), 2u);
        EXPECT_GT(std::abs(s.centreLine[s.centreLine.size() / 2].y), 10000.0) << i;
        if (i > 0) {
            EXPECT_GT(s.centreLine[0].z, across[i - 1].centreLine[0].z) << i;
        }
        // Developing keeps lengths: the piece is no longer than the flat path, of which
        // only the ends reach past the panel.
        const double flat = LengthFlat(bundle.GetPath(static_cast<int>(i)), bundle.GetPathCount(static_cast<int>(i)));
        EXPECT_LT(Length3d(s.centreLine), flat) << i;
        EXPECT_GT(Length3d(s.centreLine), 0.85 * flat) << i;
    }

    // A band up the sail crosses every panel and leaves a piece in each.
    B upward(B::free_end, B::free_end, 0, 0, &mold, false);
    upward.SetEdgeCurve(0, testsupport::StraightOutline(0.3, 0.05, 0.3, 0.95));
    upward.SetEdgeCurve(1, testsupport::StraightOutline(0.35, 0.05, 0.35, 0.95));
    upward.SetNumPaths(1);
    upward.RebuildSurfacePoints(&mold, 0);
    EXPECT_GE(upward.GetSurfacePoints().size(), 4u * upward.GetNumberOfPathsActual());
}

TEST_F(BundleOnPanelMold, ShownStringsTakeTheirMaterialOrTheGroupsLook)
{
    bundle.SetHeadConfig(head->GetId());
    bundle.SetShowAll(true);
    bundle.RebuildSurfacePoints(&mold, 0);
    int yarnPieces = 0, otherPieces = 0;
    for (const SurfacePath3d& s : bundle.GetSurfacePoints()) {
        if (s.materialId == yarn->GetId()) {
            ++yarnPieces;
            EXPECT_EQ(s.colour.b, 0.6f);
            EXPECT_DOUBLE_EQ(s.width, yarn->GetDiameter() * 100000.0);
        } else {
            ++otherPieces;
            // The string of a material the library lacks keeps the group's look.
            EXPECT_EQ(s.materialId, -1);
            EXPECT_EQ(s.width, 10.0);
            EXPECT_EQ(s.colour.r, 0.9f);
        }
    }
    EXPECT_GT(yarnPieces, 0);
    EXPECT_GT(otherPieces, 0);
    EXPECT_GT(yarn->GetDiameter(), 0.0);

    // Line strips and tubes of one material only.
    LineList3D lines;
    bundle.GetSurfacePoints3d(lines, &mold, 0, yarn->GetId());
    int segments = 0;
    for (const SurfacePath3d& s : bundle.GetSurfacePoints())
        if (s.materialId == yarn->GetId())
            segments += static_cast<int>(s.centreLine.size()) - 1;
    EXPECT_EQ(testsupport::SegmentCount(lines), segments);
    Model3D tubes, none;
    bundle.GetSurfacePointsGeom3d(tubes, &mold, 0, yarn->GetId(), 500.0);
    bundle.GetSurfacePointsGeom3d(none, &mold, 0, missing, 500.0);
    EXPECT_FALSE(tubes.Faces().empty());
    EXPECT_TRUE(none.Faces().empty());
}

TEST_F(BundleOnPanelMold, TheProjectionIsRebuiltOnlyWhenStale)
{
    // Without a panel mold there is nothing to carry the paths through.
    bundle.RebuildSurfacePoints(nullptr, 0);
    EXPECT_TRUE(bundle.GetSurfacePointsDirty());
    EXPECT_TRUE(bundle.GetSurfacePoints().empty());

    bundle.RebuildSurfacePoints(&mold, 0);
    const size_t plain = bundle.GetSurfacePoints().size();
    // Shown strings are not projected until the projection is marked stale...
    bundle.SetHeadConfig(head->GetId());
    bundle.RebuildSurfacePoints(&mold, 0);
    EXPECT_EQ(bundle.GetSurfacePoints().size(), plain);
    // ...which showing them does.
    bundle.SetShowAll(true);
    EXPECT_TRUE(bundle.GetSurfacePointsDirty());
    bundle.RebuildSurfacePoints(&mold, 0);
    EXPECT_GT(bundle.GetSurfacePoints().size(), plain);
    // A changed group is rebuilt, and its projection with it, though the change did
    // not mark the projection itself.
    bundle.SetNumPaths(2);
    EXPECT_FALSE(bundle.GetSurfacePointsDirty());
    bundle.RebuildSurfacePoints(&mold, 0);
    EXPECT_FALSE(bundle.GetDirty());
    EXPECT_EQ(bundle.GetSurfacePoints().size(), 2 * (plain - 2));
}

class PanelMoldBundleGlTest : public GlTest {};

// Every drawn vertex is a surface point raised by 250 model units.
void ExpectLifted(const std::vector<std::array<GLfloat, 14>>& drawn, const std::vector<SurfacePath3d>& surface)
{
    size_t expected = 0;
    for (const SurfacePath3d& s : surface)
        expected += s.centreLine.size() - 1;
    ASSERT_EQ(drawn.size(), expected);
    // The orthographic view of +-1e7 over 64 pixels: window y = (y / 1e7 + 1) * 32.
    auto windowY = [](double y) { return (y / 1e7 + 1.0) * 32.0; };
    size_t k = 0;
    for (const SurfacePath3d& s : surface)
        for (size_t v = 1; v < s.centreLine.size(); ++v, ++k) {
            EXPECT_NEAR(drawn[k][1], windowY(s.centreLine[v - 1].y + 250.0), 2e-5);
            EXPECT_NEAR(drawn[k][8], windowY(s.centreLine[v].y + 250.0), 2e-5);
            EXPECT_FLOAT_EQ(drawn[k][3], s.colour.r);
        }
}

TEST_F(PanelMoldBundleGlTest, GroupsAreDrawnLiftedOffTheSailOnAPanelMoldOnly)
{
    PanelMoldMain main(5, false);
    OpenPanelMold& mold = main.Built();
    CSailFiberLayout layout;
    layout.SetMold(&mold);
    B* shown = layout.AddNewBundle(B::luff, B::leech, 0, 0, 2, 1, false);
    B* hidden = layout.AddNewBundle(B::luff, B::leech, 0, 0, 3, 1, false);
    hidden->SetShow(false);

    const auto alone = DrawnLines([&] { shown->DrawSurfaceProjectedPathsGL(&mold, 0); });
    ExpectLifted(alone, shown->GetSurfacePoints());
    // The layout makes the panels again and draws the shown group alone.
    const auto byLayout = DrawnLines([&] { layout.DrawSurfaceProjectedPathsGL(); });
    EXPECT_EQ(byLayout.size(), alone.size());
    EXPECT_TRUE(hidden->GetSurfacePointsDirty());

    // On a mold of any other kind nothing is drawn.
    testsupport::TestMold surfaceMold(1000000.0, 2000000.0, 200000.0);
    CSailFiberLayout onSurface;
    onSurface.SetMold(&surfaceMold);
    onSurface.AddNewBundle(B::luff, B::leech, 0, 0, 2, 1, false);
    EXPECT_TRUE(DrawnLines([&] { onSurface.DrawSurfaceProjectedPathsGL(); }).empty());
    CSailFiberLayout noMold;
    EXPECT_TRUE(DrawnLines([&] { noMold.DrawSurfaceProjectedPathsGL(); }).empty());
}

// A group laid on a panel mold whose panels were never made finds no edge curves to
// run between: it is built at once, not sampled without end.
TEST(PanelMoldBundleUndeveloped, AGroupOnAMoldWithoutPanelsIsBuiltAtOnce)
{
    PanelMoldMain main{5, false};
    B bundle{B::luff, B::leech, 0, 0, main.mold.get(), false};
    bundle.SetNumPaths(4);
    bundle.rebuild();
    EXPECT_EQ(bundle.GetNumPaths(), 4);
}

} // namespace panelmoldbundle_test
