// Independent readers opening the files the code writes: djpeg for JPEG, tiffinfo for
// TIFF, pdfinfo for PDF and admesh for STL (scripts/install-deps installs them), each as
// a test verdict.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace testsupport {

// The reader's verdict: success when `tool args 'path'` runs and exits with 0.
inline ::testing::AssertionResult ReaderAccepts(const std::string& tool, const std::string& args,
                                                const std::string& path)
{
    if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0)
        return ::testing::AssertionFailure() << tool << " is not installed (scripts/install-deps)";
    const std::string command = tool + " " + args + " '" + path + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return ::testing::AssertionFailure() << tool << " rejects " << path;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult DjpegAccepts(const std::string& path)
{
    return ReaderAccepts("djpeg", "-outfile /dev/null", path);
}

inline ::testing::AssertionResult TiffinfoAccepts(const std::string& path)
{
    return ReaderAccepts("tiffinfo", "-D", path);
}

inline ::testing::AssertionResult PdfinfoAccepts(const std::string& path) { return ReaderAccepts("pdfinfo", "", path); }

// admesh reads the facets and checks the mesh; it refuses a file it finds no facets in.
inline ::testing::AssertionResult AdmeshAccepts(const std::string& path) { return ReaderAccepts("admesh", "", path); }

// What pdfinfo prints for the file (empty when it cannot run).
inline std::string PdfInfo(const std::string& path)
{
    const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
        out += buffer.data();
    return out;
}

} // namespace testsupport
