// The broadseam lists of a sail: the simple reference layout laid by the measure, and
// the sail's own layout copied from its cutting pattern, each developed and walked seam
// by seam through its zone tree.
#include "sail/measure/CSailMeasure.h"

#include "ReferenceDesigns.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/PanelEnums.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Record = CSailMeasure::BroadseamData;

std::vector<std::string> Names(const std::vector<Record>& list)
{
    std::vector<std::string> names;
    for (const Record& r : list)
        names.emplace_back(static_cast<const char*>(r.name));
    return names;
}

// Every record lies in its seam's frame: from the origin, its chord on the x axis.
void ExpectInSeamFrame(const std::vector<Record>& list)
{
    for (const Record& r : list) {
        ASSERT_GE(r.points.size(), 2u) << r.name;
        EXPECT_NEAR(r.points.front().x, 0.0, 1e-9) << r.name;
        EXPECT_NEAR(r.points.front().y, 0.0, 1e-9) << r.name;
        EXPECT_NEAR(r.points.back().y, 0.0, 1e-6) << r.name;
        EXPECT_GT(std::fabs(r.points.back().x), 50000.0) << r.name;
        EXPECT_GE(r.max.y, 0.0) << r.name;
        EXPECT_LE(r.min.y, 0.0) << r.name;
    }
}

void AddCrossPanels(CSailZone& zone, int count)
{
    zone.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
    zone.GetZoneData().AddCrossPanels(&zone, count, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1,
                                      -1, PanelEnums::MATERIAL_ALIGNMENT_0);
}

TEST(SimpleBroadseams, OneSeamBetweenEachTwoPanelsNamedByTheStraightBottom)
{
    struct Case {
        bool straightBottom;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {false, {"/1", "/2", "/3", "/4", "/5"}},
        {true, {"/0", "/1", "/2", "/3", "/4"}},
    };
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (const Case& c : cases) {
        testsupport::SettingScope<bool> setting(&GlobalSettings::GetStraightBottom, &GlobalSettings::SetStraightBottom,
                                                c.straightBottom);
        std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
        CSailMeasure& measure = main->GetMeasure();
        platform::CapturingMessageSink boxes;
        const std::vector<Record>& list = measure.GetSimpleBroadSeams();
        EXPECT_EQ(Names(list), c.names);
        ExpectInSeamFrame(list);
        // The seams run from the luff aft, one above the other, and carry their cut's ends.
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_LT(list[i].start.x, list[i].end.x) << i;
            if (i > 0) {
                EXPECT_GT(list[i].start.z, list[i - 1].start.z) << i;
                EXPECT_GT(list[i].cutStart.y, list[i - 1].cutStart.y) << i;
            }
        }
        double total = 0.0;
        for (const Record& r : list)
            total += r.max.y > -r.min.y ? r.max.y : -r.min.y;
        EXPECT_GT(total, 0.0);
        EXPECT_DOUBLE_EQ(measure.GetTotalBroadseams(true), total);
        EXPECT_EQ(boxes.Count(), 0);
    }
}

// The reference main with a cutting pattern of its own, its root cut into the bands
// given (none: the root is the one leaf), each leaf laid in count cross-cut panels.
struct PatternedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();

    PatternedMain(const std::vector<double>& bands, int count)
    {
        main->SetCuttingPattern(&pattern);
        for (size_t i = 0; i + 1 < bands.size(); ++i) {
            CSailCut bottom(0.0, 0.0, bands[i], bands[i]);
            CSailCut top(0.0, 0.0, bands[i + 1], bands[i + 1]);
            root.AddZone(new CSailZone(nullptr, bottom, top));
        }
        pattern.SetSail(main.get());
        if (root.GetZones().empty())
            AddCrossPanels(root, count);
        for (CSailZone* zone : root.GetZones())
            AddCrossPanels(*zone, count);
    }
    ~PatternedMain() { main->SetCuttingPattern(nullptr); }
};

TEST(SimpleBroadseams, TheSliceCountRebuildsOnlyTheSimpleList)
{
    PatternedMain s({}, 4);
    CSailMeasure& measure = s.main->GetMeasure();
    const std::vector<Record>& own = measure.GetBroadSeams();
    ASSERT_EQ(Names(own), (std::vector<std::string>{"/1", "/2", "/3"}));
    const Point2d* kept = own[1].points.data();
    EXPECT_EQ(measure.GetSimpleBroadSeams().size(), 5u);

    measure.SetSimpleBroadseamSliceCount(3);
    EXPECT_EQ(Names(measure.GetSimpleBroadSeams()), (std::vector<std::string>{"/1", "/2"}));
    EXPECT_EQ(measure.GetBroadSeams()[1].points.data(), kept);
}

TEST(SailBroadseams, TheSailsOwnLayoutIsCopiedAndWalkedZoneByZone)
{
    PatternedMain s({0.0, 0.5, 1.0}, 3);
    platform::CapturingMessageSink boxes;
    CSailMeasure& measure = s.main->GetMeasure();
    const std::vector<Record>& list = measure.GetBroadSeams();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/1/1", "/1/2", "/2/1", "/2/2", ""}));
    ExpectInSeamFrame(list);
    ASSERT_EQ(list.size(), 5u);
    // The seam between the bands lies between the seams of each band, at their cut.
    const Record& between = list.back();
    EXPECT_GT(between.start.z, list[1].start.z);
    EXPECT_LT(between.start.z, list[2].start.z);
    EXPECT_EQ(between.cutStart, Point2d(0.0, 50.0));
    EXPECT_EQ(between.cutEnd, Point2d(0.0, 50.0));
    // The sail's own pattern was only copied: none of its zones was developed.
    for (CSailZone* zone : s.root.GetZones())
        EXPECT_EQ(zone->GetZoneData().GetNumDevPanels(), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(SailBroadseams, NoPatternNoSeams)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    EXPECT_TRUE(main->GetMeasure().GetBroadSeams().empty());
    EXPECT_EQ(main->GetMeasure().GetTotalBroadseams(false), 0.0);
}

} // namespace
