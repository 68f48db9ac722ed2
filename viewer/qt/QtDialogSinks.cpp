// Qt's boxes and file dialogs for the libraries' requests.
#include "viewer/qt/QtDialogSinks.h"

#include "platform/FileDialog.h"
#include "platform/MessageSink.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// Runs the call on the user-interface thread and waits for it there.
template <typename Result>
Result OnUiThread(const std::function<Result()>& call)
{
    // A blocking queued call to one's own thread would deadlock, so the user-interface thread
    // calls directly. Without an application object there is no event loop to queue to, and the
    // call runs in place.
    if (!qApp || QThread::currentThread() == qApp->thread())
        return call();
    Result result{};
    // Blocking keeps this stack frame alive until the call has finished, which is what makes
    // capturing result and call, and the sinks' request, by reference valid.
    QMetaObject::invokeMethod(qApp, [&] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
}

class QtMessageSink : public platform::MessageSink {
public:
    int Show(const platform::MessageBoxRequest& request) override
    {
        return OnUiThread<int>([&request] {
            const QString text = QString::fromLocal8Bit(request.text.GetString());
            const QString caption = QString::fromLocal8Bit(request.caption.GetString());
            // The request type packs the button set into its low four bits and the icon into the
            // next four: 0x34 is MB_YESNO (4) with MB_ICONWARNING (0x30). A button set not tested
            // below keeps the single OK.
            const UINT buttons = request.type & 0x0Fu;
            QMessageBox::StandardButtons qbuttons = QMessageBox::Ok;
            if (buttons == MB_OKCANCEL)
                qbuttons = QMessageBox::Ok | QMessageBox::Cancel;
            else if (buttons == MB_YESNO)
                qbuttons = QMessageBox::Yes | QMessageBox::No;
            else if (buttons == MB_YESNOCANCEL)
                qbuttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            const UINT icon = request.type & 0xF0u;
            QMessageBox::Icon qicon = icon == MB_ICONERROR         ? QMessageBox::Critical
                                      : icon == MB_ICONWARNING     ? QMessageBox::Warning
                                      : icon == MB_ICONQUESTION    ? QMessageBox::Question
                                      : icon == MB_ICONINFORMATION ? QMessageBox::Information
                                                                   : QMessageBox::NoIcon;
            QMessageBox box(qicon, caption, text, qbuttons, QApplication::activeWindow());
            // Closing the box or pressing Escape counts as its escape button: Cancel where there
            // is one, No for a Yes/No box, and OK when it stands alone.
            switch (box.exec()) {
            case QMessageBox::Cancel:
                return IDCANCEL;
            case QMessageBox::Yes:
                return IDYES;
            case QMessageBox::No:
                return IDNO;
            default:
                return IDOK;
            }
        });
    }
    void Beep(UINT) override { QApplication::beep(); }
};

class QtFileDialogSink : public platform::FileDialogSink {
public:
    platform::FileDialogAnswer Show(const platform::FileDialogRequest& request) override
    {
        // The dialog is built, run and read entirely inside the call, because widgets may only be
        // used on the user-interface thread.
        return OnUiThread<platform::FileDialogAnswer>([&request] {
            QFileDialog dialog(QApplication::activeWindow(), QString::fromLocal8Bit(request.title.GetString()),
                               QString::fromLocal8Bit(request.initialFolder.GetString()));
            dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            // Qt appends this suffix only to a name typed without one.
            if (!request.defaultExtension.IsEmpty())
                dialog.setDefaultSuffix(QString::fromLocal8Bit(request.defaultExtension.GetString()).toLower());
            // Qt asks before overwriting by default, whereas the request has to ask for it with a
            // flag, so the option is turned off when the flag is missing.
            if (!request.open && !(request.flags & OFN_OVERWRITEPROMPT))
                dialog.setOption(QFileDialog::DontConfirmOverwrite);
            QStringList filters;
            for (const platform::FileDialogFilter& f : request.filters) {
                QString patterns = QString::fromLocal8Bit(f.patterns.GetString());
                // Requests separate patterns with semicolons, Qt with spaces.
                patterns.replace(';', ' ');
                // "Text files" with "*.txt;*.csv" becomes "Text files (*.txt *.csv)". A
                // description that already holds a parenthesis is used as it stands, and its own
                // text then supplies the patterns.
                QString description = QString::fromLocal8Bit(f.description.GetString());
                // Qt reads the patterns from the parentheses of the text.
                filters << (description.contains('(') ? description : description + " (" + patterns + ")");
            }
            dialog.setNameFilters(filters);
            // filterIndex counts from 1. Zero or a number past the end leaves Qt's own
            // preselection, the first filter.
            if (request.filterIndex >= 1 && static_cast<int>(request.filterIndex) <= filters.size())
                dialog.selectNameFilter(filters[static_cast<int>(request.filterIndex) - 1]);
            if (!request.fileName.IsEmpty())
                dialog.selectFile(QString::fromLocal8Bit(request.fileName.GetString()));
            platform::FileDialogAnswer answer;
            // Cancelling returns the answer as constructed, without ok being set.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return answer;
            answer.ok = true;
            answer.path = dialog.selectedFiles().first().toLocal8Bit().constData();
            // Back to counting from 1; a filter not found in the list gives -1 + 1 = 0.
            answer.filterIndex = static_cast<DWORD>(filters.indexOf(dialog.selectedNameFilter()) + 1);
            return answer;
        });
    }
};

} // namespace

namespace viewerqt {

void InstallDialogSinks()
{
    // Ownership passes to the platform layer through the shared pointers. No reference is kept
    // here, so removal works by setting null.
    platform::SetMessageSink(std::make_shared<QtMessageSink>());
    platform::SetFileDialogSink(std::make_shared<QtFileDialogSink>());
}

void RemoveDialogSinks()
{
    platform::SetMessageSink(nullptr);
    platform::SetFileDialogSink(nullptr);
}

} // namespace viewerqt
