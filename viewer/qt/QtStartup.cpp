// The viewer's Qt start-up.
#include "viewer/qt/QtStartup.h"

#include "platform/EglDisplay.h"

#include <QApplication>
#include <QGuiApplication>

#include <clocale>
#include <cstdlib>

namespace viewerqt {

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
