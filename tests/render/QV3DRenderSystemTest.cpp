// The render context: the factory at each level the driver grants, binding and
// releasing, what the context reports, and the error log through the message box.
#include "render/QV3DRenderSystem.h"

#include "platform/CapturingMessageSink.h"
#include "platform/GLDevice.h"
#include "render/QV3DErrorLog.h"
#include "render/QVRenderSystemGL3.h"
#include "support/GLDisplay.h"
#include "support/SettingScope.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>

namespace rendersystemtest {

using testsupport::SettingScope;

// A surface for the factory; skipped (or failed under QUORR_REQUIRE_GL) without EGL.
class RenderContextTest : public ::testing::Test {
protected:
    // The log and its current state are static, so they are reset here and again in TearDown. No
    // context is made yet: each test first sets the cap or the setting that decides the level, and
    // the factory reads them when it runs.
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
        device = std::make_unique<platform::GLDevice>(32, 32);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
    }
    void TearDown() override
    {
        // The cap is static too, and 0, 0 lifts it. Without this, a test that capped the version
        // would push every later one down to the same level.
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    // Makes, checks and frees the render system; returns what GetInfo said.
    std::string Exercise(int level)
    {
        // The factory hands back a raw pointer and the caller owns it. The steps that follow keep
        // the order a view needs: make current, use, release, destroy the context, and then let
        // the object go.
        std::unique_ptr<QV3DRenderSystem> system(QV3DRenderSystem::GenerateContext(device.get()));
        EXPECT_TRUE(system);
        if (!system)
            return {};
        // A null version string serves as the probe for no current context. The factory needs one
        // to look at the driver but must not leave it bound, so a caller has to call
        // MakeCurrentContext before any GL call.
        EXPECT_EQ(glGetString(GL_VERSION), nullptr) << "a context was left current";
        EXPECT_EQ(system->GetMajorGLVersion(), level);
        // The class has to agree with the level: the GL3 system at level 3, and not at 1 or 2.
        EXPECT_EQ(dynamic_cast<QVRenderSystemGL3*>(system.get()) != nullptr, level == 3);
        EXPECT_TRUE(system->MakeCurrentContext(device.get()));
        // The report is fetched while the context is current and copied into a std::string, so it
        // outlives the system.
        const std::string info = system->GetInfo().GetString();
        system->ReleaseContext();
        EXPECT_EQ(glGetString(GL_VERSION), nullptr);
        system->DestroyContext(device.get());
        // The flags are read after the context is gone. They are kept in the system object, so
        // they still tell what that context offered.
        flags = {system->GetVBOsEnabled(), system->GetGLSLEnabled(), system->GetFBOsEnabled()};
        return info;
    }

    std::unique_ptr<platform::GLDevice> device;
    // The order is VBOs, GLSL, FBOs. Exercise fills them, so a test reads them after calling it.
    std::array<bool, 3> flags{};
};

} // namespace rendersystemtest

using namespace rendersystemtest;

TEST_F(RenderContextTest, GrantsThreeThreeCoreWithItsCapabilitiesAndNoExtensionList)
{
    // Multisampling is switched off before the factory runs, which fixes the two multisample lines
    // expected in the report, Disabled and 0 samples.
    SettingScope<bool> msaa(&GlobalSettings::GetEnableMSAA3DView, &GlobalSettings::SetEnableMSAA3DView, false);
    const std::string info = Exercise(3);
    EXPECT_EQ(flags, (std::array<bool, 3>{true, true, true}));
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix.
    EXPECT_EQ(info.rfind("OpenGL Information\n\nWho: ", 0), 0u) << info;
    EXPECT_EQ(info.find("\nExtensions: "), std::string::npos);
    // The text stops after the major digit, so the minor version and whatever the driver adds are
    // left open.
    EXPECT_NE(info.find("\nFBOs: Enabled\nGLSL: Enabled\nFBO Multi sampled: Disabled\nMSAA samples: 0\nOpenGL Version: 3"),
              std::string::npos)
        << info;
}

TEST_F(RenderContextTest, FallsBackToTwoZeroWhenThreeThreeIsRefused)
{
    // A cap of 3.2 lies just under the 3.3 the factory asks for. It then settles on level 2
    // instead of a 3.2 context, and the three capabilities must still be there.
    platform::GLDevice::CapContextVersion(3, 2);
    const std::string info = Exercise(2);
    EXPECT_EQ(flags, (std::array<bool, 3>{true, true, true}));
    EXPECT_NE(info.find("\nExtensions: GL_"), std::string::npos);
    EXPECT_NE(info.find("OpenGL Version: 2"), std::string::npos);
}

