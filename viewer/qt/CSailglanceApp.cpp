// The viewer's start-up, files and shut-down.
#include "viewer/qt/CSailglanceApp.h"

#include "analysis/core/LibQuorr.h"
#include "platform/HostMessages.h"
#include "viewer/core/SailglanceCommands.h"
#include "viewer/core/ViewerWindows.h"
#include "viewer/qt/CMainFrame.h"
#include "viewer/qt/QV3DSGViewWidget.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <thread>

CSailglanceApp::CSailglanceApp()
    : CWinApp("Sailglance"), m_recentFiles(sailglance::kRecentFileSection, sailglance::kRecentFileCount),
      m_windows(std::make_shared<ViewerWindows>())
{
}

CSailglanceApp::~CSailglanceApp()
{
    ExitInstance();
    CloseLibQuorr();
}

void CSailglanceApp::SetCommandLine(std::vector<std::string> arguments)
{
    m_arguments = std::move(arguments);
    m_openPath.clear();
    m_exportPath.clear();
    m_badCommandLine = false;
    if (!m_arguments.empty() && m_arguments[0] == "--export-image") {
        if (m_arguments.size() != 3) {
            m_badCommandLine = true;
            return;
        }
        m_exportPath = m_arguments[1];
        m_openPath = m_arguments[2];
        return;
    }
    if (m_arguments.size() > 1)
        m_badCommandLine = true;
    else if (!m_arguments.empty())
        m_openPath = m_arguments[0];
}

BOOL CSailglanceApp::InitInstance()
{
    // The common controls, OLE and GDI+ have nothing to start on this platform.
    SetRegistryKey(sailglance::kRegistryKey);
    m_recentFiles.ReadList(*this);

    m_view.SetDocument(&m_doc);
    CMainFrame::Application hooks;
    hooks.openFile = [this](const std::string& path) { return OpenDocumentFile(path); };
    hooks.newFile = [this] { NewDocument(); };
    hooks.saveFile = [this](const std::string& path) { return SaveDocument(path); };
    hooks.pathName = [this] { return std::string(m_doc.GetPathName().GetString()); };
    hooks.recentFiles = &m_recentFiles;
    m_frame = std::make_unique<CMainFrame>(m_view, m_windows, hooks);
    // The libraries' messages reach the frame's windows; the core library posts to
    // the application's main window.
    m_previousSink = platform::SetHostMessageSink(m_windows);
    m_pMainWnd = &m_frame->MainWnd();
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

bool CSailglanceApp::OpenDocumentFile(const std::string& path)
{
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

void CSailglanceApp::AddToRecentFiles(const std::string& path)
{
    m_recentFiles.Add(path);
    m_recentFiles.WriteList(*this);
    if (m_frame)
        m_frame->UpdateRecentFileMenu();
}

int CSailglanceApp::RunExportImage()
{
    if (!m_frame)
        return 1;
    QWindow* window = m_frame->windowHandle();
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
