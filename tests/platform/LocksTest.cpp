/*
 * Checks that locks found by name keep other threads out, nest on the thread that holds them, and
 * are the same locks whether reached through NamedLock objects or through CreateMutexA handles.
 * Rival threads do the probing, because a named lock lets its own holder straight in again. Their
 * results come back in variables captured by reference and read after the join. A TimedLock, which
 * has no name, is checked both for giving up on time and for waking when released.
 */
#include "platform/Locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(Locks, ThreadsHoldingOneNameNeverOverlap)
{
    constexpr int kThreads = 6, kRounds = 300;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    // A plain integer on purpose: were two threads let in together, updates could be lost and the
    // sum would fall short of 6 * 300 = 1800.
    long long total = 0; // guarded only by the named lock
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                // A fresh lock object per use, as code that opens the name each time.
                platform::NamedLockGuard guard("rebuild_sail_surface");
                // fetch_add gives the count before this thread came in, so anything but 0 means
                // another thread is still inside.
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                // Read, yield and write back are separate steps, which widens the gap in which a
                // wrongly admitted thread would spoil the sum.
                const long long before = total;
                std::this_thread::yield();
                total = before + 1;
                inside.fetch_sub(1);
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(total, kThreads * kRounds);
}

TEST(Locks, TheHoldingThreadReentersAndReleasesAsOftenAsItTook)
{
    platform::NamedLock a("QUORR_VELT_OpenGL_lock");
    platform::NamedLock b("QUORR_VELT_OpenGL_lock");
    a.lock();
    ASSERT_TRUE(b.try_lock()); // same name, same thread: taken again at once
    EXPECT_TRUE(b.HeldByThisThread());
    b.unlock();
    EXPECT_TRUE(a.HeldByThisThread());

    // Starts true so that the check passes only if the thread really ran and was refused. Two
    // takes and one release leave the lock held once.
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = platform::NamedLock("QUORR_VELT_OpenGL_lock").try_lock(); }).join();
    EXPECT_FALSE(otherGotIt);

    a.unlock();
    EXPECT_FALSE(a.HeldByThisThread());
    EXPECT_FALSE(a.Release()); // nothing left to give back
    std::thread([&] {
        // The thread that takes the lock also gives it back, since ownership belongs to the thread
        // and not to the object.
        platform::NamedLock l("QUORR_VELT_OpenGL_lock");
        otherGotIt = l.try_lock();
        if (otherGotIt)
            l.unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

TEST(Locks, DifferentNamesAreDifferentLocks)
{
    platform::NamedLockGuard one("lock one");
    bool got = false;
    std::thread([&] {
        platform::NamedLock two("lock two");
        got = two.try_lock();
        if (got)
            two.unlock();
    }).join();
    EXPECT_TRUE(got);
}

TEST(Locks, TimedWaitGivesUpAfterItsTimeAndSucceedsOnRelease)
{
    platform::TimedLock viewLock;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        std::lock_guard<platform::TimedLock> guard(viewLock);
        // Set once the lock is taken, so the main thread's attempts cannot run ahead of the
        // holder.
        held = true;
        while (!release)
            std::this_thread::sleep_for(1ms);
    });
    while (!held)
        std::this_thread::yield();

    EXPECT_FALSE(viewLock.try_lock());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(viewLock.try_lock_for(50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    // A waiter is woken by the release, well before its time is up.
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        release = true;
    });
    // The 30 seconds are a ceiling. The holder polls the flag every millisecond, so the wait
    // should end soon after the 20 ms pause.
    EXPECT_TRUE(viewLock.try_lock_for(std::chrono::seconds(30)));
    viewLock.unlock();
    releaser.join();
    holder.join();
}

TEST(Locks, SystemMutexCallsShareTheNamedLock)
{
    HANDLE h = CreateMutexA(nullptr, FALSE, "rebuild_sail_surface");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0); // recursive

    DWORD otherWait = WAIT_OBJECT_0;
    std::thread([&] {
        HANDLE mine = CreateMutexA(nullptr, FALSE, "rebuild_sail_surface");
        otherWait = WaitForSingleObject(mine, 10);
        CloseHandle(mine);
    }).join();
    EXPECT_EQ(otherWait, WAIT_TIMEOUT);
    EXPECT_TRUE(platform::NamedLock("rebuild_sail_surface").HeldByThisThread());

    // Two successful waits need two releases; the third finds nothing held and fails.
    EXPECT_TRUE(ReleaseMutex(h));
    EXPECT_TRUE(ReleaseMutex(h));
    EXPECT_FALSE(ReleaseMutex(h));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h)); // closed already
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
}

TEST(Locks, ABlockingWaitSleepsUntilTheOwnerReleases)
{
    // TRUE makes this thread the owner on creation, before the waiter exists to compete for it.
    HANDLE owner = CreateMutexA(nullptr, TRUE, "blocking wait");
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        HANDLE h = CreateMutexA(nullptr, FALSE, "blocking wait");
        EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
        acquired = true;
        ReleaseMutex(h);
        CloseHandle(h);
    });
    std::this_thread::sleep_for(30ms);
    // A waiter slow to start cannot upset this check, since the owner has not released yet.
    EXPECT_FALSE(acquired.load());
    ReleaseMutex(owner);
    waiter.join();
    EXPECT_TRUE(acquired.load());
    CloseHandle(owner);
}

TEST(Locks, UnnamedMutexesAreEachTheirOwn)
{
    HANDLE a = CreateMutexA(nullptr, TRUE, nullptr);
    HANDLE b = CreateMutexA(nullptr, FALSE, nullptr);
    DWORD wait = WAIT_TIMEOUT;
    std::thread([&] {
        // A wait of 0 ms succeeds although the main thread holds the other unnamed mutex, so a
        // null name does not join the two.
        wait = WaitForSingleObject(b, 0);
        ReleaseMutex(b);
    }).join();
    EXPECT_EQ(wait, WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(a));
    CloseHandle(a);
    CloseHandle(b);
}

} // namespace
