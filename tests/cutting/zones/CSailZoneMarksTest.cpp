// The sail's detail marks handed to the root zone reach the developed panels of every
// leaf below it, however deep, in the order given; the root keeps the marks of the
// last detail pass; the extra cuts are trimmed in every leaf.
#include "cutting/zones/CSailZone.h"

#include "ZoneBands.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/development/CSailZoneContents.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;

// A panel that writes down each mark it is handed, with its point's x and its size.
struct SpyPanel : CrossPanel2d {
    std::vector<std::string> calls;
    void Note(const char* what, Point3i p, double size)
    {
        calls.push_back(std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(static_cast<int>(size)));
    }
    void AddDetailLine(Point3i* points, int n) override { Note("line", points[0], n); }
    void AddEdgeDetailLine(Point3i* points, int n) override { Note("edge", points[0], n); }
    void AddDetailText(Point3i p, const char* text) override { Note(text, p, 0); }
    void AddDetailCross(Point3i p, double size) override { Note("cross", p, size); }
    void AddDetailL(Point3i p, double a, double b) override { Note("L", p, a * 1000 + b); }
    void AddDetailLeech(Point3i p, double size, const char*) override { Note("leech", p, size); }
    void AddDetailLuff(Point3i p, double size, const char*) override { Note("luff", p, size); }
    void AddDetailFoot(Point3i p, double size, const char*) override { Note("foot", p, size); }
    void AddDetailHead(Point3i p, double size, const char*) override { Note("head", p, size); }
    void AddDetailPointSeamIntersect(Point3i* points, int, bool, bool) override { Note("seams", points[0], 0); }
    bool TrimKnockbackCutout(int index, bool, bool) override
    {
        Note("trim", Point3i(0, 0, 0), index);
        return true;
    }
};

// The reference main split into a luff and a leech column, the leech column again into
// two bands: three leaves at two depths, each holding one spy panel.
struct ThreeLeaves : zonebands::PatternedSail {
    std::vector<SpyPanel*> spies;
    ThreeLeaves() : PatternedSail(SailKind::Main)
    {
        Columns(root, {Point2d(0.0, 0.0), Point2d(0.5, 0.5), Point2d(1.0, 1.0)});
        CSailZone& leech = Zone(1);
        leech.AddZone(zonebands::Band(0.0, 0.5));
        leech.AddZone(zonebands::Band(0.5, 1.0));
        for (CSailZone* leaf : {&Zone(0), leech.GetSubZone(0), leech.GetSubZone(1)}) {
            spies.push_back(new SpyPanel());
            leaf->GetZoneData().PushDeveloped(spies.back());
        }
    }
};

TEST(CSailZoneMarksTest, EveryLeafsPanelsTakeTheMarksInTheOrderGiven)
{
    ThreeLeaves s;
    Point3i line[] = {Point3i(7, 0, 0), Point3i(8, 0, 100)};
    s.root.DrawLineDetail(line, 2, -1.0, PanelEnums::DETAIL_LINE);
    s.root.DrawLineDetail(line, 2, -1.0, PanelEnums::DETAIL_EDGE_LINE);
    s.root.DrawLuffMark(Point3i(1, 0, 0), 1000.0, "R1");
    s.root.DrawLeechMark(Point3i(2, 0, 0), 5000.0, "R1");
    s.root.DrawFootMark(Point3i(3, 0, 0), 300.0, nullptr);
    s.root.DrawHeadMark(Point3i(4, 0, 0), 400.0, nullptr);
    s.root.DrawDetailCross(Point3i(5, 0, 0), 250.0);
    s.root.DrawDetailL(Point3i(6, 0, 0), 2.0);
    s.root.DrawDetailL(Point3i(6, 0, 0), 2.0, 3.0);
    s.root.DrawDetailText(Point3i(9, 0, 0), "W");
    s.root.DrawDetailPointSeamIntersects(line, 2, {1, 0});

    const std::vector<std::string> expected = {"line 7 2",     "edge 7 2", "luff 1 1000", "leech 2 5000",
                                               "foot 3 300",   "head 4 400", "cross 5 250", "L 6 2002",
                                               "L 6 2003",     "W 9 0",    "seams 7 0"};
    for (size_t i = 0; i < s.spies.size(); ++i)
        EXPECT_EQ(s.spies[i]->calls, expected) << "leaf " << i;
    // The root keeps what it was handed; the zones below keep nothing of their own.
    EXPECT_EQ(s.root.GetDetails().size(), expected.size());
    EXPECT_TRUE(s.Zone(1).GetDetails().empty());
}

TEST(CSailZoneMarksTest, AMarkGivenToAnInnerZoneStaysInItsLeaves)
{
    ThreeLeaves s;
    s.Zone(1).DrawDetailCross(Point3i(5, 0, 0), 250.0);
    EXPECT_TRUE(s.spies[0]->calls.empty());
    EXPECT_EQ(s.spies[1]->calls, std::vector<std::string>{"cross 5 250"});
    EXPECT_EQ(s.spies[2]->calls, std::vector<std::string>{"cross 5 250"});
}

TEST(CSailZoneMarksTest, ALeafWithoutPanelsSaysSoAndTheOthersStillTakeTheLine)
{
    ThreeLeaves s;
    s.Zone(1).GetSubZone(0)->GetZoneData().DeleteDevPanels();
    platform::CapturingMessageSink sink;
    Point3i line[] = {Point3i(7, 0, 0), Point3i(8, 0, 100)};
    s.root.DrawLineDetail(line, 2, -1.0, PanelEnums::DETAIL_LINE);
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_STREQ(static_cast<const char*>(sink.Last().text),
                 "ERROR: CSailZoneContents::DrawLineDetail: NO Panels developed!");
    EXPECT_EQ(s.spies[0]->calls, std::vector<std::string>{"line 7 2"});
    EXPECT_EQ(s.spies[2]->calls, std::vector<std::string>{"line 7 2"});
}

TEST(CSailZoneMarksTest, TrimmingTheExtraCutsReachesEveryLeafAndADetailPassStartsAfresh)
{
    ThreeLeaves s;
    s.root.TrimExtraCuts(1);
    for (SpyPanel* spy : s.spies)
        EXPECT_EQ(spy->calls, std::vector<std::string>{"trim 0 1"});

    s.root.DrawDetailCross(Point3i(5, 0, 0), 250.0);
    s.pattern.DrawDetails(false);
    for (const CSailZone::Detail& d : s.root.GetDetails())
        EXPECT_FALSE(d.kind == CSailZone::Detail::Cross && d.size == 250.0);
}

} // namespace
