// The sail's surface built from its design sections: the patch grid between the
// sections, its edges through the sail's corners on every reference sail, the throat,
// clew and head-corner sections, the leech kinds, the turned copies of a bare build,
// and the rebuild lock every sail shares.
#include "sail/CBasicSail.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/legacy/CSailPanel.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/GaffLuffCurve.h"
#include "geometry/curves/HollowLeech.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/curves/RotatedSailSurface.h"
#include "geometry/curves/SmoothLeech.h"
#include "geometry/curves/StraightLeech.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Locks.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "sail/detail/SurfaceSections.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using referencedesigns::SailKind;
using testsupport::Dist;

namespace {

int PatchCount(SailSurface& surface)
{
    int n = 0;
    for (auto it = surface.rbegin(); it != surface.rend(); ++it)
        ++n;
    return n;
}

// A rig-less sail of the type with its default sections.
std::unique_ptr<CBasicSail> Bare(CBasicSail::SailType_t type)
{
    auto sail = std::make_unique<CBasicSail>();
    sail->SetSailType(type);
    return sail;
}

// Apart in the side view: a section's twist and depth move its ends across the sail,
// the designed corners lie in the centre plane.
double SideDist(const Point3i& a, const Point3i& b) { return Dist(Point3i(a.x, 0, a.z), Point3i(b.x, 0, b.z)); }

std::vector<double> BuiltPositions(CBasicSail& sail)
{
    std::vector<double> out;
    for (CSailSection* s : sail.GetSections())
        out.push_back(s->GetPosition());
    return out;
}

} // namespace

// Every reference sail, with and without battens, builds two patches per band between
// its surface sections, and the surface's corners are the sail's: its luff runs from
// the tack, its foot to the clew and its leech up to the aft head corner.
TEST(CBasicSailSurfaceBuildTest, EveryReferenceSailBuildsThroughItsCorners)
{
    const auto boat = referencedesigns::MakeBoat();
    for (SailKind kind : referencedesigns::kAllSails) {
        for (bool battens : {false, true}) {
            SCOPED_TRACE(referencedesigns::Name(kind));
            SCOPED_TRACE(battens ? "with battens" : "without battens");
            auto sail = boat.Sail(kind);
            if (battens)
                sail->AddBattens(3, ParallelToWater, false);
            SailSurface& surface = sail->GetSurface(0.0);
            EXPECT_FALSE(sail->IsGeomDirty());
            EXPECT_TRUE(sail->IsViewDirty());
            const int bands = static_cast<int>(sail->GetSurfaceSections().size()) - 1;
            ASSERT_GE(bands, 1);
            EXPECT_EQ(PatchCount(surface), 2 * bands);
            // 10 mm: the section ends are rounded to whole units, and the top section's
            // twist turns its leech end a little about its luff.
            const double tol = 1000.0;
            EXPECT_LT(SideDist(surface.GetBottomLeft(), sail->GetOrigin(MAST_MAX_BEND)), tol);
            EXPECT_LT(SideDist(surface.GetBottomRight(), sail->GetClew()), tol);
            EXPECT_LT(SideDist(surface.GetTopRight(), sail->GetHeadAft()), tol);
            if (kind == SailKind::GaffMain) {
                // The luff bends into the gaff at the throat.
                EXPECT_NE(sail->GetThroatSection(), nullptr);
                EXPECT_EQ(sail->GetThroatSection()->GetLuffPos(), sail->GetThroat());
            } else {
                EXPECT_LT(SideDist(surface.GetTopLeft(), sail->GetHead(true, MAST_MAX_BEND)), tol);
            }
        }
    }
}

// A gaff sail's throat section: a new one at luff / (luff + gaff) among five sections
// or fewer, the nearest one moved there among six or more, and one already exactly
// there reused.
TEST(CBasicSailSurfaceBuildTest, GaffThroatSectionIsInsertedMovedOrReused)
{
    auto sail = Bare(CBasicSail::Gaff);
    sail->SetLuffLength(600000, false);
    sail->SetGaffLength(200000, false);
    const double q = 600000.0 / (600000.0 + 200000.0);
    auto& sections = sail->GetSections();
    while (sections.size() > 5) {
        delete sections[1];
        sections.erase(sections.begin() + 1);
    }
    sail->build_surface();
    EXPECT_EQ(sail->GetNumSections(), 6);
    ASSERT_NE(sail->GetThroatSection(), nullptr);
    EXPECT_EQ(sail->GetThroatSection()->GetPosition(), q);

    // Reused: the same section, no new one.
    CSailSection* throat = sail->GetThroatSection();
    sail->SetGeomDirty(true);
    sail->build_surface();
    EXPECT_EQ(sail->GetNumSections(), 6);
    EXPECT_EQ(sail->GetThroatSection(), throat);

    // Six sections, none at the throat: the nearest moves there.
    throat->SetPosition(q - 0.01);
    const std::vector<double> before = BuiltPositions(*sail);
    sail->build_surface();
    EXPECT_EQ(sail->GetNumSections(), 6);
    EXPECT_EQ(sail->GetThroatSection(), throat);
    EXPECT_EQ(throat->GetPosition(), q);
    EXPECT_EQ(BuiltPositions(*sail).size(), before.size());
    // The luff bends at the throat section's luff point.
    auto* luff = dynamic_cast<GaffLuffCurve*>(&sail->GetLuffBCurve());
    ASSERT_NE(luff, nullptr);
}

