// The sail's design sections kept in order and made from the others, the parameter
// curves over height, smoothing and straightening, the quick sections and the reef
// order.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChainD.h"
#include "platform/CapturingMessageSink.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/CSailSection.h"
#include "sail/CWizardHelper.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kCamber = 1;
constexpr int kTwist = 3;
constexpr int kEntry = 4;
constexpr int kExit = 5;
constexpr int kRoach = 6;
constexpr int kLuffTwistDepth = 7;
constexpr int kGirth = 18;

// Model units per percent of the default luff (1550000).
constexpr double kUnitsPerPercent = 15500.0;

struct At {
    double position;
    double camber;
};

// Replaces the sail's sections by sections at the given positions and cambers.
std::vector<CSailSection*> SetSections(CBasicSail& sail, std::initializer_list<At> at)
{
    sail.DeleteSections();
    for (const At& a : at) {
        auto* s = new CSailSection(&sail, a.camber, 40.0, 0.0, 20.0, -10.0, a.position, 0.0);
        sail.GetSections().push_back(s);
    }
    return sail.GetSections();
}

std::vector<double> Positions(CBasicSail& sail)
{
    std::vector<double> p;
    for (CSailSection* s : sail.GetSections())
        p.push_back(s->GetPosition());
    return p;
}

std::vector<double> Cambers(CBasicSail& sail)
{
    std::vector<double> c;
    for (CSailSection* s : sail.GetSections())
        c.push_back(s->GetCamber());
    return c;
}

CSailSection* Loose(CBasicSail& sail, double position)
{
    auto* s = new CSailSection(sail);
    s->SetPosition(position);
    return s;
}

CSailBatten* AddRoachBatten(CBasicSail& sail, double leechPosition, int roach)
{
    auto* b = new CSailBatten(sail);
    b->SetLeechPosition(leechPosition);
    b->SetRoach(roach);
    sail.GetBattenList().push_back(b);
    return b;
}

} // namespace

TEST(CBasicSailSectionsTest, InsertingKeepsThePositionOrderAndRefusesADuplicateWithABox)
{
    platform::CapturingMessageSink boxes;
    CBasicSail sail;
    SetSections(sail, {{0.0, 8}, {0.5, 9}, {1.0, 7}});
    sail.InsertSection(Loose(sail, 0.25));
    sail.InsertSection(Loose(sail, 1.5));
    EXPECT_EQ(Positions(sail), (std::vector<double>{0.0, 0.25, 0.5, 1.0, 1.5}));

    std::unique_ptr<CSailSection> duplicate(Loose(sail, 0.5));
    sail.InsertSection(duplicate.get()); // refused: stays with the caller
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Section already exists at that position");
    EXPECT_EQ(boxes.Last().caption, "Error");
    EXPECT_EQ(boxes.Last().type, MB_OK | MB_ICONERROR);

    std::unique_ptr<CSailSection> outside(new CSailSection(&sail, 5, 40, 0, 0, 0, 2.2, 0));
    sail.InsertSection(outside.get()); // silently
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Positions(sail), (std::vector<double>{0.0, 0.25, 0.5, 1.0, 1.5}));
}

TEST(CBasicSailSectionsTest, SectionsAddedByIndexStayInsideTheirBounds)
{
    platform::CapturingMessageSink boxes;
    CBasicSail sail;
    SetSections(sail, {{-0.42, 8}, {0.5, 9}, {1.96, 7}});
    EXPECT_FALSE(sail.InsertSectionAt(0)); // -0.47 is not above -0.45
    EXPECT_FALSE(sail.InsertSectionAt(3)); // 2.01 is beyond the top
    EXPECT_FALSE(sail.InsertSectionAt(-1));
    EXPECT_EQ(sail.GetNumSections(), 3);
    EXPECT_TRUE(sail.InsertSectionAt(1));
    EXPECT_EQ(sail.GetSections()[1]->GetPosition(), (-0.42 + 0.5) * 0.5);

    SetSections(sail, {{-0.3, 8}, {1.0, 7}});
    EXPECT_TRUE(sail.InsertSectionAt(0));
    EXPECT_TRUE(sail.InsertSectionAt(3));
    EXPECT_EQ(Positions(sail), (std::vector<double>{-0.3 - 0.05, -0.3, 1.0, 1.05}));

    // Two sections at one position leave no room: refused, and the new section freed.
    SetSections(sail, {{0.0, 8}, {0.5, 9}, {0.5, 9}});
    EXPECT_FALSE(sail.InsertSectionAt(2));
    EXPECT_EQ(sail.GetNumSections(), 3);
    EXPECT_EQ(boxes.Count(), 1);

    SetSections(sail, {});
    EXPECT_FALSE(sail.InsertSectionAt(0));
}

