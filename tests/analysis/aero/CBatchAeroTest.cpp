/*
 * Checks how entry strings or a text file become configurations, and how each configuration
 * becomes an analysis copied from the base. SetBatchConfig and the two load calls first fill the
 * configuration list; the batch list is then built from it, provided there is a base and at least
 * one configuration. GetConfigsStr and the log aeroConfigs.txt show the same configurations as
 * text. A call that yields nothing empties the configurations but keeps the earlier batch list, so
 * the two can be out of step. Each test creates its WorkingFolder first, and the log is read from
 * there.
 */
#include "analysis/aero/CBatchAero.h"

#include "BatchAeroFixture.h"
#include "geometry/GeomUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using batchfixture::Base;
using batchfixture::FileBytes;
using batchfixture::WorkingFolder;

// Copies the pointers only and takes no ownership. The result describes the list at the time of
// the call, so it has to be fetched again after another SetBatchConfig or load. A null list gives
// an empty vector, which lets a size check fail cleanly instead of crashing.
std::vector<AeroMultiSail*> BatchListOf(const CBatchAero& batch)
{
    if (batch.GetBatchList() == nullptr)
        return {};
    return {batch.GetBatchList()->begin(), batch.GetBatchList()->end()};
}

TEST(CBatchAeroTest, TheReferenceSweepCrossesEveryEntryButPairsTheWind)
{
    WorkingFolder folder;
    auto base = Base(2);
    batchfixture::OwnedBatch batch(base.get());
    batchfixture::ReferenceSweep(batch);
    const std::vector<AeroMultiSail*> list = BatchListOf(batch);
    // Two main sheetings times three heels times two wind pairs. Crossing wind angle with wind
    // speed as well would give 24. The wind pair changes fastest, then heel, then sheeting, so the
    // last index is 1 * 6 + 2 * 2 + 1 = 11.
    ASSERT_EQ(list.size(), 12u);
    const CString listing = batch.GetConfigsStr("\n");
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the listing begins with this text.
    EXPECT_EQ(listing.str().rfind("000: Sheeting: 8.00 20.00 0.00 Heel: 0.00 Leeway: 3.00 AWA: 30.000 AWS: 12.000\n"
                                  "001: Sheeting: 8.00 20.00 0.00 Heel: 0.00 Leeway: 3.00 AWA: 40.000 AWS: 14.000\n"
                                  "002: Sheeting: 8.00 20.00 0.00 Heel: 10.00 Leeway: 3.00 AWA: 30.000",
                                  0),
              0u)
        << listing.str();
    EXPECT_NE(listing.str().find("011: Sheeting: 10.00 20.00 0.00 Heel: 20.00 Leeway: 3.00 AWA: 40.000 AWS: 14.000\n"),
              std::string::npos);
    // The log puts leeway before heel, the reverse of the listing: 3.000 and then 0.000 are leeway
    // 3 and heel 0. Without any line break, find returns npos, npos + 1 wraps to 0 and the
    // comparison sees an empty string.
    const std::string log = FileBytes(folder / "aeroConfigs.txt");
    EXPECT_EQ(log.substr(0, log.find('\n') + 1), "8.000  20.000  3.000  0.000 30.000  12.000\r\n");

    // The last configuration: sheeting 10 and 20, heel 20, AWA 40 at 14 knots.
    const AeroMultiSail& last = *list.back();
    EXPECT_EQ(last.GetHeel(), 20);
    for (int i = 0; i < 2; ++i) {
        const CAeroSailData& sail = *last.GetSail(i);
        EXPECT_EQ(sail.GetSheetingAngle(), i == 0 ? 10 : 20);
        EXPECT_EQ(sail.GetHeel(), 20);
        EXPECT_EQ(sail.GetLeeway(), 3);
        EXPECT_EQ(sail.GetWindAngle(), 40);
        // Exact equality holds because both sides come from the same conversion of the same number
        // of knots.
        EXPECT_EQ(sail.GetWindSpeed(), GeomUtil::Knts2Mps(14));
        EXPECT_EQ(sail.GetBoatSpeed(), 0);
        EXPECT_FALSE(sail.GetTwisted());
        EXPECT_EQ(sail.GetWakeNPoints(), 3u); // two sails: 3, not 5
    }
    // Each analysis is a copy of its own: the base keeps its settings.
    EXPECT_NE(list[0]->GetSail(0), base->GetSail(0));
    EXPECT_EQ(batch.GetMultiAero()->GetSail(0)->GetSheetingAngle(), base->GetSail(0)->GetSheetingAngle());
}

