// The main window built from the command table, its commands and its messages.
#include "viewer/qt/CMainFrame.h"

#include "platform/FileDialog.h"
#include "sail/CBasicSail.h"
#include "viewer/core/QV3DSailglanceView.h"
#include "viewer/core/RecentFileList.h"
#include "viewer/core/SailglanceCommands.h"
#include "viewer/qt/CSave3DImageDiag.h"
#include "viewer/qt/QSailChoiceBar.h"
#include "viewer/qt/QV3DSGViewWidget.h"
#include "viewer/qt/SailglanceArtwork.h"
#include "viewer/core/ViewerPrinting.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace sailglance;

namespace {

// Posted to the frame to drain the libraries' message queue on the loop's thread.
const QEvent::Type kDispatchEvent = static_cast<QEvent::Type>(QEvent::User + 101);

// Project files in either spelling of the extension.
bool IsProjectFile(const QString& path) { return path.endsWith(".KLD", Qt::CaseInsensitive); }

// Gives the first local project file among the dropped links. An empty string means none, which
// dragEnterEvent, dropEvent and OpenDropped all test for.
QString ProjectFileOf(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && IsProjectFile(url.toLocalFile()))
            return url.toLocalFile();
    return {};
}

// Relies on the mouse mode ids being consecutive: a command numbered between the two ends would
// count as a mouse mode.
bool IsMouseModeCommand(unsigned id) { return id >= ID_MOUSE_ROTATE_CMD && id <= ID_MOUSE_PAN_CMD; }

bool IsRecentFileCommand(unsigned id) { return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4; }

// The help commands show the About box: no help file ships.
bool IsHelpCommand(unsigned id)
{
    return id == ID_HELP_FINDER || id == ID_HELP || id == ID_CONTEXT_HELP || id == ID_DEFAULT_HELP;
}

} // namespace

// The order of the steps matters. The frame's handle comes first because the view and the bar are
// added below it, and the view widget comes before the sail bar, whose callback repaints it. The
// menu state and the title are brought up to date once everything they read exists.
CMainFrame::CMainFrame(QV3DSailglanceView& view, std::shared_ptr<ViewerWindows> windows, Application application)
    : m_view(view), m_windows(std::move(windows)), m_app(std::move(application))
{
    setObjectName("mainFrame");
    setWindowIcon(sailglanceart::ProgramIcon());
    // The frame relays "design changed"; the bar (filled by the sail choice) and the
    // view hear it with every window below the frame.
    m_mainWnd.m_hWnd = m_windows->Add(nullptr, [this](const platform::HostMessage& m) -> LRESULT {
        if (m.message != WM_DESIGN_CHANGED)
            return 0;
        // m_barHandle is read when a message arrives, not when this handler is made, so it can be
        // assigned further down.
        return m_windows->RelayDesignChanged(m_mainWnd.m_hWnd, m_barHandle, m.wParam, m.lParam);
    });
    // Waking only posts an event. The queue is drained later in event(), on the thread of the
    // window's loop, and not inside the call that queued the message.
    m_windows->SetWake([this] { QCoreApplication::postEvent(this, new QEvent(kDispatchEvent)); });

    m_viewWidget = new QV3DSGViewWidget(m_view, this);
    setCentralWidget(m_viewWidget);
    // Being below the frame, this handle is reached by the relay. update() only schedules a
    // repaint, so several messages in a row can end in one drawing.
    m_viewHandle = m_windows->Add(m_mainWnd.m_hWnd, [this](const platform::HostMessage& m) -> LRESULT {
        if (m.message == WM_DESIGN_CHANGED)
            m_viewWidget->update();
        return 0;
    });

    // The actions must exist before the menus and the toolbar, which look them up by id and would
    // get null.
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();

    m_dialogBar = new QDockWidget(this);
    m_dialogBar->setObjectName("dialogBar");
    m_dialogBar->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar hides it, so the dock looks like a fixed bar.
    m_dialogBar->setTitleBarWidget(new QWidget(m_dialogBar));
    // The document is asked for at each call instead of being kept, so the bar follows the view
    // when its document changes.
    m_sailBar = new QSailChoiceBar([this] { return m_view.GetDocument(); }, [this] { m_viewWidget->update(); },
                                   m_dialogBar);
    m_dialogBar->setWidget(m_sailBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_dialogBar);
    m_barHandle = m_windows->Add(m_mainWnd.m_hWnd, [this](const platform::HostMessage& m) -> LRESULT {
        if (m.message != WM_DESIGN_CHANGED)
            return 0;
        m_sailBar->OnDesignChanged();
        return 1;
    });

    setAcceptDrops(true);
    UpdateRecentFileMenu();
    UpdateCommandUI();
    UpdateTitle();
    resize(1000, 700);
}

