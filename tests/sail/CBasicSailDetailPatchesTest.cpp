// The sail's spreader and stanchion patches on the reference boat: the spreader
// points they are fitted to, the automatic set-ups, set-ups by count, fitting again
// after the rig, reefs or hull changed, and finding a spreader's patch.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "hull/CHullData.h"
#include "patches/CSpreaderDetailPatch.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "sail/details/CSailReefPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::MakeBoat;
using referencedesigns::ReferenceBoat;
using referencedesigns::SailKind;

// Turns the sail's raw point array into a vector. The count starts at -1, so the check also proves
// that the call sets it: a null array must come with a count of exactly 0, and an empty vector
// then stands for "no points". A reef of -1 asks for the full sail, and 0 for the first reef.
std::vector<Point3i> SpreaderPoints(CBasicSail& sail, int reef)
{
    int n = -1;
    // The caller owns the returned array, which has to be released with delete[]; the array form
    // of unique_ptr does that.
    std::unique_ptr<Point3i[]> pts(sail.GetSpreaderPoints(n, reef));
    EXPECT_EQ(pts == nullptr, n == 0);
    return pts ? std::vector<Point3i>(pts.get(), pts.get() + n) : std::vector<Point3i>();
}

// Height of a spreader's tip read straight from the rig, as a reference that does not pass through
// the sail. The port end is used and the starboard one discarded; the index must name an existing,
// non-null spreader.
int TipHeight(CRigData& rig, int i)
{
    Point3i starboard, port;
    rig.GetSpreaders()[static_cast<size_t>(i)]->GetOuterEnds(starboard, port);
    return port.z;
}

std::vector<double> EdgePositions(const std::vector<CSpreaderDetailPatch*>& list)
{
    std::vector<double> out;
    for (const CSpreaderDetailPatch* p : list)
        out.push_back(p->GetEdgePosition());
    return out;
}

// A reef whose luff point stands 2 m above the main's tack.
CSailReefPoint* AddReef(CBasicSail& sail)
{
    auto* reef = new CSailReefPoint;
    // The luff position is a percentage: 2.0 / 13.5 * 100 is about 14.8. With 100000 units to the
    // metre, the 2 m are about 200000 units.
    reef->SetLuffPos(2.0 / 13.5 * 100.0);
    sail.GetReefingPoints().push_back(reef);
    return reef;
}

TEST(CBasicSailDetailPatchesTest, SpreaderPointsMeetTheMainAtEachTipAndRiseWithAReef)
{
    ReferenceBoat boat = MakeBoat();
    auto main = boat.Sail(SailKind::Main);
    const std::vector<Point3i> full = SpreaderPoints(*main, -1);
    ASSERT_EQ(full.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // x grows aft, so a larger x than the luff's at the same height lies inside the sail.
        EXPECT_EQ(full[static_cast<size_t>(i)].z, TipHeight(*boat.rig, i));
        // Inside the sail, aft of the luff.
        EXPECT_GT(full[static_cast<size_t>(i)].x, main->GetLuffAtZ(full[static_cast<size_t>(i)].z, true).x);
    }

    CSailReefPoint* reef = AddReef(*main);
    // Reefing brings the reef's luff point down to the tack, so the rig seems to climb the sail by
    // this distance. The points of the reefed sail are therefore the full sail's heights plus the
    // lift.
    const int lift = reef->GetLuffPoint(main.get(), 0).z - main->GetOrigin(MAST_MAX_BEND).z;
    // Guards the comparisons below: with a lift near 0 they would pass even if the reef were
    // ignored.
    ASSERT_GT(lift, 100000);
    const std::vector<Point3i> reefed = SpreaderPoints(*main, 0);
    ASSERT_EQ(reefed.size(), 2u);
    EXPECT_EQ(reefed[0].z, full[0].z + lift);
    EXPECT_EQ(reefed[1].z, full[1].z + lift);
    // Any other reef argument gives the full sail.
    for (int other : {-1, 1, 7}) {
        // The sail has one reef, so 0 is its sole valid index; -1, 1 and 7 fall outside the list
        // and must fall back to the full sail instead of failing.
        SCOPED_TRACE(other);
        const std::vector<Point3i> same = SpreaderPoints(*main, other);
        ASSERT_EQ(same.size(), 2u);
        EXPECT_EQ(same[0], full[0]);
        EXPECT_EQ(same[1], full[1]);
    }
}

