// The viewer and the demonstration programs run as child processes: help, the
// version and command lines they cannot take, answered on the terminal.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ViewerQtApplication.h"

#include "platform/ImageFile.h"
#include "platform/TextEncoding.h"
#include "support/ArchiveBytes.h"
#include "support/FifoReader.h"
#include "support/GoldenImage.h"
#include "support/ScratchFolder.h"
#include "viewer/demo/ReferenceProject.h"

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
// The environment, when given, is set or unset for the program ("env -u DISPLAY ...").
ProgramAnswer RunBuiltProgram(const testsupport::ScratchFolder& folder, const std::string& program,
                              const std::string& arguments, const std::string& environment = "")
{
    const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    const std::string out = folder / "program-out.txt";
    const std::string err = folder / "program-err.txt";
    const std::string command = "cd '" + folder.Path() + "' && " + (environment.empty() ? "" : "env " + environment + " ") +
                                "timeout 60 " + (build / program).string() + " " +
                                arguments + " > '" + out + "' 2> '" + err + "' < /dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ProgramTextOf(out), ProgramTextOf(err)};
}

// No display named, no platform asked for: what a shell on a server or a batch job has.
constexpr const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

// Pixels of two pictures of one size that differ by more than the tolerance in a channel.
std::size_t DifferingPixels(const platform::RgbaImage& a, const platform::RgbaImage& b, int channelTolerance)
{
    std::size_t differing = 0;
    for (std::size_t k = 0; k < a.pixels.size(); k += 4) {
        bool differs = false;
        for (std::size_t c = 0; c < 4; ++c)
            differs = differs || std::abs(int(a.pixels[k + c]) - int(b.pixels[k + c])) > channelTolerance;
        differing += differs;
    }
    return differing;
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
        {"examples/quorr_demo", "--help", "usage: quorr_demo [--steps LIST] [DATA [OUTPUT]]"},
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
    // What the steps that build on the main's cutting pattern, and on its cloths, say they need.
    const std::string mainLaidOut = "needs step 8: the reference main is laid out in its cutting pattern there\n";
    const std::string clothsGiven = "needs step 9: the main's panels are given their cloths there\n";
    const struct {
        const char* program;
        const char* arguments;
        std::string says;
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
        {"examples/quorr_demo", "--steps", "--steps needs the list of steps"},
        {"examples/quorr_demo", "--steps 0", "--steps takes step numbers from 1 to 32 and ranges"},
        {"examples/quorr_demo", "--steps 33", "not \"33\""},
        {"examples/quorr_demo", "--steps 17-15", "not \"17-15\""},
        {"examples/quorr_demo", "--steps 8,,9 data a.KLD", "not \"8,,9\""},
        {"examples/quorr_demo", "--steps 8 data a.KLD extra", "3 names given, at most two taken"},
        // A step listed without the one it builds on fails, never by a crash, naming the
        // step it needs in one form whatever it needs.
        {"examples/quorr_demo", "--steps 5 data out",
         "Step 5 (Sail surface) failed: needs step 3: the luff curve is built there\n"},
        {"examples/quorr_demo", "--steps 10 data out", "Step 10 (Aero lattice and pressures) failed: " + mainLaidOut},
        {"examples/quorr_demo", "--steps 13 data out", "Step 13 (Membrane analysis) failed: " + mainLaidOut},
        {"examples/quorr_demo", "--steps 15 data out", "Step 15 (Cross-cut panels) failed: " + mainLaidOut},
        {"examples/quorr_demo", "--steps 18 data out", "Step 18 (Design views) failed: " + mainLaidOut},
        {"examples/quorr_demo", "--steps 19 data out", "Step 19 (Camber editor) failed: " + mainLaidOut},
        {"examples/quorr_demo", "--steps 31 data out",
         "Step 31 (Rig reports) failed: needs step 30: the reference rig is solved there\n"},
        // The membrane steps fly the main's panels in the cloths step 9 gives them; without
        // it every panel would fly the first cloth.
        {"examples/quorr_demo", "--steps 8,13 data out", "Step 13 (Membrane analysis) failed: " + clothsGiven},
        {"examples/quorr_demo", "--steps 8,14 data out", "Step 14 (Aero-elastic iterations) failed: " + clothsGiven},
        {"examples/quorr_demo", "--steps 8,30 data out", "Step 30 (Rig analysis) failed: " + clothsGiven},
        // The first step to read the example data names the folder that is not there.
        {"examples/quorr_demo", "nothere out",
         "Step 2 (Cloth library) failed: the example data folder nothere does not exist\n"},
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

// Without a display (none named, no platform asked for), the viewer still answers a
// command line it cannot take with the usage and status 2, as under X; Qt's own
// options are Qt's, not unknown ones.
TEST(ProgramCommandLineTest, TheViewerJudgesItsCommandLineBeforeItNeedsADisplay)
{
    testsupport::ScratchFolder folder;
    const std::string noDisplay = kNoDisplay;
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--bogus", "Sailglance: unknown option --bogus\nusage:"},
        {"--export-image v.png", "Sailglance: --export-image needs the picture to write and the project to draw\nusage:"},
        {"-platform xcb --bogus", "Sailglance: unknown option --bogus\nusage:"},
        {"--reverse -style=fusion -display :99 a.KLD b.KLD", "one project at a time: \"b.KLD\" is one too many\nusage:"},
    };
    for (const auto& c : cases) {
        const ProgramAnswer answer = RunBuiltProgram(folder, "viewer/Sailglance", c.arguments, noDisplay);
        EXPECT_EQ(answer.status, 2) << c.arguments << ": " << answer.err;
        EXPECT_NE(answer.err.find(c.says), std::string::npos) << c.arguments << ": " << answer.err;
        EXPECT_EQ(answer.out, "") << c.arguments;
    }
    const ProgramAnswer help = RunBuiltProgram(folder, "viewer/Sailglance", "-platform xcb --help", noDisplay);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("usage:"), std::string::npos) << help.out;

    // A right command line goes on to Qt with Qt's options: here a platform that needs
    // no display, and a project that is not there.
    const ProgramAnswer run =
        RunBuiltProgram(folder, "viewer/Sailglance", "-platform offscreen --export-image v.png missing.KLD", noDisplay);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "v.png"));
}

