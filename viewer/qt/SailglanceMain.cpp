// Sailglance: shows a boat's project file (hull, rig, sails with their panels, patches,
// details and fibres, analysis results) in a turnable 3D view that exports pictures.
#include "platform/FileDialog.h"
#include "platform/GLDevice.h"
#include "platform/MessageSink.h"
#include "settings/LibQuorrbase.h"
#include "viewer/qt/CSailglanceApp.h"
#include "viewer/qt/QtDialogSinks.h"
#include "viewer/qt/QtStartup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

namespace {

// Help, the version and a bad command line are answered on the terminal, without a
// window and without a display. The result is the exit status, or -1 to go on.
int AnswerCommandLine(const std::vector<std::string>& arguments)
{
    const CSailglanceApp::CommandLine line = CSailglanceApp::ParseCommandLine(arguments);
    switch (line.action) {
    case CSailglanceApp::CommandLine::Action::Help: std::fputs(CSailglanceApp::Usage(), stdout); return 0;
    case CSailglanceApp::CommandLine::Action::Version: std::printf("%s\n", CSailglanceApp::Version().c_str()); return 0;
    case CSailglanceApp::CommandLine::Action::Bad:
        std::fprintf(stderr, "Sailglance: %s\n%s", line.error.c_str(), CSailglanceApp::Usage());
        return 2;
    case CSailglanceApp::CommandLine::Action::Run: break;
    }
    return -1;
}

// Without a display a picture is drawn on Qt's off-screen platform; a window cannot be
// shown at all. Said in one line, with the way round it, where Qt would abort. The
// result is the exit status, or -1 to go on.
constexpr int kNoDisplay = 2;
int PlaceWindows(int argc, char** argv, bool pictureOnly)
{
    switch (viewerqt::ChooseWindowPlace(argc, argv, pictureOnly)) {
    case viewerqt::WindowPlace::QtsChoice: return -1;
    case viewerqt::WindowPlace::NoDisplay:
        std::fputs("Sailglance: no display to show the viewer on (neither DISPLAY nor WAYLAND_DISPLAY is set): run it "
                   "on a desktop or under xvfb-run, or draw a picture with --export-image\n",
                   stderr);
        return kNoDisplay;
    case viewerqt::WindowPlace::OffScreen: break;
    }
    // The view draws through its own EGL context whatever Qt's platform: the picture is
    // the one a window would show, where the machine's EGL can draw without a display.
    const platform::GLDevice probe(1, 1);
    if (!probe.HasDisplay()) {
        std::fprintf(stderr,
                     "Sailglance: the picture cannot be drawn without a display here: %s; run it under xvfb-run\n",
                     probe.Error().c_str());
        return kNoDisplay;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    // The whole command line is judged before Qt starts, which may need a display: a
    // wrong one gets the usage with or without one. Qt's own options (such as -platform)
    // are left to Qt.
    const std::vector<std::string> arguments = viewerqt::ProgramArguments(argc, argv);
    if (const int status = AnswerCommandLine(arguments); status >= 0)
        return status;
    const bool batch = !arguments.empty() && arguments[0] == "--export-image";
    if (const int status = PlaceWindows(argc, argv, batch); status >= 0)
        return status;
    std::unique_ptr<QApplication> application = viewerqt::StartApplication(argc, argv);
    InitLibQuorrbase();
    // A picture made without a user has no one to answer a box: the libraries' notes
    // go to standard error then, as they do without a host.
    if (!batch)
        viewerqt::InstallDialogSinks();
    int result = 0;
    {
        CSailglanceApp app;
        app.SetCommandLine(arguments);
        if (!app.InitInstance()) {
            // A box the framework showed (a file that could not be read) is seen first.
            QApplication::processEvents();
            result = 1;
        } else if (app.IsExportImageRun()) {
            result = app.RunExportImage();
        } else {
            result = application->exec();
        }
        app.ExitInstance();
    }
    viewerqt::RemoveDialogSinks();
    return result;
}
