// The foot and the head laid flat as one developed panel's edge, and the fanned and
// before-broadseam luffs chained from the developed panels of a cross-cut layout.
#include "sail/measure/CSailMeasure.h"

#include "ReferenceDesigns.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "sail/detail/PanelStrip.h"
#include "sail/measure/LayoutLuffs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// The tests ask the measure for an edge laid flat as an array of 2D points that starts at the
// origin and has its chord on the x axis, then compare it with design lengths, with another way of
// laying it or with fixed figures. The arrays stay with the measure and different forms of a luff
// can share one place, so a result is copied before a later call may replace it, and equal
// pointers show that a kept result was reused. The count argument goes in as a request and comes
// back as the number of points given. SetDirty, or a new edge length, makes the measure lay an
// edge again.
TEST(FannedFootAndHead, LieFromTheOriginScaledToTheirDesignLengths)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : referencedesigns::kAllSails) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailMeasure& measure = sail->GetMeasure();
        platform::CapturingMessageSink boxes;
        int n = 0;
        const Point2d* foot = measure.GetFannedFoot(n);
        int edge = 0;
        // GetFootPoints hands over a new array, which the unique_ptr frees; edge receives its
        // length.
        const std::unique_ptr<Point3i[]> footEdge(sail->GetFootPoints(edge));
        ASSERT_EQ(n, edge) << referencedesigns::Name(kind);
        const double design = sail->GetFootLength();
        EXPECT_EQ(foot[0].x, 0.0);
        EXPECT_EQ(foot[0].y, 0.0);
        // The tolerance is a thousandth of the length, so a foot of 500000 may end up to 500 off.
        EXPECT_NEAR(foot[n - 1].x, design, 0.001 * design) << referencedesigns::Name(kind);
        EXPECT_NEAR(foot[n - 1].y, 0.0, 1e-6);
        for (int i = 0; i < n; ++i)
            EXPECT_LT(std::fabs(foot[i].y), 0.02 * design) << referencedesigns::Name(kind) << " " << i;

        const Point2d* head = measure.GetFannedHead(n);
        // The same counter serves for the head's edge and is set back to zero inside the argument,
        // before the call fills it.
        const std::unique_ptr<Point3i[]> headEdge(sail->GetHeadPoints(edge = 0));
        ASSERT_EQ(n, edge) << referencedesigns::Name(kind);
        EXPECT_EQ(head[0].x, 0.0);
        EXPECT_EQ(head[0].y, 0.0);
        // The chord's x extent is scaled before it is laid along x: a slanting chord ends
        // a little past the length.
        EXPECT_NEAR(head[n - 1].x, sail->GetGaffLength(), 0.0001 * sail->GetGaffLength()) << referencedesigns::Name(kind);
        EXPECT_NEAR(head[n - 1].y, 0.0, 1e-6);
        // A message box would mean that laying the edges had met something to report to the user.
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST(FannedFootAndHead, AreKeptUntilTheSailChanges)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::GaffMain);
    CSailMeasure& measure = sail->GetMeasure();
    int n = 0, again = 0;
    const Point2d* foot = measure.GetFannedFoot(n);
    const Point2d* head = measure.GetFannedHead(n);
    // The same pointer comes back, so the second request was answered from what was kept and not
    // laid anew.
    EXPECT_EQ(measure.GetFannedFoot(again), foot);
    EXPECT_EQ(measure.GetFannedHead(again), head);

    // SetDirty is not called here: changing the length must itself make the kept edge stale. The
    // step of 20000 is well beyond the tolerance below, which is 500 for a foot of 500000, so an
    // old outline would fail.
    sail->SetFootLength(sail->GetFootLength() + 20000, false, false);
    sail->SetGaffLength(sail->GetGaffLength() - 20000, false);
    foot = measure.GetFannedFoot(n);
    EXPECT_NEAR(foot[n - 1].x, sail->GetFootLength(), 0.001 * sail->GetFootLength());
    head = measure.GetFannedHead(n);
    EXPECT_NEAR(head[n - 1].x, sail->GetGaffLength(), 0.0001 * sail->GetGaffLength());
}

