// Sailglance: shows a boat's project file (hull, rig, sails with their panels, patches,
// details and fibres, analysis results) in a turnable 3D view that exports pictures.
#include "platform/FileDialog.h"
#include "platform/MessageSink.h"
#include "settings/LibQuorrbase.h"
#include "viewer/qt/CSailglanceApp.h"
#include "viewer/qt/QtDialogSinks.h"
#include "viewer/qt/QtStartup.h"

#include <QApplication>

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

// Help, the version and a bad command line are answered on the terminal, without a
// window (and, for help and the version, without a display). The result is the exit
// status, or -1 to go on.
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

} // namespace

int main(int argc, char** argv)
{
    // Help and the version before Qt, which needs a display; Qt's own options (such as
    // -platform) are taken out of the command line before the rest is judged.
    const CSailglanceApp::CommandLine::Action early = CSailglanceApp::ParseCommandLine(Arguments(argc, argv)).action;
    if (early == CSailglanceApp::CommandLine::Action::Help || early == CSailglanceApp::CommandLine::Action::Version)
        return AnswerCommandLine(Arguments(argc, argv));
    std::unique_ptr<QApplication> application = viewerqt::StartApplication(argc, argv);
    const std::vector<std::string> arguments = Arguments(argc, argv);
    if (const int status = AnswerCommandLine(arguments); status >= 0)
        return status;
    InitLibQuorrbase();
    // A picture made without a user has no one to answer a box: the libraries' notes
    // go to standard error then, as they do without a host.
    const bool batch = !arguments.empty() && arguments[0] == "--export-image";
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
