// The host-message sink and the queue of posted messages.
#include "platform/HostMessages.h"

#include "platform/Profile.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace platform {
namespace {

// Carries window messages from the program to one installed host sink. A post goes on a queue
// under the channel's mutex, and DispatchPostedMessages later takes the whole queue and hands it
// over on its caller's thread; a send skips the queue and calls the sink directly. The sink's
// methods run on a shared_ptr copy with the mutex released, so a callback may post, send or
// replace the sink without deadlock, and a replaced sink lives until calls in progress end.
struct Channel {
    std::mutex mutex;
    std::shared_ptr<HostMessageSink> sink;
    std::deque<HostMessage> queue;
};

Channel& channel()
{
    static Channel c;
    return c;
}

std::shared_ptr<HostMessageSink> currentSink()
{
    Channel& c = channel();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.sink;
}

} // namespace

std::shared_ptr<HostMessageSink> SetHostMessageSink(std::shared_ptr<HostMessageSink> sink)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> lock(c.mutex);
    // This reference to the old sink passes to the caller, so it is not dropped under the lock,
    // where a destructor that posts would deadlock.
    std::shared_ptr<HostMessageSink> previous = std::move(c.sink);
    c.sink = std::move(sink);
    return previous;
}

int DispatchPostedMessages()
{
    Channel& c = channel();
    std::deque<HostMessage> batch;
    std::shared_ptr<HostMessageSink> sink;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        // The batch leaves the queue before the sink is tested, so with no sink installed it is
        // dropped and 0 returned.
        batch.swap(c.queue);
        sink = c.sink;
    }
    if (!sink)
        return 0;
    int delivered = 0;
    for (const HostMessage& m : batch) {
        sink->OnPosted(m);
        ++delivered;
    }
    return delivered;
}

void DiscardPostedMessages()
{
    Channel& c = channel();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.queue.clear();
}

std::size_t PostedMessageCount()
{
    Channel& c = channel();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.queue.size();
}

HWND NewWindowHandle()
{
    // Odd values never coincide with the address of a real object.
    static std::atomic<std::uintptr_t> next{0x10001};
    return reinterpret_cast<HWND>(next.fetch_add(2));
}

BOOL PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* main = AfxGetMainWnd();
    return main ? ::PostMessage(main->m_hWnd, message, wParam, lParam) : FALSE;
}

LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* main = AfxGetMainWnd();
    return main ? ::SendMessage(main->m_hWnd, message, wParam, lParam) : 0;
}

} // namespace platform

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd)
        return FALSE;
    platform::Channel& c = platform::channel();
    std::shared_ptr<platform::HostMessageSink> sink;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        // Testing the sink and pushing under one lock means that no message is queued after the
        // sink has been uninstalled.
        if (!c.sink)
            return FALSE;
        c.queue.push_back(platform::HostMessage{hWnd, message, wParam, lParam});
        sink = c.sink;
    }
    sink->OnMessageQueued();
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd)
        return 0;
    std::shared_ptr<platform::HostMessageSink> sink = platform::currentSink();
    return sink ? sink->OnSend(platform::HostMessage{hWnd, message, wParam, lParam}) : 0;
}

IMPLEMENT_DYNAMIC(CWnd, CObject)

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
