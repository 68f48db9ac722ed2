/*
 * Joins a relative path to the test data root: the environment's folder if set, else the
 * compiled-in one.
 */
#include "support/ArchiveBytes.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

// An absolute argument replaces the root, as operator/ defines.
std::string GoldenPath(const std::string& relativePath)
{
    const char* env = std::getenv("QUORR_TEST_DATA");
    const std::filesystem::path root = env ? std::filesystem::path(env) : std::filesystem::path(QUORR_TEST_DATA_DIR);
    return (root / relativePath).string();
}

} // namespace testsupport
