// The finished-length convergence: its step rule and a reference main brought to the
// finished lengths it is given.
#include "sail/CBasicSail.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/CEditableCurve.h"
#include "sail/details/CSailBatten.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/CSailSection.h"
#include "sail/CSpinQuickData.h"
#include "sail/detail/Convergence.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

TEST(ConvergenceStepTest, TolerancesAreInclusiveAndThresholdsStepOnlyBeyond)
{
    EXPECT_TRUE(convergence::Within(5, 5));
    EXPECT_TRUE(convergence::Within(-5, 5));
    EXPECT_FALSE(convergence::Within(6, 5));

    struct Case {
        int design, error, threshold;
        bool steps;
        int proposal;
    };
    const Case cases[] = {
        {1000, 1, 1, false, 0},     // at the threshold: no step
        {1000, 2, 1, true, 999},    // 1.6 truncated to 1
        {1000, -3, 1, true, 1002},  // -2.4 truncated toward zero
        {1000, 7, 5, true, 995},    // 5.6 truncated to 5
        {2, 10, 1, true, -6},       // proposed, but not a length
    };
    for (const Case& c : cases) {
        int proposal = 0;
        EXPECT_EQ(convergence::Propose(c.design, c.error, c.threshold, proposal), c.steps) << c.error;
        if (c.steps) {
            EXPECT_EQ(proposal, c.proposal) << c.error;
        }
    }
    EXPECT_FALSE(convergence::Applies(0));
    EXPECT_FALSE(convergence::Applies(-6));
    EXPECT_TRUE(convergence::Applies(1));
}

// A build metres off in lengths whose errors cancel stands farther from its targets
// than one a few decimetres off in each.
TEST(ConvergenceStepTest, ErrorsOfOppositeSignNeverCancelInTheDistanceFromTheTargets)
{
    EXPECT_EQ(convergence::Distance({3, -4, 0}), 7);
    EXPECT_EQ(convergence::Distance({INT_MIN, INT_MIN}), 2 * -static_cast<std::int64_t>(INT_MIN));
    EXPECT_GT(convergence::Distance({765262, -1189314, 1621211, -6332, -1105906}),
              convergence::Distance({-111732, -179276, 58, 3, -166567}));
}

TEST(CBasicSailConvergenceTest, OutsideFinishedLengthsModeASailCountsAsConverged)
{
    CBasicSail sail;
    sail.SetUsingFinishedLengths(false);
    EXPECT_TRUE(sail.GetFinishedConverged());
    EXPECT_FALSE(sail.ConvergeFinished());
}

TEST(CBasicSailConvergenceTest, TheReferenceMainReachesItsFinishedLuffAndFoot)
{
    auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->SetClewPosByLeech(false);
    const int luff = sail->GetSurfaceLuff();
    const int foot = sail->GetSurfaceFoot();
    ASSERT_GT(luff, 0);
    ASSERT_GT(foot, 0);
    sail->SetUsingFinishedLengths(true);
    sail->SetLuffLength(luff - 20000, true);
    sail->SetFootLength(foot + 10000, true, false);
    sail->SetHeadBoardWidth(sail->GetSurfaceHead(), true);
    EXPECT_TRUE(sail->ConvergeFinished());
    EXPECT_TRUE(sail->GetFinishedConverged());
    EXPECT_NEAR(sail->GetMeasure().GetLuffLength(), luff - 20000, 1);
    EXPECT_NEAR(sail->GetMeasure().GetFootLength(), foot + 10000, 1);
}