TEST(CBasicSailDetailPatchesTest, SpreaderPointsOnlyForMainsAndGenoasWithARigAndSpreaders)
{
    ReferenceBoat boat = MakeBoat();
    for (SailKind kind : {SailKind::Spinnaker, SailKind::Asym, SailKind::GaffMain}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        auto sail = boat.Sail(kind);
        EXPECT_TRUE(SpreaderPoints(*sail, -1).empty());
    }
    auto main = boat.Sail(SailKind::Main);
    // This detaches the rig from this one sail. The boat keeps it, so the genoa made next still
    // has its spreaders.
    main->SetRigData(nullptr);
    EXPECT_TRUE(SpreaderPoints(*main, -1).empty());

    auto genoa = boat.Sail(SailKind::Genoa);
    EXPECT_EQ(SpreaderPoints(*genoa, -1).size(), 2u);
    // A genoa's reef argument is not used.
    AddReef(*genoa);
    // Index 0 names a reef that now exists, so an equal point shows that the genoa ignores the
    // argument, not that the index was out of range.
    EXPECT_EQ(SpreaderPoints(*genoa, 0)[0], SpreaderPoints(*genoa, -1)[0]);
    // A null spreader keeps its slot as a default point instead of being skipped, so that point i
    // still belongs to spreader i. The sail reads the boat's rig directly, hence the null entry is
    // taken out again afterwards.
    boat.rig->GetSpreaders().push_back(nullptr);
    const std::vector<Point3i> withGap = SpreaderPoints(*genoa, -1);
    ASSERT_EQ(withGap.size(), 3u);
    EXPECT_EQ(withGap[2], Point3i());
    boat.rig->GetSpreaders().pop_back();
}

TEST(CBasicSailDetailPatchesTest, SpreaderReachingPastTheSailMarksTheGenoasLeechAndNothingOnAMain)
{
    ReferenceBoat boat = MakeBoat();
    auto main = boat.Sail(SailKind::Main);
    auto genoa = boat.Sail(SailKind::Genoa);
    const Point3i genoaLower = SpreaderPoints(*genoa, -1)[0];
    // 2000000 units are 20 m, far more than the sail's width at that height. The main then has no
    // point for this spreader, while the genoa's moves to its leech.
    boat.rig->GetSpreaders()[0]->SetLength(2000000);

    // The slot stays in the array as a default point, so a caller has to test for it before
    // fitting anything there.
    EXPECT_EQ(SpreaderPoints(*main, -1)[0], Point3i());
    const int z = SpreaderPoints(*genoa, -1)[0].z;
    const Point3i atLeech = SpreaderPoints(*genoa, -1)[0];
    EXPECT_NE(atLeech, genoaLower);
    int k = 0;
    // The expected point is rebuilt independently: a cut from luff to leech at the same height,
    // whose last point lies on the leech.
    std::unique_ptr<Point3i[]> across(
        genoa->GetCrossCutPoints(0.0, 0.0, genoa->GetLuffAtZ(z, true), genoa->GetLeechAtZ(z, true), k));
    // Keeps the index k - 1 valid and makes sure the cut has a leech end distinct from its luff
    // end.
    ASSERT_GT(k, 1);
    EXPECT_EQ(atLeech, across[static_cast<size_t>(k - 1)]);
}

