// The sail's invalidation, the relative updates of its sections, cunningham height,
// rig link and boom-mounted genoa test.
#include "sail/CBasicSail.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/legacy/CSailPanel.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "hull/CHullData.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/CUVCover.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <cstring>

// The argument decides only the sail's own geometry flag and the basic leech's. Sections and the
// split clew batten are marked for rebuilding either way.
TEST(CBasicSailDimensionsTest, ACleanGeometryStillLeavesTheDerivedPartsDirty)
{
    CBasicSail sail;
    // The sections are cleaned first, so the dirty state found afterwards must come from the call
    // with false.
    for (CSailSection* s : sail.GetSections())
        s->SetDirty(false);
    sail.SetGeomDirty(false);
    EXPECT_FALSE(sail.IsGeomDirty());
    EXPECT_FALSE(sail.IsBasicLeechDirty());
    for (const CSailSection* s : sail.GetSections())
        EXPECT_TRUE(s->IsDirty());
    EXPECT_TRUE(sail.GetSplitClewBattenRebuild());
    sail.SetGeomDirty(true);
    EXPECT_TRUE(sail.IsGeomDirty());
    EXPECT_TRUE(sail.IsBasicLeechDirty());
}

TEST(CBasicSailDimensionsTest, CunninghamHeightIsAPercentageOfTheLuffInUse)
{
    CBasicSail sail;
    // A new sail stores 0.05 percent of a 1550000 luff, which is 775 units.
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeightAbs(), 0.05 / 100.0 * 1550000);
    // The absolute height is turned into a percentage on the way in: 31000 / 1550000 * 100 = 2.
    sail.SetCunninghamHeightAbs(31000.0);
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeight(), 2.0);
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeightAbs(), 31000.0);

    // In finished mode the finished luff is the measure.
    sail.SetUsingFinishedLengths(true);
    // The second argument selects the finished length. The stored 2 percent is kept and now
    // measures 1000000, giving 20000.
    sail.SetLuffLength(1000000, true);
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeightAbs(), 20000.0);

    // Without a luff there is no fraction to store: the height stays.
    sail.SetLuffLength(0, true);
    // A zero luff would mean a division by zero, so the setter must leave the stored percentage at
    // 2.
    sail.SetCunninghamHeightAbs(5000.0);
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeight(), 2.0);
}

// The exception is a plain C string and not a std::exception, so callers have to catch const
// char*.
TEST(CBasicSailDimensionsTest, GetRigDataThrowsItsTextWithoutARig)
{
    CBasicSail sail;
    try {
        sail.GetRigData();
        // FAIL ends the test here, so a call that returns normally cannot slip past the check of
        // the text.
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "No Rig Data CBasicSail::GetRigData()");
    }
    CRigData rig;
    // The flag is cleared so that the next check sees only what setting the rig does.
    sail.SetGeomDirty(false);
    sail.SetRigData(&rig);
    EXPECT_TRUE(sail.IsGeomDirty());
    // Comparing addresses shows that the sail refers to the caller's rig and holds no copy, so the
    // rig has to live as long as the sail uses it.
    EXPECT_EQ(&sail.GetRigData(), &rig);
    sail.SetGeomDirty(false);
    sail.SetRigData(&rig); // the same rig changes nothing
    EXPECT_FALSE(sail.IsGeomDirty());
}

