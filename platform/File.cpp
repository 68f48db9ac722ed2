// Binary file access with commit-on-close for created files.
#include "platform/File.h"

#include "platform/SaveTarget.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reduces a system error to the cause that picks the message; codes not listed become
// genericException. Callers keep the errno beside the cause, which lets GetErrorMessage tell a
// folder (EISDIR) from a plain denied access.
int causeFromErrno(int e)
{
    switch (e) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return CFileException::accessDenied;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case ENOSPC: return CFileException::diskFull;
    default: return CFileException::genericException;
    }
}
} // namespace

CFile::CFile(const char* lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile()
{
    if (!m_fp)
        return;
    // A file still open when an exception unwinds past it was not fully written.
    if (std::uncaught_exceptions() > m_uncaughtAtOpen)
        Abort();
    else {
        // An exception leaving a destructor would end the program, so a failed commit goes
        // unreported here. Code that must know whether its save succeeded calls Close itself.
        try {
            Close();
        } catch (...) {
        }
    }
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reusing an open object commits the earlier file first, and that Close may throw.
    if (m_fp)
        Close();
    m_strFileName = lpszFileName ? lpszFileName : "";
    resetTarget();
    // The low two bits are the access. Create, write and exclusive make 0x1011, which gives 1,
    // modeWrite.
    const UINT access = nOpenFlags & 0x3;
    const bool create = (nOpenFlags & modeCreate) != 0;
    const bool keep = (nOpenFlags & modeNoTruncate) != 0;

    // Only a created file that drops its old contents goes through a replacement; with
    // modeNoTruncate the existing file is opened and changed directly.
    const bool saves = access != modeRead && create && !keep;
    const std::string target = m_strFileName.str();
    // Cleared so that an error left by some earlier call is not reported as the cause of this one.
    errno = 0;
    if (saves) {
        // Written beside the target and renamed over it on Close; or, for a FIFO or a
        // device, held in memory and written to it as it stands on Close.
        platform::SaveTarget saved;
        if (platform::ResolveSaveTarget(target.c_str(), saved)) {
            std::string temp;
            const int fd = saved.inPlace ? platform::CreateStaging() : platform::CreateReplacement(saved.path, temp);
            if (fd >= 0) {
                // Recorded before fdopen, so that discardTemp can remove the temporary file if
                // that fails.
                m_target = saved.path.c_str();
                m_tempName = temp.c_str();
                m_inPlace = saved.inPlace;
                m_fp = ::fdopen(fd, access == modeWrite ? "wb" : "w+b");
                if (!m_fp) {
                    // Closing and removing the file can overwrite errno, so the reason for the
                    // failure is kept across them.
                    const int error = errno;
                    ::close(fd);
                    discardTemp();
                    errno = error;
                }
            }
        }
    } else {
        if (access != modeRead && create) {
            // Made when missing, and never waiting for a reader on a FIFO.
            const int probe = platform::OpenWithoutWaiting(target.c_str(), O_WRONLY | O_APPEND | O_CREAT);
            if (probe >= 0)
                ::close(probe);
        }
        // "r+b" keeps the contents and needs the file to exist, which is why a missing one is made
        // above.
        m_fp = std::fopen(target.c_str(), access == modeRead ? "rb" : "r+b");
    }
    // A folder opens for reading here and fails only at the first read, as a hardware
    // error: it is refused at once, as the desktop platform refuses it.
    struct stat info {};
    if (m_fp && ::fstat(fileno(m_fp), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(m_fp);
        m_fp = nullptr;
        errno = EISDIR;
    }
    if (!m_fp) {
        int e = errno;
        if (pError) {
            pError->m_cause = causeFromErrno(e);
            pError->m_lOsError = e;
            pError->m_strFileName = m_strFileName;
        }
        resetTarget();
        return FALSE;
    }
    // The destructor compares with this count. A file opened while one exception is already
    // unwinding stores 1 and is still committed at 1; only a further exception, making 2, aborts
    // it.
    m_uncaughtAtOpen = std::uncaught_exceptions();
    return TRUE;
}

bool CFile::LendRest(const BYTE*&, size_t&) { return false; }

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_fp)
        throw CFileException(CFileException::invalidFile, 0, m_strFileName);
    if (nCount == 0)
        return 0;
    size_t n = std::fread(lpBuf, 1, nCount, m_fp);
    // A short count alone means the end of the file and is returned as it is; only a stream error
    // throws.
    if (n < nCount && std::ferror(m_fp))
        throw CFileException(CFileException::hardIO, errno, m_strFileName);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (!m_fp)
        throw CFileException(CFileException::invalidFile, 0, m_strFileName);
    if (nCount == 0)
        return;
    // The stream buffers what it is given, so a full disk may show only at Flush or Close.
    if (std::fwrite(lpBuf, 1, nCount, m_fp) != nCount)
        throw CFileException(causeFromErrno(errno), errno, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (!m_fp)
        throw CFileException(CFileException::invalidFile, 0, m_strFileName);
    int whence = nFrom == begin ? SEEK_SET : (nFrom == current ? SEEK_CUR : SEEK_END);
    if (fseeko(m_fp, static_cast<off_t>(lOff), whence) != 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(ftello(m_fp));
}

ULONGLONG CFile::GetLength() const
{
    if (!m_fp)
        return 0;
    // Measured by going to the end and back, so the position is kept. Seeking writes out buffered
    // bytes first, so they are counted too.
    off_t here = ftello(m_fp);
    fseeko(m_fp, 0, SEEK_END);
    off_t len = ftello(m_fp);
    fseeko(m_fp, here, SEEK_SET);
    return len < 0 ? 0 : static_cast<ULONGLONG>(len);
}

ULONGLONG CFile::GetPosition() const
{
    if (!m_fp)
        return 0;
    off_t p = ftello(m_fp);
    return p < 0 ? 0 : static_cast<ULONGLONG>(p);
}

void CFile::Flush()
{
    if (m_fp && std::fflush(m_fp) != 0)
        throw CFileException(causeFromErrno(errno), errno, m_strFileName);
}

void CFile::Close()
{
    if (!m_fp)
        return;
    bool ok = std::fflush(m_fp) == 0;
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (!m_tempName.IsEmpty())
        ok = ok && ::fsync(fileno(m_fp)) == 0;
    else if (m_inPlace)
        ok = ok && platform::WriteStagedInPlace(fileno(m_fp), m_target.str());
    int e = errno;
    // fclose stands first so that the stream is closed even when an earlier step failed.
    ok = (std::fclose(m_fp) == 0) && ok;
    // Cleared before anything below can throw, so the destructor does not close the stream again.
    m_fp = nullptr;
    if (m_tempName.IsEmpty()) {
        resetTarget();
        if (!ok)
            throw CFileException(causeFromErrno(e), e, m_strFileName);
        return;
    }
    // The rename puts the finished file in the target's place in one step. If it fails, the
    // temporary file is removed and the old target remains.
    if (!ok || std::rename(m_tempName, m_target) != 0) {
        e = errno;
        discardTemp();
        throw CFileException(causeFromErrno(e), e, m_strFileName);
    }
    resetTarget();
}

// A file being created loses its staged bytes. One opened directly keeps what was already written,
// since fclose flushes it.
void CFile::Abort()
{
    if (m_fp) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
    discardTemp();
}

void CFile::discardTemp()
{
    if (!m_tempName.IsEmpty())
        std::remove(m_tempName);
    resetTarget();
}

void CFile::resetTarget()
{
    m_tempName.Empty();
    m_target.Empty();
    m_inPlace = false;
}

CString CFile::GetFileName() const
{
    const std::string& p = m_strFileName.str();
    // Either slash separates, so "a\b/c.txt" gives "c.txt"; a path with neither is returned whole.
    size_t slash = p.find_last_of("/\\");
    return CString(slash == std::string::npos ? p : p.substr(slash + 1));
}

CMemFile::CMemFile(UINT) {}

CMemFile::CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT)
{
    Attach(lpBuffer, nBufferSize);
}

CMemFile::~CMemFile() { std::free(m_buffer); }

void CMemFile::Reserve(size_t bytes)
{
    if (bytes <= m_capacity)
        return;
    // At least doubles, so many small writes cause few reallocations: from a capacity of 1000, a
    // need for 1001 gives 2000 and a need for 5000 gives 5000.
    const size_t grown = std::max(bytes, 2 * m_capacity);
    // Held apart until checked: when realloc fails the old block is still valid and still owned by
    // m_buffer.
    auto* buffer = static_cast<BYTE*>(std::realloc(m_buffer, grown));
    if (buffer == nullptr)
        throw std::bad_alloc();
    m_buffer = buffer;
    m_capacity = grown;
}

void CMemFile::Attach(const BYTE* lpBuffer, UINT nBufferSize)
{
    // Emptied first, so a Reserve that throws leaves an empty file and not the old contents.
    m_size = 0;
    m_pos = 0;
    Reserve(nBufferSize);
    if (nBufferSize > 0)
        std::memcpy(m_buffer, lpBuffer, nBufferSize);
    m_size = nBufferSize;
}

bool CMemFile::LendRest(const BYTE*& bytes, size_t& count)
{
    // With 10 bytes and the position at 4, lends 6 and moves to 10. A position of 15, past the
    // end, lends none and stays.
    const size_t from = std::min(m_pos, m_size);
    bytes = m_buffer + from;
    count = m_size - from;
    m_pos = std::max(m_pos, m_size);
    return true;
}

BYTE* CMemFile::Detach()
{
    // A file that never had a buffer hands over a one-byte block, so that empty contents do not
    // look like null. Take the length before this call, which resets it to zero.
    BYTE* out = m_buffer != nullptr ? m_buffer : static_cast<BYTE*>(std::malloc(1));
    m_buffer = nullptr;
    m_size = m_capacity = m_pos = 0;
    return out;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Also covers a position that Seek has put past the end, where the subtraction below would
    // wrap.
    if (m_pos >= m_size)
        return 0;
    size_t n = std::min<size_t>(nCount, m_size - m_pos);
    std::memcpy(lpBuf, m_buffer + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // With 4 bytes held and the position at 6, writing 2 gives an end of 8 and zeros in bytes 4
    // and 5. A write inside the contents overwrites and leaves the size alone.
    const size_t end = m_pos + nCount;
    Reserve(end);
    // A write past the end, after a seek there, leaves zeros in the gap.
    if (m_pos > m_size)
        std::memset(m_buffer + m_size, 0, m_pos - m_size);
    std::memcpy(m_buffer + m_pos, lpBuf, nCount);
    m_size = std::max(m_size, end);
    m_pos = end;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Any origin other than begin or current counts from the end. A position past the end is
    // allowed and does not grow the file until something is written there.
    LONGLONG base = nFrom == begin ? 0 : (nFrom == current ? static_cast<LONGLONG>(m_pos) : static_cast<LONGLONG>(m_size));
    LONGLONG p = base + lOff;
    if (p < 0)
        throw CFileException(CFileException::badSeek, 0, m_strFileName);
    m_pos = static_cast<size_t>(p);
    return m_pos;
}
