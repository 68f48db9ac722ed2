// The viewer's start-up, files and shut-down.
#include "viewer/qt/CSailglanceApp.h"

#include "analysis/core/LibQuorr.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/HostMessages.h"
#include "platform/MessageSink.h"
#include "viewer/core/SailglanceCommands.h"
#include "viewer/core/ViewerWindows.h"
#include "viewer/qt/CMainFrame.h"
#include "viewer/qt/QV3DSGViewWidget.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstring>
#include <thread>

// The recent list is given its profile section and size here, but its entries are read only in
// InitInstance, once the registry key is set.
CSailglanceApp::CSailglanceApp()
    : CWinApp("Sailglance"), m_recentFiles(sailglance::kRecentFileSection, sailglance::kRecentFileCount),
      m_windows(std::make_shared<ViewerWindows>())
{
}

// Shuts down in a fixed order: the frame is destroyed and the earlier message sink is back before
// the library closes, and the document and view, being members, go after both. If ExitInstance has
// already run, the call here returns at once.
CSailglanceApp::~CSailglanceApp()
{
    ExitInstance();
    CloseLibQuorr();
}

// Help and version win wherever they stand, so they are looked for before any check that could
// reject the line. A Bad result may still carry paths already filled in; SetCommandLine drops
// them.
CSailglanceApp::CommandLine CSailglanceApp::ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    auto bad = [&line](std::string error) {
        line.action = CommandLine::Action::Bad;
        line.error = std::move(error);
        return line;
    };
    for (const std::string& a : arguments) {
        if (a == "--help" || a == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (a == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
    }
    if (!arguments.empty() && arguments[0] == "--export-image") {
        if (arguments.size() < 3)
            return bad("--export-image needs the picture to write and the project to draw");
        if (arguments.size() > 3)
            return bad("--export-image takes one picture and one project; \"" + arguments[3] + "\" is one too many");
        line.exportPath = arguments[1];
        line.openPath = arguments[2];
    } else if (!arguments.empty()) {
        line.openPath = arguments[0];
    }
    // Runs after the paths are taken, so an option in a path's place is caught too:
    // "--export-image -x p.KLD" stores "-x" as the picture, then fails here. A lone "-" counts as
    // a path.
    for (const std::string& a : arguments)
        if (a != "--export-image" && a.size() > 1 && a[0] == '-')
            return bad("unknown option " + a);
    if (line.exportPath.empty() && arguments.size() > 1)
        return bad("one project at a time: \"" + arguments[1] + "\" is one too many");
    return line;
}

const char* CSailglanceApp::Usage()
{
    return "usage:\n"
           "  Sailglance [PROJECT.KLD]                            shows a project (an empty one without)\n"
           "  Sailglance --export-image PICTURE.png PROJECT.KLD   draws the project once into the picture\n"
           "  Sailglance --help | --version\n";
}

std::string CSailglanceApp::Version() { return std::string("Sailglance, ") + sailglance::kAboutVersion; }

// Has to come before InitInstance, which reads the results. Anything but Run counts as bad here,
// so help and version also make InitInstance return FALSE and leave both paths empty.
void CSailglanceApp::SetCommandLine(std::vector<std::string> arguments)
{
    m_arguments = std::move(arguments);
    const CommandLine line = ParseCommandLine(m_arguments);
    m_badCommandLine = line.action != CommandLine::Action::Run;
    m_openPath = m_badCommandLine ? std::string() : line.openPath;
    m_exportPath = m_badCommandLine ? std::string() : line.exportPath;
}

BOOL CSailglanceApp::InitInstance()
{
    // The common controls, OLE and GDI+ have nothing to start on this platform.
    SetRegistryKey(sailglance::kRegistryKey);
    m_recentFiles.ReadList(*this);

    // The view gets its document before the frame is built around the view.
    m_view.SetDocument(&m_doc);
    CMainFrame::Application hooks;
    // The hooks capture this application, and m_frame stays null until the frame's constructor has
    // returned; the file methods test it for that reason.
    hooks.openFile = [this](const std::string& path) { return OpenDocumentFile(path); };
    hooks.newFile = [this] { NewDocument(); };
    hooks.saveFile = [this](const std::string& path) { return SaveDocument(path); };
    hooks.pathName = [this] { return std::string(m_doc.GetPathName().GetString()); };
    hooks.recentFiles = &m_recentFiles;
    m_frame = std::make_unique<CMainFrame>(m_view, m_windows, hooks);
    // The libraries' messages reach the frame's windows; the core library posts to
    // the application's main window.
    m_previousSink = platform::SetHostMessageSink(m_windows);
    // This points into the frame, so ExitInstance clears it before destroying the frame.
    m_pMainWnd = &m_frame->MainWnd();
    // Set before the steps that can return FALSE, so that a failed start is still undone by
    // ExitInstance.
    m_started = true;

    InitLibQuorr();

    if (m_badCommandLine)
        return FALSE;
    if (!m_openPath.empty()) {
        if (!OpenDocumentFile(m_openPath))
            return FALSE;
    } else {
        NewDocument();
    }
    m_frame->show();
    return TRUE;
}

// Undoes InitInstance, once: m_started makes a second call, such as the destructor's, do nothing.
int CSailglanceApp::ExitInstance()
{
    if (!m_started)
        return 0;
    m_started = false;
    // Nothing queued may reach windows that are about to go.
    platform::DiscardPostedMessages();
    platform::SetHostMessageSink(m_previousSink);
    m_previousSink.reset();
    m_pMainWnd = nullptr;
    m_frame.reset();
    return 0;
}

namespace {

// Whether the file is an archive of the suite's design document, which the viewer
// does not show; anything that cannot be told is left to the document to read.
bool IsDesignDocument(const std::string& path)
{
    try {
        // The file and archive are locals, gone before the document opens the same path itself.
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        const CRuntimeClass* c = ar.ReadClass();
        return c != nullptr && c->m_lpszClassName != nullptr && std::strcmp(c->m_lpszClassName, "CquorrbaseDoc") == 0;
    } catch (...) {
        return false;
    }
}

} // namespace

// The design document test comes first, so the current document is untouched when such a file is
// refused. The recent list, title and view change only after a successful read.
bool CSailglanceApp::OpenDocumentFile(const std::string& path)
{
    if (IsDesignDocument(path)) {
        AfxMessageBox((path + " is a design document (.qdoc), not a viewer project (.KLD).").c_str(),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    if (!m_doc.OnOpenDocument(path.c_str()))
        return false;
    AddToRecentFiles(path);
    if (m_frame) {
        m_frame->UpdateTitle();
        m_frame->ViewWidget()->update();
    }
    return true;
}

void CSailglanceApp::NewDocument()
{
    m_doc.OnNewDocument();
    if (m_frame) {
        m_frame->UpdateTitle();
        m_frame->ViewWidget()->update();
    }
}

bool CSailglanceApp::SaveDocument(const std::string& path)
{
    if (!m_doc.OnSaveDocument(path.c_str()))
        return false;
    AddToRecentFiles(path);
    if (m_frame)
        m_frame->UpdateTitle();
    return true;
}

// The list is written out at each change, not at shut-down, and the menu is then rebuilt from it.
void CSailglanceApp::AddToRecentFiles(const std::string& path)
{
    m_recentFiles.Add(path);
    m_recentFiles.WriteList(*this);
    if (m_frame)
        m_frame->UpdateRecentFileMenu();
}

// Needs a successful InitInstance, which creates and shows the frame. Returns 0 when the picture
// was written and 1 otherwise.
int CSailglanceApp::RunExportImage()
{
    if (!m_frame)
        return 1;
    QWindow* window = m_frame->windowHandle();
    // Waits up to 200 rounds of 10 ms, about two seconds plus event handling, for the window to be
    // exposed. The handle is fetched again each round because it can be null until the native
    // window exists. When the wait runs out, the export is tried all the same.
    for (int i = 0; i < 200 && !(window && window->isExposed()); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        window = m_frame->windowHandle();
    }
    QApplication::processEvents();
    // The first frame brings the scene up; the export renders it again in tiles.
    m_frame->ViewWidget()->repaint();
    return m_view.ExportImage(m_exportPath.c_str(), 1.0) ? 0 : 1;
}
