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
#include "sail/detail/ConvergenceLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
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

namespace {

// What a convergence leaves behind, every figure of it: whether it changed anything (a
// girth build answers nothing: 0); the design luff, foot, leech, headboard, gaff and
// diagonal; the finished foot, leech, LP and diagonal and the split clew's lower leech
// (some iterations take them over from the build); the split clew's two values; what
// the sail as built then measures for luff, foot, leech, head and LP; and its girth.
using Figures = std::array<int, 20>;

Figures FiguresOf(CBasicSail& sail, bool changed)
{
    const Design d = DesignOf(sail);
    sail.SetUsingFinishedLengths(false);
    const int gaff = sail.GetGaffLength();
    const int diagonal = sail.GetGaffDiagonal();
    sail.SetUsingFinishedLengths(true);
    const int foot = sail.GetFootSerial();
    const int finishedLeech = sail.GetFinihsedLeech();
    const int finishedLowerLeech = sail.GetSplitClewSectionLowerLeechLength();
    const int values[2] = {sail.GetSplitClewBattenValue(0), sail.GetSplitClewBattenValue(1)};
    CSailMeasure& m = sail.GetMeasure();
    return {changed,
            d.luff,
            foot,
            d.leech,
            d.headboard,
            gaff,
            diagonal,
            sail.GetFinihsedFoot(),
            finishedLeech,
            sail.GetFinihsedLP(),
            sail.GetFinihsedDiagonal(),
            finishedLowerLeech,
            values[0],
            values[1],
            m.GetLuffLength(),
            m.GetFootLength(),
            m.GetLeechLength(),
            m.GetHeadLength(),
            m.GetLuffPerp(),
            sail.GetGirthNoRebuild()};
}

} // namespace

