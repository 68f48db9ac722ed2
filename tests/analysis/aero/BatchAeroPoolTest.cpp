/*
 * Checks that running a batch through the pool changes neither its results nor their order,
 * whatever the number of threads, and that progress, cancelling and the choice of width behave.
 * Each run builds its own batch from the fixture, because a run writes its results into the
 * analyses of the list. Tests that build a batch first enter a scratch working folder.
 */
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"

#include "BatchAeroFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sched.h>

namespace {

using batchfixture::WorkingFolder;

// The default table's rows of a freshly built reference sweep, run by `run`.
template <class Run>
std::string PoolRows(Run run)
{
    // Declared before the batch, so the base analysis outlives the batch built from it.
    auto base = batchfixture::Base(2);
    batchfixture::OwnedBatch batch(base.get());
    batch.SetWriteConfigLog(false);
    batchfixture::ReferenceSweep(batch);
    run(*batch.GetBatchList());
    std::ostringstream rows;
    // Rows follow the list, not the order in which cases finish, so the text can be compared byte
    // for byte between widths.
    for (AeroMultiSail* a : *batch.GetBatchList())
        CBatchAero::WriteAeroBatchLineResultDefault(rows, a);
    return rows.str();
}

TEST(BatchAeroPoolTest, EveryWidthGivesTheSingleThreadedLoopsBytes)
{
    WorkingFolder folder;
    const std::string loop = PoolRows([](CBatchAero::BatchList& list) {
        for (AeroMultiSail* a : list)
            EXPECT_EQ(BatchAeroPool::RunCase(*a), AeroMultiSail::RunStatus::Solved);
    });
    ASSERT_FALSE(loop.empty());
    // 64 exceeds the sweep's 12 configurations, which covers a pool asked for more threads than it
    // has cases.
    for (int threads : {1, 2, 4, 64}) {
        const std::string pooled = PoolRows([threads](CBatchAero::BatchList& list) {
            BatchAeroPool::Options options;
            options.threads = threads;
            const std::vector<AeroMultiSail::RunStatus> status = BatchAeroPool::Run(list, options);
            // A failed ASSERT leaves only this lambda; PoolRows still writes its rows.
            ASSERT_EQ(status.size(), list.size());
            for (AeroMultiSail::RunStatus s : status)
                EXPECT_EQ(s, AeroMultiSail::RunStatus::Solved);
        });
        EXPECT_EQ(pooled, loop) << threads << " threads";
    }
    // No configuration log when it is turned off.
    EXPECT_FALSE(std::filesystem::exists(folder / "aeroConfigs.txt"));
}

TEST(BatchAeroPoolTest, ProgressCountsEveryCaseAndEachCaseKeepsItsOwnStatus)
{
    WorkingFolder folder;
    auto base = batchfixture::Base(1);
    batchfixture::OwnedBatch batch(base.get());
    const CString sheeting[] = {"0,5"};
    // Wind speeds pair with angles by position, 30 with 10 and 40 with 0, so two sheetings give
    // four cases, not eight.
    batch.SetBatchConfig(sheeting, 1, "0", "0", "30,40", "10,0", "0", false); // the second angle has no wind
    std::vector<int> seen;
    BatchAeroPool::Options options;
    options.threads = 3;
    options.progress = [&](int done, int total) {
        EXPECT_EQ(total, 4);
        // Nothing guards this vector, so the pool must not overlap its progress calls; the check
        // for 1, 2, 3, 4 also needs them in rising order.
        seen.push_back(done);
    };
    const std::vector<AeroMultiSail::RunStatus> status = BatchAeroPool::Run(*batch.GetBatchList(), options);
    EXPECT_EQ(seen, std::vector<int>({1, 2, 3, 4}));
    using S = AeroMultiSail::RunStatus;
    EXPECT_EQ(status, std::vector<S>({S::Solved, S::NoApparentWind, S::Solved, S::NoApparentWind}));
}

TEST(BatchAeroPoolTest, ACancelledPoolStartsNoFurtherCase)
{
    WorkingFolder folder;
    auto base = batchfixture::Base(1);
    batchfixture::OwnedBatch batch(base.get());
    const CString sheeting[] = {"0:10:1"};
    batch.SetBatchConfig(sheeting, 1, "0", "0", "30", "10", "0", false);
    std::atomic<bool> cancel{false};
    BatchAeroPool::Options options;
    // One thread makes the cut exact: with more, other cases could already be under way when the
    // third one finishes.
    options.threads = 1;
    options.cancel = &cancel;
    options.progress = [&](int done, int) {
        if (done == 3)
            cancel = true;
    };
    const std::vector<AeroMultiSail::RunStatus> status = BatchAeroPool::Run(*batch.GetBatchList(), options);
    ASSERT_EQ(status.size(), 11u);
    // Sheeting 0 to 10 by 1 gives 11 cases. The flag is set as the third is reported, so cases 0
    // to 2 are solved and 3 to 10 carry some other status.
    for (size_t k = 0; k < status.size(); ++k)
        EXPECT_EQ(status[k] == AeroMultiSail::RunStatus::Solved, k < 3) << k;
}

TEST(BatchAeroPoolTest, TheDefaultWidthIsTheCpusThisProcessMayUseAndNeverMoreThanTheCases)
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    const int usable = CPU_COUNT(&mask);
    EXPECT_EQ(BatchAeroPool::UsableCpus(), usable);
    struct Width {
        int threads;
        int cases;
        int workers;
    };
    // Zero or a negative request means the usable CPUs. The case count then caps the width, 64 for
    // 3 cases giving 3, but it stays at least one even with no cases.
    for (const Width& w : {Width{0, 1000, usable}, Width{0, 1, 1}, Width{-3, 1000, usable}, Width{64, 3, 3},
                           Width{2, 36, 2}, Width{5, 0, 1}})
        EXPECT_EQ(BatchAeroPool::Workers(w.threads, w.cases), w.workers) << w.threads << " asked, " << w.cases;
    // The CPU count was already asked for above with the full mask, so a width of 1 here shows
    // that the mask is read again at each call and not remembered.
    batchfixture::OneCpu pinned;
    ASSERT_TRUE(pinned.Pinned());
    EXPECT_EQ(BatchAeroPool::Workers(0, 36), 1);
    EXPECT_EQ(BatchAeroPool::Workers(4, 36), 4); // asked for: the caller's choice
}

} // namespace
