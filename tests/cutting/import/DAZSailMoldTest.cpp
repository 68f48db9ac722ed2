// The panel mold: loading whole files, sorting, laying out and lining up panels, and
// the rigid moves, twists and joins of single panels.
#include "cutting/import/DAZSailMold.h"

#include "DAZSailFixture.h"

#include "support/ScratchFolder.h"

#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace dazmoldtest {

using dazsailfixture::Line;

using namespace dazsailfixture;

// Compares coordinate by coordinate, so a failure names the axis that is off; the tolerance
// applies to each axis and not to the distance.
void ExpectNear(const Point3d& a, const Point3d& b, double tol, const std::string& what = "")
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(DAZSailMoldLoad, DefaultMoldIsAValidImportedMoldSelectingPanelOne)
{
    DAZSailMold mold;
    EXPECT_EQ(mold.GetMoldType(), CSailMold::mold_imported);
    EXPECT_TRUE(mold.GetMoldValid());
    // Panel 1 is selected although the list is empty. ResetPanels later sets the selection to 0,
    // so the two states can be told apart.
    EXPECT_EQ(mold.GetSelectedPanel(), 1);
    EXPECT_EQ(mold.GetSelectedTri(), 0);
    EXPECT_TRUE(mold.getDAZPanels()->empty());
    EXPECT_EQ(mold.GetPattern(), nullptr);
}

TEST(DAZSailMoldLoad, CuttingFileInEitherLineEndLoadsSortedFittedPanelsWithPlacedDetails)
{
    testsupport::ScratchFolder dir;
    for (bool crlf : {false, true}) {
        const std::string path = dir.WriteBytes(crlf ? "crlf.daz" : "lf.daz", CuttingFile(3, 1.5, crlf));
        // The sink has to exist before the mold, because the file constructor reports its errors
        // while it runs.
        platform::CapturingMessageSink boxes;
        DAZSailMold mold(path.c_str(), "Velt-Studio", nullptr);
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_TRUE(mold.GetMoldValid());
        ASSERT_EQ(mold.getDAZPanels()->size(), 3u);
        // Sorted foot first and stacked upwards.
        EXPECT_GT(mold.getDAZPanels()->at(0)->GetBottomPoly2d()->points.back().x,
                  mold.getDAZPanels()->at(1)->GetBottomPoly2d()->points.back().x);
        EXPECT_EQ(mold.getDAZPanels()->at(0)->GetTopPoly3d()->points.size(), 40u);
        // The file constructor leaves panel 0 selected, which differs from the default
        // constructor's 1.
        EXPECT_EQ(mold.GetSelectedPanel(), 0);
        EXPECT_NE(mold.GetMeshPoints(), nullptr);
        EXPECT_EQ(mold.GetMeshRows(), 4);
        const auto& detail = mold.getDAZPanels()->at(1)->GetDetails().at(0);
        ASSERT_EQ(detail->points3d.size(), 1u);
        // The detail must be lifted along with its panel: a point left at the panel's own origin
        // would be below the seam on which panel 1 stands.
        EXPECT_GT(detail->points3d[0].z, mold.getDAZPanels()->at(1)->BottomLeft().z);
    }
}

