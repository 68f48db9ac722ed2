// The viewer and the demonstration programs run as child processes: help, the
// version and command lines they cannot take, answered on the terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ScratchFolder.h"

namespace {

struct ProgramAnswer {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ProgramTextOf(const std::string& path)
{
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// A program of the build folder (viewer/Sailglance, examples/quorr_demo) run in the
// scratch folder with the arguments, under a time limit: a window or a box that waits
// for a user is a failure, not a hang.
ProgramAnswer RunBuiltProgram(const testsupport::ScratchFolder& folder, const std::string& program,
                              const std::string& arguments)
{
    const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    const std::string out = folder / "program-out.txt";
    const std::string err = folder / "program-err.txt";
    const std::string command = "cd '" + folder.Path() + "' && timeout 60 " + (build / program).string() + " " +
                                arguments + " > '" + out + "' 2> '" + err + "' < /dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ProgramTextOf(out), ProgramTextOf(err)};
}

TEST(ProgramCommandLineTest, HelpAndVersionAnswerOnStandardOutputWithoutAWindow)
{
    testsupport::ScratchFolder folder;
    const struct {
        const char* program;
        const char* arguments;
        const char* says;
    } cases[] = {
        {"viewer/Sailglance", "--help", "Sailglance --export-image PICTURE.png PROJECT.KLD"},
        {"viewer/Sailglance", "-h", "usage:"},
        {"viewer/Sailglance", "--version", "Version"},
        {"viewer/sailglance_demo_project", "--help", "usage: sailglance_demo_project PROJECT.KLD"},
        {"examples/quorr_demo", "--help", "usage: quorr_demo [DATA [OUTPUT]]"},
        {"examples/quorr_demo", "--help", "into the output\n  folder OUTPUT"},
    };
    for (const auto& c : cases) {
        const ProgramAnswer answer = RunBuiltProgram(folder, c.program, c.arguments);
        EXPECT_EQ(answer.status, 0) << c.program << " " << c.arguments << ": " << answer.err;
        EXPECT_NE(answer.out.find(c.says), std::string::npos) << c.program << " " << c.arguments << ": " << answer.out;
        EXPECT_EQ(answer.err, "") << c.program << " " << c.arguments;
    }
    // No file named after the option, no data folder taken from it.
    EXPECT_FALSE(std::filesystem::exists(folder / "--help"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 2);
}

TEST(ProgramCommandLineTest, ABadCommandLineSaysWhatIsWrongAndFails)
{
    testsupport::ScratchFolder folder;
    const struct {
        const char* program;
        const char* arguments;
        const char* says;
    } cases[] = {
        {"viewer/Sailglance", "--export-image", "--export-image needs the picture to write and the project"},
        {"viewer/Sailglance", "--export-image picture.png", "--export-image needs the picture to write and the project"},
        {"viewer/Sailglance", "--export-image p.png a.KLD b.KLD", "\"b.KLD\" is one too many"},
        {"viewer/Sailglance", "a.KLD b.KLD", "one project at a time: \"b.KLD\" is one too many"},
        {"viewer/Sailglance", "--fullscreen a.KLD", "unknown option --fullscreen"},
        {"viewer/sailglance_demo_project", "--force", "unknown option --force"},
        {"viewer/sailglance_demo_project", "", "sailglance_demo_project: a project file name is needed\nusage:"},
        {"viewer/sailglance_demo_project", "a.KLD b.KLD", "sailglance_demo_project: one project file, 2 given\nusage:"},
        {"examples/quorr_demo", "--fast", "unknown option --fast"},
    };
    for (const auto& c : cases) {
        const ProgramAnswer answer = RunBuiltProgram(folder, c.program, c.arguments);
        EXPECT_NE(answer.status, 0) << c.program << " " << c.arguments;
        EXPECT_NE(answer.status, -1) << c.program << " " << c.arguments;
        EXPECT_NE(answer.err.find(c.says), std::string::npos) << c.program << " " << c.arguments << ": " << answer.err;
    }
    // Nothing is written for a command line refused.
    EXPECT_FALSE(std::filesystem::exists(folder / "a.KLD"));
}

// A project that cannot be written is said once, in the program's own words, with the
// reason a user can act on; the folder asked for is not made.
TEST(ProgramCommandLineTest, TheProjectWriterSaysOnceWhyItCannotWrite)
{
    testsupport::ScratchFolder folder;
    const std::string missing = folder / "no/such";
    const std::string project = missing + "/x.KLD";
    const ProgramAnswer answer = RunBuiltProgram(folder, "viewer/sailglance_demo_project", "'" + project + "'");
    EXPECT_EQ(answer.status, 1);
    EXPECT_EQ(answer.err, "sailglance_demo_project: cannot write " + project + ": the folder " + missing +
                              " does not exist\n");
    EXPECT_EQ(answer.out, "");
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A folder where the file should be is named as what it is.
    const std::string taken = folder / "taken.KLD";
    std::filesystem::create_directory(taken);
    const ProgramAnswer onFolder = RunBuiltProgram(folder, "viewer/sailglance_demo_project", "'" + taken + "'");
    EXPECT_EQ(onFolder.status, 1);
    EXPECT_EQ(onFolder.err, "sailglance_demo_project: cannot write " + taken + ": " + taken + " is a folder, not a file.\n");
}

} // namespace