TEST(FannedFootAndHead, AGaffTopsailsHeadIsItsHeadboard)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    sail->SetSailType(CBasicSail::GaffTopsail);
    // The width must be set after the type is changed to a topsail for the head to be judged by
    // it; the check below allows 2 percent, or 600 on 30000.
    sail->SetHeadBoardWidth(30000, false);
    int n = 0;
    const Point2d* head = sail->GetMeasure().GetFannedHead(n);
    ASSERT_GE(n, 2);
    EXPECT_NEAR(head[n - 1].x, 30000.0, 0.02 * 30000.0);
}

TEST(FannedFootAndHead, TheFootScalesToTheDesignFootInFinishedLengthsMode)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    // A finished foot 30000 short of the present one forces the design foot to move away from the
    // figure entered.
    const int finished = sail->GetFootLength() - 30000;
    sail->SetUsingFinishedLengths(true);
    sail->SetFootLength(finished, true, false);
    int n = 0;
    // The foot is laid while the mode is on; the mode is switched off afterwards only to read the
    // design length.
    const Point2d* foot = sail->GetMeasure().GetFannedFoot(n);
    ASSERT_GE(n, 2);
    EXPECT_TRUE(sail->GetUsingFinishedLengths());
    // Laying the foot must leave the entered figure alone, although the points are scaled to
    // another length.
    EXPECT_EQ(sail->GetFootLength(), finished);
    // The design foot the surface was built from to reach the finished one.
    sail->SetUsingFinishedLengths(false);
    const double design = sail->GetFootLength();
    // Guards the last check: if the design and finished lengths were almost equal, a foot scaled
    // to the wrong one would pass too.
    ASSERT_GT(std::fabs(design - finished), 1000.0);
    EXPECT_NEAR(foot[n - 1].x, design, 0.001 * design);
}

// Ten horizontal panels of a sail, each between two cross cuts at tenths of its luff
// and leech, developed flat as the layout develops them.
struct LayoutPanels {
    // Holds the panels for as long as the struct lives, while panels repeats them as the plain
    // pointers the measure takes. Growing this vector moves the unique_ptrs but not the panels, so
    // those pointers stay valid.
    std::vector<std::unique_ptr<CrossPanel2d>> owned;
    std::vector<CrossPanel2d*> panels;

    explicit LayoutPanels(CBasicSail& sail, int count = 10, int points = 21)
    {
        SailSurface& surface = sail.GetSurface(0.0);
        // Gives the cut at one height, the same percentage on luff and leech, resampled to a fixed
        // number of points so that both edges of a panel match in count.
        const auto line = [&](double pct) {
            int n = 0;
            std::vector<Point3i> pts = newarray::Take(sail.GetCrossCutPoints(pct, pct, n), n);
            GeomUtil::Interpolate(pts, points);
            return pts;
        };
        for (int k = 0; k < count; ++k) {
            // Panel 3 of 10 runs from 30 to 40 percent. The top of one panel and the bottom of the
            // next come from the same expression, so neighbours share exactly the same edge.
            std::vector<Point3i> vertices = line(100.0 * k / count);
            const std::vector<Point3i> top = line(100.0 * (k + 1) / count);
            // The bottom edge comes first and the top edge after it, both running the same way:
            // with 21 points each, indices 0 to 20 and 21 to 41. The triangles index into this
            // order.
            vertices.insert(vertices.end(), top.begin(), top.end());
            int nv = 0, nt = 0;
            Point3i* v = newarray::Copy(vertices, nv);
            Point3i* t = newarray::Copy(panelstrip::Triangles(points, points), nt);
            owned.push_back(std::make_unique<CrossPanel2d>(v, nv, t, nt));
            // The luffs are chained from the flat shapes, so each panel must be developed before
            // it is handed out.
            owned.back()->DevelopPanel(true, surface, false, false);
            panels.push_back(owned.back().get());
        }
    }
};

