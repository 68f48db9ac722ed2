// The application object, its profile values and the INI and memory profile stores.
#include "platform/Profile.h"

#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

// Sections and keys in the order they were first written, names compared without
// regard to ASCII case. Lines that are not keys (comments, text of other
// programs, anything before the first section) are kept in place.
class ProfileData {
public:
    // Either a key with its value or a line carried through unchanged. Searches must skip the kept
    // lines, since their key member holds a whole line and not a name.
    struct Entry {
        std::string key;   // the raw line for a kept line
        std::string value;
        bool keptLine = false;
    };
    // Outside the preamble, names are unique without regard to case: Set and FromIni both search
    // before they add a section.
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        bool preamble = false; // the lines before the first section header
    };

    // On a miss the value is left untouched, so the result alone tells a missing key from one
    // stored with an empty value.
    bool Get(std::string_view section, std::string_view key, std::string& value) const
    {
        const Section* s = findSection(section);
        const Entry* e = s ? findEntry(*s, key) : nullptr;
        if (!e)
            return false;
        value = e->value;
        return true;
    }

    // Creates the section and the key as needed, each at the end of its list. An existing key
    // keeps its place and its first spelling; only the value changes.
    void Set(std::string_view section, std::string_view key, std::string_view value)
    {
        Section* s = findSection(section);
        if (!s) {
            m_sections.push_back(Section{std::string(section), {}, false});
            s = &m_sections.back();
        }
        if (Entry* e = findEntry(*s, key))
            e->value = value;
        else
            s->entries.push_back(Entry{std::string(key), std::string(value), false});
    }

    bool RemoveKey(std::string_view section, std::string_view key)
    {
        Section* s = findSection(section);
        if (!s)
            return false;
        // Searched here and not through findEntry, because erase needs an iterator.
        const auto it = std::find_if(s->entries.begin(), s->entries.end(),
                                     [&](const Entry& e) { return !e.keptLine && sameName(e.key, key); });
        if (it == s->entries.end())
            return false;
        s->entries.erase(it);
        return true;
    }

    // Takes the section's kept lines, such as its comments, away with its keys. The preamble has
    // an empty name too, so it is excluded by its flag.
    bool RemoveSection(std::string_view section)
    {
        const auto it = std::find_if(m_sections.begin(), m_sections.end(),
                                     [&](const Section& s) { return !s.preamble && sameName(s.name, section); });
        if (it == m_sections.end())
            return false;
        m_sections.erase(it);
        return true;
    }

    void Clear() { m_sections.clear(); }

    // INI text: "[section]" lines, "key=value" lines, "\n" line ends.
    std::string ToIni() const
    {
        std::string out;
        for (const Section& s : m_sections) {
            if (!s.preamble) {
                // Puts one blank line before each header except at the start of the text. The
                // two-character look back is in range because whatever was written before is at
                // least one character and a line end.
                if (!out.empty() && out.compare(out.size() - 2, 2, "\n\n") != 0)
                    out += '\n';
                out += '[' + escape(s.name, Field::Section) + "]\n";
            }
            for (const Entry& e : s.entries) {
                if (e.keptLine)
                    out += e.key + '\n';
                else
                    out += escape(e.key, Field::Key) + '=' + escape(e.value, Field::Value) + '\n';
            }
        }
        return out;
    }

    // Replaces the whole content, one line at a time. Text that ToIni made reads back to the same
    // sections, keys and values, as escape codes whatever the trimming and splitting here would
    // lose.
    void FromIni(const std::string& text)
    {
        m_sections.clear();
        // Points into m_sections, where a push_back can move the elements, so it is set again
        // after every addition.
        Section* current = nullptr;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            // Files with "\r\n" line ends are accepted; ToIni writes them back with "\n" alone.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Tests use the trimmed view, while kept lines are stored from the untrimmed line so
            // that their indentation survives.
            const std::string_view t = trim(line);
            if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
                const std::string name = unescape(trim(t.substr(1, t.size() - 2)));
                // A section that appears twice is read as one, as the platform's reader does.
                current = findSection(name);
                if (!current) {
                    m_sections.push_back(Section{name, {}, false});
                    current = &m_sections.back();
                }
                continue;
            }
            // Reached only by lines ahead of the first header, so the preamble, if there is one,
            // is the first section and there is just one.
            if (!current) {
                m_sections.push_back(Section{std::string(), {}, true});
                current = &m_sections.back();
            }
            // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c". This is why
            // escape codes "=" in keys but leaves it in values.
            const size_t eq = t.find('=');
            const bool comment = t.empty() || t.front() == ';' || t.front() == '#';
            // Text without "=" and anything in the preamble is kept as it stands, since a key
            // there would belong to no section. Empty lines are dropped; ToIni makes its own
            // spacing.
            if (comment || eq == std::string_view::npos || current->preamble) {
                if (!t.empty())
                    current->entries.push_back(Entry{line, std::string(), true});
                continue;
            }
            // Trimming comes before unescaping: a value stored as "\x20a" has no blank to trim yet
            // and comes back as " a". The other order would lose the blank.
            std::string key = unescape(trim(t.substr(0, eq)));
            std::string value = unescape(trim(t.substr(eq + 1)));
            // The first of two equal keys is the one read, and the later one is kept as text.
            if (findEntry(*current, key))
                current->entries.push_back(Entry{line, std::string(), true});
            else
                current->entries.push_back(Entry{std::move(key), std::move(value), false});
        }
    }