TEST(CBatchAeroTest, WindSpeedAndBoatSpeedPairWithTheWindAngle)
{
    WorkingFolder folder;
    auto base = Base(1);
    batchfixture::OwnedBatch batch(base.get());
    const CString sheeting[] = {"5"};
    // A wind speed short of the angles gives 0; one boat speed serves every angle.
    batch.SetBatchConfig(sheeting, 1, "0", "0", "30,40,50", "10,12", "6", true);
    std::vector<AeroMultiSail*> list = BatchListOf(batch);
    ASSERT_EQ(list.size(), 3u);
    // Speed k goes with angle k: 30 with 10, 40 with 12, and 50 with 0 because the entry holds two
    // speeds only.
    const double speeds[] = {10, 12, 0};
    for (int k = 0; k < 3; ++k) {
        const CAeroSailData& sail = *list[static_cast<size_t>(k)]->GetSail(0);
        EXPECT_EQ(sail.GetWindSpeed(), GeomUtil::Knts2Mps(speeds[k]));
        EXPECT_EQ(sail.GetBoatSpeed(), GeomUtil::Knts2Mps(6));
        EXPECT_TRUE(sail.GetTwisted());
        EXPECT_EQ(sail.GetWakeNPoints(), 5u);
    }
    // Several boat speeds: value k with angle k.
    batch.SetBatchConfig(sheeting, 1, "0", "0", "30,40,50", "10,12,14", "5,6", true);
    list = BatchListOf(batch);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]->GetSail(0)->GetBoatSpeed(), GeomUtil::Knts2Mps(6));
    // Only a lone boat speed is repeated for every angle. With two values for three angles, the
    // third gets 0, just as a short wind speed entry does.
    EXPECT_EQ(list[2]->GetSail(0)->GetBoatSpeed(), 0);
    // The twisted flag switches the labels from AWA and AWS to TWA and TWS and adds BS. The third
    // line still prints BS:0.000, so the flag decides this and not the speed.
    EXPECT_EQ(batch.GetConfigsStr("|").str(),
              "000: Sheeting: 5.00 0.00 0.00 Heel: 0.00 Leeway: 0.00 TWA: 30.000 TWS: 10.000 BS:5.000|"
              "001: Sheeting: 5.00 0.00 0.00 Heel: 0.00 Leeway: 0.00 TWA: 40.000 TWS: 12.000 BS:6.000|"
              "002: Sheeting: 5.00 0.00 0.00 Heel: 0.00 Leeway: 0.00 TWA: 50.000 TWS: 14.000 BS:0.000|");
    // The whole file is compared, so the lines of the first call above must be gone: each call
    // rewrites the log. It has two sheeting columns even for one sail, and a boat speed column at
    // the end when twisted is set.
    EXPECT_EQ(FileBytes(folder / "aeroConfigs.txt"),
              "5.000  0.000  0.000  0.000 30.000  10.000 5.000\r\n"
              "5.000  0.000  0.000  0.000 40.000  12.000 6.000\r\n"
              "5.000  0.000  0.000  0.000 50.000  14.000 0.000\r\n");
}

TEST(CBatchAeroTest, ACallThatYieldsNoConfigurationKeepsThePreviousBatchList)
{
    WorkingFolder folder;
    auto base = Base(2);
    batchfixture::OwnedBatch batch(base.get());
    batchfixture::ReferenceSweep(batch);
    // The address is kept to show that the calls below do not swap the list for another; the size
    // check at the end shows that it was not emptied either.
    CBatchAero::BatchList* list = batch.GetBatchList();
    ASSERT_NE(list, nullptr);
    const CString sheeting[] = {"1", "2", "3", "4"};
    batch.SetBatchConfig(sheeting, 4, "0", "0", "30", "10", "0", false); // four sails: none
    EXPECT_EQ(batch.GetBatchList(), list);
    batch.SetBatchConfig(sheeting, 2, "0", "", "30", "10", "0", false); // an empty heel entry
    EXPECT_EQ(batch.GetBatchList(), list);
    // The configurations were cleared although the batch list stayed, so an index into one no
    // longer matches the other.
    EXPECT_TRUE(batch.GetConfigsStr("\n").IsEmpty());
    const std::string zero = folder.Folder().WriteBytes("zero.txt", "0\r\n");
    batch.LoadBatchConfig(zero.c_str());
    EXPECT_EQ(batch.GetBatchList(), list);
    batch.LoadBatchConfig((folder / "missing.txt").c_str());
    EXPECT_EQ(batch.GetBatchList(), list);
    EXPECT_EQ(list->size(), 12u);
}

