// The 2D view options: their defaults per mode and their profile entries.
#include "settings/ViewOptions.h"

#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// There is one set of flags for each of the 22 modes, and each starts from the shared list of 35
// keys.
TEST(ViewOptionsTest, NewOptionsShowTheDesignMode)
{
    CViewOpt2D options;
    EXPECT_EQ(options.GetMode(), "design");
    EXPECT_TRUE(options.IsMode("design"));
    EXPECT_TRUE(options["luff"]);
    EXPECT_FALSE(options["xy"]);
    EXPECT_EQ(CViewOpt2D::GetTypes().size(), 22u);
    EXPECT_EQ(CViewOptSettings::GetTypes().size(), 35u);
    EXPECT_EQ(options.GetLists().size(), 22u);
}

// The additional key in "details2" is slide_spacings, which is why its set has 36 entries and the
// shared key list stays at 35.
TEST(ViewOptionsTest, EveryModeHoldsTheKeyListAndDetails2OneMore)
{
    CViewOpt2D options;
    for (const CString& mode : CViewOpt2D::GetTypes()) {
        const CViewOptSettings& set = options.GetList(mode);
        EXPECT_EQ(set.GetName(), mode);
        EXPECT_EQ(set.GetValues().size(), mode == "details2" ? 36u : 35u) << mode.GetString();
    }
    EXPECT_TRUE(options.GetList("details2")["slide_spacings"]);
}

// Indexing the options goes to the set of the current mode, so SetMode must come before the
// lookup. The false rows guard against a mode picking up keys that belong to another.
TEST(ViewOptionsTest, ModesStartWithTheirOwnKeysSet)
{
    struct Case {
        const char* mode;
        const char* key;
        bool set;
    };
    const Case cases[] = {
        {"battens", "batten_spacings", true}, {"battens", "detail_reefs", false},
        {"seams", "panels", true},            {"seams", "luff", false},
        {"uv_cover_cuts", "uv_cover_widths", true}, {"uv_covers", "uv_cover_cuts", false},
        {"materials", "panel_alignment", true}, {"colours", "filled_panels", true},
        {"patch_gores", "patch_selected_gores", true}, {"patch_seams", "patch_stack_seams", true},
        {"patch_reef", "detail_reefs", true},  {"patch_detail", "battens", true},
        {"corvin", "detail_corvin", true},     {"corvin", "sections", false},
        {"analytics", "measurements", true},   {"surface", "xy", false},
    };
    CViewOpt2D options;
    for (const Case& c : cases) {
        options.SetMode(c.mode);
        EXPECT_TRUE(options.IsMode(c.mode));
        EXPECT_EQ(options[c.key], c.set) << c.mode << " " << c.key;
    }
}

// SetMode only records the mode; the non-const lookup is what adds the 23rd set. That set has all
// 35 keys at false but does not take the mode's name, so IsMode("custom") is false even while
// "custom" is current.
TEST(ViewOptionsTest, UnknownModeGetsAnUnnamedSetOfFalseFlags)
{
    CViewOpt2D options;
    options.SetMode("custom");
    EXPECT_FALSE(options["luff"]);
    EXPECT_FALSE(options.IsMode("custom"));
    EXPECT_EQ(options.GetLists().size(), 23u);
    EXPECT_EQ(options.GetList("custom").GetValues().size(), 35u);
}

// A drawing reads the options without changing them: the read-only questions answer
// as the adding ones do, and add nothing.
TEST(ViewOptionsTest, ReadOnlyQuestionsAnswerAsTheAddingOnesAndAddNothing)
{
    CViewOpt2D options;
    options.SetMode("details1");
    // Through a const reference only the const members can be called, so these calls cannot slip
    // into the overloads that add sets or keys.
    const CViewOpt2D& read = options;
    EXPECT_TRUE(read.IsMode("details1"));
    EXPECT_EQ(read.Flag("detail_reefs"), options["detail_reefs"]);
    EXPECT_FALSE(read.Flag("no such key"));
    options.SetMode("custom");
    EXPECT_FALSE(read.Flag("luff"));
    EXPECT_FALSE(read.IsMode("custom"));
    EXPECT_TRUE(read.IsMode(""));
    // Still 22 although the current mode is unknown. This has to be checked before any non-const
    // lookup in "custom", which would add a set.
    EXPECT_EQ(options.GetLists().size(), 22u);
    EXPECT_EQ(options.GetList("details1").GetValues().count("no such key"), 0u);
}

