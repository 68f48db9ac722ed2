// Which windows are cut as ply panels: only those of a ply group, and only while the
// settings export window panels; every other window is marked like any detail.
#include "sail/CBasicSail.h"

#include "settings/LibQuorrbase.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

TEST(CBasicSailPlyWindowTest, APlyWindowNeedsTheWindowPanelExport)
{
    CBasicSail sail;
    SailWindowLinkGroup ply;
    ply.m_ply = true;
    ply.m_windows = {1, 3};
    SailWindowLinkGroup plain;
    plain.m_windows = {0};
    sail.GetWindowLinks() = {plain, ply};
    const struct {
        bool exportPanels;
        int window;
        bool found;
    } cases[] = {{true, 1, true}, {true, 3, true}, {true, 0, false}, {true, 2, false},
                 {false, 1, false}, {false, 3, false}, {false, 0, false}};
    for (const auto& c : cases) {
        testsupport::SettingScope<bool> scope(&GlobalSettings::GetWindowPanelExport,
                                              &GlobalSettings::SetWindowPanelExport, c.exportPanels);
        EXPECT_EQ(sail.FindPlyWindow(c.window), c.found) << c.exportPanels << " " << c.window;
    }
}
