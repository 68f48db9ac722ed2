// Per-user, program and temporary folders, and the lookup of stored paths.
#include "platform/Folders.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Finds the per-user, program and temporary folders from the environment and the system, and turns
// stored paths, Windows ones included, into files that exist here. ResolveStoredPath tries up to
// three candidate paths through FindExistingFile, which splits a path into components and lets
// findEntry pick one directory entry per level by matchQuality. The disk is asked through kindOf,
// so a path that cannot be read counts as missing. Nothing is cached: the environment and the disk
// are read anew on each call.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// HOME wins over the account database, so a changed HOME moves the folders built on it.
std::string homeFolder()
{
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    struct passwd pw;
    struct passwd* result = nullptr;
    std::vector<char> buf(16384);
    // A user without an entry gives a return value of 0 with a null result, hence both tests. The
    // folder's text lies in buf and is copied into the returned string before buf goes.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
std::string xdgFolder(const char* variable, const char* fallbackUnderHome)
{
    std::string v = environment(variable);
    if (!v.empty() && v[0] == '/')
        return v;
    return homeFolder() + "/" + fallbackUnderHome;
}

std::string trimTrailingSeparators(std::string path)
{
    // The size test keeps the root: "/tmp//" becomes "/tmp", but "/" stays "/".
    while (path.size() > 1 && isSeparator(path.back()))
        path.pop_back();
    return path;
}

// Changes only the bytes A to Z, whatever the locale, so the bytes of a multi-byte UTF-8 letter
// stay intact.
std::string asciiLower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

enum class Kind { Missing, File, Folder };

// Follows symbolic links, so a link counts as what it points to. Devices and sockets count as
// File.
Kind kindOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return Kind::Missing;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::File;
}

// How well a name on disk stands for a stored component: 0 not at all, higher is better.
int matchQuality(const std::string& stored, const std::string& onDisk)
{
    if (onDisk == stored)
        return 4;
    const std::string storedLower = asciiLower(stored);
    const std::string diskLower = asciiLower(onDisk);
    if (diskLower == storedLower)
        return 3;
    // A name written on Windows in its code page, found under its UTF-8 name here.
    if (!IsValidUtf8(stored)) {
        // A stored byte E9 becomes the two bytes C3 A9 and can then equal the name on disk.
        const std::string decoded = Windows1252ToUtf8(stored);
        if (onDisk == decoded)
            return 2;
        if (diskLower == asciiLower(decoded))
            return 1;
    }
    return 0;
}

// The entry of folder that best stands for the stored component, of the wanted kind.
std::string findEntry(const std::string& folder, const std::string& component, Kind wanted)
{
    // An empty folder means the current one and must not gain a "/", which would make the path
    // start at the root.
    const std::string exact = folder.empty() ? component : (folder == "/" ? "/" + component : folder + "/" + component);
    // The exact name is tried first, which spares listing the folder. A name of the wrong kind
    // falls through to the search.
    if (kindOf(exact) == wanted)
        return component;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty result instead of an
    // exception.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec)
        return std::string();
    std::vector<std::pair<int, std::string>> found;
    for (const fs::directory_entry& e : it) {
        std::string name = e.path().filename().string();
        const int q = matchQuality(component, name);
        if (q == 0)
            continue;
        const std::string full = folder.empty() ? name : (folder == "/" ? "/" + name : folder + "/" + name);
        // The kind is tested before ranking, so a folder named like the wanted file cannot win
        // over a file with a weaker match.
        if (kindOf(full) == wanted)
            found.emplace_back(q, std::move(name));
    }
    if (found.empty())
        return std::string();
    // Best match first; among equals the byte-wise first name, so the choice does
    // not depend on the order the folder lists its entries.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    return found.front().second;
}

} // namespace

CString UserDataFolder()
{
    // The override is the data folder itself; no program folder is appended to it.
    std::string overridden = environment("QUORR_DATA_DIR");
    if (!overridden.empty())
        return CString(trimTrailingSeparators(overridden));
    return CString(xdgFolder("XDG_DATA_HOME", ".local/share") + "/VeltStudio");
}

CString UserConfigFolder() { return CString(trimTrailingSeparators(xdgFolder("XDG_CONFIG_HOME", ".config"))); }

CString ProgramFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return CurrentFolder();
    return CString(exe.parent_path().string());
}

