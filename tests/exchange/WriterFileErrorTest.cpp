// The writers' file-creation box, as a host sees it through its message sink.
#include "exchange/WriterFileError.h"

#include "platform/CapturingMessageSink.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

// A path whose folder does not exist makes creation fail with ENOENT, which fixes the reason
// expected in the box.
TEST(WriterFileError, AFileInAMissingFolderShowsTheErrorBoxAndStaysClosed)
{
    platform::CapturingMessageSink sink;
    platform::TextFileWriter file;
    const char* path = "/nonexistent-folder-of-the-writer-test/out.dxf";

    EXPECT_FALSE(exchange::OpenWriterFile(file, path));
    EXPECT_FALSE(file.IsOpen());
    // Fatal, so Last() is not asked for a box when none was captured.
    ASSERT_EQ(sink.Count(), 1);
    const platform::MessageBoxRequest box = sink.Last();
    EXPECT_STREQ(box.caption, "Error");
    // The mask drops the button bits, leaving the icon alone to compare.
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(std::string(box.text),
              std::string("Error: ") + std::strerror(ENOENT) + " ; creating file " + path);
}
