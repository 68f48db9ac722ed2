/*
 * Checks how window messages travel from program code to the host through a replaceable sink. A
 * sent message reaches the sink at once and brings back its result, while a posted one waits in a
 * queue, which worker threads may also fill, until DispatchPostedMessages hands it over. The sink
 * and the queue are shared by the whole process, so each test sets up its own sink and leaves no
 * messages behind. The main window helpers take their target from the current application object.
 */
#include "platform/CapturingHostMessageSink.h"
#include "platform/HostMessages.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

constexpr UINT WM_DESIGN_CHANGED = WM_APP + 1;
// WM_APP is 0x8000, so this is 0x8004, the number the send test expects.
constexpr UINT WM_BATTEN_DELETED = WM_APP + 4;
constexpr UINT WM_ANALYSIS_PROGRESS = WM_APP + 12;

TEST(HostMessages, SendIsDeliveredAtOnceWithTheHostsResult)
{
    platform::CapturingHostMessageSink host;
    host.SetSendResult(1);
    CWnd frame(platform::NewWindowHandle());
    // Only the address of this variable matters: it shows that a pointer passes through wParam
    // unchanged.
    int batten = 0;
    EXPECT_EQ(frame.SendMessage(WM_BATTEN_DELETED, reinterpret_cast<WPARAM>(&batten), 0), 1);
    ASSERT_EQ(host.Sent().size(), 1u);
    const platform::HostMessage m = host.Sent()[0];
    EXPECT_EQ(m.hWnd, frame.m_hWnd);
    EXPECT_EQ(m.message, 0x8004u);
    EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(&batten));
    EXPECT_EQ(m.lParam, 0);
    EXPECT_TRUE(host.Posted().empty());
}

TEST(HostMessages, PostIsQueuedUntilTheHostDispatches)
{
    platform::CapturingHostMessageSink host;
    const HWND frame = platform::NewWindowHandle();
    int sail = 0;
    EXPECT_TRUE(PostMessage(frame, WM_DESIGN_CHANGED, 0, reinterpret_cast<LPARAM>(&sail)));
    EXPECT_TRUE(PostMessageA(frame, WM_DESIGN_CHANGED, 0, 0));
    // Until the dispatch the sink sees no message, only one wakeup for each post.
    EXPECT_TRUE(host.Posted().empty());
    EXPECT_EQ(platform::PostedMessageCount(), 2u);
    EXPECT_EQ(host.Wakeups(), 2);
    EXPECT_EQ(platform::DispatchPostedMessages(), 2);
    ASSERT_EQ(host.Posted().size(), 2u);
    EXPECT_EQ(host.Posted()[0].lParam, reinterpret_cast<LPARAM>(&sail));
    EXPECT_EQ(host.Posted()[1].lParam, 0);
    // The first dispatch emptied the queue.
    EXPECT_EQ(platform::DispatchPostedMessages(), 0);
}

TEST(HostMessages, PostsFromWorkerThreadsArriveInEachThreadsOrder)
{
    platform::CapturingHostMessageSink host;
    const HWND window = platform::NewWindowHandle();
    constexpr int kThreads = 4, kPosts = 100;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([=] {
            for (int i = 0; i < kPosts; ++i)
                PostMessage(window, WM_ANALYSIS_PROGRESS, static_cast<WPARAM>(t), i);
        });
    // All workers must be finished before the dispatch, or the count of 4 * 100 = 400 could fall
    // short.
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(platform::DispatchPostedMessages(), kThreads * kPosts);
    // Holds the next number expected from each thread. The threads may interleave freely, but the
    // posts of one thread must arrive as 0, 1, 2 and so on.
    std::vector<LPARAM> next(kThreads, 0);
    for (const platform::HostMessage& m : host.Posted())
        EXPECT_EQ(m.lParam, next[m.wParam]++);
}

