// The middle of the sail: its centre line, the mid foot and mid head points and the
// vertical girth, on the reference sails and on sails whose sections reach past the foot
// or the head; and the split clew's lower-leech batten with the lists it joins.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

double MaxLineLength(CBasicSail& sail)
{
    double length = 0.0;
    for (BezierCurve* curve : sail.GetMaxBCurve().GetCurve())
        length += curve->Length();
    return length;
}

// A section of the given camber at a height fraction below 0 or above 1.
void AddSectionAt(CBasicSail& sail, double camber, double draft, double position)
{
    sail.InsertSection(new CSailSection(sail, camber, draft, 0.0, 10.0, 5.0, position, 0));
}

TEST(CBasicSailMidlineTest, TheSpinnakersCentreLineRunsUpItsMaximumDepthLine)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    spin->GetSurface(0.0);
    EXPECT_EQ(spin->GetMidlineAt(0.0), spin->GetMidFootPoint());
    EXPECT_EQ(spin->GetMidlineAt(1.0), spin->GetMidHeadPoint());
    EXPECT_EQ(spin->GetMidFootPoint(), spin->GetMaxBCurve().GetCurve().front()->GetControlPoint(0));
    EXPECT_EQ(spin->GetMidHeadPoint(), spin->GetMaxBCurve().GetCurve().back()->GetControlPoint(3));
    // A symmetric spinnaker is deepest mid-chord all the way up.
    const int middle = (spin->GetOrigin(MAST_MAX_BEND).x + spin->GetClewSurface().x) / 2;
    int below = -1;
    for (double pos : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const Point3i p = spin->GetMidlineAt(pos);
        EXPECT_NEAR(p.x, middle, 5) << pos;
        EXPECT_GT(p.z, below) << pos;
        below = p.z;
    }
    EXPECT_EQ(spin->GetVerticalGirth(), static_cast<int>(MaxLineLength(*spin) + 0.5));

    // Any other sail's mid head is its head as its girths take it.
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    main->GetSurface(0.0);
    EXPECT_EQ(main->GetMidHeadPoint(), main->GetHead(false, MAST_MAX_BEND));
}

// Sections below the foot or above the head carry the surface past them; the centre line
// and the vertical girth still end on the foot and the head.
TEST(CBasicSailMidlineTest, SectionsBeyondFootAndHeadEndTheMiddleOnTheEdges)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    struct Case {
        SailKind kind;
        double position;
        double camber;
        double draft;
    };
    const Case cases[] = {
        {SailKind::Spinnaker, -0.1, 18.0, 50.0},
        {SailKind::Spinnaker, 1.1, 18.0, 50.0},
        {SailKind::Main, -0.1, 10.0, 40.0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CBasicSail> plain = boat.Sail(c.kind);
        plain->GetSurface(0.0);
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        AddSectionAt(*sail, c.camber, c.draft, c.position);
        sail->GetSurface(0.0);
        ASSERT_TRUE(c.position < 0 ? sail->HasNegSections() : sail->HasHighSections());
        // Within a percent of the sail without the extra section, though the surface
        // runs a tenth of the luff further.
        EXPECT_NEAR(sail->GetVerticalGirth(), plain->GetVerticalGirth(), 0.01 * plain->GetVerticalGirth())
            << c.position;
        if (c.kind == SailKind::Spinnaker) {
            EXPECT_GT(MaxLineLength(*sail), 1.05 * sail->GetVerticalGirth()) << c.position;
        }
        if (c.kind == SailKind::Spinnaker && c.position < 0) {
            const Point3i foot = sail->GetMidlineAt(0.0);
            EXPECT_EQ(sail->GetMidFootPoint(), foot);
            EXPECT_NEAR(foot.z, sail->GetMaxCurveFootIntersect().z, 2);
            EXPECT_GT(foot.z, sail->GetMaxBCurve().GetCurve().front()->GetControlPoint(0).z);
        }
    }
}

// ---- The split clew's lower-leech batten --------------------------------------------------------

// The reference main with its split clew's section in use (the clew placed by its
// height) and the two batten values: 80 % of the leech down from the head, the foot's
// span from the luff.
struct SplitClewMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    void SetUp() override
    {
        main->SetClewPosByLeech(false);
        main->SetSplitClewEnabled(true);
        main->SetSplitClewSectionEnabled(true);
        main->SetSplitClewBattenValue(0, main->GetLeechLength() * 8 / 10);
        main->SetSplitClewBattenValue(1, main->GetFootLength());
    }
    // A batten up the leech at the given percentage.
    void AddBattenAt(double leechPos)
    {
        CSailBatten batten(*main, false, leechPos, 100000, 90.0, 10000);
        main->AddBatten(&batten);
    }
};

TEST_F(SplitClewMain, TheBattenIsPlacedFromItsTwoValuesAndKeptUntilTheSailChanges)
{
    CSailBatten* batten = main->GetSplitClewLowerLeechBatten();
    ASSERT_NE(batten, nullptr);
    EXPECT_TRUE(batten->IsFullBatten());
    EXPECT_TRUE(batten->GetSplitClewSectionBatten());
    const double L = (main->GetHeadAft() - main->GetClew()).norm();
    EXPECT_DOUBLE_EQ(batten->GetLeechPosition(), (1.0 - main->GetSplitClewBattenValue(0) / L) * 100);
    EXPECT_EQ(batten->GetStoredLength(), static_cast<int>(0.3 * main->GetFootLength()));
    EXPECT_GT(batten->GetRoach(), 0);
    EXPECT_TRUE(main->GetBattenList().empty());
    EXPECT_FALSE(main->GetSplitClewBattenRebuild());
    EXPECT_EQ(main->GetSplitClewLowerLeechBatten(), batten);
    main->SetGeomDirty(true);
    EXPECT_TRUE(main->GetSplitClewBattenRebuild());
    ASSERT_NE(main->GetSplitClewLowerLeechBatten(), nullptr);
    EXPECT_FALSE(main->GetSplitClewBattenRebuild());

    // Its section ends the lower leech: the clew is its leech point.
    main->GetSurface(0.0);
    CSailSection* section = main->GetSplitClewLowerLeechBatten()->GetPlacedSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(main->GetClewSurface(), section->GetLeechPos());
    EXPECT_GT(main->GetClewSurface().z, main->GetSplitClewLowerCorner().z);
}

