// A picture laid on the reference main: its enclosing panel, the projection grid with
// its spacing and its back grid, the extension over the sail's edge, and the pictures
// that get no grid.
#include "sail/details/CSailImage.h"

#include "MainPictures.h"
#include "ReferenceDesigns.h"
#include "cutting/panels/ImagePanel2d.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "support/Points.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::Str;

const Point3i kMissing(INT_MAX, INT_MAX, INT_MAX);

double GridDist(const Point3i& a, const Point3i& b)
{
    return (Point3d(a) - Point3d(b)).norm();
}

struct PictureOnMain : ::testing::Test, mainpictures::MainPictures {
    platform::CapturingMessageSink boxes;

    // How far a point lies off the surface, along its depth.
    double OffSurface(const Point3i& p)
    {
        Point3i q = p;
        main->GetSurface(0).GetOffset(q);
        return std::abs(q.y - p.y);
    }
};

TEST_F(PictureOnMain, GridLiesOnTheSurfaceAtThePicturesSpacing)
{
    const int luff = main->GetLuffLength();
    std::unique_ptr<CSailImage> picture = Picture(luff / 2, 150000, 30000, 20000);
    int columns = 0;
    int rows = 0;
    const std::vector<Point3i> front = Grid(*picture, false, columns, rows);
    EXPECT_FALSE(picture->IsDirty());
    ASSERT_EQ(columns, 30);
    ASSERT_EQ(rows, 20);
    ASSERT_EQ(front.size(), 600u);
    const double columnStep = 2 * 30000 / 29;
    const double rowStep = 2 * 20000 / 19;
    const auto node = [&](int i, int j) { return front[static_cast<size_t>(j * rows + i)]; };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const Point3i p = node(i, j);
            ASSERT_NE(p, kMissing) << i << " " << j;
            EXPECT_LE(OffSurface(p), 2.0) << i << " " << j;
            // Over the curved surface the steps stay those of the flat picture.
            if (j + 1 < columns) {
                EXPECT_NEAR(GridDist(p, node(i, j + 1)), columnStep, 0.02 * columnStep) << i << " " << j;
            }
            if (i + 1 < rows) {
                EXPECT_NEAR(GridDist(p, node(i + 1, j)), rowStep, 0.02 * rowStep) << i << " " << j;
            }
        }
    // Rows run up the sail, columns aft; the middle of the grid is the centre.
    EXPECT_GT(node(rows - 1, 0).z, node(0, 0).z);
    EXPECT_GT(node(0, columns - 1).x, node(0, 0).x);
    const Point3i middle = Point3i((Point3d(node(9, 14)) + Point3d(node(10, 15))) * 0.5);
    EXPECT_LT(GridDist(middle, picture->GetCentre()), 300.0) << Str(middle) << " " << Str(picture->GetCentre());
    for (const int flag : picture->GetExtensionFlags())
        EXPECT_EQ(flag, 0);

    // The back grid stands 20 mm behind each node, on the same side throughout.
    const std::vector<Point3i> back = Grid(*picture, true, columns, rows);
    ASSERT_EQ(back.size(), front.size());
    for (size_t k = 0; k < back.size(); ++k) {
        EXPECT_NEAR(GridDist(back[k], front[k]), 2000.0, 1.0) << k;
        EXPECT_EQ(back[k].y < front[k].y, back[0].y < front[0].y) << k;
    }
    EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(PictureOnMain, SmallestPicturesGetTwoNodesEachWay)
{
    const int luff = main->GetLuffLength();
    // 10 mm half-extents: 2 x 2 nodes 20 mm apart; 25999 gives 25 columns 2166 apart.
    struct Case {
        int width;
        int height;
        int columns;
        int rows;
        double columnStep;
        double rowStep;
    };
    for (const Case& c : {Case{1000, 1000, 2, 2, 2000.0, 2000.0}, Case{25999, 1500, 25, 2, 2166.0, 3000.0}}) {
        std::unique_ptr<CSailImage> picture = Picture(luff / 3, 120000, c.width, c.height);
        int columns = 0;
        int rows = 0;
        const std::vector<Point3i> front = Grid(*picture, false, columns, rows);
        ASSERT_EQ(columns, c.columns);
        ASSERT_EQ(rows, c.rows);
        EXPECT_NEAR(GridDist(front[0], front[static_cast<size_t>(rows)]), c.columnStep, 0.02 * c.columnStep);
        EXPECT_NEAR(GridDist(front[0], front[1]), c.rowStep, 0.02 * c.rowStep);
    }
}