TEST(HostMessages, NothingGoesOutWithoutAWindowOrAHost)
{
    {
        platform::CapturingHostMessageSink host;
        EXPECT_FALSE(PostMessage(nullptr, WM_DESIGN_CHANGED, 0, 0));
        EXPECT_EQ(SendMessage(nullptr, WM_DESIGN_CHANGED, 0, 0), 0);
        CWnd unattached;
        EXPECT_FALSE(unattached.PostMessage(WM_DESIGN_CHANGED));
        // No application main window: the design-changed post is dropped quietly.
        EXPECT_FALSE(platform::PostToMainWindow(WM_DESIGN_CHANGED, 0, 0));
        EXPECT_EQ(platform::SendToMainWindow(WM_BATTEN_DELETED, 0, 0), 0);
        EXPECT_TRUE(host.Sent().empty());
        EXPECT_EQ(platform::PostedMessageCount(), 0u);
    }
    // No host sink at all.
    const HWND window = platform::NewWindowHandle();
    // The sink above went out of scope with its block, so even a valid window handle has nowhere
    // to deliver to, and the post is refused instead of queued.
    EXPECT_FALSE(PostMessage(window, WM_DESIGN_CHANGED, 0, 0));
    EXPECT_EQ(SendMessage(window, WM_DESIGN_CHANGED, 0, 0), 0);
    EXPECT_EQ(platform::PostedMessageCount(), 0u);
}

TEST(HostMessages, MainWindowOfTheCurrentApplicationReceives)
{
    platform::CapturingHostMessageSink host;
    host.SetSendResult(7);
    // Constructing the application makes it the current one, and its m_pMainWnd is where the main
    // window helpers look for their target.
    CWinApp app("Sailglance");
    CWnd frame(platform::NewWindowHandle());
    app.m_pMainWnd = &frame;
    EXPECT_TRUE(platform::PostToMainWindow(WM_DESIGN_CHANGED, 0, 0));
    EXPECT_EQ(platform::SendToMainWindow(WM_APP + 13, 0, 0), 7);
    platform::DispatchPostedMessages();
    ASSERT_EQ(host.Posted().size(), 1u);
    EXPECT_EQ(host.Posted()[0].hWnd, frame.m_hWnd);
    ASSERT_EQ(host.Sent().size(), 1u);
    // WM_APP + 13 is 0x8000 + 0x0D.
    EXPECT_EQ(host.Sent()[0].message, 0x800Du);
}

TEST(HostMessages, MessagesPostedWhileDispatchingWaitForTheNextRound)
{
    // A host whose handler posts again must not be kept in one dispatch forever.
    struct Reposting : platform::HostMessageSink {
        LRESULT OnSend(const platform::HostMessage&) override { return 0; }
        void OnPosted(const platform::HostMessage& m) override
        {
            // The count goes up once per delivery, and the post that follows belongs to the next
            // round.
            ++handled;
            PostMessage(m.hWnd, m.message, m.wParam, m.lParam);
        }
        int handled = 0;
    };
    auto sink = std::make_shared<Reposting>();
    auto previous = platform::SetHostMessageSink(sink);
    PostMessage(platform::NewWindowHandle(), WM_DESIGN_CHANGED, 0, 0);
    // One message goes in and one is handled; its repost is left for the second call, which again
    // handles exactly one.
    EXPECT_EQ(platform::DispatchPostedMessages(), 1);
    EXPECT_EQ(platform::DispatchPostedMessages(), 1);
    EXPECT_EQ(sink->handled, 2);
    // The second round has posted once more. That message is discarded before the earlier sink
    // returns, so that neither it nor a later test receives it.
    platform::DiscardPostedMessages();
    platform::SetHostMessageSink(previous);
}

TEST(HostMessages, WindowHandlesAreDistinctAndWindowsKnowTheirClass)
{
    CWnd w;
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CObject)));
    const HWND a = platform::NewWindowHandle();
    const HWND b = platform::NewWindowHandle();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
}

} // namespace