TEST(CBatchAeroTest, WithoutABaseAnalysisNoListIsBuilt)
{
    WorkingFolder folder;
    batchfixture::OwnedBatch batch;
    batchfixture::ReferenceSweep(batch);
    EXPECT_EQ(batch.GetBatchList(), nullptr);
    // Expanding the entries needs no base analysis, so the configurations are complete even though
    // nothing could be built from them.
    EXPECT_EQ(batch.GetConfigs().size(), 12u);
    // Nor from a shape file without a mesher.
    const std::string shapes = folder.Folder().WriteBytes("shapes.txt", "1\nA,0,0,0,0,0,30,10,0,0,5\n");
    batch.LoadBatchShapeConfig(shapes.c_str(), nullptr);
    EXPECT_EQ(batch.GetBatchList(), nullptr);
    // And the result writers have nothing to write.
    batch.SaveBatchResultsDefault((folder / "d.csv").c_str());
    batch.SaveBatchResultsVPP((folder / "v.txt").c_str());
    batch.SaveBatchResultsJM((folder / "j.csv").c_str());
    batch.SaveBatchResultsDunrell((folder / "p.txt").c_str(), true);
    for (const char* name : {"d.csv", "v.txt", "j.csv", "p.txt"})
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
}

TEST(CBatchAeroTest, AConfigurationFileHasHeelBeforeLeewayAndItsConfigurationsTakeTheExpansionsWake)
{
    WorkingFolder folder;
    auto base = Base(2);
    batchfixture::OwnedBatch batch(base.get());
    // Only the leading number of the first line counts, and text after it is skipped, as is the
    // text after the last flag. Heel 12 and leeway 4 differ in the first record so that swapping
    // the two fields would show.
    const std::string path = folder.Folder().WriteBytes(
        "configs.txt", "3 configurations\r\n"
                       "Beat, 8, 20, 99, 12, 4, 32, 11, 6.5, 1 rest\r\n"
                       "Reach,10,22,0,15,3,90,16,0,0\r\n"
                       "Cut,11,23\r\n");
    batch.LoadBatchConfig(path.c_str());
    const std::list<CBatchAero::AeroConfig_t*>& configs = batch.GetConfigs();
    ASSERT_EQ(configs.size(), 3u);
    const CBatchAero::AeroConfig_t& beat = *configs.front();
    EXPECT_EQ(beat.name, CString("Beat"));
    // Three sheeting fields are read whatever the number of sails, so the third is stored although
    // this base has two.
    EXPECT_EQ(beat.sheeting[2], 99);
    EXPECT_EQ(beat.heel, 12);
    EXPECT_EQ(beat.leeway, 4);
    EXPECT_EQ(beat.windAngle, 32);
    EXPECT_EQ(beat.windSpeed, 11);
    EXPECT_EQ(beat.boatSpeed, 6.5);
    EXPECT_TRUE(beat.twisted);
    // This format has no wake field, so the value follows the number of sails: two sails give 3.
    EXPECT_EQ(beat.wakePoints, 3);
    // A line cut short: what it does not give is 0, and reading ends there.
    const CBatchAero::AeroConfig_t& cut = *configs.back();
    EXPECT_EQ(cut.sheeting[1], 23);
    EXPECT_EQ(cut.sheeting[2], 0);
    EXPECT_EQ(cut.windSpeed, 0);
    EXPECT_FALSE(cut.twisted);
    const std::vector<AeroMultiSail*> list = BatchListOf(batch);
    // The line cut short still counts as a configuration and gets an analysis of its own.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetSail(1)->GetSheetingAngle(), 20);
    EXPECT_EQ(list[0]->GetSail(0)->GetWakeNPoints(), 3u);

    // A count past the lines present, or a negative one, reads what is there.
    const std::string more = folder.Folder().WriteBytes("more.txt", "9\nOne,1,2,3,4,5,6,7,8,0\n\n");
    batch.LoadBatchConfig(more.c_str());
    // Nine lines are promised, but there is one record and a blank line; the blank line adds no
    // configuration.
    EXPECT_EQ(batch.GetConfigs().size(), 1u);
    // With a count of -2 no record is read, although one is present, and the list left by the
    // previous file is cleared.
    const std::string negative = folder.Folder().WriteBytes("negative.txt", "-2\nOne,1,2,3,4,5,6,7,8,0\n");
    batch.LoadBatchConfig(negative.c_str());
    EXPECT_TRUE(batch.GetConfigs().empty());
}