TEST_F(PictureOnMain, PictureAcrossTheLeechIsExtendedOntoTheEdge)
{
    const int luff = main->GetLuffLength();
    int n = 0;
    std::unique_ptr<Point3i[]> cut(main->GetCrossCutPoints(50.0, 50.0, n));
    double length = 0.0;
    for (int i = 1; i < n; ++i)
        length += GridDist(cut[i], cut[i - 1]);
    // The picture's aft half lies beyond the leech.
    std::unique_ptr<CSailImage> picture = Picture(luff / 2, static_cast<int>(length), 30000, 20000);
    int columns = 0;
    int rows = 0;
    const std::vector<Point3i> front = Grid(*picture, false, columns, rows);
    const std::vector<Point3i> back = Grid(*picture, true, columns, rows);
    ASSERT_FALSE(front.empty());
    ASSERT_FALSE(picture->IsDirty());
    const std::vector<int>& flags = picture->GetExtensionFlags();
    int missing = 0;
    int extended = 0;
    for (size_t k = 0; k < front.size(); ++k) {
        if (front[k] == kMissing) {
            ++missing;
            EXPECT_EQ(back[k], kMissing) << k; // no front node, no back node
            continue;
        }
        if (flags[k] == 1)
            ++extended;
    }
    EXPECT_GT(missing, 0);
    EXPECT_GT(extended, 0);
    // Each row gains at most one node on the edge; a back node beside a missing front
    // node is missing too.
    EXPECT_LE(extended, rows + columns);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            const size_t k = static_cast<size_t>(j * rows + i);
            if (front[k] != kMissing && front[k + static_cast<size_t>(rows)] == kMissing) {
                EXPECT_EQ(back[k], kMissing) << i << " " << j;
            }
        }
}

TEST_F(PictureOnMain, NoNodeOnThePanelLeavesBothGridsMissing)
{
    const int luff = main->GetLuffLength();
    std::unique_ptr<CSailImage> picture = Picture(luff / 2, 150000, 30000, 20000);
    int columns = 0;
    int rows = 0;
    ASSERT_FALSE(Grid(*picture, false, columns, rows).empty());
    // A grid spanned about a point far off the developed panel hits nothing.
    picture->genGeometry(Point2d(1.0e8, 1.0e8), main.get());
    const std::vector<Point3i> front = Grid(*picture, false, columns, rows);
    const std::vector<Point3i> back = Grid(*picture, true, columns, rows);
    ASSERT_EQ(front.size(), 600u);
    ASSERT_EQ(back.size(), 600u);
    for (size_t k = 0; k < front.size(); ++k) {
        EXPECT_EQ(front[k], kMissing);
        EXPECT_EQ(back[k], kMissing);
        EXPECT_EQ(picture->GetExtensionFlags()[k], 0);
    }
}

TEST_F(PictureOnMain, PicturesWithoutExtentOrCutHaveNoGrid)
{
    const int luff = main->GetLuffLength();
    std::unique_ptr<CSailImage> picture = Picture(luff / 2, 150000, 30000, 20000);
    int columns = 0;
    int rows = 0;
    ASSERT_FALSE(Grid(*picture, false, columns, rows).empty());
    // No height: the old grid does not stand in for the new picture.
    picture->SetPlacementAbsolute(luff / 2, 150000, 30000, 0);
    EXPECT_EQ(picture->GetGrid(columns, rows, false, main.get()), nullptr);
    EXPECT_EQ(columns, 0);
    EXPECT_FALSE(picture->IsDirty());

    // A sail without a surface has no cross cut: the picture stays dirty.
    CBasicSail bare;
    surfacetest::PlacedSurface(bare);
    std::unique_ptr<CSailImage> lost = Picture(luff / 2, 150000, 30000, 20000);
    EXPECT_EQ(lost->GetGrid(columns, rows, false, &bare), nullptr);
    EXPECT_TRUE(lost->IsDirty());
}

TEST_F(PictureOnMain, TranslationPanelEnclosesThePictureWithItsMargin)
{
    const int luff = main->GetLuffLength();
    std::unique_ptr<CSailImage> picture = Picture(luff / 2, 150000, 30000, 20000);
    main->GetSurface(0);
    Point3i centre = CSailImage::GetPoint3d(main.get(), 50.0, 150000);
    main->GetSurface(0).GetOffset(centre);
    ImagePanel2d* panel = picture->BuildTranslationPanel(main.get(), centre, 30000, 20000);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, picture->GetTranslationPanel());
    Point3i tl, tr, bl, br;
    picture->GetEnclosingCorners(tl, tr, bl, br);
    // 100 mm round the picture, on the surface.
    EXPECT_NEAR(tr.x - tl.x, 2 * 40000, 200);
    EXPECT_NEAR(tl.z - bl.z, 2 * 30000, 200);
    EXPECT_LE(OffSurface(tl), 2.0);
    EXPECT_LE(OffSurface(br), 2.0);
    EXPECT_NEAR(picture->GetPanelAlignmentAngle(), 0.0, 0.01);
    // The centre maps into the developed panel, near its middle.
    Point2d d;
    ASSERT_TRUE(panel->find2d_from_3d_triangle(centre, d, 0.001));
    EXPECT_LT((d - panel->GetCentre2d()).norm(), 2000.0);
    EXPECT_EQ(static_cast<int>(picture->GetPanelNodes().size()), 2 * static_cast<int>(picture->GetPanelTriangles().size() / 2 + 1));
}