namespace {

struct ConvergenceCase {
    const char* name;
    SailKind kind;
    bool clewByLeech;
    // A girth target this much above the girth the sail is finished with (0: none).
    int girthMore;
    // Moves the finished lengths away from what the sail measures.
    void (*aim)(CBasicSail&);
    Figures figures;
};

const ConvergenceCase kConvergenceCases[] = {
    {"main", SailKind::Main, false, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 20000, true);
         s.SetFootLength(s.GetFinihsedFoot() + 10000, true, false);
     },
     {1, 1329901, 509763, 1409965, 15002, 120000, 1200000, 516768, 1394790, -1, 0, 0, 0, 0, 1329901, 516767,
      1394790, 15309, 516187, 268581}},
    {"main by leech", SailKind::Main, true, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 5000, true);
         s.SetLeechLength(s.GetFinihsedLeech() - 3000, true);
     },
     {1, 1344901, 499900, 1429671, 15002, 120000, 1200000, 506770, 1431711, -1, 0, 0, 0, 0, 1344901, 506769,
      1431712, 15310, 506823, 263921}},
    // A leech far too short for its luff: each proposal turns negative and starts
    // again from the diagonal.
    {"main by leech, leech out of reach", SailKind::Main, true, 0,
     [](CBasicSail& s) { s.SetLeechLength(1000, true); },
     {1, 1349900, 468356, 278121, 15003, 120000, 1200000, 506770, 1000, -1, 0, 0, 0, 0, 1349900, 508708, 881637,
      15310, 0, 10675}},
    {"main girth", SailKind::Main, false, 15000, [](CBasicSail&) {},
     {0, 1349900, 499900, 1410782, 15004, 120000, 1200000, 506768, 1411529, -1, 0, 0, 0, 0, 1349900, 506768,
      1411529, 15312, 506243, 296711}},
    {"spinnaker", SailKind::Spinnaker, false, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() + 20000, true);
         s.SetFootLength(s.GetFinihsedFoot() + 30000, true, false);
     },
     {1, 1471525, 877653, 1471525, 20004, 120000, 1200000, 952097, 1499099, -1, 0, 0, 0, 0, 1499096, 952096,
      1499097, 22091, 978133, 921216}},
    {"spinnaker girth", SailKind::Spinnaker, false, 10000, [](CBasicSail&) {},
     {0, 1449589, 849987, 1449589, 20004, 120000, 1200000, 922025, 1450770, -1, 0, 0, 0, 0, 1450772, 922026,
      1450774, 22091, 911485, 550015}},
    {"gaff topsail", SailKind::GaffTopsail, false, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 3000, true);
         s.SetHeadBoardWidth(s.GetFinishedHeadBoardWidth() * 3 / 4, true);
     },
     {1, 517001, 364943, 573649, 75010, 120000, 1200000, -1, 495928, -1, 0, 0, 0, 0, 517001, 412303, 495928,
      76524, 71840, 239483}},
    {"gaff topsail by leech", SailKind::GaffTopsail, true, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 3000, true);
         s.SetLeechLength(s.GetFinihsedLeech() - 3000, true);
     },
     {1, 517001, 364943, 508994, 100004, 120000, 1200000, -1, 510469, -1, 0, 0, 0, 0, 517001, 369954, 510472,
      102046, 100678, 253972}},
    {"gaff topsail by leech, leech out of reach", SailKind::GaffTopsail, true, 0,
     [](CBasicSail& s) { s.SetLeechLength(1000, true); },
     {1, 520000, 364943, 1000, 86564, 120000, 1200000, -1, 1000, -1, 0, 0, 0, 0, 520000, 369945, 450969, 102045,
      0, 369945}},
    {"genoa by leech", SailKind::Genoa, true, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 5000, true);
         s.SetFootLength(s.GetFinihsedFoot() + 2000, true, false);
         s.SetLeechLength(s.GetFinihsedLeech() - 2000, true);
     },
     {1, 1475001, 641971, 1357982, 5001, 120000, 1200000, 650784, 1361908, 600872, 0, 0, 0, 0, 1475001, 650783,
      1361909, 5105, 600872, 306115}},
    {"genoa by leech, leech out of reach", SailKind::Genoa, true, 0,
     [](CBasicSail& s) { s.SetLeechLength(s.GetFinihsedLeech() + 500000, true); },
     {1, 1480000, 1029770, 2153007, 5001, 120000, 1200000, 648784, 1863908, 648661, 0, 0, 0, 0, 1480000, 648661,
      1863800, 5105, 648661, 412502}},
    {"genoa by LP", SailKind::Genoa, false, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 5000, true);
         s.SetLuffPerp(s.GetMeasure().GetLuffPerp() - 3000, true);
     },
     {1, 1475001, 636929, 1405375, 5001, 120000, 1200000, 645677, 1408838, 612760, 0, 0, 0, 0, 1475001, 645677,
      1408838, 5105, 612761, 312503}},
    {"genoa by leech girth", SailKind::Genoa, true, 2000, [](CBasicSail&) {},
     {0, 1480000, 639999, 1359781, 5001, 120000, 1200000, 648786, 1365107, 598487, 0, 0, 0, 0, 1480000, 648787,
      1365108, 5105, 598487, 326092}},
    {"genoa by LP girth", SailKind::Genoa, false, 2000,
     [](CBasicSail& s) { s.SetLuffPerp(s.GetMeasure().GetLuffPerp(), true); },
     {0, 1480000, 639939, 1410367, 5001, 120000, 1200000, 648729, 1415057, 616015, 0, 0, 0, 0, 1480000, 648729,
      1415057, 5105, 616016, 334395}},
    {"asym by leech", SailKind::Asym, true, 0,
     [](CBasicSail& s) { s.SetLuffLength(s.GetFinihsedLuff() - 5000, true); },
     {1, 1515000, 819999, 1350141, 20003, 120000, 1200000, 831263, 1375248, -1, 0, 0, 0, 0, 1515000, 831263,
      1375252, 20412, 746711, 826584}},
    // More than a tenth off: the iteration starts again from the finished lengths.
    {"asym by leech, far off", SailKind::Asym, true, 0,
     [](CBasicSail& s) { s.SetLuffLength(s.GetFinihsedLuff() * 8 / 10, true); },
     {1, 1215999, 819993, 1357435, 20003, 120000, 1200000, 831263, 1375248, -1, 0, 0, 0, 0, 1215999, 831264,
      1375252, 20412, 823555, 741740}},
    {"asym by leech, leech out of reach", SailKind::Asym, true, 0,
     [](CBasicSail& s) { s.SetLeechLength(1000, true); },
     {1, 1504639, 754332, 1000, 20410, 120000, 1200000, 831263, 1000, -1, 0, 0, 0, 0, 1520000, 831264, 801438,
      756402, 0, 662071463}},
    {"asym by leech girth", SailKind::Asym, true, 10000, [](CBasicSail&) {},
     {0, 1520000, 819999, 1347622, 20003, 120000, 1200000, 831252, 1355938, -1, 0, 0, 0, 0, 1519999, 831251,
      1355940, 20412, 740282, 460661}},
    {"asym", SailKind::Asym, false, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 5000, true);
         s.SetFootLength(s.GetFinihsedFoot() + 5000, true, false);
     },
     {1, 1515001, 824925, 1431695, 20003, 120000, 1200000, 836263, 1453547, -1, 0, 0, 0, 0, 1515000, 836262,
      1453547, 20412, 782740, 817543}},
    {"asym girth", SailKind::Asym, false, 10000, [](CBasicSail&) {},
     {0, 1520000, 819991, 1434864, 20003, 120000, 1200000, 831252, 1440850, -1, 0, 0, 0, 0, 1519999, 831254,
      1440850, 20412, 775624, 460658}},
    {"gaff main by leech", SailKind::GaffMain, true, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 5000, true);
         s.SetGaffDiagonal(s.GetFinihsedDiagonal() + 3000, true);
     },
     {1, 945001, 480000, 1408065, 419997, 420000, 1199745, 486595, 1440334, -1, 1213462, 0, 0, 0, 945001,
      486595, 1440335, 419997, 486595, 618474}},
    {"gaff main", SailKind::GaffMain, false, 0,
     [](CBasicSail& s) {
         s.SetLuffLength(s.GetFinihsedLuff() - 5000, true);
         s.SetGaffLength(s.GetFinihsedGaff() - 2000, true);
     },
     {1, 945001, 480000, 1432510, 419997, 417998, 1034652, 486595, 1440334, -1, 1044119, 0, 0, 0, 945001,
      486595, 1440335, 417998, 486166, 510802}},
    {"gaff main head by leech", SailKind::GaffMain, false, 0,
     [](CBasicSail& s) {
         s.SetHeadPointByLeech(true);
         s.SetLuffLength(s.GetFinihsedLuff() - 5000, true);
     },
     {1, 945001, 480000, 1420275, 419997, 419999, 1034652, 486595, 1430046, -1, 1045414, 0, 0, 0, 945001,
      486595, 1430046, 419998, 486049, 532818}},
    {"gaff main girth", SailKind::GaffMain, true, 10000, [](CBasicSail&) {},
     {0, 950000, 480000, 1409374, 419998, 420000, 1196685, 486595, 1441782, -1, 1210847, 0, 0, 0, 950000,
      486594, 1441781, 419996, 486594, 634349}},
    {"gaff main by leech, diagonal out of reach", SailKind::GaffMain, true, 0,
     [](CBasicSail& s) { s.SetGaffDiagonal(s.GetFinihsedDiagonal() + 500000, true); },
     {1, 950000, 486594, 5943338, 419997, 2342375, 5767215, 486595, 1440334, -1, 1710462, 0, 0, 0, 950000,
      486594, 1139723, 296871, 0, 1459904}},
    {"dhow", SailKind::Dhow, false, 0,
     [](CBasicSail& s) { s.SetLuffLength(s.GetFinihsedLuff() - 50, true); },
     {1, 299960, 650000, 1000227, 899996, 900000, 704043, 658933, 1047314, -1, 718803, 0, 0, 0, 299961, 658934,
      1047317, 899996, 710911, 1196801}},
};

