// The Sailglance program on Qt's off-screen platform: start-up without and with a
// project file, the frame's commands as the table gives them, the relay that reaches
// the sail bar twice, drops, the four recent files in the profile, the About box,
// and the design view's frame and Export Image through scripted dialogs.
#include "viewer/qt/CMainFrame.h"
#include "viewer/qt/CSailglanceApp.h"
#include "viewer/qt/QV3DSGViewWidget.h"

#include "ViewerQtApplication.h"

#include "analysis/core/LibQuorr.h"
#include "document/CquorrbaseDoc.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/CapturingMessageSink.h"
#include "platform/ImageFile.h"
#include "platform/ScriptedFileDialogs.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GoldenImage.h"
#include "viewer/demo/ReferenceProject.h"
#include "support/ScratchFolder.h"
#include "viewer/core/SailglanceCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace sailglance;

namespace {

// An application over a profile in memory, with the bar's messages recorded.
struct SailglanceRun {
    // Comes before app, so it is constructed first and destroyed after it. Nothing hands it to
    // app; the tests read back from it the message boxes a run puts up.
    platform::CapturingMessageSink boxes;
    CSailglanceApp app;
    // Counts WM_DESIGN_CHANGED alone, from the handler that Start installs. The tests set it to 0
    // before a step whose relays they count.
    int barHeard = 0;

    // Profile and command line have to be in place before InitInstance, so they are set here and
    // not in Start. Without arguments the run starts untitled.
    explicit SailglanceRun(std::vector<std::string> arguments = {})
    {
        viewerqttest::ViewerApplication();
        app.SetProfileStore(std::make_unique<platform::MemoryProfileStore>());
        app.SetCommandLine(std::move(arguments));
    }
    BOOL Start()
    {
        // The result is kept and handed back, so that a test can also expect a failed start. The
        // bar's handle is reached through the frame, so the handler goes in after InitInstance and
        // hears what arrives from then on; after a failed start there may be no frame to ask.
        const BOOL started = app.InitInstance();
        if (app.Frame())
            app.Windows().SetHandler(app.Frame()->DialogBarHandle(), [this](const platform::HostMessage& m) {
                // The comparison adds 1 for the relay and 0 for other messages.
                barHeard += m.message == WM_DESIGN_CHANGED;
                return LRESULT(0);
            });
        return started;
    }
    // Runs the loop until the bar heard the relay n times or a second passed.
    void WaitForBar(int n)
    {
        // At most 100 rounds of 10 ms each, left early once n messages were heard. The posted half
        // of a relay needs the event loop, so a plain sleep would not bring it in.
        for (int i = 0; i < 100 && barHeard < n; ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One more pass after the count is reached: a third message already waiting is then
        // counted too, and a check for exactly 2 fails instead of missing it.
        QApplication::processEvents();
    }
    // Dereferences without a check, so call it after an asserted Start.
    CMainFrame& Frame() { return *app.Frame(); }
};

std::string WriteProject(const testsupport::ScratchFolder& folder, const char* name, bool crossCut = false)
{
    const std::string path = folder / name;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // returns a string. After a failed write the path still goes back to the caller.
    EXPECT_TRUE(referenceproject::WriteReferenceProject(path, crossCut));
    return path;
}

// Accepts the next modal dialog that opens, and says whether it had the object name.
void AcceptNextDialog(const char* objectName, bool* seen)
{
    // Arm this before the command that opens the dialog: the command blocks in the dialog's own
    // event loop, and that loop is what fires the timer. The lambda keeps both pointers, so the
    // name and the flag must live until then.
    QTimer::singleShot(0, [objectName, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer can fire before the dialog is up, so the events are run up to 100 times until
        // a modal widget appears.
        for (int i = 0; i < 100 && !modal; ++i) {
            QApplication::processEvents();
            modal = QApplication::activeModalWidget();
        }
        // A dialog with another name is accepted as well, with the flag set to false, so the test
        // fails on its check and does not hang in a modal loop. Without a dialog the flag keeps
        // the caller's value.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            *seen = dialog->objectName() == objectName;
            dialog->accept();
        }
    });
}

} // namespace