// The count is read after the call that fills it, whichever order the arguments run in.
std::vector<Point2d> Copy(const Point2d* p, const int& n)
{
    // A null result becomes an empty vector. Otherwise the points are copied, so they survive a
    // later call that lays another luff in the same place.
    return p != nullptr ? std::vector<Point2d>(p, p + n) : std::vector<Point2d>();
}

// The members are built in the order written, and each needs the one before it: the sail comes
// from the boat, the measure from the sail, and the panels are cut from the finished sail.
struct LuffFromPanels : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    CSailMeasure& measure = main->GetMeasure();
    LayoutPanels layout{*main};
};

TEST_F(LuffFromPanels, TheBeforeBroadseamLuffLiesAsTheBandsLayIt)
{
    int n = 0;
    const std::vector<Point2d> panels = Copy(measure.ComputeBeforeLuffFromPanels(layout.panels, n), n);
    // Ten panels have eleven boundaries along the luff, counting both ends.
    ASSERT_EQ(n, 11);
    EXPECT_NEAR(panels[0].x, 0.0, 1e-6);
    EXPECT_NEAR(panels[0].y, 0.0, 1e-6);
    EXPECT_NEAR(panels[n - 1].y, 0.0, 1e-6);
    // The stations must advance strictly along x: a panel chained backwards or twice at the same
    // spot would break this.
    for (int i = 1; i < n; ++i)
        EXPECT_GT(panels[i].x, panels[i - 1].x) << i;
    const double luff = measure.GetLuffLength();
    EXPECT_NEAR(panels[n - 1].x, luff, 0.02 * luff);

    // The surface's own bands give the same stations along the luff; its bow differs a
    // little, the bands running to other leech heights.
    int m = 11;
    const std::vector<Point2d> bands = Copy(measure.ComputeBeforeLuff(m), m);
    ASSERT_EQ(m, 11);
    for (int i = 0; i < n; ++i) {
        // On a luff of about 1350000 this allows 135 along x, and the next line allows 2700 across
        // it for the differing bow.
        EXPECT_NEAR(panels[i].x, bands[i].x, 0.0001 * luff) << i;
        EXPECT_NEAR(panels[i].y, bands[i].y, 0.002 * luff) << i;
    }

    // Other counts are resampled along the chained luff.
    int five = 5;
    const std::vector<Point2d> coarse = Copy(measure.ComputeBeforeLuffFromPanels(layout.panels, five), five);
    ASSERT_EQ(five, 5);
    // Index 4 is the last of five points, and resampling must keep the end of the chained luff
    // where it was.
    EXPECT_NEAR(coarse[4].x, panels[n - 1].x, 1.0);
}

TEST_F(LuffFromPanels, TheBeforeBroadseamLuffFromPanelsNeverStandsForTheSurfaceForm)
{
    int n = 11;
    const std::vector<Point2d> surface = Copy(measure.ComputeBeforeLuff(n), n);
    int m = 11;
    const std::vector<Point2d> panels = Copy(measure.ComputeBeforeLuffFromPanels(layout.panels, m), m);
    // The two forms must differ, or the equalities below would prove nothing. Point 5 of 11 is the
    // middle one; the end points lie on the x axis in both forms and could not tell them apart.
    ASSERT_NE(panels[5].y, surface[5].y);
    // The surface form had been kept; after the panels' luff took its place it lays its own again.
    n = 11;
    const Point2d* again = measure.ComputeBeforeLuff(n);
    // Exact equality is intended: the surface form is worked out again from the same input, so it
    // must repeat to the last bit.
    EXPECT_EQ(again[5].y, surface[5].y);
    EXPECT_EQ(again[5].x, surface[5].x);
    // And the panels' form is laid on every call.
    m = 11;
    EXPECT_EQ(measure.ComputeBeforeLuffFromPanels(layout.panels, m)[5].y, panels[5].y);
}