private:
    enum class Field { Section, Key, Value };

    // Folds only A to Z, independent of the locale. Other bytes, such as those of accented letters
    // in UTF-8, must match exactly.
    static bool sameName(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z')
                x = static_cast<char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z')
                y = static_cast<char>(y - 'A' + 'a');
            if (x != y)
                return false;
        }
        return true;
    }

    // Returns a view into the caller's text, which has to outlive it.
    static std::string_view trim(std::string_view s)
    {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        return s;
    }

    // Backslash escapes for every byte that the line structure would lose: line
    // ends, control bytes, the backslash itself, blanks at either end (a reader
    // trims them), and the characters that give a line its meaning.
    static std::string escape(std::string_view s, Field field)
    {
        static const char hex[] = "0123456789ABCDEF";
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            // Unsigned, so that bytes from 0x80 up do not turn negative: they would pass as
            // control bytes and give a negative index into hex.
            const auto c = static_cast<unsigned char>(s[i]);
            const bool atEdge = i == 0 || i + 1 == s.size();
            bool code = c < 0x20 || c == 0x7F || (c == ' ' && atEdge);
            // The key "a=b" becomes "a\x3Db". A comment mark or "[" matters only as the first
            // character, where the line would be read as a comment or a header.
            if (field == Field::Key)
                code = code || c == '=' || (i == 0 && (c == ';' || c == '#' || c == '['));
            if (field == Field::Section)
                code = code || c == ']' || c == '[';
            // The short forms are tested before the general code, because line ends and tabs are
            // below 0x20 and would otherwise be written as "\x" codes.
            if (c == '\\') {
                out += "\\\\";
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (code) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }

    // Accepts lower case too, for files edited by hand, although escape writes upper case. The
    // result is -1 for anything else.
    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }

    // An escape this writer does not make is kept as it stands.
    static std::string unescape(std::string_view s)
    {
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            // A backslash at the very end has nothing to escape and stands for itself.
            if (s[i] != '\\' || i + 1 == s.size()) {
                out += s[i];
                continue;
            }
            const char n = s[i + 1];
            if (n == '\\') {
                out += '\\';
                ++i;
            } else if (n == 'n') {
                out += '\n';
                ++i;
            } else if (n == 'r') {
                out += '\r';
                ++i;
            } else if (n == 't') {
                out += '\t';
                ++i;
            } else if (n == 'x' && i + 3 < s.size() && hexDigit(s[i + 2]) >= 0 && hexDigit(s[i + 3]) >= 0) {
                // For "\x20" this gives 2 * 16 + 0 = 32, a blank. Three characters are skipped
                // here and the loop steps over the fourth.
                out += static_cast<char>(hexDigit(s[i + 2]) * 16 + hexDigit(s[i + 3]));
                i += 3;
            } else {
                // Only the backslash is copied; the next round takes the character after it as
                // plain text, so "C:\Data" comes through unchanged.
                out += '\\';
            }
        }
        return out;
    }

    const Section* findSection(std::string_view name) const
    {
        for (const Section& s : m_sections)
            if (!s.preamble && sameName(s.name, name))
                return &s;
        return nullptr;
    }
    Section* findSection(std::string_view name)
    {
        // The cast is sound because this overload runs only on a ProfileData that is not const.
        return const_cast<Section*>(static_cast<const ProfileData*>(this)->findSection(name));
    }
    static const Entry* findEntry(const Section& s, std::string_view key)
    {
        for (const Entry& e : s.entries)
            if (!e.keptLine && sameName(e.key, key))
                return &e;
        return nullptr;
    }
    static Entry* findEntry(Section& s, std::string_view key)
    {
        return const_cast<Entry*>(findEntry(static_cast<const Section&>(s), key));
    }

    std::vector<Section> m_sections;
};