// The window table is shared and may outlive the frame, while the wake function and the handlers
// hold this. Clearing the first and removing the frame's handle, which takes the view's and the
// bar's with it, leaves no call into a destroyed frame.
CMainFrame::~CMainFrame()
{
    m_windows->SetWake({});
    m_windows->Remove(m_mainWnd.m_hWnd);
}

// Makes one action per command id, shared by menu, toolbar and keys, so that its state and
// shortcuts are set in one place. The passes run menus, toolbar, accelerators: a command in a menu
// has the menu's text, and others fall back to their tool tip.
void CMainFrame::BuildActions()
{
    auto make = [this](unsigned id) -> QAction* {
        // An id met again returns the action already made, so it is connected once and one click
        // runs the command once.
        auto it = m_actions.find(id);
        if (it != m_actions.end())
            return it->second;
        auto* action = new QAction(this);
        action->setObjectName(QString::number(id));
        action->setStatusTip(QString::fromStdString(StatusPrompt(id)));
        action->setToolTip(QString::fromStdString(ToolTip(id)));
        action->setIcon(sailglanceart::ToolbarIcon(id));
        // These are the commands whose check mark UpdateCommandUI sets, so a new checkable command
        // needs an entry in both places.
        const bool checkable = QV3DSailglanceView::IsLayerCommand(id) || IsMouseModeCommand(id) ||
                               id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR;
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // Keys reach the frame's actions wherever the focus is in the window.
        addAction(action);
        m_actions[id] = action;
        return action;
    };
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items)
            if (item.kind == MenuItem::Command)
                make(item.id)->setText(item.text);
    // 0 stands for a separator. Ids that already have an action are skipped so that their menu
    // text is kept.
    for (unsigned id : Toolbar())
        if (id != 0 && !m_actions.count(id))
            make(id)->setText(QString::fromStdString(ToolTip(id)));
    // Keys are gathered by command first because setShortcuts replaces the whole list: set one at
    // a time, the second key of a command would drop the first.
    std::map<unsigned, QList<QKeySequence>> keys;
    for (const Accelerator& a : Accelerators()) {
        // Qt's own names for the two editing keys.
        QString key = QString::fromLatin1(a.key);
        key.replace("Insert", "Ins").replace("Delete", "Del");
        keys[a.id].append(QKeySequence(key, QKeySequence::PortableText));
    }
    for (auto& [id, sequences] : keys) {
        // A command that has only a key gets its action here, and its text is still empty at this
        // point.
        QAction* action = make(id);
        if (action->text().isEmpty())
            action->setText(QString::fromStdString(ToolTip(id)));
        action->setShortcuts(sequences);
    }
}

void CMainFrame::BuildMenus()
{
    for (const Menu& menu : MainMenu()) {
        QMenu* qmenu = menuBar()->addMenu(menu.title);
        // The states are refreshed each time a menu opens, since the view may have changed without
        // a command of the frame.
        connect(qmenu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
        for (const MenuItem& item : menu.items) {
            switch (item.kind) {
            case MenuItem::Separator:
                qmenu->addSeparator();
                break;
            case MenuItem::RecentFiles:
                // The placeholder stays in the menu for good, hidden or shown, because
                // UpdateRecentFileMenu inserts the file entries in front of it.
                m_fileMenu = qmenu;
                m_recentPlaceholder = qmenu->addAction(item.text);
                m_recentPlaceholder->setEnabled(false);
                break;
            case MenuItem::Command:
                qmenu->addAction(Action(item.id));
                break;
            }
        }
    }
}

void CMainFrame::BuildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("toolBar");
    m_toolBar->setIconSize(QSize(kToolbarButtonSize, kToolbarButtonSize));
    m_toolBar->setMovable(false);
    for (unsigned id : Toolbar()) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(Action(id));
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::BuildStatusBar()
{
    m_message = new QLabel(QString::fromLatin1(LoadString(57345)), this);
    m_message->setObjectName("messagePane");
    // The stretch of 1 gives this label the free width, which keeps the lock panes at the right
    // edge.
    statusBar()->addWidget(m_message, 1);
    // The lock panes show their indicator; Qt tells nothing of the lock states.
    for (unsigned id : {59137u, 59138u, 59139u}) {
        auto* pane = new QLabel(QString::fromLatin1(LoadString(id)), this);
        pane->setObjectName(QString::fromLatin1(LoadString(id)));
        pane->setEnabled(false);
        statusBar()->addPermanentWidget(pane);
    }
    // A status tip shown stays until the pointer leaves; then the idle prompt returns.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
        m_message->setVisible(text.isEmpty());
    });
}

