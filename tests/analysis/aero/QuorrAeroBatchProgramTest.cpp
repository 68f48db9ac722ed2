// The batch program run as a child process, one case per process as a job array runs
// it: its rows and its merged table are the pool's bytes.
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"

#include "BatchAeroFixture.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using batchfixture::FileBytes;
using batchfixture::WorkingFolder;

std::string BatchProgram()
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "tools" / "quorr_aero_batch")
        .string();
}

int RunBatchProgram(const std::string& arguments)
{
    const int status = std::system((BatchProgram() + " " + arguments + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuorrAeroBatchProgramTest, OneCaseAProcessGivesThePoolsRowsAndTable)
{
    ASSERT_TRUE(std::filesystem::exists(BatchProgram()));
    WorkingFolder folder;
    auto base = batchfixture::Base(2);
    {
        CFile file((folder / "base.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        base->Serialize(ar);
        ar.Close();
        file.Close();
    }
    folder.Folder().WriteBytes("configs.txt", "2\nBeat,8,20,0,10,3,30,12,0,0\nReach,12,24,0,0,2,60,14,0,0\n");

    batchfixture::OwnedBatch pool(base.get());
    pool.SetWriteConfigLog(false);
    pool.LoadBatchConfig("configs.txt");
    BatchAeroPool::Run(*pool.GetBatchList(), {});
    pool.SaveBatchResultsDefault("pool.csv");
    std::vector<std::string> rows;
    for (AeroMultiSail* a : *pool.GetBatchList()) {
        std::ostringstream row;
        CBatchAero::WriteAeroBatchLineResultDefault(row, a);
        rows.push_back(row.str());
    }

    EXPECT_EQ(RunBatchProgram("count base.bin configs.txt"), 0);
    std::filesystem::create_directory(folder / "rows");
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(RunBatchProgram("run base.bin configs.txt --case " + std::to_string(k) + " --out rows"), 0);
        std::string expected = rows[static_cast<size_t>(k)];
        expected.insert(expected.size() - 1, "\r");
        EXPECT_EQ(FileBytes(folder / ("rows/case-00000" + std::to_string(k) + ".csv")), expected) << k;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "aeroConfigs.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "debug_out.txt"));
    EXPECT_EQ(RunBatchProgram("merge rows"), 0);
    EXPECT_EQ(FileBytes(folder / "rows/batch-default.csv"), FileBytes(folder / "pool.csv"));

    // The pool run by the program writes the same table.
    EXPECT_EQ(RunBatchProgram("all base.bin configs.txt --threads 2 --out ."), 0);
    EXPECT_EQ(FileBytes(folder / "batch-default.csv"), FileBytes(folder / "pool.csv"));
}

TEST(QuorrAeroBatchProgramTest, BadArgumentsAndMissingRowsAreRefused)
{
    ASSERT_TRUE(std::filesystem::exists(BatchProgram()));
    WorkingFolder folder;
    EXPECT_EQ(RunBatchProgram(""), 2);
    EXPECT_EQ(RunBatchProgram("run base.bin configs.txt --case x --out ."), 2);
    EXPECT_EQ(RunBatchProgram("count missing.bin configs.txt"), 3);
    folder.Folder().WriteBytes("junk.bin", "not an archive");
    EXPECT_EQ(RunBatchProgram("count junk.bin configs.txt"), 3);
    // A merge with a row missing writes no table.
    folder.Folder().WriteBytes("rows/case-000001.csv", "1,2\r\n");
    EXPECT_EQ(RunBatchProgram("merge rows"), 3);
    EXPECT_FALSE(std::filesystem::exists(folder / "rows/batch-default.csv"));
    // A case without wind runs and says why it did not solve, its row written.
    auto base = batchfixture::Base(1);
    {
        CFile file((folder / "base.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        base->Serialize(ar);
        ar.Close();
        file.Close();
    }
    folder.Folder().WriteBytes("calm.txt", "1\nCalm,8,0,0,0,0,30,0,0,0\n");
    EXPECT_EQ(RunBatchProgram("run base.bin calm.txt --case 0 --out ."), 10 + 5);
    EXPECT_TRUE(std::filesystem::exists(folder / "case-000000.csv"));
    EXPECT_EQ(RunBatchProgram("run base.bin calm.txt --case 1 --out ."), 2);
}

} // namespace
