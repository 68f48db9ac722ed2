// The binary object archive in which every design object, sail, rig and document is
// stored. Its bytes are the desktop framework's archive format, so files move both
// ways between this suite and programs that read or write that format.
#pragma once

#include "platform/CString.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Object.h"
#include "platform/Types.h"

#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

class CDocument;
class CTime;
class COleDateTime;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return (m_nMode & load) != 0; }
    bool IsStoring() const { return (m_nMode & load) == 0; }
    bool IsBufferEmpty() const { return IsStoring() ? m_pending == 0 : m_readCur == m_readEnd; }
    // The file under the archive, with everything written so far flushed to it.
    CFile* GetFile();
    // Bytes a loading archive can still deliver; readers check stored counts against it.
    ULONGLONG BytesLeft() const;

    CString GetFilePath() const { return m_strFileName; }
    void SetFilePath(const char* path) { m_strFileName = path; }

    UINT Read(void* lpBuf, UINT nMax);
    // Loading: the next n bytes where they lie, in the file's own memory or in the
    // read-ahead, valid until the archive is next read; endOfFile when fewer are left.
    const BYTE* ReadInPlace(size_t n);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();

    // Text lines: WriteString writes the bytes as given, ReadString reads up to and
    // drops a line end (LF or CR LF).
    void WriteString(const char* lpsz);
    bool ReadString(CString& rString);

    // Objects and class records.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    // The class record a class writes first in its own Serialize.
    void SerializeClass(const CRuntimeClass* pClassRef);
    // The schema of the object being read, once; later calls give (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }
    // Makes an object known to the archive without storing it (for back references).
    void MapObject(const CObject* pOb);

    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    // Fixed-width values, little-endian.
    CArchive& operator<<(BYTE v) { return writeRaw(v); }
    CArchive& operator<<(char v) { return writeRaw(v); }
    CArchive& operator<<(signed char v) { return writeRaw(v); }
    CArchive& operator<<(WORD v) { return writeRaw(v); }
    CArchive& operator<<(short v) { return writeRaw(v); }
    CArchive& operator<<(int v) { return writeRaw(v); }
    CArchive& operator<<(unsigned int v) { return writeRaw(v); }
    CArchive& operator<<(LONGLONG v) { return writeRaw(v); }
    CArchive& operator<<(ULONGLONG v) { return writeRaw(v); }
    CArchive& operator<<(float v) { return writeRaw(v); }
    CArchive& operator<<(double v) { return writeRaw(v); }
    CArchive& operator<<(bool v) { return writeRaw(static_cast<BYTE>(v ? 1 : 0)); }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const char* s);
    CArchive& operator<<(const CObject* pOb) { WriteObject(pOb); return *this; }
    CArchive& operator<<(const CTime& t);
    CArchive& operator<<(const COleDateTime& t);

    CArchive& operator>>(BYTE& v) { return readRaw(v); }
    CArchive& operator>>(char& v) { return readRaw(v); }
    CArchive& operator>>(signed char& v) { return readRaw(v); }
    CArchive& operator>>(WORD& v) { return readRaw(v); }
    CArchive& operator>>(short& v) { return readRaw(v); }
    CArchive& operator>>(int& v) { return readRaw(v); }
    CArchive& operator>>(unsigned int& v) { return readRaw(v); }
    CArchive& operator>>(LONGLONG& v) { return readRaw(v); }
    CArchive& operator>>(ULONGLONG& v) { return readRaw(v); }
    CArchive& operator>>(float& v) { return readRaw(v); }
    CArchive& operator>>(double& v) { return readRaw(v); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& pOb) { pOb = ReadObject(nullptr); return *this; }
    CArchive& operator>>(CTime& t);
    CArchive& operator>>(COleDateTime& t);

    // A 64-bit Linux long, a size_t or a wide character has no fixed width in the
    // stored format: convert to a fixed-width type first.
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator<<(wchar_t) = delete;
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;
    CArchive& operator>>(wchar_t&) = delete;

    CString m_strFileName;
    CDocument* m_pDocument = nullptr;

    // Tags of the class and object records.
    static constexpr WORD wNullTag = 0;
    static constexpr WORD wNewClassTag = 0xFFFF;
    static constexpr WORD wClassTag = 0x8000;
    static constexpr DWORD dwBigClassTag = 0x80000000u;
    static constexpr WORD wBigObjectTag = 0x7FFF;
    static constexpr DWORD nMaxMapCount = 0x3FFFFFFEu;
    // The deepest nesting of objects read inside one another's Serialize. A stored
    // design nests a handful of levels (document, sail, panel, patch); a deeper chain
    // is a damaged or hostile file, refused with badIndex ("Invalid file format")
    // before the reading recursion runs out of stack, sanitizers included.
    static constexpr int nMaxObjectDepth = 1000;