// The split clew's own iteration, clew placed either way, and one that cannot place
// its clew where it is asked to stand and puts its closest set back.
struct SplitClewConvergenceCase {
    const char* name;
    bool clewByLeech;
    int luffShorter;
    int clewHigher;
    Figures figures;
};

const SplitClewConvergenceCase kSplitClewConvergenceCases[] = {
    {"split clew", false, 3000, 0,
     {1, 1346901, 499900, 1181262, 15002, 120000, 1200000, 585899, 1178540, -1, -1, 1410348, 1143257, 506736,
      1346901, 585894, 1178540, 15310, 517530, 270592}},
    {"split clew by leech", true, 3000, 0,
     {1, 1346901, 499901, 1432623, 15003, 120000, 1200000, 584909, 1189314, -1, -1, 1437878, 1145507, 507772,
      1346901, 584914, 1189319, 15311, 521449, 272630}},
    {"split clew, clew out of reach", false, 0, 100000,
     {1, 1349900, 499900, 1181262, 15004, 120000, 1200000, 585899, 466805, -1, -1, 1418665, 166545, 441801,
      1349900, 1299162, 466805, 15312, 464702, 233601}},
};

// "main by leech, leech out of reach" -> "MainByLeechLeechOutOfReach": a case's name as
// GoogleTest takes it.
template <typename Case>
std::string ConvergenceCaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