// Without a display a picture is still drawn (off screen), where Qt's own platform start
// would abort the program; a window, which has nowhere to go, is refused in one line
// that says how to get one; so is a picture where nothing can draw without a display.
TEST(ProgramCommandLineTest, WithoutADisplayTheViewerDrawsItsPictureAndSaysWhatItsWindowNeeds)
{
    if (!viewerqttest::ViewerApplicationWithGL())
        return;
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(referenceproject::WriteReferenceProject(folder / "boat.KLD"));
    // A variable set empty names no display and no platform, as one unset: Qt's own
    // start would abort on it.
    const char* const noDisplays[] = {
        kNoDisplay,
        "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=",
        "-u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=",
        "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=",
        "DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=",
    };
    for (const char* environment : noDisplays) {
        SCOPED_TRACE(environment);
        std::filesystem::remove(folder / "v.png");
        const ProgramAnswer picture =
            RunBuiltProgram(folder, "viewer/Sailglance", "--export-image v.png boat.KLD", environment);
        ASSERT_EQ(picture.status, 0) << picture.err;
        platform::RgbaImage drawn;
        ASSERT_TRUE(platform::LoadImageFile((folder / "v.png").c_str(), drawn));
        EXPECT_GT(drawn.width, 100);
        EXPECT_GT(drawn.height, 100);
        EXPECT_TRUE(testsupport::PngCheckAccepts(folder / "v.png"));
        // Not the background alone: the boat is in it.
        platform::RgbaImage background(drawn.width, drawn.height);
        for (std::size_t k = 0; k < background.pixels.size(); ++k)
            background.pixels[k] = drawn.pixels[k % 4];
        EXPECT_GT(DifferingPixels(drawn, background, 8), background.pixels.size() / 4 / 20);
    }

    const std::string noWindow = "Sailglance: no display to show the viewer on (neither DISPLAY nor "
                                 "WAYLAND_DISPLAY is set): run it on a desktop or under xvfb-run, or draw a "
                                 "picture with --export-image\n";
    const struct {
        const char* arguments;
        const char* environment;
        std::string err; // the whole of it: one line
    } cases[] = {
        {"boat.KLD", kNoDisplay, noWindow},
        {"", kNoDisplay, noWindow},
        {"boat.KLD", "DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=", noWindow},
        // Without EGL's vendors (glvnd's list of them emptied) nothing draws off screen.
        {"--export-image w.png boat.KLD", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                          "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/vendor.json",
         "Sailglance: the picture cannot be drawn without a display here: EGL could not be initialised (no "
            "surfaceless or default display); run it under xvfb-run\n"},
    };
    for (const auto& c : cases) {
        const ProgramAnswer answer = RunBuiltProgram(folder, "viewer/Sailglance", c.arguments, c.environment);
        EXPECT_EQ(answer.status, 2) << c.arguments << ": " << answer.err;
        EXPECT_EQ(answer.err, c.err) << c.arguments;
        EXPECT_EQ(answer.out, "") << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "w.png"));
    // A project that cannot be read is said as with a display, not lost in an abort.
    const ProgramAnswer missing =
        RunBuiltProgram(folder, "viewer/Sailglance", "--export-image m.png missing.KLD", kNoDisplay);
    EXPECT_EQ(missing.status, 1) << missing.err;
    EXPECT_NE(missing.err.find("missing.KLD"), std::string::npos) << missing.err;
}

