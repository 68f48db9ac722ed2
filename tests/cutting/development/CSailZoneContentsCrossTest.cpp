// Cross-cut seams of a leaf zone on the reference sails: by count with its ranges and
// insertion points, the gaff's throat rule, by panel width (the developed panels come
// out at the width asked), at the battens, twist panels, the hybrid pass (on a symmetric
// spinnaker by level cuts and mirrored halves), the cut directions, and the zone's
// record replaying the layout.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/development/PanelLayoutGenerator.h"
#include "geometry/curves/BezierCurveD.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using referencedesigns::SailKind;

// A reference sail with its pattern; the root zone is the leaf laid out.
struct PatternSail : zonebands::PatternedSail {
    CSailZoneContents& contents = root.GetZoneData();

    explicit PatternSail(SailKind kind = SailKind::Main, std::optional<CBasicSail::SailType_t> type = std::nullopt)
        : PatternedSail(kind, {}, type)
    {
    }
    void ByCount(int count, PanelEnums::EnumCutStyle_t style, double start = 0.0, int from = 0, int to = 0)
    {
        contents.AddCrossPanels(&root, count, 0.0, false, start, style, 0.0, 0.0, from, to,
                                PanelEnums::MATERIAL_ALIGNMENT_1);
    }
    std::vector<double> Lefts()
    {
        std::vector<double> out;
        for (int i = 0; i < contents.GetNumCuts(); ++i)
            out.push_back(contents.GetCut(i)->GetLeft());
        return out;
    }
    std::vector<double> Rights()
    {
        std::vector<double> out;
        for (int i = 0; i < contents.GetNumCuts(); ++i)
            out.push_back(contents.GetCut(i)->GetRight());
        return out;
    }
};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "seam " << i;
}

} // namespace

