// Test double of the message sink: while it lives, every box and beep of the
// process is recorded here instead of reaching the host, and boxes are answered
// from a script (then by their default button). Safe to use from worker threads.
//
//     platform::CapturingMessageSink boxes;
//     boxes.QueueAnswer(IDNO);
//     sail.DevelopFiberPanels(0);
//     ASSERT_EQ(boxes.Count(), 1);
//     EXPECT_EQ(boxes.Last().caption, "Warning");
#pragma once

#include "platform/MessageSink.h"

#include <memory>
#include <vector>

namespace platform {

class CapturingMessageSink {
public:
    // Installs itself; the destructor puts back the sink that was installed before.
    CapturingMessageSink();
    ~CapturingMessageSink();
    CapturingMessageSink(const CapturingMessageSink&) = delete;
    CapturingMessageSink& operator=(const CapturingMessageSink&) = delete;

    // Answers for the next boxes, in order; once used up, boxes get their default button.
    void QueueAnswer(int answer);

    // The boxes shown so far, oldest first.
    std::vector<MessageBoxRequest> Messages() const;
    int Count() const;
    // The most recent box; an empty request when none was shown.
    MessageBoxRequest Last() const;
    // The type of each beep, oldest first.
    std::vector<UINT> Beeps() const;
    // Forgets boxes, beeps and unused answers.
    void Clear();

private:
    class Recorder;
    std::shared_ptr<Recorder> m_recorder;
    std::shared_ptr<MessageSink> m_previous;
};

} // namespace platform
