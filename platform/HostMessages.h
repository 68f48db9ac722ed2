// Window messages from the libraries to the host: "design changed" after a
// document opens or a sail is drawn, "batten deleted", analysis progress from a
// worker thread, "document closing". A sent message is delivered at once on the
// sender's thread and its result returned; a posted message is queued and handed
// to the host when its dispatcher drains the queue (DispatchPostedMessages), on
// the host's own thread. Without a host sink nothing is sent or posted.
#pragma once

#include "platform/Types.h"
#include "platform/Window.h"

#include <cstddef>
#include <memory>

// The first message number free for applications; the suite's own messages are WM_APP + n.
constexpr UINT WM_USER = 0x0400u;
constexpr UINT WM_APP = 0x8000u;

// Queues a message for hWnd; FALSE (nothing queued) for a null window or when no host
// sink is installed.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
inline BOOL PostMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessage(hWnd, message, wParam, lParam);
}
// Delivers a message to hWnd now and returns the host's result; 0 for a null window or
// when no host sink is installed.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(hWnd, message, wParam, lParam);
}

namespace platform {

struct HostMessage {
    HWND hWnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The host's side of window messages.
class HostMessageSink {
public:
    virtual ~HostMessageSink() = default;
    // A sent message, on the sender's thread, which waits for the result; a host
    // whose windows live on another thread hands the message over and waits itself.
    virtual LRESULT OnSend(const HostMessage& message) = 0;
    // A posted message, handed over by DispatchPostedMessages on the thread that calls it.
    virtual void OnPosted(const HostMessage& message) = 0;
    // Called on the posting thread after a message was queued: a host wakes its
    // event loop here so that it drains the queue soon.
    virtual void OnMessageQueued() {}
};

// Installs the process's sink and returns the one it replaces; null uninstalls.
std::shared_ptr<HostMessageSink> SetHostMessageSink(std::shared_ptr<HostMessageSink> sink);

// Hands every message that was queued before the call to the sink's OnPosted, in
// the order posted; messages posted meanwhile wait for the next call. Returns how
// many were handed over.
int DispatchPostedMessages();
// Drops the queued messages (their lParam may point to objects about to go).
void DiscardPostedMessages();
std::size_t PostedMessageCount();

// A new window identity for a host window or a test, never null and never reused.
HWND NewWindowHandle();

// The current application's main window receives these; nothing happens (FALSE, 0)
// when the application has no main window or it has no handle.
BOOL PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