TEST_F(LuffFromPanels, TheFannedLuffSharesItsPlaceWithTheStrip)
{
    int n = 0;
    const Point2d* r = measure.ComputeFannedLuffFromPanels(layout.panels, n);
    ASSERT_EQ(n, 11);
    EXPECT_NEAR(r[0].x, 0.0, 1e-6);
    EXPECT_NEAR(r[n - 1].y, 0.0, 1e-6);
    const double luff = measure.GetLuffLength();
    EXPECT_NEAR(r[n - 1].x, luff, 0.02 * luff);
    const std::vector<Point2d> fromPanels = Copy(r, n);
    // The strip answers with the panels' luff, and draws no fold line of an earlier strip.
    int m = 0;
    // The strip's own call returns the very array the panels filled, because the place already
    // holds a luff.
    EXPECT_EQ(measure.ComputeFannedLuff(m), r);
    EXPECT_TRUE(measure.GetFannedLuffFoldStations().empty());

    // After a change the strip is laid first: the panels' form answers with it.
    measure.SetDirty();
    const std::vector<Point2d> strip = Copy(measure.ComputeFannedLuff(m), m);
    // Shows that the two forms can be told apart at the middle point before the sharing is
    // checked.
    ASSERT_NE(strip[5].y, fromPanels[5].y);
    const Point2d* shared = measure.ComputeFannedLuffFromPanels(layout.panels, n);
    ASSERT_EQ(n, m);
    // The panels are passed in but not chained: the call answers with the strip that was laid
    // first.
    EXPECT_EQ(shared[5].y, strip[5].y);
    EXPECT_FALSE(measure.GetFannedLuffFoldStations().empty());
}

TEST_F(LuffFromPanels, NoPanelsGiveNothingAndLeaveTheStripToBeLaid)
{
    int n = 11;
    // The request for 11 points comes back as 0, so a caller that trusts the count reads nothing
    // from the null result.
    EXPECT_EQ(measure.ComputeBeforeLuffFromPanels({}, n), nullptr);
    EXPECT_EQ(n, 0);
    n = 0;
    // A list holding only null pointers counts as having no panels.
    EXPECT_EQ(measure.ComputeFannedLuffFromPanels({nullptr, nullptr}, n), nullptr);
    EXPECT_EQ(n, 0);
    int m = 0;
    // The failed call must not mark the fanned luff as laid, or this would return an empty one
    // instead of the strip's 11 points.
    measure.ComputeFannedLuff(m);
    EXPECT_EQ(m, 11);
    EXPECT_FALSE(measure.GetFannedLuffFoldStations().empty());
}

TEST(LuffFromGaffPanels, TheTopPanelIsLeftOutWhenThereAreTwoOrMore)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> gaff = boat.Sail(SailKind::GaffMain);
    LayoutPanels layout(*gaff);
    CSailMeasure& measure = gaff->GetMeasure();
    std::vector<CrossPanel2d*> otherTop = layout.panels;
    // Only the last panel differs between the two lists. If it is left out, both chain the same
    // nine panels and must agree exactly; if it were used, the wrong panel at the top would show.
    otherTop.back() = layout.panels.front();
    int n = 11, m = 11;
    const std::vector<Point2d> a = Copy(measure.ComputeBeforeLuffFromPanels(layout.panels, n), n);
    const std::vector<Point2d> b = Copy(measure.ComputeBeforeLuffFromPanels(otherTop, m), m);
    ASSERT_EQ(n, 11);
    ASSERT_EQ(m, 11);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
    }
    // One panel is kept.
    n = 11;
    // With a single panel the rule gives way, since leaving it out would leave nothing to chain.
    ASSERT_NE(measure.ComputeBeforeLuffFromPanels({layout.panels.front()}, n), nullptr);
    EXPECT_EQ(n, 11);

    // Any other sail chains its top panel.
    gaff->SetSailType(CBasicSail::Main);
    m = 11;
    const std::vector<Point2d> c = Copy(measure.ComputeBeforeLuffFromPanels(otherTop, m), m);
    // Now all ten panels are chained, against nine in b, so the last point moves.
    EXPECT_NE(c[10].x, b[10].x);
}