TEST(DAZSailMoldLoad, FileConstructorReportsEmptyAndBrokenFiles)
{
    testsupport::ScratchFolder dir;
    struct Case {
        const char* name;
        std::string text;
        const char* producer;
        const char* message;
    };
    std::string broken = CuttingFile(3);
    // Overwrites 40 characters from the second panel's header on. The first panel still parses,
    // yet the mold must end up empty, so a failed load also drops the panels already read.
    broken.replace(broken.find("1A 6 PANEL1"), 40, "1A 6 PANEL1\n1A P 0 X\nA 2 (0,0) (1,1)\n0\n");
    // Two messages are kept apart: one for a file that was read through but gave no panels, the
    // other for a file that could not be parsed or opened. The producer name is case sensitive, so
    // "ascii" does not select the ASCII reader.
    const Case cases[] = {
        {"empty", "head\n0 0 0 0\n0\n", "Velt-Studio", "No panels successfully read in file "},
        {"second panel broken", broken, "Velt-Studio", "Error parsing file "},
        {"ascii in lower case", AsciiFile(2, 1.0, "\n"), "ascii", "No panels successfully read in file "},
        {"ascii without line end", "ASCII PANELS", "Ascii", "Error parsing file "},
        {"missing", "", "Velt-Studio", "Error parsing file "},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(c.name) == "missing" ? dir / "nothing-here.daz" : dir.WriteBytes(c.name, c.text);
        platform::CapturingMessageSink boxes;
        DAZSailMold mold(path.c_str(), c.producer, nullptr);
        EXPECT_FALSE(mold.GetMoldValid()) << c.name;
        EXPECT_TRUE(mold.getDAZPanels()->empty()) << c.name;
        // Exactly one box per failure, so the reader and the constructor must not both report the
        // same error.
        ASSERT_EQ(boxes.Count(), 1) << c.name;
        EXPECT_EQ(boxes.Last().text,
                  CString(c.message) + path.c_str() + ". Please check format and file type are correct.")
            << c.name;
        EXPECT_EQ(boxes.Last().owner, nullptr);
        EXPECT_EQ(boxes.Last().caption, "Error"); // the system's caption of a box given none
        // The type also holds button flags, so only the icon bits are compared.
        EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONERROR);
    }
}

TEST(DAZSailMoldLoad, FileWithoutClosingLineKeepsItsPanelsAndSimpleLoadStacksThemFlat)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir.WriteBytes("open.daz", CuttingFile(3, 1.5, false, false));
    DAZSailMold mold;
    // LoadSimple neither sorts nor resamples: the edges keep the 11 points of the file and no
    // triangle strip is built. Each panel is just placed 250000 above the one before.
    ASSERT_TRUE(mold.LoadSimple(path.c_str(), "Velt-Studio"));
    ASSERT_EQ(mold.getDAZPanels()->size(), 3u);
    // Not sorted: the file holds the head panel first, and it stays at the bottom.
    for (int i = 0; i < 3; ++i) {
        const DAZPanel2d* p = mold.getDAZPanels()->at(i);
        EXPECT_TRUE(p->GetTriStrip().empty());
        EXPECT_NEAR(p->GetBottomPoly3d()->points.front().z, i * 250000.0, 1e-6);
        EXPECT_EQ(p->GetBottomPoly3d()->points.size(), 11u);
    }
}

TEST(DAZSailMoldLoad, AsciiFilesLoadAlikeWithEachLineEnd)
{
    testsupport::ScratchFolder dir;
    std::vector<std::vector<Point3d>> tops;
    for (const char* d : {"\n", "\r", "\r\n"}) {
        // The count of results so far numbers the files, giving each line end a file of its own.
        const std::string path = dir.WriteBytes("panels" + std::to_string(tops.size()) + ".txt", AsciiFile(3, 1.5, d));
        DAZSailMold mold;
        ASSERT_TRUE(mold.LoadAsciiSimple(path.c_str())) << tops.size();
        ASSERT_EQ(mold.getDAZPanels()->size(), 3u);
        tops.push_back(mold.getDAZPanels()->at(2)->GetTopPoly3d()->points);
    }
    // The comparison is exact, as the same text must give the same numbers whatever ends its
    // lines.
    EXPECT_EQ(tops[0], tops[1]);
    EXPECT_EQ(tops[0], tops[2]);
    const std::string none = dir.WriteBytes("none.txt", "ASCII\nx\n0\n");
    DAZSailMold empty;
    // An ASCII file without panels counts as a successful load at this level. Treating an empty
    // result as an error is left to the file constructor.
    EXPECT_TRUE(empty.LoadFromAsciiFile(none.c_str()));
    EXPECT_TRUE(empty.getDAZPanels()->empty());
}

