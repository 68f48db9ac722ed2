#include "platform/File.h"
#include "platform/ImageFile.h"
#include "platform/SaveTarget.h"
#include "platform/TextFile.h"
#include "support/FifoReader.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ScratchFolder;
namespace fs = std::filesystem;

// Each of our savers (text, binary, and bytes whole in memory such as a picture),
// saving bytes without a line feed (so that text mode leaves them
// as they are); false with the system's reason in error when the save is refused.
struct Saver {
    const char* name;
    std::function<bool(const std::string& path, const std::string& bytes, int& error)> save;
    // Starts a save of bytes and drops it unfinished.
    std::function<void(const std::string& path, const std::string& bytes)> drop;
};

const std::vector<Saver>& savers()
{
    static const std::vector<Saver> all = {
        {"TextFileWriter",
         [](const std::string& path, const std::string& bytes, int& error) {
             errno = 0;
             const bool ok = platform::WriteTextFile(path.c_str(), bytes);
             error = errno;
             return ok;
         },
         [](const std::string& path, const std::string& bytes) {
             platform::TextFileWriter writer(path.c_str());
             writer.Write(bytes);
         }},
        {"OpenTextFile",
         [](const std::string& path, const std::string& bytes, int& error) {
             errno = 0;
             std::FILE* fp = platform::OpenTextFile(path.c_str(), "w");
             if (!fp) {
                 error = errno;
                 return false;
             }
             std::fwrite(bytes.data(), 1, bytes.size(), fp);
             const bool ok = std::fclose(fp) == 0;
             error = errno;
             return ok;
         },
         nullptr},
        {"CFile",
         [](const std::string& path, const std::string& bytes, int& error) {
             try {
                 CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
                 file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
                 file.Close();
                 return true;
             } catch (const CFileException& e) {
                 error = e.m_lOsError;
                 return false;
             }
         },
         [](const std::string& path, const std::string& bytes) {
             CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
             file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
             file.Abort();
         }},
        {"WriteFileAtomically",
         [](const std::string& path, const std::string& bytes, int& error) {
             errno = 0;
             const bool ok = platform::WriteFileAtomically(
                 path.c_str(), std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
             error = errno;
             return ok;
         },
         nullptr},
    };
    return all;
}

std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a save dropped unfinished sent into a FIFO whose read end is open but not
// otherwise read: the drop runs on a thread of its own while this one drains the
// FIFO, so that a drop that sends all the same is caught here, at once, rather than
// blocking on a pipe nobody reads. `came` says whether a writer opened the FIFO at all
// (one that came and went leaves the read end hung up).
struct DroppedSave {
    bool came = false;
    std::string sent;
};

DroppedSave dropInto(const std::string& fifo, const Saver& saver, const std::string& bytes)
{
    DroppedSave got;
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return got;
    std::atomic<bool> done{false};
    std::thread dropping([&] {
        saver.drop(fifo, bytes);
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buf[65536];
    for (bool last = false; !last;) {
        last = done || std::chrono::steady_clock::now() >= deadline;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, last ? 0 : 50) <= 0)
            continue;
        got.came = true;
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            got.sent.append(buf, static_cast<size_t>(n));
    }
    // A drop still writing past the deadline meets a FIFO with no reader, and ends.
    ::close(fd);
    dropping.join();
    return got;
}

TEST(Saves, ALinkStaysAndWhatItPointsToIsReplaced)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links; // link, what it names
    };
    const Case cases[] = {
        {"link", {{"d/out.bin", "../x/real.bin"}}},
        {"chain of links", {{"d/out.bin", "hop.bin"}, {"d/hop.bin", "../x/real.bin"}}},
    };
    for (const Saver& saver : savers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(saver.name) + ", " + c.name);
            ScratchFolder dir;
            const std::string real = dir.WriteBytes("x/real.bin", "old");
            fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
            fs::create_directories(dir / "d");
            for (const auto& [link, to] : c.links)
                fs::create_symlink(to, dir / link);
            int error = 0;
            ASSERT_TRUE(saver.save(dir / "d/out.bin", "new bytes", error)) << error;
            std::error_code ec;
            EXPECT_EQ(fs::read_symlink(dir / "d/out.bin", ec), fs::path(c.links.front().second));
            EXPECT_EQ(ScratchFolder::ReadBytes(real), "new bytes");
            EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
            // No replacement left beside the link or its target.
            EXPECT_EQ(namesIn(dir / "x"), std::vector<std::string>{"real.bin"});
            EXPECT_EQ(namesIn(dir / "d").size(), c.links.size());
        }
    }
}

TEST(Saves, ALinkToNothingIsReplacedByTheSavedFile)
{
    for (const Saver& saver : savers()) {
        SCOPED_TRACE(saver.name);
        ScratchFolder dir;
        fs::create_symlink(dir / "gone.bin", dir / "out.bin");
        int error = 0;
        ASSERT_TRUE(saver.save(dir / "out.bin", "new bytes", error)) << error;
        EXPECT_EQ(ScratchFolder::ReadBytes(dir / "out.bin"), "new bytes");
        EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{"out.bin"});
    }
}

