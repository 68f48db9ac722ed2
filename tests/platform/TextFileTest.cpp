/*
 * Checks that text is held with bare line feeds in memory and with CR LF on disk, whichever way it
 * passes: the line reader, the writer, the whole-file helpers or a C stream from OpenTextFile.
 * Saved bytes are compared through ScratchFolder::ReadBytes, which shows the line ends as stored.
 * The tests also fix the order a save needs: output goes to the writer or stream first, and the
 * target changes only at Commit or fclose, keeping its permissions. Each test works in a
 * ScratchFolder of its own.
 */
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <vector>

namespace {

using testsupport::ScratchFolder;

// Collects lines until ReadLine returns false. That return value, not an empty string, marks the
// end, which is how a file of two blank lines gives two entries and an empty file gives none. A
// failed open is recorded by EXPECT_TRUE without stopping the helper.
std::vector<std::string> readLines(const std::string& path)
{
    platform::TextFileReader reader(path.c_str());
    EXPECT_TRUE(reader.IsOpen());
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

TEST(TextFile, ReaderTakesLfAndCrLfAlikeAndALastLineWithoutEnd)
{
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\nlast\r", {"a", "last"}},        // a lone CR ending the file
        {"x\ry\r\n", {"x\ry"}},                 // a CR inside a line is data
        {"cr cr lf\r\r\n", {"cr cr lf\r"}},     // as text mode reads it: one CR goes
        {"\n\r\n", {"", ""}},
        {"", {}},
        {"\xB0\xB2 deg\r\n", {"\xB0\xB2 deg"}}, // bytes pass untouched
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        const std::string path = dir.WriteBytes("in.txt", c.bytes);
        EXPECT_EQ(readLines(path), c.lines) << "input: " << c.bytes;
    }
}

TEST(TextFile, WriterTurnsEveryLineFeedIntoCrLf)
{
    ScratchFolder dir;
    const std::string path = dir / "out.txt";
    platform::TextFileWriter writer(path.c_str());
    ASSERT_TRUE(writer.IsOpen());
    writer.WriteLine("Ver2");
    // The writer puts a CR before each LF without looking at what precedes it, so the CR already
    // present here stays and "b\r\n" is stored as "b\r\r\n".
    writer.Write("a\nb\r\n");
    writer.WriteFormat("%d %s\n", 3, "x");
    // Output through the raw stream is translated too, and must land in order between the writer's
    // own calls.
    std::fprintf(writer.Stream(), "via %s\n", "fprintf");
    writer.Write("no end");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "Ver2\r\na\r\nb\r\r\n3 x\r\nvia fprintf\r\nno end");
}

TEST(TextFile, WriteFormatUsesThePointWhateverTheLocale)
{
    ScratchFolder dir;
    const std::string path = dir / "num.txt";
    // A locale with a decimal comma, when the machine has one.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the string setlocale returns may be overwritten by the later calls that
    // change the locale.
    const std::string saved = previous ? previous : "C";
    const bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    platform::TextFileWriter writer(path.c_str());
    writer.WriteFormat("%.3f\n", 1.5);
    EXPECT_TRUE(writer.Commit());
    // Restored before the checks and the possible skip, since the locale is shared by the whole
    // process and would otherwise carry over into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "1.500\r\n");
    // Skipping comes last, so the format is still checked under the current locale; the skip only
    // reports that the decimal comma was not exercised.
    if (!haveComma)
        GTEST_SKIP() << "no locale with a decimal comma installed";
}

TEST(TextFile, NothingReplacesTheTargetUntilCommit)
{
    ScratchFolder dir;
    const std::string path = dir.WriteBytes("lib.txt", "old\r\n");
    {
        platform::TextFileWriter writer(path.c_str());
        writer.WriteLine("half written");
        // The writer is still open here, so the target must keep its old content during a save and
        // not just after an abandoned one.
        EXPECT_EQ(ScratchFolder::ReadBytes(path), "old\r\n");
        // Destroyed without Commit: an interrupted save.
    }
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "old\r\n");
    {
        platform::TextFileWriter writer(path.c_str());
        writer.WriteLine("new");
        writer.Discard();
        // Discard is final: a Commit after it reports failure and leaves the target alone.
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "old\r\n");
    // No temporary is left behind by either.
    int files = 0;
    // Counts every entry in the folder, so a leftover temporary would raise the total above the
    // one target file.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);

    ASSERT_TRUE(platform::WriteTextFile(path.c_str(), "new\n"));
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "new\r\n");
}