// Without sections below the foot the first section is pinned to the foot with no
// roach and no twist, and no clew section is kept; without sections above the head
// the last is pinned to the head.
TEST(CBasicSailSurfaceBuildTest, EndSectionsArePinnedWithoutSectionsBeyondFootAndHead)
{
    auto sail = Bare(CBasicSail::Main);
    auto& sections = sail->GetSections();
    sections.front()->SetPosition(0.02);
    sections.front()->SetTwist(4.0);
    sections.back()->SetPosition(0.97);
    sail->build_surface();
    EXPECT_EQ(sections.front()->GetPosition(), 0.0);
    EXPECT_EQ(sections.front()->GetRoach(), 0);
    EXPECT_EQ(sections.front()->GetTwist(), 0.0);
    EXPECT_EQ(sections.back()->GetPosition(), 1.0);
    EXPECT_EQ(sail->GetClewSection(), nullptr);
    EXPECT_EQ(sail->GetHeadCornerSection(), nullptr);
}

// Sections below the foot: the clew gets a section of its own, made by the build when
// no section's luff lies within 10 mm of the clew's height, and made afresh at every
// build; a section that close is adopted and keeps its values; one exactly at the
// clew fraction is adopted too.
TEST(CBasicSailSurfaceBuildTest, ClewSectionIsMadeAdoptedOrTakenExactly)
{
    auto sail = Bare(CBasicSail::Main);
    sail->SetClewPosByLeech(false);
    sail->SetClewHeight(60000);
    sail->InsertSection(new CSailSection(*sail, 10.0, 40.0, 0.0, 10.0, 5.0, -0.2, 0));
    sail->build_surface();
    CSailSection* clew = sail->GetClewSection();
    ASSERT_NE(clew, nullptr);
    EXPECT_TRUE(clew->IsClewSection());
    EXPECT_FALSE(clew->IsUserClewSection());
    const int count = sail->GetNumSections();
    const Point3i C = sail->GetClew();
    const double d = static_cast<double>(C.z - sail->GetOrigin(MAST_MAX_BEND).z) /
                     (sail->GetHead(false, MAST_MAX_BEND).z - sail->GetOrigin(MAST_MAX_BEND).z);
    EXPECT_EQ(clew->GetPosition(), d);
    // The automatic section is replaced, not added again.
    sail->SetGeomDirty(true);
    sail->build_surface();
    EXPECT_EQ(sail->GetNumSections(), count);
    EXPECT_FALSE(sail->GetClewSection()->IsUserClewSection());

    // A designer's section at the clew fraction is adopted as it is.
    auto adopted = Bare(CBasicSail::Main);
    adopted->SetClewPosByLeech(false);
    adopted->SetClewHeight(60000);
    adopted->InsertSection(new CSailSection(*adopted, 10.0, 40.0, 0.0, 10.0, 5.0, -0.2, 0));
    auto* mine = new CSailSection(*adopted, 13.0, 42.0, 2.0, 11.0, 6.0, d, 0);
    adopted->InsertSection(mine);
    const int before = adopted->GetNumSections();
    adopted->build_surface();
    EXPECT_EQ(adopted->GetClewSection(), mine);
    EXPECT_TRUE(mine->IsUserClewSection());
    EXPECT_EQ(mine->GetCamber(), 13.0);
    EXPECT_EQ(adopted->GetNumSections(), before);
}

// With the parallel foot the clew fraction is 0: the foot section is the clew section,
// adopted with its own values.
TEST(CBasicSailSurfaceBuildTest, ParallelFootAdoptsTheFootSectionAsClewSection)
{
    auto sail = Bare(CBasicSail::Main);
    sail->SetFootParallel(true);
    sail->InsertSection(new CSailSection(*sail, 10.0, 40.0, 0.0, 10.0, 5.0, -0.2, 0));
    sail->build_surface();
    ASSERT_NE(sail->GetClewSection(), nullptr);
    EXPECT_EQ(sail->GetClewSection()->GetPosition(), 0.0);
    EXPECT_TRUE(sail->GetClewSection()->IsUserClewSection());
}

