// The viewer's command table against its menu, toolbar, accelerator and string tables.
#include "viewer/core/SailglanceCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sailglance;

namespace {

// Checks the viewer's command tables against literal lists, so a changed id, text or order fails
// with the row named. The menus are flattened into one list and compared row by row, the toolbar
// as a whole, then keys, strings and disabled commands follow. The helpers read the tables afresh
// on each call and keep no state. A wrong menu or key count ends the test early.
struct FlatItem {
    std::string menu;
    MenuItem::Kind kind;
    std::string text;
    unsigned id;
};

// Copies the menu title onto each row, so an item moved to another menu fails even with its text
// and id unchanged. A menu without items adds no row and goes unnoticed.
std::vector<FlatItem> FlatMenu()
{
    std::vector<FlatItem> items;
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items)
            items.push_back({menu.title, item.kind, item.text, item.id});
    return items;
}

// Separators carry id 0 in the list below, so asking for 0 would answer true.
bool InMenu(unsigned id)
{
    const std::vector<FlatItem> items = FlatMenu();
    return std::any_of(items.begin(), items.end(), [id](const FlatItem& i) { return i.id == id; });
}

// Begin and end come from separate calls, so Toolbar() must hand back the same container each
// time.
bool OnToolbar(unsigned id) { return std::count(Toolbar().begin(), Toolbar().end(), id) != 0; }

} // namespace