// A case shows as its name where GoogleTest prints it.
void PrintTo(const ConvergenceCase& c, std::ostream* out)
{
    *out << c.name;
}

void PrintTo(const SplitClewConvergenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConvergenceFigures : public ::testing::TestWithParam<ConvergenceCase> {};
class SplitClewConvergenceFigures : public ::testing::TestWithParam<SplitClewConvergenceCase> {};

} // namespace

// Each sail type's iteration, clew and head placed either way, with and without a
// girth target, met within its rounds or stopped after twenty of them by a target it
// cannot reach, ends on exactly these figures. One test each, so that the cores share
// the cases.
TEST_P(ConvergenceFigures, EachIterationEndsOnItsFigures)
{
    const ConvergenceCase& c = GetParam();
    const auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(c.kind);
    sail->SetClewPosByLeech(c.clewByLeech);
    if (c.girthMore != 0) {
        sail->SetGirthLoc(CBasicSail::GirthHalf);
        for (CSailSection* section : sail->GetSections())
            section->SetParam(CSailSection::Roach, 20000, false);
        sail->SetGeomDirty(true);
    }
    FinishAsMeasured(*sail);
    sail->SetLeechLength(sail->GetMeasure().GetLeechLength(), true);
    sail->SetHeadBoardWidth(sail->GetMeasure().GetHeadLength(), true);
    c.aim(*sail);
    sail->GetSurface(0.0);
    bool changed = false;
    if (c.girthMore != 0) {
        sail->SetMeasuredGirth(sail->GetGirthNoRebuild() + c.girthMore);
        sail->BuildWithGirthSize();
    } else {
        changed = sail->ConvergeFinished();
    }
    EXPECT_EQ(FiguresOf(*sail, changed), c.figures);
}

INSTANTIATE_TEST_SUITE_P(CBasicSailConvergenceTest, ConvergenceFigures, ::testing::ValuesIn(kConvergenceCases),
                         ConvergenceCaseName<ConvergenceCase>);

TEST_P(SplitClewConvergenceFigures, EachIterationEndsOnItsFigures)
{
    const SplitClewConvergenceCase& c = GetParam();
    const auto boat = referencedesigns::MakeBoat();
    auto sail = MakeSplitClewMain(boat, c.clewByLeech, false);
    sail->SetLuffLength(sail->GetFinihsedLuff() - c.luffShorter, true);
    if (c.clewHigher != 0)
        sail->SetSplitClewClewHeight(sail->GetFinihsedLuff() + c.clewHigher);
    const bool changed = sail->ConvergeFinished();
    EXPECT_EQ(FiguresOf(*sail, changed), c.figures);
}