TEST(DAZSailMoldLayout, SortKeepsEqualBottomsInOrderAndEmptyBottomsLast)
{
    DAZSailMold mold;
    auto& panels = *mold.getDAZPanels();
    for (double w : {5.0, 7.0, 7.0, 3.0})
        panels.push_back(Flat(w * 10000.0));
    // The panel without a bottom is put first, so it only ends up last if the sort moves it there.
    panels.insert(panels.begin(), new DAZPanel2d);
    // Pointers are compared, not widths, so the two panels of width 70000 stay distinguishable and
    // a swap between them would show.
    const std::vector<DAZPanel2d*> before = panels;
    mold.SortPanels();
    EXPECT_EQ(panels, (std::vector<DAZPanel2d*>{before[2], before[3], before[1], before[4], before[0]}));
    // SortCompare answers true when the panel it is called on belongs after its argument: width
    // 30000 against 50000 is true. Equal widths give false, which keeps equal panels in their
    // order.
    EXPECT_TRUE(before[3]->SortCompare(before[2]) == false && before[4]->SortCompare(before[1]));
    EXPECT_FALSE(before[1]->SortCompare(nullptr));
}

TEST(DAZSailMoldLayout, ResetOrdersChooseLineUpAndUpperFlags)
{
    struct Case {
        int order;
        std::vector<bool> upper;
    };
    // Orders 0 and 1 alternate the flag from opposite starts. Orders 3 and 4 give the foot panel
    // one value and the panels above it the other.
    const Case cases[] = {{0, {false, true, false}}, {1, {true, false, true}}, {3, {false, true, true}},
                          {4, {true, false, false}}};
    for (const Case& c : cases) {
        DAZSailMold mold;
        for (double w : {300000.0, 200000.0, 100000.0})
            mold.getDAZPanels()->push_back(Flat(w));
        mold.ResetPanels(5, static_cast<DAZSailMold::enum_order>(c.order));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(mold.getDAZPanels()->at(i)->GetUpperFlag(), c.upper[i]) << c.order << " " << i;
        // Five points per edge make four quads, and two triangles in each give 8.
        EXPECT_EQ(mold.GetNumTrisPerPanel(), 8);
    }
    // An order outside the table still resamples and sorts, but neither lines up nor triangulates.
    DAZSailMold mold;
    // The narrower panel is added first, so finding the 200000 one at index 0 afterwards proves
    // that sorting took place.
    mold.getDAZPanels()->push_back(Flat(100000.0));
    mold.getDAZPanels()->push_back(Flat(200000.0));
    mold.ResetPanels(6, static_cast<DAZSailMold::enum_order>(7));
    EXPECT_EQ(mold.getDAZPanels()->at(0)->GetBottomPoly3d()->points.back(), Point3d(200000, 0, 0));
    // Panel 1 still starts at the origin instead of on top of panel 0, which shows that no line-up
    // was done.
    EXPECT_EQ(mold.getDAZPanels()->at(1)->GetBottomPoly3d()->points.front(), Point3d(0, 0, 0));
    EXPECT_EQ(mold.getDAZPanels()->at(1)->GetBottomPoly3d()->points.size(), 6u);
    EXPECT_EQ(mold.GetNumTrisPerPanel(), 0);
    EXPECT_EQ(mold.GetSelectedPanel(), 0);
}

TEST(DAZSailMoldLayout, LineUpsJoinEachPanelToThePanelBelow)
{
    // The order decides which points meet at a seam: the leech corners for 0, the luff corners for
    // 1 and the middle points for 2.
    for (int order : {0, 1, 2}) {
        DAZSailMold mold;
        testsupport::ScratchFolder dir;
        const std::string path = dir.WriteBytes("sail.daz", CuttingFile(3, 1.5));
        ASSERT_TRUE(mold.LoadSimple(path.c_str(), "Velt-Studio"));
        mold.ResetPanels(40, static_cast<DAZSailMold::enum_order>(order));
        const auto& p = *mold.getDAZPanels();
        ExpectNear(p[0]->BottomLeft(), Point3d(0, 0, 0), 1e-6, "tack at the origin");
        // The aft end of the foot must also lie at z 0, so the lowest panel is turned level as
        // well as moved to the origin.
        EXPECT_NEAR(p[0]->BottomRight().z, 0.0, 1e-6);
        EXPECT_GT(p[0]->BottomRight().x, 0.0);
        for (int i = 1; i < 3; ++i) {
            if (order == 1)
                ExpectNear(p[i]->BottomLeft(), p[i - 1]->TopLeft(), 1e-6, "luff corners meet");
            else if (order == 0)
                ExpectNear(p[i]->BottomRight(), p[i - 1]->TopRight(), 1e-6, "leech corners meet");
            else
                ExpectNear(p[i]->GetBottomPoly3d()->points[20], p[i - 1]->GetTopPoly3d()->points[20], 1e-6,
                           "middle points meet");
        }
    }
}

