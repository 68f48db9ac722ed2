// Binary files and growable memory files under the archives. A file opened to be
// created replaces its target only when it is closed after a complete write, so an
// interrupted save never leaves half a file in place of a good one; a FIFO or a
// device in its place is written as it stands on Close instead, and a symbolic link
// stays while what it points to is saved.
#pragma once

#include "platform/CString.h"
#include "platform/Exceptions.h"
#include "platform/Types.h"

#include <cstdio>
#include <vector>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* lpszFileName, UINT nOpenFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    // Commits a file being created: it takes the place of its target only now.
    virtual void Close();
    // Drops the file: a file being created leaves its target untouched.
    virtual void Abort();
    virtual bool IsOpen() const { return m_fp != nullptr; }
    // A file already held in memory lends the bytes from its position to its end, in
    // place, and moves its position to the end; the bytes stay valid until the file is
    // written, attached again or destroyed. Others say no and are read through a buffer.
    virtual bool LendRest(const BYTE*& bytes, size_t& count);

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    void SetFilePath(const char* lpszNewName) { m_strFileName = lpszNewName; }

protected:
    CString m_strFileName;

private:
    void discardTemp();
    void resetTarget();
    std::FILE* m_fp = nullptr;
    CString m_tempName; // where a created file is written until Close
    CString m_target;   // what a created file replaces or, when in place, is written to on Close
    bool m_inPlace = false; // a FIFO or a device: the file is held in memory until Close
    int m_uncaughtAtOpen = 0;
};

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Reads (and may grow) a copy of the given bytes.
    CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    CMemFile(const CMemFile&) = delete;
    CMemFile& operator=(const CMemFile&) = delete;
    ~CMemFile() override;

    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_size; }
    ULONGLONG GetPosition() const override { return m_pos; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }
    bool LendRest(const BYTE*& bytes, size_t& count) override;

    void Attach(const BYTE* lpBuffer, UINT nBufferSize);
    // Hands the bytes over (malloc'd, the caller frees) and empties the file.
    BYTE* Detach();

    // A copy of the file's bytes.
    std::vector<BYTE> Bytes() const { return std::vector<BYTE>(m_buffer, m_buffer + m_size); }

private:
    // Room for at least bytes; throws std::bad_alloc when memory runs out.
    void Reserve(size_t bytes);

    // Grown with realloc: a large buffer then moves by remapping its pages rather than by
    // copying them into fresh ones, which a virtual machine makes pay page by page.
    BYTE* m_buffer = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_pos = 0;
};