INSTANTIATE_TEST_SUITE_P(CBasicSailConvergenceTest, SplitClewConvergenceFigures,
                         ::testing::ValuesIn(kSplitClewConvergenceCases),
                         ConvergenceCaseName<SplitClewConvergenceCase>);

// A reading passes when every length is within its tolerance; a length it leaves out
// reads 0 and passes any tolerance, while one read without a tolerance must be exact.
TEST(ConvergenceStepTest, AReadingPassesWhenEveryLengthIsWithinItsTolerance)
{
    const convergence::Lengths tolerances{.foot = 1, .luff = 5};
    struct Case {
        convergence::Lengths errors;
        bool within;
    };
    const Case cases[] = {
        {{}, true},
        {{.foot = -1, .luff = 5}, true},
        {{.luff = -6}, false},
        {{.foot = 2}, false},
        {{.clewHeight = 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convergence::Within(c.errors, tolerances), c.within);
}

// A main without a split-clew section whose clew is set by its height has no leech
// target: converging takes the leech the built sail measures as its finished leech.
TEST(CBasicSailConvergenceTest, AMainWithItsClewByHeightTakesItsMeasuredLeechAsFinished)
{
    const auto boat = referencedesigns::MakeBoat();
    auto sail = ShortLuffMain(boat, 20000, false);
    ASSERT_FALSE(sail->GetUsingSplitClewSection());
    const int before = sail->GetFinihsedLeech();
    EXPECT_TRUE(sail->ConvergeFinished());
    EXPECT_FALSE(sail->IsGeomDirty());
    const int measured = sail->GetMeasure().GetLeechLength();
    EXPECT_GT(std::abs(measured - before), 1000);
    EXPECT_EQ(sail->GetFinihsedLeech(), measured);
}

// A round that comes back (the same reading of the same design) ends the iteration:
// sizes no sail has (a 1 cm luff under a 990 m head and foot, where each round measures
// for most of a second) step round a cycle of three, which ran all twenty rounds. The
// same reading of a design that moved on, a reading that wobbles, or one that comes
// closer every round goes on.
TEST(CBasicSailConvergenceTest, AnIterationThatComesRoundACycleStops)
{
    using convergence::Lengths;
    auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->SetMeasuredGirth(0); // no girth target: the readings alone decide
    sail->SetUsingFinishedLengths(false);
    struct Case {
        const char* name;
        std::vector<int> footErrors; // one per round, the last repeated
        bool movesDesign;
        int steps;
        bool cycled;
    };
    const std::vector<Case> cases = {
        {"a cycle of three", {339208772, 448100577, 735568843}, false, 3, true},
        {"the same reading, the design moving on", {500}, true, convergence::kMaxIterations, false},
        {"closer every round, never met",
         {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5, 4, 3},
         false,
         convergence::kMaxIterations,
         false},
        {"a wobble, then met", {1000, 1200, 1100, 800, 900, 950, 700, 0}, false, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvergenceLoop loop(*sail, convergence::kMainGirthTolerance);
        size_t round = 0;
        int stepped = 0;
        const int steps = loop.Run(
            [&] {
                const size_t n = c.footErrors.size();
                // A cycle comes round; any other list holds its last reading.
                const size_t at = c.cycled ? round % n : std::min(round, n - 1);
                ++round;
                return Lengths{.foot = c.footErrors[at]};
            },
            Lengths{.foot = 1},
            [&](const Lengths&) {
                ++stepped;
                if (c.movesDesign)
                    sail->SetLuffLength(sail->GetLuffLength() + 100, false);
            });
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(stepped, c.steps);
        EXPECT_EQ(loop.Cycled(), c.cycled);
    }
}
