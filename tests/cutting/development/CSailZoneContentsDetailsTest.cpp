// The sail's details handed to a zone's developed panels: detail lines by the number
// and kind of panels, texts kept only where they fall, the job's text on the head-and-
// luff zone alone, seam crossings numbered against the development order, and the
// zone's seam totals.
#include "cutting/development/CSailZoneContents.h"

#include "ZoneBands.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberPanel2d.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/LibQuorrbase.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using referencedesigns::SailKind;

// A root cross-cut zone of the reference main developed with its cuts (luff/leech
// percent, level).
struct DevelopedMain : zonebands::PatternedSail {
    CSailZoneContents& contents = root.GetZoneData();
    explicit DevelopedMain(const std::vector<double>& cuts) : PatternedSail(SailKind::Main)
    {
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        for (double c : cuts)
            contents.AddCrossCut(c, c);
        contents.SetCrossSeamWidth(1500);
        contents.SetRadialSeamWidth(1500);
        contents.SetSplitSeamWidth(1500);
        contents.DevelopPanels(&pattern, sail.get(), &root, true);
    }
    Panel2d& Panel(int i) { return *contents.GetPanelSet()[static_cast<size_t>(i)]; }
};

// A panel that writes down what the zone hands it.
struct RecordingPanel : CrossPanel2d {
    std::vector<std::pair<bool, bool>> seamCrossings;
    double seamLength = 0.0;
    void AddDetailPointSeamIntersect(Point3i*, int, bool lower, bool upper) override
    {
        seamCrossings.emplace_back(lower, upper);
    }
    double GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment) override { return seamLength; }
    const CString& Job() const { return jobDetailText; }
};

// The two halves of the reference spinnaker split down the middle: the luff half and
// the leech half, each on the head and the foot, each holding recording panels.
struct Halves : zonebands::PatternedSail {
    Halves() : PatternedSail(SailKind::Spinnaker)
    {
        Columns(root, {Point2d(0.0, 0.0), Point2d(0.5, 0.5), Point2d(1.0, 1.0)});
        for (int i = 0; i < 2; ++i)
            Zone(i).GetZoneData().SetPanelBorders(&Zone(i));
    }
    std::vector<RecordingPanel*> Fill(int zone, int count)
    {
        std::vector<RecordingPanel*> panels;
        for (int i = 0; i < count; ++i) {
            panels.push_back(new RecordingPanel());
            Zone(zone).GetZoneData().PushDeveloped(panels.back());
        }
        return panels;
    }
};

TEST(CSailZoneContentsDetailsTest, ADetailLineGoesByThePanelsTheZoneHolds)
{
    // A zone of one cross panel keeps the kind asked for and answers the value given
    // (edge lines are kept apart while the knockback cut-out is cut).
    testsupport::SettingScope<bool> cutOut(&GlobalSettings::GetCutKnockbackCutout,
                                           &GlobalSettings::SetCutKnockbackCutout, true);
    DevelopedMain one({});
    ASSERT_EQ(one.contents.GetNumDevPanels(), 1);
    Point3i line[2] = {one.sail->GetLuffSurface(0.4, 0.4), one.sail->GetLeechSurface(0.4, 0.4)};
    EXPECT_EQ(one.contents.DrawLineDetail(line, 2, 7.5, PanelEnums::DETAIL_EDGE_LINE), 7.5);
    EXPECT_EQ(one.Panel(0).GetEdgeExtraLines().size(), 1u);
    EXPECT_EQ(one.Panel(0).GetNumExtraLines(), 0);
    EXPECT_EQ(one.contents.DrawLineDetail(line, 2, 7.5, PanelEnums::DETAIL_LINE), 7.5);
    EXPECT_EQ(one.Panel(0).GetNumExtraLines(), 1);

    // A zone of more panels hands it to each and answers 0.
    DevelopedMain three({30.0, 60.0});
    ASSERT_EQ(three.contents.GetNumDevPanels(), 3);
    Point3i low[2] = {three.sail->GetLuffSurface(0.1, 0.1), three.sail->GetLeechSurface(0.1, 0.1)};
    EXPECT_EQ(three.contents.DrawLineDetail(low, 2, 7.5, PanelEnums::DETAIL_LINE), 0.0);
    EXPECT_EQ(three.Panel(0).GetNumExtraLines(), 1);
    EXPECT_EQ(three.Panel(2).GetNumExtraLines(), 0) << "the line misses the top panel";

    // Without panels: the box, and 0.
    CSailZone bare;
    platform::CapturingMessageSink boxes;
    EXPECT_EQ(bare.GetZoneData().DrawLineDetail(line, 2, 7.5, PanelEnums::DETAIL_LINE), 0.0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "ERROR: CSailZoneContents::DrawLineDetail: NO Panels developed!");
    EXPECT_EQ(boxes.Last().caption, "Error");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST(CSailZoneContentsDetailsTest, ATextIsKeptOnlyByThePanelItFallsOn)
{
    DevelopedMain three({30.0, 60.0});
    const Point3i middle = three.sail->GetLuffSurface(0.45, 0.45) * 0.8 + three.sail->GetLeechSurface(0.45, 0.45) * 0.2;
    char text[] = "Batten 2";
    three.contents.DrawDetailText(middle, text);
    EXPECT_EQ(three.Panel(0).GetNumExtraTexts(), 0);
    ASSERT_EQ(three.Panel(1).GetNumExtraTexts(), 1);
    EXPECT_EQ(three.Panel(1).GetExtraText(0).text, "Batten 2");
    EXPECT_EQ(three.Panel(2).GetNumExtraTexts(), 0);
}

TEST(CSailZoneContentsDetailsTest, TheJobTextGoesOnlyToAZoneOnTheHeadAndTheLuff)
{
    Halves h;
    const std::vector<RecordingPanel*> luff = h.Fill(0, 2);
    const std::vector<RecordingPanel*> leech = h.Fill(1, 2);
    ASSERT_TRUE(h.Zone(1).GetZoneData().IsHead());
    for (int z = 0; z < 2; ++z)
        h.Zone(z).GetZoneData().SetJobDetailText("J-1234");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(luff[static_cast<size_t>(i)]->Job(), "J-1234");
        EXPECT_EQ(leech[static_cast<size_t>(i)]->Job(), "") << "on the head, not on the luff";
    }
}