// The mast index is found through the stay the sail is mounted on, and -1 means it is not
// boom-mounted. Attachments count from 1, with 0 for no mast, while the index counts from 0:
// attachment 1 gives index 0.
TEST(CBasicSailDimensionsTest, BoomMountedGenoaRidesOnAnExtraMastsBoom)
{
    CRigData rig;
    CHullData hull;
    // Forestay 1 of the rig: the first stay of extra mast 0.
    CForeTriangle* stay = rig.AddMast()->AddForestay();
    stay->SetForwardMastAttachment(1);
    stay->SetForwardBoomAttachment(true);

    struct Case {
        const char* what;
        CBasicSail::SailType_t type;
        int mount;
        int mastAttachment;
        bool boomAttachment;
        int expected;
    };
    // The first row meets every condition. Each later row changes a single field of it, so a wrong
    // result points to the one condition concerned.
    const Case cases[] = {
        {"on the extra mast's boom", CBasicSail::Genoa, 1, 1, true, 0},
        {"a main is never one", CBasicSail::Main, 1, 1, true, -1},
        {"the main forestay", CBasicSail::Genoa, 0, 1, true, -1},
        {"not on a boom", CBasicSail::Genoa, 1, 1, false, -1},
        {"not on a mast", CBasicSail::Genoa, 1, 0, true, -1},
        {"a forestay the rig lacks", CBasicSail::Genoa, 5, 1, true, -1},
    };
    for (const Case& c : cases) {
        // The stay is shared by all rows, so both attachments are set again on each pass.
        stay->SetForwardMastAttachment(c.mastAttachment);
        stay->SetForwardBoomAttachment(c.boomAttachment);
        CBasicSail sail(rig, hull);
        sail.SetSailType(c.type);
        sail.SetRigMount(c.mount);
        EXPECT_EQ(sail.GetBoomMountedGenoaMastIndex(), c.expected) << c.what;
        EXPECT_EQ(sail.IsBoomMountedGenoa(), c.expected >= 0) << c.what;
    }
    // GetRigData throws without a rig, so this query must find that out first and answer false
    // instead of letting the exception through.
    CBasicSail rigless;
    rigless.SetSailType(CBasicSail::Genoa);
    rigless.SetRigMount(1);
    EXPECT_FALSE(rigless.IsBoomMountedGenoa());
}

// Everything derived from the sail's shape, each marked clean, and the check that a
// change of shape has marked every one again.
struct DerivedParts {
    // The sail is only referred to and must outlive this object. The pattern and the fibres are
    // members lent to it by address, so the sail's pointers to them are valid only as long as this
    // object lives.
    CBasicSail& sail;
    CSailCuttingPattern pattern;
    CSailZone* zone = new CSailZone;
    CSailFiberLayout fibres;

    explicit DerivedParts(CBasicSail& s) : sail(s)
    {
        // Zones are nested one level, in the zone list as well as under the root, so that marking
        // has to go down to sub-zones to pass.
        zone->AddZone(new CSailZone);
        pattern.GetZoneList().push_back(zone);
        pattern.GetRootZone().AddZone(new CSailZone);
        pattern.GetPanelList() = {new CSailPanel, new CSailPanel};
        fibres.AddNewBundle(new CSailFiberBundle);
        fibres.AddNewBundle(new CSailFiberBundle);
        sail.SetCuttingPattern(&pattern);
        sail.SetFiberLayout(&fibres);
        sail.GetUVCovers().push_back(new CUVCover);
        sail.GetUVCovers()[0]->SetSailData(&sail);
        sail.GetImages().push_back(new CSailImage);
        sail.GetVectorImages().push_back(new CSailImageVector);
        sail.GetReefingPoints().push_back(new CSailReefPoint);
        sail.GetBattenList().push_back(new CSailBatten(sail));
        sail.GetSpreaderPatches().push_back(new CSpreaderDetailPatch(CSpreaderDetailPatch::Spreader));
        sail.GetStanchionPatches().push_back(new CSpreaderDetailPatch(CSpreaderDetailPatch::Stanchion));
        auto* retrieval = new CRetrievalDetailPatch;
        retrieval->AddLayer(new CRetrievalDetailPatchLayer);
        retrieval->AddLayer(new CRetrievalDetailPatchLayer);
        sail.GetDetailPatches().push_back(retrieval);
    }
    // The sail is declared before this object in the test and so is destroyed after it. Without
    // the two calls it would be left pointing at a pattern and a layout that are gone.
    ~DerivedParts()
    {
        sail.SetCuttingPattern(nullptr);
        sail.SetFiberLayout(nullptr);
    }

