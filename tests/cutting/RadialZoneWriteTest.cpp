// Radial zones of the reference main laid to a panel width, developed and written
// through the zone tree to a cutting-file writer: every gore becomes one labelled
// pattern of its outline and seams, laid beside the one before it.
#include "cutting/CSailZone.h"

#include "cutting/RadialPanel2d.h"
#include "settings/GlobalSettings.h"

#include "LaidRadialZone.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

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
    // Calls before the first StartPattern are dropped because no group is open yet. Calls after an
    // EndPattern stay in the group before them, so the later check that a group's last call is
    // EndPattern also fails on anything written between two patterns.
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
    // Both op and layer must match exactly, so calls recorded without a layer are counted by
    // passing "", as for EndOutline.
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
        // A fresh sail and zone per style, so that nothing laid for the aft fan carries over into
        // the forward one.
        laidradialzone::LaidRadialZone z(style, 100000.0);
        const size_t gores = z.Contents().GetPanelSet().size();
        ASSERT_GE(gores, 3u);

        RecordingPanelWriter w(false, true);
        int counter = 1;
        z.root.WritePanels(w, -1, Point2d(0, 0), counter);
        const auto patterns = Patterns(w);
        // This has to stop the test on failure: the checks below treat patterns and gores as one
        // to one.
        ASSERT_EQ(patterns.size(), gores);
        std::set<std::string> names;
        std::set<double> starts;
        size_t seamed = 0;
        for (size_t i = 0; i < patterns.size(); ++i) {
            const auto& p = patterns[i];
            // front() is valid here because a group is opened only by a StartPattern call, which
            // then becomes its first entry.
            SCOPED_TRACE(p.front().text);
            const std::string name = p.front().text;
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the name has this prefix.
            ASSERT_EQ(name.rfind("Panel ", 0), 0u);
            names.insert(name);
            // Equal positions collapse in the set, so its final size equals the gore count only if
            // no two patterns share an x origin.
            starts.insert(p.front().origin.x);
            EXPECT_GE(Count(p, "WritePolyLine", "cut"), 3u);
            EXPECT_EQ(Count(p, "EndOutline", ""), 1u);
            // A gore counts once however many reference lines it has: two lines still add 1.
            seamed += Count(p, "WritePolyLine", "ref") > 0 ? 1 : 0;
            // Labelled with the name the pattern carries.
            ASSERT_EQ(Count(p, "WriteNativeString", "label"), 1u);
            for (const Call& c : p) {
                if (c.op == "WriteNativeString" && c.layer == "label") {
                    // The label leaves out the prefix: a label "7" belongs to the pattern "Panel
                    // 7".
                    EXPECT_EQ("Panel " + c.text, name);
                }
            }
            EXPECT_EQ(p.back().op, "EndPattern");
        }
        EXPECT_EQ(names.size(), gores) << "each gore under its own label";
        EXPECT_EQ(starts.size(), gores) << "each gore placed apart";
        // With five gores at least four need a reference line. The subtraction cannot wrap, as
        // three gores were asserted above.
        EXPECT_GE(seamed, gores - 1) << "the far gore alone has no allowance";
    }
}
