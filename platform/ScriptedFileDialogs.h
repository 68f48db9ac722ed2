// Test double of the file dialog sink: while it lives, every file dialog of the
// process is recorded here instead of reaching the host, and answered from a
// script (then cancelled). Safe to use from worker threads.
//
//     platform::ScriptedFileDialogs dialogs;
//     dialogs.QueueChoice("/tmp/scene.png");
//     view.OnSaveDiag(2.0);
//     ASSERT_EQ(dialogs.Count(), 1);
//     EXPECT_EQ(dialogs.Last().defaultExtension, "JPG");
#pragma once

#include "platform/FileDialog.h"

#include <memory>
#include <vector>

namespace platform {

class ScriptedFileDialogs {
public:
    // Installs itself; the destructor puts back the sink that was installed before.
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next dialog is answered with OK and the path (chosen in the filter given,
    // counted from 1; 0 says nothing of the filter).
    void QueueChoice(const CString& path, DWORD filterIndex = 0);
    // The next dialog is cancelled.
    void QueueCancel();

    // The dialogs shown so far, oldest first.
    std::vector<FileDialogRequest> Requests() const;
    int Count() const;
    // The most recent dialog; an empty request when none was shown.
    FileDialogRequest Last() const;

private:
    class Script;
    std::shared_ptr<Script> m_script;
    std::shared_ptr<FileDialogSink> m_previous;
};

} // namespace platform