// Run under an X server (the viewerqt_x11 entry runs it under xvfb-run): the picture
// drawn off screen, without the display, is the one drawn on it.
TEST(ProgramCommandLineTest, OnX11ThePictureDrawnWithoutTheDisplayIsTheOneDrawnOnIt)
{
    if (!viewerqttest::ViewerApplicationWithGL())
        return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb";
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(referenceproject::WriteReferenceProject(folder / "boat.KLD", true));
    const ProgramAnswer onX11 =
        RunBuiltProgram(folder, "viewer/Sailglance", "--export-image x11.png boat.KLD", "QT_QPA_PLATFORM=xcb");
    ASSERT_EQ(onX11.status, 0) << onX11.err;
    const ProgramAnswer offScreen =
        RunBuiltProgram(folder, "viewer/Sailglance", "--export-image off.png boat.KLD", kNoDisplay);
    ASSERT_EQ(offScreen.status, 0) << offScreen.err;
    platform::RgbaImage x11, off;
    ASSERT_TRUE(platform::LoadImageFile((folder / "x11.png").c_str(), x11));
    ASSERT_TRUE(platform::LoadImageFile((folder / "off.png").c_str(), off));
    ASSERT_EQ(off.width, x11.width);
    ASSERT_EQ(off.height, x11.height);
    // As the stored pictures are matched: 0.3 % of the pixels may differ by more than 24.
    const std::size_t pixels = x11.pixels.size() / 4;
    EXPECT_LE(DifferingPixels(x11, off, 24), pixels * 3 / 1000) << "of " << pixels << " pixels";
}