TEST(CBasicSailSectionsTest, ASectionBetweenNeighboursNeedsTheGapOnBothSides)
{
    CBasicSail sail;
    SetSections(sail, {{0.0, 8}});
    EXPECT_FALSE(sail.InsertSectionAtPosition(0.5, 0.0)); // one section
    SetSections(sail, {{0.0, 8}, {0.5, 9}, {1.0, 7}});
    EXPECT_FALSE(sail.InsertSectionAtPosition(0.45, 0.1));
    const double camber = sail.get_param_at(kCamber, 70);
    EXPECT_TRUE(sail.InsertSectionAtPosition(0.7, 0.1));
    EXPECT_EQ(Positions(sail), (std::vector<double>{0.0, 0.5, 0.7, 1.0}));
    EXPECT_EQ(sail.GetSections()[2]->GetCamber(), camber);
}

TEST(CBasicSailSectionsTest, FindingTheSectionAtOrNearAHeight)
{
    CBasicSail sail;
    EXPECT_EQ(SetSections(sail, {}).size(), 0u);
    EXPECT_EQ(sail.FindClosestSection(0.3), nullptr);
    const auto s = SetSections(sail, {{0.0, 8}, {0.25, 9}, {0.5, 7}});
    EXPECT_EQ(sail.GetSectionAt(0.35), s[1]);
    EXPECT_EQ(sail.GetSectionAt(0.25), s[1]);
    EXPECT_EQ(sail.GetSectionAt(0.9), nullptr);
    EXPECT_EQ(sail.FindClosestSection(0.375), s[2]); // a tie goes up
    EXPECT_EQ(sail.FindClosestSection(0.3), s[1]);
    EXPECT_EQ(sail.FindClosestSection(0.25), s[1]);
    EXPECT_EQ(sail.FindClosestSection(-0.2), s[0]);
    EXPECT_EQ(sail.FindClosestSection(0.8), s[2]);
    EXPECT_TRUE(sail.IsSectionAt(0.25));
    EXPECT_FALSE(sail.IsSectionAt(0.3));
}

TEST(CBasicSailSectionsTest, SortingExchangesSectionsIntoPlace)
{
    CBasicSail sail;
    const auto s = SetSections(sail, {{0.5, 1}, {0.5, 2}, {0.2, 3}, {1.0, 4}});
    sail.sort_sections();
    // The exchange takes the later of the two equal sections to the front of them,
    // where a stable sort would keep their order.
    EXPECT_EQ(sail.GetSections(), (std::vector<CSailSection*>{s[2], s[1], s[0], s[3]}));
    SetSections(sail, {});
    sail.sort_sections();
    EXPECT_TRUE(sail.GetSections().empty());
}