// SetAll also renames the set. Of the two keys, "rig" is among the 35 and is switched on, while
// "extra" is new and makes 36.
TEST(ViewOptionsTest, SetAllClearsTheRestAndAddsMissingKeys)
{
    CViewOptSettings set;
    set["luff"] = true;
    const char* keys[] = {"rig", "extra"};
    set.SetAll("mine", keys, 2);
    EXPECT_TRUE(set.IsMode("mine"));
    EXPECT_FALSE(set["luff"]);
    EXPECT_TRUE(set["rig"]);
    EXPECT_TRUE(set["extra"]);
    EXPECT_EQ(set.GetValues().size(), 36u);
}

// The store lives in memory and is made anew for each test, so entries written by one test are not
// seen by the next.
class ViewOptionsProfileTest : public ::testing::Test {
protected:
    ViewOptionsProfileTest() { m_app.SetProfileStore(std::make_unique<platform::MemoryProfileStore>()); }
    CWinApp m_app{"ViewOptionsTest"};
};

TEST_F(ViewOptionsProfileTest, EveryFlagIsAnEntryOfModeAndKeyAndReadsBack)
{
    CViewOpt2D written;
    // The first assignment creates the "custom" set. Going back to "design" sends the next flag
    // there, and "custom" keeps its leech flag to be written along with the listed modes.
    written.SetMode("custom");
    written["leech"] = true;
    written.SetMode("design");
    written["xy"] = true;
    written.write_registry(&m_app, "ApplicationSettings", "", nullptr);
    // An entry is named mode, underscore, key. The default of -1 tells a missing entry apart from
    // a stored 0, which matters for seams_luff and custom_luff below.
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "design_max_curve", -1), 1);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "design_xy", -1), 1);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "details2_slide_spacings", -1), 1);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "battens_rig", -1), 1);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "seams_luff", -1), 0);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "custom_leech", -1), 1);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "custom_luff", -1), 0);

    // These two entries are changed behind the options' back so that the flags read must come from
    // the store: panels starts as true in "seams" and turns false, and 7 shows that a nonzero
    // value other than 1 counts as set.
    m_app.WriteProfileInt("ApplicationSettings", "seams_panels", 0);
    m_app.WriteProfileInt("ApplicationSettings", "seams_rig", 7);
    CViewOpt2D read;
    read.GetList("custom"); // modes outside the list are read only when the map holds them
    read.read_registry(&m_app, "ApplicationSettings", "", nullptr);
    EXPECT_TRUE(read.GetList("design")["xy"]);
    EXPECT_TRUE(read.GetList("custom")["leech"]);
    EXPECT_FALSE(read.GetList("seams")["panels"]);
    EXPECT_TRUE(read.GetList("seams")["rig"]);
    EXPECT_EQ(read.GetMode(), "design");
}

// The prefix goes before the mode, so with "pre_" the entry looked up is pre_design_luff. The
// plain design_luff is not consulted and the flag keeps its default of true until the prefixed
// entry exists.
TEST_F(ViewOptionsProfileTest, MissingEntriesKeepTheirFlags)
{
    m_app.WriteProfileInt("Other", "design_luff", 0);
    CViewOpt2D options;
    options.read_registry(&m_app, "Other", "pre_", nullptr);
    EXPECT_TRUE(options["luff"]);
    m_app.WriteProfileInt("Other", "pre_design_luff", 0);
    options.read_registry(&m_app, "Other", "pre_", nullptr);
    EXPECT_FALSE(options["luff"]);
}

} // namespace
