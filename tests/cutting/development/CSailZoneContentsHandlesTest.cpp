// The seam editor's hit areas of a zone and the rounding of its curve handles.
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/RoundToPoint2i.h"
#include "cutting/zones/newPanelSelectPoint.h"
#include "geometry/selectPoint.h"
#include "cutting/zones/ui_rect.h"

#include "CSailZoneContentsProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <memory>

namespace {

using Probe = CSailZoneContentsProbe;

// The model point that scale 1 and offset (0, 0) put at screen (x, y).
Point3i AtScreen(int x, int y) { return Point3i(x, 0, -y); }

CSailZone* const kZone = reinterpret_cast<CSailZone*>(0x10);

using Areas = OwnedRects;

TEST(CSailZoneContentsHandlesTest, QuadrilateralPutsTheUpperPairInP2P3AndTheLowerInP0P1)
{
    struct Case {
        const char* what;
        std::array<Point2i, 4> abcd; // A = a[1], B = b[1], C = a[0], D = b[0] on the screen
        std::array<Point2i, 4> p;    // p0 .. p3 expected
    };
    const Case cases[] = {
        {"sorted by y", {{{0, 50}, {100, 60}, {0, 0}, {100, 10}}}, {{{0, 50}, {100, 60}, {0, 0}, {100, 10}}}},
        // A = B: the side lines share an end, the corners stay as given.
        {"shared end, no sort", {{{50, 100}, {50, 100}, {0, 0}, {100, 0}}}, {{{0, 0}, {100, 0}, {50, 100}, {50, 100}}}},
        {"lower pair right to left", {{{90, 80}, {10, 90}, {80, 0}, {20, 5}}}, {{{10, 90}, {90, 80}, {20, 5}, {80, 0}}}},
        // An upper pair on one column: the lower of the two on the screen comes first.
        {"upper pair on one column", {{{50, 10}, {50, 0}, {0, 100}, {100, 100}}},
         {{{0, 100}, {100, 100}, {50, 10}, {50, 0}}}},
        {"equal heights keep their order", {{{30, 10}, {10, 10}, {0, 50}, {100, 50}}},
         {{{0, 50}, {100, 50}, {10, 10}, {30, 10}}}},
    };
    CSailZoneContents contents;
    contents.SetPanelNum(3);
    for (const Case& c : cases) {
        Areas areas;
        Probe::Quad(contents, kZone, Point2i(0, 0), 1.0, false, &areas.list,
                    {AtScreen(c.abcd[2].x, c.abcd[2].y), AtScreen(c.abcd[0].x, c.abcd[0].y)},
                    {AtScreen(c.abcd[3].x, c.abcd[3].y), AtScreen(c.abcd[1].x, c.abcd[1].y)}, 7);
        ASSERT_EQ(areas.list.size(), 1u) << c.what;
        const ui_rect& r = *areas.list.front();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.p[i], c.p[i]) << c.what << " p" << i;
        EXPECT_EQ(r.p[4], Point2i(0, 0)) << c.what;
        EXPECT_EQ(r.p[5], Point2i(0, 0)) << c.what;
        EXPECT_EQ(r.zoneNum, 3);
        EXPECT_EQ(r.panelNum, 7);
        EXPECT_EQ(r.zone, kZone);
    }
    Probe::Quad(contents, kZone, Point2i(0, 0), 1.0, false, nullptr, {}, {}, 0); // nothing to record into
}

TEST(CSailZoneContentsHandlesTest, WholeZoneAndHexagonKeepTheirCornersInOrderThroughTheMirroredView)
{
    CSailZoneContents contents;
    contents.SetPanelNum(2);
    // Mirrored about x = 100 at scale 0.5: x 10 -> 95; -7.5 rounds half up to -7, 7.5 to 8.
    const Point2i offset(100, 200);
    std::unique_ptr<ui_rect> whole(
        Probe::Area(contents, kZone, offset, 0.5, true,
                    {Point3i(10, 0, 20), Point3i(15, 0, 20), Point3i(10, 0, 0), Point3i(-15, 0, 0)}, 0));
    const Point2i expected[4] = {{95, 190}, {93, 190}, {95, 200}, {108, 200}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(whole->p[i], expected[i]) << i;
    EXPECT_EQ(whole->p[4], Point2i(0, 0));
    EXPECT_EQ(whole->p[5], Point2i(0, 0));
    EXPECT_EQ(whole->zoneNum, 2);
    EXPECT_EQ(whole->zone, kZone);

    Areas areas;
    Probe::Hexagon(contents, kZone, Point2i(0, 0), 1.0, false, &areas.list, {AtScreen(0, 0), AtScreen(1, 1)},
                   {AtScreen(2, 2), AtScreen(3, 3)}, AtScreen(4, 4), AtScreen(5, 5), 4);
    ASSERT_EQ(areas.list.size(), 1u);
    const ui_rect& hex = *areas.list.front();
    const Point2i order[6] = {{1, 1}, {3, 3}, {0, 0}, {2, 2}, {4, 4}, {5, 5}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(hex.p[i], order[i]) << i;
    EXPECT_EQ(hex.panelNum, 4);
}

TEST(CSailZoneContentsHandlesTest, CurveHandleOffsetsRoundHalvesUp)
{
    struct Case {
        double x, y;
        Point2i expected;
    };
    for (const Case& c : {Case{-2.5, 2.5, {-2, 3}}, Case{1.49, -1.5, {1, -1}}, Case{-0.51, 0.5, {-1, 1}}})
        EXPECT_EQ(RoundToPoint2i(c.x, c.y), c.expected) << c.x << " " << c.y;
}

} // namespace

namespace {

// The two limit tables: the seam editor's records and the split editor's.
TEST(CSailZoneContentsHandlesTest, LimitTablesKeepATopEndBetweenItsNeighboursEachByItsOwnRule)
{
    struct Case {
        const char* what;
        double prevTop, nextTop, nextRight, nextLeft;
        double moved;
        double editor, split; // the Top each table leaves
    };
    const Case cases[] = {
        // A next seam running from the right edge to the left one bounds the editor's
        // drag at 0, the split editor's at 100.
        {"next seam off the top", 20.0, 0.0, 60.0, 70.0, 50.0, 20.0, 50.0},
        {"equal bounds open the edge", 30.0, 30.0, 0.0, 0.0, 80.0, 80.0, 80.0},
        {"crossed bounds are swapped", 60.0, 20.0, 0.0, 0.0, 80.0, 60.0, 60.0},
        {"no room below the previous seam", 40.0, 90.0, 0.0, 0.0, 10.0, 40.0, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSailZoneContents contents;
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        CSailRadialCut previous(c.prevTop, 0.0, 0.0, 0.0);
        CSailRadialCut next(c.nextTop, 0.0, c.nextLeft, c.nextRight);
        for (const bool editor : {true, false}) {
            CSailRadialCut seam(c.moved, 0.0, 0.0, 0.0);
            Point2d topLeft(c.moved, 0.0);
            Point2d bottomRight(0.0, 0.0);
            if (editor) {
                selectPoint handle(top_edge, Point2i(), 0.0, 5, 1, nullptr);
                Probe::Limit(contents, &seam, &previous, &next, bottomRight, topLeft, &handle);
            } else {
                newPanelSelectPoint handle(top_edge, Point2i(), 0.0, 5, 1, nullptr);
                Probe::Limit(contents, &seam, &previous, &next, bottomRight, topLeft, &handle);
            }
            EXPECT_EQ(seam.GetTop(), editor ? c.editor : c.split) << editor;
        }
    }
}

} // namespace
