// Recording host for tests.
#include "platform/CapturingHostMessageSink.h"

#include <mutex>

namespace platform {

// Records the process's host messages for tests by installing a Recorder as the sink while the
// outer object lives. The callbacks append to its lists or count wakeups, and the outer methods
// read them back as copies. Both sides take the recorder's one mutex, so a reader never sees a
// list while a callback is changing it.
class CapturingHostMessageSink::Recorder : public HostMessageSink {
public:
    LRESULT OnSend(const HostMessage& message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        sent.push_back(message);
        return sendResult;
    }
    void OnPosted(const HostMessage& message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        posted.push_back(message);
    }
    void OnMessageQueued() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++wakeups;
    }

    mutable std::mutex mutex;
    std::vector<HostMessage> sent;
    std::vector<HostMessage> posted;
    LRESULT sendResult = 0;
    int wakeups = 0;
};

// m_recorder is declared before m_previous, so it is already built when it is installed here.
CapturingHostMessageSink::CapturingHostMessageSink()
    : m_recorder(std::make_shared<Recorder>()), m_previous(SetHostMessageSink(m_recorder))
{
}

CapturingHostMessageSink::~CapturingHostMessageSink()
{
    // Discarding comes first, while the recorder is still installed, so messages left in the queue
    // are not dispatched later to the restored sink.
    DiscardPostedMessages();
    SetHostMessageSink(std::move(m_previous));
}

void CapturingHostMessageSink::SetSendResult(LRESULT result)
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    m_recorder->sendResult = result;
}

std::vector<HostMessage> CapturingHostMessageSink::Sent() const
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    return m_recorder->sent;
}

std::vector<HostMessage> CapturingHostMessageSink::Posted() const
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    return m_recorder->posted;
}

int CapturingHostMessageSink::Wakeups() const
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    return m_recorder->wakeups;
}

// The set send result stays in force; only the records and the wakeup count start again.
void CapturingHostMessageSink::Clear()
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    m_recorder->sent.clear();
    m_recorder->posted.clear();
    m_recorder->wakeups = 0;
}

} // namespace platform
