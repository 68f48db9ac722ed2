// The viewer's commands as the main frame offers them: their ids, the menu, the toolbar,
// the accelerators and the string table whose prompts are the status-bar texts and
// tool tips. The host toolkit builds its actions, menus and keys from these tables.
#pragma once

#include <string>
#include <vector>

namespace sailglance {

// Command ids; the mouse-mode and reset ids are the view base's (QV3DSGView.h).
enum CommandId : unsigned {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE4 = 57619,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_DETAILS = 59411,
    ID_MOUSE_ROTATE_CMD = 32771,
    ID_MOUSE_ZOOM_CMD = 32772,
    ID_MOUSE_PAN_CMD = 32773,
    ID_VIEW_RESET_CMD = 32774,
    ID_VIEW_PANELS = 32775,
    ID_VIEW_PATCHES = 32776,
    ID_VIEW_SEAMS = 32777,
    ID_VIEW_FIBERS = 32779,
    ID_VIEW_RIG = 32780,
    ID_VIEW_HULL = 32781,
    ID_VIEW_SEA_PLANE = 32789,
    ID_VIEW_SURFACE = 32790,
    ID_FILE_EXPORT_IMAGE = 32792,
};

// The frame's menu, the toolbar and the accelerators share this resource id.
constexpr unsigned IDR_MAINFRAME = 128;
// The dialog bar's template.
constexpr unsigned IDD_DIALOGBAR = 129;
constexpr int kRecentFileCount = 4;
constexpr int kToolbarButtonSize = 17;

struct MenuItem {
    enum Kind { Command, Separator, RecentFiles };
    Kind kind = Command;
    // "&Open...\tCtrl+O": the text, then after a tab the key shown beside it.
    const char* text = "";
    unsigned id = 0;
};

struct Menu {
    const char* title;
    std::vector<MenuItem> items;
};

struct Accelerator {
    // The key in the toolkit-neutral form "Ctrl+Insert", "Shift+F6", "Alt+Backspace".
    const char* key;
    unsigned id;
};

// Menu 128, in its order.
const std::vector<Menu>& MainMenu();
// Toolbar 128, in its order; 0 stands for a separator.
const std::vector<unsigned>& Toolbar();
// Accelerators 128, in their order (a command may have two keys).
const std::vector<Accelerator>& Accelerators();

// The text of a string id, null when the table has none.
const char* LoadString(unsigned id);
// A command's status-bar prompt (the text before the line break) and its tool tip
// (after it); empty when the command has no string or no tip.
std::string StatusPrompt(unsigned id);
std::string ToolTip(unsigned id);
// The parts of string 128: title, new-file name, filter, extension, file type id.
std::string DocumentString(int index);

// The commands that no handler serves and that stay disabled.
bool IsDisabledCommand(unsigned id);

// The About box.
constexpr const char* kAboutTitle = "About VeltScope";
constexpr const char* kAboutVersion = "VeltScope Version 7.4.0.0";
// The file dialogs' filter: both spellings of the extension.
constexpr const char* kFileFilter = "VeltScope Files (*.KLD *.kld)";
constexpr const char* kRecentFileSection = "Recent File List";
constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";

} // namespace sailglance
