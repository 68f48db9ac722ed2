/*
 * Checks where message boxes and beeps end up. While a CapturingMessageSink is in scope it records
 * them and answers boxes from a queue, falling back to the default button; without one, the
 * built-in sink prints to standard error and answers with the default button. Captures nest, the
 * innermost receiving the calls until it is destroyed. Most tests go through the system-style
 * calls and then inspect the sink, while the last one forks a child to watch real descriptors and
 * buffering.
 */
#include "platform/CapturingMessageSink.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(MessageSink, CapturesTextCaptionAndType)
{
    platform::CapturingMessageSink boxes;
    const int answer = MessageBoxA(nullptr, "Head Winding Issue on Complete path", "Error", MB_OK | MB_ICONERROR);
    EXPECT_EQ(answer, IDOK);
    // Stops the test here if nothing was captured, as Last needs a box to return.
    ASSERT_EQ(boxes.Count(), 1);
    const platform::MessageBoxRequest box = boxes.Last();
    EXPECT_EQ(box.text, "Head Winding Issue on Complete path");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
}

TEST(MessageSink, ScriptedAnswersComeInOrderThenTheDefaultButton)
{
    platform::CapturingMessageSink boxes;
    boxes.QueueAnswer(IDNO);
    boxes.QueueAnswer(IDYES);
    const UINT question = MB_YESNO | MB_ICONWARNING;
    EXPECT_EQ(MessageBoxA(nullptr, "Converge now?", "Warning", question), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Converge now?", "Warning", question), IDYES);
    // Both queued answers are spent, so this one comes from the flags: the second button of a
    // Yes/No box is No.
    EXPECT_EQ(MessageBoxA(nullptr, "Converge now?", "Warning", question | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(boxes.Count(), 3);
}

TEST(MessageSink, DefaultButtonFollowsTheButtonSetAndDefButtonFlag)
{
    struct Case {
        UINT type;
        int answer;
    };
    // The type word packs the button set, icon, default button and modality together, so icon and
    // modality bits must not sway the answer. A default beyond the last button falls back to the
    // first: Yes/No/Cancel has three, so MB_DEFBUTTON4 gives IDYES.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK}, // no second button: the first
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON4, IDYES},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_SYSTEMMODAL, IDNO},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_TOPMOST, IDCANCEL},
        {0x0000000Fu, IDOK}, // an unknown button set
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DefaultButton(c.type), c.answer) << std::hex << c.type;
}

TEST(MessageSink, BuiltInSinkPrintsToStandardErrorAndAnswersTheDefault)
{
    // No capturing sink is in scope, so the box goes to the built-in one.
    testing::internal::CaptureStderr();
    const int answer = MessageBoxA(nullptr, "Finished lengths require convergence. Converge now?", "Warning",
                                   MB_YESNO | MB_DEFBUTTON2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDNO);
    EXPECT_NE(err.find("Warning"), std::string::npos);
    EXPECT_NE(err.find("Finished lengths require convergence. Converge now?"), std::string::npos);
}

TEST(MessageSink, StandardErrorShowsWindows1252TextAsUtf8)
{
    testing::internal::CaptureStderr();
    // Byte B0 is the degree sign in Windows-1252, U+00B0, which UTF-8 writes as C2 B0.
    MessageBoxA(nullptr, "Angle 90\xB0", "Info", MB_OK);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Angle 90\xC2\xB0"), std::string::npos);
    // Bytes 80, 93 and 94 are where Windows-1252 departs from Latin-1: they are the euro sign and
    // the curly quotes, U+20AC, U+201C and U+201D, so copying the byte value as the code point
    // would be wrong.
    EXPECT_EQ(platform::DisplayText("\x80 \x93ok\x94"), "\xE2\x82\xAC \xE2\x80\x9Cok\xE2\x80\x9D");
    EXPECT_EQ(platform::DisplayText("already \xC2\xB0"), "already \xC2\xB0"); // valid UTF-8 stays
}