TEST(CBasicSailConvergenceTest, TheReferenceGenoaGaffMainAndAsymmetricReachTheirFinishedLengths)
{
    auto boat = referencedesigns::MakeBoat();
    for (auto kind : {referencedesigns::SailKind::Genoa, referencedesigns::SailKind::GaffMain,
                      referencedesigns::SailKind::Asym}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        auto sail = boat.Sail(kind);
        sail->SetClewPosByLeech(true);
        const int luff = sail->GetSurfaceLuff();
        ASSERT_GT(luff, 0);
        sail->SetUsingFinishedLengths(true);
        sail->SetLuffLength(luff - 5000, true);
        sail->SetFootLength(sail->GetSurfaceFoot(), true, false);
        sail->SetLeechLength(sail->GetSurfaceLeech(), true);
        sail->SetHeadBoardWidth(sail->GetSurfaceHead(), true);
        sail->SetGaffLength(sail->GetSurfaceHead(), true);
        sail->SetGaffDiagonal(sail->GetDiagonalGirth(), true);
        sail->ConvergeFinished();
        EXPECT_TRUE(sail->GetFinishedConverged());
        EXPECT_NEAR(sail->GetMeasure().GetLuffLength(), luff - 5000, 5);
    }
}

namespace {

using referencedesigns::SailKind;

// The design lengths a finished-lengths sail builds from (its getters answer the
// finished ones in that mode).
struct Design {
    int luff, foot, leech, headboard;
};

Design DesignOf(CBasicSail& sail)
{
    const bool finished = sail.GetUsingFinishedLengths();
    sail.SetUsingFinishedLengths(false);
    const Design d{sail.GetLuffLength(), sail.GetFootLength(), sail.GetLeechLength(), sail.GetHeadBoardWidth()};
    sail.SetUsingFinishedLengths(finished);
    return d;
}

// Puts the sail into finished-lengths mode and gives it as finished luff, foot, gaff
// and diagonal the lengths it measures there, again until they hold: a gaff sail is
// built from its finished gaff in that mode. The finished leech and headboard stay
// unset (their setters move the design along). Auto converge off.
void FinishAsMeasured(CBasicSail& sail)
{
    sail.SetAutoConverge(false);
    sail.SetUsingFinishedLengths(true);
    CSailMeasure& measure = sail.GetMeasure();
    for (int pass = 0; pass < 3; ++pass) {
        sail.GetSurface(0.0);
        const int luff = measure.GetLuffLength();
        const int foot = measure.GetFootLength();
        const int gaff = measure.GetGaffLength();
        const int diagonal = measure.GetDiagonalLength();
        sail.SetLuffLength(luff, true);
        sail.SetFootLength(foot, true, false);
        sail.SetGaffLength(gaff, true);
        sail.SetGaffDiagonal(diagonal, true);
        sail.GetSurface(0.0);
        if (sail.GetFinishedConverged())
            break;
    }
}

// The reference main with its clew placed by its clew height, finished in the lengths
// it measures but for a luff shorter by the given amount. Auto converge as given.
std::unique_ptr<CBasicSail> ShortLuffMain(const referencedesigns::ReferenceBoat& boat, int shorter, bool autoConverge)
{
    auto sail = boat.Sail(SailKind::Main);
    sail->SetClewPosByLeech(false);
    FinishAsMeasured(*sail);
    sail->SetAutoConverge(autoConverge);
    sail->SetLuffLength(sail->GetFinihsedLuff() - shorter, true);
    return sail;
}

} // namespace

// The rebuild that every reader of a dirty sail runs converges in finished-lengths
// mode when auto converge is on or an update is forced, spends the forced update, and
// leaves the sail built.
TEST(CBasicSailConvergenceTest, TheRebuildConvergesWhenAutoConvergeOrAForcedUpdateAsks)
{
    const auto boat = referencedesigns::MakeBoat();
    struct Case {
        bool autoConverge, force, converges;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "auto " << c.autoConverge << " force " << c.force);
        auto sail = ShortLuffMain(boat, 20000, c.autoConverge);
        const int designLuff = DesignOf(*sail).luff;
        if (c.force)
            sail->SetForceUpdate(true);
        sail->GetSurface(0.0);
        EXPECT_FALSE(sail->IsGeomDirty());
        EXPECT_FALSE(sail->GetForceUpdate());
        EXPECT_EQ(sail->GetFinishedConverged(), c.converges);
        EXPECT_EQ(DesignOf(*sail).luff != designLuff, c.converges);
    }
}