// The demonstration's steps that lay and cut the main and write its files, run as a
// sailmaker runs them: every panel fits its cloth, the cloths are named after the
// library's, each file's printed size is its size on disk, every figure has its unit,
// and the report for people is UTF-8.
TEST(ProgramCommandLineTest, TheDemoPrintsWhatIsOnDiskInNamedClothsAndUnits)
{
    testsupport::ScratchFolder folder;
    const std::string data = testsupport::GoldenPath("../../examples/data");
    const std::string out = folder / "demo";
    const ProgramAnswer demo =
        RunBuiltProgram(folder, "examples/quorr_demo", "--steps 2,8,9,15,17,20,21,23,28 '" + data + "' '" + out + "'");
    ASSERT_EQ(demo.status, 0) << demo.err << demo.out;
    EXPECT_NE(demo.out.find("\n10 of the 32 steps done."), std::string::npos) << demo.out;

    // The sizes of the cutting and exchange files, as ls shows them.
    const std::regex size("  (\\S+): (\\d+) bytes\n");
    int sizes = 0;
    for (std::sregex_iterator m(demo.out.begin(), demo.out.end(), size), end; m != end; ++m, ++sizes)
        EXPECT_EQ(std::stoull((*m)[2]), std::filesystem::file_size((*m)[1].str())) << (*m)[1];
    EXPECT_EQ(sizes, 5) << demo.out;

    // Every panel of the main fits its 1.37 m cloth.
    const std::regex panel("  panel +(\\d+): length [0-9.]+m, width ([0-9.]+)m,");
    int panels = 0;
    for (std::sregex_iterator m(demo.out.begin(), demo.out.end(), panel), end; m != end; ++m, ++panels)
        EXPECT_LE(std::stod((*m)[2]), 1.370) << "panel " << (*m)[1];
    EXPECT_GT(panels, 5) << demo.out;

    // The main weighs as its two cloths lie, not as if the whole of it were its heaviest.
    const std::regex weight("  weight ([0-9.]+) N in its cloths Dacron 8\\.0oz \\(343 g/m\xC2\xB2\\) and Dacron "
                            "6\\.2oz \\(266 g/m\xC2\xB2\\) over its area of ([0-9.]+)m\xC2\xB2\n");
    std::smatch weighed;
    ASSERT_TRUE(std::regex_search(demo.out, weighed, weight)) << demo.out;
    const double oneCloth = 0.3426 * 9.81 * std::stod(weighed[2].str());
    EXPECT_LT(std::stod(weighed[1].str()), oneCloth - 3.0) << weighed[0];
    EXPECT_GT(std::stod(weighed[1].str()), 0.2655 * 9.81 * std::stod(weighed[2].str())) << weighed[0];

    const struct {
        const char* says;
        bool present;
    } words[] = {
        {"elements of Dacron 8.0oz", true},
        {"elements of Dacron 6.2oz", true},
        {"elements of cloth", false},
        {"E 1.8e+09 Pa", true},
        {"g/m\xC2\xB2 (", true},
        {" m2", false},
        {"g/m2", false},
        {"errors in mm, lengths in m", true},
        {") m, looking at (", true},
        {"no setting rows (the operating set holds no aerodynamic results)", true},
        {"0 setting rows", false},
        {"the same mesh", true},
    };
    for (const auto& w : words)
        EXPECT_EQ(demo.out.find(w.says) != std::string::npos, w.present) << w.says << "\n" << demo.out;

    // The design data file, for people: its degree and squared signs in UTF-8.
    const std::string designData = ProgramTextOf(out + "/main-design-data.txt");
    EXPECT_TRUE(platform::IsValidUtf8(designData));
    EXPECT_NE(designData.find("\xC2\xB0"), std::string::npos);
    EXPECT_NE(designData.find("m\xC2\xB2"), std::string::npos);
}