TEST(DAZSailMoldLayout, UpsideDownPanelsAreTurnedOver)
{
    DAZSailMold mold;
    DAZPanel2d* p = Flat(100000.0);
    mold.getDAZPanels()->push_back(p);
    mold.ResetPanelsSimple();
    // Half a turn about the x direction through the top left corner swings the bottom above the
    // top while that corner stays in place.
    p->rotatePanelXAbout(DAZSailMold::kPi, p->TopLeft());
    // Checks the precondition: without a panel that is really upside down, the correction below
    // would have nothing to prove.
    ASSERT_LT(p->TopLeft().z, p->BottomLeft().z);
    mold.CorrectPanelFacing3D();
    EXPECT_GT(p->TopLeft().z, p->BottomLeft().z);
}

TEST(DAZSailMoldLayout, HeadingAddsPiOnlyForNegativeX)
{
    // The added constant is this decimal literal, not the nearest double to pi, so the exact
    // comparison depends on these digits.
    EXPECT_EQ(DAZPanel2d::HeadingXZ(Point3d(-1, 0, 0)), 3.14159265358979);
    // At x = 0 the heading is plus or minus pi / 2 by the sign of z, with nothing added.
    EXPECT_EQ(DAZPanel2d::HeadingXZ(Point3d(0, 0, 2)), std::atan2(1.0, 0.0));
    EXPECT_EQ(DAZPanel2d::HeadingXZ(Point3d(0, 0, -2)), -std::atan2(1.0, 0.0));
}

TEST(DAZSailMoldQueriesBasic, SeamNumbersAnglesAndIndexChecks)
{
    DAZSailMold mold;
    mold.getDAZPanels()->push_back(Flat(200000.0));
    mold.getDAZPanels()->push_back(Flat(100000.0));
    // Four points per edge give six triangles, 0 to 5, which is where the limits tested below come
    // from.
    mold.ResetPanels(4, DAZSailMold::leech_alternating); // panel 0 strip B, panel 1 strip A
    // GetSeamNumber takes the triangle first and then the panel, whereas GetAngle takes the panel
    // first. Seam s lies on top of panel s, and -1 means that there is no seam, as at the foot.
    EXPECT_EQ(mold.GetSeamNumber(0, 0), -1); // the foot
    EXPECT_EQ(mold.GetSeamNumber(1, 0), 0);
    EXPECT_EQ(mold.GetSeamNumber(0, 1), 1);
    EXPECT_EQ(mold.GetSeamNumber(1, 1), 0);
    EXPECT_EQ(mold.GetAngle(1, 5), 0.0);
    EXPECT_THROW(mold.GetAngle(2, 0), std::out_of_range);
    EXPECT_THROW(mold.GetAngle(0, 6), std::out_of_range);
    EXPECT_THROW(mold.GetSeamNumber(0, -1), std::out_of_range);
    // The 3 is the panel index, out of range with two panels; as a triangle index it would be
    // valid.
    EXPECT_THROW(mold.RotatePanelPointsFromTriAxis(0.1, 3, 0, true), std::out_of_range);

    // The setters clamp instead of throwing, unlike the getters above: -5 becomes 0, and 1000
    // becomes the last triangle, 5.
    mold.SetSelectedTri(-5);
    EXPECT_EQ(mold.GetSelectedTri(), 0);
    mold.SetSelectedTri(1000);
    EXPECT_EQ(mold.GetSelectedTri(), 5);
    mold.SetSelectedPanel(9);
    EXPECT_EQ(mold.GetSelectedPanel(), 1);
    DAZSailMold empty;
    // With no panels there is no range to clamp to, so both calls are ignored and the defaults of
    // triangle 0 and panel 1 remain.
    empty.SetSelectedTri(3);
    empty.SetSelectedPanel(0);
    EXPECT_EQ(empty.GetSelectedTri(), 0);
    EXPECT_EQ(empty.GetSelectedPanel(), 1);
}