    // Counterpart of ExpectAllMarked. A part checked there needs its clean state set here, or the
    // check could pass on a mark left over from before the change.
    void MarkClean()
    {
        sail.GetMeasure().ClearDirty();
        pattern.ClearRebuildFlags();
        zone->ClearDirty();
        zone->GetZones()[0]->ClearDirty();
        pattern.GetRootZone().ClearDirty();
        pattern.GetRootZone().GetZones()[0]->ClearDirty();
        for (CSailPanel* panel : pattern.GetPanelList())
            panel->SetBoundaryValid(true);
        for (auto it = fibres.Fibers_begin(); it != fibres.Fibers_end(); ++it)
            (*it)->SetDirty(false);
        sail.GetUVCovers()[0]->SetDeveloped(true);
        // The search is put somewhere in the middle with non-zero values, so that its return to
        // the starting edge, run 0 and width 0 can be seen.
        sail.GetUVCovers()[0]->SetSearchState(3, 2, 1.0, 0.5, 4000.0);
        sail.SetViewDirty(false);
        sail.GetImages()[0]->SetDirty(false);
        sail.GetVectorImages()[0]->SetDirty(false);
        sail.GetReefingPoints()[0]->SetDirty(false);
        sail.GetBattenList()[0]->ClearGeometryStale();
        sail.GetSpreaderPatches()[0]->ClearStale();
        sail.GetStanchionPatches()[0]->ClearStale();
        for (int i = 0; i < 2; ++i)
            sail.GetDetailPatches()[0]->GetLayer(i)->SetDirty(false);
    }

    // Reads the flags and changes none, so MarkClean has to run again before the next change is
    // tested.
    void ExpectAllMarked(const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_TRUE(sail.GetMeasure().IsDirty());
        EXPECT_TRUE(pattern.IsLayoutDirty() && pattern.ArePanelsDirty() && pattern.IsOutputDirty());
        EXPECT_TRUE(pattern.GetPlyCountDirty());
        // The zone list's zones and their sub-zones in both respects; the tree under
        // the root for its boundaries.
        EXPECT_TRUE(zone->IsDirty() && zone->Is3DGeomDirty());
        EXPECT_TRUE(zone->GetZones()[0]->IsDirty() && zone->GetZones()[0]->Is3DGeomDirty());
        EXPECT_TRUE(pattern.GetRootZone().GetZones()[0]->IsDirty());
        // For panels the sense is reversed: a change shows as a boundary that is no longer valid.
        for (CSailPanel* panel : pattern.GetPanelList())
            EXPECT_FALSE(panel->IsBoundaryValid());
        for (auto it = fibres.Fibers_begin(); it != fibres.Fibers_end(); ++it)
            EXPECT_TRUE((*it)->GetDirty());
        CUVCover& cover = *sail.GetUVCovers()[0];
        // Losing the developed state is not enough for a cover. Its reference edges must be stale
        // and its search must begin anew from the outline's source edge.
        EXPECT_FALSE(cover.GetDeveloped());
        EXPECT_TRUE(cover.GetReferenceEdgesStale());
        EXPECT_EQ(cover.GetWalkEdge(), cover.GetOutline().GetSrcEdge());
        EXPECT_EQ(cover.GetWalkRun(), 0);
        EXPECT_EQ(cover.GetLastTrialWidth(), 0.0);
        EXPECT_TRUE(sail.IsViewDirty());
        EXPECT_TRUE(sail.GetImages()[0]->IsDirty());
        EXPECT_TRUE(sail.GetVectorImages()[0]->IsDirty());
        EXPECT_TRUE(sail.GetReefingPoints()[0]->IsDirty());
        EXPECT_TRUE(sail.GetBattenList()[0]->IsDirty());
        EXPECT_TRUE(sail.GetBattenList()[0]->GetRecomputeFullLength());
        EXPECT_TRUE(sail.GetSpreaderPatches()[0]->IsStale());
        EXPECT_TRUE(sail.GetStanchionPatches()[0]->IsStale());
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(sail.GetDetailPatches()[0]->GetLayer(i)->IsDirty());
    }
};

