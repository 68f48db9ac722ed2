// Every seam generator makes its zone the style its seam record replays with:
// laid on the untouched root (new contents are vertical) or on a root set to
// another style, the zone develops panels that cover the sail once, the same
// panels as the replay of its record; a vertical zone holding seams from luff
// to leech names the style they were laid in.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/panels/Panel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "support/ArchiveBytes.h"

#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using ZoneStyle = PanelEnums::EnumZoneStyle_t;

// A reference sail whose root the generator lays, with seam allowances a
// sailmaker would give.
struct StyledRootSail {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail;
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();

    explicit StyledRootSail(SailKind kind) : sail(boat.Sail(kind))
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        pattern.SetRadialSeamWidth(2000, true);
        pattern.SetCrossSeamWidth(2000, true);
    }
    ~StyledRootSail() { sail->SetCuttingPattern(nullptr); }
    StyledRootSail(const StyledRootSail&) = delete;
    StyledRootSail& operator=(const StyledRootSail&) = delete;
    CSailZoneContents& Contents() { return root.GetZoneData(); }

    // The developed panels' areas, in the zone tree's order.
    std::vector<double> PanelAreas()
    {
        root.SetDirty();
        root.DevelopPanels(&pattern);
        std::vector<Panel2d*> developed;
        int counter = 1;
        root.GetAllPanels(developed, counter);
        std::vector<double> areas;
        for (Panel2d* panel : developed)
            areas.push_back(panel != nullptr ? panel->GetArea() : 0.0);
        return areas;
    }
    double SailArea() { return sail->GetSurface(0.0).GetArea(sail.get()); }
    // Every developed panel's outline on the sail, in the zone tree's order.
    std::vector<std::vector<Point3i>> PanelOutlines()
    {
        root.SetDirty();
        root.DevelopPanels(&pattern);
        std::vector<Panel2d*> developed;
        int counter = 1;
        root.GetAllPanels(developed, counter);
        std::vector<std::vector<Point3i>> outlines;
        for (Panel2d* panel : developed) {
            int n = 0;
            const std::unique_ptr<Point3i[]> outline(panel != nullptr ? panel->GetOutline3D(n) : nullptr);
            outlines.emplace_back(outline.get(), outline.get() + (outline ? n : 0));
        }
        return outlines;
    }
};

double SumOfAreas(const std::vector<double>& areas)
{
    double sum = 0.0;
    for (const double a : areas)
        sum += a;
    return sum;
}

using LayOnRoot = std::function<void(CSailZoneContents&, CSailZone&)>;

struct GeneratorCase {
    const char* name;
    SailKind kind;
    ZoneStyle own;   // the style the generator's seam record replays with
    ZoneStyle other; // a style the root is set to before the layout
    LayOnRoot lay;
};