TEST(CBasicSailSectionsTest, ParameterCurvesRunOverPercentOfTheLuff)
{
    CBasicSail sail; // the six starting sections, 0 to 1 by 0.2
    const auto s = sail.GetSections();
    std::unique_ptr<BezierChainD> camber(sail.BuildParamCurve(kCamber));
    int n = 0;
    const Point3d* pts = camber->GetPoints(n);
    ASSERT_EQ(n, 6);
    EXPECT_EQ(pts[2], Point3d(40.0, 9.1, 0.0));
    // The curve is searched along x: a section's own value comes back within the
    // search's tolerance.
    EXPECT_NEAR(sail.get_param_at(kCamber, 40), 9.1, 1e-6);
    EXPECT_EQ(sail.GetParamAt(kCamber, 40), sail.get_param_at(kCamber, 40));
    // The exit angle is read as stored, negative.
    EXPECT_NEAR(sail.get_param_at(kExit, 0), -13.05, 1e-6);

    // Lengths lie over model units: percent times trunc(luff / 100).
    for (size_t i = 0; i < s.size(); ++i)
        *s[i] = CSailSection(&sail, 8, 40, 0, 20, -10, 0.2 * static_cast<double>(i), 1000.0 * static_cast<double>(i));
    std::unique_ptr<BezierChainD> roach(sail.BuildParamCurve(kRoach));
    pts = roach->GetPoints(n);
    EXPECT_EQ(pts[5], Point3d(100 * kUnitsPerPercent, 5000.0, 0.0));
    EXPECT_NEAR(sail.get_param_at(kRoach, 50), 2500.0, 1.0);
}

TEST(CBasicSailSectionsTest, BattenRoachCurveClosesAtTheHead)
{
    CBasicSail sail;
    AddRoachBatten(sail, 30.0, 2000);
    AddRoachBatten(sail, 60.0, 3000);
    EXPECT_FALSE(sail.GetUseSectionRoach());
    std::unique_ptr<BezierChainD> roach(sail.BuildParamCurve(kRoach));
    int n = 0;
    const Point3d* pts = roach->GetPoints(n);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(pts[0], Point3d(0.0, 0.0, 0.0));
    EXPECT_EQ(pts[1], Point3d(30 * kUnitsPerPercent, 2000.0, 0.0));
    EXPECT_EQ(pts[3], Point3d(100 * kUnitsPerPercent, 0.0, 0.0));
    EXPECT_NEAR(sail.get_param_at(kRoach, 30), 2000.0, 1e-6);
    EXPECT_NEAR(sail.get_param_at(kRoach, 100), 0.0, 1e-6);
    // Between the top batten and the head the roach falls back to nothing.
    const double upper = sail.get_param_at(kRoach, 80);
    EXPECT_GT(upper, 0.0);
    EXPECT_LT(upper, 3000.0);

    CBasicSail imported;
    AddRoachBatten(imported, 50.0, 1000)->SetImported(true);
    EXPECT_TRUE(imported.GetUseSectionRoach());
}

TEST(CBasicSailSectionsTest, AGaffSailReadsThroughItsThroatAndKeepsItsSections)
{
    CBasicSail gaff;
    gaff.SetSailType(CBasicSail::Gaff);
    const auto before = gaff.GetSections();
    const double throat = 1550000.0 / (1550000.0 + 120000.0);
    ASSERT_FALSE(gaff.IsSectionAt(throat));
    const double value = gaff.GetParamAt(kCamber, 50);
    EXPECT_EQ(gaff.GetSections(), before);
    // The value is the one of the curve through a section at the throat.
    EXPECT_NE(value, gaff.get_param_at(kCamber, 50));
    gaff.InsertSection(gaff.CreateSectionAt(throat));
    EXPECT_EQ(value, gaff.get_param_at(kCamber, 50));
    EXPECT_EQ(gaff.GetParamAt(kCamber, 50), value); // a throat section is used as it is
}

