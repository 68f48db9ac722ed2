// Scripted file dialog sink for tests.
#include "platform/ScriptedFileDialogs.h"

#include <deque>
#include <mutex>

namespace platform {

// Stands in for the file dialog: the shared Script stores each request and hands out queued
// answers in the order they were queued. The outer class installs it, fills the queue and reads
// the record back. One mutex in the Script guards both lists, so a test may queue and read while
// other threads show dialogs.
class ScriptedFileDialogs::Script : public FileDialogSink {
public:
    FileDialogAnswer Show(const FileDialogRequest& request) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back(request);
        // The request is already recorded by now, so a dialog with no queued answer still counts.
        if (answers.empty())
            return FileDialogAnswer();
        const FileDialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    mutable std::mutex mutex;
    std::vector<FileDialogRequest> requests;
    std::deque<FileDialogAnswer> answers;
};

ScriptedFileDialogs::ScriptedFileDialogs()
    : m_script(std::make_shared<Script>()), m_previous(SetFileDialogSink(m_script))
{
}

// Nested instances have to end in reverse order, or a sink already replaced would be put back.
ScriptedFileDialogs::~ScriptedFileDialogs() { SetFileDialogSink(std::move(m_previous)); }

void ScriptedFileDialogs::QueueChoice(const CString& path, DWORD filterIndex)
{
    std::lock_guard<std::mutex> lock(m_script->mutex);
    m_script->answers.push_back(FileDialogAnswer{true, path, filterIndex});
}

void ScriptedFileDialogs::QueueCancel()
{
    std::lock_guard<std::mutex> lock(m_script->mutex);
    m_script->answers.push_back(FileDialogAnswer());
}

std::vector<FileDialogRequest> ScriptedFileDialogs::Requests() const
{
    std::lock_guard<std::mutex> lock(m_script->mutex);
    return m_script->requests;
}

int ScriptedFileDialogs::Count() const
{
    std::lock_guard<std::mutex> lock(m_script->mutex);
    return static_cast<int>(m_script->requests.size());
}

FileDialogRequest ScriptedFileDialogs::Last() const
{
    std::lock_guard<std::mutex> lock(m_script->mutex);
    return m_script->requests.empty() ? FileDialogRequest() : m_script->requests.back();
}

} // namespace platform
