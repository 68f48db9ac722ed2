// The writers' file-creation box.
#include "exchange/WriterFileError.h"

#include "platform/CString.h"
#include "platform/MessageSink.h"
#include "platform/SaveTarget.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace exchange {

namespace {
constexpr std::size_t kSystemTextLimit = 200;
}

void ShowCreateFileError(const char* path, int errorNumber)
{
    // A FIFO no program reads is said in a user's words beside the system's.
    std::string systemText = path ? platform::SaveFailureWords(path, errorNumber) : std::strerror(errorNumber);
    if (systemText.size() > kSystemTextLimit)
        systemText.resize(kSystemTextLimit);
    CString text;
    text.Format("Error: %s ; creating file %s", systemText.c_str(), path ? path : "");
    MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR);
}

bool OpenWriterFile(platform::TextFileWriter& file, const char* path)
{
    errno = 0;
    if (file.Open(path))
        return true;
    const int errorNumber = errno != 0 ? errno : ENOENT;
    ShowCreateFileError(path, errorNumber);
    return false;
}

bool CommitWriterFile(platform::TextFileWriter& file, const char* path)
{
    if (!file.IsOpen())
        return true;
    const bool written = file.Good();
    errno = 0;
    if (file.Commit() && written)
        return true;
    // A failed write leaves no errno of its own by now; the disk is the likely cause.
    ShowCreateFileError(path, errno != 0 && written ? errno : EIO);
    return false;
}

} // namespace exchange