TEST(CBasicSailSectionsTest, ANewSectionTakesItsValuesFromTheCurvesAndTheSectionRules)
{
    CBasicSail main;
    std::unique_ptr<CSailSection> mid(main.CreateSectionAt(0.5));
    EXPECT_EQ(mid->GetSail(), &main);
    EXPECT_EQ(mid->GetPosition(), 0.5);
    EXPECT_NEAR(mid->GetCamber(), main.get_param_at(kCamber, 50), 1e-12);
    EXPECT_NEAR(mid->GetTwist(), main.get_param_at(kTwist, 50), 1e-12);
    EXPECT_NEAR(mid->GetExitA(), main.get_param_at(kExit, 50), 1e-12);
    EXPECT_TRUE(mid->IsDirty());
    main.GetSections()[0]->SetTwist(4.0); // the foot keeps no twist...
    EXPECT_EQ(main.GetSections()[0]->GetTwist(), 0.0);
    std::unique_ptr<CSailSection> foot(main.CreateSectionAt(0.0));
    EXPECT_EQ(foot->GetTwist(), 0.0);
    std::unique_ptr<CSailSection> outside(main.CreateSectionAt(2.5));
    EXPECT_EQ(outside->GetPosition(), 0.0); // not taken

    CBasicSail topsail;
    topsail.SetSailType(CBasicSail::GaffTopsail);
    std::unique_ptr<CSailSection> head(topsail.CreateSectionAt(1.0));
    EXPECT_EQ(head->GetTwist(), 0.0);

    CBasicSail spinnaker;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    std::unique_ptr<CSailSection> s(spinnaker.CreateSectionAt(0.5));
    EXPECT_EQ(s->GetDraft(), 50.0);
    EXPECT_NEAR(s->GetExitA(), spinnaker.get_param_at(kExit, 50), 1e-12);
    EXPECT_EQ(s->GetEntryA(), -s->GetExitA());
    EXPECT_EQ(s->GetLuffTwist(), s->GetTwist());
    EXPECT_EQ(s->GetExitMag(), s->GetEntryMag());
}

TEST(CBasicSailSectionsTest, SmoothingHalvesASpikeAndKeepsALine)
{
    CBasicSail sail;
    SetSections(sail, {{0.0, 10}, {0.25, 12}, {0.5, 14}, {0.75, 16}, {1.0, 18}});
    sail.SetGeomDirty(false);
    sail.SetViewDirty(false);
    sail.SmoothParam(kCamber);
    EXPECT_EQ(Cambers(sail), (std::vector<double>{10, 12, 14, 16, 18}));
    EXPECT_TRUE(sail.IsGeomDirty());
    EXPECT_TRUE(sail.IsViewDirty());

    SetSections(sail, {{0.0, 10}, {0.25, 10}, {0.5, 20}, {0.75, 10}, {1.0, 10}});
    sail.SmoothParam(kCamber);
    EXPECT_EQ(Cambers(sail), (std::vector<double>{10, 12.5, 15, 12.5, 10}));

    // An automatic head section takes no part; the section below it becomes the last.
    auto s = SetSections(sail, {{0.0, 10}, {0.25, 10}, {0.5, 20}, {0.75, 10}, {1.0, 40}});
    s[4]->SetHeadSection(true);
    sail.SmoothParam(kCamber);
    EXPECT_EQ(Cambers(sail), (std::vector<double>{10, 12.5, 15, 10, 40}));
    // One that the user placed does.
    s = SetSections(sail, {{0.0, 10}, {0.5, 10}, {1.0, 40}});
    s[2]->SetHeadSection(true);
    s[2]->SetUserHeadSection(true);
    sail.SmoothParam(kCamber);
    EXPECT_EQ(Cambers(sail), (std::vector<double>{10, 17.5, 40}));

    // Neighbours at one height give no line to smooth towards: the values stay.
    SetSections(sail, {{0.5, 10}, {0.5, 30}, {0.5, 10}});
    sail.SmoothParam(kCamber);
    sail.SmoothParam(kCamber, 1);
    sail.StraightParam(kCamber);
    EXPECT_EQ(Cambers(sail), (std::vector<double>{10, 30, 10}));
}

