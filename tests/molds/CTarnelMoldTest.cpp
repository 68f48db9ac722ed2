// The packaged mold built from in-memory models: its run-time class record, the grid
// from sorted and resampled sections, gates, reef heights, the gaff rebuild, the trim
// extension, copies, and models too thin to make a surface.
#include "molds/CTarnelMold.h"

#include "support/OwnedArray.h"
#include "support/TarnelModels.h"

#include <gtest/gtest.h>

namespace {

using tarnelmodels::Line;
using tarnelmodels::Raw;

// The point (1, 2, 3) is deliberately not the origin: tests below still find the tack at (0, 0,
// 0), so it does not shift the grid.
CTarnelMold MoldOf(Filehandler_3dm& reader, CTarnelMold::SailType type = CTarnelMold::Mainsail,
                   std::map<int, FiberPathData> fibres = {}, double reefLuff = 0.0, double reefLeech = 0.0,
                   bool trim = false)
{
    return CTarnelMold(&reader, std::move(fibres), Point3d(1, 2, 3), type, reefLuff, reefLeech, trim);
}

// A gaff: luff to the throat at 8 m, a head rising aft to the peak, horizontal sections
// below the throat and sections sloping up to the leech above it.
std::unique_ptr<Filehandler3dmMemorySource> GaffSource()
{
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    auto leechX = [](double z) { return 6.0 - z / 6.0; };
    // Five level sections at 0, 2, 4, 6 and 8 m, the last one at the height of the throat.
    for (int i = 0; i <= 4; ++i) {
        const double z = 2.0 * i;
        source->AddPolyline(CString(("mould section " + std::to_string(i)).c_str()),
                            Raw({Point3d(0, 0, z), Point3d(leechX(z) / 2, 0.3, z), Point3d(leechX(z), 0, z)}));
    }
    // These two start on the head at (1, 9) and (2, 10) and end on the leech at 10.5 and 11.5 m.
    // Each therefore rises 1.5 m from front to back, which is what the gaff rebuild has to level
    // out.
    for (int i = 0; i < 2; ++i) {
        const double headX = 1.0 + i;
        const double leechZ = 10.5 + i;
        source->AddPolyline(CString(("mould section " + std::to_string(5 + i)).c_str()),
                            Raw({Point3d(headX, 0, 8 + headX), Point3d((headX + leechX(leechZ)) / 2, 0.2, 9.5 + i),
                                 Point3d(leechX(leechZ), 0, leechZ)}));
    }
    source->AddPolyline("Luff", Raw({Point3d(0, 0, 0), Point3d(0, 0, 4), Point3d(0, 0, 8)}));
    // Along the head z = 8 + x, which the expected values of the gaff test rely on. Its depth
    // grows from 0 at the throat to 0.05 at the peak, so the two ends can be told apart by depth.
    source->AddPolyline("Head", Raw({Point3d(0, 0, 8), Point3d(2, 0.02, 10), Point3d(4, 0.05, 12)}));
    source->AddPolyline("Leech", Raw({Point3d(6, 0, 0), Point3d(5, 0, 6), Point3d(4, 0, 12)}));
    source->AddPolyline("Foot", Raw({Point3d(0, 0, 0), Point3d(6, 0, 0)}));
    return source;
}

} // namespace

TEST(CTarnelMoldTest, RunTimeClassRecordWithoutArchiveOrCreation)
{
    // A default reader holding no model is enough here, as the class record does not depend on the
    // geometry.
    Filehandler_3dm reader;
    const CTarnelMold mold = MoldOf(reader);
    const CRuntimeClass* c = mold.GetRuntimeClass();
    EXPECT_STREQ(c->m_lpszClassName, "CTarnelMold");
    // In MFC a schema of 0xFFFF marks a class without serialisation, and a null creation function
    // means that CRuntimeClass::CreateObject cannot make one. Adding either to the class changes
    // this record.
    EXPECT_EQ(c->m_wSchema, 0xFFFFu);
    EXPECT_EQ(c->m_pfnCreateObject, nullptr);
    EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(CObject));
}