QAction* CMainFrame::Action(unsigned id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Used both to grey the actions and to refuse in OnCommand, so a disabled command does not run
// when it is called directly either.
bool CMainFrame::IsCommandEnabled(unsigned id) const
{
    if (IsDisabledCommand(id) || id == ID_FILE_PRINT_SETUP)
        return false;
    return true;
}

// Reads every state afresh from the view and the bars, and keeps none here. setChecked does not
// emit triggered, so this cannot run a command.
void CMainFrame::UpdateCommandUI()
{
    for (auto& [id, action] : m_actions) {
        action->setEnabled(IsCommandEnabled(id));
        if (QV3DSailglanceView::IsLayerCommand(id))
            action->setChecked(m_view.IsLayerChecked(id));
        else if (IsMouseModeCommand(id))
            action->setChecked(m_view.IsCommandChecked(id));
        else if (id == ID_VIEW_TOOLBAR)
            action->setChecked(m_toolBar && m_toolBar->isVisibleTo(this));
        else if (id == ID_VIEW_STATUS_BAR)
            action->setChecked(statusBar()->isVisibleTo(this));
    }
}

// Sorts the id by group first (layers, mouse modes, recent files, help) and leaves the single
// commands to the switch. True means that the command was recognised, not that it succeeded: a
// cancelled dialog also gives true.
bool CMainFrame::OnCommand(unsigned id)
{
    if (!IsCommandEnabled(id))
        return false;
    bool handled = true;
    if (QV3DSailglanceView::IsLayerCommand(id)) {
        m_view.OnLayerCommand(id);
    } else if (IsMouseModeCommand(id) || id == ID_VIEW_RESET_CMD) {
        m_view.OnCommand(id);
        m_viewWidget->update();
    } else if (IsRecentFileCommand(id)) {
        // The first recent file id gives index 0, the third index 2. With two entries in the list,
        // index 2 is refused.
        const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
        RecentFileList* recent = m_app.recentFiles;
        if (!recent || index >= static_cast<int>(recent->Entries().size()))
            return false;
        // A copy of the path, so that it stays valid if the list changes while the file is being
        // opened.
        const std::string path = recent->Entries()[static_cast<std::size_t>(index)];
        if (m_app.openFile && !m_app.openFile(path)) {
            // A file that cannot be opened leaves the list, as it always did.
            recent->Remove(index);
            UpdateRecentFileMenu();
        }
    } else if (IsHelpCommand(id) || id == ID_APP_ABOUT) {
        ShowAbout();
    } else {
        switch (id) {
        case ID_FILE_NEW:
            if (m_app.newFile)
                m_app.newFile();
            break;
        case ID_FILE_OPEN:
            Open();
            break;
        case ID_FILE_SAVE:
            // An untitled document has an empty path and goes to SaveAs to get a name.
            if (m_app.pathName && !m_app.pathName().empty() && m_app.saveFile)
                m_app.saveFile(m_app.pathName());
            else
                SaveAs();
            break;
        case ID_FILE_SAVE_AS:
            SaveAs();
            break;
        case ID_FILE_EXPORT_IMAGE:
            ExportImage();
            break;
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_DIRECT:
            Print();
            break;
        case ID_APP_EXIT:
            close();
            break;
        case ID_VIEW_TOOLBAR:
            // isVisibleTo is the counterpart of the test in UpdateCommandUI, so the switch and the
            // check mark agree.
            m_toolBar->setVisible(!m_toolBar->isVisibleTo(this));
            break;
        case ID_VIEW_STATUS_BAR:
            statusBar()->setVisible(!statusBar()->isVisibleTo(this));
            break;
        default:
            handled = false;
        }
    }
    // Qt flips a checkable action by itself on a click. This sets the mark back to what the view
    // or the bar really says, for example when the mouse mode already in use is chosen again.
    UpdateCommandUI();
    return handled;
}

void CMainFrame::Open()
{
    CFileDialog dialog(TRUE, "KLD", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       (std::string(kFileFilter) + "|*.KLD;*.kld||").c_str(), &m_mainWnd);
    if (dialog.DoModal() == IDOK && m_app.openFile)
        m_app.openFile(dialog.GetPathName().GetString());
}

void CMainFrame::SaveAs()
{
    // Unlike Open, this asks before an existing file is replaced. Cancelling leaves without
    // saving.
    CFileDialog dialog(FALSE, "KLD", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       (std::string(kFileFilter) + "|*.KLD;*.kld||").c_str(), &m_mainWnd);
    if (dialog.DoModal() == IDOK && m_app.saveFile)
        m_app.saveFile(dialog.GetPathName().GetString());
}

void CMainFrame::ExportImage()
{
    CSave3DImageDiag size(this);
    size.setObjectName("imageSizeDialog");
    // The base is the view's present size, so scale 1 exports what the view shows: 1000 x 700 at
    // scale 2 asks for 2000 x 1400.
    size.SetBaseSize(m_view.GetViewportWidth(), m_view.GetViewportHeight());
    if (size.exec() != QDialog::Accepted || size.IsCancelled())
        return;
    CFileDialog save(FALSE, QV3DSailglanceView::kExportExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     QV3DSailglanceView::kExportFilter, &m_mainWnd);
    if (save.DoModal() != IDOK)
        return;
    // Only the scale is passed on. The width and height in the dialog are ways of setting it.
    m_view.ExportImage(save.GetPathName().GetString(), size.GetScale());
}

// Printing here means writing a PDF file, so the user picks a file and not a printer. The page
// takes the view's picture at scale 1, whatever size was last chosen for an export.
void CMainFrame::Print()
{
    CFileDialog save(FALSE, "pdf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PDF Document (*.pdf)|*.pdf||",
                     &m_mainWnd);
    if (save.DoModal() == IDOK)
        viewerprinting::PrintView(m_view, save.GetPathName().GetString());
}

void CMainFrame::ShowAbout()
{
    // The dialog is on the stack and owns its widgets and layouts, which go with it once exec()
    // returns.
    QDialog about(this);
    about.setObjectName("aboutBox");
    about.setWindowTitle(kAboutTitle);
    auto* layout = new QHBoxLayout(&about);
    auto* picture = new QLabel(&about);
    picture->setPixmap(sailglanceart::AboutPicture());
    layout->addWidget(picture);
    auto* right = new QVBoxLayout;
    auto* version = new QLabel(kAboutVersion, &about);
    version->setObjectName("version");
    version->setAlignment(Qt::AlignCenter);
    right->addStretch();
    right->addWidget(version);
    right->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    right->addWidget(buttons);
    // The inner layout was made without a parent and gets its owner here.
    layout->addLayout(right);
    about.exec();
}

// Throws away the old entries and builds new ones from the list, so it must be called after each
// change of the list.
void CMainFrame::UpdateRecentFileMenu()
{
    if (!m_fileMenu || !m_recentPlaceholder)
        return;
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        // Deleted later and not at once, because this can run from the triggered signal of one of
        // these very actions, when a recent file fails to open and is taken off the list.
        action->deleteLater();
    }
    m_recentActions.clear();
    RecentFileList* recent = m_app.recentFiles;
    const int count = recent ? static_cast<int>(recent->Entries().size()) : 0;
    // The greyed placeholder stands while the list is empty.
    m_recentPlaceholder->setVisible(count == 0);
    for (int i = 0; i < count; ++i) {
        // Entry i gets the i-th id from the first. IsRecentFileCommand knows four of them, so the
        // list must not hold more than four.
        const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
        auto* action = new QAction(QString::fromStdString(recent->MenuText(i)), m_fileMenu);
        action->setObjectName(QString::number(id));
        action->setStatusTip(QString::fromStdString(StatusPrompt(id)));
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // Each entry goes directly before the placeholder and so after the one inserted before it,
        // which keeps the order of the list.
        m_fileMenu->insertAction(m_recentPlaceholder, action);
        m_recentActions.push_back(action);
    }
}