TEST_F(RenderContextTest, OpenGLOneSettingMakesALegacyContextWithoutCapabilities)
{
    // The driver is not capped here, so it is the setting alone that brings the level down to 1
    // and turns the capabilities off.
    SettingScope<bool> one(&GlobalSettings::GetUseOpenGLOne3DView, &GlobalSettings::SetUseOpenGLOne3DView, true);
    const std::string info = Exercise(1);
    EXPECT_EQ(flags, (std::array<bool, 3>{false, false, false}));
    EXPECT_NE(info.find("VBOs: Disabled"), std::string::npos);
}

TEST_F(RenderContextTest, DebugOutputReachesTheLogOnlyWithErrorCheckingAndReleaseReportsWithoutEmptying)
{
    SettingScope<bool> checking(&GlobalSettings::GetEnableOpenGLErrorChecking,
                                &GlobalSettings::SetEnableOpenGLErrorChecking, true);
    std::unique_ptr<QV3DRenderSystem> system(QV3DRenderSystem::GenerateContext(device.get()));
    ASSERT_TRUE(system);
    // The entry is pushed after the factory has run, so if it is gone below, it was
    // MakeCurrentContext that removed it.
    QV3DErrorLog::PushError(QV3DErrorLog::Application, "stale");
    ASSERT_TRUE(system->MakeCurrentContext(device.get()));
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty()) << "making current empties the log";
    // The function is looked up at run time through the device, and the test cannot go on if the
    // driver lacks it.
    auto insert = reinterpret_cast<PFNGLDEBUGMESSAGEINSERTPROC>(platform::GLDevice::ProcAddress("glDebugMessageInsert"));
    ASSERT_NE(insert, nullptr);
    // With synchronous output the callback runs before the insert call returns. Without it the
    // driver may deliver the message later, and the size check two lines on would depend on
    // timing.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // A length of -1 tells GL that the message ends at its null character. The type and severity
    // passed here are the two hex numbers in the log entry.
    insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_ERROR, 1, GL_DEBUG_SEVERITY_HIGH, -1, "boom");
    ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
    EXPECT_EQ(QV3DErrorLog::m_errors[0], "OpenGL Error: type = 0x824c, severity = 0x9146, message = boom\n");

    // The sink has to exist before the release, because it is the release that shows the box.
    platform::CapturingMessageSink boxes;
    system->ReleaseContext();
    ASSERT_EQ(boxes.Count(), 1);
    // The entry already ends in a newline and the report adds one more, hence two. The log still
    // holds the entry afterwards; the next MakeCurrentContext would empty it.
    EXPECT_EQ(boxes.Last().text, "OpenGL Error: type = 0x824c, severity = 0x9146, message = boom\n\n");
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(QV3DErrorLog::m_errors.size(), 1u);
    system->DestroyContext(device.get());
}

TEST(QV3DRenderSystemTest, DebugCallbackKeepsErrorsAndDropsPerformanceDeprecatedAndNotifications)
{
    struct Case {
        unsigned type;
        unsigned severity;
        const char* message;
        const char* entry; // null: dropped
    };
    // Type and severity are filtered separately: performance and deprecation messages go even at
    // high severity, and a notification goes even when its type is an error. A null message leaves
    // out the message part but keeps the entry.
    const Case cases[] = {
        {GL_DEBUG_TYPE_ERROR, GL_DEBUG_SEVERITY_LOW, "m", "OpenGL Error: type = 0x824c, severity = 0x9148, message = m\n"},
        {GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_MEDIUM, nullptr, "OpenGL Error: type = 0x8251, severity = 0x9147\n"},
        {GL_DEBUG_TYPE_PERFORMANCE, GL_DEBUG_SEVERITY_HIGH, "m", nullptr},
        {GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR, GL_DEBUG_SEVERITY_HIGH, "m", nullptr},
        {GL_DEBUG_TYPE_ERROR, GL_DEBUG_SEVERITY_NOTIFICATION, "m", nullptr},
    };
    for (const Case& c : cases) {
        QV3DErrorLog::ClearErrors();
        // The callback is static and is called directly, so no context is needed. The length
        // passed is 0 and yet the text "m" is expected, so the callback must read the message up
        // to its null character and not trust the length.
        QV3DRenderSystem::DebugCallback(0, c.type, 0, c.severity, 0, c.message, nullptr);
        if (c.entry) {
            ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
            EXPECT_EQ(QV3DErrorLog::m_errors[0], c.entry);
        } else {
            EXPECT_TRUE(QV3DErrorLog::m_errors.empty()) << std::hex << c.type << " " << c.severity;
        }
    }
    QV3DErrorLog::ClearErrors();
}

