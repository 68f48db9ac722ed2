// The viewer's windows under the libraries' messages: the frame's design-changed relay
// reaches the sail bar twice (sent first, posted after) and every window below the
// frame once, and a message for a window that went is dropped.
#include "viewer/core/ViewerWindows.h"

#include "platform/Profile.h"
#include "platform/Window.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct WindowsRelayFixture {
    std::shared_ptr<ViewerWindows> windows = std::make_shared<ViewerWindows>();
    std::shared_ptr<platform::HostMessageSink> previous;
    // "bar:send", "bar:post": which window heard what, in order.
    std::vector<std::string> heard;
    HWND frame = nullptr, bar = nullptr, view = nullptr, inner = nullptr;
    // While the frame relays, what a window hears was sent.
    bool inRelay = false;
    int wakes = 0;

    WindowsRelayFixture()
    {
        previous = platform::SetHostMessageSink(windows);
        platform::DiscardPostedMessages();
        windows->SetWake([this] { ++wakes; });
        frame = windows->Add(nullptr, [this](const platform::HostMessage& m) -> LRESULT {
            if (m.message != WM_DESIGN_CHANGED)
                return 0;
            inRelay = true;
            const LRESULT result = windows->RelayDesignChanged(frame, bar, m.wParam, m.lParam);
            inRelay = false;
            return result;
        });
        bar = windows->Add(frame, Recorder("bar"));
        view = windows->Add(frame, Recorder("view"));
        inner = windows->Add(view, Recorder("inner"));
    }
    ~WindowsRelayFixture()
    {
        platform::DiscardPostedMessages();
        platform::SetHostMessageSink(previous);
    }

    ViewerWindows::Handler Recorder(const char* name)
    {
        return [this, name](const platform::HostMessage& m) -> LRESULT {
            if (m.message == WM_DESIGN_CHANGED)
                heard.push_back(std::string(name) + (inRelay ? ":send" : ":post"));
            return 0;
        };
    }
    int Dispatch() { return platform::DispatchPostedMessages(); }
};

} // namespace

TEST(ViewerWindowsTest, DesignChangedReachesTheBarSentThenPostedAndEveryWindowBelowOnce)
{
    WindowsRelayFixture f;
    CWinApp app("ViewerWindowsTest");
    CWnd mainWnd(f.frame);
    app.m_pMainWnd = &mainWnd;

    EXPECT_EQ(f.windows->Descendants(f.frame), (std::vector<HWND>{f.bar, f.view, f.inner}));
    EXPECT_EQ(f.windows->Descendants(f.view), (std::vector<HWND>{f.inner}));

    // A sail asks for it by post, as the core library does; the relay answers 1.
    CBasicSail sail;
    ASSERT_TRUE(platform::PostToMainWindow(WM_DESIGN_CHANGED, 0, reinterpret_cast<LPARAM>(&sail)));
    EXPECT_EQ(f.wakes, 1);
    f.heard.clear();
    EXPECT_EQ(f.Dispatch(), 1);
    // The relay ran inside the dispatch: everything below the frame heard the send, and
    // the bar's post waits for the next round.
    EXPECT_EQ(f.heard, (std::vector<std::string>{"bar:send", "view:send", "inner:send"}));
    EXPECT_EQ(platform::PostedMessageCount(), 1u);
    EXPECT_EQ(f.Dispatch(), 1);
    EXPECT_EQ(f.heard.back(), "bar:post");
    EXPECT_EQ(f.heard.size(), 4u);

    // Sent straight to the frame, it answers 1.
    f.heard.clear();
    EXPECT_EQ(platform::SendToMainWindow(WM_DESIGN_CHANGED, 0, 0), 1);
    EXPECT_EQ(f.heard.size(), 3u);

    // A window that went hears nothing of what was queued for it.
    f.heard.clear();
    f.windows->Remove(f.bar);
    EXPECT_FALSE(f.windows->Contains(f.bar));
    f.Dispatch();
    EXPECT_EQ(f.heard, std::vector<std::string>{});
    f.windows->Remove(f.view);
    EXPECT_FALSE(f.windows->Contains(f.inner)) << "the windows below go with it";
    EXPECT_EQ(platform::SendToMainWindow(WM_DESIGN_CHANGED, 0, 0), 1);
    app.m_pMainWnd = nullptr;
}