TEST(CBasicSailDimensionsTest, AChangeOfShapeMarksEverythingDerivedWhateverTheArgument)
{
    CBasicSail sail;
    DerivedParts parts(sail);
    // With false the sail's own flag ends up clear while every derived part is still marked, so
    // false does not mean that nothing needs rebuilding.
    for (bool dirty : {false, true}) {
        parts.MarkClean();
        sail.SetGeomDirty(dirty);
        EXPECT_EQ(sail.IsGeomDirty(), dirty);
        parts.ExpectAllMarked(dirty ? "SetGeomDirty(true)" : "SetGeomDirty(false)");
    }
    // A length setter goes the same way.
    parts.MarkClean();
    // The length setter is expected to reach the same parts without the caller marking anything.
    sail.SetLuffLength(1200000, false);
    parts.ExpectAllMarked("SetLuffLength");
}

namespace {

// Every section but the foot and head with luff roach, luff twist depth and roach of its
// own. The girth is left to the roach: the section sets it from its built length.
void GiveSectionOffsets(CBasicSail& sail, int base)
{
    for (CSailSection* s : sail.GetSections()) {
        // Only the exact end positions 0.0 and 1.0 are skipped, as the foot and the head.
        if (s->GetPosition() == 0.0 || s->GetPosition() == 1.0)
            continue;
        // The three values differ, so a factor applied to the wrong field shows up: base 10000
        // gives 10000, 11000 and 12000.
        s->SetLuffRoach(base);
        s->SetLuffTwistDepth(base + 1000);
        s->SetRoach(base + 2000);
    }
}

// Index 1 has to be a section between foot and head. An end section would not have received the
// offsets that the expectations start from.
CSailSection& Middle(CBasicSail& sail) { return *sail.GetSections()[1]; }

} // namespace

TEST(CBasicSailDimensionsTest, RelativeModeScalesTheSectionsWithTheirEdge)
{
    struct Case {
        const char* what;
        CBasicSail::SailType_t type;
        bool relative;
        // A plain function pointer is enough, because the lambdas in the table capture nothing and
        // work only on the sail passed in.
        void (*change)(CBasicSail&);
        // Expected middle-section luff roach, luff twist depth and roach from 10000,
        // 11000 and 12000.
        int luffRoach, luffTwistDepth, roach;
    };
    // Each edge has its own fields: the luff scales luff roach and twist depth, the leech the
    // roach. A doubled luff takes 10000 and 11000 to 20000 and 22000; a halved leech takes 12000
    // to 6000. A main's foot cut to a quarter takes the roach to 3000, but only when battens scale
    // too.
    const Case cases[] = {
        {"an asymmetric's luff doubled", CBasicSail::Asym, true, [](CBasicSail& s) { s.SetLuffLength(2 * s.GetLuffLength(), false); },
         20000, 22000, 12000},
        {"the same outside relative mode", CBasicSail::Asym, false, [](CBasicSail& s) { s.SetLuffLength(2 * s.GetLuffLength(), false); },
         10000, 11000, 12000},
        {"a main's luff is no relative update", CBasicSail::Main, true, [](CBasicSail& s) { s.SetLuffLength(2 * s.GetLuffLength(), false); },
         10000, 11000, 12000},
        {"an asymmetric's leech halved", CBasicSail::Asym, true, [](CBasicSail& s) { s.SetLeechLength(s.GetLeechLength() / 2, false); },
         10000, 11000, 6000},
        {"a main's foot with battens scaled", CBasicSail::Main, true, [](CBasicSail& s) { s.SetFootLength(s.GetFootLength() / 4, false, true); },
         10000, 11000, 3000},
        {"a main's foot without", CBasicSail::Main, true, [](CBasicSail& s) { s.SetFootLength(s.GetFootLength() / 4, false, false); },
         10000, 11000, 12000},
        {"an asymmetric keeps its roach with the foot", CBasicSail::Asym, true, [](CBasicSail& s) { s.SetFootLength(s.GetFootLength() / 4, false, true); },
         10000, 11000, 12000},
    };
    for (const Case& c : cases) {
        CBasicSail sail;
        sail.SetSailType(c.type);
        sail.SetRelativeMode(c.relative);
        // The offsets go in after the type and mode are set and before the change, since the
        // change scales whatever the sections hold at that moment.
        GiveSectionOffsets(sail, 10000);
        c.change(sail);
        EXPECT_EQ(Middle(sail).GetLuffRoach(), c.luffRoach) << c.what;
        EXPECT_EQ(Middle(sail).GetLuffTwistDepth(), c.luffTwistDepth) << c.what;
        EXPECT_EQ(Middle(sail).GetRoach(), c.roach) << c.what;
        // This holds for the rows that scale nothing as well: the length itself has changed.
        EXPECT_TRUE(sail.IsGeomDirty()) << c.what;
    }
}