TEST(CTarnelMoldTest, GridOfElevenByTwentyOneFromSectionsInAnyOrder)
{
    const tarnelmodels::Sail sail;
    auto inOrder = tarnelmodels::Reader(sail.Source(false));
    auto reversed = tarnelmodels::Reader(sail.Source(true));
    const CTarnelMold a = MoldOf(*inOrder);
    const CTarnelMold b = MoldOf(*reversed);
    ASSERT_EQ(a.getU(), 11);
    ASSERT_EQ(a.getV(), 21);
    testsupport::OwnedArray<Point3d> ga(a.getData());
    testsupport::OwnedArray<Point3d> gb(b.getData());
    // The grids are compared for exact equality, not within a tolerance: the sections have to be
    // put in order before any arithmetic, so that both sources go through the same sums.
    for (int i = 0; i < 11 * 21; ++i)
        ASSERT_EQ(ga.get()[i], gb.get()[i]) << i;
    EXPECT_EQ(a.GetTack(), Point3d(0, 0, 0));
    EXPECT_NEAR((a.GetClew() - Point3d(5, 0, 0)).norm(), 0.0, 1e-12);
    EXPECT_EQ(a.GetHeadFwd(), Point3d(0, 0, 15));
    EXPECT_NEAR(a.GetHeadAft().x, 0.2, 1e-12);
    EXPECT_EQ(a.GetSystem(), 0);
}

TEST(CTarnelMoldTest, TwoPointSectionsSpreadAlongTheirChord)
{
    tarnelmodels::Sail sail;
    sail.sectionPoints = 2;
    auto reader = tarnelmodels::Reader(sail.Source());
    const CTarnelMold mold = MoldOf(*reader);
    testsupport::OwnedArray<Point3d> grid(mold.getData());
    // The first 11 grid points are the foot row. Its 5 m chord is split into 10 equal steps, so
    // column c lies at 0.5 * c, for example 1.5 at column 3.
    for (int c = 0; c < 11; ++c)
        EXPECT_NEAR(grid.get()[c].x, 0.5 * c, 1e-12) << c;
}