TEST(Saves, AFifoIsWrittenAsItStandsAndNeverReplaced)
{
    // More than a pipe holds, so the save can only end while the other end reads.
    const std::string bytes(200000, 'r');
    for (const Saver& saver : savers()) {
        SCOPED_TRACE(saver.name);
        ScratchFolder dir;
        const std::string fifo = dir / "pipe";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        fs::create_symlink(fifo, dir / "out.csv"); // saved through a link, as a job's output may be
        {
            testsupport::FifoReader reader(fifo, std::chrono::seconds(10));
            ASSERT_TRUE(reader.IsOpen());
            int error = 0;
            EXPECT_TRUE(saver.save(dir / "out.csv", bytes, error)) << error;
            const std::string received = reader.Received();
            EXPECT_EQ(received.size(), bytes.size());
            EXPECT_TRUE(received == bytes);
        }
        // Nobody reads: refused with the reason, at once, and the FIFO stays.
        int error = 0;
        EXPECT_FALSE(saver.save(dir / "out.csv", bytes, error));
        EXPECT_EQ(error, ENXIO);
        EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
        EXPECT_TRUE(fs::is_symlink(dir / "out.csv"));
        EXPECT_EQ(namesIn(dir.Path()), (std::vector<std::string>{"out.csv", "pipe"}));
        // A save dropped before its end sends nothing, not even an end of file.
        if (saver.drop) {
            const DroppedSave dropped = dropInto(fifo, saver, bytes);
            EXPECT_FALSE(dropped.came);
            EXPECT_EQ(dropped.sent.size(), 0u);
        }
    }
}

// A reader that leaves before the end: the save fails with EPIPE, and the program goes
// on. Run in a child of its own, which the signal of a pipe without reader would end.
TEST(Saves, AFifoWhoseReaderLeavesEarlyFailsTheSaveAndTheProgramGoesOn)
{
    const auto leftEarly = [](const Saver& saver) {
        ScratchFolder dir;
        const std::string fifo = dir / "pipe";
        if (::mkfifo(fifo.c_str(), 0644) != 0)
            return false;
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        // Reads the first bytes that come, then leaves while the writer waits on a
        // full pipe; gives up past its deadline.
        std::thread reader([fd] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            char buf[4096];
            while (std::chrono::steady_clock::now() < deadline) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0 && ::read(fd, buf, sizeof buf) > 0)
                    break;
            }
            ::close(fd);
        });
        int error = 0;
        const bool saved = saver.save(fifo, std::string(1 << 20, 'e'), error);
        reader.join();
        return !saved && error == EPIPE;
    };
    for (const Saver& saver : savers()) {
        SCOPED_TRACE(saver.name);
        EXPECT_EXIT(std::exit(leftEarly(saver) ? 0 : 1), testing::ExitedWithCode(0), "");
    }
}

TEST(Saves, ARefusedSaveIsSaidInWordsAUserCanActOn)
{
    ScratchFolder dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink(fifo, dir / "out.csv");
    const std::string sock = dir / "sock";
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::copy(sock.begin(), sock.end(), addr.sun_path);
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    const struct {
        std::string path;
        int error;
        const char* said;
    } cases[] = {
        {fifo, ENXIO, ": no program is reading it (No such device or address)"},
        {dir / "out.csv", ENXIO, ": no program is reading it (No such device or address)"},
        {fifo, EPIPE, ": the program reading it stopped before the end (Broken pipe)"},
        {sock, ENXIO, ": it is a socket, which takes no file (No such device or address)"},
        {dir / "missing/out.csv", ENOENT, " (No such file or directory)"},
        {dir / "out.txt", ENOSPC, " (No space left on device)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SaveFailureReason(c.path, c.error), c.said) << c.path;
    // Standing alone, for a message that names the path itself.
    EXPECT_EQ(platform::SaveFailureWords(fifo, ENXIO), "no program is reading it (No such device or address)");
    EXPECT_EQ(platform::SaveFailureWords(dir / "out.txt", ENOSPC), "No space left on device");
    // The saves that give pictures their message say it too.
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(fifo.c_str(), std::span<const std::uint8_t>(), &error));
    EXPECT_EQ(error, "no program is reading it (No such device or address)");
    ::close(s);
}

TEST(Saves, ADeviceNodeIsWrittenAsItStands)
{
    for (const Saver& saver : savers()) {
        SCOPED_TRACE(saver.name);
        ScratchFolder dir;
        // A node of /dev/null's kind of the test's own: never the machine's own device.
        const std::string node = dir / "null";
        if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "this test may not make a device node here";
        fs::create_symlink(node, dir / "out.bin");
        int error = 0;
        EXPECT_TRUE(saver.save(dir / "out.bin", "to nowhere", error)) << error;
        EXPECT_TRUE(saver.save(node, "to nowhere", error)) << error;
        struct stat st {};
        ASSERT_EQ(::stat(node.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(st.st_rdev, makedev(1, 3));
        EXPECT_TRUE(fs::is_symlink(dir / "out.bin"));
        EXPECT_EQ(namesIn(dir.Path()), (std::vector<std::string>{"null", "out.bin"}));
    }
}

TEST(Saves, ASocketIsRefusedWithItsReason)
{
    for (const Saver& saver : savers()) {
        SCOPED_TRACE(saver.name);
        ScratchFolder dir;
        const std::string path = dir / "sock";
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(s, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof addr.sun_path);
        std::copy(path.begin(), path.end(), addr.sun_path);
        ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        int error = 0;
        EXPECT_FALSE(saver.save(path, "x", error));
        EXPECT_EQ(error, ENXIO);
        EXPECT_EQ(fs::status(path).type(), fs::file_type::socket);
        EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{"sock"});
        ::close(s);
    }
}

TEST(Saves, AFileMessageSaysWhyNothingTookTheWrite)
{
    EXPECT_EQ(CFileException(CFileException::genericException, ENXIO, "out.bin").GetErrorMessage(),
              CString("Nothing can be written to out.bin: it is a socket, a pipe no program reads or a "
                      "device that is not there."));
    EXPECT_EQ(CFileException(CFileException::genericException, EPIPE, "out.bin").GetErrorMessage(),
              CString("The program reading out.bin stopped before the whole file was written."));
}

} // namespace
