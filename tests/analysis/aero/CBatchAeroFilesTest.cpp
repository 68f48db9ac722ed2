/*
 * Runs batches of sail analyses and checks what is written from them: text tables, the
 * configuration log and listing, an operating set, and a design document read back from disk.
 * SetBatchConfig turns lists of settings into a batch list, BatchAeroPool fills in the results,
 * and the save calls then read that list, so the order is configure, run, save. Some tests leave
 * out the run, or give it no wind, to pin down what is written for cases without results. Files go
 * into a working folder by relative name and are read back as bytes, so line ends count too.
 */
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"

#include "BatchAeroFixture.h"
#include "document/COpSetRecord.h"
#include "document/CRvDataMap.h"
#include "document/CSailMeshRecord.h"
#include "document/CquorrbaseDoc.h"
#include "exchange/AeroResults.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using batchfixture::FileBytes;
using batchfixture::WorkingFolder;

void RunBatchList(const CBatchAero& batch)
{
    // The list is dereferenced, so SetBatchConfig must have made one before this is called.
    // Results may be read once Run has returned.
    BatchAeroPool::Options options;
    options.threads = 2;
    BatchAeroPool::Run(*batch.GetBatchList(), options);
}

std::string GoldenText(const std::string& name)
{
    // The bytes are taken over unchanged, carriage returns included, since the comparison is byte
    // for byte.
    const std::vector<BYTE> bytes = testsupport::Golden("analysis/aero/batch/" + name);
    return std::string(bytes.begin(), bytes.end());
}

// The fields of one line split at commas.
std::vector<double> BatchRowNumbers(const std::string& line)
{
    // strtod turns a blank or a dash into 0, so the later fields keep their column numbers.
    // getline returns nothing after a final comma, so an empty last field is not counted.
    std::vector<double> values;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        values.push_back(std::strtod(field.c_str(), nullptr));
    return values;
}