// The tolerance is inclusive: a luff exactly 1 unit off its finished length ends the
// main's iteration before it starts; 2 units off, it steps.
TEST(CBasicSailConvergenceTest, AnErrorOfExactlyTheToleranceEndsTheIteration)
{
    const auto boat = referencedesigns::MakeBoat();
    for (int off : {1, 2}) {
        SCOPED_TRACE(off);
        auto sail = ShortLuffMain(boat, off, false);
        sail->GetSurface(0.0);
        EXPECT_EQ(sail->converge_main(), off > 1);
        EXPECT_TRUE(sail->is_converged_main());
    }
}

// A finished length never set (-1) is no target: a spinnaker put into finished-lengths
// mode before its lengths are given keeps its design, where reaching for -1 would
// shrink it build by build.
TEST(CBasicSailConvergenceTest, FinishedLengthsNeverSetAreNoTargets)
{
    const auto boat = referencedesigns::MakeBoat();
    auto spinnaker = boat.Sail(SailKind::Spinnaker);
    const Design before = DesignOf(*spinnaker);
    spinnaker->SetUsingFinishedLengths(true);
    ASSERT_EQ(spinnaker->GetFinihsedLuff(), -1);
    spinnaker->GetSurface(0.0);
    EXPECT_EQ(DesignOf(*spinnaker).luff, before.luff);
    EXPECT_EQ(DesignOf(*spinnaker).foot, before.foot);
    EXPECT_TRUE(spinnaker->GetFinishedConverged());

    // Only the luff given: the luff converges, the foot stays as designed.
    auto main = boat.Sail(SailKind::Main);
    const int luff = main->GetSurfaceLuff();
    const int foot = DesignOf(*main).foot;
    main->SetUsingFinishedLengths(true);
    main->SetLuffLength(luff - 10000, true);
    main->GetSurface(0.0);
    EXPECT_NEAR(main->GetMeasure().GetLuffLength(), luff - 10000, 1);
    EXPECT_EQ(DesignOf(*main).foot, foot);
}

// A dhow's iteration stops once every length is within 10 units, while its tolerance
// test asks for 1 as for every gaff sail: a dhow 6 units off its luff does not iterate
// and does not count as converged; a gaff main that far off iterates to within 1.
TEST(CBasicSailConvergenceTest, ADhowStopsWithinTenWhileItsTestAsksForOne)
{
    const auto boat = referencedesigns::MakeBoat();
    for (CBasicSail::SailType_t type : {CBasicSail::Dhow, CBasicSail::Gaff}) {
        SCOPED_TRACE(type);
        auto sail = boat.Sail(SailKind::GaffMain);
        sail->SetSailType(type);
        FinishAsMeasured(*sail);
        const int luff = sail->GetFinihsedLuff();
        ASSERT_TRUE(sail->GetFinishedConverged());
        sail->SetLuffLength(luff - 6, true);
        sail->GetSurface(0.0);
        const bool dhow = type == CBasicSail::Dhow;
        EXPECT_EQ(sail->converge_gaff(), !dhow);
        EXPECT_EQ(sail->is_converged_gaff(), !dhow);
        EXPECT_EQ(sail->GetFinishedConverged(), !dhow);
        EXPECT_NEAR(sail->GetMeasure().GetLuffLength(), luff - 6, dhow ? 10 : 1);
    }
}