// ---- The luffs from the sail's own layout of ten cross-cut panels.

constexpr int kNoConverging = CSailCuttingPattern::neverConverge;

TEST(LuffFromTheSailsLayout, LiesAlongXWithTheFiguresOfEachSail)
{
    struct Case {
        SailKind kind;
        // End is the x of the last point and Mid the y of point 5, the middle of eleven; a
        // negative Mid lies on the other side of the chord from a positive one.
        double fannedEnd, fannedMid, beforeEnd, beforeMid;
    };
    const Case cases[] = {
        {SailKind::Main, 1349899.764, -148.945, 1349865.481, 4431.449},
        {SailKind::Genoa, 1479999.774, -202.133, 1479945.605, 5839.679},
        {SailKind::GaffMain, 949275.858, -1169.961, 948029.262, -13392.539},
    };
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (const Case& c : cases) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        CSailMeasure& measure = sail->GetMeasure();
        platform::CapturingMessageSink boxes;
        int n = 0;
        const std::vector<Point2d> fanned = Copy(layoutluffs::ComputeFannedLuffReal(measure, n, kNoConverging), n);
        int m = 0;
        const std::vector<Point2d> before = Copy(layoutluffs::ComputeBeforeLuffReal(measure, m, kNoConverging), m);
        const char* name = referencedesigns::Name(c.kind);
        ASSERT_EQ(n, 11) << name;
        ASSERT_EQ(m, 11) << name;
        // Walks over pointers, since an initializer list of the vectors themselves would copy
        // them.
        for (const std::vector<Point2d>* luff : {&fanned, &before}) {
            EXPECT_NEAR((*luff)[0].x, 0.0, 1e-6) << name;
            EXPECT_NEAR((*luff)[0].y, 0.0, 1e-6) << name;
            EXPECT_NEAR((*luff)[10].y, 0.0, 1e-6) << name;
        }
        // The figures are fixed results held to within 1 unit: for the main, the last x may lie
        // between 1349898.764 and 1349900.764. A change in cutting, developing or chaining the
        // panels shows up here even where the luff still looks plausible.
        EXPECT_NEAR(fanned[10].x, c.fannedEnd, 1.0) << name;
        EXPECT_NEAR(fanned[5].y, c.fannedMid, 1.0) << name;
        EXPECT_NEAR(before[10].x, c.beforeEnd, 1.0) << name;
        EXPECT_NEAR(before[5].y, c.beforeMid, 1.0) << name;
        // The surface form lays the same luff to within a little of its length (a gaff
        // sail's luff runs on along the gaff, its top panel left out of the layout's).
        int k = 0;
        // The argument sets k to 11 as the request, and Copy takes the count by reference, so it
        // sees what the call leaves there.
        const std::vector<Point2d> surface = Copy(measure.ComputeBeforeLuff(k = 11), k);
        if (c.kind != SailKind::GaffMain) {
            // A thousandth of the luff, or about 1350 on the main.
            EXPECT_NEAR(before[10].x, surface[10].x, 0.001 * surface[10].x) << name;
        }
        // The layout was the measure's own: the sail has no pattern and no box was shown.
        EXPECT_EQ(sail->GetCuttingPattern(), nullptr) << name;
        EXPECT_EQ(boxes.Count(), 0) << name;
    }
}