TEST_F(PictureOnMain, PictureReachingPastTheTackStartsItsPanelThere)
{
    std::unique_ptr<CSailImage> picture = Picture(20000, 20000, 30000, 30000);
    int columns = 0;
    int rows = 0;
    const std::vector<Point3i> front = Grid(*picture, false, columns, rows);
    ASSERT_FALSE(picture->IsDirty());
    Point3i tl, tr, bl, br;
    picture->GetEnclosingCorners(tl, tr, bl, br);
    EXPECT_EQ(bl, main->GetOrigin(MAST_MAX_BEND));
    // The grid runs off the sail below the foot and forward of the luff: nodes there are
    // missing, and extensions end on the edges.
    int missing = 0;
    for (const Point3i& p : front)
        missing += p == kMissing ? 1 : 0;
    EXPECT_GT(missing, 0);
    int extended = 0;
    for (const int flag : picture->GetExtensionFlags())
        extended += flag;
    EXPECT_GT(extended, 0);
}

TEST_F(PictureOnMain, PictureTurnedFarGetsAnUprightPanelLongerForeAndAft)
{
    const int luff = main->GetLuffLength();
    const double angle = 1.0; // past a quarter of pi
    std::unique_ptr<CSailImage> picture = Picture(luff / 2, 150000, 30000, 20000, angle);
    main->GetSurface(0);
    Point3i centre = CSailImage::GetPoint3d(main.get(), 50.0, 150000);
    main->GetSurface(0).GetOffset(centre);
    ASSERT_NE(picture->BuildTranslationPanel(main.get(), centre, 30000, 20000), nullptr);
    Point3i tl, tr, bl, br;
    picture->GetEnclosingCorners(tl, tr, bl, br);
    // The corners keep the turned rectangle's highest and lowest heights, and reach 1 m
    // fore and aft of it, here onto the luff and the leech.
    int top = INT_MIN;
    int bottom = INT_MAX;
    for (const Point3i& c : {Point3i(-40000, 0, 30000), Point3i(40000, 0, 30000), Point3i(-40000, 0, -30000),
                             Point3i(40000, 0, -30000)}) {
        const int z = c.rotateY(angle).z + centre.z;
        top = std::max(top, z);
        bottom = std::min(bottom, z);
    }
    EXPECT_NEAR(tl.z, top, 1);
    EXPECT_NEAR(tr.z, top, 1);
    EXPECT_NEAR(bl.z, bottom, 1);
    EXPECT_NEAR(br.z, bottom, 1);
    EXPECT_LT(tl.x, centre.x - 100000);
    EXPECT_LT(bl.x, centre.x - 100000);
    // The grid is turned on the panel by the angle between the designed and the final
    // bottom edge.
    EXPECT_NEAR(picture->GetPanelAlignmentAngle(), -angle, 0.05);
}

TEST(CSailImageGridTest, SpinnakerPanelKeepsClearOfTheNarrowHead)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    SailSurface& surface = spin->GetSurface(0);
    ASSERT_TRUE(surface.GetSpin());
    const Point3i T = spin->GetOrigin(MAST_MAX_BEND);
    const Point3i Hd = spin->GetHead(true, MAST_MAX_BEND);
    const double D = Hd.z - T.z;
    const Point3i mid = CSailImage::GetPoint3d(spin.get(), 70.0, 100000);
    // The luff-side corners' heights as fractions of tack to head, and where the top
    // corner ends up.
    struct Case {
        double top;
        double bottom;
        double kept;
    };
    for (const Case& c : {Case{0.90, 0.55, 0.85}, Case{0.82, 0.30, 0.80}, Case{0.80, 0.10, 0.75}, Case{0.90, 0.65, 0.90}}) {
        Point3i centre(mid.x, 0, static_cast<int>(T.z + (c.top + c.bottom) / 2 * D));
        surface.GetOffset(centre);
        const int height = static_cast<int>((c.top - c.bottom) / 2 * D) - 10000;
        CSailImage picture;
        ASSERT_NE(picture.BuildTranslationPanel(spin.get(), centre, 30000, height), nullptr);
        Point3i tl, tr, bl, br;
        picture.GetEnclosingCorners(tl, tr, bl, br);
        EXPECT_NEAR(tl.z, T.z + c.kept * D, 2.0) << c.top << " " << c.bottom;
    }
}

TEST(CSailImageGridTest, SideViewCrossingsOfTwoPolylinesInTheirOrder)
{
    Point3i a[] = {Point3i(0, 5, 0), Point3i(1000, 5, 0), Point3i(1000, 5, 1000)};
    Point3i b[] = {Point3i(500, 9, -500), Point3i(500, 9, 500), Point3i(1500, 9, 500)};
    const std::vector<Point3i> hits = CSailImage::PolylinePolylineXZIntersect(a, 3, b, 3);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], Point3i(500, 0, 0));
    EXPECT_EQ(hits[1], Point3i(1000, 0, 500));
    EXPECT_TRUE(CSailImage::PolylinePolylineXZIntersect(a, 1, b, 3).empty());
}

} // namespace
