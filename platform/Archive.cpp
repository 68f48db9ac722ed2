// The archive's byte layout: fixed-width little-endian values, length-prefixed
// strings, and class and object records that refer back by index. Reading checks
// every tag, index and length against what the bytes can hold.
#include "platform/Archive.h"

#include "platform/ArchiveTakeBack.h"
#include "platform/Time.h"

#include <algorithm>
#include <cstring>
#include <exception>

// Moves values, strings and object graphs between memory and a file through one buffer. Writing
// gathers bytes as pending output until Flush hands them on; reading consumes a window that fill
// renews, lying either in the buffer or in memory the file lends. Classes and objects share one
// numbering, and a repeated one is stored as its number only, so loading must register entries at
// exactly the points where storing did. Errors leave as exceptions from fail. Close writes out
// what is pending, whereas Abort drops it.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(nBufSize < 128 ? 128 : static_cast<size_t>(nBufSize)),
      m_uncaughtAtOpen(std::uncaught_exceptions())
{
    if (pFile)
        m_strFileName = pFile->GetFilePath();
    // Only storing needs the buffer up front; when loading, fill sizes it as bytes are asked for.
    if (IsStoring())
        m_buffer.resize(m_nBufSize);
}

CArchive::~CArchive()
{
    // While unwinding, what was buffered is part of a failed write, and what a reading
    // changed outside its objects belongs to a refused read: drop both.
    const bool unwinding = std::uncaught_exceptions() > m_uncaughtAtOpen;
    platform::detail::EndReading(this, !unwinding);
    if (m_closed || !m_pFile)
        return;
    if (unwinding || (m_nMode & bNoFlushOnDelete))
        Abort();
    else {
        // An exception must not leave a destructor, so a failed last write goes unreported here. A
        // caller that has to know about it calls Close itself.
        try {
            Close();
        } catch (...) {
        }
    }
}

// Does not return. Callers go on after it without a return of their own, relying on the throw to
// stop them.
void CArchive::fail(int cause) const { throw CArchiveException(cause, m_strFileName); }

void CArchive::checkStoring() const
{
    if (!IsStoring())
        fail(CArchiveException::readOnly);
}

void CArchive::checkLoading() const
{
    if (!IsLoading())
        fail(CArchiveException::writeOnly);
}

// Pending output is flushed first so that the file's position matches what has been written. When
// loading, the file may already stand beyond the archive's own place, because of the read-ahead.
CFile* CArchive::GetFile()
{
    if (IsStoring() && !m_closed)
        Flush();
    return m_pFile;
}

// Unread bytes in the window count along with those the file still has: 150 in the window,
// position 600 and length 1000 give 550. The length checks on strings and stored counts rest on
// this figure.
ULONGLONG CArchive::BytesLeft() const
{
    if (!IsLoading() || !m_pFile)
        return 0;
    ULONGLONG buffered = static_cast<ULONGLONG>(m_readEnd - m_readCur);
    ULONGLONG len = m_pFile->GetLength();
    ULONGLONG pos = m_pFile->GetPosition();
    return buffered + (len > pos ? len - pos : 0);
}

// The pending count is cleared only after Write has returned, so a write that throws leaves the
// bytes pending.
void CArchive::Flush()
{
    if (IsStoring() && m_pending != 0 && m_pFile) {
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_pending));
        m_pending = 0;
    }
}

// The archive counts as closed only once Flush has succeeded; after a throw the destructor still
// finds it open. A second call does nothing.
void CArchive::Close()
{
    if (m_closed)
        return;
    Flush();
    platform::detail::EndReading(this, true);
    m_closed = true;
    m_pFile = nullptr;
}

// Leaves an empty window and no file, so a later read ends in endOfFile and a later write fails on
// m_closed.
void CArchive::Abort()
{
    platform::detail::EndReading(this, false);
    m_buffer.clear();
    m_pending = 0;
    m_readCur = m_readEnd = nullptr;
    m_lent = false;
    m_closed = true;
    m_pFile = nullptr;
}