TEST(LuffFromTheSailsLayout, TheFannedFormSharesItsPlaceWithTheStrip)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    CSailMeasure& measure = main->GetMeasure();
    int n = 0, m = 0;
    const Point2d* strip = measure.ComputeFannedLuff(n);
    // The strip was laid first, so the layout's form returns the same array and does not replace
    // it.
    EXPECT_EQ(layoutluffs::ComputeFannedLuffReal(measure, m, kNoConverging), strip);
    EXPECT_EQ(m, n);

    measure.SetDirty();
    // After SetDirty the order is reversed: the layout's luff is laid first and the strip's call
    // then has to answer with it.
    const std::vector<Point2d> real = Copy(layoutluffs::ComputeFannedLuffReal(measure, m, kNoConverging), m);
    const Point2d* shared = measure.ComputeFannedLuff(n);
    ASSERT_EQ(n, m);
    EXPECT_EQ(shared[5].y, real[5].y);
    // Fold stations belong to the strip alone, so an empty list confirms that no strip was laid
    // behind the layout's luff.
    EXPECT_TRUE(measure.GetFannedLuffFoldStations().empty());
}

TEST(LuffFromTheSailsLayout, SpinnakersTakeTheSurfaceForms)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (const SailKind kind : {SailKind::Spinnaker, SailKind::Asym}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailMeasure& measure = sail->GetMeasure();
        int n = 0, m = 0;
        const Point2d* real = layoutluffs::ComputeFannedLuffReal(measure, n, kNoConverging);
        // The same pointer, together with the fold stations checked next, shows that the strip was
        // laid and not a luff chained from panels.
        EXPECT_EQ(measure.ComputeFannedLuff(m), real) << referencedesigns::Name(kind);
        EXPECT_FALSE(measure.GetFannedLuffFoldStations().empty());
        n = 11;
        const std::vector<Point2d> before = Copy(layoutluffs::ComputeBeforeLuffReal(measure, n, kNoConverging), n);
        m = 11;
        const std::vector<Point2d> surface = Copy(measure.ComputeBeforeLuff(m), m);
        ASSERT_EQ(n, m);
        // Exact equality, because both calls take the same route for these sails.
        EXPECT_EQ(before[5].x, surface[5].x);
        EXPECT_EQ(before[5].y, surface[5].y);
    }
}

// The layout's development converges the sail's finished lengths as the mode says.
TEST(LuffFromTheSailsLayout, TheModeSaysWhetherTheFinishedLengthsAreConverged)
{
    struct Case {
        int mode;
        // The reply queued for a message box, whether or not the mode leads to one; asked is the
        // number of boxes that must appear.
        int answer;
        bool converged;
        int asked;
    };
    // Where no box may appear, the queued answer contradicts the expected outcome: silent
    // converging must succeed against a No, and never converging must hold against a Yes. A mode
    // that wrongly followed the answer would therefore fail.
    const Case cases[] = {
        {CSailCuttingPattern::convergeSilently, IDNO, true, 0},
        {CSailCuttingPattern::askToConverge, IDYES, true, 1},
        {CSailCuttingPattern::askToConverge, IDNO, false, 1},
        {CSailCuttingPattern::neverConverge, IDYES, false, 0},
    };
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (const Case& c : cases) {
        for (const bool fanned : {true, false}) {
            // A new sail for each pass, since converging changes the sail's state and would
            // otherwise carry over to the next case.
            std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
            const int built = main->GetSurfaceLuff();
            main->SetUsingFinishedLengths(true);
            // Asks for a finished luff 20000 shorter than the one built, which leaves the sail
            // unconverged, as the next line makes sure.
            main->SetLuffLength(built - 20000, true);
            ASSERT_FALSE(main->GetFinishedConverged());
            platform::CapturingMessageSink boxes;
            // Queued before the call, because the question comes up while the layout is being
            // developed.
            boxes.QueueAnswer(c.answer);
            int n = 0;
            const Point2d* luff = fanned ? layoutluffs::ComputeFannedLuffReal(main->GetMeasure(), n, c.mode)
                                         : layoutluffs::ComputeBeforeLuffReal(main->GetMeasure(), n, c.mode);
            // A luff is laid in every case, even when converging is refused.
            EXPECT_NE(luff, nullptr) << c.mode;
            EXPECT_EQ(main->GetFinishedConverged(), c.converged) << c.mode << " " << c.answer;
            EXPECT_EQ(boxes.Count(), c.asked) << c.mode << " " << c.answer;
        }
    }
}

} // namespace