TEST(CBasicSailDimensionsTest, ASpinnakersFinishedFootScalesItsGirths)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    sail.SetRelativeMode(true);
    sail.SetUsingFinishedLengths(true);
    Middle(sail).SetGirth(500000);
    // The start is read back and not taken as 500000, because the section keeps the girth its
    // search reached.
    const double start = Middle(sail).GetGirth();
    // A finished foot never set is measured on the built surface first; a surface
    // without a foot gives no ratio, and the girths stay.
    ASSERT_EQ(sail.GetFinihsedFoot(), -1);
    // The surface foot is read before the setter runs, since it is the old length that the first
    // ratio is taken against.
    const int surfaceFoot = sail.GetSurfaceFoot();
    sail.SetFootLength(400000, true, false);
    EXPECT_EQ(sail.GetFinihsedFoot(), 400000);
    // The section meets a girth by its search on the roach, which stops near the target
    // (a hundredth of a percent here) and keeps the length it built.
    auto near = [](int girth) { return 1e-4 * girth; };
    // The girth scales by new foot over old foot, rounded to the nearest unit. Without a surface
    // foot the division is skipped and the start value is expected unchanged.
    const int afterFirst = surfaceFoot > 0 ? static_cast<int>(start / surfaceFoot * 400000 + 0.5) : start;
    EXPECT_NEAR(Middle(sail).GetGirth(), afterFirst, near(afterFirst));
    // The second step starts from the girth actually reached, so the error of the first search is
    // not carried into the next expectation.
    const int reached = Middle(sail).GetGirth();
    sail.SetFootLength(600000, true, false);
    // The stored finished foot is now the old length: 600000 / 400000 raises the girth by half.
    const int afterSecond = static_cast<int>(reached / 400000.0 * 600000 + 0.5);
    EXPECT_NEAR(Middle(sail).GetGirth(), afterSecond, near(afterSecond));
    // Design lengths leave the girths alone.
    sail.SetUsingFinishedLengths(false);
    const int girth = Middle(sail).GetGirth();
    // The finished foot is still set here, but it is not the length in use. The girth must then
    // match exactly, with no tolerance for a search.
    sail.SetFootLength(100000, true, false);
    EXPECT_EQ(Middle(sail).GetGirth(), girth);
}

// The batten's own roach follows the foot only when the last argument asks for it, apart from the
// sections' roach tested above.
TEST(CBasicSailDimensionsTest, ScaledBattensTakeTheirRoachWithTheFoot)
{
    for (bool scale : {true, false}) {
        CBasicSail sail;
        sail.SetRelativeMode(true);
        auto* batten = new CSailBatten(sail);
        batten->SetRoach(8000);
        sail.GetBattenList().push_back(batten);
        // The foot is cut to a quarter, so a scaled roach goes from 8000 to 2000. Without scaling
        // it stays at 8000 even in relative mode.
        sail.SetFootLength(sail.GetFootLength() / 4, false, scale);
        EXPECT_EQ(batten->GetRoach(), scale ? 2000 : 8000);
    }
}
