// The aerodynamic summary read back: an operating set's file through the set's own
// writer (CR LF lines, typed and untyped sails, setting rows), the aero batch's layout
// with its row count, and texts that are no summary.
#include "document/AeroSummary.h"

#include "document/COpSetRecord.h"
#include "document/CRvDataMap.h"
#include "document/CSailMeshRecord.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// A 2 x 2 lattice, tack at z = 1.5, head 12 higher.
CSailMeshRecord* SummaryMesh(const char* name, CBasicSail::SailType_t type, double area)
{
    // Foot row at z = 1.5 and head row at 13.5: the summary must give 1.5 as the reference height
    // and 13.5 - 1.5 = 12 as the sail's height.
    const std::vector<Point3d> grid = {{0, 0, 1.5}, {2, 0, 1.5}, {0, 0, 13.5}, {1, 0, 13.5}};
    auto* mesh = new CSailMeshRecord(name, grid.data(), 2, 2, type);
    // The area is set outright and need not fit the lattice, whose widths 2 and 1 over a height of
    // 12 would make 18.
    mesh->SetTotalArea(area);
    return mesh;
}

std::string SummaryFileText(const std::string& path)
{
    // Binary mode keeps each CR in the text on every platform, and the test needs to see them.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(AeroSummaryTest, AnOperatingSetsSummaryReadsBackItsNumbers)
{
    testsupport::ScratchFolder folder;
    COpSetRecord set("Upwind 12 kn", 1, 1);
    set.GetMeshRecord().AddSailMesh(SummaryMesh("main", CBasicSail::Main, 35.3334));
    set.GetMeshRecord().AddSailMesh(SummaryMesh("topsail", CBasicSail::GaffTopsail, 4.25));
    auto* rows = new CRvDataMap();
    // "awa" fills the first column of a row and "ce(vt)" the last, so these two arrays mark both
    // ends of the two rows.
    const double awa[] = {30.0, 40.0};
    const double vt[] = {0.125, 7.5};
    rows->Add1DScalar("awa", awa, 2);
    rows->Add1DScalar("ce(vt)", vt, 2);
    set.SetVLMData(rows);
    set.ExportTFA((folder / "upwind.tfa").c_str());
    const std::string text = SummaryFileText(folder / "upwind.tfa");
    ASSERT_NE(text.find("\r\n"), std::string::npos) << "the file's lines end CR LF";

    // The text goes in with its CR LF line ends, so names and kinds must come back without a stray
    // CR.
    const std::optional<aerosummary::Summary> summary = aerosummary::Parse(text);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->name, "Upwind 12 kn");
    ASSERT_EQ(summary->sails.size(), 2u);
    EXPECT_EQ(summary->sails[0].name, "main");
    EXPECT_EQ(summary->sails[0].kind, "MAIN");
    EXPECT_DOUBLE_EQ(summary->sails[0].area, 35.3334);
    EXPECT_DOUBLE_EQ(summary->sails[0].zRef, 1.5);
    EXPECT_DOUBLE_EQ(summary->sails[0].height, 12.0);
    EXPECT_EQ(summary->sails[1].name, "topsail");
    // The writer puts no type line for a gaff topsail, and the reader must take its numbers
    // without one and leave the kind empty.
    EXPECT_EQ(summary->sails[1].kind, "");
    EXPECT_DOUBLE_EQ(summary->sails[1].area, 4.25);
    EXPECT_DOUBLE_EQ(summary->totalArea, 35.3334 + 4.25);
    ASSERT_EQ(summary->rows.size(), 2u);
    // A row has 22 values although the set held two arrays: the columns in between are written as
    // 0. The second row therefore runs from 40 to 7.5.
    ASSERT_EQ(summary->rows[1].size(), 22u);
    EXPECT_EQ(summary->rows[1].front(), 40.0);
    EXPECT_EQ(summary->rows[1].back(), 7.5);
}

TEST(AeroSummaryTest, TheBatchLayoutsRowCountIsNoRowAndOtherTextsAreNoSummary)
{
    // A valid summary up to and including the settings line, with no rows yet. Each use below adds
    // its own ending.
    const std::string head = "1.0\nbatch\n***Component\nSAIL\nMain\n1\nMAIN\nMain_0\n20,1,10\n"
                             "***Component\nSST_COLS\n22\nAWA\nHeel\n"
                             "***Component\nSAILSETT\nbatch\n0\n1\nMain\n20, 2.0, 18.0\n";
    // The "2" states how many rows follow and must not become a row itself. The rows hold three
    // values although 22 columns are announced, which the reader accepts, and the last one has no
    // line end.
    const std::optional<aerosummary::Summary> batch = aerosummary::Parse(head + "2\n30,0,0\n40,10,0");
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->rows.size(), 2u);
    EXPECT_EQ(batch->rows[1], (std::vector<double>{40, 10, 0}));

    // Each text breaks off or goes wrong at a different point, and each must give no summary at
    // all, not a partly filled one.
    const char* const notSummaries[] = {
        "",
        "1.0\nbatch\n",                                                        // no component
        "1.0\nbatch\n***Component\nSAIL\nMain\n1\nMAIN\nMain_0\n",             // a sail without its numbers
        "1.0\nbatch\n***Component\nSAIL\nMain\n1\n20,1\n",                     // two numbers of three
        "1.0\nbatch\n***Component\nWIND\n",                                    // an unknown component
        "1.0\nbatch\n***Component\nSAILSETT\nbatch\n0\n9\nMain\n",             // names and total missing
    };
    for (const char* text : notSummaries)
        EXPECT_FALSE(aerosummary::Parse(text)) << text;
    // One bad field refuses the whole text; the row is not just skipped. The part before it is
    // sound, as the batch case above shows.
    EXPECT_FALSE(aerosummary::Parse(head + "30,zero,0")) << "a row that is not numbers";
}