void CMainFrame::UpdateTitle()
{
    // A path such as boats/demo.KLD shows as demo.KLD in front of the program's own string.
    const std::string path = m_app.pathName ? m_app.pathName() : std::string();
    const QString name = path.empty() ? QString("Untitled") : QFileInfo(QString::fromStdString(path)).fileName();
    setWindowTitle(name + " - " + QString::fromStdString(DocumentString(0)));
}

// Qt delivers a drop only where the drag was accepted, so other data is turned away here already.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!ProjectFileOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (ProjectFileOf(event->mimeData()).isEmpty())
        return;
    event->acceptProposedAction();
    OpenDropped(event->mimeData());
}

bool CMainFrame::OpenDropped(const QMimeData* mime)
{
    const QString path = ProjectFileOf(mime);
    // Evaluated from left to right: an empty path or an unset openFile gives false without a call.
    return !path.isEmpty() && m_app.openFile && m_app.openFile(path.toStdString());
}

bool CMainFrame::event(QEvent* event)
{
    // The event posted by the wake function ends here, and the queued messages go on to their
    // windows' handlers. Everything else must reach QMainWindow, which also calls the drag and
    // drop methods above.
    if (event->type() == kDispatchEvent) {
        platform::DispatchPostedMessages();
        return true;
    }
    return QMainWindow::event(event);
}