TEST_F(SplitClewMain, WithoutTheSplitClewsSectionInUseOrItsValuesThereIsNoBatten)
{
    struct Case {
        const char* what;
        void (*change)(CBasicSail&);
    };
    const Case cases[] = {
        {"split clew off", [](CBasicSail& s) { s.SetSplitClewEnabled(false); }},
        {"section off", [](CBasicSail& s) { s.SetSplitClewSectionEnabled(false); }},
        {"no distance from the head", [](CBasicSail& s) { s.SetSplitClewBattenValue(0, 0); }},
        {"no span", [](CBasicSail& s) { s.SetSplitClewBattenValue(1, 0); }},
        {"clew by the leech, lower leech no longer than the finished leech",
         [](CBasicSail& s) {
             s.SetClewPosByLeech(true);
             s.SetSplitClewSectionLowerLeechLength(s.GetFinihsedLeech());
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_NE(main->GetSplitClewLowerLeechBatten(), nullptr) << c.what;
        c.change(*main);
        main->SetGeomDirty(true);
        EXPECT_EQ(main->GetSplitClewLowerLeechBatten(), nullptr) << c.what;
    }
}

// The batten joins the surface's battens and the battens' leech points below the first
// batten higher up; with only lower battens it stays out, with none it stands alone.
TEST_F(SplitClewMain, TheBattenJoinsTheListsBelowTheFirstHigherBatten)
{
    CSailBatten* split = main->GetSplitClewLowerLeechBatten();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(main->GetSurfaceBattens(), std::vector<CSailBatten*>{split});
    int n = 0;
    std::unique_ptr<Point3i[]> alone(main->GetBattenLeechPoints(n, false, true));
    EXPECT_EQ(n, 1);
    std::unique_ptr<Point3i[]> none(main->GetBattenLeechPoints(n, false, false));
    EXPECT_EQ(n, 0);

    AddBattenAt(split->GetLeechPosition() / 2);
    CSailBatten* low = main->GetBattenList()[0];
    EXPECT_EQ(main->GetSurfaceBattens(), std::vector<CSailBatten*>{low});
    std::unique_ptr<Point3i[]> lowOnly(main->GetBattenLeechPoints(n, false, true));
    EXPECT_EQ(n, 1);

    AddBattenAt(60.0);
    CSailBatten* high = main->GetBattenList()[1];
    EXPECT_EQ(main->GetSurfaceBattens(), (std::vector<CSailBatten*>{low, split, high}));
    std::unique_ptr<Point3i[]> ends(main->GetBattenLeechPoints(n, false, true));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(ends[0], low->GetLeechPoint());
    EXPECT_EQ(ends[2], high->GetLeechPoint());
    std::unique_ptr<Point3i[]> own(main->GetBattenLeechPoints(n, false, false));
    EXPECT_EQ(n, 2);
}

// The batten's span from the luff places the clew: a longer span moves it aft by about
// as much, along the batten.
TEST_F(SplitClewMain, TheClewFollowsTheBattensSpan)
{
    main->GetSurface(0.0);
    const Point3i before = main->GetClewSurface();
    main->SetSplitClewBattenValue(1, main->GetSplitClewBattenValue(1) + 20000);
    main->SetGeomDirty(true);
    main->GetSurface(0.0);
    const Point3i after = main->GetClewSurface();
    CSailBatten* batten = main->GetSplitClewLowerLeechBatten();
    ASSERT_NE(batten->GetPlacedSection(), nullptr);
    EXPECT_EQ(after, batten->GetPlacedSection()->GetLeechPos());
    EXPECT_NEAR(after.x - before.x, 20000, 1000);
}

} // namespace

// With the diagonal taking the headboard in, a girth's leech points are measured
// towards the head moved forward by the headboard: the half leech point is as far from
// the clew as from that point (over the surface, so the straight distances agree to a
// few millimetres). Without it, from the head itself. A wide board sets the two
// heads far enough apart, seen from the leech, to tell them apart.
TEST(CBasicSailMidlineTest, GirthLeechPointsMeasureToTheHeadForwardByTheHeadboard)
{
    constexpr int kBoard = 120000;
    auto boat = referencedesigns::MakeBoat();
    for (const bool takesHeadboard : {true, false}) {
        SCOPED_TRACE(takesHeadboard);
        auto sail = boat.Sail(SailKind::Main);
        sail->SetDiagIncHeadBoard(takesHeadboard);
        sail->SetHeadBoardWidth(kBoard, false);
        ASSERT_EQ(sail->GetHeadBoardWidth(), kBoard);
        sail->GetSurface(0.0);
        const Point3i clew = sail->GetClewSurface();
        const Point3i head = sail->GetHead(false, MAST_MAX_BEND);
        const Point3i forward(head.x - kBoard, head.y, head.z);
        const Point3i to = takesHeadboard ? forward : head;
        const Point3i other = takesHeadboard ? head : forward;
        const Point3i half = sail->GetHalfLeechPoint();
        const double fromClew = (half - clew).norm();
        EXPECT_NEAR((half - to).norm(), fromClew, 5000.0);
        EXPECT_GT(std::abs((half - other).norm() - fromClew), 30000.0);
    }
}
