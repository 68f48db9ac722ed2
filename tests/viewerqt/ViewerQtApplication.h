// The one Qt application of the viewer's Qt tests, started as the program starts it,
// and shown windows waited for until the platform exposes them.
#pragma once

#include "platform/GLDevice.h"
#include "support/GLDisplay.h"
#include "viewer/qt/QtStartup.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace viewerqttest {

// One application for the whole executable, started as the program starts it, in a
// decimal-comma locale so that the start-up's numeric reset shows. It goes before
// the process exits: Qt's own statics are gone by then.
inline std::unique_ptr<QApplication>& ViewerApplicationHolder()
{
    static std::unique_ptr<QApplication> application;
    return application;
}

inline QApplication& ViewerApplication()
{
    static int argc = 1;
    static char name[] = "test_viewerqt";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication>& application = ViewerApplicationHolder();
    if (!application) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        application = viewerqt::StartApplication(argc, argv);
    }
    return *application;
}

class ViewerApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override { ViewerApplicationHolder().reset(); }
};
[[maybe_unused]] inline ::testing::Environment* const kViewerApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new ViewerApplicationEnvironment);

// The application, and whether an off-screen OpenGL surface can be made; without one
// the calling test is skipped (failed where QUORR_REQUIRE_GL is set) and gets false.
inline bool ViewerApplicationWithGL()
{
    ViewerApplication();
    platform::GLDevice probe(8, 8);
    return testsupport::HasDisplayOrSkip(probe);
}

// Shows the widget and waits (up to a second) until the platform exposes its window:
// before that a repaint paints nothing.
inline void ShowExposed(QWidget& widget)
{
    widget.show();
    for (int i = 0; i < 100 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace viewerqttest