TEST(TextFile, AFileThatCannotBeCreatedFailsWithoutTouchingAnything)
{
    ScratchFolder dir;
    const std::string path = dir / "missing-folder/out.txt";
    platform::TextFileWriter writer(path.c_str());
    EXPECT_FALSE(writer.IsOpen());
    // Writing to a writer that did not open must be harmless, because callers may check only the
    // result of Commit.
    writer.WriteLine("ignored");
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(platform::WriteTextFile(path.c_str(), "x"));
    EXPECT_EQ(platform::OpenTextFile(path.c_str(), "w"), nullptr);
    std::string text;
    EXPECT_FALSE(platform::ReadTextFile(path.c_str(), text));
    platform::TextFileReader reader(path.c_str());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.ReadLine(text));
}

TEST(TextFile, CStreamsReadAndWriteInTextMode)
{
    ScratchFolder dir;
    const std::string path = dir.WriteBytes("lib.txt", "old\r\n");

    std::FILE* out = platform::OpenTextFile(path.c_str(), "wt");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "%d\n", 2);
    std::fputs("first entry\nsecond entry\n", out);
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "old\r\n"); // in place only at fclose
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "2\r\nfirst entry\r\nsecond entry\r\n");

    // Append mode must keep the three existing lines as they are, without adding a second CR to
    // them, and translate only the new one.
    std::FILE* app = platform::OpenTextFile(path.c_str(), "a");
    ASSERT_NE(app, nullptr);
    std::fputs("third\n", app);
    ASSERT_EQ(std::fclose(app), 0);
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "2\r\nfirst entry\r\nsecond entry\r\nthird\r\n");

    // Reading: fscanf's "%d\n" and fgets see LF only, as they did in text mode.
    std::FILE* in = platform::OpenTextFile(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    int count = 0;
    // The "\n" in the format consumes the line feed after the number, so the fgets below starts at
    // "first entry" instead of returning an empty remainder.
    ASSERT_EQ(std::fscanf(in, "%d\n", &count), 1);
    EXPECT_EQ(count, 2);
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "first entry\n");
    std::string rest;
    while (std::fgets(line, sizeof line, in))
        rest += line;
    EXPECT_EQ(rest, "second entry\nthird\n");
    std::fclose(in);
}

TEST(TextFile, ReadingStreamKeepsCrLfSplitAcrossItsBuffer)
{
    // Long enough that CR and LF fall on either side of a stdio buffer boundary somewhere.
    std::string bytes, expected;
    // Line lengths cycle through 0 to 6 characters, so the CR LF pairs drift across buffer
    // positions over about 26 KB. Each third line also ends in a CR of its own: for i = 3 the file
    // holds "xxx\r\r\n" and the reader must give "xxx\r\n", dropping one CR only.
    for (int i = 0; i < 5000; ++i) {
        const std::string line = std::string(static_cast<size_t>(i % 7), 'x') + (i % 3 == 0 ? "\r" : "");
        bytes += line + "\r\n";
        expected += line + "\n";
    }
    ScratchFolder dir;
    const std::string path = dir.WriteBytes("big.txt", bytes);
    std::FILE* in = platform::OpenTextFile(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    std::string got;
    // An int, because EOF has to stay distinct from every byte value fgetc can return.
    int c;
    while ((c = std::fgetc(in)) != EOF)
        got += static_cast<char>(c);
    std::fclose(in);
    EXPECT_EQ(got, expected);

    // The whole-file reader must agree with the stream on the same bytes, extra CRs included.
    std::string whole;
    ASSERT_TRUE(platform::ReadTextFile(path.c_str(), whole));
    EXPECT_EQ(whole, expected);
}

TEST(TextFile, ReplacingAFileKeepsItsPermissions)
{
    ScratchFolder dir;
    const std::string path = dir.WriteBytes("ro.txt", "x");
    // Mode 0640 differs from the 0644 a new file gets under the common umask of 022, so a
    // replacement that did not carry the old mode over would show up.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(platform::WriteTextFile(path.c_str(), "y\n"));
    const auto perms = std::filesystem::status(path).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

} // namespace
