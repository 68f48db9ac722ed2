// Recording message sink for tests.
#include "platform/CapturingMessageSink.h"

#include <deque>
#include <mutex>

namespace platform {

// Stands in for the process's message sink and answers boxes from a queue, so no one has to press
// a button. Show and Beep record what they are given in the shared Recorder, while the outer
// methods queue answers and return copies of the records. The recorder's one mutex guards the
// lists and the answers alike.
class CapturingMessageSink::Recorder : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(request);
        // With one queued IDNO and two boxes shown, the first returns IDNO and the second falls
        // back to the default button of its own type.
        if (answers.empty())
            return DefaultButton(request.type);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void Beep(UINT type) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        beeps.push_back(type);
    }

    mutable std::mutex mutex;
    std::vector<MessageBoxRequest> messages;
    std::vector<UINT> beeps;
    std::deque<int> answers;
};

// The install uses m_recorder, which is built first because it is declared before m_previous.
CapturingMessageSink::CapturingMessageSink()
    : m_recorder(std::make_shared<Recorder>()), m_previous(SetMessageSink(m_recorder))
{
}

CapturingMessageSink::~CapturingMessageSink() { SetMessageSink(std::move(m_previous)); }

void CapturingMessageSink::QueueAnswer(int answer)
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    m_recorder->answers.push_back(answer);
}

std::vector<MessageBoxRequest> CapturingMessageSink::Messages() const
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    return m_recorder->messages;
}

int CapturingMessageSink::Count() const
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    return static_cast<int>(m_recorder->messages.size());
}

MessageBoxRequest CapturingMessageSink::Last() const
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    // Calling back() on an empty vector is undefined, hence the test; it runs under the same lock
    // as the read.
    return m_recorder->messages.empty() ? MessageBoxRequest() : m_recorder->messages.back();
}

std::vector<UINT> CapturingMessageSink::Beeps() const
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    return m_recorder->beeps;
}

void CapturingMessageSink::Clear()
{
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    m_recorder->messages.clear();
    m_recorder->beeps.clear();
    m_recorder->answers.clear();
}

} // namespace platform