TEST(CBasicSailDetailPatchesTest, AutomaticSpreaderPatchesAreFittedToEachSpreaderPoint)
{
    ReferenceBoat boat = MakeBoat();
    auto main = boat.Sail(SailKind::Main);
    main->InitSpreaderPatchesAuto(false);
    ASSERT_EQ(main->GetNumSpreaderPatches(), 2);
    const Point3i tack = main->GetOrigin(MAST_MAX_BEND);
    const Point3i head = main->GetHead(true, MAST_MAX_BEND);
    for (int j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const CSpreaderDetailPatch* p = main->GetSpreaderPatches()[static_cast<size_t>(j)];
        EXPECT_EQ(p->GetKind(), CSpreaderDetailPatch::Spreader);
        EXPECT_EQ(p->GetSailEdge(), EdgeEnum::Luff);
        EXPECT_EQ(p->GetPatchShape(), 3);
        EXPECT_EQ(p->GetSpreaderIndex(), j);
        // Patches count reefs one higher than the spreader points do: 0 is the full sail here and
        // 1 the first reef, where GetSpreaderPoints takes -1 and 0. Mixing the two shifts a patch
        // to the wrong reef state.
        EXPECT_EQ(p->GetReefIndex(), 0);
        // An automatic patch is fitted and valid but starts switched off.
        EXPECT_FALSE(p->GetEnabled());
        EXPECT_TRUE(p->ValidInput());
        // Up the luff at the tip's height, reaching in one spreader length.
        EXPECT_DOUBLE_EQ(p->GetEdgePosition(),
                         static_cast<double>(TipHeight(*boat.rig, j) - tack.z) / (head.z - tack.z));
        EXPECT_NEAR(p->GetPatchLength(), boat.rig->GetSpreaders()[static_cast<size_t>(j)]->GetLength(), 2);
    }

    // A second call appends a second set.
    main->InitSpreaderPatchesAuto(false);
    // Existing patches are neither replaced nor matched, so 2 + 2 gives 4; a caller wanting a
    // fresh set has to delete the old one first.
    EXPECT_EQ(main->GetNumSpreaderPatches(), 4);

    // With its reefs, a set for each reef state: higher up the luff when reefed.
    auto reefed = boat.Sail(SailKind::Main);
    AddReef(*reefed);
    reefed->InitSpreaderPatchesAuto(true);
    ASSERT_EQ(reefed->GetNumSpreaderPatches(), 4);
    // The list runs through the spreaders within each reef state: entries 0 and 1 are spreaders 0
    // and 1 on the full sail, entries 2 and 3 the same two with the first reef.
    const std::vector<CSpreaderDetailPatch*>& list = reefed->GetSpreaderPatches();
    EXPECT_EQ(list[1]->GetReefIndex(), 0);
    EXPECT_EQ(list[2]->GetReefIndex(), 1);
    EXPECT_EQ(list[3]->GetSpreaderIndex(), 1);
    EXPECT_GT(list[2]->GetEdgePosition(), list[0]->GetEdgePosition());

    // A genoa's spreaders touch its leech.
    auto genoa = boat.Sail(SailKind::Genoa);
    genoa->InitSpreaderPatchesAuto(true);
    // Reefs were asked for, but this genoa has none, so there is just the one set.
    ASSERT_EQ(genoa->GetNumSpreaderPatches(), 2);
    const std::vector<Point3i> genoaPoints = SpreaderPoints(*genoa, -1);
    for (size_t j = 0; j < 2; ++j) {
        const CSpreaderDetailPatch* p = genoa->GetSpreaderPatches()[j];
        EXPECT_EQ(p->GetSailEdge(), EdgeEnum::Leech);
        EXPECT_EQ(p->GetPatchShape(), 2);
        EXPECT_TRUE(p->ValidInput());
        // Square across from the spreader point onto the straight leech line.
        double t = 0.0;
        // The line runs from clew to head, so t is 0 at the clew and grows upwards, the same
        // direction in which the leech patch's edge position is measured.
        GeomUtil::FindClosestPointOnLine(genoa->GetClew(), genoa->GetHeadAft(), genoaPoints[j], t);
        EXPECT_NEAR(p->GetEdgePosition(), t, 1e-4);
        EXPECT_GT(p->GetPatchLength(), 0);
    }
    EXPECT_LT(genoa->GetSpreaderPatches()[0]->GetEdgePosition(), genoa->GetSpreaderPatches()[1]->GetEdgePosition());

    // No spreader points, no patches; a fit outside the edge is dropped.
    auto spinnaker = boat.Sail(SailKind::Spinnaker);
    spinnaker->InitSpreaderPatchesAuto(true);
    EXPECT_EQ(spinnaker->GetNumSpreaderPatches(), 0);
    // At 100000 units to the metre this is 18 m, above the main's luff. Spreader 1 loses its
    // patch, and the survivor keeps its own spreader index 0.
    boat.rig->GetSpreaders()[1]->SetHeight(1800000);
    auto tooHigh = boat.Sail(SailKind::Main);
    tooHigh->InitSpreaderPatchesAuto(false);
    ASSERT_EQ(tooHigh->GetNumSpreaderPatches(), 1);
    EXPECT_EQ(tooHigh->GetSpreaderPatches()[0]->GetSpreaderIndex(), 0);
}

