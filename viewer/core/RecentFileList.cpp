// The recent-file list in the profile.
#include "viewer/core/RecentFileList.h"

#include "platform/Profile.h"

#include <algorithm>
#include <filesystem>

namespace {

// Entries count from 0 but keys from 1, so index 0 gives "File1".
std::string EntryKey(int index) { return "File" + std::to_string(index + 1); }

// The same file however it was named.
std::string Normalised(const std::string& path)
{
    // With the error code, absolute reports a failure instead of throwing, and the path is then
    // kept as given. The normalising works on the text alone: "jobs/../boat.KLD" and "boat.KLD"
    // become equal, but links are not followed.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

} // namespace

void RecentFileList::ReadList(CWinApp& app)
{
    m_entries.clear();
    for (int i = 0; i < m_size; ++i) {
        const CString value = app.GetProfileString(m_section.c_str(), EntryKey(i).c_str());
        // A gap closes up: with only "File1" and "File3" set, they become entries 0 and 1.
        if (!value.IsEmpty())
            m_entries.emplace_back(value.GetString());
    }
}

void RecentFileList::WriteList(CWinApp& app) const
{
    platform::ProfileWriteBatch batch(&app);
    for (int i = 0; i < m_size; ++i) {
        const bool present = i < static_cast<int>(m_entries.size());
        // A null value removes the key, so a list that has shrunk leaves no old entry for the next
        // ReadList.
        app.WriteProfileString(m_section.c_str(), EntryKey(i).c_str(),
                               present ? m_entries[static_cast<std::size_t>(i)].c_str() : nullptr);
    }
}

void RecentFileList::Add(const std::string& path)
{
    const std::string entry = Normalised(path);
    // Erasing before inserting keeps a reopened file from appearing twice or pushing out another
    // entry.
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    m_entries.insert(m_entries.begin(), entry);
    if (static_cast<int>(m_entries.size()) > m_size)
        m_entries.resize(static_cast<std::size_t>(m_size));
}

void RecentFileList::Remove(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < static_cast<int>(m_entries.size()))
        m_entries.erase(m_entries.begin() + index);
}

std::string RecentFileList::MenuText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return {};
    std::string name;
    // An ampersand of the name is shown, not taken as the item's key.
    for (char c : std::filesystem::path(m_entries[static_cast<std::size_t>(index)]).filename().string()) {
        // Entry 1 named "R&D.KLD" gives "&2 R&&D.KLD".
        if (c == '&')
            name += '&';
        name += c;
    }
    return "&" + std::to_string(index + 1) + " " + name;
}
