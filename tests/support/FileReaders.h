// Independent readers opening the files the code writes: djpeg for JPEG, tiffinfo for
// TIFF, poppler's pdfinfo, pdftotext, pdffonts and pdfimages for PDF, admesh for STL
// and ezdxf for DXF (scripts/install-deps installs them), each as a test verdict, and
// OpenCASCADE's STEP import (the tests' own checker program on it).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// What a command prints (empty when it cannot run).
inline std::string CommandOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
        out += buffer.data();
    return out;
}

// What pdfinfo prints for the file (empty when it cannot run).
inline std::string PdfInfo(const std::string& path) { return CommandOutput("pdfinfo '" + path + "'"); }
// The words of the file's pages as pdftotext gives them, each word with its box in
// points when boxes is set.
inline std::string PdfText(const std::string& path, bool boxes = false)
{
    return CommandOutput(std::string("pdftotext") + (boxes ? " -bbox" : "") + " '" + path + "' -");
}
// The fonts and the pictures the file holds, as pdffonts and pdfimages -list list them.
inline std::string PdfFonts(const std::string& path) { return CommandOutput("pdffonts '" + path + "'"); }
inline std::string PdfImages(const std::string& path) { return CommandOutput("pdfimages -list '" + path + "'"); }

// What OpenCASCADE's STEP reader made of a file (tests/occt/StepImportCheck.cpp):
// lengths in millimetres whatever unit the file declares.
struct OcctStepImport {
    bool ran = false;     // the checker ran and read the file
    std::string problem;  // why not, when it did not
    int roots = 0;
    int edges = 0;
    int faces = 0;
    bool hasBox = false;
    double box[6] = {0, 0, 0, 0, 0, 0}; // x, y, z lowest, then highest
    std::vector<std::string> fails;
};

// Runs the checker named by QUORR_STEP_IMPORT_CHECK (CTest sets it) on the file.
inline OcctStepImport ImportStep(const std::string& path)
{
    OcctStepImport result;
    const char* checker = std::getenv("QUORR_STEP_IMPORT_CHECK");
    if (checker == nullptr || *checker == '\0') {
        result.problem = "QUORR_STEP_IMPORT_CHECK is not set (run through ctest)";
        return result;
    }
    // The checker is not ours to leak-check: OpenCASCADE keeps memory to the end.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + checker + "' '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        result.problem = "the checker could not be started";
        return result;
    }
    std::string out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
        out += buffer.data();
    const int status = pclose(pipe.release());
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "roots")
            words >> result.roots;
        else if (key == "edges")
            words >> result.edges;
        else if (key == "faces")
            words >> result.faces;
        else if (key == "box")
            result.hasBox = static_cast<bool>(words >> result.box[0] >> result.box[1] >> result.box[2] >> result.box[3] >>
                                              result.box[4] >> result.box[5]);
        else if (key == "fail")
            result.fails.push_back(line.substr(5));
    }
    result.ran = status == 0;
    if (!result.ran)
        result.problem = "the checker failed: " + out;
    return result;
}

// Debian's python3-ezdxf lives with the system's python, whatever python a PATH finds.
inline const char* const kSystemPython = "/usr/bin/python3";

// Runs a python script with the system's python and one argument; the exit status and
// what the script printed.
inline int RunSystemPython(const std::string& script, const std::string& argument, std::string& output)
{
    const std::string command = std::string(kSystemPython) + " -c '" + script + "' '" + argument + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        output += buffer.data();
    return pclose(pipe);
}

// ezdxf reads the DXF file and its audit finds no error; the failure lists them.
inline ::testing::AssertionResult EzdxfAccepts(const std::string& path)
{
    std::string output;
    if (RunSystemPython("import ezdxf", "", output) != 0)
        return ::testing::AssertionFailure() << "python3-ezdxf is not installed (scripts/install-deps)";
    output.clear();
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "auditor = doc.audit()\n"
                               "for e in auditor.errors: print(e.message)\n"
                               "sys.exit(1 if auditor.has_errors else 0)\n";
    if (RunSystemPython(script, path, output) != 0)
        return ::testing::AssertionFailure() << "ezdxf rejects " << path << ":\n" << output;
    return ::testing::AssertionSuccess();
}

// Runs an ezdxf script that writes the drawing named by sys.argv[1].
inline ::testing::AssertionResult EzdxfWrites(const std::string& script, const std::string& path)
{
    std::string output;
    if (RunSystemPython("import sys, ezdxf\n" + script, path, output) != 0)
        return ::testing::AssertionFailure() << "ezdxf cannot write " << path << ":\n" << output;
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