// A section above the head: the aft head corner gets the section that snaps to 1.
TEST(CBasicSailSurfaceBuildTest, HeadCornerSectionSnapsToTheHead)
{
    auto sail = Bare(CBasicSail::Main);
    sail->GetSections().back()->SetPosition(0.9995);
    sail->InsertSection(new CSailSection(*sail, 10.0, 40.0, 0.0, 10.0, 5.0, 1.1, 0));
    sail->build_surface();
    CSailSection* head = sail->GetHeadCornerSection();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetPosition(), 1.0);
    EXPECT_TRUE(head->IsUserHeadSection());
}

// With sections beyond the foot and the head the surface runs past its corners: the
// surface corners are the clew section's leech point, the head section's luff point and
// the head corner section's leech point, not the patches' corners.
TEST(CBasicSailSurfaceBuildTest, SurfaceCornersBeyondFootAndHeadComeFromTheirSections)
{
    auto sail = Bare(CBasicSail::Main);
    sail->SetClewPosByLeech(false);
    sail->SetClewHeight(60000);
    sail->InsertSection(new CSailSection(*sail, 10.0, 40.0, 0.0, 10.0, 5.0, -0.2, 0));
    sail->InsertSection(new CSailSection(*sail, 10.0, 40.0, 0.0, 10.0, 5.0, 1.1, 0));
    sail->build_surface();
    ASSERT_TRUE(sail->HasNegSections());
    ASSERT_TRUE(sail->HasHighSections());
    ASSERT_NE(sail->GetClewSection(), nullptr);
    EXPECT_EQ(sail->GetClewSurface(), sail->GetClewSection()->GetLeechPos());
    EXPECT_NE(sail->GetClewSurface(), Point3i());
    CSailSection* head = sail->GetSectionAt(1.0);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->GetPosition(), 1.0);
    EXPECT_EQ(sail->GetHeadSurface(), head->GetLuffPos());
    ASSERT_NE(sail->GetHeadCornerSection(), nullptr);
    EXPECT_EQ(sail->GetHeadAftSurface(), sail->GetHeadCornerSection()->GetLeechPos());
}

// A sail built from its sections answers a foot cut from its foot section, not from
// the infinite tack-clew line: a cut across the foot hits on the foot, one far beyond
// the clew finds nothing.
TEST(CBasicSailSurfaceBuildTest, BuiltFootSectionAnswersFootCuts)
{
    const auto boat = referencedesigns::MakeBoat();
    auto main = boat.Sail(SailKind::Main);
    main->GetSurface(0.0);
    ASSERT_FALSE(main->GetSurfaceSections().empty());
    const Point3i tack = main->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = main->GetClewSurface();
    const int x = (tack.x + clew.x) / 2;
    Point3i out;
    EXPECT_TRUE(main->GetFootIntersect(Point3i(x, 0, tack.z - 100000), Point3i(x, 0, tack.z + 100000), out));
    EXPECT_NEAR(out.x, x, 2);
    const int far = clew.x + 10 * (clew.x - tack.x);
    out = Point3i(7, 7, 7);
    EXPECT_FALSE(main->GetFootIntersect(Point3i(far, 0, tack.z - 100000), Point3i(far, 0, tack.z + 100000), out));
}

// The leech kind follows the style; a style outside 0 to 2 builds straight, so the
// leech and width queries still have a leech. A hollow leech with fewer stored values
// than segments hangs the rest straight.
TEST(CBasicSailSurfaceBuildTest, LeechKindFollowsTheStyle)
{
    auto sail = Bare(CBasicSail::Main);
    sail->GetSurface(0.0);
    EXPECT_NE(dynamic_cast<StraightLeech*>(&sail->GetLeechBCurve()), nullptr);

    sail->SetLeechStyle(static_cast<LeechStyle_t>(1));
    sail->GetSurface(0.0);
    EXPECT_NE(dynamic_cast<SmoothLeech*>(&sail->GetLeechBCurve()), nullptr);
    EXPECT_NE(dynamic_cast<SmoothLeech*>(sail->build_basic_leech()), nullptr);

    sail->SetLeechStyle(static_cast<LeechStyle_t>(2));
    sail->SetNumLeechSegments(1);
    sail->SetLeechHollow(0, 0.05);
    sail->GetSurface(0.0);
    auto* hollow = dynamic_cast<HollowLeech*>(&sail->GetLeechBCurve());
    ASSERT_NE(hollow, nullptr);
    EXPECT_GT(hollow->GetSegmentWidth(sail->GetNumSections() - 2), 0);
    // No battens to hang the basic leech's hollows on: straight.
    EXPECT_NE(dynamic_cast<StraightLeech*>(sail->build_basic_leech()), nullptr);

    sail->SetLeechStyle(static_cast<LeechStyle_t>(5));
    SailSurface& surface = sail->GetSurface(0.0);
    EXPECT_NE(dynamic_cast<StraightLeech*>(&sail->GetLeechBCurve()), nullptr);
    EXPECT_GT(PatchCount(surface), 0);
    EXPECT_NE(dynamic_cast<StraightLeech*>(sail->build_basic_leech()), nullptr);
    EXPECT_GT(sail->GetLeechWidth(0.5), 0);
}