TEST(CBasicSailDetailPatchesTest, RefittingFollowsTheRigAndDeletesPatchesWithoutASpreaderPoint)
{
    ReferenceBoat boat = MakeBoat();
    auto main = boat.Sail(SailKind::Main);
    main->InitSpreaderPatchesAuto(false);
    std::vector<CSpreaderDetailPatch*>& list = main->GetSpreaderPatches();
    CSpreaderDetailPatch* lower = list[0];
    CSpreaderDetailPatch* upper = list[1];
    // A spreader the rig does not have, a reef the sail does not have, and a second
    // patch for the same spreader, which is never the one found.
    for (auto [spreader, reef] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{1, 0}}) {
        auto* extra = new CSpreaderDetailPatch(CSpreaderDetailPatch::Spreader);
        extra->SetSpreaderIndex(spreader);
        extra->SetReefIndex(reef);
        // The patches that must go start with the flag already set, so a refit that trusted an old
        // value would keep them. The flag has to be earned again in each refit.
        extra->SetPatchImportPosFound(true);
        list.push_back(extra);
    }
    const double before = lower->GetEdgePosition();
    boat.rig->GetSpreaders()[0]->SetHeight(600000);
    // The height was changed on the rig, not through the sail, so the sail is marked by hand
    // before refitting.
    main->SetGeomDirty(true);
    main->ReinitSpreaderPatches();
    // Of five patches two remain: spreader 2 and reef 1 do not exist yet, and the second patch for
    // spreader 1 loses to the one earlier in the list.
    ASSERT_EQ(main->GetNumSpreaderPatches(), 2);
    // Refitting moves the existing objects instead of replacing them, so pointers to the surviving
    // patches stay valid.
    EXPECT_EQ(list[0], lower);
    EXPECT_EQ(list[1], upper);
    EXPECT_GT(lower->GetEdgePosition(), before);
    EXPECT_TRUE(lower->GetPatchImportPosFound());
    EXPECT_TRUE(upper->GetPatchImportPosFound());

    // A reef patch is refitted while its reef exists.
    AddReef(*main);
    auto* reefPatch = new CSpreaderDetailPatch(CSpreaderDetailPatch::Spreader);
    // Reef 1 in patch numbering is the first reef. The same index got a patch deleted above, when
    // the sail had no reef.
    reefPatch->SetReefIndex(1);
    list.push_back(reefPatch);
    main->ReinitSpreaderPatches();
    ASSERT_EQ(main->GetNumSpreaderPatches(), 3);
    EXPECT_GT(reefPatch->GetEdgePosition(), lower->GetEdgePosition());

    // Without spreader points every patch goes.
    main->SetRigData(nullptr);
    main->ReinitSpreaderPatches();
    EXPECT_EQ(main->GetNumSpreaderPatches(), 0);
}

TEST(CBasicSailDetailPatchesTest, FindingAPatchGivesTheFirstWithBothIndices)
{
    CBasicSail sail;
    auto add = [&](int spreader, int reef) {
        auto* p = new CSpreaderDetailPatch(CSpreaderDetailPatch::Spreader);
        p->SetSpreaderIndex(spreader);
        p->SetReefIndex(reef);
        sail.GetSpreaderPatches().push_back(p);
        return p;
    };
    add(0, 1);
    CSpreaderDetailPatch* first = add(1, 0);
    add(1, 0);
    EXPECT_EQ(sail.FindSpreaderPatch(1, 0), first);
    EXPECT_EQ(sail.FindSpreaderPatch(0, 1), sail.GetSpreaderPatches()[0]);
    // Spreader 0 and reef 0 both occur in the list, but not in one patch; a match on a single
    // index is not enough.
    EXPECT_EQ(sail.FindSpreaderPatch(0, 0), nullptr);
    sail.DeleteAllSpreaderPatches();
    EXPECT_EQ(sail.GetNumSpreaderPatches(), 0);
    EXPECT_EQ(sail.FindSpreaderPatch(1, 0), nullptr);
}

