// A report's text as its file holds it for people on Linux: UTF-8 signs.
#include "sail/ReportText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReportTextTest, AReportFileWritesItsSignsInUtf8AndLeavesUtf8LinesAsTheyAre)
{
    const struct {
        const char* report;
        const char* file;
    } cases[] = {
        {"\tTwist\t3.250\xF8\t-6.125\xF8\n", "\tTwist\t3.250\xC2\xB0\t-6.125\xC2\xB0\n"},
        {"Tack: \t92.5\xB0\tArea: 12.35m\xB2", "Tack: \t92.5\xC2\xB0\tArea: 12.35m\xC2\xB2"},
        // Byte 248 that follows no number is a user's letter in the code page.
        {"Client: Bj\xF8rn 5%\n", "Client: Bj\xC3\xB8rn 5%\n"},
        // A line that already is UTF-8 (a Linux file name) stays; the next is converted.
        {"Design File: /jobs/J\xC3\xB6rg/main.sai\n40.000\xF8\n", "Design File: /jobs/J\xC3\xB6rg/main.sai\n40.000\xC2\xB0\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reporttext::ReportFileText(CString(c.report)), c.file) << c.report;
}