void CArchive::writeBytes(const void* p, size_t n)
{
    checkStoring();
    if (m_closed)
        fail(CArchiveException::genericException);
    const BYTE* b = static_cast<const BYTE*>(p);
    if (n >= m_nBufSize && m_pFile) {
        // A block as large as the buffer goes to the file as it is, after what was
        // pending.
        Flush();
        m_pFile->Write(b, static_cast<UINT>(n));
        return;
    }
    // Without a file the pending output grows; Flush has nowhere to put it.
    if (m_pending + n > m_buffer.size())
        m_buffer.resize(std::max(2 * m_buffer.size(), m_pending + n));
    if (n != 0)
        std::memcpy(m_buffer.data() + m_pending, b, n);
    m_pending += n;
    // The limit is the nominal buffer size, not the grown one. With a size of 4096 and 4000
    // pending, 200 more bytes grow the buffer to 8192, and the 4200 pending are then flushed
    // together.
    if (m_pending >= m_nBufSize)
        Flush();
}

// Tops the read-ahead up to at least `wanted` bytes when the file has them.
size_t CArchive::fill(size_t wanted)
{
    // The result may be less than wanted at the end of the file, and the caller decides what that
    // means: readExact throws, Read returns a short count. Refilling can move the window, so
    // pointers into it do not outlive this call.
    size_t avail = static_cast<size_t>(m_readEnd - m_readCur);
    if (avail >= wanted || !m_pFile)
        return avail;
    if (avail == 0) {
        // A memory file is read where it lies: no copy into the read-ahead.
        const BYTE* bytes = nullptr;
        size_t count = 0;
        // From here on the file's position has to stand behind the lent bytes: the Read calls
        // below continue from it, and BytesLeft adds what follows it to the window.
        if (m_pFile->LendRest(bytes, count) && count != 0) {
            m_buffer.clear();
            m_readCur = bytes;
            m_readEnd = bytes + count;
            m_lent = true;
            // A lent block that is too short falls through: it is copied into the buffer below,
            // and the loop then tries to read the rest behind it.
            if (count >= wanted)
                return count;
        }
    }
    // What is left moves to the front of the read-ahead, which then grows from the file.
    if (m_lent) {
        m_buffer.assign(m_readCur, m_readEnd);
        m_lent = false;
    } else if (m_readCur != nullptr) {
        // Drops the consumed front only: of 4096 bytes with 4000 used, 96 stay. A null m_readCur
        // means that no window exists yet or that a large Read has dropped it.
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + (m_readCur - m_buffer.data()));
    }
    while (m_buffer.size() < wanted) {
        size_t chunk = std::max(m_nBufSize, wanted - m_buffer.size());
        size_t old = m_buffer.size();
        m_buffer.resize(old + chunk);
        UINT got = m_pFile->Read(m_buffer.data() + old, static_cast<UINT>(chunk));
        // Cuts the buffer back to the bytes really read, so that the unfilled tail is not taken
        // for data.
        m_buffer.resize(old + got);
        if (got == 0)
            break;
    }
    // Set only after the loop, since each resize may have moved the buffer's storage.
    m_readCur = m_buffer.data();
    m_readEnd = m_readCur + m_buffer.size();
    return m_buffer.size();
}

// All or nothing: when the file runs short it throws before anything is copied to p or the cursor
// moves.
void CArchive::readExact(void* p, size_t n)
{
    checkLoading();
    if (static_cast<size_t>(m_readEnd - m_readCur) < n && fill(n) < n)
        fail(CArchiveException::endOfFile);
    if (n != 0)
        std::memcpy(p, m_readCur, n);
    m_readCur += n;
}

// Hands out the bytes without copying them. The pointer holds only until the next read, which may
// refill or replace the window.
const BYTE* CArchive::ReadInPlace(size_t n)
{
    checkLoading();
    if (static_cast<size_t>(m_readEnd - m_readCur) < n && fill(n) < n)
        fail(CArchiveException::endOfFile);
    const BYTE* at = m_readCur;
    m_readCur += n;
    return at;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    checkLoading();
    if (nMax == 0)
        return 0;
    size_t avail = static_cast<size_t>(m_readEnd - m_readCur);
    // With a buffer of 4096 and 100 bytes at hand, a request for 5000 goes this way, as 4900 are
    // missing; one for 4000 goes through fill.
    if (avail < nMax && nMax - avail >= m_nBufSize && m_pFile) {
        // A block larger than the read-ahead: what is at hand, then the rest straight
        // from the file.
        BYTE* out = static_cast<BYTE*>(lpBuf);
        if (avail != 0)
            std::memcpy(out, m_readCur, avail);
        m_buffer.clear();
        m_readCur = m_readEnd = nullptr;
        m_lent = false;
        size_t got = avail;
        while (got < nMax) {
            const UINT n = m_pFile->Read(out + got, static_cast<UINT>(nMax - got));
            if (n == 0)
                break;
            got += n;
        }
        return static_cast<UINT>(got);
    }
    if (avail < nMax)
        avail = fill(nMax);
    size_t n = std::min<size_t>(nMax, avail);
    if (n != 0)
        std::memcpy(lpBuf, m_readCur, n);
    m_readCur += n;
    return static_cast<UINT>(n);
}

