// Sailglance: shows a boat's project file (hull, rig, sails with their panels, patches,
// details and fibres, analysis results) in a turnable 3D view that exports pictures.
#include "platform/FileDialog.h"
#include "platform/MessageSink.h"
#include "settings/LibQuorrbase.h"
#include "viewer/qt/CSailglanceApp.h"
#include "viewer/qt/QtDialogSinks.h"
#include "viewer/qt/QtStartup.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::unique_ptr<QApplication> application = viewerqt::StartApplication(argc, argv);
    InitLibQuorrbase();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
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