// The steps that write the main's developed panels each stand on step 8 alone: without
// the cutting files' step before them, the nesting job still holds every panel and the
// AAMA files are written.
TEST(ProgramCommandLineTest, TheDemoNestsAndExchangesTheMainsPanelsWithoutTheCuttingFilesStep)
{
    testsupport::ScratchFolder folder;
    const std::string data = testsupport::GoldenPath("../../examples/data");
    const std::string out = folder / "demo";
    for (const char* steps : {"8,21", "8,25"}) {
        const std::string arguments = std::string("--steps ") + steps + " '" + data + "' '" + out + "'";
        const ProgramAnswer demo = RunBuiltProgram(folder, "examples/quorr_demo", arguments);
        EXPECT_EQ(demo.status, 0) << steps << ": " << demo.err;
        if (std::string(steps) == "8,21") {
            EXPECT_NE(demo.out.find("  11 panels recorded for the nested sheets\n"), std::string::npos) << demo.out;
            EXPECT_NE(ProgramTextOf(out + "/main-nest.xml").find("<Part "), std::string::npos);
        } else {
            EXPECT_NE(demo.out.find("the main's panels as 11 AAMA pattern files"), std::string::npos) << demo.out;
        }
    }
}

// A FIFO that a program reads, in the place of files the demonstration writes, gets
// each file whole; the demonstration shows it written to, with no size, reads nothing
// back from it and waits on nothing (the run's time limit, which the readers outlast,
// would fail it).
TEST(ProgramCommandLineTest, TheDemoWritesIntoAFifoWholeAndNeverReadsItBack)
{
    testsupport::ScratchFolder folder;
    const std::string data = testsupport::GoldenPath("../../examples/data");
    const std::string out = folder / "demo";
    std::filesystem::create_directory(out);
    const struct {
        const char* name;
        const char* holds; // what the whole file holds near its end
    } targets[] = {
        {"main-design-data.txt", "Section Data"},
        {"main-grid-newton.log", "Delta X = "},
        {"main-layered.dxf", "0\r\nEOF\r\n"},
        {"rig-hull.dxf", "0\r\nEOF\r\n"},
    };
    std::vector<std::unique_ptr<testsupport::FifoReader>> readers;
    for (const auto& t : targets) {
        ASSERT_EQ(::mkfifo((out + "/" + t.name).c_str(), 0644), 0) << t.name;
        readers.push_back(std::make_unique<testsupport::FifoReader>(out + "/" + t.name, std::chrono::seconds(70)));
        ASSERT_TRUE(readers.back()->IsOpen()) << t.name;
    }
    const ProgramAnswer demo =
        RunBuiltProgram(folder, "examples/quorr_demo", "--steps 8,12,17,20,25 '" + data + "' '" + out + "'");
    EXPECT_EQ(demo.status, 0) << demo.err << demo.out;
    for (size_t k = 0; k < std::size(targets); ++k) {
        const std::string path = out + "/" + targets[k].name;
        const std::string received = readers[k]->Received();
        EXPECT_NE(received.find(targets[k].holds), std::string::npos) << path << ": " << received.size() << " bytes";
        EXPECT_NE(demo.out.find("written to the FIFO " + path + ", not read back"), std::string::npos)
            << path << "\n" << demo.out;
        EXPECT_TRUE(std::filesystem::is_fifo(path)) << path;
    }
    // The files beside them are shown by their size, as before.
    EXPECT_NE(demo.out.find("  " + out + "/main-block.dxf: "), std::string::npos) << demo.out;
}