TEST(SailglanceCommandsTest, MenuToolbarAcceleratorsAndStringsAreTheFramesTables)
{
    using K = MenuItem::Kind;
    // Ids are plain numbers, so renumbering a constant fails here. The two separators in a row
    // before Recent File are expected: merging them breaks the size check.
    const std::vector<FlatItem> expected = {
        {"&File", K::Command, "&Open...\tCtrl+O", 57601},
        {"&File", K::Command, "&Save\tCtrl+S", 57603},
        {"&File", K::Command, "Save &As...", 57604},
        {"&File", K::Command, "Export Image", 32792},
        {"&File", K::Separator, "", 0},
        {"&File", K::Separator, "", 0},
        {"&File", K::RecentFiles, "Recent File", 57616},
        {"&File", K::Separator, "", 0},
        {"&File", K::Command, "E&xit", 57665},
        {"&View", K::Command, "&Toolbar", 59392},
        {"&View", K::Command, "&Status Bar", 59393},
        {"&View", K::Separator, "", 0},
        {"&View", K::Command, "Surface", 32790},
        {"&View", K::Command, "Panels", 32775},
        {"&View", K::Command, "Patches", 32776},
        {"&View", K::Command, "Details", 59411},
        {"&View", K::Command, "Fibers", 32779},
        {"&View", K::Command, "Rig", 32780},
        {"&View", K::Command, "Hull", 32781},
        {"&View", K::Command, "Sea Plane", 32789},
        {"&Help", K::Command, "&Help Topics", 57667},
        {"&Help", K::Separator, "", 0},
        {"&Help", K::Command, "&About VeltScope...", 57664},
    };
    const std::vector<FlatItem> menu = FlatMenu();
    // Stops on a length mismatch, since the loop runs to the menu's size and would index past a
    // shorter expected list.
    ASSERT_EQ(menu.size(), expected.size());
    for (std::size_t k = 0; k < menu.size(); ++k) {
        EXPECT_EQ(menu[k].menu, expected[k].menu) << k;
        EXPECT_EQ(menu[k].kind, expected[k].kind) << k;
        EXPECT_EQ(menu[k].text, expected[k].text) << k;
        EXPECT_EQ(menu[k].id, expected[k].id) << k;
    }

    // Order and the four zero entries count too.
    const std::vector<unsigned> bar = {57601, 0,     57664, 57669, 0,     32771, 32772, 32773, 32774, 0,
                                       32790, 32775, 32777, 59411, 32776, 32779, 0,     32780, 32781};
    EXPECT_EQ(Toolbar(), bar);
    // The seams toggle is a button only, the sea plane a menu item only; export is in the menu.
    EXPECT_TRUE(OnToolbar(ID_VIEW_SEAMS));
    EXPECT_FALSE(InMenu(ID_VIEW_SEAMS));
    EXPECT_TRUE(InMenu(ID_VIEW_SEA_PLANE));
    EXPECT_FALSE(OnToolbar(ID_VIEW_SEA_PLANE));

    // Undo, cut, copy and paste each have their second, older key.
    const std::vector<std::pair<std::string, unsigned>> keys = {
        {"Ctrl+N", 57600},       {"Ctrl+O", 57601},       {"Ctrl+S", 57603},       {"Ctrl+P", 57607},
        {"Ctrl+Z", 57643},       {"Alt+Backspace", 57643}, {"Ctrl+X", 57635},      {"Shift+Delete", 57635},
        {"Ctrl+C", 57634},       {"Ctrl+Insert", 57634},  {"Ctrl+V", 57637},       {"Shift+Insert", 57637},
        {"F6", 57680},           {"Shift+F6", 57681},     {"Shift+F1", 57669},     {"F1", 57670}};
    ASSERT_EQ(Accelerators().size(), keys.size());
    // Compared by position because an id can appear twice: 57643 belongs to both Ctrl+Z and
    // Alt+Backspace, and a search by id would stop at the first.
    for (std::size_t k = 0; k < keys.size(); ++k) {
        EXPECT_EQ(Accelerators()[k].key, keys[k].first) << k;
        EXPECT_EQ(Accelerators()[k].id, keys[k].second) << k;
    }

    // Prompt before the line break is the status text, after it the tool tip.
    const struct {
        unsigned id;
        const char* prompt;
        // Empty where the string has no tool tip, as for 57345.
        const char* tip;
    } strings[] = {
        {32775, "Show panels in the designs.", "Panels"},
        {32776, "Show Patches", "Patches"},
        {32777, "Show Seams", "Seams"},
        {32779, "Show Fibers", "Fibers"},
        {32780, "Show the rig elements", "Rig"},
        {32781, "Show the hull shape and water.", "Hull"},
        {32790, "Show Surface", "Surface"},
        {59411, "Show Sail Details (reefs, draft stripes etc.)", "Details"},
        {57345, "For Help, press F1", ""},
        {57618, "Open this document", ""},
        {57631, "Open this document", ""},
        {59137, "CAP", ""},
        {59138, "NUM", ""},
        {59139, "SCRL", ""},
    };
    for (const auto& s : strings) {
        EXPECT_EQ(StatusPrompt(s.id), s.prompt) << s.id;
        EXPECT_EQ(ToolTip(s.id), s.tip) << s.id;
    }
    // The mouse modes, the sea plane and export have no string.
    for (unsigned id : {32771u, 32772u, 32773u, 32774u, 32789u, 32792u})
        EXPECT_EQ(LoadString(id), nullptr) << id;
    // LoadString gives a pointer, so characters are compared, not addresses; a null fails the
    // check without a crash.
    EXPECT_STREQ(LoadString(57344), "VeltScope");
    EXPECT_EQ(DocumentString(0), "VeltScope");
    EXPECT_EQ(DocumentString(1), "");
    EXPECT_EQ(DocumentString(3), "VeltScope Files (*.KLD)");
    EXPECT_EQ(DocumentString(4), ".KLD");
    EXPECT_EQ(DocumentString(5), "VeltScope.Document");
    EXPECT_EQ(DocumentString(7), "");

    // These six have keys in the accelerator table but no menu item or button.
    for (unsigned id : {57643u, 57635u, 57634u, 57637u, 57680u, 57681u})
        EXPECT_TRUE(IsDisabledCommand(id)) << id;
    for (unsigned id : {57601u, 32792u, 32777u, 57664u})
        EXPECT_FALSE(IsDisabledCommand(id)) << id;
}
