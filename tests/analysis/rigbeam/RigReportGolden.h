// Rig reports compared byte for byte with the files under tests/data/analysis/rigbeam
// (QUORR_UPDATE_GOLDENS=1 stores the actual bytes instead); a mismatch names the first
// differing line.
#pragma once

#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rigreportgolden {

// Passes at once after storing the actual text when the update variable is set. Otherwise it loads
// the stored bytes, walks both strings to their first unequal position and quotes the line around
// it from each side.
inline ::testing::AssertionResult MatchesRigReportGolden(const std::string& actual, const std::string& relative)
{
    const std::string golden = testsupport::GoldenPath("analysis/rigbeam/" + relative);
    // Only the variable's presence counts, so even a value of 0 switches to storing.
    if (std::getenv("QUORR_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        std::ofstream(golden, std::ios::binary) << actual;
        return ::testing::AssertionSuccess();
    }
    const std::string expected = testsupport::ScratchFolder::ReadBytes(golden);
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    int line = 1;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        line += expected[at++] == '\n';
    const auto lineAt = [](const std::string& s, std::size_t from) {
        // Searching from one before the mismatch keeps a differing newline with the line it ends.
        const std::size_t start = s.rfind('\n', from == 0 ? 0 : from - 1);
        const std::size_t begin = start == std::string::npos ? 0 : start + 1;
        return s.substr(begin, s.find('\n', begin) - begin);
    };
    return ::testing::AssertionFailure() << relative << " differs at line " << line << ":\n  expected: "
                                         << lineAt(expected, at) << "\n  actual:   " << lineAt(actual, at);
}

} // namespace rigreportgolden