const std::vector<GeneratorCase>& GeneratorCases()
{
    using P = PanelEnums;
    constexpr P::EnumMaterialAlignment_t kAlign = P::MATERIAL_ALIGNMENT_0;
    static const std::vector<GeneratorCase> cases = {
        {"fan by count", SailKind::Main, P::ZONE_FAN_CUT, P::ZONE_RADIAL_FWD,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddFanCutPanels(&z, 6, 0.0, false, 0.0, P::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0, kAlign);
         }},
        {"fan by width", SailKind::Main, P::ZONE_FAN_CUT, P::ZONE_RADIAL_AFT,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddFanCutPanels(&z, 0, 137000.0, true, 0.0, P::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0, kAlign);
         }},
        {"vertical left by count", SailKind::Main, P::ZONE_VERTICAL, P::ZONE_CROSS_CUT,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddVerticalPanels(&z, 5, 0.0, false, P::GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0, kAlign);
         }},
        {"vertical right by width", SailKind::Main, P::ZONE_VERTICAL, P::ZONE_FAN_CUT,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddVerticalPanels(&z, 0, 100000.0, true, P::GEN_ALIGN_RIGHT, 0, 0, 1.0, 1.0, 100.0, kAlign);
         }},
        {"radial aft by count", SailKind::Main, P::ZONE_RADIAL_AFT, P::ZONE_RADIAL_FWD,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddRadialPanelsAft(&z, 6, 0.0, P::SEAM_CALC_COUNT, 1.0, 200.0, 0, 0, kAlign);
         }},
        {"radial fwd by count", SailKind::Main, P::ZONE_RADIAL_FWD, P::ZONE_RADIAL_AFT,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddRadialPanelsFwd(&z, 6, 0.0, P::SEAM_CALC_COUNT, 1.0, 200.0, 0, 0, kAlign);
         }},
        {"radial fwd by angle", SailKind::Main, P::ZONE_RADIAL_FWD, P::ZONE_CROSS_CUT,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddRadialPanelsFwd(&z, 0, 8.0, P::SEAM_CALC_ANGLE, 1.0, 200.0, 0, 0, kAlign);
         }},
        {"topsail radial aft by width", SailKind::GaffTopsail, P::ZONE_RADIAL_AFT, P::ZONE_RADIAL_FWD,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddRadialPanelsAftTopsail(&z, 0, 60000.0, P::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1, kAlign);
         }},
        {"topsail radial fwd by count", SailKind::GaffTopsail, P::ZONE_RADIAL_FWD, P::ZONE_RADIAL_AFT,
         [](CSailZoneContents& c, CSailZone& z) {
             c.AddRadialPanelsFwdTopsail(&z, 5, 0.0, P::SEAM_CALC_COUNT, 1.0, 200.0, 0, 0, kAlign);
         }},
    };
    return cases;
}

TEST(CSailZoneContentsGeneratorStyleTest, EachGeneratorDevelopsItsOwnStyleAsItsRecordReplaysIt)
{
    for (const GeneratorCase& c : GeneratorCases()) {
        for (const bool untouched : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (untouched ? " on the untouched root" : " on a restyled root"));
            platform::CapturingMessageSink boxes;
            StyledRootSail s(c.kind);
            if (!untouched)
                s.Contents().SetStyle(c.other);
            c.lay(s.Contents(), s.root);
            if (s.Contents().GetNumCuts() < 2) {
                ADD_FAILURE() << "no layout to develop";
                continue;
            }
            EXPECT_EQ(s.Contents().GetStyle(), c.own);

            const std::vector<double> direct = s.PanelAreas();
            EXPECT_EQ(static_cast<int>(direct.size()), s.Contents().GetNumCuts() + 1);
            const double sail = s.SailArea();
            EXPECT_GT(SumOfAreas(direct), 0.95 * sail);
            EXPECT_LT(SumOfAreas(direct), 1.05 * sail);

            // What a reloaded design makes of the record: the same panels.
            s.root.GetSeamScriptData().Execute(&s.root);
            EXPECT_EQ(s.Contents().GetStyle(), c.own);
            const std::vector<double> replayed = s.PanelAreas();
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_EQ(replayed.size(), direct.size());
            for (size_t i = 0; i < std::min(direct.size(), replayed.size()); ++i)
                EXPECT_NEAR(replayed[i], direct[i], 1e-9 * sail) << "panel " << i;
        }
    }
}

// A topsail fan's seam record keeps the fan's form through the archive: the reloaded
// record lays the same panels on the reference main, point for point.
TEST(CSailZoneContentsGeneratorStyleTest, ATopsailFanReloadedLaysTheSamePanels)
{
    using P = PanelEnums;
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "aft");
        platform::CapturingMessageSink boxes;
        StyledRootSail s(SailKind::Main);
        if (forward)
            s.Contents().AddRadialPanelsFwdTopsail(&s.root, 5, 0.0, P::SEAM_CALC_COUNT, 1.0, 200.0, 0, 0,
                                                   P::MATERIAL_ALIGNMENT_0);
        else
            s.Contents().AddRadialPanelsAftTopsail(&s.root, 5, 0.0, P::SEAM_CALC_COUNT, 1.0, 200.0, 0, 0,
                                                   P::MATERIAL_ALIGNMENT_0);
        ASSERT_GE(s.Contents().GetNumCuts(), 2);
        const std::vector<std::vector<Point3i>> laid = s.PanelOutlines();

        CSeamCutRecord reloaded;
        testsupport::Load(reloaded, testsupport::Store(s.root.GetSeamScriptData()));
        reloaded.Execute(&s.root);
        EXPECT_EQ(s.PanelOutlines(), laid);
        EXPECT_EQ(boxes.Count(), 0);
    }
}