// With a measured girth target the forced girth build scales the roach until the
// girth meets it (a main within 2, a genoa within 5), the lengths held; without a
// target the girth build changes no roach.
TEST(CBasicSailConvergenceTest, TheGirthBuildScalesTheRoachToTheGirthTarget)
{
    const auto boat = referencedesigns::MakeBoat();
    struct Case {
        SailKind kind;
        int tolerance;
        int more;
    };
    for (const Case c : {Case{SailKind::Main, 2, 15000}, Case{SailKind::Genoa, 5, 15000}, Case{SailKind::Main, 2, 0}}) {
        SCOPED_TRACE(::testing::Message() << referencedesigns::Name(c.kind) << " +" << c.more);
        auto sail = boat.Sail(c.kind);
        sail->SetGirthLoc(CBasicSail::GirthHalf);
        for (CSailSection* section : sail->GetSections())
            section->SetParam(CSailSection::Roach, 20000, false);
        sail->SetGeomDirty(true);
        FinishAsMeasured(*sail);
        std::vector<double> roaches;
        for (CSailSection* section : sail->GetSections())
            roaches.push_back(section->GetParam(CSailSection::Roach));
        const int girth = sail->GetGirthNoRebuild();
        double unused = 0.0;
        double roach = 0.0;
        sail->GetGirthAndRoachNoRebuild(unused, roach);
        sail->SetMeasuredGirth(c.more == 0 ? 0 : girth + c.more);
        sail->BuildWithGirthSize();
        double reached = 0.0;
        double roachNow = 0.0;
        sail->GetGirthAndRoachNoRebuild(reached, roachNow);
        if (c.more == 0) {
            std::vector<double> now;
            for (CSailSection* section : sail->GetSections())
                now.push_back(section->GetParam(CSailSection::Roach));
            EXPECT_EQ(now, roaches);
            continue;
        }
        EXPECT_NEAR(reached, girth + c.more, c.tolerance);
        EXPECT_GT(roachNow, roach);
        EXPECT_TRUE(sail->GetFinishedConverged());
    }
}

// A spinnaker's foot step takes its quick data's foot along, with the head angle its
// luffs then close; a luff step gives the leech the same design length.
TEST(CBasicSailConvergenceTest, ASpinnakersStepsCarryItsQuickDataAndItsLeech)
{
    const auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(SailKind::Spinnaker);
    sail->SetAutoConverge(false);
    const int luff = sail->GetSurfaceLuff();
    const int foot = sail->GetSurfaceFoot();
    sail->SetUsingFinishedLengths(true);
    sail->SetLuffLength(luff + 20000, true);
    sail->SetFootLength(foot + 30000, true, false);
    EXPECT_TRUE(sail->ConvergeFinished());
    const Design design = DesignOf(*sail);
    EXPECT_EQ(design.leech, design.luff);
    const CSpinQuickData& quick = sail->GetSpinQuickData();
    EXPECT_EQ(quick.GetFootLength(), design.foot);
    const double K = quick.GetLuffLength();
    const double F = design.foot;
    EXPECT_DOUBLE_EQ(quick.GetHeadAngle(), std::acos((2 * K * K - F * F) / (2 * K * K)) * 180 / modelunits::kPi);
}

// A gaff topsail's headboard step scales its head curve to the new width.
TEST(CBasicSailConvergenceTest, AGaffTopsailsHeadboardStepScalesItsHeadCurve)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::GaffTopsail);
    sail.SetAutoConverge(false);
    sail.SetClewPosByLeech(false);
    const int luff = sail.GetSurfaceLuff();
    const int width = sail.GetHeadBoardWidth();
    ASSERT_NE(sail.GetGaffCurveData()->GetMaxLength(), width);
    sail.SetUsingFinishedLengths(true);
    sail.SetLuffLength(luff, true);
    sail.SetHeadBoardWidth(width * 3 / 4, true);
    EXPECT_TRUE(sail.ConvergeFinished());
    EXPECT_TRUE(sail.is_converged_gaff_top());
    EXPECT_NE(sail.GetHeadBoardWidth(), width);
    EXPECT_EQ(sail.GetGaffCurveData()->GetMaxLength(), sail.GetHeadBoardWidth());
}

