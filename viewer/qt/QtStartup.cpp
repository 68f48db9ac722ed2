// The viewer's Qt start-up.
#include "viewer/qt/QtStartup.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>

namespace viewerqt {

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv)
{
    // The render system's contexts are EGL's: Qt's windows must live on the same
    // EGL platform, not on GLX.
    setenv("QT_XCB_GL_INTEGRATION", "xcb_egl", 0);
    auto application = std::make_unique<QApplication>(argc, argv);
    // Qt sets the user's locale for everything; numbers stay in the "C" form that
    // stored files and printed values are written in (a German desktop would print
    // 1.5 as "1,50").
    std::setlocale(LC_NUMERIC, "C");
    return application;
}

} // namespace viewerqt
