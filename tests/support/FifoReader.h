// The other end of a FIFO for tests that save into one: opened before the save, so
// that the save finds a reader, and read on a thread of its own until the writer
// closes its end. It never waits past its deadline, so a save that never comes fails
// the test instead of hanging it.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testsupport {

class FifoReader {
public:
    FifoReader(const std::string& path, std::chrono::seconds deadline)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), m_deadline(deadline)
    {
        if (m_fd >= 0)
            m_thread = std::thread([this] { Run(); });
    }
    ~FifoReader()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // What a writer sent, once it closed its end (or the deadline passed).
    std::string Received()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    void Run()
    {
        const auto end = std::chrono::steady_clock::now() + m_deadline;
        char buffer[65536];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{m_fd, POLLIN, 0};
            // Until a writer has come, a FIFO's read end reports nothing at all.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                m_bytes.append(buffer, static_cast<size_t>(n));
            else if (n == 0)
                return; // the writer closed its end
        }
    }

    int m_fd;
    std::chrono::seconds m_deadline;
    std::string m_bytes;
    std::thread m_thread;
};

} // namespace testsupport