CString TempFolder()
{
    std::string t = environment("TMPDIR");
    // A TMPDIR that names no existing folder is passed over.
    if (t.empty() || kindOf(t) != Kind::Folder)
        t = "/tmp";
    return CString(trimTrailingSeparators(t));
}

CString CurrentFolder()
{
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? CString(".") : CString(p.string());
}

bool CreateFolder(const char* path)
{
    if (!path || !*path)
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The disk decides, not the error code: a folder that was there already counts as success, a
    // file of that name does not.
    return kindOf(path) == Kind::Folder;
}

bool FileExists(const char* path) { return path && *path && kindOf(path) == Kind::File; }

bool FolderExists(const char* path) { return path && *path && kindOf(path) == Kind::Folder; }

CString FileNameOf(const char* path)
{
    const std::string_view p = path ? path : "";
    const auto pos = p.find_last_of("\\/");
    return CString(pos == std::string_view::npos ? p : p.substr(pos + 1));
}

CString FolderOf(const char* path)
{
    const std::string_view p = path ? path : "";
    const auto pos = p.find_last_of("\\/");
    if (pos == std::string_view::npos)
        return CString();
    if (pos == 0 || (pos == 2 && p[1] == ':'))
        return CString(p.substr(0, pos + 1));
    return CString(p.substr(0, pos));
}

CString ExtensionOf(const char* path)
{
    // The dot is sought in the last component alone, so "v1.2/readme" has no extension.
    const CString name = FileNameOf(path);
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot);
}

CString JoinPath(const char* folder, const char* name)
{
    std::string f = folder ? folder : "";
    std::string_view n = name ? name : "";
    if (f.empty())
        return CString(n);
    if (n.empty())
        return CString(f);
    const bool folderEnds = isSeparator(f.back());
    while (folderEnds && !n.empty() && isSeparator(n.front()))
        n.remove_prefix(1);
    if (!folderEnds)
        f += '/';
    f += n;
    return CString(f);
}

CString FindExistingFile(const char* path)
{
    if (!path || !*path)
        return CString();
    if (kindOf(path) == Kind::File)
        return CString(path);
    const std::string p = path;
    // Drive letters and network shares name nothing on this machine.
    if ((p.size() >= 2 && p[1] == ':') || (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])))
        return CString();

    std::vector<std::string> components;
    std::string current;
    for (char c : p) {
        if (isSeparator(c)) {
            // Empty components are skipped, so doubled separators count as one. The clear below
            // gives the moved-from string a known state again.
            if (!current.empty())
                components.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        components.push_back(std::move(current));
    // A path that ends in a separator names a folder, never a file.
    if (components.empty() || isSeparator(p.back()))
        return CString();

    std::string folder = isSeparator(p[0]) ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        const std::string& comp = components[i];
        std::string name;
        // These two are taken literally, since no directory listing is needed to find them;
        // neither can be the file at the end.
        if (comp == "." || comp == "..") {
            if (last)
                return CString();
            name = comp;
        } else {
            // Each component but the last must be a folder. "/sails/LOGO.PNG" can so become
            // "/Sails/logo.png", with the spelling on disk.
            name = findEntry(folder, comp, last ? Kind::File : Kind::Folder);
            if (name.empty())
                return CString();
        }
        if (folder.empty())
            folder = name;
        else if (folder == "/")
            folder += name;
        else
            folder += "/" + name;
    }
    return CString(folder);
}

CString ResolveStoredPath(const char* storedPath, const char* archivePath)
{
    if (!storedPath || !*storedPath)
        return CString(storedPath);
    CString found = FindExistingFile(storedPath);
    if (!found.IsEmpty())
        return found;
    const CString name = FileNameOf(storedPath);
    if (archivePath && *archivePath) {
        const CString folder = FolderOf(archivePath);
        // For "C:\Sails\logo.png" stored in "/work/boat.dat" this looks for "/work/logo.png". An
        // archive path without a folder leaves the bare name.
        found = FindExistingFile(folder.IsEmpty() ? name : JoinPath(folder, name));
        if (!found.IsEmpty())
            return found;
    }
    found = FindExistingFile(name);
    if (!found.IsEmpty())
        return found;
    return CString(storedPath);
}

CString FileNameFromText(const char* text)
{
    std::string name = text ? text : "";
    for (char& c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F)
            c = '_';
    }
    // Catches the empty text as well as "." and "..", which would name a folder; "..a" is kept.
    if (name.find_first_not_of('.') == std::string::npos)
        name = "_";
    return CString(name);
}

} // namespace platform
