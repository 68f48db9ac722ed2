// The host application object and its profile: integers, texts and binary values
// kept by section and key, which the settings object reads and writes through the
// application object that the host hands it.
//
// Where the profile lies is the host's choice. An application object keeps it by
// default in an INI file of the user's configuration folder,
// <config>/VeltStudio/<application name>.ini (config = $XDG_CONFIG_HOME or
// ~/.config); SetProfileStore puts it anywhere else, such as in memory for a test.
// Section and key names compare without regard to ASCII case, as the desktop
// platform's profiles do. Numbers are written in the "C" conventions, binary
// values as hexadecimal text, and texts so that any bytes read back unchanged.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"
#include "platform/Window.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// Where profile values are kept. Values arrive here already encoded as text.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    // The value of the key; false when the key (or its section) is missing.
    virtual bool Read(std::string_view section, std::string_view key, std::string& value) = 0;
    // Stores the value; false when it could not be kept.
    virtual bool Write(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual bool RemoveKey(std::string_view section, std::string_view key) = 0;
    virtual bool RemoveSection(std::string_view section) = 0;
    // Between BeginBatch and the matching EndBatch, a store may keep writes in
    // memory and commit them together; EndBatch reports whether they were kept.
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }
};

class ProfileData;

// A profile that lives as long as the object, for tests and for a process without a host.
class MemoryProfileStore : public ProfileStore {
public:
    MemoryProfileStore();
    ~MemoryProfileStore() override;
    bool Read(std::string_view section, std::string_view key, std::string& value) override;
    bool Write(std::string_view section, std::string_view key, std::string_view value) override;
    bool RemoveKey(std::string_view section, std::string_view key) override;
    bool RemoveSection(std::string_view section) override;

private:
    std::unique_ptr<ProfileData> m_data;
};

// A profile in an INI file. Every write replaces the file whole (a complete new
// file renamed over the old one, so a crash leaves the old or the new file, never
// half of one). A file changed by another program is read again before the next
// read or write. A file that exists but cannot be read is never overwritten:
// writes then fail. Comments and lines of other programs are kept.
class IniProfileStore : public ProfileStore {
public:
    explicit IniProfileStore(const char* path);
    ~IniProfileStore() override;
    const CString& Path() const { return m_path; }

    bool Read(std::string_view section, std::string_view key, std::string& value) override;
    bool Write(std::string_view section, std::string_view key, std::string_view value) override;
    bool RemoveKey(std::string_view section, std::string_view key) override;
    bool RemoveSection(std::string_view section) override;
    // A batch writes the file once, at its end, instead of once per key.
    void BeginBatch() override;
    bool EndBatch() override;

private:
    bool refresh();
    bool save();
    bool saveOrDefer();

    CString m_path;
    std::unique_ptr<ProfileData> m_data;
    struct Stamp;
    std::unique_ptr<Stamp> m_stamp;
    bool m_readable = false;
    int m_batchDepth = 0;
    bool m_dirty = false;
};

// <config>/VeltStudio/<name>.ini, the default profile file of an application.
CString DefaultProfilePath(const char* appName);

} // namespace platform

// The host's application object. Constructing one makes it the process's current
// application (AfxGetApp) until it is destroyed; with none constructed, AfxGetApp
// gives a built-in application named after the program whose profile is kept in
// memory only, so a library used without a host never writes the user's files.
class CWinApp {
public:
    // The name defaults to the program's file name without its extension.
    explicit CWinApp(const char* lpszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    // Recorded for the host; the profile stays where SetProfileStore or the default put it.
    void SetRegistryKey(const char* lpszRegistryKey);

    // The stored integer, or nDefault when the key is missing or holds no integer.
    int GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault);
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);
    // The stored text, or the default (empty for null) when the key is missing.
    CString GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault = nullptr);
    // A null value removes the key; a null entry removes the whole section.
    BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue);
    // On success *ppData is a new BYTE[*pBytes] that the caller delete[]s; on
    // failure (missing key, a value that is not binary) *ppData is null and *pBytes 0.
    BOOL GetProfileBinary(const char* lpszSection, const char* lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileBinary(const char* lpszSection, const char* lpszEntry, const BYTE* pData, UINT nBytes);

    // Writes between these two calls reach the profile's file together (a settings
    // save writes a thousand keys); nested calls count.
    void BeginProfileBatch();
    BOOL EndProfileBatch();

    // Replaces where the profile is kept (before the first profile call, or between calls).
    void SetProfileStore(std::unique_ptr<platform::ProfileStore> store);

    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = nullptr;
    const char* m_pszRegistryKey = nullptr;
    // The file name of the default INI profile, the application name unless the host changes it.
    const char* m_pszProfileName = nullptr;

private:
    friend CWinApp* AfxGetApp();
    struct BuiltIn {};
    explicit CWinApp(BuiltIn);
    platform::ProfileStore& store();

    std::string m_appName;
    std::string m_registryKey;
    std::mutex m_profileMutex;
    std::unique_ptr<platform::ProfileStore> m_store;
    bool m_registered = false;
};

namespace platform {
// Keeps a batch of profile writes open for its lifetime.
class ProfileWriteBatch {
public:
    explicit ProfileWriteBatch(CWinApp* app) : m_app(app) { if (m_app) m_app->BeginProfileBatch(); }
    ~ProfileWriteBatch() { if (m_app) m_app->EndProfileBatch(); }
    ProfileWriteBatch(const ProfileWriteBatch&) = delete;
    ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;

private:
    CWinApp* m_app;
};
} // namespace platform

// The current application object; never null.
CWinApp* AfxGetApp();
// The current application's main window, or null when it has none.
CWnd* AfxGetMainWnd();
const char* AfxGetAppName();