// --- memory store ---

MemoryProfileStore::MemoryProfileStore() : m_data(std::make_unique<ProfileData>()) {}
// Defined here, where ProfileData is a complete type, as the unique_ptr needs for deleting it.
MemoryProfileStore::~MemoryProfileStore() = default;

bool MemoryProfileStore::Read(std::string_view section, std::string_view key, std::string& value)
{
    return m_data->Get(section, key, value);
}

bool MemoryProfileStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    m_data->Set(section, key, value);
    return true;
}

bool MemoryProfileStore::RemoveKey(std::string_view section, std::string_view key)
{
    return m_data->RemoveKey(section, key);
}

bool MemoryProfileStore::RemoveSection(std::string_view section) { return m_data->RemoveSection(section); }

// --- INI store ---

// Identity and age of the file as last read or written, to notice other writers.
struct IniProfileStore::Stamp {
    // False only in a default Stamp, which therefore equals no result of Of and forces the next
    // refresh to read the file.
    bool valid = false;
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeSec = 0;
    long long mtimeNsec = 0;

    // Also valid when the file cannot be examined: a missing file is a known state, so it is not
    // looked into again until one appears. The reason is left in error.
    static Stamp Of(const char* path, int* error)
    {
        Stamp s;
        struct stat st;
        s.valid = true;
        if (::stat(path, &st) != 0) {
            *error = errno;
            return s;
        }
        *error = 0;
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtimeSec = st.st_mtim.tv_sec;
        s.mtimeNsec = st.st_mtim.tv_nsec;
        return s;
    }
    // The inode is compared as well as size and time, so a file replaced by another of equal
    // length is noticed.
    bool operator==(const Stamp& o) const
    {
        return valid == o.valid && exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtimeSec == o.mtimeSec && mtimeNsec == o.mtimeNsec;
    }
};

IniProfileStore::IniProfileStore(const char* path)
    : m_path(path), m_data(std::make_unique<ProfileData>()), m_stamp(std::make_unique<Stamp>())
{
}

// Nothing is saved here, so a batch with held changes must be closed by EndBatch before the store
// goes away.
IniProfileStore::~IniProfileStore() = default;

// Brings m_data in line with the file before each operation and tells whether the profile can be
// used. The file is read again only when its stamp has changed.
bool IniProfileStore::refresh()
{
    // Writes held for a batch are newer than the file.
    if (m_dirty)
        return true;
    int error = 0;
    // Taken before the file is read: if another program writes in between, the next stamp differs
    // and the file is read again.
    const Stamp now = Stamp::Of(m_path, &error);
    if (now == *m_stamp)
        return m_readable;
    *m_stamp = now;
    m_data->Clear();
    if (!now.exists) {
        // No file yet is an empty profile; any other failure leaves it unreadable.
        m_readable = error == ENOENT;
        return m_readable;
    }
    std::string text;
    m_readable = ReadTextFile(m_path, text);
    if (m_readable)
        m_data->FromIni(text);
    return m_readable;
}

// Writes the whole profile, creating its folder first. The folder's result is not looked at, since
// a missing folder makes the write fail.
bool IniProfileStore::save()
{
    const CString folder = FolderOf(m_path);
    if (!folder.IsEmpty())
        CreateFolder(folder);
    const bool ok = WriteTextFile(m_path, m_data->ToIni());
    // After a failure the next call reads the file again, so memory never shows
    // what the file does not hold.
    int error = 0;
    *m_stamp = ok ? Stamp::Of(m_path, &error) : Stamp();
    return ok;
}

bool IniProfileStore::Read(std::string_view section, std::string_view key, std::string& value)
{
    return refresh() && m_data->Get(section, key, value);
}

bool IniProfileStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    // An unreadable file stops the write here; going on would replace its content with this one
    // value.
    if (!refresh())
        return false;
    std::string old;
    // An unchanged value counts as written without touching the file. The comparison is exact,
    // unlike the one for names.
    if (m_data->Get(section, key, old) && old == value)
        return true;
    m_data->Set(section, key, value);
    return saveOrDefer();
}

bool IniProfileStore::RemoveKey(std::string_view section, std::string_view key)
{
    // The chain stops at the first failure, so removing a key that is not there gives false and
    // writes nothing.
    return refresh() && m_data->RemoveKey(section, key) && saveOrDefer();
}

