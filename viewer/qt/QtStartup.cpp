// The viewer's Qt start-up.
#include "viewer/qt/QtStartup.h"

#include "platform/EglDisplay.h"

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace viewerqt {

namespace {

// The options Qt's application objects take for themselves (spelt with one dash or
// two), those that take the next argument as their value and those that stand alone;
// the X11 names are the xcb platform's.
constexpr std::string_view kQtOptionsWithValue[] = {
    "style",         "stylesheet", "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle", "session", "display",           "geometry",      "title",  "icon",
    "name"};
constexpr std::string_view kQtFlags[] = {"widgetcount", "reverse", "sync", "nograb", "dograb", "testability"};
// Those written with their value after '=' in the same argument.
constexpr std::string_view kQtOptionsJoined[] = {"style=", "stylesheet=", "qmljsdebugger=", "dialogs=",
                                                 "fontengine="};

bool Among(std::string_view name, const auto& names)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Set and not empty: an empty variable names nothing, as Qt reads it.
bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether the command line gives Qt the option (one dash or two) with a value.
bool GivesQtOption(int argc, const char* const* argv, std::string_view option)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view a(argv[i]);
        if (a.starts_with("--"))
            a.remove_prefix(1);
        if (a.size() == option.size() + 1 && a[0] == '-' && a.substr(1) == option)
            return true;
    }
    return false;
}

} // namespace

WindowPlace ChooseWindowPlace(int argc, const char* const* argv, bool pictureOnly)
{
    if (Named("QT_QPA_PLATFORM") || GivesQtOption(argc, argv, "platform"))
        return WindowPlace::QtsChoice;
    if (Named("DISPLAY") || Named("WAYLAND_DISPLAY") || GivesQtOption(argc, argv, "display"))
        return WindowPlace::QtsChoice;
    return pictureOnly ? WindowPlace::OffScreen : WindowPlace::NoDisplay;
}

std::vector<std::string> ProgramArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        std::string_view a(argv[i]);
        if (a.size() < 2 || a[0] != '-') {
            arguments.emplace_back(a);
            continue;
        }
        std::string_view name = a.substr(a.starts_with("--") ? 2 : 1);
        if (Among(name, kQtOptionsWithValue)) {
            ++i; // its value, when there is one, is Qt's too
            continue;
        }
        if (Among(name, kQtFlags) ||
            std::any_of(std::begin(kQtOptionsJoined), std::end(kQtOptionsJoined),
                        [name](std::string_view joined) { return name.starts_with(joined); }))
            continue;
        arguments.emplace_back(a);
    }
    return arguments;
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv)
{
    // The render system's contexts are EGL's: Qt's windows must live on the same
    // EGL platform, not on GLX.
    setenv("QT_XCB_GL_INTEGRATION", "xcb_egl", 0);
    auto application = std::make_unique<QApplication>(argc, argv);
    // On X11 the 3D views draw on their own windows: the process's EGL display is made
    // on Qt's connection, before anything draws.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>())
            platform::UseX11Display(x11->display());
    // Qt sets the user's locale for everything; numbers stay in the "C" form that
    // stored files and printed values are written in (a German desktop would print
    // 1.5 as "1,50").
    std::setlocale(LC_NUMERIC, "C");
    return application;
}

} // namespace viewerqt