// A picture that cannot be written (a FIFO no program reads in its place) is said once,
// the file named once, with the system's reason; so is a cutting file.
TEST(ProgramCommandLineTest, TheDemoSaysOnceWhyAFileCannotBeWritten)
{
    testsupport::ScratchFolder folder;
    const std::string data = testsupport::GoldenPath("../../examples/data");
    const std::string out = folder / "demo";
    std::filesystem::create_directory(out);
    const std::string picture = out + "/asym.png";
    ASSERT_EQ(::mkfifo(picture.c_str(), 0644), 0);
    const ProgramAnswer demo = RunBuiltProgram(folder, "examples/quorr_demo", "--steps 7 '" + data + "' '" + out + "'");
    EXPECT_EQ(demo.status, 1);
    const std::string failed = "Step 7 (Reference sails) failed: cannot write " + picture + ": ";
    ASSERT_NE(demo.err.find(failed), std::string::npos) << demo.err;
    EXPECT_EQ(demo.err.find(picture, demo.err.find(failed) + failed.size()), std::string::npos) << demo.err;
    EXPECT_EQ(demo.err.find("annot write", demo.err.find(failed) + failed.size()), std::string::npos) << demo.err;

    // A file's writer says why in its box and tells its caller nothing: the FIFO, which
    // has no size to tell a failure by, is not shown written to.
    const struct {
        const char* steps;
        const char* file;
        const char* step;
    } writers[] = {
        {"8,20", "main-layered.dxf", "Step 20 (Cutting files)"},
        {"8,21", "main.stl", "Step 21 (STL surface and nesting job)"},
        {"8,25", "rig-hull.dxf", "Step 25 (Exchange files)"},
        {"8,25", "boat.dxf", "Step 25 (Exchange files)"},
        {"8,25", "main-graphcam.dxf", "Step 25 (Exchange files)"},
        {"8,26", "boat.step", "Step 26 (STEP boat and CFD result)"},
        {"8,28", "main-grid.x", "Step 28 (Design document)"},
        {"8,28", "main-aero.x", "Step 28 (Design document)"},
        {"8,28", "upwind.tfa", "Step 28 (Design document)"},
    };
    for (const auto& w : writers) {
        const std::string into = folder / (std::string("into-") + w.file);
        std::filesystem::create_directory(into);
        const std::string fifo = into + "/" + w.file;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        const ProgramAnswer job = RunBuiltProgram(folder, "examples/quorr_demo",
                                                  std::string("--steps ") + w.steps + " '" + data + "' '" + into + "'");
        EXPECT_EQ(job.status, 1) << w.file;
        const std::string refused =
            std::string(w.step) + " failed: cannot write " + fifo + ": its writer says why above\n";
        EXPECT_NE(job.err.find(refused), std::string::npos) << job.err;
        EXPECT_EQ(job.out.find("written to the FIFO"), std::string::npos) << job.out;
    }
}

// The example data edited wrongly: each fault refused with the file and the line, or
// the cloth, that holds it.
TEST(ProgramCommandLineTest, TheDemoRefusesALuffPointItCannotTakeByItsLine)
{
    testsupport::ScratchFolder folder;
    const std::string source = testsupport::GoldenPath("../../examples/data");
    const struct {
        const char* line; // in place of luff.txt's "-0.070 6.000"
        std::string says;
    } cases[] = {
        {"1e400 6.000", "luff.txt line 6: 1e400 m lies beyond the model's reach of 1000 m: 1e400 6.000"},
        {"-0.070 1000.001", "luff.txt line 6: 1000.001 m lies beyond the model's reach of 1000 m"},
        {"nan 6.000", "luff.txt line 6 is not \"x z\" in metres: nan 6.000"},
        {"-0.070 inf", "luff.txt line 6 is not \"x z\" in metres: -0.070 inf"},
        {"-0.070 6.000 7.5", "luff.txt line 6 holds more than \"x z\": -0.070 6.000 7.5"},
    };
    int k = 0;
    for (const auto& c : cases) {
        const std::string data = folder / ("data" + std::to_string(++k));
        std::filesystem::copy(source, data);
        std::string luff = ProgramTextOf(data + "/luff.txt");
        const size_t at = luff.find("-0.070 6.000");
        ASSERT_NE(at, std::string::npos);
        luff.replace(at, 12, c.line);
        std::ofstream(data + "/luff.txt", std::ios::binary | std::ios::trunc) << luff;
        const ProgramAnswer demo = RunBuiltProgram(folder, "examples/quorr_demo", "--steps 3 '" + data + "' out");
        EXPECT_EQ(demo.status, 1) << c.line;
        EXPECT_NE(demo.err.find("Step 3 (Luff curve) failed: " + c.says), std::string::npos)
            << c.line << ": " << demo.err;
    }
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
