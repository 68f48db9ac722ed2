// The viewer's menu, toolbar, accelerator and string tables.
#include "viewer/core/SailglanceCommands.h"

#include <algorithm>
#include <map>

namespace sailglance {

namespace {

using K = MenuItem::Kind;

// Builds the table that Strings() keeps. The values are string literals, which live as long as the
// program, so storing bare pointers is enough. In a command's entry the first line break parts the
// status-bar prompt from the tool tip; an entry without a break has a prompt and no tip.
std::map<unsigned, const char*> MakeStrings()
{
    // Entry 128 differs from the others: it holds seven parts that DocumentString picks by
    // position, so its line breaks, including the two in a row that make part 1 empty, must stay
    // as they are.
    std::map<unsigned, const char*> s = {
        {128, "VeltScope\n\nVeltScope\nVeltScope Files (*.KLD)\n.KLD\nVeltScope.Document\nVeltScope.Document"},
        {57344, "VeltScope"},
        {ID_VIEW_PANELS, "Show panels in the designs.\nPanels"},
        {ID_VIEW_PATCHES, "Show Patches\nPatches"},
        {ID_VIEW_SEAMS, "Show Seams\nSeams"},
        {ID_VIEW_FIBERS, "Show Fibers\nFibers"},
        {ID_VIEW_RIG, "Show the rig elements\nRig"},
        {ID_VIEW_HULL, "Show the hull shape and water.\nHull"},
        {ID_VIEW_SURFACE, "Show Surface\nSurface"},
        {ID_VIEW_DETAILS, "Show Sail Details (reefs, draft stripes etc.)\nDetails"},
        // The framework's standard prompts.
        {57345, "For Help, press F1"},
        {57346, "Select an object on which to get Help"},
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {57602, "Close the active document\nClose"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {57605, "Change the printing options\nPage Setup"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_FILE_PRINT, "Print the active document\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
        {57632, "Erase the selection\nErase"},
        {57633, "Erase everything\nErase All"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
        {57636, "Find the specified text\nFind"},
        {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
        {57640, "Repeat the last action\nRepeat"},
        {57641, "Replace specific text with different text\nReplace"},
        {57642, "Select the entire document\nSelect All"},
        {ID_EDIT_UNDO, "Undo the last action\nUndo"},
        {57644, "Redo the previously undone action\nRedo"},
        {57653, "Split the active window into panes\nSplit"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {57666, "Opens Help\nHelp Topics"},
        {ID_HELP_FINDER, "List Help topics\nHelp Topics"},
        {57668, "Display instructions about how to use help\nHelp"},
        {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nHelp"},
        {ID_HELP, "Display help for current task or command\nHelp"},
        {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        // The window menu's and print preview's prompts.
        {61184, "Change the window size"},
        {61185, "Change the window position"},
        {61186, "Reduce the window to an icon"},
        {61187, "Enlarge the window to full size"},
        {61188, "Switch to the next document window"},
        {61189, "Switch to the previous document window"},
        {61190, "Close the active window and prompts to save the documents"},
        {61202, "Restore the window to normal size"},
        {61203, "Activate Task List"},
        {61445, "Close print preview mode\nCancel Preview"},
        // The status bar's indicators.
        {59136, "EXT"},
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},
        {59140, "OVR"},
        {59141, "REC"},
    };
    // Sixteen ids, 57616 to 57631, get the same prompt, though the menu's list holds four files.
    // The range ends just before 57632, so it overwrites no entry above.
    for (unsigned id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + 16; ++id)
        s[id] = "Open this document";
    return s;
}

const std::map<unsigned, const char*>& Strings()
{
    // Built on the first call and kept until the program ends, so every later lookup reads the
    // same map.
    static const std::map<unsigned, const char*> strings = MakeStrings();
    return strings;
}

// The part of a string before (0) or after (1) its first line break.
std::string StringPart(unsigned id, int part)
{
    // An id without a string gives null, which must be caught here because a std::string cannot be
    // made from it.
    const char* text = LoadString(id);
    if (!text)
        return {};
    const std::string s(text);
    const std::size_t brk = s.find('\n');
    // Without a line break, brk is npos and substr returns the whole text, so "For Help, press F1"
    // is all prompt.
    if (part == 0)
        return s.substr(0, brk);
    // Only the first break divides the text; later ones would stay in the returned part.
    return brk == std::string::npos ? std::string() : s.substr(brk + 1);
}

} // namespace

// The table is built once and returned by reference, so callers may keep pointers into it. The
// RecentFiles item marks where the list of files goes and carries the first id of its range. Sea
// Plane is offered here but not on the toolbar, while Seams is on the toolbar but not here.
const std::vector<Menu>& MainMenu()
{
    static const std::vector<Menu> menu = {
        {"&File",
         {{K::Command, "&Open...\tCtrl+O", ID_FILE_OPEN},
          {K::Command, "&Save\tCtrl+S", ID_FILE_SAVE},
          {K::Command, "Save &As...", ID_FILE_SAVE_AS},
          {K::Command, "Export Image", ID_FILE_EXPORT_IMAGE},
          {K::Separator},
          {K::Separator},
          {K::RecentFiles, "Recent File", ID_FILE_MRU_FILE1},
          {K::Separator},
          {K::Command, "E&xit", ID_APP_EXIT}}},
        {"&View",
         {{K::Command, "&Toolbar", ID_VIEW_TOOLBAR},
          {K::Command, "&Status Bar", ID_VIEW_STATUS_BAR},
          {K::Separator},
          {K::Command, "Surface", ID_VIEW_SURFACE},
          {K::Command, "Panels", ID_VIEW_PANELS},
          {K::Command, "Patches", ID_VIEW_PATCHES},
          {K::Command, "Details", ID_VIEW_DETAILS},
          {K::Command, "Fibers", ID_VIEW_FIBERS},
          {K::Command, "Rig", ID_VIEW_RIG},
          {K::Command, "Hull", ID_VIEW_HULL},
          {K::Command, "Sea Plane", ID_VIEW_SEA_PLANE}}},
        {"&Help",
         {{K::Command, "&Help Topics", ID_HELP_FINDER},
          {K::Separator},
          {K::Command, "&About VeltScope...", ID_APP_ABOUT}}},
    };
    return menu;
}

// Fifteen buttons in five groups, parted by four zeros. Zero can serve as the separator because no
// command has that id.
const std::vector<unsigned>& Toolbar()
{
    static const std::vector<unsigned> bar = {
        ID_FILE_OPEN,     0, ID_APP_ABOUT,   ID_CONTEXT_HELP, 0,           ID_MOUSE_ROTATE_CMD, ID_MOUSE_ZOOM_CMD,
        ID_MOUSE_PAN_CMD, ID_VIEW_RESET_CMD, 0,              ID_VIEW_SURFACE, ID_VIEW_PANELS, ID_VIEW_SEAMS,
        ID_VIEW_DETAILS,  ID_VIEW_PATCHES,   ID_VIEW_FIBERS, 0,               ID_VIEW_RIG,    ID_VIEW_HULL};
    return bar;
}

// Undo, cut, copy and paste have two keys each, so a host that maps commands to keys must allow
// more than one. A key listed here does not mean that its command is enabled: those four and the
// two pane commands are also in IsDisabledCommand's list.
const std::vector<Accelerator>& Accelerators()
{
    static const std::vector<Accelerator> keys = {
        {"Ctrl+N", ID_FILE_NEW},           {"Ctrl+O", ID_FILE_OPEN},          {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+P", ID_FILE_PRINT},         {"Ctrl+Z", ID_EDIT_UNDO},          {"Alt+Backspace", ID_EDIT_UNDO},
        {"Ctrl+X", ID_EDIT_CUT},           {"Shift+Delete", ID_EDIT_CUT},     {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+Insert", ID_EDIT_COPY},     {"Ctrl+V", ID_EDIT_PASTE},         {"Shift+Insert", ID_EDIT_PASTE},
        {"F6", ID_NEXT_PANE},              {"Shift+F6", ID_PREV_PANE},        {"Shift+F1", ID_CONTEXT_HELP},
        {"F1", ID_HELP}};
    return keys;
}

// The lookup uses find, so asking for an unknown id adds nothing to the map. Callers must be ready
// for null.
const char* LoadString(unsigned id)
{
    const auto it = Strings().find(id);
    return it == Strings().end() ? nullptr : it->second;
}

// For ID_VIEW_RIG this gives "Show the rig elements", and ToolTip gives "Rig".
std::string StatusPrompt(unsigned id) { return StringPart(id, 0); }

std::string ToolTip(unsigned id) { return StringPart(id, 1); }

std::string DocumentString(int index)
{
    // The result is used without a null check, so the table must keep its entry for IDR_MAINFRAME.
    std::string s(LoadString(IDR_MAINFRAME));
    // Each round cuts off the leading part and its break, leaving the wanted part in front. Index
    // 3 takes three rounds and leaves "VeltScope Files (*.KLD)" first. A negative index takes none
    // and gives part 0, like index 0.
    for (int k = 0; k < index; ++k) {
        const std::size_t brk = s.find('\n');
        // The parts have run out, as for index 7 and above. Part 1 is empty too, so an empty
        // result alone does not show that the index was too large.
        if (brk == std::string::npos)
            return {};
        s.erase(0, brk + 1);
    }
    // The last part has no break after it; find then gives npos and the rest of the string is
    // returned.
    return s.substr(0, s.find('\n'));
}

bool IsDisabledCommand(unsigned id)
{
    // None of these is in MainMenu or Toolbar, but all except print preview can be reached through
    // Accelerators. They keep their strings in the table, so StatusPrompt and ToolTip still answer
    // for them.
    static const unsigned disabled[] = {ID_EDIT_UNDO, ID_EDIT_CUT,          ID_EDIT_COPY,
                                        ID_EDIT_PASTE, ID_NEXT_PANE,        ID_PREV_PANE,
                                        ID_FILE_PRINT_PREVIEW};
    return std::find(std::begin(disabled), std::end(disabled), id) != std::end(disabled);
}

} // namespace sailglance
