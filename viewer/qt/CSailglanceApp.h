// The viewer's application object: its start-up in the framework's order (the
// profile with four recent files, the document, the main frame and the design view,
// the analysis library, the command line, the window shown), the files it opens from
// the command line, the recent list, the Open dialog and drops, and its shut-down.
#pragma once

#include "platform/Profile.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/core/QV3DSailglanceView.h"
#include "viewer/core/RecentFileList.h"

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class ViewerWindows;
namespace platform {
class HostMessageSink;
}

class CSailglanceApp : public CWinApp {
public:
    CSailglanceApp();
    // Closes the analysis library, once, at the very end.
    ~CSailglanceApp() override;

    // What a command line asks for; a bad one carries what is wrong with it.
    struct CommandLine {
        enum class Action { Run, Help, Version, Bad };
        Action action = Action::Run;
        std::string openPath;
        std::string exportPath;
        std::string error;
    };
    // The program's arguments without its name: none, a project file,
    // "--export-image <picture> <project file>" (open, one frame, export at scale 1),
    // "--help" or "--version".
    static CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
    // The usage lines "--help" prints.
    static const char* Usage();
    // The version line "--version" prints.
    static std::string Version();

    void SetCommandLine(std::vector<std::string> arguments);
    // FALSE ends the program: a file named on the command line that cannot be read
    // (the framework's box reports it), or a malformed command line.
    BOOL InitInstance() override;
    int ExitInstance() override;

    // The document replaced by the file's; on success the file heads the recent list.
    bool OpenDocumentFile(const std::string& path);
    void NewDocument();
    bool SaveDocument(const std::string& path);
    // For --export-image: the first frame, then the picture; the program's exit code.
    int RunExportImage();
    bool IsExportImageRun() const { return !m_exportPath.empty(); }

    CSailglanceDoc& Document() { return m_doc; }
    QV3DSailglanceView& View() { return m_view; }
    CMainFrame* Frame() const { return m_frame.get(); }
    RecentFileList& RecentFiles() { return m_recentFiles; }
    ViewerWindows& Windows() { return *m_windows; }

private:
    void AddToRecentFiles(const std::string& path);

    std::vector<std::string> m_arguments;
    std::string m_openPath;
    std::string m_exportPath;
    bool m_badCommandLine = false;
    RecentFileList m_recentFiles;
    CSailglanceDoc m_doc;
    QV3DSailglanceView m_view;
    std::shared_ptr<ViewerWindows> m_windows;
    std::shared_ptr<platform::HostMessageSink> m_previousSink;
    std::unique_ptr<CMainFrame> m_frame;
    bool m_started = false;
};