void CArchive::Write(const void* lpBuf, UINT nMax) { writeBytes(lpBuf, nMax); }

// Writes the bare characters, with neither length nor terminator. Text meant for ReadString needs
// its own '\n'.
void CArchive::WriteString(const char* lpsz)
{
    if (lpsz)
        writeBytes(lpsz, std::strlen(lpsz));
}

// The '\n' is consumed but not stored, and one '\r' before it is dropped: "ab\r\n" gives "ab". An
// empty line still returns true; false means that no byte was left.
bool CArchive::ReadString(CString& rString)
{
    checkLoading();
    std::string line;
    bool any = false;
    for (;;) {
        if (m_readCur == m_readEnd && fill(1) == 0)
            break;
        char c = static_cast<char>(*m_readCur++);
        any = true;
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = line;
    return any;
}

// Strings: a length in the shortest of the byte, word and double-word forms.
CArchive& CArchive::operator<<(const CString& s)
{
    DWORD n = static_cast<DWORD>(s.GetLength());
    if (n < 0xFF)
        *this << static_cast<BYTE>(n);
    else {
        *this << static_cast<BYTE>(0xFF);
        // 0xFFFE is kept free as the mark of the wide form, so a length of 65534 already takes the
        // double word. A length of 300 is written as FF 2C 01.
        if (n < 0xFFFE)
            *this << static_cast<WORD>(n);
        else {
            *this << static_cast<WORD>(0xFFFF);
            *this << n;
        }
    }
    writeBytes(s.GetString(), n);
    return *this;
}

CArchive& CArchive::operator<<(const char* s) { return *this << CString(s); }

namespace {

// Windows-1252 for the code points 0x80-0x9F; the rest of Latin-1 maps to itself.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char toCp1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == u && u != 0)
            return static_cast<char>(0x80 + i);
    return '?';
}

// A byte whose table entry is 0 has no character assigned and keeps its own value.
char16_t fromCp1252(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0 && cp1252High[c - 0x80] != 0)
        return cp1252High[c - 0x80];
    return c;
}

} // namespace

// Reading accepts the wide form too (0xFF 0xFFFE, then the length in units of two
// bytes); its text becomes Windows-1252 bytes, '?' where it has no such byte.
CArchive& CArchive::operator>>(CString& s)
{
    BYTE b = 0;
    WORD w = 0;
    DWORD d = 0;
    bool wide = false;
    ULONGLONG length = 0;
    *this >> b;
    if (b < 0xFF)
        length = b;
    else {
        *this >> w;
        // The mark is followed by a second length that starts again at the byte form; b and w are
        // reused for it.
        if (w == 0xFFFE) {
            wide = true;
            *this >> b;
            if (b < 0xFF)
                length = b;
            else
                *this >> w;
        }
        // Skipped only when a wide string's length fitted its single byte. Otherwise w holds the
        // word form, and each all-ones value leads on to the next wider one, up to 64 bits.
        if (!(wide && b < 0xFF)) {
            if (w < 0xFFFF)
                length = w;
            else {
                *this >> d;
                if (d < 0xFFFFFFFFu)
                    length = d;
                else {
                    ULONGLONG q = 0;
                    *this >> q;
                    length = q;
                }
            }
        }
    }
    // Compared by division: doubling a length of 2^63 or more would wrap past the check.
    if (length > (wide ? BytesLeft() / 2 : BytesLeft()))
        fail(CArchiveException::endOfFile);
    if (!wide) {
        // The length has been held against the bytes left, so a damaged one cannot ask for more
        // memory than the file could fill.
        std::string text(static_cast<size_t>(length), '\0');
        readExact(text.data(), text.size());
        s = std::move(text);
        return *this;
    }
    std::string text;
    text.reserve(static_cast<size_t>(length));
    for (ULONGLONG i = 0; i < length; ++i) {
        BYTE lo = 0, hi = 0;
        *this >> lo >> hi;
        // Low byte first: AC 20 gives 0x20AC, stored as the byte 0x80. A character made of two
        // UTF-16 units comes out as two '?'.
        text += toCp1252(static_cast<char16_t>(lo | (hi << 8)));
    }
    s = std::move(text);
    return *this;
}

