// Where a save lands: replaced files, in-place targets and the links in front of them.
#include "platform/SaveTarget.h"

#include "platform/SystemReason.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the
// program; while held back, the write fails with EPIPE instead and the save reports it.
class SigPipeHeld {
public:
    SigPipeHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
        sigset_t pending;
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
    ~SigPipeHeld()
    {
        const int error = errno; // the save's reason, not this clean-up's
        // The signal our own write raised is taken here, so it is never delivered later.
        if (m_raised && !m_wasPending) {
            const timespec now{0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
        errno = error;
    }
    SigPipeHeld(const SigPipeHeld&) = delete;
    SigPipeHeld& operator=(const SigPipeHeld&) = delete;
    void Raised() { m_raised = true; }

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending = false;
    bool m_raised = false;
};

bool isInPlaceKind(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

} // namespace

bool ResolveSaveTarget(const char* path, SaveTarget& target)
{
    if (!path || !*path) {
        errno = ENOENT;
        return false;
    }
    target.path = path;
    target.inPlace = false;
    struct stat st;
    if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        // Through every link of a chain; a dangling link resolves to nothing and is
        // replaced itself, as a save to a free name creates its file.
        if (char* real = ::realpath(path, nullptr)) {
            target.path = real;
            std::free(real);
        }
    }
    if (::stat(target.path.c_str(), &st) != 0)
        return true; // a free name: the save creates it
    if (S_ISSOCK(st.st_mode)) {
        errno = ENXIO;
        return false;
    }
    if (!isInPlaceKind(st.st_mode))
        return true;
    // Refused now rather than at the end of the save, as a folder without room for the
    // replacement refuses a replaced file at once.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    target.inPlace = true;
    return true;
}

int CreateReplacement(const std::string& target, std::string& temp)
{
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        // 0666 lets the umask decide, as for a file made by fopen.
        fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        temp.clear();
        return -1;
    }
    struct stat st;
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777); // a replaced file keeps its permissions
    return fd;
}

int CreateStaging() { return ::memfd_create("quorr-save", MFD_CLOEXEC); }

int OpenWithoutWaiting(const char* path, int flags, mode_t mode)
{
    // Without O_NONBLOCK, opening a FIFO for writing waits for a reader, for ever if none comes.
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

// Opens an in-place target as it stands and lets send write to it; false with errno.
template <class Send>
bool writeInPlace(const std::string& target, Send send)
{
    SigPipeHeld held;
    const int fd = OpenWithoutWaiting(target.c_str(), O_WRONLY);
    if (fd < 0)
        return false;
    bool ok = send(fd);
    int error = errno;
    if (!ok && error == EPIPE)
        held.Raised();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    errno = error;
    return ok;
}

} // namespace

bool WriteStagedInPlace(int stagingFd, const std::string& target)
{
    return writeInPlace(target, [stagingFd](int fd) {
        char buf[65536];
        off_t at = 0;
        for (;;) {
            const ssize_t n = ::pread(stagingFd, buf, sizeof buf, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n == 0;
            if (!WriteAll(fd, buf, static_cast<size_t>(n)))
                return false;
            at += n;
        }
    });
}

void DropReplacement(int fd, const std::string& temp)
{
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = error;
}

bool PutReplacement(int fd, const std::string& temp, const std::string& target)
{
    // On disk before the rename, so the target is the old file or the whole new one.
    bool ok = ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        ::unlink(temp.c_str());
    errno = error;
    return ok;
}

std::string SaveFailureReason(const std::string& path, int error)
{
    // What the path is decides what the system's words mean: ENXIO is the reader a FIFO
    // lacks, or the file a socket cannot be.
    struct stat st;
    const bool known = ::stat(path.c_str(), &st) == 0;
    const char* words = nullptr;
    if (known && S_ISFIFO(st.st_mode))
        words = error == ENXIO ? "no program is reading it"
                : error == EPIPE ? "the program reading it stopped before the end"
                                 : nullptr;
    else if (known && S_ISSOCK(st.st_mode) && error == ENXIO)
        words = "it is a socket, which takes no file";
    const std::string reason = SystemReason(error);
    return words ? ": " + std::string(words) + reason : reason;
}

std::string SaveFailureWords(const std::string& path, int error)
{
    const std::string said = SaveFailureReason(path, error);
    return said.rfind(": ", 0) == 0 ? said.substr(2) : std::string(std::strerror(error));
}

bool SaveWholeFile(const char* path, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    SaveTarget target;
    if (!ResolveSaveTarget(path, target))
        return false;
    if (target.inPlace)
        return writeInPlace(target.path, [&](int fd) { return WriteAll(fd, bytes, size); });
    std::string temp;
    const int fd = CreateReplacement(target.path, temp);
    if (fd < 0)
        return false;
    if (!WriteAll(fd, bytes, size)) {
        DropReplacement(fd, temp);
        return false;
    }
    return PutReplacement(fd, temp, target.path);
}

} // namespace platform
