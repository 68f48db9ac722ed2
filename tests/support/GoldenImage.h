// Pictures tested as pictures: a rendered image against a stored PNG under the test
// data folder, within a small tolerance. A mismatch writes the actual picture and a
// difference picture beside the working folder; QUORR_UPDATE_GOLDENS=1 stores the
// actual picture as the golden instead. Every PNG written is opened by pngcheck.
#pragma once

#include "platform/ImageFile.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// pngcheck's verdict on a file: success when it reads the whole file without error.
inline ::testing::AssertionResult PngCheckAccepts(const std::string& path)
{
    if (std::system("command -v pngcheck >/dev/null 2>&1") != 0)
        return ::testing::AssertionFailure() << "pngcheck is not installed (scripts/install-deps)";
    const std::string command = "pngcheck -q '" + path + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return ::testing::AssertionFailure() << "pngcheck rejects " << path;
    return ::testing::AssertionSuccess();
}

// Pixels whose channels all lie within channelTolerance of the golden's match; the
// picture matches when no more than maxDifferingShare of its pixels do not.
inline ::testing::AssertionResult MatchesGoldenImage(const platform::RgbaImage& actual, const std::string& relative,
                                                     int channelTolerance = 24, double maxDifferingShare = 0.003)
{
    const std::string golden = GoldenPath(relative);
    std::string error;
    if (std::getenv("QUORR_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        if (!platform::SaveImageFile(golden.c_str(), actual, &error))
            return ::testing::AssertionFailure() << "cannot store " << golden << ": " << error;
        return PngCheckAccepts(golden);
    }
    platform::RgbaImage expected;
    if (!platform::LoadImageFile(golden.c_str(), expected, &error))
        return ::testing::AssertionFailure() << "no golden picture " << golden << ": " << error;
    int differing = 0;
    platform::RgbaImage difference(actual.width, actual.height);
    const bool sameSize = expected.width == actual.width && expected.height == actual.height;
    for (int y = 0; sameSize && y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            int worst = 0;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(actual.At(x, y)[c]) - int(expected.At(x, y)[c])));
            std::uint8_t* d = difference.At(x, y);
            d[0] = d[1] = d[2] = static_cast<std::uint8_t>(std::min(255, worst * 4));
            d[3] = 255;
            differing += worst > channelTolerance;
        }
    const double share = actual.width * actual.height > 0 ? double(differing) / (actual.width * actual.height) : 1.0;
    if (sameSize && share <= maxDifferingShare)
        return ::testing::AssertionSuccess();
    const std::filesystem::path out = std::filesystem::current_path() / "golden-failures" / relative;
    std::filesystem::create_directories(out.parent_path());
    const std::string stem = (out.parent_path() / out.stem()).string();
    platform::SaveImageFile((stem + ".actual.png").c_str(), actual);
    EXPECT_TRUE(PngCheckAccepts(stem + ".actual.png"));
    if (sameSize) {
        platform::SaveImageFile((stem + ".difference.png").c_str(), difference);
        EXPECT_TRUE(PngCheckAccepts(stem + ".difference.png"));
    }
    return ::testing::AssertionFailure() << relative << ": "
                                         << (sameSize ? std::to_string(differing) + " pixels differ"
                                                      : std::string("the sizes differ"))
                                         << "; actual and difference written to " << stem << ".*.png";
}

} // namespace testsupport