// Read through a byte because a damaged file may hold values other than 0 and 1, which a bool must
// not take.
CArchive& CArchive::operator>>(bool& v)
{
    BYTE b = 0;
    readExact(&b, 1);
    v = b != 0;
    return *this;
}

// Stored as 64 bits whatever the width of time_t, so the record has the same size on every
// platform.
CArchive& CArchive::operator<<(const CTime& t) { return *this << static_cast<LONGLONG>(t.GetTime()); }

CArchive& CArchive::operator>>(CTime& t)
{
    LONGLONG v = 0;
    *this >> v;
    t = CTime(static_cast<time_t>(v));
    return *this;
}

CArchive& CArchive::operator<<(const COleDateTime& t)
{
    return *this << static_cast<int>(t.m_status) << t.m_dt;
}

CArchive& CArchive::operator>>(COleDateTime& t)
{
    int status = 0;
    *this >> status >> t.m_dt;
    // A stored status the type does not know (damage) is a date that is not valid: the
    // enumeration cannot hold it.
    switch (status) {
    case COleDateTime::valid:
    case COleDateTime::invalid:
    case COleDateTime::null:
    case COleDateTime::error:
        t.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
        break;
    default:
        t.m_status = COleDateTime::invalid;
    }
    return *this;
}

// 65535 is the escape value, so that count itself takes the long form: 65534 needs two bytes,
// 65535 needs six.
void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF)
        *this << static_cast<WORD>(dwCount);
    else {
        *this << static_cast<WORD>(0xFFFF);
        *this << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    WORD w = 0;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d = 0;
    *this >> d;
    return d;
}

void CArchive::checkCount() const
{
    if (m_nMapCount >= nMaxMapCount)
        fail(CArchiveException::badIndex);
}

// Gives an object a number without writing or reading a record. Storing skips null and objects
// already known, but loading appends an entry on every call, so both sides must make matching
// calls or later references point to the wrong entry.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb && m_storeMap.find(pOb) == m_storeMap.end()) {
            checkCount();
            m_storeMap[pOb] = m_nMapCount++;
        }
    } else {
        checkCount();
        LoadEntry e;
        e.obj = const_cast<CObject*>(pOb);
        m_loadArray.push_back(e);
        ++m_nMapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    checkStoring();
    if (!pClassRef || !pClassRef->IsSerializable())
        fail(CArchiveException::badClass);
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        // Small numbers share a word with the class bit; larger ones follow a marker as a double
        // word. ReadClass brings both back to one form.
        DWORD idx = it->second;
        if (idx < wBigObjectTag)
            *this << static_cast<WORD>(wClassTag | idx);
        else {
            *this << wBigObjectTag;
            *this << static_cast<DWORD>(dwBigClassTag | idx);
        }
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    // The class takes its number after its record and before its object: if it gets n, the first
    // object gets n + 1 and the next new object of that class n + 2. ReadClass and ReadObject
    // count the same way.
    checkCount();
    m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb)
{
    checkStoring();
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    // Objects are recognised by address, so one already written must stay alive while storing goes
    // on; another created at its address would be stored as a reference to it.
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        DWORD idx = it->second;
        if (idx < wBigObjectTag)
            *this << static_cast<WORD>(idx);
        else {
            *this << wBigObjectTag;
            *this << idx;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    checkCount();
    // Numbered before its contents are written, so an object that leads back to itself is stored
    // as a reference instead of recursing without end.
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Reads one tag, which announces a new class, refers to a known class or refers to an object. For
// an object it returns null and leaves the number in pObTag; a caller that passes no pObTag
// accepts classes only and gets badIndex.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    checkLoading();
    WORD wTag = 0;
    DWORD obTag = 0;
    *this >> wTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    // Word tags have had their class bit moved up 16 places, so this one test serves short and big
    // tags alike.
    if (!(obTag & dwBigClassTag)) {
        if (!pObTag)
            fail(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef)
            fail(CArchiveException::badClass);
        // The versionable flag is no part of the number and is masked off before comparing. Only a
        // versionable class may be loaded with a schema other than its own.
        UINT own = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (own != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                fail(CArchiveException::badSchema);
            // Only deviating schemas are kept. Later records of the class carry just its number,
            // and the lookup below restores the schema for them.
            m_schemaMap[pClassRef] = nSchema;
        }
        checkCount();
        LoadEntry e;
        e.cls = pClassRef;
        e.isClass = true;
        m_loadArray.push_back(e);
        ++m_nMapCount;
    } else {
        DWORD idx = obTag & ~dwBigClassTag;
        // The number comes from the file, so it must lie inside the table and name a class entry,
        // not an object.
        if (idx == 0 || idx >= m_loadArray.size() || !m_loadArray[idx].isClass)
            fail(CArchiveException::badIndex);
        pClassRef = m_loadArray[idx].cls;
        // Records of a model's thousands of nodes and elements each come back here:
        // most archives hold no class of another schema, and most records are of the
        // very class asked for.
        nSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (!m_schemaMap.empty()) {
            const auto it = m_schemaMap.find(pClassRef);
            if (it != m_schemaMap.end())
                nSchema = it->second;
        }
    }

    // Without this a damaged or foreign record could give the caller an object of an unrelated
    // type. Equality is tried first and spares the walk through the base classes.
    if (pClassRefRequested && pClassRef != pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        fail(CArchiveException::badClass);
    if (pSchema)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef, &m_nObjectSchema);
}

// Reading the schema uses it up: a second call returns the largest UINT. Serialize has to keep the
// value if it needs it more than once.
UINT CArchive::GetObjectSchema()
{
    UINT n = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return n;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    checkLoading();
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (!pClassRef) {
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass)
            fail(CArchiveException::badIndex);
        // A repeated reference yields the same pointer as the first. In a cycle that object may
        // still be in the middle of its own Serialize.
        CObject* pOb = m_loadArray[obTag].obj;
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            fail(CArchiveException::badClass);
        return pOb;
    }
    // Each nested object adds a level of recursion, so the limit keeps a deeply nested file from
    // exhausting the stack.
    if (m_nObjectDepth >= nMaxObjectDepth)
        fail(CArchiveException::badIndex);
    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        fail(CArchiveException::badClass); // a class known by name whose code is not in this build
    checkCount();
    LoadEntry e;
    e.obj = pOb;
    // Entered before Serialize, as WriteObject does, so that references from inside the object
    // resolve and the numbers of nested objects agree.
    m_loadArray.push_back(e);
    ++m_nMapCount;
    // An index rather than a pointer, because nested reads append to the table and may move it.
    const size_t slot = m_loadArray.size() - 1;
    // Nested reads set m_nObjectSchema for their own objects. Putting the saved value back keeps
    // the schema of the enclosing object, which may not have asked for it yet.
    UINT saved = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nObjectDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        --m_nObjectDepth;
        // Nobody else holds a half-read object: the load is over.
        m_loadArray[slot].obj = nullptr;
        delete pOb;
        throw;
    }
    --m_nObjectDepth;
    m_nObjectSchema = saved;
    return pOb;
}