TEST(CBasicSailSectionsTest, SmoothingOneSectionCountsEverySectionOfTheList)
{
    CBasicSail sail;
    auto s = SetSections(sail, {{0.0, 10}, {0.25, 99}, {0.5, 20}, {0.75, 10}, {1.0, 10}});
    s[1]->SetClewSection(true); // automatic: skipped as a neighbour, still counted
    sail.SmoothParam(kCamber, 2);
    EXPECT_EQ(Cambers(sail), (std::vector<double>{10, 99, 15, 10, 10}));
    sail.SmoothParam(kCamber, 1); // not a member of the working set
    sail.SmoothParam(kCamber, 0); // an end
    sail.SmoothParam(kCamber, 9);
    sail.SmoothParam(kGirth, 2); // girths are not smoothed one at a time
    EXPECT_EQ(Cambers(sail), (std::vector<double>{10, 99, 15, 10, 10}));

    // The luff twist angle stands in for the luff twist depth.
    s = SetSections(sail, {{0.0, 10}, {0.5, 10}, {1.0, 10}});
    s[1]->SetLuffTwistDepth(5000);
    s[1]->SetLuffTwist(8.0);
    sail.SmoothParam(kLuffTwistDepth, 1);
    EXPECT_EQ(s[1]->GetLuffTwist(), 4.0);
    EXPECT_EQ(s[1]->GetLuffTwistDepth(), 5000);
}

TEST(CBasicSailSectionsTest, StraighteningPutsInnerSectionsOnTheLineBetweenTheEnds)
{
    CBasicSail sail;
    SetSections(sail, {{0.0, 10}, {1.0 / 3, 14}, {2.0 / 3, 9}, {1.0, 12}});
    sail.StraightParam(kCamber);
    const std::vector<double> c = Cambers(sail);
    EXPECT_EQ(c[0], 10.0);
    EXPECT_NEAR(c[1], 10.67, 0.005);
    EXPECT_NEAR(c[2], 11.33, 0.005);
    EXPECT_EQ(c[3], 12.0);

    // Below the foot the line runs from the first section to the head at 100 percent.
    SetSections(sail, {{-0.2, 10}, {0.4, 0}, {0.9, 22}});
    sail.StraightParam(kCamber);
    EXPECT_NEAR(sail.GetSections()[1]->GetCamber(), 10 + 60 * 0.1, 1e-12);

    // The entry angle follows the same line.
    auto s = SetSections(sail, {{0.0, 10}, {0.5, 10}, {1.0, 10}});
    s[0]->SetEntryA(10);
    s[1]->SetEntryA(50);
    s[2]->SetEntryA(30);
    sail.StraightParam(kEntry);
    EXPECT_EQ(s[1]->GetEntryA(), 20.0);
}

TEST(CBasicSailSectionsTest, StraightTwistStartsAtTheClewSectionBelowTheFoot)
{
    CBasicSail sail;
    auto s = SetSections(sail, {{-0.2, 10}, {0.0, 10}, {0.4, 10}, {1.0, 10}});
    s[0]->SetClewSection(true);
    s[3]->SetTwist(12.0);
    s[0]->SetTwist(3.0);
    sail.StraightParam(kTwist);
    // Zero at the clew, 12 at the head: 0.1 degree per percent from -20.
    EXPECT_NEAR(s[0]->GetTwist(), 0.0, 1e-12);
    EXPECT_NEAR(s[1]->GetTwist(), 2.0, 1e-12);
    EXPECT_NEAR(s[2]->GetTwist(), 6.0, 1e-12);
    EXPECT_EQ(s[3]->GetTwist(), 12.0);

    // A topsail's twist runs up to its head; the sections above follow the line.
    CBasicSail topsail;
    topsail.SetSailType(CBasicSail::GaffTopsail);
    s = SetSections(topsail, {{0.0, 10}, {0.5, 10}, {1.0, 10}, {1.5, 10}});
    s[0]->SetTwist(10.0);
    sail.StraightParam(kTwist); // the other sail: nothing here changes
    topsail.StraightParam(kTwist);
    EXPECT_NEAR(s[1]->GetTwist(), 5.0, 1e-12);
    EXPECT_EQ(s[2]->GetTwist(), 0.0);
    EXPECT_NEAR(s[3]->GetTwist(), -5.0, 1e-12);
}