TEST(DAZSailMoldQueriesBasic, ExtentsAndGridPoints)
{
    DAZSailMold empty;
    // Four different start values show that an empty mold writes none of the outputs, so callers
    // have to initialise them.
    double a = 1, b = 2, c = 3, d = 4;
    empty.GetExtents(a, b, c, d);
    EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({1, 2, 3, 4}));
    EXPECT_EQ(empty.GetGridPoint(0, 0), Point3d(0, 0, 0));
    empty.SetGridPoint(0, 0, Point3d(1, 1, 1)); // no grid: nothing to write
    // The first index runs over 3 values and the second over 2, so (2, 1) is the last point.
    // Reading one past either limit gives the origin instead of failing.
    empty.MakeGrid(3, 2);
    empty.SetGridPoint(2, 1, Point3d(5, 6, 7));
    EXPECT_EQ(empty.GetGridPoint(2, 1), Point3d(5, 6, 7));
    EXPECT_EQ(empty.GetGridPoint(3, 1), Point3d(0, 0, 0));
    EXPECT_EQ(empty.GetGridPoint(0, 2), Point3d(0, 0, 0));

    DAZSailMold mold;
    mold.getDAZPanels()->push_back(Flat(200000.0));
    mold.getDAZPanels()->push_back(Flat(100000.0));
    mold.ResetPanels(4, DAZSailMold::luff_alternating);
    mold.GetExtents(a, b, c, d);
    EXPECT_NEAR(a, 0.0, 1e-6);
    EXPECT_NEAR(b, 200000.0, 1e-6);
    EXPECT_NEAR(c, 0.0, 1e-6);
    // Two panels of height 50000 are stacked; the width comes from the wider one.
    EXPECT_NEAR(d, 100000.0, 1e-6);
}

TEST(DAZPanel2dMoves, TwistsAreAbsoluteAndMoveOnlyTheirEdge)
{
    std::unique_ptr<DAZPanel2d> p(Flat(100000.0));
    p->Make3dPoints(5);
    const auto top0 = p->GetTopPoly3d()->points;
    const auto leech0 = p->GetLeechPoly3d()->points;
    p->TwistPanelTopEdge(0.1);
    const auto once = p->GetTopPoly3d()->points;
    // The angle given is the twist to have, not one to add, so repeating the call changes nothing,
    // not even by rounding.
    p->TwistPanelTopEdge(0.1);
    EXPECT_EQ(p->GetTopPoly3d()->points, once);
    EXPECT_NE(once, top0);
    // The top's first point is its leech end, 100000 from the pivot, so it swings out by 100000 *
    // sin(0.1), about 9983.
    EXPECT_NEAR(once.front().y, 100000.0 * std::sin(0.1), 1e-6); // turned about the luff end
    p->TwistPanelTopEdge(0.0);
    for (size_t i = 0; i < top0.size(); ++i)
        ExpectNear(p->GetTopPoly3d()->points[i], top0[i], 1e-9);
    // The leech polyline does not follow a twist. Bringing it back to the corners is a separate
    // step, MakeLeechLuffEdgesConsistent.
    EXPECT_EQ(p->GetLeechPoly3d()->points, leech0);

    // Gives the top 2 points against the bottom's 5, so the bottom twist must work from its own
    // count of points.
    p->GetTopPoly3d()->points.resize(2);
    p->TwistPanelBottomEdge(0.2);
    EXPECT_NEAR(p->GetBottomPoly3d()->points.back().y, 100000.0 * std::sin(0.2), 1e-6);
    EXPECT_EQ(p->GetBottomEdgeTwist(), 0.2);
}