namespace platform {

// Writes the form that operator>> recognises by 0xFFFE, with the length in characters, not bytes:
// "ab" becomes FF FE FF 02 61 00 62 00.
void WriteWideString(CArchive& ar, const CString& text)
{
    DWORD n = static_cast<DWORD>(text.GetLength());
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    if (n < 0xFF)
        ar << static_cast<BYTE>(n);
    else {
        ar << static_cast<BYTE>(0xFF);
        if (n < 0xFFFE)
            ar << static_cast<WORD>(n);
        else {
            ar << static_cast<WORD>(0xFFFF);
            ar << n;
        }
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t u = fromCp1252(static_cast<unsigned char>(text.GetAt(i)));
        ar << static_cast<WORD>(u);
    }
}

// Refuses a count the remaining bytes cannot hold, before a caller allocates for it. With 100
// bytes left, 20 fixed bytes after the records and 8 bytes each, at most 10 pass. A minBytesEach
// of 0 sets no upper limit. The fixed part is tested first because the subtraction would otherwise
// wrap.
void CheckStoredCount(const CArchive& ar, LONGLONG count, ULONGLONG minBytesEach, ULONGLONG fixedBytesAfter)
{
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    const ULONGLONG left = ar.BytesLeft();
    // Compared by division so that a huge count cannot wrap the product past the check.
    if (fixedBytesAfter > left)
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    if (minBytesEach != 0 && static_cast<ULONGLONG>(count) > (left - fixedBytesAfter) / minBytesEach)
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

// The check runs after the count has been read, so its own four bytes are no longer among the
// bytes left.
int ReadStoredCount(CArchive& ar, ULONGLONG minBytesEach, ULONGLONG fixedBytesAfter)
{
    int count = 0;
    ar >> count;
    CheckStoredCount(ar, count, minBytesEach, fixedBytesAfter);
    return count;
}

} // namespace platform