// A plain fan by width lays its seams whatever the width against the head (153 mm
// on the reference main): each seam moves the fan on along the top and round onto the
// side, and the panels cover the sail once. A width that fits nowhere is refused aloud.
TEST(CSailZoneContentsGeneratorStyleTest, AFanByWidthMovesOnPastTheHeadOrRefusesTheWidth)
{
    using P = PanelEnums;
    // Where a seam's upper end lies along the fan's way: over the top, then down the
    // side (forward from the leech end of the top to the luff, aft the other way).
    const auto along = [](const CSailRadialCut& seam, bool forward) {
        if (seam.GetTop() != 0.0)
            return forward ? 100.0 - seam.GetTop() : seam.GetTop();
        return 200.0 - (forward ? seam.GetLeft() : seam.GetRight());
    };
    for (const bool forward : {true, false}) {
        for (const double width : {6000.0, 40000.0}) { // narrower and wider than the head
            SCOPED_TRACE(testing::Message() << (forward ? "forward, " : "aft, ") << width / 100.0 << " mm");
            platform::CapturingMessageSink boxes;
            StyledRootSail s(SailKind::Main);
            if (forward)
                s.Contents().AddRadialPanelsFwd(&s.root, 0, width, P::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                                P::MATERIAL_ALIGNMENT_0);
            else
                s.Contents().AddRadialPanelsAft(&s.root, 0, width, P::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                                P::MATERIAL_ALIGNMENT_0);
            const int n = s.Contents().GetNumCuts();
            ASSERT_GE(n, 2);
            for (int i = 1; i < n; ++i)
                EXPECT_GT(along(*s.Contents().GetCut(i), forward),
                          along(*s.Contents().GetCut(i - 1), forward))
                    << "seam " << i;
            const double sail = s.SailArea();
            const double covered = SumOfAreas(s.PanelAreas());
            EXPECT_GT(covered, 0.95 * sail);
            EXPECT_LT(covered, 1.05 * sail);
            EXPECT_EQ(boxes.Count(), 0);
        }
        SCOPED_TRACE(forward ? "forward, 20 m" : "aft, 20 m");
        platform::CapturingMessageSink boxes;
        StyledRootSail s(SailKind::Main);
        if (forward)
            s.Contents().AddRadialPanelsFwd(&s.root, 0, 2000000.0, P::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                            P::MATERIAL_ALIGNMENT_0);
        else
            s.Contents().AddRadialPanelsAft(&s.root, 0, 2000000.0, P::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                            P::MATERIAL_ALIGNMENT_0);
        EXPECT_EQ(s.Contents().GetNumCuts(), 0);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_NE(std::string(boxes.Last().text.GetString()).find("20000.0 mm"), std::string::npos);
    }
}