TEST(DAZPanel2dMoves, TopEdgeDepthsRunInOppositeOrders)
{
    std::unique_ptr<DAZPanel2d> a(Flat(100000.0)), b(Flat(100000.0));
    a->Make3dPoints(3);
    b->Make3dPoints(3);
    double depths[3] = {100.0, 200.0, 300.0};
    // This method reads the depths in station order, so station 0 gets 100, while the rotating one
    // below reads them in the order of the top points, so station 0 gets 300.
    a->PutTopEdgePointsOnStraighLineAtGivenDepthValues(depths, 3);
    b->RotateTopEdgePointsToGivenDepthValues(depths, 3);
    // Station k is top point N - 1 - k.
    EXPECT_NEAR(a->GetEdgePointByIndex(0).y, 100.0, 1e-9);
    EXPECT_NEAR(a->GetEdgePointByIndex(2).y, 300.0, 1e-9);
    EXPECT_NEAR(b->GetEdgePointByIndex(0).y, 300.0, 1e-6);
    EXPECT_NEAR(b->GetEdgePointByIndex(2).y, 100.0, 1e-6);
    // A depth beyond the rung's reach turns the station flat onto its bottom's depth line.
    double far[3] = {1e9, 1e9, 1e9};
    // No rotation of a rung 50000 long can reach a depth of 1e9. Without a limit the angle would
    // become NaN and spread into the points.
    b->RotateTopEdgePointsToGivenDepthValues(far, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(std::isfinite(b->GetEdgePointByIndex(k).y));
}

TEST(DAZPanel2dMoves, MergesOntoThePreviousTopEdge)
{
    std::unique_ptr<DAZPanel2d> below(Flat(200000.0)), above(Flat(200000.0)), avg(Flat(200000.0));
    for (DAZPanel2d* p : {below.get(), above.get(), avg.get()})
        p->Make3dPoints(5);
    // A copy, so that giving the edge a depth of 700 leaves the panel below as it was.
    polyLine3d previous = *below->GetTopPoly3d();
    for (Point3d& q : previous.points)
        q.y = 700.0;
    above->LineUpAndMergeFromLuffAboutPreviousTopEdge(&previous);
    for (int k = 0; k < 5; ++k) {
        // Indices 5 to 9 are the bottom stations from the luff, while the previous top runs from
        // the leech, hence 4 - k.
        ExpectNear(above->GetEdgePointByIndex(5 + k), previous.points[4 - k], 1e-6, "bottom takes the edge");
        EXPECT_NEAR(above->GetEdgePointByIndex(k).y, 700.0, 1e-6); // the station above follows
    }
    polyLine3d previous2 = previous;
    previous2.points[0].y = 1700.0; // the leech end; the panel is moved to the luff end's depth
    avg->LineUpAndMergeFromLuffAboutPreviousTopEdgeTakingAverage(&previous2);
    // The edge passed in is also an output. After the move the panel's leech end is at depth 700
    // and the edge's at 1700, and both become the mean, 1200.
    EXPECT_NEAR(previous2.points[0].y, 1200.0, 1e-6);
    // Exact equality, because the averaged points are shared by both sides and the seam must not
    // open through rounding.
    EXPECT_EQ(avg->GetBottomPoly3d()->points.back(), previous2.points[0]);
}

TEST(DAZPanel2dMoves, LeechIsMappedOntoTheSpanBetweenItsCorners)
{
    std::unique_ptr<DAZPanel2d> p(Flat(100000.0));
    // A leech hollowed by 10000 at half height, so that the mapping has a curve to carry over and
    // not just two end points.
    p->GetLeechPoly2d()->points = {{100000, 0}, {90000, 25000}, {100000, 50000}};
    p->Make3dPoints(5);
    // The twist moves the top right corner away from the leech's upper end, the mismatch that the
    // next call removes.
    p->TwistPanelTopEdge(0.2);
    p->MakeLeechLuffEdgesConsistent();
    ExpectNear(p->GetLeechPoly3d()->points.front(), p->BottomRight(), 1e-6);
    ExpectNear(p->GetLeechPoly3d()->points.back(), p->TopRight(), 1e-6);
}

} // namespace dazmoldtest
