// Points the per-user data folder at a fresh scratch folder for the life of one
// test, so that settings objects and library files never touch the user's own.
#pragma once

#include "support/ScratchFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class DataFolderScope {
public:
    // The data folder is a folder inside the scratch folder; it exists unless asked not to.
    explicit DataFolderScope(bool create = true) : m_dataFolder(m_scratch / "VeltStudio")
    {
        if (const char* previous = std::getenv("QUORR_DATA_DIR"))
            m_previous = previous;
        if (create)
            std::filesystem::create_directories(m_dataFolder);
        ::setenv("QUORR_DATA_DIR", m_dataFolder.c_str(), 1);
    }
    ~DataFolderScope()
    {
        if (m_previous)
            ::setenv("QUORR_DATA_DIR", m_previous->c_str(), 1);
        else
            ::unsetenv("QUORR_DATA_DIR");
    }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

    const std::string& Path() const { return m_dataFolder; }
    std::string operator/(const std::string& name) const { return m_dataFolder + "/" + name; }
    const ScratchFolder& Scratch() const { return m_scratch; }

private:
    ScratchFolder m_scratch;
    std::string m_dataFolder;
    std::optional<std::string> m_previous;
};

} // namespace testsupport
