// The start-up the viewer program and its Qt tests share: where its windows go, the
// X11 OpenGL integration through EGL, the application object, and the "C" numeric
// conventions back after Qt has set the user's locale.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace viewerqt {

// Creates the application (argc and argv must outlive it). QT_XCB_GL_INTEGRATION is
// set to "xcb_egl" unless the user set it; on X11 the process's EGL display is asked
// for on Qt's X11 connection.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Where Qt puts the program's windows. A user who names a platform (-platform,
// QT_QPA_PLATFORM) or a display (DISPLAY, WAYLAND_DISPLAY, -display) gets Qt's own
// choice; without either, Qt's default platform cannot start and ends the process, so
// a picture drawn off screen (--export-image) goes to the off-screen platform, and a
// window has nowhere to go.
enum class WindowPlace { QtsChoice, OffScreen, NoDisplay };
WindowPlace ChooseWindowPlace(int argc, const char* const* argv, bool pictureOnly);

// The program's arguments (argv[1] on) without the toolkit's own options and their
// values ("-platform offscreen", "-style=fusion", "--reverse"), as the application takes
// them out: what is left is the program's to judge, with or without a display.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

} // namespace viewerqt
