// Sailglance: opens and saves a boat's project file and shows it in a turnable 3D view
// that exports pictures of any size up to 4500 pixels a side.
#include "analysis/aero/LibQuorr.h"
#include "platform/HostMessages.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "sail/CBasicSail.h"
#include "settings/LibQuorrbase.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/core/QV3DSGView.h"
#include "viewer/qt/CSave3DImageDiag.h"
#include "viewer/qt/QV3DSGViewWidget.h"
#include "viewer/qt/QtStartup.h"

#include <GL/gl.h>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QStatusBar>

#include <memory>

namespace {

// Boxes of the libraries shown as Qt message boxes on the user-interface thread.
class QtMessageSink : public platform::MessageSink {
public:
    int Show(const platform::MessageBoxRequest& request) override
    {
        const QString text = QString::fromLocal8Bit(request.text.GetString());
        const QString caption = QString::fromLocal8Bit(request.caption.GetString());
        QMetaObject::invokeMethod(qApp, [text, caption] { QMessageBox::warning(nullptr, caption, text); },
                                  Qt::QueuedConnection);
        return platform::DefaultButton(request.type);
    }
};

// Until the design view draws the boat, the view shows the settings' background.
class BackgroundView : public QV3DSGView {
public:
    void RenderScene(QV3DCADCamera& camera, bool) override
    {
        glViewport(0, 0, camera.m_width, camera.m_height);
        glClearColor(camera.m_background[0], camera.m_background[1], camera.m_background[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

class SailglanceWindow : public QMainWindow, public platform::HostMessageSink {
public:
    SailglanceWindow() : m_viewWidget(new QV3DSGViewWidget(m_view, this))
    {
        m_mainWnd.m_hWnd = platform::NewWindowHandle();
        setCentralWidget(m_viewWidget);
        QMenu* file = menuBar()->addMenu("&File");
        file->addAction("&Open...", QKeySequence::Open, this, [this] { Open(); });
        file->addAction("Save &As...", QKeySequence::SaveAs, this, [this] { SaveAs(); });
        file->addAction("&Export Image...", this, [this] { ExportImage(); });
        file->addSeparator();
        file->addAction("E&xit", QKeySequence::Quit, this, [this] { close(); });
        QMenu* view = menuBar()->addMenu("&View");
        auto* modes = new QActionGroup(this);
        const struct {
            const char* label;
            unsigned id;
        } commands[] = {{"&Rotate", ID_MOUSE_ROTATE}, {"&Pan", ID_MOUSE_PAN}, {"&Zoom", ID_MOUSE_ZOOM}};
        for (const auto& c : commands) {
            QAction* action = view->addAction(c.label, this, [this, id = c.id] { m_view.OnCommand(id); });
            action->setCheckable(true);
            action->setChecked(m_view.IsCommandChecked(c.id));
            modes->addAction(action);
        }
        view->addSeparator();
        view->addAction("Re&set View", this, [this] {
            m_view.OnCommand(ID_VIEW_RESET);
        });
        resize(1000, 700);
    }

    CWnd& MainWnd() { return m_mainWnd; }
    bool ViewCreated() const { return m_viewWidget->IsCreated(); }

    bool Open(const QString& given = QString())
    {
        const QString path =
            given.isEmpty() ? QFileDialog::getOpenFileName(this, "Open", QString(), "Project files (*.KLD *.kld)") : given;
        if (path.isEmpty())
            return false;
        if (!m_doc.OnOpenDocument(path.toLocal8Bit().constData())) {
            m_viewWidget->update();
            return false;
        }
        setWindowTitle(QFileInfo(path).fileName() + " - Sailglance");
        return true;
    }

    LRESULT OnSend(const platform::HostMessage& message) override
    {
        OnPosted(message);
        return 0;
    }
    void OnPosted(const platform::HostMessage& message) override
    {
        if (message.message == WM_DESIGN_CHANGED) {
            statusBar()->showMessage(QString("%1 sails, %2 analysis sets")
                                         .arg(m_doc.GetNumSails())
                                         .arg(m_doc.GetNumAnalyses()));
            m_viewWidget->update();
        }
    }
    void OnMessageQueued() override
    {
        QMetaObject::invokeMethod(this, [] { platform::DispatchPostedMessages(); }, Qt::QueuedConnection);
    }

private:
    void SaveAs()
    {
        const QString path = QFileDialog::getSaveFileName(this, "Save As", QString(), "Project files (*.KLD)");
        if (!path.isEmpty())
            m_doc.OnSaveDocument(path.toLocal8Bit().constData());
    }

    void ExportImage()
    {
        CSave3DImageDiag dialog(this);
        dialog.SetBaseSize(m_view.GetViewportWidth(), m_view.GetViewportHeight());
        if (dialog.exec() != QDialog::Accepted || dialog.IsCancelled())
            return;
        const QString path =
            QFileDialog::getSaveFileName(this, "Export Image", QString(), "Pictures (*.png *.jpg *.jpeg *.tif *.tiff)");
        if (!path.isEmpty())
            m_view.ExportImage(path.toLocal8Bit().constData(), dialog.GetScale());
    }

    CSailglanceDoc m_doc;
    BackgroundView m_view;
    QV3DSGViewWidget* m_viewWidget;
    CWnd m_mainWnd;
};

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QApplication> application = viewerqt::StartApplication(argc, argv);
    CWinApp app("Sailglance");
    InitLibQuorrbase();
    InitLibQuorr();
    platform::SetMessageSink(std::make_shared<QtMessageSink>());

    auto window = std::make_shared<SailglanceWindow>();
    app.m_pMainWnd = &window->MainWnd();
    platform::SetHostMessageSink(window);
    window->show();
    if (!window->ViewCreated()) {
        QMessageBox::critical(nullptr, "Sailglance", "No OpenGL context could be made for the 3D view.");
        return 1;
    }
    if (argc > 1)
        window->Open(QString::fromLocal8Bit(argv[1]));
    const int result = application->exec();
    platform::SetHostMessageSink(nullptr);
    app.m_pMainWnd = nullptr;
    return result;
}