TEST(QV3DRenderSystemTest, MultisampleFormatIsTheDeepestEightBitRgbaFirstOnATieAndNeverWithoutDepth)
{
    using C = platform::GLConfigInfo;
    auto config = [](int r, int g, int b, int a, int depth) { return C{nullptr, r, g, b, a, depth, 4}; };
    // The answer is an index into the list. Entry 3 is the deepest with 32 bits but has no alpha,
    // so it is out; entries 1 and 2 tie at 24 and the earlier wins; entry 0 has just 16.
    EXPECT_EQ(QV3DRenderSystem::ChooseMultisampleFormat({config(8, 8, 8, 8, 16), config(8, 8, 8, 8, 24),
                                                         config(8, 8, 8, 8, 24), config(8, 8, 8, 0, 32)}),
              1);
    // 10-10-10-2 also adds up to 32 bits but is not the RGBA8 the views read back.
    EXPECT_EQ(QV3DRenderSystem::ChooseMultisampleFormat({config(10, 10, 10, 2, 24), config(8, 8, 8, 8, 16)}), 1);
    // The first format has the right colours but no depth and the second has depth but 5-6-5
    // colours, so none qualifies and the answer is -1, which a caller must check before using it
    // as an index.
    EXPECT_EQ(QV3DRenderSystem::ChooseMultisampleFormat({config(8, 8, 8, 8, 0), config(5, 6, 5, 0, 24)}), -1);
}

TEST(QV3DRenderSystemTest, ErrorEntriesCarryTheirSourceAndWhatIsBeingDrawn)
{
    struct Case {
        QV3DErrorLog::EntityType type;
        // Held as an int so that a value beside the two sources, 5, can be tried as well; it gives
        // an entry without a source prefix.
        int source;
        const char* entry;
    };
    // The mesh and line types add what is being drawn and the group number. None and
    // FullScreenQuad add neither, so the 7 passed with them does not appear.
    const Case cases[] = {
        {QV3DErrorLog::None, 1, "Application Error: x"},
        {QV3DErrorLog::Mesh3D, 0, "OpenGL Error: Rendering Mesh 3D, Render group: 7: x"},
        {QV3DErrorLog::Mesh2D, 1, "Application Error: Rendering Mesh 2D, Render group: 7: x"},
        {QV3DErrorLog::Lines3D, 1, "Application Error: Rendering Lines 3D, Render group: 7: x"},
        {QV3DErrorLog::FullScreenQuad, 1, "Application Error: x"},
        {QV3DErrorLog::Mesh3D, 5, "Rendering Mesh 3D, Render group: 7: x"},
    };
    for (const Case& c : cases) {
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::PushError(static_cast<QV3DErrorLog::ErrorSource>(c.source), "x", c.type, 7);
        ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
        EXPECT_EQ(QV3DErrorLog::m_errors[0], c.entry);
        EXPECT_EQ(QV3DErrorLog::m_entityType, c.type) << "the state stays set";
    }
    // Each push above also set the static state, so it is put back for the tests that follow.
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    QV3DErrorLog::ClearErrors();
    platform::CapturingMessageSink boxes;
    QV3DErrorLog::ReportErrors();
    EXPECT_EQ(boxes.Count(), 0) << "an empty log shows nothing";
}

TEST(QV3DRenderSystemTest, ResourcesLieInAFolderBesideTheRunningProgram)
{
    const std::string path = QV3DRenderSystem::GetResourcesFilePath("Water02.jpg").GetString();
    const std::string tail = "/Resources3D/Water02.jpg";
    // The length is checked first because the subtraction below is unsigned and would wrap round
    // for a path shorter than the tail.
    ASSERT_GT(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    // The tail is 24 characters and "/tests" is 6, so the match must begin 30 before the end. That
    // places the resource folder directly inside the tests directory the program runs from.
    EXPECT_EQ(path.find("/tests/Resources3D/"), path.size() - tail.size() - 6) << path;
}

TEST(QV3DRenderSystemTest, LightingStartsReadyForTheCorePathAndTheSystemCannotBeCopied)
{
    // The owner of the maps and the GPU objects frees them once.
    static_assert(!std::is_copy_constructible_v<QV3DRenderSystem>);
    static_assert(!std::is_copy_assignable_v<QV3DRenderSystem>);
    const QV3DRenderSystem system(nullptr, 0);
    for (int i = 0; i < 3; ++i) {
        // Exact comparison is fine because both sides are the same float constant and nothing has
        // been computed from it.
        EXPECT_EQ(system.GetAmbientLight()[i], 0.3f);
        EXPECT_EQ(system.GetAmbientLightGround()[i], 0.3f);
    }
    EXPECT_EQ(system.GetBounceLightParams()[0], 0.0);
    EXPECT_EQ(system.GetBounceLightParams()[1], 0.0);
    // Level 0 stands for no context made yet; the factory's systems report 1, 2 or 3.
    EXPECT_EQ(system.GetMajorGLVersion(), 0);
    EXPECT_TRUE(system.GetErrorChecking());
    EXPECT_EQ(system.GetLineWidthScale(), 1.0f);
}