std::vector<std::string> BatchFileLines(const std::string& text)
{
    // Lines are split at the newline alone: a carriage return stays at the end of its line. A last
    // line without a line end is still returned, and a closing newline adds no empty line.
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

TEST(CBatchAeroFilesTest, ATwoSailBatchWritesItsLogListingAndFourTablesByteForByte)
{
    WorkingFolder folder;
    // The batch holds a plain pointer to this base, so the base is declared first and is destroyed
    // after the batch.
    auto base = batchfixture::Base(2);
    batchfixture::OwnedBatch batch(base.get());
    batchfixture::ReferenceSweep(batch);
    RunBatchList(batch);
    batch.SaveBatchResultsDefault("default.csv");
    batch.SaveBatchResultsVPP("vpp.txt");
    batch.SaveBatchResultsJM("jm.csv");
    batch.SaveBatchResultsDunrell("polar.txt", false);
    EXPECT_EQ(batch.GetOutputName(), CString("polar.txt"));
    const std::string listing = batch.GetConfigsStr("\r\n").str();
    // When this variable is set, it names a folder that receives the files just written, as new
    // reference files. The comparisons below still run, against the reference files that
    // GoldenText reads.
    if (std::getenv("QUORR_WRITE_BATCH_GOLDENS") != nullptr) {
        const std::string to = std::getenv("QUORR_WRITE_BATCH_GOLDENS");
        for (const char* name : {"aeroConfigs.txt", "default.csv", "vpp.txt", "jm.csv", "polar.txt"})
            std::filesystem::copy_file(name, to + "/" + name, std::filesystem::copy_options::overwrite_existing);
        folder.Folder().WriteBytes("listing.txt", listing);
        std::filesystem::copy_file(folder / "listing.txt", to + "/listing.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(listing, GoldenText("listing.txt"));
    for (const char* name : {"aeroConfigs.txt", "default.csv", "vpp.txt", "jm.csv", "polar.txt"})
        EXPECT_EQ(FileBytes(folder / name), GoldenText(name)) << name;

    // The default table's moments are C x F, the component file's F x C.
    const AeroMultiSail& first = *batch.GetBatchList()->front();
    const Point3d f = first.GetForce();
    const Point3d c = first.GetCenterOfEffort();
    // The first two lines are headings, so index 2 is the row of the first run. The tolerance is
    // relative because the table holds rounded numbers.
    const std::vector<double> row = BatchRowNumbers(BatchFileLines(FileBytes(folder / "default.csv"))[2]);
    EXPECT_NEAR(row[15], c.y * f.z - c.z * f.y, 1e-4 * std::fabs(row[15]) + 1e-9);
    const std::string vpp = FileBytes(folder / "vpp.txt");
    EXPECT_NE(vpp.back(), '\n'); // the last row has no line end
    const std::vector<std::string> vppLines = BatchFileLines(vpp);
    // The sweep has 12 runs and each writes one row at the end of the file, so the twelfth line
    // from the end belongs to the first run. Its moment has the opposite sign to the one in the
    // default table, as F x C = -(C x F).
    const std::vector<double> vppRow = BatchRowNumbers(vppLines[vppLines.size() - 12]);
    ASSERT_EQ(vppRow.size(), 22u);
    EXPECT_NEAR(vppRow[16], f.y * c.z - f.z * c.y, 1e-4 * std::fabs(vppRow[16]) + 1e-9);
    EXPECT_EQ(vppRow[4], 20); // the second sail's sheeting
}

TEST(CBatchAeroFilesTest, AOneSailBatchLeavesTheOtherSlotsEmpty)
{
    WorkingFolder folder;
    auto base = batchfixture::Base(1);
    batchfixture::OwnedBatch batch(base.get());
    const CString sheeting[] = {"5"};
    batch.SetBatchConfig(sheeting, 1, "0", "0", "30", "12", "0", false);
    RunBatchList(batch);
    batch.SaveBatchResultsDefault("default.csv");
    batch.SaveBatchResultsVPP("vpp.txt");
    batch.SaveBatchResultsJM("jm.csv");
    const std::string row = BatchFileLines(FileBytes(folder / "default.csv"))[2];
    EXPECT_NE(row.find(",-,-,-,5, -, -, , "), std::string::npos) << row;
    EXPECT_NE(row.find(",,, , , , , , , , , , , , , ,, , , , , , , , , , , , , ,\r"), std::string::npos) << row;
    const std::vector<std::string> vpp = BatchFileLines(FileBytes(folder / "vpp.txt"));
    // The second sail's sheeting, 20 in the two-sail batch, reads as 0 here.
    EXPECT_EQ(BatchRowNumbers(vpp.back())[4], 0);
    const std::vector<double> jm = BatchRowNumbers(BatchFileLines(FileBytes(folder / "jm.csv"))[1]);
    EXPECT_EQ(jm.size(), 6u + 6u + 1u + 1u + 8u + 1u); // ends after the first sail's eight values
}

TEST(CBatchAeroFilesTest, ACaseThatDidNotRunKeepsItsInputsAndNoValues)
{
    // Cases never run (as one that stopped with an error): an apparent wind keeps its
    // angle and speed, a true wind its angle, speed and boat speed.
    const std::string none = ", , , , , , , , , , , , , ,";
    // What follows the inputs is the same for both kinds of wind: separators with no values
    // between them. The row keeps its full set of columns, so it still lines up under the
    // headings.
    const std::string empty = ", , ,,,,,,,,,,, ,,,, ,,,,,,,,,,," + none + none + "\n";
    const struct {
        bool twisted;
        const char* row;
    } cases[] = {
        {false, "30,12,0,0,-,-,-,8, -, -"},
        {true, ",,0,0,30,12,6,8, -, -"},
    };
    for (const auto& c : cases) {
        auto base = batchfixture::Base(1);
        batchfixture::OwnedBatch batch(base.get());
        // This test has no working folder, so the log is switched off and no file is left in the
        // current directory.
        batch.SetWriteConfigLog(false);
        const CString sheeting[] = {"8"};
        batch.SetBatchConfig(sheeting, 1, "0", "0", "30", "12", "6", c.twisted);
        ASSERT_NE(batch.GetBatchList(), nullptr);
        std::ostringstream row;
        CBatchAero::WriteAeroBatchLineResultDefault(row, batch.GetBatchList()->front());
        EXPECT_EQ(row.str(), c.row + empty);
    }
}

TEST(CBatchAeroFilesTest, ThePolarTableKeepsOneRunPerAngleAndSkipsRunsWithoutWindPressure)
{
    WorkingFolder folder;
    auto base = batchfixture::Base(1);
    batchfixture::OwnedBatch batch(base.get());
    // Three sheetings at one wind angle give three runs, of which the table may keep one.
    const CString sheeting[] = {"0,10,20"};
    batch.SetBatchConfig(sheeting, 1, "0", "0", "30", "12", "0", false);
    RunBatchList(batch);
    std::vector<AeroMultiSail*> runs(batch.GetBatchList()->begin(), batch.GetBatchList()->end());
    // The three runs share wind speed and sail area, so ranking them by force gives the same order
    // as ranking them by coefficient. The strict comparison below keeps the earlier run on a tie.
    auto crOf = [](const AeroMultiSail* a) { return std::fabs(a->GetForce().x); };
    auto ratioOf = [](const AeroMultiSail* a) { return std::fabs(a->GetForce().x) / a->GetForce().y; };
    const AeroMultiSail* bestCr = runs[0];
    const AeroMultiSail* bestRatio = runs[0];
    for (const AeroMultiSail* a : runs) {
        if (crOf(a) > crOf(bestCr))
            bestCr = a;
        if (ratioOf(a) > ratioOf(bestRatio))
            bestRatio = a;
    }
    for (bool ratio : {false, true}) {
        batch.SaveBatchResultsDunrell("polar.txt", ratio);
        const std::vector<std::string> lines = BatchFileLines(FileBytes(folder / "polar.txt"));
        // Title, column headings, one row for the single angle, and the total sail area.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "polar.txt1 MAST 1 ZEILEN\r");
        EXPECT_EQ(lines[1], "  HOEK      Cr      Ch      HC      LC\r");
        const AeroMultiSail* kept = ratio ? bestRatio : bestCr;
        const double q = 0.6125 * kept->GetSail(0)->GetAWS() * kept->GetSail(0)->GetAWS() * kept->GetTotalArea();
        char expected[64];
        std::snprintf(expected, sizeof expected, "%6.0f %9.3g ", kept->GetSail(0)->GetAWA(), kept->GetForce().x / q);
        // The two fields take 6 + 1 + 9 + 1 = 17 characters with their blanks, so the comparison
        // covers the angle and Cr and leaves the rest of the row out.
        EXPECT_EQ(lines[2].substr(0, 17), expected) << ratio;
        EXPECT_EQ(lines[3].rfind("TOTALE ZEILOPPERVLAK IS ", 0), 0u);
    }

    // Unrun analyses have no wind pressure: no angle has a run to show.
    batchfixture::OwnedBatch unrun(base.get());
    unrun.SetBatchConfig(sheeting, 1, "0", "0", "30", "12", "0", false);
    unrun.SaveBatchResultsDunrell("empty.txt", true);
    EXPECT_EQ(FileBytes(folder / "empty.txt"), "empty.txt1 MAST 1 ZEILEN\r\n  HOEK      Cr      Ch      HC      LC\r\n");
}

TEST(CBatchAeroFilesTest, TheOperatingSetHoldsOneValuePerRunAndEachSailsLatticeWithItsResults)
{
    WorkingFolder folder;
    auto base = batchfixture::Base(2);
    batchfixture::OwnedBatch batch(base.get());
    const CString sheeting[] = {"8", "12"};
    // One value in each list makes a single run, so each column read below holds one number. The
    // two sheetings come back as track 8 for the first sail and travel 12 for the second; heel is
    // 10 and the wind 35 degrees at 150 knots.
    batch.SetBatchConfig(sheeting, 2, "2", "10", "35", "150", "0", false);
    RunBatchList(batch);
    COpSetRecord record;
    batch.AddResultsToOpset(&record);
    const AeroMultiSail& run = *batch.GetBatchList()->front();
    EXPECT_DOUBLE_EQ(record.GetArea(), run.GetSail(0)->GetTotalArea() + run.GetSail(1)->GetTotalArea());
    const CRvDataMap& map = *record.GetVLMData();
    auto text = [&](const char* key) {
        int n = 0;
        const char* t = map.GetTextData(key, n);
        // The text is built from the length handed back, so it does not depend on a terminating
        // zero.
        return std::string(t, static_cast<size_t>(n));
    };
    EXPECT_EQ(text("Sail1"), "Main");
    EXPECT_EQ(text("Sail2"), "Genoa");
    auto column = [&](const char* key) {
        int rows = 0;
        int columns = 0;
        int components = 0;
        const double* v = map.GetDoubleData(key, rows, columns, components);
        return std::vector<double>(v, v + rows * columns);
    };
    // Above 100 knots: the lower limit stays at its start.
    const std::vector<double> limits = column("VaLims");
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_EQ(limits[0], 100);
    EXPECT_NEAR(limits[1], 150, 1e-4); // through m/s and back
    EXPECT_EQ(column("awa"), std::vector<double>({35}));
    EXPECT_EQ(column("travel"), std::vector<double>({12}));
    EXPECT_EQ(column("track"), std::vector<double>({8}));
    EXPECT_EQ(column("heel"), std::vector<double>({10}));
    const Point3d f = run.GetForce();
    const Point3d c = run.GetCenterOfEffort();
    // Moments are F x C here, as in the component file: mx1 is its x part and mx3 its z part.
    EXPECT_EQ(column("mx1"), std::vector<double>({f.y * c.z - f.z * c.y}));
    EXPECT_EQ(column("mx3"), std::vector<double>({f.x * c.y - f.y * c.x}));
    EXPECT_EQ(column("ce(vt)"), std::vector<double>({c.z}));

    ASSERT_EQ(record.GetNumSails(), 2);
    for (int i = 0; i < 2; ++i) {
        const CSailMeshRecord& mesh = *record.GetSailMeshRecord(i);
        EXPECT_EQ(mesh.GetAeroResultCount(), 1);
        EXPECT_EQ(mesh.GetSheetingAngle(), i == 0 ? 8 : 12);
        // The luff's foot turns with the heel only.
        int u = 0;
        int v = 0;
        const Point3d* grid = mesh.GetPoints(u, v);
        int du = 0;
        int dv = 0;
        const Point3d dense = run.GetSail(i)->GetDenseNodes(&du, &dv)[0];
        ASSERT_EQ(u, du);
        // Turning about x leaves x as it is, so y and z are the coordinates that show the heel.
        const Point3d heeled = dense.rotateX(10 * modelunits::kDegree);
        EXPECT_NEAR(grid[0].y, heeled.y, 1e-12);
        EXPECT_NEAR(grid[0].z, heeled.z, 1e-12);
    }
}

TEST(CBatchAeroFilesTest, RunsWithoutResultsAddNoResultSets)
{
    WorkingFolder folder;
    auto base = batchfixture::Base(1);
    batchfixture::OwnedBatch batch(base.get());
    const CString sheeting[] = {"0,5"};
    // Two sheetings at a wind speed of 0 make two runs, neither of which yields a result. The
    // sail's mesh is recorded all the same, with a result count of 0.
    batch.SetBatchConfig(sheeting, 1, "0", "0", "30", "0", "0", false);
    RunBatchList(batch); // no wind: every run fails
    COpSetRecord record;
    batch.AddResultsToOpset(&record);
    ASSERT_EQ(record.GetNumSails(), 1);
    EXPECT_EQ(record.GetSailMeshRecord(0)->GetAeroResultCount(), 0);
    int rows = 0;
    int columns = 0;
    int components = 0;
    EXPECT_EQ(record.GetVLMData()->GetDoubleData("VaLims", rows, columns, components)[1], 0); // never above 0 knots
    // With no batch list the record is left as it was.
    COpSetRecord untouched;
    // No SetBatchConfig call, hence no batch list.
    batchfixture::OwnedBatch empty;
    empty.AddResultsToOpset(&untouched);
    EXPECT_EQ(untouched.GetVLMData(), nullptr);
}

TEST(CBatchAeroFilesTest, TheDesignDocumentReloadsWithOneOperatingSet)
{
    WorkingFolder folder;
    auto base = batchfixture::Base(2);
    batchfixture::OwnedBatch batch(base.get());
    batchfixture::ReferenceSweep(batch);
    RunBatchList(batch);
    const std::string path = folder / "batch.qbd";
    batch.SaveBatchResultsLunet(path.c_str());
    CquorrbaseDoc loaded;
    {
        // The archive is declared after the file and so is destroyed before it, while the file is
        // still open. The inner block closes both before the loaded document is examined.
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    ASSERT_EQ(loaded.GetOpSetList().size(), 1u);
    const COpSetRecord& set = *loaded.GetOpSetList().front();
    EXPECT_EQ(set.GetName(), CString(path.c_str()));
    EXPECT_TRUE(loaded.GetSailList().empty());
    ASSERT_EQ(set.GetNumSails(), 2);
    // One result set for each of the sweep's 12 runs, matching the 12 wind angles counted below.
    EXPECT_EQ(set.GetSailMeshRecord(1)->GetAeroResultCount(), 12);
    long long count = 0;
    EXPECT_NE(COpSetRecord::DoubleArray(*set.GetVLMData(), "awa", count), nullptr);
    EXPECT_EQ(count, 12);

    // A file that cannot be created raises the file exception and writes nothing.
    const std::string nowhere = folder / "no-folder/batch.qbd";
    EXPECT_THROW(batch.SaveBatchResultsLunet(nowhere.c_str()), CFileException);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

} // namespace