// A limit holds a plain fan by width short of a place on the combined scale (over the
// top, then down the side opposite the fan): a seam is judged by where it lies, also
// when it went round onto the side. A fan the limit leaves without a seam says so, and
// so does a width the seam allowances (20 mm each) leave no room in.
TEST(CSailZoneContentsGeneratorStyleTest, AFanByWidthStopsAtItsLimitWhereverItsSeamsLieAndSaysWhyItStops)
{
    using P = PanelEnums;
    const auto onScale = [](const CSailRadialCut& seam, bool forward) {
        if (seam.GetTop() != 0.0)
            return forward ? 100.0 - seam.GetTop() : seam.GetTop();
        return 200.0 - (forward ? seam.GetLeft() : seam.GetRight());
    };
    const auto lay = [](StyledRootSail& s, bool forward, double width, double limit) {
        if (forward)
            s.Contents().AddRadialPanelsFwd(&s.root, 0, width, P::SEAM_CALC_WIDTH, 1.0, limit, -1, -1,
                                            P::MATERIAL_ALIGNMENT_0);
        else
            s.Contents().AddRadialPanelsAft(&s.root, 0, width, P::SEAM_CALC_WIDTH, 1.0, limit, -1, -1,
                                            P::MATERIAL_ALIGNMENT_0);
    };
    struct Case {
        bool forward;
        double width; // model units
        double limit;
        bool laysSome;
    };
    // The head is 153 mm: the 400 mm and 1,370 mm fans go round onto the side at once.
    const Case cases[] = {
        {true, 40000.0, 100.0, false}, {true, 137000.0, 100.0, false}, {false, 40000.0, 50.0, false},
        {false, 40000.0, 100.0, false}, {true, 40000.0, 150.0, true}, {false, 40000.0, 150.0, true},
        {true, 6000.0, 50.0, true},    {false, 6000.0, 50.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.forward ? "forward, " : "aft, ") << c.width / 100.0 << " mm, limit "
                                        << c.limit);
        platform::CapturingMessageSink boxes;
        StyledRootSail s(SailKind::Main);
        lay(s, c.forward, c.width, c.limit);
        const int n = s.Contents().GetNumCuts();
        for (int i = 0; i < n; ++i)
            EXPECT_LT(onScale(*s.Contents().GetCut(i), c.forward), c.limit) << "seam " << i;
        if (c.laysSome) {
            EXPECT_GE(n, 1);
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(boxes.Count(), 1);
            if (boxes.Count() == 0)
                continue;
            const std::string text = boxes.Last().text.GetString();
            EXPECT_NE(text.find(testing::PrintToString(c.width / 100.0) + ".0 mm"), std::string::npos) << text;
            EXPECT_NE(text.find("limit"), std::string::npos) << text;
        }
    }

    // 30 mm panels between 20 mm allowances: one seam, then the fan says why it stops.
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward, 30 mm" : "aft, 30 mm");
        platform::CapturingMessageSink boxes;
        StyledRootSail s(SailKind::Main);
        lay(s, forward, 3000.0, 200.0);
        EXPECT_EQ(s.Contents().GetNumCuts(), 1);
        EXPECT_EQ(boxes.Count(), 1);
        if (boxes.Count() == 0)
            continue;
        const std::string text = boxes.Last().text.GetString();
        EXPECT_NE(text.find("30.0 mm"), std::string::npos) << text;
        EXPECT_NE(text.find("40.0 mm"), std::string::npos) << text;
    }
}

// Seams from luff to leech on a zone set back to vertical are refused; the
// message names the style they were laid in, which the zone needs to develop
// them.
TEST(CSailZoneContentsGeneratorStyleTest, AVerticalZoneOfSideToSideSeamsNamesTheStyleTheyWereLaidIn)
{
    using P = PanelEnums;
    struct Case {
        ZoneStyle laid;
        const char* named;
        const char* notNamed;
    };
    for (const Case c :
         {Case{P::ZONE_CROSS_CUT, "cross-cut", "fan-cut"}, Case{P::ZONE_FAN_CUT, "fan-cut", "cross-cut"}}) {
        SCOPED_TRACE(c.named);
        platform::CapturingMessageSink boxes;
        StyledRootSail s(SailKind::Main);
        if (c.laid == P::ZONE_CROSS_CUT)
            s.Contents().AddCrossPanels(&s.root, 5, 0.0, false, 0.0, P::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                        P::MATERIAL_ALIGNMENT_0);
        else
            s.Contents().AddFanCutPanels(&s.root, 5, 0.0, false, 0.0, P::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                         P::MATERIAL_ALIGNMENT_0);
        s.Contents().SetStyle(P::ZONE_VERTICAL);
        EXPECT_TRUE(s.PanelAreas().empty());
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().caption, "Bad zone layout");
        const std::string text = boxes.Last().text.GetString();
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_EQ(text.find(c.notNamed), std::string::npos) << text;
    }
}

} // namespace
