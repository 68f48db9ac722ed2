// The four most recently opened project files, newest first, kept in the application's
// profile as the framework always kept them: section "Recent File List", keys "File1"
// to "File4".
#pragma once

#include <string>
#include <vector>

class CWinApp;

class RecentFileList {
public:
    RecentFileList(const char* section, int size) : m_section(section), m_size(size) {}

    // Reads the entries; missing and empty keys are skipped.
    void ReadList(CWinApp& app);
    // Writes every entry and removes the keys beyond the list.
    void WriteList(CWinApp& app) const;
    // Puts the path first; an entry naming the same file moves up, and the oldest
    // falls off the end.
    void Add(const std::string& path);
    void Remove(int index);

    int GetSize() const { return m_size; }
    const std::vector<std::string>& Entries() const { return m_entries; }
    // The menu text of entry i: "&1 boat.KLD" (the file's name, not its folder).
    std::string MenuText(int index) const;

private:
    std::string m_section;
    int m_size;
    std::vector<std::string> m_entries;
};