bool IniProfileStore::RemoveSection(std::string_view section)
{
    return refresh() && m_data->RemoveSection(section) && saveOrDefer();
}

// The last step of every change. Inside a batch it reports success without writing, so a write
// failure shows only in the result of EndBatch.
bool IniProfileStore::saveOrDefer()
{
    if (m_batchDepth > 0) {
        m_dirty = true;
        return true;
    }
    return save();
}

void IniProfileStore::BeginBatch() { ++m_batchDepth; }

bool IniProfileStore::EndBatch()
{
    // Batches nest: with two open, the first call brings the depth from 2 to 1 and returns, and
    // the second saves. A call without a matching BeginBatch does nothing.
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_dirty)
        return true;
    // Cleared before saving, so that after a failed save refresh goes back to the file and does
    // not take the memory copy for the newer one.
    m_dirty = false;
    return save();
}

CString DefaultProfilePath(const char* appName)
{
    std::string name = appName && *appName ? appName : "Quorr";
    // Path separators would place the file in another folder: "a/b" becomes "a_b.ini".
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '_';
    return JoinPath(JoinPath(UserConfigFolder(), "VeltStudio"), CString(name + ".ini"));
}

} // namespace platform

// --- the application object ---

namespace {

struct AppRegistry {
    std::mutex mutex;
    std::vector<CWinApp*> apps; // the most recently constructed is current
};

AppRegistry& appRegistry()
{
    // Built on first use, so a global application object can register itself whatever the order of
    // static construction. It is then complete before that object is, and so is destroyed after
    // it.
    static AppRegistry r;
    return r;
}

std::string programName()
{
    std::string name;
    char buf[4096];
    // readlink adds no terminating zero, hence the byte held back for it. On failure the name
    // stays empty and the fallback below applies.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        name = platform::FileNameOf(buf).str();
    }
    const auto dot = name.rfind('.');
    // Drops the last extension: "studio.bin" gives "studio". A name whose only dot comes first,
    // like ".tool", is kept whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name.empty() ? std::string("Quorr") : name;
}

// Takes a decimal number with blanks around it and nothing else: "12 " is 12, while "12a" and
// "0x10" fail. The value is set only on success.
bool parseInt(const std::string& text, int& value)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Checked in the wider type, so 3000000000 is refused and not wrapped to a negative int.
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Two digits a byte, the high half first: 0x3F gives "3F". No separators are written, which lets
// fromHex work by position.
std::string toHex(const BYTE* data, UINT n)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(static_cast<size_t>(n) * 2);
    for (UINT i = 0; i < n; ++i) {
        out += hex[data[i] >> 4];
        out += hex[data[i] & 0xF];
    }
    return out;
}

// The reverse of toHex, also taking lower case. Empty text is valid and gives no bytes; after a
// failure the output may be partly filled and must not be used.
bool fromHex(const std::string& text, std::vector<BYTE>& bytes)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (text.size() % 2 != 0)
        return false;
    bytes.resize(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = digit(text[2 * i]);
        const int lo = digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<BYTE>(hi * 16 + lo);
    }
    return true;
}

} // namespace

CWinApp::CWinApp(const char* lpszAppName) : m_appName(lpszAppName && *lpszAppName ? lpszAppName : programName())
{
    // These pointers refer to the buffer of m_appName, which must not change while they are in
    // use.
    m_pszAppName = m_appName.c_str();
    m_pszProfileName = m_appName.c_str();
    AppRegistry& r = appRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.apps.push_back(this);
    m_registered = true;
}

CWinApp::CWinApp(BuiltIn) : m_appName(programName()), m_store(std::make_unique<platform::MemoryProfileStore>())
{
    m_pszAppName = m_appName.c_str();
    m_pszProfileName = m_appName.c_str();
}

CWinApp::~CWinApp()
{
    if (!m_registered)
        return;
    AppRegistry& r = appRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Removed by value, not from the end, since applications need not be destroyed in reverse
    // order.
    r.apps.erase(std::remove(r.apps.begin(), r.apps.end(), this), r.apps.end());
}

// Keeps its own copy, so the caller's string may go away; null is stored as an empty key.
void CWinApp::SetRegistryKey(const char* lpszRegistryKey)
{
    m_registryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey.c_str();
}

// Passing null is allowed: the next profile call then makes the default INI store.
void CWinApp::SetProfileStore(std::unique_ptr<platform::ProfileStore> store)
{
    std::lock_guard<std::mutex> lock(m_profileMutex);
    m_store = std::move(store);
}