namespace {

// The reference main with a split clew whose section is in use, finished in the
// lengths it measures with its split clew's batten placed as a convergence starts it
// (80 % of the design leech down from the head, its span the foot the sail measures
// without it); the split clew's clew height is the one it has there, its lower foot
// the foot it measures. The batten's values are cleared again, auto converge as given.
std::unique_ptr<CBasicSail> MakeSplitClewMain(const referencedesigns::ReferenceBoat& boat, bool clewByLeech,
                                          bool autoConverge)
{
    auto sail = boat.Sail(SailKind::Main);
    sail->SetClewPosByLeech(clewByLeech);
    sail->SetSplitClewEnabled(true);
    sail->SetSplitClewSectionEnabled(true);
    sail->SetAutoConverge(autoConverge);
    sail->SetSplitClewBattenValue(0, static_cast<int>(0.8 * sail->GetLeechLength()));
    sail->SetSplitClewBattenValue(1, sail->GetSurfaceFoot());
    sail->SetGeomDirty(true);
    const int luff = sail->GetSurfaceLuff();
    const int foot = sail->GetSurfaceFoot();
    const int leech = sail->GetSurfaceLeech();
    const int head = sail->GetSurfaceHead();
    sail->SetSplitClewFootLength(sail->GetSurfaceLowerFootMeasurement());
    sail->SetSplitClewSectionLowerLeechLength(sail->GetSurfaceLowerLeechMeasurement());
    sail->SetSplitClewClewHeight(sail->GetClewSurface().z - sail->GetOrigin(MAST_MAX_BEND).z);
    sail->SetUsingFinishedLengths(true);
    sail->SetLuffLength(luff, true);
    sail->SetFootLength(foot, true, false);
    sail->SetLeechLength(leech, true);
    sail->SetHeadBoardWidth(head, true);
    sail->SetSplitClewBattenValue(0, 0);
    sail->SetSplitClewBattenValue(1, 0);
    sail->SetGeomDirty(true);
    return sail;
}

} // namespace

// The split clew's working lengths start from 0.8 of the design leech and from the
// finished foot when they are zero: given those very values, the convergence runs the
// same course. The split clew's batten then places the clew until the lengths are met.
// A main with its clew by its clew height takes the leech and the lower leech it
// measures as finished.
TEST(CBasicSailConvergenceTest, ASplitClewMainStartsItsValuesConvergesAndTakesItsLeechesAsFinished)
{
    const auto boat = referencedesigns::MakeBoat();
    struct Run {
        Design design;
        int values[2];
    };
    auto converge = [&boat](bool given) {
        auto sail = MakeSplitClewMain(boat, false, false);
        EXPECT_TRUE(sail->GetUsingSplitClewSection());
        const int luff = sail->GetFinihsedLuff();
        sail->SetLuffLength(luff - 3000, true);
        if (given) {
            sail->SetSplitClewBattenValue(0, static_cast<int>(0.8 * DesignOf(*sail).leech));
            sail->SetSplitClewBattenValue(1, sail->GetFinihsedFoot());
        }
        EXPECT_TRUE(sail->ConvergeFinished());
        EXPECT_FALSE(sail->IsGeomDirty());
        EXPECT_TRUE(sail->GetFinishedConverged());
        EXPECT_NEAR(sail->GetMeasure().GetLuffLength(), luff - 3000, 1);
        EXPECT_EQ(sail->GetFinihsedLeech(), sail->GetMeasure().GetLeechLength());
        EXPECT_EQ(sail->GetSplitClewSectionLowerLeechLength(), sail->GetSurfaceLowerLeechMeasurement());
        // The clew is where the batten puts it.
        CSailBatten* batten = sail->GetSplitClewLowerLeechBatten();
        CSailSection* section = batten != nullptr ? batten->GetPlacedSection() : nullptr;
        EXPECT_NE(section, nullptr);
        if (section != nullptr) {
            EXPECT_EQ(sail->GetClewSurface(), section->GetLeechPos());
        }
        return Run{DesignOf(*sail), {sail->GetSplitClewBattenValue(0), sail->GetSplitClewBattenValue(1)}};
    };
    const Run started = converge(false);
    const Run given = converge(true);
    EXPECT_GT(started.values[0], 0);
    EXPECT_GT(started.values[1], 0);
    EXPECT_EQ(started.values[0], given.values[0]);
    EXPECT_EQ(started.values[1], given.values[1]);
    EXPECT_EQ(started.design.foot, given.design.foot);
    EXPECT_EQ(started.design.luff, given.design.luff);
    EXPECT_EQ(started.design.leech, given.design.leech);
}

