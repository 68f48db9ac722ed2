// Test double of the host: while it lives, it takes the process's window messages
// and records them; sent messages are answered with a set result. Posted messages
// are recorded when they are dispatched, as a host sees them.
//
//     platform::CapturingHostMessageSink host;
//     sail.SetDisplayReefingPoint(1);
//     EXPECT_EQ(host.Posted().size(), 0u);   // still queued
//     platform::DispatchPostedMessages();
//     EXPECT_EQ(host.Posted().at(0).message, WM_APP + 1);
#pragma once

#include "platform/HostMessages.h"

#include <memory>
#include <vector>

namespace platform {

class CapturingHostMessageSink {
public:
    // Installs itself; the destructor drops messages still queued and puts back the
    // sink that was installed before.
    CapturingHostMessageSink();
    ~CapturingHostMessageSink();
    CapturingHostMessageSink(const CapturingHostMessageSink&) = delete;
    CapturingHostMessageSink& operator=(const CapturingHostMessageSink&) = delete;

    // What every sent message returns from now on (0 at first).
    void SetSendResult(LRESULT result);

    std::vector<HostMessage> Sent() const;
    std::vector<HostMessage> Posted() const; // dispatched ones, oldest first
    // How many times a post woke the host.
    int Wakeups() const;
    void Clear();

private:
    class Recorder;
    std::shared_ptr<Recorder> m_recorder;
    std::shared_ptr<HostMessageSink> m_previous;
};

} // namespace platform
