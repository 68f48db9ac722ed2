// The file dialog facade: what the design code asks reaches the host's sink, the
// host's answer comes back as the framework's results, and without a host every
// dialog is cancelled.
#include "platform/FileDialog.h"

#include "platform/HostMessages.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filedialogtest {

// Descriptions and patterns alternate between single bars, and the double bar ends the list.
// Filter numbers count from 1, so 2 is the PNG pair.
constexpr const char* kPictures = "JPEG Image (*.jpg)|*.jpg|PNG Image (*.png)|*.png|TIFF Image (*.tif)|*.tif||";

TEST(FileDialogTest, TheHostSeesTheRequestAndItsAnswerComesBack)
{
    // The script acts as the host while it is in scope, so it must exist before DoModal is called.
    platform::ScriptedFileDialogs dialogs;
    dialogs.QueueChoice("/home/loft/out/scene.png", 2);
    const HWND owner = platform::NewWindowHandle();
    CWnd parent(owner);
    CFileDialog dialog(FALSE, "JPG", "scene", OFN_OVERWRITEPROMPT, kPictures, &parent);
    // The fields of m_ofn are read when the dialog is run, so they have to be set between
    // construction and DoModal.
    dialog.m_ofn.lpstrInitialDir = "/home/loft/out";
    dialog.m_ofn.lpstrTitle = "Export Image";
    ASSERT_EQ(dialog.DoModal(), IDOK);

    ASSERT_EQ(dialogs.Count(), 1);
    const platform::FileDialogRequest asked = dialogs.Last();
    // FALSE as the constructor's first argument makes this a save dialog.
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.owner, owner);
    EXPECT_EQ(asked.defaultExtension, "JPG");
    EXPECT_EQ(asked.fileName, "scene");
    EXPECT_EQ(asked.flags, OFN_OVERWRITEPROMPT);
    EXPECT_EQ(asked.initialFolder, "/home/loft/out");
    EXPECT_EQ(asked.title, "Export Image");
    // The request starts at the first filter; the host's choice of 2 appears in m_ofn only after
    // the dialog returns.
    EXPECT_EQ(asked.filterIndex, 1u);
    ASSERT_EQ(asked.filters.size(), 3u);
    EXPECT_EQ(asked.filters[1].description, "PNG Image (*.png)");
    EXPECT_EQ(asked.filters[1].patterns, "*.png");

    EXPECT_EQ(dialog.GetPathName(), "/home/loft/out/scene.png");
    EXPECT_EQ(dialog.GetFileName(), "scene.png");
    EXPECT_EQ(dialog.GetFileTitle(), "scene");
    // The extension comes without its dot, and the title above is the file name without either.
    EXPECT_EQ(dialog.GetFileExt(), "png");
    EXPECT_EQ(dialog.GetFolderPath(), "/home/loft/out");
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
}

TEST(FileDialogTest, CancelledEmptyAndHostlessDialogsChooseNothing)
{
    {
        platform::ScriptedFileDialogs dialogs;
        dialogs.QueueCancel();
        // An empty path counts as a cancelled dialog even though the host gave it as a choice.
        dialogs.QueueChoice("");
        for (int i = 0; i < 3; ++i) { // the third finds the script used up
            CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kPictures);
            EXPECT_EQ(dialog.DoModal(), IDCANCEL) << i;
            EXPECT_TRUE(dialog.GetPathName().IsEmpty()) << i;
            EXPECT_TRUE(dialogs.Last().open);
        }
        EXPECT_EQ(dialogs.Count(), 3);
    }
    // The script's scope has ended, so nobody is left to answer and DoModal has to cancel by
    // itself.
    CFileDialog dialog(FALSE, "JPG", nullptr, OFN_OVERWRITEPROMPT, kPictures);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "no host";
}

// A name chosen without an extension gets the one of the filter it was chosen in,
// or the default extension; a dialog without a default extension leaves it alone.
TEST(FileDialogTest, ANameWithoutAnExtensionGetsOneWhenTheDialogHasADefault)
{
    struct Case {
        const char* defaultExtension;
        const char* filter;
        const char* chosen;
        DWORD filterIndex;
        const char* path;
    };
    // The upper case of the default tells the two sources apart: index 0 ends in .jpg, taken from
    // the first filter, while *.* and a missing filter text fall back to .JPG. The dot in /out.d
    // belongs to the folder and does not count as an extension, and a name that has one keeps it
    // whatever the filter.
    const Case cases[] = {
        {"JPG", kPictures, "/out/scene", 2, "/out/scene.png"},
        {"JPG", kPictures, "/out/scene", 0, "/out/scene.jpg"},
        {"JPG", kPictures, "/out/scene.tif", 1, "/out/scene.tif"},
        {"JPG", kPictures, "/out.d/scene", 3, "/out.d/scene.tif"},
        {"JPG", "All files (*.*)|*.*||", "/out/scene", 1, "/out/scene.JPG"},
        {"JPG", nullptr, "/out/scene", 4, "/out/scene.JPG"},
        {nullptr, kPictures, "/out/scene", 2, "/out/scene"},
    };
    for (const Case& c : cases) {
        // A new script for each case holds exactly one answer, so no case can use up the answer of
        // another.
        platform::ScriptedFileDialogs dialogs;
        dialogs.QueueChoice(c.chosen, c.filterIndex);
        CFileDialog dialog(FALSE, c.defaultExtension, nullptr, OFN_OVERWRITEPROMPT, c.filter);
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.chosen;
        EXPECT_EQ(dialog.GetPathName(), c.path) << c.chosen << " in filter " << c.filterIndex;
    }
}

TEST(FileDialogTest, FilterTextsBecomeDescriptionAndPatternPairs)
{
    struct Case {
        const char* text;
        std::vector<std::string> descriptions;
        std::vector<std::string> patterns;
    };
    // The list ends at the first double bar, so Hulls is ignored, and a description without a
    // pattern, such as Rigs, is dropped. A single closing bar is enough, and an empty or null text
    // gives no filters.
    const Case cases[] = {
        {kPictures,
         {"JPEG Image (*.jpg)", "PNG Image (*.png)", "TIFF Image (*.tif)"},
         {"*.jpg", "*.png", "*.tif"}},
        {"Sails|*.sai;*.sa2|", {"Sails"}, {"*.sai;*.sa2"}},
        {"Sails|*.sai|Rigs", {"Sails"}, {"*.sai"}},
        {"Sails|*.sai|Rigs||Hulls|*.hul||", {"Sails"}, {"*.sai"}},
        {"", {}, {}},
        {nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        const auto filters = platform::ParseFileDialogFilter(c.text);
        // Streaming a null char pointer is undefined, so the message substitutes a word for it.
        ASSERT_EQ(filters.size(), c.descriptions.size()) << (c.text ? c.text : "null");
        for (std::size_t i = 0; i < filters.size(); ++i) {
            EXPECT_EQ(filters[i].description, c.descriptions[i].c_str());
            EXPECT_EQ(filters[i].patterns, c.patterns[i].c_str());
        }
    }
}

} // namespace filedialogtest
