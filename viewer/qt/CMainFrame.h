// The viewer's main window: the menu, the toolbar of 17 x 17 icons, the accelerators
// and the status bar with its lock panes, all from the command table; the design view
// in the middle and the sail bar's dock at the left; files dropped on it are opened;
// and it relays "design changed" to the bar and to every window below it.
#pragma once

#include "platform/Window.h"
#include "viewer/core/ViewerWindows.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QMimeData;
class QSailChoiceBar;
class QToolBar;
class QV3DSGViewWidget;
class QV3DSailglanceView;
class RecentFileList;

class CMainFrame : public QMainWindow {
public:
    // What the frame asks of the application object.
    struct Application {
        std::function<bool(const std::string&)> openFile;
        std::function<void()> newFile;
        std::function<bool(const std::string&)> saveFile;
        // The document's path, empty while untitled.
        std::function<std::string()> pathName;
        RecentFileList* recentFiles = nullptr;
    };

    // The view is not owned. The frame's windows take their handles from windows.
    CMainFrame(QV3DSailglanceView& view, std::shared_ptr<ViewerWindows> windows, Application application);
    ~CMainFrame() override;

    // One command, as its menu item, button or key would run it; false when nothing
    // handles it or it is disabled.
    bool OnCommand(unsigned id);
    // The enabled and checked states of every command.
    void UpdateCommandUI();
    QAction* Action(unsigned id) const;
    bool IsCommandEnabled(unsigned id) const;

    CWnd& MainWnd() { return m_mainWnd; }
    HWND DialogBarHandle() const { return m_barHandle; }
    HWND ViewHandle() const { return m_viewHandle; }
    ViewerWindows& Windows() { return *m_windows; }
    QV3DSGViewWidget* ViewWidget() const { return m_viewWidget; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QDockWidget* DialogBar() const { return m_dialogBar; }
    QSailChoiceBar* SailBar() const { return m_sailBar; }
    // The recent files' menu items, rebuilt from the list.
    void UpdateRecentFileMenu();
    void UpdateTitle();
    // The About box, built anew each time; a test may close it by its object name
    // "aboutBox".
    void ShowAbout();
    // Export Image: the size dialog, the save dialog, then the export.
    void ExportImage();
    // What a drop of the data does: the first project file among its local files is
    // opened; false when it holds none or the file cannot be opened.
    bool OpenDropped(const QMimeData* mime);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void Open();
    void SaveAs();
    void Print();

    QV3DSailglanceView& m_view;
    std::shared_ptr<ViewerWindows> m_windows;
    Application m_app;
    std::map<unsigned, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
    QToolBar* m_toolBar = nullptr;
    QDockWidget* m_dialogBar = nullptr;
    QSailChoiceBar* m_sailBar = nullptr;
    QV3DSGViewWidget* m_viewWidget = nullptr;
    QLabel* m_message = nullptr;
    CWnd m_mainWnd;
    HWND m_barHandle = nullptr;
    HWND m_viewHandle = nullptr;
};