TEST(CTarnelMoldTest, ReefHeightsClampedByTheConstructorOnly)
{
    Filehandler_3dm reader;
    // The constructor brings -0.5 up to 0 and 1.7 down to 1, but the setters below store the same
    // values as given. Code that uses the setters has to keep to the range 0 to 1 itself.
    CTarnelMold mold = MoldOf(reader, CTarnelMold::Mainsail, {}, -0.5, 1.7);
    EXPECT_EQ(mold.GetReefLuffHeight(), 0.0);
    EXPECT_EQ(mold.GetReefLeechHeight(), 1.0);
    mold.SetReefLuffHeight(-0.5);
    mold.SetReefLeechHeight(1.7);
    EXPECT_EQ(mold.GetReefLuffHeight(), -0.5);
    EXPECT_EQ(mold.GetReefLeechHeight(), 1.7);

    struct Case {
        CTarnelMold::SailType type;
        double luff, leech;
        bool reefed;
    };
    // One height above zero is enough to make a mainsail reefed. A headsail or a gaff mainsail
    // does not count as reefed even with both heights at 0.3.
    const Case cases[] = {{CTarnelMold::Headsail, 0.3, 0.3, false},
                          {CTarnelMold::Mainsail, 0.0, 0.3, true},
                          {CTarnelMold::Mainsail, 0.0, 0.0, false},
                          {CTarnelMold::GaffMainsail, 0.3, 0.3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(MoldOf(reader, c.type, {}, c.luff, c.leech).GetIsReefedSail(), c.reefed) << c.type;
}

TEST(CTarnelMoldTest, GatesKeepBattensAndPatchesBackButNotSlides)
{
    auto source = tarnelmodels::Sail().Source();
    // Pocket 0 is 5 cm long and starts on the luff, while Pocket 1 is 1 m long and starts 2 m aft.
    // Both come back as battens, yet there is a single slide.
    source->AddPolyline("Pocket 0", Raw({Point3d(0, 0, 5), Point3d(0.05, 0, 5)}));
    source->AddPolyline("Pocket 1", Raw({Point3d(2, 0, 8), Point3d(3, 0, 8)}));
    auto reader = tarnelmodels::Reader(std::move(source));
    CTarnelMold mold = MoldOf(*reader);
    EXPECT_TRUE(mold.GetBattens().empty());
    EXPECT_TRUE(mold.GetBattenData().empty());
    EXPECT_TRUE(mold.GetPatches().empty());
    // Slides are available before any Include call, unlike battens, batten data and patches.
    ASSERT_EQ(mold.GetSlides().size(), 1u);
    mold.IncludeBattens(true);
    mold.IncludePatches(true);
    EXPECT_EQ(mold.GetBattens().size(), 2u);
    // Until batten data is set there is one zero point per pocket, here two. Setting it replaces
    // the whole list without matching its length to the pockets, so a single point is accepted for
    // two battens.
    EXPECT_EQ(mold.GetBattenData(), std::vector<Point3d>(2, Point3d()));
    // Opening the gate adds nothing by itself: this model has no patch lines, so the list stays
    // empty.
    EXPECT_TRUE(mold.GetPatches().empty());
    mold.SetBattenData({Point3d(1, 1, 1)});
    EXPECT_EQ(mold.GetBattenData(), std::vector<Point3d>{Point3d(1, 1, 1)});
}

TEST(CTarnelMoldTest, GaffRebuildsSlopedSectionsAndItsEdgesAtTheThroat)
{
    auto reader = tarnelmodels::Reader(GaffSource());
    const CTarnelMold mold = MoldOf(*reader, CTarnelMold::GaffMainsail);
    // The throat is the head end with the smaller depth.
    EXPECT_EQ(mold.GetHeadFwd(), Point3d(0, 0, 8));
    ASSERT_EQ(mold.GetHead().size(), 2u);
    // The rebuilt head is level, both ends 2 cm below the peak at 12 m, and the luff is carried up
    // from the throat to that same height.
    EXPECT_NEAR(mold.GetHead()[0].z, 11.98, 1e-9);
    EXPECT_NEAR(mold.GetHead()[1].z, 11.98, 1e-9);
    EXPECT_NEAR(mold.GetLuff().back().z, 11.98, 1e-9);
    // The top row is the highest rebuilt section: level, on the head and the leech.
    const Point3d top = mold.GetHeadAft();
    testsupport::OwnedArray<Point3d> grid(mold.getData());
    // The highest section ends on the leech at 11.5 m, and 2 cm less gives 11.48. On the head line
    // x = z - 8, hence 3.48; on the leech x = 6 - 11.48 / 6, about 4.09.
    EXPECT_NEAR(grid.get()[20 * 11].z, 11.48, 1e-9);
    EXPECT_NEAR(grid.get()[20 * 11].x, 3.48, 1e-9);
    EXPECT_NEAR(top.z, 11.48, 1e-9);
    EXPECT_NEAR(top.x, 6.0 - 11.48 / 6.0, 1e-9);
    EXPECT_LT(mold.GetThroatPointMeshPosition(), 100.0);
    // The luff line breaks at the throat: below it along tack to throat, above it
    // along throat to the top of the grid's luff column.
    const double u = 8.0 / (8.0 + (grid.get()[20 * 11] - Point3d(0, 0, 8)).norm());
    // The luff line runs 8 m to the throat and about 4.92 m on to the top, so u is about 0.62.
    // Half of u is then 4 m up the lower leg, where x is still 0. A straight line from tack to top
    // would give x above 1 there.
    const Point3d low = mold.GetLuffAt(u / 2, 4.0 / top.z);
    EXPECT_NEAR(low.z, 4.0, 1e-9);
    EXPECT_NEAR(low.x, 0.0, 1e-9);
    const Point3d high = mold.GetLuffAt(1.0, 1.0);
    EXPECT_NEAR(high.z, 11.48, 1e-9);
    EXPECT_NEAR(high.x, 3.48, 1e-9);
    auto plain = tarnelmodels::Reader(tarnelmodels::Sail().Source());
    // A mold without a throat reports 100, so a smaller value is what tells a broken luff from a
    // plain one.
    EXPECT_EQ(MoldOf(*plain).GetThroatPointMeshPosition(), 100.0);
}

TEST(CTarnelMoldTest, TrimExtensionScalesEndSegmentsByTheFootLength)
{
    auto reader = tarnelmodels::Reader(tarnelmodels::Sail().Source());
    std::map<int, FiberPathData> groups;
    groups[7].paths = {{Point3d(1, 0, 2), Point3d(2, 0, 2)}, {Point3d(3, 0, 3)}};
    groups[7].name = "g";
    for (bool trim : {true, false}) {
        CTarnelMold mold = MoldOf(*reader, CTarnelMold::Mainsail, groups, 0, 0, trim);
        // Fibre paths are gated too and come back empty unless they are included first.
        mold.IncludeFiberPaths(true);
        const auto paths = mold.GetFiberPaths();
        ASSERT_EQ(paths.size(), 1u);
        const Line& p = paths[0][0];
        if (trim) {
            // The unit end segments reach the foot's length beyond each end.
            const double foot = mold.GetFootCurveLength();
            EXPECT_GT(foot, 5.0);
            ASSERT_EQ(p.size(), 4u);
            // One point is added at each end, making 4 out of 2. The end segment is multiplied by
            // the foot length, and since it is 1 m long here the reach equals that length. The
            // foot curve is longer than its 5 m chord, so the path starts forward of x = -4.
            EXPECT_NEAR(p.front().x, 1.0 - foot, 1e-12);
            EXPECT_NEAR(p.back().x, 2.0 + foot, 1e-12);
        } else {
            EXPECT_EQ(p.size(), 2u);
        }
        // A path of one point has no end segment to give a direction, so it keeps its single point
        // with or without the trim.
        EXPECT_EQ(paths[0][1].size(), 1u);
    }
}

TEST(CTarnelMoldTest, SeamsByFullNameTheLaterReplacingAndNoZoneSeamsFromAModel)
{
    auto source = tarnelmodels::Sail().Source();
    source->AddPolyline("Seam 0-0", Raw({Point3d(0, 0, 1), Point3d(5, 0, 1)}));
    // Same name as the line before it but at height 2 instead of 1, so the height read back below
    // shows which of the two was kept.
    source->AddPolyline("Seam 0-0", Raw({Point3d(0, 0, 2), Point3d(4, 0, 2)}));
    source->AddPolyline("ZoneSeam 0", Raw({Point3d(0, 0, 7), Point3d(3, 0, 7)}));
    source->AddPolyline("Patch Tack 0", Raw({Point3d(0, 0, 1), Point3d(1, 0, 0)}));
    auto reader = tarnelmodels::Reader(std::move(source));
    CTarnelMold mold = MoldOf(*reader);
    ASSERT_EQ(mold.GetSeams().size(), 1u);
    EXPECT_EQ(mold.GetSeams().at("Seam 0-0")[0].z, 2.0);
    // The ZoneSeam line in the model is not counted as a zone seam, nor does it turn up among the
    // ordinary seams. The patch map, in contrast to GetPatches, is filled without opening a gate.
    EXPECT_EQ(mold.GetNumZoneSeams(), 0);
    EXPECT_EQ(mold.GetPatchMap().size(), 1u);
}

TEST(CTarnelMoldTest, CopiesShareNothing)
{
    auto reader = tarnelmodels::Reader(tarnelmodels::Sail().Source());
    CTarnelMold mold = MoldOf(*reader);
    CTarnelMold copy(mold);
    // Starting as a headsail shows that assignment replaces the type as well as the geometry.
    CTarnelMold assigned = MoldOf(*reader, CTarnelMold::Headsail);
    assigned = mold;
    // The move comes after both copies are made: if either shared its points with the original,
    // its tack would shift to x = 1 as well.
    mold.Move(Point3d(1, 0, 0));
    EXPECT_EQ(copy.GetTack(), Point3d(0, 0, 0));
    EXPECT_EQ(assigned.GetTack(), Point3d(0, 0, 0));
    EXPECT_EQ(assigned.GetType(), CTarnelMold::Mainsail);
    EXPECT_EQ(mold.GetTack(), Point3d(1, 0, 0));
}

TEST(CTarnelMoldTest, ModelsTooThinForASurfaceGiveAnEmptyMold)
{
    // One section of points and one of a single point: nothing to span a grid.
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    source->AddPolyline("mould section 0", Raw({Point3d(0, 0, 0), Point3d(1, 0, 0)}));
    source->AddPolyline("mould section 1", Raw({Point3d(0, 0, 5)}));
    auto reader = tarnelmodels::Reader(std::move(source));
    CTarnelMold mold = MoldOf(*reader);
    // An empty mold is recognised by its zero grid size. Its corner getters return the default
    // point, which cannot be told from a real corner at the origin.
    EXPECT_EQ(mold.getU(), 0);
    EXPECT_EQ(mold.getV(), 0);
    EXPECT_EQ(mold.GetTack(), Point3d());
    EXPECT_EQ(mold.GetHeadAft(), Point3d());
    Point3d p(0.5, 7, 2);
    EXPECT_FALSE(mold.GetOffset(p));
    EXPECT_EQ(p, Point3d(0.5, 7, 2));
    // The mesh still has its full 4 * 3 points, all at the default, so a caller gets no null to
    // test for.
    testsupport::OwnedArray<Point3d> mesh(mold.GetQuadMesh(4, 3));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(mesh.get()[i], Point3d());
    int n = 0;
    testsupport::OwnedArray<Point3d> geodesic(mold.ComputeGeodesic(Point3d(0, 0, 0), Point3d(1, 0, 1), n, 1.0));
    // The ends are about 1.41 m apart, and the count is worked out from them even without a
    // surface.
    EXPECT_EQ(n, 20);

    // A model without a reader at all.
    CTarnelMold none(nullptr, {}, Point3d(), CTarnelMold::Headsail, 0, 0, false);
    EXPECT_EQ(none.getU(), 0);
}