// A bare build turns a dhow's copies by pi/5 with the heel mirrored on the negative
// side; the rebuild turns them by pi/7 with the same heel on both.
TEST(CBasicSailSurfaceBuildTest, DhowCopiesOfABareBuildAndOfARebuild)
{
    auto dhow = Bare(CBasicSail::Dhow);
    dhow->build_surface();
    auto* positive = dynamic_cast<RotatedSailSurface*>(&dhow->GetSurface(0.2));
    auto* negative = dynamic_cast<RotatedSailSurface*>(&dhow->GetSurface(-0.2));
    ASSERT_NE(positive, nullptr);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(positive->GetAngles(), Point3d(-0.314159265358979, 0.0, 0.628318530717958));
    EXPECT_EQ(negative->GetAngles(), Point3d(0.314159265358979, 0.0, -0.628318530717958));

    dhow->rebuild_surface();
    negative = dynamic_cast<RotatedSailSurface*>(&dhow->GetSurface(-0.2));
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->GetAngles(), Point3d(-0.314159265358979, 0.0, -0.44879895051282714));
}

// A spinnaker's surface sections are its design sections, each turned square to the
// leech once although both lists turn it.
TEST(CBasicSailSurfaceBuildTest, SpinnakerSectionsAreTurnedOnce)
{
    const auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(SailKind::Spinnaker);
    sail->GetSurface(0.0);
    EXPECT_EQ(sail->GetSurfaceSections(), sail->GetSections());
    std::vector<Point3i> max;
    for (CSailSection* s : sail->GetSections())
        max.push_back(s->GetMaxPos());
    // A second turn is refused: the sections stand as they did.
    for (CSailSection* s : sail->GetSections())
        s->DoSpinRotate(Point3i(0, 1000, 1000));
    for (size_t i = 0; i < max.size(); ++i)
        EXPECT_EQ(sail->GetSections()[i]->GetMaxPos(), max[i]) << i;
}

// The maximum-depth line meets the foot near the foot and the head near the head.
TEST(CBasicSailSurfaceBuildTest, MaxDepthLineEndsOnFootAndHead)
{
    auto sail = Bare(CBasicSail::Main);
    sail->GetSurface(0.0);
    const Point3i foot = sail->GetMaxCurveFootIntersect();
    const Point3i head = sail->GetMaxCurveHeadIntersect();
    EXPECT_LT(std::abs(foot.z - sail->GetOrigin(MAST_MAX_BEND).z), 5000);
    EXPECT_GT(foot.x, sail->GetOrigin(MAST_MAX_BEND).x);
    EXPECT_LT(foot.x, sail->GetClew().x);
    EXPECT_LT(std::abs(head.z - sail->GetHead(true, MAST_MAX_BEND).z), 5000);
    std::unique_ptr<BezierChain> basic(sail->GetBasicMaxCurve());
    int n = 0;
    basic->GetPoints(n);
    EXPECT_EQ(n, sail->GetNumSections());
}

