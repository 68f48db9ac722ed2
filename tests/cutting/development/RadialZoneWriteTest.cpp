// Radial zones of the reference main laid to a panel width, developed and written
// through the cutting pattern and its zone tree: to a cutting-file writer every gore as
// one labelled pattern of its outline and seams, laid beside the one before it; as its
// outline on the sail; and the text report of the panels' edges.
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"

#include "cutting/panels/RadialPanel2d.h"
#include "settings/GlobalSettings.h"

#include "LaidRadialZone.h"
#include "support/RecordingPanelWriter.h"
#include "support/ScratchFolder.h"
#include "support/SettingScope.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;
using Call = RecordingPanelWriter::Call;

// One pattern's calls, StartPattern to EndPattern.
std::vector<std::vector<Call>> Patterns(const RecordingPanelWriter& w)
{
    std::vector<std::vector<Call>> out;
    for (const Call& c : w.calls) {
        if (c.op == "StartPattern")
            out.emplace_back();
        if (!out.empty())
            out.back().push_back(c);
    }
    return out;
}

size_t Count(const std::vector<Call>& calls, const std::string& op, const std::string& layer)
{
    size_t n = 0;
    for (const Call& c : calls)
        n += c.op == op && c.layer == layer ? 1 : 0;
    return n;
}

} // namespace

TEST(RadialZoneWrite, EveryGoreOfALaidRadialZoneIsWrittenAsOneLabelledPattern)
{
    SettingScope<bool> text{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true};
    SettingScope<int> height{&GlobalSettings::GetDAZTextHeight, &GlobalSettings::SetDAZTextHeight, 1000};
    SettingScope<bool> plotSeams{&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false};
    for (PanelEnums::EnumZoneStyle_t style : {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        laidradialzone::LaidRadialZone z(style, 100000.0);
        const size_t gores = z.Contents().GetPanelSet().size();
        ASSERT_GE(gores, 3u);

        RecordingPanelWriter w(false, true);
        z.pattern.WritePanels(w, -1);
        const auto patterns = Patterns(w);
        ASSERT_EQ(patterns.size(), gores);
        std::set<std::string> names;
        std::set<double> starts;
        size_t seamed = 0;
        for (size_t i = 0; i < patterns.size(); ++i) {
            const auto& p = patterns[i];
            SCOPED_TRACE(p.front().text);
            const std::string name = p.front().text;
            ASSERT_EQ(name.rfind("Panel ", 0), 0u);
            names.insert(name);
            starts.insert(p.front().origin.x);
            EXPECT_GE(Count(p, "WritePolyLine", "cut"), 3u);
            EXPECT_EQ(Count(p, "EndOutline", ""), 1u);
            seamed += Count(p, "WritePolyLine", "ref") > 0 ? 1 : 0;
            // Labelled with the name the pattern carries.
            ASSERT_EQ(Count(p, "WriteNativeString", "label"), 1u);
            for (const Call& c : p) {
                if (c.op == "WriteNativeString" && c.layer == "label") {
                    EXPECT_EQ("Panel " + c.text, name);
                }
            }
            EXPECT_EQ(p.back().op, "EndPattern");
        }
        EXPECT_EQ(names.size(), gores) << "each gore under its own label";
        EXPECT_EQ(starts.size(), gores) << "each gore placed apart";
        EXPECT_GE(seamed, gores - 1) << "the far gore alone has no allowance";
    }
}

namespace {

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST(RadialZoneWrite, DetailsReportEndsWithTheThreeTotalsInTextMode)
{
    testsupport::ScratchFolder folder;
    {
        // Nothing developed: the totals alone, each a three-digit number, CR LF ended.
        CSailCuttingPattern pattern;
        pattern.WritePanelDetails(CString((folder / "empty.txt").c_str()));
        EXPECT_EQ(Bytes(folder / "empty.txt"), "\r\nLuff: 000\r\n\r\nLeech: 000\r\n\r\nFoot: 000\r\n");
        // A folder that is not there takes nothing and breaks nothing.
        pattern.WritePanelDetails(CString((folder / "missing/details.txt").c_str()));
        EXPECT_FALSE(std::ifstream(folder / "missing/details.txt").good());
    }
    laidradialzone::LaidRadialZone z(PanelEnums::ZONE_RADIAL_AFT, 100000.0);
    z.pattern.WritePanelDetails(CString((folder / "gores.txt").c_str()));
    const std::string text = Bytes(folder / "gores.txt");
    EXPECT_EQ(text.rfind("Panel ", 0), 0u);
    EXPECT_NE(text.find("\r\nFoot: "), std::string::npos);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "every line ends CR LF";
}

TEST(RadialZoneWrite, MouldProjectionDevelopsAgainAndWritesEveryGoreOnTheSail)
{
    laidradialzone::LaidRadialZone z(PanelEnums::ZONE_RADIAL_FWD, 100000.0);
    const size_t gores = z.Contents().GetPanelSet().size();
    RecordingPanelWriter w;
    z.pattern.WriteMoldProjection(&w);
    // The whole tree is developed: the gores again, and the cross-cut zone above them.
    EXPECT_EQ(z.Contents().GetPanelSet().size(), gores) << "developed again to the same gores";
    const size_t above = z.root.GetSubZone(1)->GetZoneData().GetPanelSet().size();
    EXPECT_GE(above, 1u);
    EXPECT_EQ(w.Of("StartPattern").size(), gores + above);
}

// Writing aligns and places each gore, and lays out the next one from it; none of that
// may stay behind in the panels, or a second file of the same pattern comes out
// different.
TEST(RadialZoneWrite, WritingTheSameGoresTwiceGivesTheSameFileAndLeavesThemAsTheyWere)
{
    SettingScope<bool> text{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true};
    laidradialzone::LaidRadialZone z(PanelEnums::ZONE_RADIAL_AFT, 100000.0);
    const auto cutLines = [&z] {
        std::vector<std::vector<Point2d>> lines;
        for (const auto& panel : z.Contents().GetPanelSet())
            for (int s = 0; s < RadialPanel2d::kSlots; ++s) {
                int n = 0;
                const Point2d* l = panel->GetCutPoints(s, n);
                lines.emplace_back(l, l + (l != nullptr ? n : 0));
            }
        return lines;
    };
    const auto before = cutLines();
    RecordingPanelWriter first(false, true);
    z.pattern.WritePanels(first, -1);
    EXPECT_EQ(cutLines(), before);
    RecordingPanelWriter second(false, true);
    z.pattern.WritePanels(second, -1);
    ASSERT_EQ(second.calls.size(), first.calls.size());
    for (size_t i = 0; i < first.calls.size(); ++i) {
        const Call& a = first.calls[i];
        const Call& b = second.calls[i];
        SCOPED_TRACE(testing::Message() << i << " " << a.op << " " << a.layer);
        EXPECT_EQ(b.op, a.op);
        EXPECT_EQ(b.points, a.points);
        EXPECT_EQ(b.origin, a.origin);
        EXPECT_EQ(b.angle, a.angle);
    }
}
