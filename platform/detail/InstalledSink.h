// The one sink of a kind (message boxes, file dialogs) that the host installs for
// the whole process, with the built-in one that answers while none is installed.
#pragma once

#include <memory>
#include <mutex>

namespace platform {

template <class Sink, class BuiltIn>
class InstalledSink {
public:
    // Returns the sink replaced (null for the built-in one); null brings the
    // built-in one back.
    std::shared_ptr<Sink> Set(std::shared_ptr<Sink> sink)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::shared_ptr<Sink> previous = std::move(m_sink);
        m_sink = std::move(sink);
        return previous;
    }
    // The caller calls the sink outside the lock (a dialog takes its time, and a sink
    // may itself report through a box), holding it so that a call under way when the
    // sink changes finishes with the sink it started with.
    std::shared_ptr<Sink> Current()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_sink) {
            static const auto builtIn = std::make_shared<BuiltIn>();
            return builtIn;
        }
        return m_sink;
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<Sink> m_sink;
};

} // namespace platform