TEST(CBasicSailSectionsTest, StraightRoachFollowsTheBattens)
{
    CBasicSail sail;
    CSailBatten* low = AddRoachBatten(sail, 25.0, 900);
    CSailBatten* foot = AddRoachBatten(sail, 50.0, 700);
    foot->SetLuffFootFlag(true);
    CSailBatten* top = AddRoachBatten(sail, 100.0, 4000);
    low->SetDirty(false);
    sail.SetGeomDirty(false);
    sail.StraightParam(kRoach);
    EXPECT_EQ(low->GetRoach(), 1000);
    EXPECT_EQ(foot->GetRoach(), 700);
    EXPECT_EQ(top->GetRoach(), 4000);
    EXPECT_TRUE(low->IsDirty());
    EXPECT_TRUE(sail.IsGeomDirty());

    top->SetLeechPosition(95.0); // no batten at the head: the roach vanishes
    sail.StraightParam(kRoach);
    EXPECT_EQ(low->GetRoach(), 0);
    EXPECT_EQ(top->GetRoach(), 0);

    CBasicSail one;
    AddRoachBatten(one, 100.0, 4000);
    CSailBatten* only = one.GetBattenList()[0];
    one.StraightParam(kRoach);
    EXPECT_EQ(only->GetRoach(), 4000);

    CBasicSail none;
    for (CSailSection* s : none.GetSections())
        s->SetRoach(3000);
    none.StraightParam(kRoach);
    for (CSailSection* s : none.GetSections())
        EXPECT_EQ(s->GetRoach(), 0.0);
}