// The design and batten sections merge by luff height; a batten section replaces the
// design section whose leech point lies within 1 mm, except the head section met after
// it; 100 units apart is apart.
TEST(CBasicSailSurfaceBuildTest, BattenSectionsMergeByHeightAndReplaceMatchingLeechPoints)
{
    CSailSection d0, d1, d2, d3, b0, b1;
    using surfacesections::Entry;
    const std::vector<Entry> design{{&d0, 0, 0, false}, {&d1, 1000, 1000, false}, {&d2, 2000, 2000, false},
                                    {&d3, 3000, 3000, true}};
    struct Case {
        const char* name;
        std::vector<Entry> battens;
        std::vector<CSailSection*> want;
    };
    const Case cases[] = {
        {"between", {{&b0, 1500, 1500, false}}, {&d0, &d1, &b0, &d2, &d3}},
        {"replaces, leech 99 off", {{&b0, 900, 1099, false}}, {&d0, &b0, &d2, &d3}},
        {"100 off is apart", {{&b0, 900, 1100, false}}, {&d0, &b0, &d1, &d2, &d3}},
        {"replaces, batten higher", {{&b0, 1050, 1050, false}}, {&d0, &b0, &d2, &d3}},
        {"head stays after a batten", {{&b0, 2900, 3000, false}}, {&d0, &d1, &d2, &b0, &d3}},
        {"above everything", {{&b0, 4000, 4000, false}, {&b1, 5000, 5000, false}},
         {&d0, &d1, &d2, &d3, &b0, &b1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(surfacesections::Merge(design, c.battens), c.want) << c.name;
}

// The hollow values passed to the leech: padded with zeros for missing values, and
// framed by zeros for the stretches below the foot and above the head.
TEST(CBasicSailSurfaceBuildTest, LeechHollowsArePaddedAndFramed)
{
    using surfacesections::LeechHollows;
    EXPECT_EQ(LeechHollows({0.1}, 1, false, false, 3), (std::vector<double>{0.1, 0.0, 0.0}));
    EXPECT_EQ(LeechHollows({0.1, 0.2}, 2, false, false, 1), (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(LeechHollows({0.1}, 2, true, false, 0), (std::vector<double>{0.0, 0.1, 0.0}));
    EXPECT_EQ(LeechHollows({0.1, 0.2, 0.3}, 2, true, true, 0), (std::vector<double>{0.0, 0.1, 0.2, 0.0}));
}

// Every rebuild of every sail waits for the one lock: while another thread holds it
// the rebuild does not start; a rebuild inside a held lock on the same thread
// proceeds at once.
TEST(CBasicSailSurfaceBuildTest, RebuildsWaitForTheSharedLockAndReenterOnTheirThread)
{
    auto sail = Bare(CBasicSail::Main);
    std::atomic<bool> done{false};
    std::thread other;
    {
        platform::NamedLockGuard held("rebuild_sail_surface");
        // Re-entry on the holding thread.
        auto mine = Bare(CBasicSail::Genoa);
        mine->rebuild_surface();
        EXPECT_FALSE(mine->IsGeomDirty());

        other = std::thread([&] {
            sail->rebuild_surface();
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(done.load());
        EXPECT_TRUE(sail->IsGeomDirty());
    }
    other.join();
    EXPECT_TRUE(done.load());
    EXPECT_FALSE(sail->IsGeomDirty());

    // Two sails rebuilt from two threads at once both finish clean.
    auto a = Bare(CBasicSail::Main);
    auto b = Bare(CBasicSail::Spinnaker);
    std::thread ta([&] { for (int i = 0; i < 5; ++i) { a->SetGeomDirty(true); a->GetSurface(0.0); } });
    std::thread tb([&] { for (int i = 0; i < 5; ++i) { b->SetGeomDirty(true); b->GetSurface(0.0); } });
    ta.join();
    tb.join();
    EXPECT_FALSE(a->IsGeomDirty());
    EXPECT_FALSE(b->IsGeomDirty());
}

// The prediction settings place the predicted sections again at once: the view is
// marked, the surface is not rebuilt, and the design foot the predicted foot stood in
// for is back.
TEST(CBasicSailSurfaceBuildTest, PredictionSettingsReplaceThePredictedSectionsAtOnce)
{
    const auto boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Main, SailKind::Genoa}) {
        auto sail = boat.Sail(kind);
        sail->GetSurface(0.0);
        const int foot = sail->GetFootSerial();
        sail->SetViewDirty(false);
        sail->SetPredictionLuffOffsetFrac(0.0);
        EXPECT_TRUE(sail->IsViewDirty());
        EXPECT_FALSE(sail->IsGeomDirty());
        EXPECT_TRUE(sail->IsBasicLeechDirty());
        EXPECT_EQ(sail->GetPredictionLuffOffsetFrac(), 0.0);
        sail->SetPredictionFootFrac(0.9);
        sail->SetPredictionLuffOffsetMode(false);
        EXPECT_EQ(sail->GetPredictionFootFrac(), 0.9);
        EXPECT_FALSE(sail->GetPredictionLuffOffsetMode());
        EXPECT_EQ(sail->GetFootSerial(), foot);
        EXPECT_FALSE(sail->IsGeomDirty());
    }
}

// A clew above the head (fraction beyond 1) cannot be meant: the first section serves
// as the clew section, adopted, and nothing else changes.
TEST(CBasicSailSurfaceBuildTest, ClewBeyondTheHeadFallsBackToTheFirstSection)
{
    auto sail = Bare(CBasicSail::Main);
    sail->SetClewPosByLeech(false);
    auto* low = new CSailSection(*sail, 10.0, 40.0, 0.0, 10.0, 5.0, -0.2, 0);
    sail->InsertSection(low);
    sail->SetClewHeight(static_cast<int>(1.2 * sail->GetHead(false, MAST_MAX_BEND).z));
    const std::vector<double> before = BuiltPositions(*sail);
    sail->build_surface();
    EXPECT_EQ(sail->GetClewSection(), low);
    EXPECT_TRUE(low->IsClewSection());
    EXPECT_TRUE(low->IsUserClewSection());
    EXPECT_EQ(BuiltPositions(*sail).size(), before.size());
    EXPECT_EQ(low->GetPosition(), -0.2);
}

// A batten ending at the aft head corner closes the basic leech itself: the leech runs
// from the clew to its end, with the corner not added again.
TEST(CBasicSailSurfaceBuildTest, BasicLeechEndsAtABattenAtTheHead)
{
    auto sail = Bare(CBasicSail::Main);
    auto* batten = new CSailBatten(*sail);
    batten->SetLeechPosition(100.0);
    sail->GetBattenList().push_back(batten);
    sail->GetSurface(0.0);
    int n = 0;
    sail->build_basic_leech()->GetPoints(n);
    EXPECT_EQ(n, 2);
    EXPECT_GT(sail->GetLeechWidth(0.5), 0);
}

// The basic leech runs from the clew through the battens' outer ends, roach and all, to
// the aft head corner; the width of the sail at a batten reaches its outer end.
TEST(CBasicSailSurfaceBuildTest, BasicLeechRunsThroughTheBattensOuterEnds)
{
    const auto boat = referencedesigns::MakeBoat();
    auto main = boat.Sail(SailKind::Main);
    main->AddBattens(2, ParallelToWater, false);
    for (CSailBatten* batten : main->GetBattenList())
        batten->SetRoach(20000);
    main->GetSurface(0.0);
    const std::vector<CSailBatten*> battens = main->GetSurfaceBattens();
    ASSERT_EQ(battens.size(), 2u);
    int n = 0;
    const Point3i* pts = main->build_basic_leech()->GetPoints(n);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(pts[0], main->GetClew());
    EXPECT_EQ(pts[1], battens[0]->GetOuterEndPoint());
    EXPECT_EQ(pts[2], battens[1]->GetOuterEndPoint());
    EXPECT_EQ(pts[3], main->GetHeadAft());
    EXPECT_NE(pts[1], battens[0]->GetLeechPoint());
}

// After a rebuild the cutting pattern is marked for rebuilding, not rebuilt.
TEST(CBasicSailSurfaceBuildTest, RebuildMarksTheCuttingPattern)
{
    auto sail = Bare(CBasicSail::Main);
    CSailCuttingPattern pattern;
    pattern.GetPanelList() = {new CSailPanel};
    sail->SetCuttingPattern(&pattern);
    sail->GetSurface(0.0);
    pattern.ClearRebuildFlags();
    sail->rebuild_surface();
    EXPECT_TRUE(pattern.IsLayoutDirty());
    EXPECT_TRUE(pattern.ArePanelsDirty());
    EXPECT_TRUE(pattern.GetPlyCountDirty());
    sail->SetCuttingPattern(nullptr);
}

// Every sail type builds its surface, the unnamed types 6 and 8 included: two patches
// a band, the luff from the tack.
TEST(CBasicSailSurfaceBuildTest, EverySailTypeBuildsItsSurface)
{
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(type);
        auto sail = Bare(static_cast<CBasicSail::SailType_t>(type));
        SailSurface& surface = sail->GetSurface(0.0);
        EXPECT_FALSE(sail->IsGeomDirty());
        const int bands = static_cast<int>(sail->GetSurfaceSections().size()) - 1;
        ASSERT_GE(bands, 1);
        EXPECT_EQ(PatchCount(surface), 2 * bands);
        EXPECT_LT(SideDist(surface.GetBottomLeft(), sail->GetOrigin(MAST_MAX_BEND)), 1000.0);
        // The surface borrows its sections: replacing the list forgets them.
        sail->DeleteSections();
        EXPECT_TRUE(sail->GetSurfaceSections().empty());
    }
}

namespace {

bool HoldsLeechJoint(CBasicSail& sail, const Point3i& p)
{
    for (BezierCurve* segment : sail.GetLeechBCurve().GetCurve())
        if (Dist(segment->GetControlPoint(3), p) < 1.0 || Dist(segment->GetControlPoint(0), p) < 1.0)
            return true;
    return false;
}

} // namespace

// The battens place their sections on the sail and the surface runs through them: each
// batten's section joins the surface sections, the leech has a joint at its leech point
// and a patch corner sits there; a batten at the aft head corner adds no section, and
// a batten section matching a design section's leech stands in for it.
TEST(CBasicSailSurfaceBuildTest, BattenSectionsShapeTheSurfaceOfTheReferenceMain)
{
    const auto boat = referencedesigns::MakeBoat();
    auto plain = boat.Sail(SailKind::Main);
    plain->GetSurface(0.0);
    const size_t designOnly = plain->GetSurfaceSections().size();

    auto main = boat.Sail(SailKind::Main);
    main->AddBattens(3, ParallelToWater, false);
    SailSurface& surface = main->GetSurface(0.0);
    EXPECT_FALSE(main->IsGeomDirty());
    const std::vector<CSailSection*>& built = main->GetSurfaceSections();
    EXPECT_EQ(built.size(), designOnly + 3);
    EXPECT_EQ(PatchCount(surface), 2 * (static_cast<int>(built.size()) - 1));
    // Each line has one segment per band between surface sections.
    EXPECT_EQ(main->GetLeechBCurve().GetCurve().size(), built.size() - 1);
    EXPECT_EQ(main->GetLuffBCurve().GetCurve().size(), built.size() - 1);
    EXPECT_EQ(main->GetMaxBCurve().GetCurve().size(), built.size() - 1);
    for (CSailBatten* batten : main->GetBattenList()) {
        SCOPED_TRACE(batten->GetLeechPosition());
        CSailSection* section = batten->GetPlacedSection();
        ASSERT_NE(section, nullptr);
        EXPECT_NE(std::find(built.begin(), built.end(), section), built.end());
        const Point3i leech = section->GetLeechPos();
        EXPECT_TRUE(HoldsLeechJoint(*main, leech));
        bool corner = false;
        for (auto it = surface.rbegin(); it != surface.rend(); ++it)
            corner = corner || Dist((*it)->GetBottomRight(), leech) < 1.0 || Dist((*it)->GetTopRight(), leech) < 1.0;
        EXPECT_TRUE(corner);
        // The luff and maximum-depth lines run through the batten's section too.
        bool onLuff = false;
        for (BezierCurve* segment : main->GetLuffBCurve().GetCurve())
            onLuff = onLuff || Dist(segment->GetControlPoint(3), section->GetLuffPos()) < 1.0;
        EXPECT_TRUE(onLuff);
        bool onMax = false;
        for (BezierCurve* segment : main->GetMaxBCurve().GetCurve())
            onMax = onMax || Dist(segment->GetControlPoint(3), section->GetMaxPos()) < 1.0;
        EXPECT_TRUE(onMax);
        // The batten's own outer end lies on the leech it helped shape, within 1 mm.
        EXPECT_LT(std::abs(main->GetLeechBCurve().GetPointAtZ(leech.z).x - leech.x), 100);
    }
    int n = 0;
    std::unique_ptr<Point3i[]> ends(main->GetBattenLeechPoints(n, false, false));
    ASSERT_EQ(n, 3);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(ends[i], main->GetBattenList()[static_cast<size_t>(i)]->GetPlacedSection()->GetLeechPos());
    std::unique_ptr<Point3i[]> luffEnds(main->GetBattenLuffPoints(n));
    EXPECT_EQ(n, 3);

    // A batten at the aft head corner adds no section.
    auto headed = boat.Sail(SailKind::Main);
    headed->AddBattens(3, ParallelToWater, false);
    auto* top = new CSailBatten(*headed);
    top->SetLeechPosition(100.0);
    headed->GetBattenList().push_back(top);
    headed->SetGeomDirty(true);
    headed->GetSurface(0.0);
    EXPECT_EQ(headed->GetSurfaceSections().size(), designOnly + 3);
    // Its section still closes the leech at the head.
    ASSERT_NE(top->GetPlacedSection(), nullptr);
    const Point3i end = headed->GetLeechBCurve().GetCurve().back()->GetControlPoint(3);
    EXPECT_EQ(end, top->GetPlacedSection()->GetLeechPos());
    EXPECT_LT(SideDist(end, headed->GetHeadAft()), 1000.0);

    // A design section where a batten's section lies is stood in for by the batten's.
    auto twin = boat.Sail(SailKind::Main);
    twin->AddBattens(1, ParallelToWater, false);
    twin->GetSurface(0.0);
    CSailBatten* only = twin->GetBattenList().front();
    const double at = only->GetPlacedSection()->GetPosition();
    CSailSection* design = twin->InsertSectionAt(at);
    ASSERT_NE(design, nullptr);
    twin->SetGeomDirty(true);
    twin->GetSurface(0.0);
    const std::vector<CSailSection*>& merged = twin->GetSurfaceSections();
    EXPECT_EQ(merged.size(), twin->GetSections().size());
    EXPECT_EQ(std::find(merged.begin(), merged.end(), design), merged.end());
    EXPECT_NE(std::find(merged.begin(), merged.end(), only->GetPlacedSection()), merged.end());
}

// A spinnaker's battens are all intermediate: none of them adds a section.
TEST(CBasicSailSurfaceBuildTest, SpinnakerBattensAddNoSections)
{
    const auto boat = referencedesigns::MakeBoat();
    auto spin = boat.Sail(SailKind::Spinnaker);
    spin->GetSurface(0.0);
    const size_t designOnly = spin->GetSurfaceSections().size();
    spin->AddBattens(3, ParallelToFoot, false);
    spin->GetSurface(0.0);
    EXPECT_EQ(spin->GetSurfaceSections().size(), designOnly);
    for (CSailBatten* batten : spin->GetBattenList())
        EXPECT_TRUE(batten->GetIsIntermediateBatten());
}

// Full battens that reach the luff split the luff hollow.
TEST(CBasicSailSurfaceBuildTest, FullBattensSplitTheLuffHollow)
{
    const auto boat = referencedesigns::MakeBoat();
    auto main = boat.Sail(SailKind::Main);
    main->AddBattens(2, ParallelToWater, true);
    main->GetSurface(0.0);
    const std::vector<Point3i> ends = main->GetLuffHollowEndPoints();
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends[1], main->GetBattenList()[0]->GetLuffPoint());
    EXPECT_EQ(ends[2], main->GetBattenList()[1]->GetLuffPoint());
}

// With sections beyond the foot and the head the battens' leech runs from the first
// section through the clew, the battens and the turned aft head corner to the last
// section, and the surface still has two patches per band.
TEST(CBasicSailSurfaceBuildTest, BattensOnASailWithSectionsBeyondFootAndHead)
{
    const auto boat = referencedesigns::MakeBoat();
    auto main = boat.Sail(SailKind::Main);
    main->InsertSection(new CSailSection(*main, 10.0, 40.0, 0.0, 10.0, 5.0, -0.1, 0));
    main->InsertSection(new CSailSection(*main, 10.0, 40.0, 0.0, 10.0, 5.0, 1.1, 0));
    main->AddBattens(3, ParallelToWater, false);
    SailSurface& surface = main->GetSurface(0.0);
    ASSERT_TRUE(main->HasNegSections());
    ASSERT_TRUE(main->HasHighSections());
    const size_t bands = main->GetSurfaceSections().size() - 1;
    EXPECT_EQ(PatchCount(surface), 2 * static_cast<int>(bands));
    const std::list<BezierCurve*>& leech = main->GetLeechBCurve().GetCurve();
    EXPECT_EQ(leech.size(), bands);
    EXPECT_EQ(main->GetLuffBCurve().GetCurve().size(), bands);
    EXPECT_EQ(main->GetMaxBCurve().GetCurve().size(), bands);
    ASSERT_FALSE(leech.empty());
    EXPECT_EQ(leech.front()->GetControlPoint(0), main->GetSections().front()->GetLeechPos());
    EXPECT_EQ(leech.back()->GetControlPoint(3), main->GetSections().back()->GetLeechPos());
    EXPECT_TRUE(HoldsLeechJoint(*main, main->GetClew()));
    for (CSailBatten* batten : main->GetBattenList())
        EXPECT_TRUE(HoldsLeechJoint(*main, batten->GetPlacedSection()->GetLeechPos()));
}

// Lengths that cannot close a gaff sail's or a dhow's clew or peak triangle are built with the
// corner at the nearest angle they allow (the clamp of the corner constructions), and
// the designer is told once per rebuild; lengths that close both say nothing.
TEST(CBasicSailSurfaceBuildTest, GaffLengthsThatCloseNoTriangleAreReported)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    const std::string peak =
        "The diagonal, gaff and leech lengths cannot make a triangle: the peak is placed as near as they allow.";
    const std::string clew =
        "The luff, foot and diagonal lengths cannot make a triangle: the clew is placed as near as they allow.";
    for (SailKind kind : {SailKind::GaffMain, SailKind::GaffLow, SailKind::Dhow}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        platform::CapturingMessageSink boxes;
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        sail->GetSurface(0.0);
        EXPECT_EQ(boxes.Count(), 0);
        // A leech longer than the diagonal and the gaff together.
        sail->SetLeechLength(sail->GetGaffDiagonal() + sail->GetGaffLength() + 2667, false);
        const Point3i peakBefore = sail->GetHeadAft();
        sail->GetSurface(0.0);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text.GetString(), peak);
        EXPECT_EQ(boxes.Last().type, MB_OK | MB_ICONWARNING);
        // The peak as the clamped construction places it; no second box without a build.
        EXPECT_EQ(sail->GetHeadAft(), peakBefore);
        sail->GetSurface(0.0);
        EXPECT_EQ(boxes.Count(), 1);
        boxes.Clear();
        sail->SetGaffDiagonal(sail->GetLuffLength() + sail->GetFootLength() + 1, false);
        sail->GetSurface(0.0);
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_EQ(boxes.Messages().front().text.GetString(), clew);
    }
}