TEST(CBatchAeroTest, AShapeFileGivesPercentagesAsFactorsPerSailSlot)
{
    WorkingFolder folder;
    // A record's label is a field of its own, or, in the older form, the text before
    // the record's first comma.
    const char* const lines[] = {
        "Beat,8,20,0,5,2,30,12,0,0,7,main,10,-10,0,0,0,0,0,0,5,0,0"
        ",genoa,0,0,0,0,0,0,0,20,10,5,-5"
        ",none,1,2,3,4,5,6,7,8,9,10,11\n",
        "Beat,8,20,0,5,2,30,12,0,0,7 main:,10,-10,0,0,0,0,0,0,5,0,0"
        " genoa:,0,0,0,0,0,0,0,20,10,5,-5"
        " none:,1,2,3,4,5,6,7,8,9,10,11\n",
    };
    for (const char* line : lines) {
        // No base and no mesher are needed here: the records are read and stored even when no
        // analysis can be built.
        batchfixture::OwnedBatch batch;
        // The same line is written twice and the last record is checked, which shows that reading
        // the first one stopped exactly at its end.
        const std::string path = folder.Folder().WriteBytes("shapes.txt", std::string("2\n") + line + line);
        batch.LoadBatchShapeConfig(path.c_str(), nullptr);
        ASSERT_EQ(batch.GetConfigs().size(), 2u) << line;
        const CBatchAero::AeroConfig_t& c = *batch.GetConfigs().back();
        EXPECT_EQ(c.heel, 5);
        EXPECT_EQ(c.leeway, 2);
        EXPECT_EQ(c.wakePoints, 7);
        // Slot 1 is the main, slot 2 the genoa, slot 3 a record for no sail.
        const CBatchAero::ShapeConfig_t& main = *batch.GetShapeConfigs(0).back();
        // A percentage p becomes the factor 1 + p / 100, so 10 gives 1.1, -10 gives 0.9 and 0
        // gives 1.
        EXPECT_DOUBLE_EQ(main.camber, 1.1) << line;
        EXPECT_DOUBLE_EQ(main.draft, 0.9);
        EXPECT_DOUBLE_EQ(main.mastHeight, 1.05);
        EXPECT_DOUBLE_EQ(main.forestayBase, 1.0);
        const CBatchAero::ShapeConfig_t& genoa = *batch.GetShapeConfigs(1).back();
        EXPECT_DOUBLE_EQ(genoa.luffPerp, 1.2);
        EXPECT_DOUBLE_EQ(genoa.mastHeight, 1.1);
        EXPECT_DOUBLE_EQ(genoa.forestayHeight, 1.05);
        EXPECT_DOUBLE_EQ(genoa.forestayBase, 0.95);
        const CBatchAero::ShapeConfig_t& third = *batch.GetShapeConfigs(2).back();
        // The eleven values rise from 1 to 11, so a record read one field too early or too late
        // would give another factor at both ends.
        EXPECT_DOUBLE_EQ(third.camber, 1.01);
        EXPECT_DOUBLE_EQ(third.forestayBase, 1.11);
    }
}

TEST(CBatchAeroTest, AFourthSailKeepsItsOwnSheeting)
{
    WorkingFolder folder;
    auto base = Base(2);
    base->AddSail(batchfixture::Sail(-6.0, "Staysail", CBasicSail::Genoa));
    base->AddSail(batchfixture::Sail(-9.0, "Jib", CBasicSail::Genoa));
    // Set on the base before the sweep. A configuration holds three sheeting angles, so the fourth
    // sail has none to take and its copy has to keep this 17.
    base->GetSail(3)->SetSheetingAngle(17);
    batchfixture::OwnedBatch batch(base.get());
    const CString sheeting[] = {"1", "2", "3"};
    batch.SetBatchConfig(sheeting, 3, "0", "0", "30", "10", "0", false);
    const std::vector<AeroMultiSail*> list = BatchListOf(batch);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetSail(2)->GetSheetingAngle(), 3);
    EXPECT_EQ(list[0]->GetSail(3)->GetSheetingAngle(), 17);
    EXPECT_EQ(list[0]->GetSail(3)->GetWindAngle(), 30); // the rest of the configuration reaches it
    // One sail and four sails both get 5, so the 3 for a pair is not a rule for two or more.
    EXPECT_EQ(list[0]->GetSail(3)->GetWakeNPoints(), 5u);
}

TEST(CBatchAeroTest, TheDestructorLeavesTheBatchListToWhoeverTookIt)
{
    WorkingFolder folder;
    auto base = Base(1);
    CBatchAero::BatchList* list = nullptr;
    {
        // A plain CBatchAero is used here and not OwnedBatch, because this test frees the list
        // itself.
        CBatchAero batch(base.get());
        const CString sheeting[] = {"0,5"};
        batch.SetBatchConfig(sheeting, 1, "0", "0", "30", "10", "0", false);
        list = batch.GetBatchList();
    }
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->back()->GetSail(0)->GetSheetingAngle(), 5);
    // The list holds raw pointers, so deleting it alone would leak the analyses. They are still
    // usable after the batch has gone.
    for (AeroMultiSail* a : *list)
        delete a;
    delete list;
}

} // namespace