// A clew asked to stand above the head cannot be met: the split clew's batten climbs
// toward the head until a further step would take its leech value to 0 or below, and
// the foot it spans from there stays far too long for its value to shrink to. After
// twenty builds the closest set goes back and is left unbuilt; a rebuild that
// converges builds the same.
TEST(CBasicSailConvergenceTest, ASplitClewMainThatCannotConvergePutsItsClosestSetBack)
{
    const auto boat = referencedesigns::MakeBoat();
    auto sail = MakeSplitClewMain(boat, false, false);
    const int clewHeight = sail->GetFinihsedLuff() + 100000;
    sail->SetSplitClewClewHeight(clewHeight);
    ASSERT_TRUE(sail->GetUsingSplitClewSection());
    EXPECT_TRUE(sail->ConvergeFinished());
    EXPECT_TRUE(sail->IsGeomDirty());
    const Design put = DesignOf(*sail);
    const int values[2] = {sail->GetSplitClewBattenValue(0), sail->GetSplitClewBattenValue(1)};
    sail->GetSurface(0.0);
    EXPECT_GT(clewHeight - (sail->GetClewSurface().z - sail->GetOrigin(MAST_MAX_BEND).z), 1);
    EXPECT_FALSE(sail->GetFinishedConverged());

    auto rebuilt = MakeSplitClewMain(boat, false, true);
    rebuilt->SetSplitClewClewHeight(clewHeight);
    rebuilt->GetSurface(0.0);
    EXPECT_FALSE(rebuilt->IsGeomDirty());
    const Design built = DesignOf(*rebuilt);
    EXPECT_EQ(built.luff, put.luff);
    EXPECT_EQ(built.foot, put.foot);
    EXPECT_EQ(built.headboard, put.headboard);
    EXPECT_EQ(rebuilt->GetSplitClewBattenValue(0), values[0]);
    EXPECT_EQ(rebuilt->GetSplitClewBattenValue(1), values[1]);
}

// With split-clew batten scaling on and one pair of reference points per batten, each
// step places every batten again between its pair; pairs that do not match the
// battens one to one leave them. The battens are placed against the leech line through
// the split clew's upper corner, which lies off the straight leech: the pair straddles
// that line halfway between the corner and the aft head corner.
TEST(CBasicSailConvergenceTest, ASplitClewMainPlacesItsBattensBetweenTheirReferencePoints)
{
    const auto boat = referencedesigns::MakeBoat();
    for (int pairs : {1, 2}) {
        SCOPED_TRACE(pairs);
        auto sail = MakeSplitClewMain(boat, false, false);
        auto* batten = new CSailBatten(*sail, false, 20.0, 100000, 90.0, 0);
        sail->GetBattenList().push_back(batten);
        ASSERT_TRUE(sail->ConvergeFinished());
        const Point3i K = sail->GetClewSurface();
        const Point3i T = sail->GetHeadAft();
        const Point3i X = K + Point3d(T - K) * 0.5;
        const Point3i luffEnd = X + Point3i(-150000, 0, 0);
        const Point3i leechEnd = X + Point3i(3000, 0, 0);
        sail->SetSplitClewScaleBattensMode(true);
        sail->SetScalebattensReferenceData(std::vector<Point3i>(pairs, luffEnd), std::vector<Point3i>(pairs, leechEnd));
        sail->SetLuffLength(sail->GetFinihsedLuff() - 3000, true);
        EXPECT_TRUE(sail->ConvergeFinished());
        if (pairs == 1) {
            // The leech point where the pair crosses the leech line, the outer end as
            // far from the luff-side point as the pair is long.
            EXPECT_NE(batten->GetLeechPosition(), 20.0);
            EXPECT_NEAR(batten->GetLeechPoint().z, X.z, 500);
            EXPECT_NEAR((Point3d(batten->GetOuterEndPoint()) - Point3d(luffEnd)).norm(),
                        (Point3d(leechEnd) - Point3d(luffEnd)).norm(), 500);
        } else {
            EXPECT_EQ(batten->GetLeechPosition(), 20.0);
        }
    }
}