TEST(CSailZoneContentsCrossTest, ByCountSpacesTheLuffEvenlyOverItsRange)
{
    struct Case {
        const char* name;
        int count;
        double start;
        int from;
        std::vector<double> lefts;
    };
    const Case cases[] = {
        {"count 4 over the whole luff", 4, 0.0, 0, {25.0, 50.0, 75.0}},
        {"start 40 from the end", 4, 40.0, -1, {40.0, 60.0, 80.0}},
        {"count 1 makes no seam", 1, 0.0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatternSail s;
        s.ByCount(c.count, PanelEnums::CUT_PARALLEL_TO_FOOT, c.start, c.from);
        ExpectNear(s.Lefts(), c.lefts);
        PanelLayoutGenerator gen(s.sail.get(), &s.root);
        for (int i = 0; i < s.contents.GetNumCuts(); ++i)
            EXPECT_DOUBLE_EQ(s.Rights()[i], gen.GetRightPos(c.lefts[i], PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0));
        // One material and one alignment per panel, the new ones taking the alignment.
        EXPECT_EQ(s.contents.GetMaterials(), std::vector<int>(c.lefts.size() + 1, 0));
        EXPECT_EQ(s.contents.GetAlignments(), std::vector<int>(c.lefts.size() + 1, 1));
        EXPECT_TRUE(s.contents.GetNeedsDevelopment());
    }
}

TEST(CSailZoneContentsCrossTest, ByCountFillsBelowTheFirstSeamAndInsertsBeforeIt)
{
    PatternSail s;
    s.contents.AddCrossCut(30.0, 40.0);
    s.ByCount(4, PanelEnums::CUT_PARALLEL_TO_WATER, 0.0, 0, -1);
    ExpectNear(s.Lefts(), {7.5, 15.0, 22.5, 30.0});
    // Between two seams from index 0 to index 1: inserted after the first.
    PatternSail t;
    t.contents.AddCrossCut(20.0, 20.0);
    t.contents.AddCrossCut(60.0, 60.0);
    t.ByCount(2, PanelEnums::CUT_PARALLEL_TO_WATER, 0.0, 0, 1);
    ExpectNear(t.Lefts(), {20.0, 40.0, 60.0});
}

TEST(CSailZoneContentsCrossTest, StyleSevenIsParallelToFootButRecordedAsGiven)
{
    PatternSail a, b;
    a.ByCount(4, static_cast<PanelEnums::EnumCutStyle_t>(7));
    b.ByCount(4, PanelEnums::CUT_PARALLEL_TO_FOOT);
    EXPECT_EQ(a.Rights(), b.Rights());
    EXPECT_EQ(static_cast<int>(a.root.GetSeamScriptData().cutStyle), 7);
}

TEST(CSailZoneContentsCrossTest, StyleSevenOnAGaffEndsItsLastSeamAtTheThroat)
{
    PatternSail s(SailKind::GaffMain);
    ASSERT_EQ(s.sail->GetSailType(), CBasicSail::Gaff);
    s.ByCount(3, static_cast<PanelEnums::EnumCutStyle_t>(7));
    const double throat = s.sail->HeightToLuffPos(s.sail->GetThroat()) * 100.0;
    ExpectNear(s.Lefts(), {throat / 3.0, 2.0 * throat / 3.0, throat});
    // The raw style decides the rule: style 1 spaces the whole luff instead.
    PatternSail t(SailKind::GaffMain);
    t.ByCount(3, PanelEnums::CUT_PARALLEL_TO_FOOT);
    EXPECT_EQ(t.contents.GetNumCuts(), 2);
}

TEST(CSailZoneContentsCrossTest, ByWidthPanelsDevelopToTheWidthAsked)
{
    PatternSail s;
    const int width = 150000;
    s.contents.AddCrossPanels(&s.root, 0, width, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
    const std::vector<double> lefts = s.Lefts(), rights = s.Rights();
    ASSERT_GE(lefts.size(), 5u);
    EXPECT_EQ(s.contents.GetMaterials().size(), lefts.size() + 1);
    const CSeamCutRecord& record = s.root.GetSeamScriptData();
    EXPECT_TRUE(record.isValid);
    EXPECT_EQ(record.seamCalc, PanelEnums::SEAM_CALC_WIDTH);
    EXPECT_EQ(record.panelWidth, width);
    // Each panel between neighbouring seams, developed and measured again with the
    // allowances the run used, needs the width within the search's tolerance (the
    // search measured it with the shape of the panel below it merged in).
    PanelLayoutGenerator gen(s.sail.get(), &s.root);
    const int w = std::max(s.contents.GetCrossSeamWidth(), 0);
    gen.SetSeamWidths(w, 0);
    for (size_t i = 1; i < lefts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(lefts[i], lefts[i - 1]);
        EXPECT_GT(rights[i], rights[i - 1]);
        gen.build_panel(Point2d(lefts[i - 1], rights[i - 1]), Point2d(lefts[i], rights[i]), false);
        EXPECT_NEAR(gen.measure_width(), width, 10);
    }
    EXPECT_LT(lefts.back(), 100.0);
}

// The reference main in 1.37 m cloth with 20 mm seams once left 18 mm of cloth under
// the head, a panel narrower than its own seam. A new layout leaves that cloth to the top
// panel; a record stored before the rule replays the seam where it was laid.
TEST(CSailZoneContentsCrossTest, ByWidthLaysNoSeamWithinASeamOfTheHead)
{
    constexpr int kCloth = 137000, kSeamWidth = 2000;
    PatternSail s;
    s.pattern.SetCrossSeamWidth(kSeamWidth, true);
    s.contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    s.contents.AddCrossPanels(&s.root, 0, kCloth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
    const std::vector<double> lefts = s.Lefts(), rights = s.Rights();
    ASSERT_GE(lefts.size(), 5u);
    const double luff = s.sail->GetFullLuffLength(), leech = s.sail->GetLeechLength();
    const auto topPanel = [&](double left, double right) {
        return std::max((100.0 - left) / 100.0 * luff, (100.0 - right) / 100.0 * leech);
    };
    EXPECT_GE(topPanel(lefts.back(), rights.back()), kSeamWidth)
        << "last seam at " << lefts.back() << " % of the luff, " << rights.back() << " % of the leech";
    CSeamCutRecord& record = s.root.GetSeamScriptData();
    EXPECT_TRUE(record.clearHead);

    record.Execute(&s.root);
    EXPECT_EQ(s.Lefts(), lefts) << "a new record replays the seams it laid";
    EXPECT_TRUE(record.clearHead);

    record.clearHead = false; // as a record stored before the rule loads
    record.Execute(&s.root);
    const std::vector<double> old = s.Lefts();
    ASSERT_EQ(old.size(), lefts.size() + 1);
    EXPECT_LT(topPanel(old.back(), s.Rights().back()), kSeamWidth) << "the stored layout's head seam is kept";
    EXPECT_FALSE(record.clearHead) << "the replay keeps the record as stored";
}

TEST(CSailZoneContentsCrossTest, BattenSeamsFollowTheBattens)
{
    PatternSail s;
    s.sail->SetLeechCurveQuick(15000, 0.5, 4, ParallelToFoot, false);
    s.sail->rebuild_surface();
    const size_t battens = s.sail->GetBattenList().size();
    ASSERT_GT(battens, 0u);
    s.ByCount(9, PanelEnums::CUT_ALIGNED_TO_BATTENS);
    ASSERT_EQ(static_cast<size_t>(s.contents.GetNumCuts()), battens) << "count is not used at battens";
    PanelLayoutGenerator gen(s.sail.get(), &s.root);
    for (size_t i = 0; i < battens; ++i) {
        int n = 0;
        std::unique_ptr<Point3i[]> pts(s.sail->GetBattenList()[i]->GetPoints3d(n, -1.0, true));
        double left = 0.0, right = 0.0;
        gen.GetLeftRightPos(pts[static_cast<size_t>(n - 1)], pts[0], left, right);
        EXPECT_DOUBLE_EQ(s.contents.GetCut(static_cast<int>(i))->GetLeft(), left);
        EXPECT_DOUBLE_EQ(s.contents.GetCut(static_cast<int>(i))->GetRight(), right == 100.0 ? 99.9 : right);
    }
}

TEST(CSailZoneContentsCrossTest, TwistPanelsFanBelowTheFirstSeamAndAreRecorded)
{
    PatternSail s;
    s.contents.AddTwistPanels(&s.root, 2);
    EXPECT_EQ(s.contents.GetNumCuts(), 0) << "nothing without a first seam";
    EXPECT_TRUE(s.root.GetSeamScriptData().GetCommands().empty());
    s.contents.AddCrossCut(30.0, 60.0);
    s.contents.SetMaterial(1, 0);
    s.contents.AddTwistPanels(&s.root, 2);
    ExpectNear(s.Lefts(), {10.0, 20.0, 30.0});
    ExpectNear(s.Rights(), {20.0, 40.0, 60.0});
    EXPECT_EQ(s.contents.GetMaterials(), (std::vector<int>{1, 1, 1, 0}));
    ASSERT_EQ(s.root.GetSeamScriptData().GetCommands().size(), 1u);
    EXPECT_EQ(s.root.GetSeamScriptData().GetCommands()[0]->kind, CSeamCutRecord::ScriptCommand::INSERT_TWIST);
}

TEST(CSailZoneContentsCrossTest, TheRecordReplaysTheCountLayoutAndItsTwist)
{
    PatternSail s;
    s.ByCount(4, PanelEnums::CUT_PARALLEL_TO_WATER);
    s.contents.AddTwistPanels(&s.root, 1);
    const std::vector<double> lefts = s.Lefts(), rights = s.Rights();
    ASSERT_EQ(lefts.size(), 4u);
    s.contents.DeleteAll();
    s.root.GetSeamScriptData().Execute(&s.root);
    EXPECT_EQ(s.Lefts(), lefts);
    EXPECT_EQ(s.Rights(), rights);
    EXPECT_EQ(s.root.GetSeamScriptData().GetCommands().size(), 1u) << "the replay records nothing again";
}

TEST(CSailZoneContentsCrossTest, HybridPassLaysFromTheHeadAndLeavesListsAndRecord)
{
    PatternSail s;
    double error = 0.0;
    const CSailCut lowest = s.contents.AddHybridCrossPanels(&s.root, 150000, 3, PanelEnums::CUT_PARALLEL_TO_WATER,
                                                            false, true, error, PanelEnums::SEAM_LOCATION_0);
    const std::vector<double> lefts = s.Lefts();
    ASSERT_EQ(lefts.size(), 3u);
    // Inserted at the front: the list runs from the foot up.
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
    EXPECT_LT(lefts[2], 100.0);
    EXPECT_DOUBLE_EQ(lowest.GetLeft(), lefts[0]);
    EXPECT_TRUE(s.contents.GetTopDown());
    EXPECT_EQ(s.contents.GetMaterials().size(), 1u);
    EXPECT_FALSE(s.root.GetSeamScriptData().isValid);
    EXPECT_LE(std::fabs(error), 10.0 + 1e-9);
}

// More panels than the sail holds: the search below the last one that fits finds no
// panel of the width, and the band ends on the last cut found. Its lowest cut (the
// band's new lower boundary) is that cut, not a position the failed search left.
TEST(CSailZoneContentsCrossTest, HybridPassForMorePanelsThanFitEndsOnTheLastCutFound)
{
    PatternSail s;
    double error = 0.0;
    const CSailCut lowest = s.contents.AddHybridCrossPanels(&s.root, 300000, 40, PanelEnums::CUT_PARALLEL_TO_WATER,
                                                            false, true, error, PanelEnums::SEAM_LOCATION_0);
    const std::vector<double> lefts = s.Lefts();
    ASSERT_FALSE(lefts.empty());
    EXPECT_LT(lefts.size(), 40u);
    for (size_t i = 1; i < lefts.size(); ++i)
        EXPECT_LT(lefts[i - 1], lefts[i]) << i;
    EXPECT_GT(lefts[0], 0.0);
    EXPECT_DOUBLE_EQ(lowest.GetLeft(), lefts[0]);
}

TEST(CSailZoneContentsCrossTest, CutAnglesByStyle)
{
    PatternSail s;
    CBasicSail& sail = *s.sail;
    s.contents.SetSail(&sail);
    const Point3i t = sail.GetLuffAt(1.0, 0), o = sail.GetOrigin(MAST_MAX_BEND), c = sail.GetClew();
    const double luff = t.x == o.x ? std::acos(0.0) : std::atan(double(t.z - o.z) / double(t.x - o.x));
    EXPECT_NEAR(s.contents.GetCutAngle(PanelEnums::CUT_PARALLEL_TO_WATER, 0.0), luff, 1e-12);
    EXPECT_NEAR(s.contents.GetCutAngle(PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0),
                luff - std::atan(double(c.z - o.z) / double(c.x - o.x)), 1e-12);
    EXPECT_EQ(s.contents.GetCutAngle(PanelEnums::CUT_MITRE, 0.0), 0.0);
}

TEST(CSailZoneContentsCrossTest, HybridLayoutMakesThreeZonesAndReplaysFromItsRecord)
{
    PatternSail s;
    s.root.CreateHybridLayout(80.0, 150000, 4, PanelEnums::CUT_PARALLEL_TO_FOOT, false, PanelEnums::SEAM_LOCATION_2);
    ASSERT_EQ(s.root.GetZoneCount(), 3);
    CSailZone& bottom = *s.root.GetSubZone(0);
    CSailZone& middle = *s.root.GetSubZone(1);
    CSailZone& top = *s.root.GetSubZone(2);
    // Each zone starts where the one below ends; the middle band ends at 80 % of the luff.
    EXPECT_EQ(bottom.GetTopCut().GetLeft(), middle.GetBottomCut().GetLeft());
    EXPECT_EQ(bottom.GetTopCut().GetRight(), middle.GetBottomCut().GetRight());
    EXPECT_DOUBLE_EQ(middle.GetTopCut().GetLeft(), 0.8);
    EXPECT_EQ(top.GetBottomCut().GetLeft(), 0.8);
    EXPECT_GT(middle.GetBottomCut().GetLeft(), 0.0);
    EXPECT_LT(middle.GetBottomCut().GetLeft(), 0.8);
    // The band holds its four panels: three seams above its new lower boundary.
    CSailZoneContents& band = middle.GetZoneData();
    EXPECT_EQ(band.GetStyle(), PanelEnums::ZONE_CROSS_CUT);
    EXPECT_EQ(band.GetNumCuts(), 3);
    EXPECT_TRUE(band.GetTopDown());
    for (CSailZone* z : {&s.root, &bottom, &middle, &top})
        EXPECT_EQ(z->GetZoneData().GetSeamLocation(), PanelEnums::SEAM_LOCATION_2);
    const CZoneCutRecord& record = s.root.GetZoneCutRecord();
    EXPECT_TRUE(record.isHybrid);
    EXPECT_EQ(record.hybridCount, 4);
    EXPECT_EQ(record.hybridLuffPos, 80.0);

    const double boundary = middle.GetBottomCut().GetLeft();
    std::vector<double> seams;
    for (int i = 0; i < band.GetNumCuts(); ++i)
        seams.push_back(band.GetCut(i)->GetLeft());
    // Replayed on an emptied zone, the record makes the same layout.
    CSailZone fresh;
    fresh.SetSail(s.sail.get());
    fresh.SetRoot();
    s.root.GetZoneCutRecord().Execute(&fresh);
    ASSERT_EQ(fresh.GetZoneCount(), 3);
    EXPECT_DOUBLE_EQ(fresh.GetSubZone(1)->GetBottomCut().GetLeft(), boundary);
    CSailZoneContents& again = fresh.GetSubZone(1)->GetZoneData();
    ASSERT_EQ(again.GetNumCuts(), static_cast<int>(seams.size()));
    for (size_t i = 0; i < seams.size(); ++i)
        EXPECT_DOUBLE_EQ(again.GetCut(static_cast<int>(i))->GetLeft(), seams[i]);
}

TEST(CSailZoneContentsCrossTest, GaffSailsByWidthStepAlongTheLeech)
{
    // A gaff low is laid from the foot up, a gaff topsail from the head down. Each is a
    // reference sail of its type: a gaff main's lengths under another type leave the
    // topsail's peak off the sail, and with it the sail's leech points the cuts end on.
    struct Case {
        SailKind kind;
        bool upward;
    };
    for (const Case c : {Case{SailKind::GaffLow, true}, Case{SailKind::GaffTopsail, false}}) {
        SCOPED_TRACE(referencedesigns::Name(c.kind));
        PatternSail s(c.kind);
        s.contents.AddCrossPanels(&s.root, 0, 150000, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                  PanelEnums::MATERIAL_ALIGNMENT_0);
        const std::vector<double> rights = s.Rights();
        ASSERT_GE(rights.size(), 3u);
        for (size_t i = 1; i < rights.size(); ++i)
            EXPECT_EQ(rights[i] > rights[i - 1], c.upward) << i;
        for (double r : rights) {
            EXPECT_GT(r, 0.0);
            EXPECT_LT(r, 100.0);
        }
    }
}

TEST(CSailZoneContentsCrossTest, ByWidthInABandStepsByItsOwnLuffAndStraightensFromTheFoot)
{
    PatternSail s;
    CSailCut low(0.0, 0.0, 0.2, 0.2), high(0.0, 0.0, 0.8, 0.8);
    auto* band = new CSailZone(nullptr, low, high);
    s.root.AddZone(band);
    CSailZoneContents& c = band->GetZoneData();
    const auto lay = [&] {
        c.DeleteAll();
        c.AddCrossPanels(band, 0, 150000, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                         PanelEnums::MATERIAL_ALIGNMENT_0);
        std::vector<double> lefts;
        for (int i = 0; i < c.GetNumCuts(); ++i)
            lefts.push_back(c.GetCut(i)->GetLeft());
        return lefts;
    };
    const std::vector<double> plain = lay();
    // Panels of 1.5 m on a band whose luff is about 60 % of the sail's.
    ASSERT_GE(plain.size(), 4u);
    EXPECT_LE(plain.size(), 7u);
    GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    const bool was = settings->GetStraightBottom();
    settings->SetStraightBottom(true);
    c.SetEnforceStraight(true);
    const std::vector<double> straight = lay();
    settings->SetStraightBottom(was);
    // The straightening pass moves the seams but keeps them in order inside the band.
    ASSERT_EQ(straight.size(), plain.size());
    bool moved = false;
    for (size_t i = 0; i < straight.size(); ++i) {
        moved = moved || straight[i] != plain[i];
        EXPECT_GT(straight[i], i == 0 ? 0.0 : straight[i - 1]);
        EXPECT_LT(straight[i], 100.0);
    }
    EXPECT_TRUE(moved);
}

TEST(CSailZoneContentsCrossTest, SeamsSquareToAUserLeech)
{
    PatternSail s;
    // A straight user leech: square to it is square to the sail's straight leech.
    BezierCurveD* curve = s.pattern.GetLeechCurve();
    for (int i = 0; i < 4; ++i)
        curve->SetControlPoint(i, Point3d(0.0, 0.0, i / 3.0));
    s.pattern.EnableUserLeech(true);
    PanelLayoutGenerator gen(s.sail.get(), &s.root);
    gen.SetLeechCurve(curve);
    for (double luff : {20.0, 50.0, 80.0}) {
        SCOPED_TRACE(luff);
        const double right = gen.GetRightPosUserLeech(luff);
        EXPECT_NEAR(gen.GetLeftPosUserLeech(right), luff, 0.005);
        EXPECT_NEAR(right, gen.GetRightPos(luff, PanelEnums::CUT_90_TO_LEECH, 0.0), 2.0);
    }
    s.contents.AddCrossPanels(&s.root, 0, 150000, true, 30.0, PanelEnums::CUT_90_TO_LEECH, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
    ASSERT_GE(s.contents.GetNumCuts(), 4);
    EXPECT_DOUBLE_EQ(s.contents.GetCut(0)->GetRight(), gen.GetRightPosUserLeech(30.0));
    for (int i = 1; i < s.contents.GetNumCuts(); ++i) {
        // Each seam's luff end is where the cut square to the user leech from its leech
        // end meets the luff.
        EXPECT_NEAR(gen.GetLeftPosUserLeech(s.contents.GetCut(i)->GetRight()), s.contents.GetCut(i)->GetLeft(), 1e-6);
        EXPECT_GT(s.contents.GetCut(i)->GetLeft(), s.contents.GetCut(i - 1)->GetLeft());
    }
}

TEST(CSailZoneContentsCrossTest, GaffLowByCountSquareToTheLeechSpacesTheLeech)
{
    PatternSail s(SailKind::GaffMain, CBasicSail::GaffLow);
    s.ByCount(4, PanelEnums::CUT_90_TO_LEECH);
    ExpectNear(s.Rights(), {25.0, 50.0, 75.0});
    PanelLayoutGenerator gen(s.sail.get(), &s.root);
    for (int i = 0; i < s.contents.GetNumCuts(); ++i) {
        // The luff end where the cut square to the leech meets the luff or the gaff.
        const Point2d end = gen.GetTopLeftPos(s.Rights()[static_cast<size_t>(i)], PanelEnums::CUT_90_TO_LEECH, 0.0);
        EXPECT_EQ(s.contents.GetCut(i)->GetTop(), end.x);
        EXPECT_EQ(s.contents.GetCut(i)->GetLeft(), end.y);
    }
}

TEST(CSailZoneContentsCrossTest, HybridPassOnASymmetricSpinnakerLaysLevelCutsOfTheWidthAsked)
{
    zonebands::PatternedSail s(SailKind::Spinnaker, {0.0, 0.25, 0.85, 1.0});
    CSailZone& band = s.Zone(1);
    CSailZoneContents& contents = band.GetZoneData();
    const int width = 150000;
    double error = 0.0;
    contents.AddHybridCrossPanels(&band, width, 4, PanelEnums::CUT_PARALLEL_TO_WATER, false, true, error,
                                  PanelEnums::SEAM_LOCATION_0);
    ASSERT_GE(contents.GetNumCuts(), 3);
    std::vector<Point2d> cuts;
    for (int i = 0; i < contents.GetNumCuts(); ++i) {
        const CSailRadialCut& c = *contents.GetCut(i);
        EXPECT_DOUBLE_EQ(c.GetLeft(), c.GetRight()) << "a level cut has both ends at one position";
        cuts.emplace_back(c.GetLeft(), c.GetRight());
    }
    cuts.emplace_back(100.0, 100.0);
    EXPECT_LE(std::fabs(error), 10.0);
    // Each panel, its half developed again and mirrored with the allowances the pass
    // used, needs the width asked. The check lays the half on the sail's turned copy
    // and the pass on the sail itself: the two developments agree to a few mm in 1.5 m.
    PanelLayoutGenerator gen(s.sail.get(), &band);
    gen.SetSeamWidths(std::max(contents.GetCrossSeamWidth(), 0), 0);
    for (size_t i = 1; i + 1 < cuts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(cuts[i - 1].x, cuts[i].x);
        gen.build_panel(cuts[i - 1], cuts[i], true);
        EXPECT_NEAR(gen.measure_width(), width, 0.002 * width);
    }
}

TEST(CSailZoneContentsCrossTest, StraightenedHybridPassOnASymmetricSpinnakerKeepsItsCutsLevelAndInOrder)
{
    zonebands::PatternedSail s(SailKind::Spinnaker, {0.0, 0.25, 0.85, 1.0});
    CSailZone& band = s.Zone(1);
    CSailZoneContents& contents = band.GetZoneData();
    double error = 0.0;
    // The straightening passes carry each panel's mirrored top edge into the one above.
    contents.AddHybridCrossPanels(&band, 150000, 4, PanelEnums::CUT_PARALLEL_TO_WATER, true, true, error,
                                  PanelEnums::SEAM_LOCATION_0);
    ASSERT_GE(contents.GetNumCuts(), 3);
    double below = 0.0;
    for (int i = 0; i < contents.GetNumCuts(); ++i) {
        const CSailRadialCut& c = *contents.GetCut(i);
        EXPECT_DOUBLE_EQ(c.GetLeft(), c.GetRight()) << i;
        EXPECT_GT(c.GetLeft(), below) << i;
        EXPECT_LT(c.GetLeft(), 100.0) << i;
        below = c.GetLeft();
    }
    EXPECT_LE(std::fabs(error), 10.0);
}

// ---- The reference gaff low laid in cross cuts by width from the foot up, each panel
// ---- between two seams developed again to the width asked; and a two-ended cut whose
// ---- first end lies at the far end of the top edge, as the reference gaff topsail's cuts
// ---- from the head down do.

TEST(CSailZoneContentsCrossTest, TheReferenceGaffLowByWidthGivesItsPanelsTheWidth)
{
    constexpr int kWidth = 100000;
    PatternSail s(SailKind::GaffLow);
    s.contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    s.contents.AddCrossPanels(&s.root, 0, kWidth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
    const int n = s.contents.GetNumCuts();
    ASSERT_GE(n, 3);
    PanelLayoutGenerator gen(s.sail.get(), &s.root);
    gen.SetSeamWidths(std::max(s.contents.GetCrossSeamWidth(), 0), 0);
    const auto line = [&](int i, int& count) {
        const CSailCut& c = *s.contents.GetCut(i);
        return std::unique_ptr<Point3i[]>(gen.GetCrossCutPoints(c.GetTopLeft(), c.GetBottomRight(), count));
    };
    for (int i = 1; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(s.contents.GetCut(i)->GetRight(), s.contents.GetCut(i - 1)->GetRight());
        int nb = 0;
        std::unique_ptr<Point3i[]> bottom = line(i - 1, nb);
        int nt = nb;
        std::unique_ptr<Point3i[]> top = line(i, nt);
        gen.build_triangles(bottom.get(), nb, top.get(), nt);
        gen.develop_triangles(s.sail->GetSurface(0));
        EXPECT_NEAR(gen.measure_width(), kWidth, 10);
    }
    // The zone's own development cuts the panels the trials measured: in the root zone
    // its cuts run between the sail's luff and leech points, their points crowded towards
    // the luff, and so do the trials' (spaced evenly, the throat band came out 164 wide).
    s.contents.DevelopPanels(&s.pattern, s.sail.get(), &s.root, true);
    const auto& panels = s.contents.GetPanelSet();
    ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
    for (int i = 0; i <= n; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(panels[static_cast<size_t>(i)], nullptr);
        if (i < n)
            EXPECT_NEAR(panels[static_cast<size_t>(i)]->GetWidth(), kWidth, 10);
        else
            EXPECT_LT(panels[static_cast<size_t>(i)]->GetWidth(), kWidth) << "the rest up to the gaff";
    }
}

TEST(CSailZoneContentsCrossTest, ACutFromTheFarEndOfTheTopEdgeStartsThereAsTheZoneDrawsIt)
{
    // The gaff topsail's head falls aft to the top of its leech, so a cut parallel to its
    // foot from the top of the leech meets the top edge at its very end: (100, 0). The
    // trial cut starts where the zone's own end-point rule puts that end (the top edge's
    // far end), not at the foot of the luff.
    PatternSail s(SailKind::GaffTopsail);
    PanelLayoutGenerator gen(s.sail.get(), &s.root);
    const Point2d first = gen.GetTopLeftPos(100.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    ASSERT_EQ(first.x, 100.0);
    const Point2d second(0.0, 80.0);
    int n = 0;
    std::unique_ptr<Point3i[]> cut(gen.GetCrossCutPoints(first, second, n));
    ASSERT_GE(n, 2);
    s.contents.get_boundary(&s.root);
    Point3i left, right;
    double alpha = 0.0;
    s.contents.get_crosscut_end_points(&s.root, first / 100.0, second / 100.0, left, right, alpha);
    EXPECT_EQ(left, s.contents.GetBoundaryTop().back());
    // From the peak down the leech the cut is mostly upright, and an upright geodesic
    // asked downward comes back lower end first.
    EXPECT_LE((cut[n - 1] - left).norm(), 1.0);
    EXPECT_LE((cut[0] - right).norm(), 1.0);
}

TEST(CSailZoneContentsCrossTest, TheReferenceGaffTopsailByWidthIsLaidFromTheHeadToTheFoot)
{
    // Laid from the head down, every panel is one the searches measured, none a trial
    // beyond the cut above taken for a panel, and the last reaches the foot. High on its
    // luff the reference topsail's surface gives no depth near the luff, and a cut moved
    // by a millionth of the leech changes a panel there by tens of units: those searches
    // end on the closest panel they tried.
    constexpr int kWidth = 150000;
    PatternSail s(SailKind::GaffTopsail);
    s.contents.AddCrossPanels(&s.root, 0, kWidth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
    const int n = s.contents.GetNumCuts();
    ASSERT_GE(n, 3);
    PanelLayoutGenerator gen(s.sail.get(), &s.root);
    // The curve of seam i, of the head (i < 0) or of the foot (i == n).
    const auto line = [&](int i, int& count) {
        Point2d a(0.0, i < 0 ? 100.0 : 0.0), b = a;
        if (i >= 0 && i < n) {
            a = s.contents.GetCut(i)->GetTopLeft();
            b = s.contents.GetCut(i)->GetBottomRight();
        }
        return std::unique_ptr<Point3i[]>(gen.GetCrossCutPoints(a, b, count));
    };
    for (int i = 0; i <= n; ++i) {
        SCOPED_TRACE(i);
        if (i < n) {
            EXPECT_GT(s.contents.GetCut(i)->GetRight(), 0.0);
            EXPECT_LT(s.contents.GetCut(i)->GetRight(), i == 0 ? 100.0 : s.contents.GetCut(i - 1)->GetRight());
        }
        int nu = 0;
        std::unique_ptr<Point3i[]> upper = line(i - 1, nu);
        int nl = nu;
        std::unique_ptr<Point3i[]> lower = line(i, nl);
        gen.build_triangles(lower.get(), nl, upper.get(), nu);
        gen.develop_triangles(s.sail->GetSurface(0));
        if (i < n)
            EXPECT_NEAR(gen.measure_width(), kWidth, 0.001 * kWidth);
        else
            EXPECT_LT(gen.measure_width(), kWidth) << "the rest down to the foot";
    }
}