TEST(SailglanceAppTest, StartsUntitledWithTheTablesCommandsAndTheSeamsOnTheToolbarOnly)
{
    SailglanceRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.Frame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(run.app.Document().GetNumSails(), 0);
    EXPECT_EQ(frame.windowTitle().toStdString(), "Untitled - VeltScope");
    EXPECT_STREQ(run.app.m_pszRegistryKey, "Local AppWizard-Generated Applications");
    EXPECT_EQ(AfxGetMainWnd(), &frame.MainWnd());

    // The toolbar in the table's order, separators included.
    const QList<QAction*> buttons = frame.ToolBar()->actions();
    // An ASSERT, because the loop indexes the table with the toolbar's positions and would run
    // past its end if the sizes differed.
    ASSERT_EQ(static_cast<std::size_t>(buttons.size()), Toolbar().size());
    for (int k = 0; k < buttons.size(); ++k) {
        // An id of 0 in the table is a separator. For the others the button must be the very
        // QAction that frame.Action returns, so one change of its enabled or checked state shows
        // wherever the action is used.
        const unsigned id = Toolbar()[static_cast<std::size_t>(k)];
        if (id == 0)
            EXPECT_TRUE(buttons[k]->isSeparator()) << k;
        else
            EXPECT_EQ(buttons[k], frame.Action(id)) << k;
    }
    EXPECT_EQ(frame.ToolBar()->iconSize(), QSize(17, 17));
    EXPECT_FALSE(frame.Action(ID_VIEW_SEAMS)->icon().isNull());
    EXPECT_EQ(frame.Action(ID_VIEW_PANELS)->statusTip(), "Show panels in the designs.");
    EXPECT_EQ(frame.Action(ID_VIEW_PANELS)->toolTip(), "Panels");

    // The doubled keys, and the commands no handler serves stay disabled.
    EXPECT_EQ(frame.Action(ID_EDIT_COPY)->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
    EXPECT_EQ(frame.Action(ID_EDIT_UNDO)->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}));
    // Copy and Undo are in this list although they have shortcuts: the keys come from the table,
    // while the enabled state depends on a handler. OnCommand reports an unserved command by
    // returning false.
    for (unsigned id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE}) {
        EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
        EXPECT_FALSE(frame.OnCommand(id)) << id;
    }
    EXPECT_TRUE(frame.Action(ID_FILE_EXPORT_IMAGE)->isEnabled());
    // Layers are checked as the view has them; a toggle flips the check.
    EXPECT_TRUE(frame.Action(ID_VIEW_PANELS)->isChecked());
    EXPECT_FALSE(frame.Action(ID_VIEW_SURFACE)->isChecked());
    EXPECT_TRUE(frame.OnCommand(ID_VIEW_SURFACE));
    EXPECT_TRUE(frame.Action(ID_VIEW_SURFACE)->isChecked());
    frame.OnCommand(ID_VIEW_SURFACE);

    // The status bar's panes, and its and the toolbar's toggles.
    for (const char* pane : {"CAP", "NUM", "SCRL"})
        EXPECT_NE(frame.statusBar()->findChild<QLabel*>(pane), nullptr) << pane;
    EXPECT_TRUE(frame.OnCommand(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(frame.ToolBar()->isVisible());
    EXPECT_FALSE(frame.Action(ID_VIEW_TOOLBAR)->isChecked());
    // The second call brings the toolbar back, which shows that the command toggles and does not
    // just hide.
    frame.OnCommand(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame.ToolBar()->isVisible());
    EXPECT_EQ(frame.dockWidgetArea(frame.DialogBar()), Qt::LeftDockWidgetArea);

    // About, Help Topics and F1 all show the About box.
    for (unsigned id : {ID_APP_ABOUT, ID_HELP_FINDER, ID_HELP}) {
        // A fresh flag for each id, so that a box seen for one command cannot vouch for the next.
        // OnCommand returns after the box is closed, so the flag can be read straight after it.
        bool seen = false;
        AcceptNextDialog("aboutBox", &seen);
        EXPECT_TRUE(frame.OnCommand(id));
        EXPECT_TRUE(seen) << id;
    }
    EXPECT_EQ(run.boxes.Count(), 0);
}

TEST(SailglanceAppTest, AProjectOnTheCommandLineADropAndTheRecentListEachOpenAndRelayTwice)
{
    testsupport::ScratchFolder folder;
    const std::string first = WriteProject(folder, "first.KLD");
    SailglanceRun run({first});
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.app.Document().GetNumSails(), 2);
    EXPECT_EQ(run.Frame().windowTitle().toStdString(), "first.KLD - VeltScope");
    run.WaitForBar(2);
    EXPECT_EQ(run.barHeard, 2) << "sent at once, then posted";

    // A drop of a lower-case project.
    const std::string dropped = folder / "dropped.kld";
    // A copy has the same contents as the first project, so the lower-case extension is the one
    // thing that differs.
    std::filesystem::copy_file(first, dropped);
    QMimeData mime;
    // The first URL is not a project, so the frame must look at the whole list and not just its
    // head.
    mime.setUrls({QUrl::fromLocalFile("/tmp/notes.txt"), QUrl::fromLocalFile(QString::fromStdString(dropped))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&run.Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "a project among the files is taken";
    QMimeData text;
    // Text that merely names a project carries no URLs, and OpenDropped turns it down.
    text.setText("boat.KLD");
    EXPECT_FALSE(run.Frame().OpenDropped(&text));
    // The start's two relays were drained by the wait above, so from here the count belongs to the
    // drop alone.
    run.barHeard = 0;
    EXPECT_TRUE(run.Frame().OpenDropped(&mime));
    EXPECT_EQ(run.Frame().windowTitle().toStdString(), "dropped.kld - VeltScope");
    run.WaitForBar(2);
    EXPECT_EQ(run.barHeard, 2);

    // Four more files: the profile keeps the newest four, newest first.
    std::vector<std::string> paths;
    for (const char* name : {"a.KLD", "b.KLD", "c.KLD", "d.KLD"}) {
        paths.push_back(folder / name);
        std::filesystem::copy_file(first, paths.back());
        ASSERT_TRUE(run.app.OpenDocumentFile(paths.back()));
    }
    // File1 is the newest: i = 0 compares it with paths[3], d.KLD, and i = 3 compares File4 with
    // paths[0], a.KLD. The first two projects have dropped off the list. File names alone are
    // compared, so the way the folder is written does not matter.
    for (int i = 0; i < 4; ++i) {
        const CString stored = run.app.GetProfileString("Recent File List", ("File" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(std::filesystem::path(stored.GetString()).filename(), std::filesystem::path(paths[3 - i]).filename())
            << i;
    }
    // Picking the third entry opens it and relays twice.
    run.WaitForBar(100);
    // Four opens relay about eight times, so the wait for 100 above runs its full second and
    // drains them. Zeroing the count earlier would let late relays into the next check.
    run.barHeard = 0;
    // The offset counts from 0: the list reads d, c, b, a, so + 2 picks b.KLD.
    EXPECT_TRUE(run.Frame().OnCommand(ID_FILE_MRU_FILE1 + 2));
    EXPECT_EQ(run.Frame().windowTitle().toStdString(), "b.KLD - VeltScope");
    run.WaitForBar(2);
    EXPECT_EQ(run.barHeard, 2);
    EXPECT_EQ(run.boxes.Count(), 0) << (run.boxes.Count() ? run.boxes.Last().text.GetString() : "");
}

TEST(SailglanceAppTest, AProjectThatCannotBeReadEndsTheStartWithTheFrameworksBox)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder / "cut.KLD";
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the start reads it.
    std::ofstream(path, std::ios::binary) << "not a project";
    SailglanceRun run({path});
    EXPECT_FALSE(run.Start());
    EXPECT_EQ(run.boxes.Count(), 1);
    SailglanceRun twoFiles({path, path});
    EXPECT_FALSE(twoFiles.Start());

    // The box names the file first, tells a folder from a file and a design document
    // from a project.
    const std::string designDocument = folder / "boat.qdoc";
    {
        // The archive is closed before its file, so that its buffered bytes are written out. The
        // block ends all three objects before the viewer is pointed at the document.
        CquorrbaseDoc doc;
        CFile file(designDocument.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
        file.Close();
    }
    std::filesystem::create_directory(folder / "folder.KLD");
    const struct {
        std::string path;
        // The whole text of the box. Joining the folder to "missing.KLD was not found." gives the
        // full path followed by the sentence.
        std::string box;
    } refused[] = {
        {folder / "missing.KLD", folder / "missing.KLD was not found."},
        {folder / "folder.KLD", folder / "folder.KLD is a folder, not a file."},
        {designDocument, designDocument + " is a design document (.qdoc), not a viewer project (.KLD)."},
    };
    for (const auto& r : refused) {
        // A new run for each case, hiding the outer one, so the single box counted belongs to this
        // path.
        SailglanceRun run({r.path});
        EXPECT_FALSE(run.Start());
        ASSERT_EQ(run.boxes.Count(), 1) << r.path;
        EXPECT_EQ(std::string(run.boxes.Last().text.GetString()), r.box);
    }
}

TEST(SailglanceAppTest, StartedUnderAGermanLocaleNumbersKeepThePoint)
{
    // snprintf takes its decimal mark from the C locale, so a German numeric locale would print
    // 1,5. The test sets no locale itself; it has to come from the environment the test is started
    // in.
    SailglanceRun run;
    ASSERT_TRUE(run.Start());
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

TEST(SailglanceAppTest, TheReferenceBoatShowsAndExportsThroughTheDialogs)
{
    if (!viewerqttest::ViewerApplicationWithGL())
        return;
    testsupport::ScratchFolder folder;
    const std::string project = WriteProject(folder, "boat.KLD", true);
    SailglanceRun run({project});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.Frame();
    // The size is fixed before the window is shown, as the picture is compared with a stored one.
    frame.resize(560, 420);
    viewerqttest::ShowExposed(frame);
    QV3DSGViewWidget& widget = *frame.ViewWidget();
    ASSERT_TRUE(widget.IsCreated());
    widget.repaint();
    ASSERT_FALSE(widget.Frame().isNull());
    // RGBA8888 fixes the byte order on every platform. The rows are then copied one by one, width
    // * 4 bytes each, so the images' line strides need not agree.
    const QImage rgba = widget.Frame().convertToFormat(QImage::Format_RGBA8888);
    platform::RgbaImage picture(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(picture.At(0, y), rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(picture, "viewer/sailglance-design-view.png"));

    // Export Image: the size dialog accepted as it stands, the save dialog scripted.
    platform::ScriptedFileDialogs dialogs;
    const std::string exported = folder / "boat";
    // The filter number counts from 1, so 2 is the PNG filter, while filters[2] below counts from
    // 0 and is the third, TIFF. The path has no extension, and the export has to add .png from the
    // filter, not the default JPG.
    dialogs.QueueChoice(exported.c_str(), 2);
    bool sizeDialog = false;
    AcceptNextDialog("imageSizeDialog", &sizeDialog);
    EXPECT_TRUE(frame.OnCommand(ID_FILE_EXPORT_IMAGE));
    EXPECT_TRUE(sizeDialog);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().defaultExtension, "JPG");
    EXPECT_FALSE(dialogs.Last().open);
    EXPECT_TRUE(dialogs.Last().flags & OFN_OVERWRITEPROMPT);
    ASSERT_EQ(dialogs.Last().filters.size(), 3u);
    EXPECT_EQ(dialogs.Last().filters[2].patterns, "*.tif");
    // Chosen in the PNG filter without an extension: the picture is a PNG of the view's size.
    platform::RgbaImage read;
    ASSERT_TRUE(platform::LoadImageFile((exported + ".png").c_str(), read));
    EXPECT_EQ(read.width, run.app.View().GetViewportWidth());
    EXPECT_TRUE(testsupport::PngCheckAccepts(exported + ".png"));

    // A cancelled size dialog asks for no file.
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            dialog->reject();
        }
    });
    frame.OnCommand(ID_FILE_EXPORT_IMAGE);
    // Still the one save dialog of the first export.
    EXPECT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(run.boxes.Count(), 0) << (run.boxes.Count() ? run.boxes.Last().text.GetString() : "");
}

TEST(SailglanceAppTest, TheExportedPictureOfTheReferenceProjectHoldsTheWholeBoat)
{
    if (!viewerqttest::ViewerApplicationWithGL())
        return;
    GlobalSettings& settings = *GetGlobalSettings();
    // The boat alone: the sea plane reaches the picture's edges by design.
    const bool seaPlane = settings.Get3DShowSeaPlane();
    // The settings are shared by the whole process, so the old value is kept and put back after
    // the export.
    settings.Set3DShowSeaPlane(false);
    testsupport::ScratchFolder folder;
    const std::string project = WriteProject(folder, "boat.KLD", true);
    const std::string path = folder / "viewer.png";
    {
        SailglanceRun run({"--export-image", path, project});
        ASSERT_TRUE(run.Start());
        EXPECT_EQ(run.app.RunExportImage(), 0);
    }
    settings.Set3DShowSeaPlane(seaPlane);
    platform::RgbaImage picture;
    ASSERT_TRUE(platform::LoadImageFile(path.c_str(), picture));
    ASSERT_GT(picture.width, 100);
    ASSERT_GT(picture.height, 100);
    float background[4];
    settings.Get3DBackgroundColour(background);
    // The box starts inside out, so the first boat pixel sets all four sides. If none is found,
    // right stays at -1, which the first check below catches.
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.At(x, y);
            bool boat = false;
            // A pixel counts as boat when one of its colour channels is more than 8 steps from the
            // background; alpha is ignored. A background of 0.5 rounds to 128, so 120 to 136 still
            // passes as background and 137 is boat.
            for (int c = 0; c < 3; ++c)
                boat = boat || std::abs(p[c] - static_cast<int>(std::lround(background[c] * 255.0f))) > 8;
            if (boat) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0) << "the masthead";
    EXPECT_LT(right, picture.width - 1);
    EXPECT_LT(bottom, picture.height - 1);
    // Both end rows belong to the boat, hence the + 1. In a picture 500 high, rows 100 to 399 make
    // 300, which just reaches the 60 percent.
    EXPECT_GE(bottom - top + 1, 0.6 * picture.height);
}