// Takes no lock itself; callers hold m_profileMutex. The store is made at first use, so the
// profile name in force at that moment decides the file.
platform::ProfileStore& CWinApp::store()
{
    if (!m_store)
        m_store = std::make_unique<platform::IniProfileStore>(platform::DefaultProfilePath(m_pszProfileName));
    return *m_store;
}

int CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault)
{
    if (!lpszSection || !lpszEntry)
        return nDefault;
    std::lock_guard<std::mutex> lock(m_profileMutex);
    std::string text;
    int value = nDefault;
    // A stored text that is not a whole int counts as missing and gives the default.
    if (store().Read(lpszSection, lpszEntry, text) && parseInt(text, value))
        return value;
    return nDefault;
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue)
{
    if (!lpszSection || !lpszEntry)
        return FALSE;
    std::lock_guard<std::mutex> lock(m_profileMutex);
    return store().Write(lpszSection, lpszEntry, std::to_string(nValue)) ? TRUE : FALSE;
}

CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault)
{
    CString result(lpszDefault);
    if (!lpszSection || !lpszEntry)
        return result;
    std::lock_guard<std::mutex> lock(m_profileMutex);
    std::string text;
    // An entry stored as empty text is returned as empty; the default stands in only for one that
    // cannot be read.
    if (store().Read(lpszSection, lpszEntry, text))
        result = CString(std::move(text));
    return result;
}

BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue)
{
    if (!lpszSection)
        return FALSE;
    std::lock_guard<std::mutex> lock(m_profileMutex);
    // A null entry removes the whole section, and a null value just that key. Both give FALSE when
    // there was nothing to remove.
    if (!lpszEntry)
        return store().RemoveSection(lpszSection) ? TRUE : FALSE;
    if (!lpszValue)
        return store().RemoveKey(lpszSection, lpszEntry) ? TRUE : FALSE;
    return store().Write(lpszSection, lpszEntry, lpszValue) ? TRUE : FALSE;
}

// On success the caller owns the array and frees it with delete[]. An empty value also succeeds,
// with a size of 0 and an array that still has to be freed. On failure the outputs, if given, are
// null and 0.
BOOL CWinApp::GetProfileBinary(const char* lpszSection, const char* lpszEntry, BYTE** ppData, UINT* pBytes)
{
    if (!ppData || !pBytes)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    if (!lpszSection || !lpszEntry)
        return FALSE;
    std::string text;
    {
        // The lock covers only the store access; decoding works on the local copy.
        std::lock_guard<std::mutex> lock(m_profileMutex);
        if (!store().Read(lpszSection, lpszEntry, text))
            return FALSE;
    }
    std::vector<BYTE> bytes;
    if (!fromHex(text, bytes))
        return FALSE;
    *ppData = new BYTE[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), *ppData);
    *pBytes = static_cast<UINT>(bytes.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(const char* lpszSection, const char* lpszEntry, const BYTE* pData, UINT nBytes)
{
    // Null data is accepted with a size of 0, which stores an empty value.
    if (!lpszSection || !lpszEntry || (!pData && nBytes > 0))
        return FALSE;
    const std::string hex = toHex(pData, nBytes);
    std::lock_guard<std::mutex> lock(m_profileMutex);
    return store().Write(lpszSection, lpszEntry, hex) ? TRUE : FALSE;
}

// The lock is held only for this call, not for the batch, so writes from other threads in the
// meantime are held back and saved with it.
void CWinApp::BeginProfileBatch()
{
    std::lock_guard<std::mutex> lock(m_profileMutex);
    store().BeginBatch();
}

BOOL CWinApp::EndProfileBatch()
{
    std::lock_guard<std::mutex> lock(m_profileMutex);
    return store().EndBatch() ? TRUE : FALSE;
}

// The newest application still alive is the current one: with A then B constructed, B is returned,
// and A again once B is destroyed. The built-in object is made only if this is called while none
// is registered.
CWinApp* AfxGetApp()
{
    {
        AppRegistry& r = appRegistry();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.apps.empty())
            return r.apps.back();
    }
    static CWinApp builtIn{CWinApp::BuiltIn{}};
    return &builtIn;
}

CWnd* AfxGetMainWnd()
{
    CWnd* main = AfxGetApp()->m_pMainWnd;
    // A window object whose handle is not set counts as no main window.
    return main && main->m_hWnd ? main : nullptr;
}

// The text belongs to the current application object, so the pointer should not be kept beyond
// that object's life.
const char* AfxGetAppName() { return AfxGetApp()->m_pszAppName; }