TEST(CBasicSailDetailPatchesTest, PatchesByCountShareTheRestOfTheEdgeEvenly)
{
    CBasicSail sail;
    sail.InitSpreaderPatchesManual(3);
    // Three new patches divide the edge into four equal parts.
    EXPECT_EQ(EdgePositions(sail.GetSpreaderPatches()), (std::vector<double>{0.25, 0.5, 0.75}));
    const std::vector<CSpreaderDetailPatch*> three = sail.GetSpreaderPatches();
    sail.InitSpreaderPatchesManual(3);
    // The pointers are compared, not the positions: asking for the present count must not recreate
    // anything.
    EXPECT_EQ(sail.GetSpreaderPatches(), three);
    sail.InitSpreaderPatchesManual(5);
    const std::vector<double> five = EdgePositions(sail.GetSpreaderPatches());
    ASSERT_EQ(five.size(), 5u);
    // Growing from 3 to 5 leaves the first three in place and divides what lies beyond the last
    // one, 1 - 0.75 = 0.25, into three parts. The new patches land at about 0.833 and 0.917.
    EXPECT_DOUBLE_EQ(five[3], 0.75 + 0.25 / 3.0);
    EXPECT_DOUBLE_EQ(five[4], 0.75 + 0.5 / 3.0);
    sail.InitSpreaderPatchesManual(2);
    // Shrinking cuts from the end and does not spread the remaining patches again, or they would
    // stand at 1/3 and 2/3.
    EXPECT_EQ(EdgePositions(sail.GetSpreaderPatches()), (std::vector<double>{0.25, 0.5}));
    sail.InitSpreaderPatchesManual(0);
    EXPECT_EQ(sail.GetNumSpreaderPatches(), 0);
    // A count below zero empties the list like 0.
    sail.InitStanchionPatchesManual(2);
    sail.InitStanchionPatchesManual(-3);
    EXPECT_EQ(sail.GetNumStanchionPatches(), 0);

    // New patches keep their kind's defaults but for the edge and shape of the sail type.
    struct Case {
        CBasicSail::SailType_t type;
        int edge;
        int shape;
        int offset;
        int length;
    };
    for (const Case& c : {Case{CBasicSail::Main, EdgeEnum::Luff, 3, 100000, 0},
                          Case{CBasicSail::Genoa, EdgeEnum::Leech, 2, 0, 100000},
                          Case{CBasicSail::Spinnaker, EdgeEnum::Luff, 3, 100000, 0}}) {
        SCOPED_TRACE(c.type);
        CBasicSail typed;
        typed.SetSailType(c.type);
        typed.InitSpreaderPatchesManual(1);
        const CSpreaderDetailPatch* p = typed.GetSpreaderPatches()[0];
        EXPECT_EQ(p->GetKind(), CSpreaderDetailPatch::Spreader);
        EXPECT_EQ(p->GetSailEdge(), c.edge);
        EXPECT_EQ(p->GetPatchShape(), c.shape);
        EXPECT_EQ(p->GetPatchPositionOffset(), c.offset);
        EXPECT_EQ(p->GetPatchLength(), c.length);
        EXPECT_EQ(p->GetPatchWidth(), 25000);
        EXPECT_FALSE(p->GetEnabled());
        EXPECT_TRUE(p->IsStale());
        EXPECT_TRUE(p->ValidInput());
    }
    sail.InitStanchionPatchesManual(1);
    const CSpreaderDetailPatch* stanchion = sail.GetStanchionPatches()[0];
    EXPECT_EQ(stanchion->GetKind(), CSpreaderDetailPatch::Stanchion);
    EXPECT_EQ(stanchion->GetSailEdge(), EdgeEnum::Foot);
    EXPECT_EQ(stanchion->GetPatchShape(), 2);
    EXPECT_EQ(stanchion->GetEdgePosition(), 0.5);
}

// The main on the reference boat with posts of its first stanchion set at foot
// fractions of the tack-to-clew span (beyond 0 to 1 for posts off the foot).
struct StanchionBoat {
    ReferenceBoat boat = MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);

    // Places the posts in the hull's coordinates: the bow offset plus the forestay base shifts a
    // sail x into the hull's frame. The offset along the foot is cut to whole units, so 0.0 and
    // 1.0 fall exactly on the tack and the clew.
    void Posts(const std::vector<double>& fractions)
    {
        const int tackX = main->GetOrigin(MAST_MAX_BEND).x;
        const int clewX = main->GetClew().x;
        const int frame = boat.hull->GetBowOffest() + boat.rig->GetForestayBase(0);
        CHullStanchions& set = boat.hull->GetStanchions(0);
        set.SetNumStanchions(static_cast<int>(fractions.size()));
        for (size_t i = 0; i < fractions.size(); ++i)
            set.GetStanchion(static_cast<int>(i))
                ->SetPositionX(frame + tackX + static_cast<int>(fractions[i] * (clewX - tackX)));
    }
};

