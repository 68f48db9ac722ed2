// The viewer's windows as the libraries' messages see them: each window has a handle
// and a parent, and a message to a handle goes to that window's handler. The main
// frame relays "design changed" to the sail bar twice, posted to the bar and sent at
// once to every window below the frame, so the bar hears it now and once more when the
// loop runs. The host sink delivers sent messages at once and posted ones from the
// queue; only waking the host's event loop is the toolkit's.
#pragma once

#include "platform/HostMessages.h"

#include <functional>
#include <map>
#include <vector>

class ViewerWindows : public platform::HostMessageSink {
public:
    using Handler = std::function<LRESULT(const platform::HostMessage&)>;

    // A new window under the parent (null for a top-level one); the handler may be empty.
    HWND Add(HWND parent, Handler handler = {});
    // The window and every window below it leave; their messages still queued are
    // dropped when they arrive.
    void Remove(HWND window);
    void SetHandler(HWND window, Handler handler);
    bool Contains(HWND window) const { return m_windows.count(window) != 0; }
    // Every window below the given one, at all levels, in the order they were added.
    std::vector<HWND> Descendants(HWND window) const;

    // The frame's relay: posts the message to the bar, sends it to every window below
    // the frame, and answers 1.
    LRESULT RelayDesignChanged(HWND frame, HWND bar, WPARAM wParam, LPARAM lParam) const;

    // The handler's result; 0 for a window that is not (or no longer) here.
    LRESULT Deliver(const platform::HostMessage& message) const;
    LRESULT OnSend(const platform::HostMessage& message) override { return Deliver(message); }
    void OnPosted(const platform::HostMessage& message) override { Deliver(message); }
    void OnMessageQueued() override
    {
        if (m_wake)
            m_wake();
    }
    // How the host's event loop is woken to call DispatchPostedMessages.
    void SetWake(std::function<void()> wake) { m_wake = std::move(wake); }

private:
    struct Window {
        HWND parent = nullptr;
        Handler handler;
        unsigned long long order = 0;
    };
    std::map<HWND, Window> m_windows;
    unsigned long long m_next = 0;
    std::function<void()> m_wake;
};
