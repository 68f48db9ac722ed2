// The panel mold as a sail mold: corners, edge points, depths and distances, its
// archive record, the mesh grid and the development of its panels.
#include "cutting/import/DAZSailMold.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"

#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include "DAZSailFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dazqueriestest {

using dazsailfixture::Line;

// Builds one flat panel in the y = 0 plane. The four edges form a closed loop, luff down, bottom
// aft, leech up, top forward, so the top's first point is the leech end and its last the luff end.
// Index arithmetic in the tests depends on that reversal.
DAZPanel2d* Trapezoid(double bottomWidth, double topWidth, double height = 50000.0)
{
    polyLine3d luff = Line({{0, 0, height}, {0, 0, 0}});
    polyLine3d bottom = Line({{0, 0, 0}, {bottomWidth, 0, 0}});
    polyLine3d leech = Line({{bottomWidth, 0, 0}, {topWidth, 0, height}});
    polyLine3d top = Line({{topWidth, 0, height}, {0, 0, height}});
    auto* p = new DAZPanel2d;
    // EXPECT is needed here because ASSERT_TRUE returns without a value and would not compile in a
    // function returning a pointer. A panel that fails is therefore still handed back.
    EXPECT_TRUE(p->CreateFromEdges(&luff, &bottom, &leech, &top));
    return p;
}

// Three panels stacked from the luff, flat, 5 stations each.
void Stack(DAZSailMold& mold, int n = 5)
{
    // Each top is as wide as the next bottom, so the leech is continuous: 300000, 270000, 240000,
    // 200000. The panels are all built at z 0 to 50000, and it is ResetPanels that stacks them to
    // a height of 150000.
    for (auto [b, t] : {std::pair{300000.0, 270000.0}, {270000.0, 240000.0}, {240000.0, 200000.0}})
        mold.getDAZPanels()->push_back(Trapezoid(b, t));
    mold.ResetPanels(n, DAZSailMold::luff_alternating);
}