TEST(CBasicSailDetailPatchesTest, StanchionPatchesStandOnThePostsStrictlyBetweenTackAndClew)
{
    StanchionBoat s;
    const int span = s.main->GetClew().x - s.main->GetOrigin(MAST_MAX_BEND).x;
    // Exactly at the tack and the clew, and beyond them, no patch.
    s.Posts({-0.2, 0.0, 0.25, 0.5, 1.0, 1.3});
    s.main->InitStanchionPatchesManual(1);
    s.main->InitStanchionPatchesAuto(*s.boat.hull);
    const std::vector<CSpreaderDetailPatch*>& list = s.main->GetStanchionPatches();
    // The patch made by count stays first and the automatic ones are appended; of the six posts
    // just those at 0.25 and 0.5 lie strictly inside the foot.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetEdgePosition(), 0.5);
    // The expected value repeats the cut to whole units made when the post was placed. With a span
    // of 500001, a quarter becomes 125000 / 500001, slightly below 0.25.
    EXPECT_DOUBLE_EQ(list[1]->GetEdgePosition(), static_cast<int>(0.25 * span) / static_cast<double>(span));
    EXPECT_DOUBLE_EQ(list[2]->GetEdgePosition(), static_cast<int>(0.5 * span) / static_cast<double>(span));
    for (const CSpreaderDetailPatch* p : list) {
        EXPECT_EQ(p->GetKind(), CSpreaderDetailPatch::Stanchion);
        EXPECT_EQ(p->GetSailEdge(), EdgeEnum::Foot);
        EXPECT_TRUE(p->IsStale());
    }

    // Without a rig the posts have no place on the sail.
    s.main->SetRigData(nullptr);
    s.main->InitStanchionPatchesAuto(*s.boat.hull);
    s.main->ReinitStanchionPatches(*s.boat.hull);
    // Both calls leave the list alone when there is no rig. Spreader patches differ: their refit
    // deletes all of them in that case.
    EXPECT_EQ(s.main->GetNumStanchionPatches(), 3);
}

TEST(CBasicSailDetailPatchesTest, RefittingStanchionPatchesMovesThemInOrderAndDropsTheSurplus)
{
    StanchionBoat s;
    s.Posts({0.0, 0.2, 0.4});
    s.main->InitStanchionPatchesManual(3);
    std::vector<CSpreaderDetailPatch*>& list = s.main->GetStanchionPatches();
    CSpreaderDetailPatch* first = list[0];
    for (CSpreaderDetailPatch* p : list)
        p->ClearStale();
    s.main->ReinitStanchionPatches(*s.boat.hull);
    // The post at 0.0 sits on the tack and does not count, so the posts at 0.2 and 0.4 take the
    // first two patches in order and the third is deleted.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first);
    EXPECT_NEAR(list[0]->GetEdgePosition(), 0.2, 1e-5);
    EXPECT_NEAR(list[1]->GetEdgePosition(), 0.4, 1e-5);
    // The marks were cleared before the refit, so this one comes from the move itself.
    EXPECT_TRUE(list[0]->IsStale());

    // More posts than patches: the posts left over get none.
    s.Posts({0.1, 0.3, 0.6, 0.9});
    s.main->ReinitStanchionPatches(*s.boat.hull);
    // A refit moves or deletes patches but adds none; the posts at 0.6 and 0.9 would need a new
    // set-up.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[0]->GetEdgePosition(), 0.1, 1e-5);
    EXPECT_NEAR(list[1]->GetEdgePosition(), 0.3, 1e-5);

    // No post on the foot leaves no patch.
    s.Posts({1.5});
    s.main->ReinitStanchionPatches(*s.boat.hull);
    EXPECT_TRUE(list.empty());
    s.main->InitStanchionPatchesManual(2);
    s.main->DeleteAllStanchionPatches();
    EXPECT_EQ(s.main->GetNumStanchionPatches(), 0);
}

} // namespace