private:
    // Records store and load most of their values one number at a time: the common
    // case (room in the pending output, the bytes already read ahead) is taken here,
    // everything else, errors included, by writeBytes and readExact.
    template <class T>
    CArchive& writeRaw(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if ((m_nMode & load) == 0 && !m_closed && m_pending + sizeof v < m_nBufSize) {
            std::memcpy(m_buffer.data() + m_pending, &v, sizeof v);
            m_pending += sizeof v;
        } else {
            writeBytes(&v, sizeof v);
        }
        return *this;
    }
    template <class T>
    CArchive& readRaw(T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (static_cast<size_t>(m_readEnd - m_readCur) >= sizeof v) {
            std::memcpy(&v, m_readCur, sizeof v);
            m_readCur += sizeof v;
        } else {
            readExact(&v, sizeof v);
        }
        return *this;
    }
    void writeBytes(const void* p, size_t n);
    void readExact(void* p, size_t n); // throws endOfFile when short
    size_t fill(size_t wanted);
    void checkStoring() const;
    void checkLoading() const;
    void checkCount() const;
    [[noreturn]] void fail(int cause) const;

    struct LoadEntry {
        CRuntimeClass* cls = nullptr;
        CObject* obj = nullptr;
        bool isClass = false;
    };

    CFile* m_pFile;
    UINT m_nMode;
    size_t m_nBufSize;
    // Storing: at least m_nBufSize bytes, the first m_pending of them waiting for the
    // file. Loading: the read-ahead, when the file cannot lend its bytes in place.
    std::vector<BYTE> m_buffer;
    size_t m_pending = 0;
    // Loading: the bytes read ahead and not yet consumed, in m_buffer or, when m_lent,
    // in the file's own memory. Both stay null while storing.
    const BYTE* m_readCur = nullptr;
    const BYTE* m_readEnd = nullptr;
    bool m_lent = false;
    bool m_closed = false;
    int m_uncaughtAtOpen = 0;

    UINT m_nObjectSchema = static_cast<UINT>(-1);
    int m_nObjectDepth = 0; // objects being read inside one another now
    DWORD m_nMapCount = 1; // index 0 is the null reference
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray{LoadEntry{}};
    std::unordered_map<const CRuntimeClass*, UINT> m_schemaMap;
};

namespace platform {

// Reads an object of class T (or a class recorded as derived from it) and checks the
// C++ type as well, so a stored class whose recorded base does not match its C++
// base can never be handed out under the wrong type.
template <class T>
T* ReadTypedObject(CArchive& ar, const CRuntimeClass* pClass)
{
    CObject* pOb = ar.ReadObject(pClass);
    if (pOb == nullptr)
        return nullptr;
    T* typed = dynamic_cast<T*>(pOb);
    if (typed == nullptr)
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
    return typed;
}

// Writes the UTF-16 form the framework's wide strings use; readers convert it back.
void WriteWideString(CArchive& ar, const CString& text);

// The one check every loader makes on a stored count before it allocates: a negative
// count raises badIndex; a count whose elements (each at least minBytesEach bytes,
// followed by fixedBytesAfter more) cannot fit in what the archive still holds raises
// endOfFile. Nothing is read or allocated here.
void CheckStoredCount(const CArchive& ar, LONGLONG count, ULONGLONG minBytesEach,
                      ULONGLONG fixedBytesAfter = 0);

// Reads a 32-bit stored count and checks it as CheckStoredCount does.
int ReadStoredCount(CArchive& ar, ULONGLONG minBytesEach, ULONGLONG fixedBytesAfter = 0);

} // namespace platform