void ExpectNear(const Point3d& a, const Point3d& b, double tol, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(DAZSailMoldQueries, MoldWithoutPanelsAnswersNeutrally)
{
    DAZSailMold mold;
    EXPECT_EQ(mold.GetTack(), Point3d(0, 0, 0));
    EXPECT_EQ(mold.GetHeadAft(), Point3d(0, 0, 0));
    // The neutral answers differ: foot length and vertical size give 1.0, while luff length and
    // area give 0.0.
    EXPECT_EQ(mold.GetFootLength(), 1.0);
    EXPECT_EQ(mold.GetLuffLength(), 0.0);
    EXPECT_EQ(mold.getVerticalSizeEstimate(), 1.0);
    EXPECT_EQ(mold.ComputeArea(), 0.0);
    EXPECT_EQ(mold.GetMeshPoints(), nullptr);
    EXPECT_EQ(mold.GetMeshPoints(3, 3), nullptr);
    // The forms that work on a point in place must leave it as it was when there is no edge to put
    // it on.
    Point3d p(1, 2, 3);
    mold.GetLuffAt(p);
    mold.GetFootAt(p);
    mold.GetHeadAt(p);
    EXPECT_EQ(p, Point3d(1, 2, 3));
    Point3d a(1, 1, 1), b(2, 2, 2);
    EXPECT_FALSE(mold.EdgeIntersectPlane(a, b));
    EXPECT_EQ(b, Point3d(2, 2, 2));
    EXPECT_EQ(mold.calculate_scale(CRect(0, 0, 580, 280), true), -2e30 / 500.0);
}

TEST(DAZSailMoldQueries, CornersAndEdgePoints)
{
    DAZSailMold mold;
    Stack(mold);
    const auto& p = *mold.getDAZPanels();
    // Panel 0 is at the foot and panel 2 at the head, so head corners come from the last panel and
    // the tack from the first.
    EXPECT_EQ(mold.GetHeadFwd(), p[2]->TopLeft());
    EXPECT_EQ(mold.GetHeadAft(), p[2]->TopRight());
    EXPECT_EQ(mold.GetTack(), p[0]->BottomLeft());
    ExpectNear(mold.GetLuffAt(1.0), p[2]->TopLeft(), 1e-6, "luff at 1");
    ExpectNear(mold.GetLuffAt(0.0), mold.GetTack(), 1e-6, "luff at 0");
    ExpectNear(mold.GetLeechAt(0.0), mold.GetClew(), 1e-6, "leech at 0");
    ExpectNear(mold.GetLeechAt(1.0), p[2]->TopRight(), 1e-6, "leech at 1");
    for (double f : {0.0, 0.5, 1.0})
        EXPECT_EQ(mold.GetFootAt(f), Point3d(0, 0, 0));

    // Only z selects the place; x and y are overwritten. Panel 1 spans z 50000 to 100000 and its
    // leech goes from x 270000 to 240000, so z 75000 gives 255000.
    Point3d q(123, 9, 75000); // half way up panel 1's leech
    mold.GetLeechAt(q);
    ExpectNear(q, Point3d(255000, 0, 75000), 1e-6);
    Point3d foot(100000, 50, -10);
    mold.GetFootAt(foot);
    ExpectNear(foot, Point3d(100000, 0, 0), 1e-6);
    // Along the head x is the coordinate kept, and the out-of-range z is replaced by the top of
    // the stack, 3 * 50000.
    Point3d head(50000, 5, 999999);
    mold.GetHeadAt(head);
    ExpectNear(head, Point3d(50000, 0, 150000), 1e-6);
    EXPECT_NEAR(mold.GetLuffLength(), 150000.0, 1e-6);
    EXPECT_NEAR(mold.GetFootLength(), 300000.0, 1e-6);
    // Each term is a panel's height times its mean width, for example (300000 + 270000) / 2 =
    // 285000 for the lowest.
    EXPECT_NEAR(mold.ComputeArea(), 50000.0 * (285000.0 + 255000.0 + 220000.0), 1e-3);
    // This is the diagonal from the tack at the origin to the aft head corner at x 200000, z
    // 150000, which is 250000.
    EXPECT_NEAR(mold.getVerticalSizeEstimate(), std::hypot(200000.0, 150000.0), 1e-6);
}

TEST(DAZSailMoldQueries, OffsetOutsideThePanelsTakesTheNearerSideAndTheLeechOnATie)
{
    DAZSailMold mold;
    Stack(mold);
    // Give the luff and the leech different depths.
    for (DAZPanel2d* p : *mold.getDAZPanels()) {
        // Depth grows with x, zero at the luff and 3000 at the clew, so the depth returned shows
        // which place on the panel was used. The points are changed in place, after the layout is
        // finished.
        for (Point3d& q : p->GetBottomPoly3d()->points)
            q.y = q.x / 100.0;
        for (Point3d& q : p->GetTopPoly3d()->points)
            q.y = q.x / 100.0;
    }
    Point3d inside(100000, 0, 25000);
    EXPECT_TRUE(mold.ComputeOffset(inside));
    EXPECT_NEAR(inside.y, 1000.0, 1e-6);
    // A false result means the point is off the panels, yet y is still written, here with the
    // luff's depth of zero.
    Point3d nearLuff(-1000, 0, 25000);
    EXPECT_FALSE(mold.ComputeOffset(nearLuff));
    EXPECT_NEAR(nearLuff.y, 0.0, 1e-9);
    // At z 25000 the leech is at x 285000, so this point lies 16000 aft of it. The corner depths
    // 3000 and 2700 average to 2850.
    Point3d nearLeech(301000, 0, 25000);
    EXPECT_FALSE(mold.ComputeOffset(nearLeech));
    EXPECT_NEAR(nearLeech.y, 2850.0, 1e-6); // the straight leech half way between its corners

    // Equally far from the deep luff and the flat leech: the leech's depth.
    DAZSailMold narrow;
    narrow.getDAZPanels()->push_back(Trapezoid(100000, 100000));
    narrow.ResetPanels(3, DAZSailMold::luff_alternating);
    // The bottom's first point and the top's last are the two luff corners, so the whole luff is
    // 100000 deep while the leech stays flat.
    narrow.getDAZPanels()->at(0)->GetBottomPoly3d()->points.front().y = 100000.0;
    narrow.getDAZPanels()->at(0)->GetTopPoly3d()->points.back().y = 100000.0;
    // The incoming y counts towards the distance. The luff is 1000 away in x and 101000 in y, the
    // leech 101000 in x and 1000 in y, so the two are equally far.
    Point3d tie(-1000, -1000, 25000);
    EXPECT_FALSE(narrow.ComputeOffset(tie));
    EXPECT_EQ(tie.y, 0.0);
}

// A mold whose depth is known everywhere, recording the points it is asked about.
class RecordingMold : public DAZSailMold {
public:
    std::vector<Point3d> asked;
    // Overriding one overload hides the others in the base class, so the using declaration below
    // is what keeps the Point3i form callable on this type.
    bool ComputeOffset(Point3d& p) override
    {
        // The point is stored before its depth is overwritten, so the list holds the query and not
        // the answer.
        asked.push_back(p);
        p.y = 1000.0;
        return true;
    }
    using DAZSailMold::ComputeOffset;
};

TEST(DAZSailMoldQueries, GeodesicDistanceStepsOverTheMoldEveryTenCentimetres)
{
    RecordingMold mold;
    // The lengths tested fit a piece count of distance / 10000 rounded to nearest: 14999 gives one
    // piece, a plain straight line with no depth query.
    EXPECT_EQ(mold.GetGeoDistance(Point3i(0, 0, 0), Point3i(14999, 0, 0)), 14999.0);
    EXPECT_TRUE(mold.asked.empty());
    // Two pieces meet at x 7500, where the mold is 1000 deep. The end points keep their own y of
    // zero and are not queried, hence a single entry in the list.
    EXPECT_NEAR(mold.GetGeoDistance(Point3i(0, 0, 0), Point3i(15000, 0, 0)), 2.0 * std::hypot(7500.0, 1000.0), 1e-9);
    ASSERT_EQ(mold.asked.size(), 1u);
    mold.asked.clear();
    mold.GetGeoDistance(Point3i(0, 0, 0), Point3i(25001, 0, 0));
    ASSERT_EQ(mold.asked.size(), 2u);
    // The step is cut to a whole number before it is repeated: 25001 / 3 becomes 8333, and the
    // second point is 2 * 8333 = 16666, not 16667.
    EXPECT_EQ(mold.asked[0].x, 8333.0);
    EXPECT_EQ(mold.asked[1].x, 16666.0);

    Point3i p(5, 0, 5);
    EXPECT_TRUE(mold.ComputeOffset(p)); // the integer form goes through the derived depth
    EXPECT_EQ(p.y, 1000);
}

TEST(DAZSailMoldArchive, DefaultRecordHoldsNoPanelsAndTwoEmptyPolylines)
{
    DAZSailMold mold;
    testsupport::LittleEndianBytes expected;
    // An MFC archive introduces a class with the new-class tag 0xFFFF, its schema number and the
    // length of its name, then the characters without a terminator.
    expected.Put<WORD>(0xFFFF).Put<WORD>(1).Put<WORD>(11);
    for (char c : std::string("DAZSailMold"))
        expected.U8(c);
    // One zero is the panel count, the other two are the point counts of the stored polylines.
    expected.I32(0).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(mold), expected.b);
}