TEST(MessageSink, AfxMessageBoxUsesTheApplicationNameAsCaption)
{
    platform::CapturingMessageSink boxes;
    // Constructing the application makes it the current one, which is where the caption comes
    // from.
    CWinApp app("Sailglance");
    const CString text("failed to create display list");
    EXPECT_EQ(AfxMessageBox(text, MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(boxes.Last().caption, "Sailglance");
    EXPECT_EQ(boxes.Last().text, "failed to create display list");
    EXPECT_EQ(boxes.Last().type, MB_ICONEXCLAMATION);
}

TEST(MessageSink, BeepsReachTheSink)
{
    platform::CapturingMessageSink boxes;
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_TRUE(MessageBeep(MB_ICONWARNING));
    // Beeps are kept in a list of their own and do not count as boxes.
    EXPECT_EQ(boxes.Beeps(), (std::vector<UINT>{MB_OK, MB_ICONWARNING}));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(MessageSink, BoxesFromWorkerThreadsAreAllCapturedAndAnswered)
{
    platform::CapturingMessageSink boxes;
    constexpr int kThreads = 8, kBoxes = 50;
    for (int i = 0; i < kThreads * kBoxes; ++i)
        boxes.QueueAnswer(IDRETRY);
    std::vector<std::thread> workers;
    // Sized before the threads start, so each worker counts in its own element and the vector
    // never moves.
    std::vector<int> retries(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &retries] {
            // The flags alone would give IDCANCEL, so an IDRETRY can only have come from the
            // queue. With 8 * 50 = 400 equal answers queued, it does not matter which thread takes
            // which; one lost or handed out twice would upset the totals.
            for (int i = 0; i < kBoxes; ++i)
                if (MessageBoxA(nullptr, "Solver did not converge", "Error", MB_RETRYCANCEL | MB_DEFBUTTON2) == IDRETRY)
                    ++retries[t];
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(boxes.Count(), kThreads * kBoxes);
    for (int r : retries)
        EXPECT_EQ(r, kBoxes);
    // Answers used up: the default button again.
    EXPECT_EQ(MessageBoxA(nullptr, "x", "Error", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

TEST(MessageSink, CaptureEndsWithItsScopeAndRestoresTheOuterOne)
{
    platform::CapturingMessageSink outer;
    {
        platform::CapturingMessageSink inner;
        MessageBoxA(nullptr, "inner", "Info", MB_OK);
        EXPECT_EQ(inner.Count(), 1);
    }
    // The inner sink is gone, so the outer one receives again, and its count of 1 shows that the
    // inner box never reached it.
    MessageBoxA(nullptr, "outer", "Info", MB_OK);
    ASSERT_EQ(outer.Count(), 1);
    EXPECT_EQ(outer.Last().text, "outer");
}

// A program whose output goes to a file or pipe buffers it; a box written to standard
// error must not land ahead of what was printed before it.
TEST(MessageSink, StandardErrorBoxComesAfterWhatWasPrintedBeforeIt)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Both output streams share one pipe, so the order of bytes read is the order in which
        // they were written.
        dup2(ends[1], 1);
        dup2(ends[1], 2);
        close(ends[0]);
        // Full buffering holds "before" back in memory, as for a program writing to a file. Unless
        // the sink flushes standard output first, the box would arrive ahead of it.
        std::setvbuf(stdout, nullptr, _IOFBF, 4096);
        std::printf("before\n");
        platform::MessageBoxRequest box;
        box.text = "the wake passes near";
        box.caption = "Aero";
        platform::StandardErrorMessageSink().Show(box);
        std::printf("after\n");
        std::fflush(stdout);
        // Leaves without running the exit handlers copied from the test process; those would also
        // have flushed stdout, hence the explicit fflush.
        _exit(0);
    }
    // The parent must drop its own write end, or the read loop would never see the end of the
    // data.
    close(ends[1]);
    std::string written;
    char chunk[256];
    // Drained before waitpid, so the child cannot stall on a full pipe while the parent waits for
    // it.
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;)
        written.append(chunk, static_cast<size_t>(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(written, "before\n[Aero] the wake passes near\nafter\n");
}

} // namespace