TEST(CSailZoneContentsDetailsTest, SeamCrossingsCountTheOtherWayOnALeechZone)
{
    Halves h;
    const std::vector<RecordingPanel*> luff = h.Fill(0, 2);
    const std::vector<RecordingPanel*> leech = h.Fill(1, 3);
    ASSERT_FALSE(h.Zone(0).GetZoneData().IsLeech());
    ASSERT_TRUE(h.Zone(1).GetZoneData().IsLeech());
    Point3i point = h.sail->GetLuffSurface(0.5, 0.5);
    h.Zone(0).GetZoneData().DrawDetailPointSeamIntersects(&point, 1, {0, 1});
    EXPECT_EQ(luff[0]->seamCrossings, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(luff[1]->seamCrossings, (std::vector<std::pair<bool, bool>>{{false, true}}));
    // Three panels on the leech: panel i has seam 2 - i below it and 1 - i above.
    h.Zone(1).GetZoneData().DrawDetailPointSeamIntersects(&point, 1, {1, 0});
    EXPECT_EQ(leech[0]->seamCrossings, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(leech[1]->seamCrossings, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(leech[2]->seamCrossings, (std::vector<std::pair<bool, bool>>{{true, false}}));

    leech[0]->seamLength = 100.0;
    leech[2]->seamLength = 25.5;
    EXPECT_EQ(h.Zone(1).GetZoneData().GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_TOP), 125.5);
}

TEST(CSailZoneContentsDetailsTest, AFibrePathReachesOnlyAFibreDevelopedCrossPanel)
{
    DevelopedMain m({});
    Point3i path[3] = {m.sail->GetLuffSurface(0.4, 0.4),
                       m.sail->GetLuffSurface(0.4, 0.4) * 0.5 + m.sail->GetLeechSurface(0.4, 0.4) * 0.5,
                       m.sail->GetLeechSurface(0.4, 0.4)};
    m.contents.DrawFiberPath(path, 3, 1, 0);
    ASSERT_EQ(m.contents.GetNumDevPanels(), 1);
    EXPECT_EQ(dynamic_cast<FiberPanel2d*>(&m.Panel(0)), nullptr) << "an ordinary development has no fibre panel";

    m.contents.DevelopFiberPanels(&m.pattern, &m.root, 0);
    ASSERT_EQ(m.contents.GetNumDevPanels(), 1);
    auto* fibre = dynamic_cast<FiberPanel2d*>(&m.Panel(0));
    ASSERT_NE(fibre, nullptr);
    m.contents.DrawFiberPath(path, 3, 1, 0);
    EXPECT_EQ(fibre->GetPaths().size(), 1u);
}

} // namespace