TEST(DAZSailMoldArchive, ThreePanelsComeBackWithPolylinesAndAMeshGridButNoSelection)
{
    DAZSailMold mold;
    Stack(mold, 6);
    mold.GetStoredPolylineA().points = {Point3d(1, 2, 3)};
    mold.GetStoredPolylineB().points = {Point3d(4, 5, 6), Point3d(7, 8, 9)};
    mold.SetSelectedTri(3);
    const auto bytes = testsupport::Store(mold);
    DAZSailMold back;
    testsupport::Load(back, bytes);
    ASSERT_EQ(back.getDAZPanels()->size(), 3u);
    EXPECT_EQ(back.getDAZPanels()->at(2)->GetRuntimeClass(), RUNTIME_CLASS(DAZPanel2d));
    EXPECT_EQ(back.getDAZPanels()->at(2)->GetTopPoly3d()->points, mold.getDAZPanels()->at(2)->GetTopPoly3d()->points);
    EXPECT_EQ(back.GetStoredPolylineB().points, mold.GetStoredPolylineB().points);
    ASSERT_NE(back.GetMeshPoints(), nullptr);
    // Three panels share their seams, so the grid has one row more than there are panels: foot,
    // two seams and head.
    EXPECT_EQ(back.GetMeshRows(), 4);
    EXPECT_EQ(back.GetMeshColumns(), 6);
    // Row 3, column 5 is the last of the 24 grid points, the leech end of the head.
    EXPECT_EQ(back.GetMeshPoints()[6 * 3 + 5], mold.getDAZPanels()->at(2)->TopRight());
    // The selection is not part of the record. Triangle 3 was selected before storing, but the
    // loaded mold has the defaults of a new one.
    EXPECT_EQ(back.GetSelectedTri(), 0);
    EXPECT_EQ(back.GetSelectedPanel(), 1);
    EXPECT_EQ(back.GetPattern(), nullptr);
    EXPECT_EQ(testsupport::Store(back), bytes);

    // The cuts fall inside the class name, in the middle of the data and one byte short of the
    // end. Each has to surface as an archive exception, not as a partly filled mold reported as
    // loaded.
    for (size_t cut : {size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
        DAZSailMold partial;
        EXPECT_THROW(testsupport::Load(partial, std::vector<BYTE>(bytes.begin(), bytes.begin() + cut)),
                     CArchiveException)
            << cut;
    }
    // Writes a valid class header followed by a bare count, so that the count alone decides the
    // outcome.
    auto withCount = [](int n) {
        return testsupport::StoreWith([n](CArchive& ar) {
            ar.SerializeClass(RUNTIME_CLASS(DAZSailMold));
            ar << n;
        });
    };
    for (int n : {-1, 1 << 20}) {
        DAZSailMold bad;
        EXPECT_THROW(testsupport::Load(bad, withCount(n)), CArchiveException) << n;
    }
}

TEST(DAZSailMoldArchive, PanelsWithoutA3dTopOrBottomAreRefusedAsTheyCannotBePlaced)
{
    const struct {
        const char* what;
        // Member function pointers let one loop clear whichever combination of edges a case names.
        std::vector<polyLine3d* (DAZPanel2d::*)()> emptied;
        bool kept;
    } cases[] = {
        {"every 3D edge, as a panel is constructed",
         {&DAZPanel2d::GetTopPoly3d, &DAZPanel2d::GetBottomPoly3d, &DAZPanel2d::GetLuffPoly3d,
          &DAZPanel2d::GetLeechPoly3d},
         false},
        {"the 3D top", {&DAZPanel2d::GetTopPoly3d}, false},
        {"the 3D bottom", {&DAZPanel2d::GetBottomPoly3d}, false},
        {"the 3D luff and leech", {&DAZPanel2d::GetLuffPoly3d, &DAZPanel2d::GetLeechPoly3d}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DAZSailMold mold;
        Stack(mold);
        // Only the last panel is damaged, so the two before it can still be read.
        for (auto edge : c.emptied)
            (mold.getDAZPanels()->back()->*edge)()->points.clear();
        const std::vector<BYTE> bytes = testsupport::Store(mold);
        DAZSailMold back;
        double minX = -1.0, maxX = -1.0, minZ = -1.0, maxZ = -1.0;
        if (!c.kept) {
            EXPECT_THROW(testsupport::Load(back, bytes), CArchiveException);
            // Loading is not all or nothing: panels read before the refused one remain in the list
            // after the exception.
            EXPECT_EQ(back.getDAZPanels()->size(), 2u); // the panels before it stay
            back.GetExtents(minX, maxX, minZ, maxZ);
            EXPECT_EQ(maxZ, 100000.0); // the top of the second panel
            continue;
        }
        testsupport::Load(back, bytes);
        EXPECT_EQ(testsupport::Store(back), bytes);
        back.GetExtents(minX, maxX, minZ, maxZ);
        EXPECT_EQ(minZ, 0.0);
        EXPECT_EQ(maxZ, 150000.0);
    }
}

TEST(DAZSailMoldMesh, GridIsMadeOnceAndOnlyFromEdgesOfOneLength)
{
    DAZSailMold mold;
    Stack(mold);
    Point3d* grid = mold.GetMeshPoints();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid[0], mold.GetTack());
    EXPECT_EQ(grid[4], mold.GetClew());
    EXPECT_EQ(grid[5], mold.getDAZPanels()->at(0)->TopLeft()); // rows run from the luff
    // Moving the panel puts its tack at z 1000, so a grid still starting at the origin proves that
    // the first one was kept.
    mold.getDAZPanels()->at(0)->translatePanel(Point3d(0, 0, 1000));
    EXPECT_EQ(mold.GetMeshPoints()[0], Point3d(0, 0, 0)); // not rebuilt

    DAZSailMold uneven;
    Stack(uneven);
    // This edge now has 4 points where the others have 5, and a rectangular grid needs equal
    // columns.
    uneven.getDAZPanels()->at(1)->GetTopPoly3d()->points.pop_back();
    EXPECT_EQ(uneven.GetMeshPoints(), nullptr);
}

TEST(DAZSailMoldDevelop, PanelsBecomeFibrePanelsOfTheRootZone)
{
    CSailCuttingPattern pattern;
    DAZSailMold mold;
    mold.DevelopPanels(0); // no pattern: nothing to develop into
    Stack(mold, 40);
    mold.SetPattern(&pattern);
    mold.DevelopPanels(0);
    const auto& panels = pattern.GetRootZone().GetZoneData().GetPanelSet();
    ASSERT_EQ(panels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* fibre = dynamic_cast<FiberPanel2d*>(panels[i].get());
        ASSERT_NE(fibre, nullptr);
        EXPECT_EQ(fibre->GetFoot(), i == 0);
        EXPECT_EQ(fibre->GetHead(), i == 2);
        EXPECT_TRUE(fibre->GetLuff() && fibre->GetLeech());
        EXPECT_EQ(fibre->GetPanelNumber(), static_cast<int>(i));
        // A strip between two edges of 40 points has 2 * (40 - 1) = 78 triangles and 80 points.
        EXPECT_EQ(fibre->GetNumTris(), 78);
        int n = 0;
        fibre->GetPoints2d(n);
        ASSERT_EQ(n, 80);
        const DAZPanel2d* source = mold.getDAZPanels()->at(i);
        EXPECT_EQ(fibre->Get2dPoints()[3], source->GetBottom2d()[3]);
        // Points 0 to 39 are the bottom and the top starts at 40. The top list runs from the
        // leech, so its last point, 39, is the luff end and comes first here.
        EXPECT_EQ(fibre->Get2dPoints()[40], source->GetTop2d()[39]);
    }

    DAZSailMold one;
    one.getDAZPanels()->push_back(Trapezoid(100000, 90000));
    one.ResetPanels(10, DAZSailMold::luff_alternating);
    one.getDAZPanels()->push_back(Trapezoid(50000, 40000)); // never resampled: skipped
    one.getDAZPanels()->back()->Make3dPointsSimple();
    one.SetPattern(&pattern);
    one.DevelopPanels(0);
    // The panel set is replaced by each development: the three panels from the first mold are
    // gone.
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_TRUE(panels[0]->GetFoot());
    // The head mark belongs to the last panel of the mold's list. That one was skipped, so no
    // developed panel carries it.
    EXPECT_FALSE(panels[0]->GetHead());
}

TEST(DAZSailMoldDevelop, FibreHandOffsWithoutAPatternOrPointsDoNothing)
{
    DAZSailMold mold;
    Stack(mold);
    Point3d path3d[2] = {Point3d(1, 2, 3), Point3d(4, 5, 6)};
    Point3i path3i[2] = {Point3i(1, 2, 3), Point3i(4, 5, 6)};
    Point3d* paths[1] = {path3d};
    int counts[1] = {2};
    mold.DrawFiberPathToPanels(path3d, 2, 0, 0);
    mold.DrawFiberPathToPanels(path3i, 2, 0, 0);
    mold.DrawFiberGroupToPanels(paths, 1, counts, 0, 0);
    mold.BuildPanelSeams();
    CSailCuttingPattern pattern;
    mold.SetPattern(&pattern);
    // The cast picks an overload, since a bare nullptr would fit both the Point3d and the Point3i
    // form.
    mold.DrawFiberPathToPanels(static_cast<Point3d*>(nullptr), 2, 0, 0);
    mold.DrawFiberGroupToPanels(paths, 0, counts, 0, 0);
    mold.DrawFiberGroupToPanels(paths, 1, nullptr, 0, 0);
    mold.DrawFiberPathToPanels(path3d, 2, 0, 0); // the pattern has no older panels to take it
    EXPECT_EQ(pattern.GetRootZone().GetZoneData().GetNumDevPanels(), 0);
}

} // namespace dazqueriestest