TEST(CBasicSailSectionsTest, QuickSectionsRebuildTheListFromFourValues)
{
    CBasicSail sail;
    double camber[4] = {12, 12, 12, 12};
    double draft[4] = {45, 45, 45, 45};
    sail.SetSectionsQuick(camber, draft, 20.0, 5);
    EXPECT_EQ(Positions(sail), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    for (CSailSection* s : sail.GetSections()) {
        EXPECT_NEAR(s->GetCamber(), 12.0, 1e-9);
        EXPECT_NEAR(s->GetDraft(), 45.0, 1e-9);
        EXPECT_NEAR(s->GetTwist(), 20.0 * s->GetPosition(), 1e-9);
        EXPECT_GT(s->GetEntryA(), 0.0);
        EXPECT_LT(s->GetExitA(), 0.0);
    }

    double c[4] = {};
    double d[4] = {};
    double twist = 0.0;
    int count = 0;
    sail.GetSectionsQuick(c, d, twist, count);
    EXPECT_EQ(c[3], 12.0);
    EXPECT_EQ(d[0], 45.0);
    EXPECT_EQ(twist, 20.0);
    EXPECT_EQ(count, 5);

    // A count of nothing keeps the sections and the values; only the count is stored.
    double flat[4] = {0, 0, 0, 0};
    sail.SetSectionsQuick(flat, flat, 3.0, 0);
    EXPECT_EQ(sail.GetNumSections(), 5);
    sail.GetSectionsQuick(c, d, twist, count);
    EXPECT_EQ(c[3], 12.0);
    EXPECT_EQ(twist, 20.0);
    EXPECT_EQ(count, 0);

    // Below the foot one more section stands at the clew; the curves stretch down to
    // it, so the foot section reads them a fifth of the way up (the fitted cubic is
    // searched by height, within its search's tolerance).
    double rising[4] = {6, 8, 10, 12};
    CWizardHelper::WizardSectionBuilder(&sail, rising, draft, 0.0, 5, -0.25);
    EXPECT_EQ(Positions(sail), (std::vector<double>{-0.25, 0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_NEAR(sail.GetSections()[0]->GetCamber(), 6.0, 1e-4);
    EXPECT_NEAR(sail.GetSections()[1]->GetCamber(), 7.2, 1e-4);
    EXPECT_NEAR(sail.GetSections()[5]->GetCamber(), 12.0, 1e-4);

    // A flat section has no angles.
    sail.SetSectionsQuick(flat, draft, 0.0, 3);
    for (CSailSection* s : sail.GetSections()) {
        EXPECT_EQ(s->GetEntryA(), 0.0);
        EXPECT_EQ(s->GetExitA(), 0.0);
    }
}

TEST(CBasicSailSectionsTest, ReefsAreOrderedAlongTheLuffOrAlongTheFootWhenRolled)
{
    CBasicSail sail;
    for (double luff : {0.3, 0.1, 0.2}) {
        auto* reef = new CSailReefPoint;
        reef->SetLuffPos(luff);
        reef->SetFootPos(1.0 - luff);
        sail.GetReefingPoints().push_back(reef);
    }
    sail.UpdateReefOrder();
    EXPECT_EQ(sail.GetReefingPoints()[0]->GetLuffPos(), 0.1);
    EXPECT_EQ(sail.GetReefingPoints()[2]->GetLuffPos(), 0.3);
    sail.SetUseRollerReefing(true);
    sail.UpdateReefOrder();
    EXPECT_EQ(sail.GetReefingPoints()[0]->GetFootPos(), 0.7);
    EXPECT_EQ(sail.GetReefingPoints()[2]->GetFootPos(), 0.9);
}

// Marks the sail's sections as its section build does: the clew, head and throat
// sections are members of the list.
struct MarkedSectionsProbe {
    static void Mark(CBasicSail& sail)
    {
        std::vector<CSailSection*>& list = sail.GetSections();
        sail.m_clewSection = list.front();
        sail.m_headSection = list.back();
        sail.m_throatSection = list[list.size() / 2];
    }
    static bool NoneMarked(const CBasicSail& sail)
    {
        return sail.m_clewSection == nullptr && sail.m_headSection == nullptr && sail.m_throatSection == nullptr;
    }
    // Every mark is a member of the list as it now is.
    static bool OnlyMembersMarked(CBasicSail& sail)
    {
        const std::vector<CSailSection*>& list = sail.GetSections();
        auto member = [&](const CSailSection* s) {
            return s == nullptr || std::find(list.begin(), list.end(), s) != list.end();
        };
        return member(sail.m_clewSection) && member(sail.m_headSection) && member(sail.m_throatSection);
    }
};

// Every way the section list is replaced whole takes the marked sections with it, so
// none of the sail's marks is left on a deleted section.
TEST(CBasicSailSectionsTest, ReplacingTheSectionsForgetsTheMarkedOnes)
{
    struct Case {
        const char* name;
        CBasicSail::SailType_t type;
        std::function<void(CBasicSail&)> replace;
        // The replacement builds the new sections, which marks some of them again.
        bool builds = false;
    };
    double camber[4] = {12.0, 14.0, 13.0, 10.0};
    double draft[4] = {45.0, 44.0, 42.0, 40.0};
    double spinCamber[3] = {20.0, 25.0, 18.0};
    double ellipse[3] = {1.0, 1.1, 1.2};
    const Case cases[] = {
        {"quick sections", CBasicSail::Main, [&](CBasicSail& s) { s.SetSectionsQuick(camber, draft, 5.0, 4); }},
        {"spinnaker shape", CBasicSail::Spinnaker,
         [&](CBasicSail& s) { s.SetSpinShapeQuick(spinCamber, ellipse, 0.6, 5); }},
        {"wizard below the clew", CBasicSail::Main,
         [&](CBasicSail& s) { CWizardHelper::WizardSectionBuilder(&s, camber, draft, 5.0, 4, -0.2); }, true},
        {"copied design", CBasicSail::Main,
         [](CBasicSail& s) {
             CBasicSail source;
             s.CopySurfaceData(&source);
         }},
        {"archive", CBasicSail::Main,
         [](CBasicSail& s) {
             CBasicSail source;
             testsupport::Load(s, testsupport::Store(source));
         }},
        {"deleted", CBasicSail::Main, [](CBasicSail& s) { s.DeleteSections(); }},
    };
    for (const Case& c : cases) {
        CBasicSail sail;
        sail.SetSailType(c.type);
        MarkedSectionsProbe::Mark(sail);
        c.replace(sail);
        if (c.builds) {
            EXPECT_TRUE(MarkedSectionsProbe::OnlyMembersMarked(sail)) << c.name;
            continue;
        }
        EXPECT_EQ(sail.GetClewSection(), nullptr) << c.name;
        EXPECT_TRUE(MarkedSectionsProbe::NoneMarked(sail)) << c.name;
    }
}
