// The batch program run as a child process, one case per process as a job array runs
// it: its rows and its merged table are the pool's bytes.
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"

#include "BatchAeroFixture.h"
#include "document/COpSetRecord.h"
#include "document/CQBSailRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CquorrbaseDoc.h"
#include "document/DesignObjects.h"
#include "examples/reference/ReferenceDesigns.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "sail/CBasicSail.h"
#include "settings/Units.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

// The program's exit status, what it printed and what it said on stderr, run in the
// working folder.
struct BatchProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The program run as RunBatchProgramSaying does, with a file-size limit of 0 and
// SIGXFSZ ignored, so that a write to a file fails as on a full disk: its status and
// its stderr, read through a pipe, which the limit leaves alone.
BatchProgramRun RunBatchProgramWithoutFileRoom(const std::string& arguments)
{
    const std::string command =
        "(ulimit -f 0 && trap '' XFSZ && exec " + BatchProgram() + " " + arguments + " 2>&1 >/dev/null)";
    BatchProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.err.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// With a time limit, a program that would wait for ever (on a FIFO, say) ends with
// status 124 instead.
BatchProgramRun RunBatchProgramSaying(const std::string& arguments, int seconds = 0)
{
    const std::string limit = seconds > 0 ? "timeout -k 5 " + std::to_string(seconds) + " " : "";
    const int status =
        std::system((limit + BatchProgram() + " " + arguments + " > batch-stdout.txt 2> batch-stderr.txt").c_str());
    BatchProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = FileBytes("batch-stdout.txt");
    run.err = FileBytes("batch-stderr.txt");
    return run;
}

// A case of the two-sail base whose main is sheeted round onto the genoa, so that the
// sails cross: a case that does not solve, at the cost of a crossing check.
const char* const kCrossingSheeting = "175";

std::string CrossedCaseLine() { return "Crossed," + std::string(kCrossingSheeting) + ",0,0,0,0,30,12,0,0\n"; }

void StoreBatchBase(const std::string& path, int sails)
{
    auto base = batchfixture::Base(sails);
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    base->Serialize(ar);
    ar.Close();
    file.Close();
}

// The n-th line of a file's text (0 the first).
std::string LineOfFile(const std::string& path, int n)
{
    std::istringstream in(FileBytes(path));
    std::string line;
    for (int i = 0; i <= n; ++i)
        if (!std::getline(in, line))
            return "";
    return line;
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

    // The pool run by the program writes the same table, and without --threads it
    // starts one worker a CPU it may run on.
    BatchProgramRun two = RunBatchProgramSaying("all base.bin configs.txt --threads 2 --out .");
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_NE(two.out.find("2 of 2 cases solved on 2 workers;"), std::string::npos) << two.out;
    EXPECT_EQ(FileBytes(folder / "batch-default.csv"), FileBytes(folder / "pool.csv"));
    batchfixture::OneCpu pinned;
    ASSERT_TRUE(pinned.Pinned());
    BatchProgramRun one = RunBatchProgramSaying("all base.bin configs.txt --out one");
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("2 of 2 cases solved on 1 worker;"), std::string::npos) << one.out;
    EXPECT_EQ(FileBytes(folder / "one/batch-default.csv"), FileBytes(folder / "pool.csv"));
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
    // A case whose sails cross runs and says why it did not solve, its row written.
    StoreBatchBase(folder / "base.bin", 2);
    folder.Folder().WriteBytes("crossed.txt", "1\n" + CrossedCaseLine());
    EXPECT_EQ(RunBatchProgram("run base.bin crossed.txt --case 0 --out ."), 10 + 7);
    EXPECT_TRUE(std::filesystem::exists(folder / "case-000000.csv"));
    EXPECT_EQ(RunBatchProgram("run base.bin crossed.txt --case 1 --out ."), 2);
}

TEST(QuorrAeroBatchProgramTest, ACaseThatDidNotSolveIsNamedAndItsRowHoldsNoResults)
{
    WorkingFolder folder;
    StoreBatchBase(folder / "base.bin", 2);
    folder.Folder().WriteBytes("mixed.txt", "2\nBeat,8,20,0,0,0,30,12,0,0\n" + CrossedCaseLine());
    BatchProgramRun all = RunBatchProgramSaying("all base.bin mixed.txt --threads 1 --out out");
    EXPECT_EQ(all.status, 4) << all.err;
    EXPECT_NE(all.out.find("1 of 2 cases solved"), std::string::npos) << all.out;
    // The crossed case keeps its inputs, its apparent wind among them; every computed
    // value is empty, not zero.
    const std::string sail = ",,,, ,,,,,,,,,,,";
    const std::string none = ", , , , , , , , , , , , , ,";
    EXPECT_EQ(LineOfFile(folder / "out/batch-default.csv", 3),
              "30,12,0,0,-,-,-," + std::string(kCrossingSheeting) + ", 0, -, , ,,,,,,,,,,, " + sail + sail + none + "\r");
    EXPECT_NE(all.err.find("1 of 2 cases did not solve; its row in out/batch-default.csv holds no results:\n"
                           "  case 1 (2nd of 2): two sails' lattices cross each other"),
              std::string::npos)
        << all.err;
    EXPECT_NE(LineOfFile(folder / "out/batch-default.csv", 2).rfind("30,", 0), std::string::npos);

    BatchProgramRun one = RunBatchProgramSaying("run base.bin mixed.txt --case 1 --out rows");
    EXPECT_EQ(one.status, 10 + 7);
    EXPECT_NE(one.err.find("case 1 did not solve: two sails' lattices cross each other"), std::string::npos)
        << one.err;

    // A table, polar or row file that cannot be put in place (a folder stands there, as
    // a stale file would have) fails the run, whatever was solved.
    folder.Folder().WriteBytes("one.txt", "1\nBeat,8,0,0,0,0,30,12,0,0\n");
    const struct {
        const char* arguments;
        const char* blocked;
    } outputs[] = {
        {"all base.bin one.txt --out blocked", "batch-default.csv"},
        {"all base.bin one.txt --out blocked", "batch-polar.txt"},
        {"run base.bin one.txt --case 0 --out blocked", "case-000000.csv"},
    };
    for (const auto& o : outputs) {
        std::filesystem::create_directories(folder / (std::string("blocked/") + o.blocked));
        BatchProgramRun run = RunBatchProgramSaying(o.arguments);
        EXPECT_EQ(run.status, 3) << o.blocked;
        // With the system's reason.
        EXPECT_NE(run.err.find(std::string("cannot write blocked/") + o.blocked + " (Is a directory)"),
                  std::string::npos)
            << run.err;
        std::filesystem::remove_all(folder / "blocked");
    }
}

TEST(QuorrAeroBatchProgramTest, CommandLinesAreJudgedBeforeAnyCaseIsSolved)
{
    WorkingFolder folder;
    StoreBatchBase(folder / "base.bin", 1);
    folder.Folder().WriteBytes("configs.txt", "2\nBeat,8,0,0,0,0,30,12,0,0\nReach,8,0,0,0,0,60,12,0,0\n");
    const struct {
        const char* arguments;
        int status;
        const char* said;
    } cases[] = {
        {"all base.bin missing.txt --out o", 3, "cannot read missing.txt"},
        {"run base.bin configs.txt --case 0", 2, "run needs --out DIR"},
        {"all base.bin configs.txt", 2, "all needs --out DIR"},
        {"run base.bin configs.txt --case 0 --case 1 --out o", 2, "--case is given twice"},
        {"run base.bin configs.txt --out o", 2, "run needs --case K"},
        {"run base.bin configs.txt --case 2 --out o", 2, "case 2 is not among the 2 cases"},
        {"count base.bin configs.txt --quiet", 2, "count takes no --quiet"},
        {"count base.bin configs.txt --threads 2", 2, "count takes no --threads"},
        {"count base.bin configs.txt --threads 3", 2, "count takes no --threads"},
        {"all base.bin configs.txt --threads 0 --out o", 2, "--threads must be 1 or more, given 0"},
        {"all base.bin configs.txt --threads -1 --out o", 2, "--threads must be 1 or more, given -1"},
        {"run base.bin configs.txt --case -1 --out o", 2, "--case must be 0 or more, given -1"},
        {"run base.bin configs.txt --case 1x --out o", 2, "--case needs a whole number, given \"1x\""},
        // A stored analysis flies the sails it holds: no operating set applies.
        {"run base.bin configs.txt --case 0 --opset Both --out o", 2, "--opset names an operating set of a design document"},
        {"all base.bin configs.txt --opset Both --out o", 2, "--opset names an operating set of a design document"},
        {"count base.bin configs.txt --opset Both", 2, "--opset names an operating set of a design document"},
        {"run base.bin configs.txt --case 0 --out o --threads 2", 2, "run takes no --threads"},
        {"merge o --threads 2", 2, "merge takes no --threads"},
        {"solve base.bin configs.txt", 2, "unknown command solve"},
        {"all base.bin --out o", 2, "all takes BASE and CONFIG, given 1 name\n"},
        {"all base.bin configs.txt --out", 2, "--out needs a value"},
    };
    for (const auto& c : cases) {
        BatchProgramRun run = RunBatchProgramSaying(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.arguments << ": " << run.err;
        // A command refused leaves no folder behind, empty or not.
        EXPECT_FALSE(std::filesystem::exists(folder / "o")) << c.arguments;
    }
    BatchProgramRun help = RunBatchProgramSaying("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("BASE is one of two files"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("batch configuration"), std::string::npos);
    EXPECT_NE(help.out.find("shape configuration"), std::string::npos);
    // The help names a case's row file as run writes it, K in six digits.
    EXPECT_NE(help.out.find("case-000003.csv"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("case-K"), std::string::npos) << help.out;
    // The twisted flag as the reader takes it: 0 or any other whole number.
    EXPECT_NE(help.out.find("0 an apparent wind, any other a true wind and boat speed"), std::string::npos)
        << help.out;
    EXPECT_EQ(RunBatchProgramSaying("all --help").status, 0);

    // A folder that does not exist is made first; the log goes into it; each finished
    // case is told on stderr unless --quiet.
    BatchProgramRun all = RunBatchProgramSaying("all base.bin configs.txt --threads 1 --out new/deeper");
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "new/deeper/batch-default.csv"));
    EXPECT_TRUE(std::filesystem::exists(folder / "new/deeper/aeroConfigs.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "aeroConfigs.txt"));
    EXPECT_NE(all.err.find("case 0 (1st of 2) solved in "), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("case 1 (2nd of 2) solved in "), std::string::npos) << all.err;
    BatchProgramRun quiet = RunBatchProgramSaying("all base.bin configs.txt --quiet --out new/deeper");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");

    // An archive cut short is named in the message.
    const std::string whole = FileBytes(folder / "base.bin");
    folder.Folder().WriteBytes("cut.bin", whole.substr(0, whole.size() / 2));
    BatchProgramRun cut = RunBatchProgramSaying("count cut.bin configs.txt");
    EXPECT_EQ(cut.status, 3);
    EXPECT_NE(cut.err.find("Unexpected end of file while reading cut.bin."), std::string::npos) << cut.err;
}

// Every input that cannot be read is refused naming it with the system's reason, as the
// outputs that cannot be written are: a base, a configuration, merge's folder and rows.
TEST(QuorrAeroBatchProgramTest, AnInputThatCannotBeReadIsNamedWithTheSystemsReason)
{
    WorkingFolder folder;
    StoreBatchBase(folder / "base.bin", 1);
    folder.Folder().WriteBytes("configs.txt", "1\nBeat,8,0,0,0,0,30,12,0,0\n");
    std::filesystem::create_directories(folder / "a folder");
    std::filesystem::create_directories(folder / "rows/case-000000.csv");
    folder.Folder().WriteBytes("a file", "");
    const struct {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"count missing.bin configs.txt", "cannot read missing.bin (No such file or directory)"},
        {"count 'a folder' configs.txt", "cannot read a folder (Is a directory)"},
        {"count base.bin missing.txt", "cannot read missing.txt (No such file or directory)"},
        {"run base.bin 'a folder' --case 0 --out o", "cannot read a folder (Is a directory)"},
        {"merge missing", "cannot read the folder missing (No such file or directory)"},
        {"merge 'a file'", "cannot read the folder a file (Not a directory)"},
        {"merge rows", "cannot read rows/case-000000.csv (Is a directory)"},
    };
    for (const auto& c : cases) {
        BatchProgramRun run = RunBatchProgramSaying(c.arguments);
        EXPECT_EQ(run.status, 3) << c.arguments;
        EXPECT_EQ(run.err, "quorr_aero_batch: " + std::string(c.said) + "\n") << c.arguments;
    }
}

TEST(QuorrAeroBatchProgramTest, AFileItsReaderMayNotOpenIsNamedWithPermissionDenied)
{
    // The superuser opens any file.
    if (geteuid() == 0)
        GTEST_SKIP() << "run as root, which reads a file of mode 000: no Permission denied to see";
    WorkingFolder folder;
    StoreBatchBase(folder / "base.bin", 1);
    folder.Folder().WriteBytes("locked.txt", "1\nBeat,8,0,0,0,0,30,12,0,0\n");
    std::filesystem::permissions(folder / "locked.txt", std::filesystem::perms::none);
    BatchProgramRun locked = RunBatchProgramSaying("count base.bin locked.txt");
    EXPECT_EQ(locked.status, 3);
    EXPECT_EQ(locked.err, "quorr_aero_batch: cannot read locked.txt (Permission denied)\n");
}

// A design document of the reference main and genoa on their rig, with two operating
// sets: the main alone (first) and both sails.
void StoreBatchDesignDocument(const std::string& path)
{
    using referencedesigns::SailKind;
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    std::unique_ptr<CBasicSail> genoa = boat.Sail(SailKind::Genoa);
    CquorrbaseDoc doc;
    doc.AddRig(boat.rig.get());
    doc.AddSail(main.get(), nullptr, nullptr, "Main");
    doc.AddSail(genoa.get(), nullptr, nullptr, "Genoa");
    auto* alone = new COpSetRecord("A main alone", 0, 1);
    alone->AddRireVavuru(doc.GetSail(CString("Main"))->GetMostRecent()->GetID());
    doc.AddOpSet(alone, true);
    auto* both = new COpSetRecord("Both", 0, 1);
    both->AddRireVavuru(doc.GetSail(CString("Main"))->GetMostRecent()->GetID());
    both->AddRireVavuru(doc.GetSail(CString("Genoa"))->GetMostRecent()->GetID());
    doc.AddOpSet(both, true);
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
        file.Close();
    }
    DeleteRecords(doc);
}

namespace {

// A shape file's case line as the help gives it: the case's name and sheeting angles
// (its other case values as a beat at 30 degrees, 12 m/s), three wake points, then a
// record of a label and eleven percentages for each of three sails: the main's given by
// their place in its record (0 camber, 5 luff, 6 foot), every other one 0.
std::string BatchShapeCaseLine(const std::string& name, const std::vector<std::pair<int, std::string>>& main = {},
                               const std::string& sheeting = "8,20")
{
    std::string line = name + "," + sheeting + ",0,0,0,30,12,0,0,3";
    for (const char* label : {"main", "genoa", "third"}) {
        line += std::string(",") + label;
        for (int k = 0; k < 11; ++k) {
            std::string value = "0";
            if (label == std::string("main"))
                for (const auto& [place, given] : main)
                    if (place == k)
                        value = given;
            line += "," + value;
        }
    }
    return line + "\n";
}

} // namespace

TEST(QuorrAeroBatchProgramTest, ADesignDocumentFliesTheSailsOfOneOperatingSetAndEachFileKindIsChecked)
{
    WorkingFolder folder;
    StoreBatchDesignDocument(folder / "boat.qdoc");
    StoreBatchBase(folder / "base.bin", 1);
    folder.Folder().WriteBytes("shape.txt", "1\n" + BatchShapeCaseLine("Beat"));
    folder.Folder().WriteBytes("configs.txt", "1\nBeat,8,20,0,0,0,30,12,0,0\n");

    // Each kind of configuration file is refused for the other kind of base.
    BatchProgramRun asShape = RunBatchProgramSaying("count boat.qdoc configs.txt");
    EXPECT_EQ(asShape.status, 3);
    EXPECT_NE(asShape.err.find("configs.txt is not a shape configuration file: line 2 holds 10 values, a batch "
                               "configuration file's case"),
              std::string::npos)
        << asShape.err;
    BatchProgramRun asConfig = RunBatchProgramSaying("count base.bin shape.txt");
    EXPECT_EQ(asConfig.status, 3);
    EXPECT_NE(asConfig.err.find("shape.txt is not a batch configuration file"), std::string::npos) << asConfig.err;
    folder.Folder().WriteBytes("short.txt", "3\nBeat,8,20,0,0,0,30,12,0,0\n");
    EXPECT_NE(RunBatchProgramSaying("count base.bin short.txt").err.find("counts 3 cases and it holds 1"),
              std::string::npos);

    BatchProgramRun count = RunBatchProgramSaying("count boat.qdoc shape.txt");
    EXPECT_EQ(count.status, 0) << count.err;
    EXPECT_EQ(count.out, "1\n");
    EXPECT_NE(count.err.find("* \"A main alone\": Main"), std::string::npos) << count.err;
    EXPECT_NE(count.err.find("\"Both\": Main, Genoa"), std::string::npos) << count.err;

    // The first set flies the main alone; the second both sails.
    ASSERT_EQ(RunBatchProgramSaying("all boat.qdoc shape.txt --quiet --out first").status, 0);
    EXPECT_NE(LineOfFile(folder / "first/batch-default.csv", 2).find(",8, -, -, "), std::string::npos)
        << LineOfFile(folder / "first/batch-default.csv", 2);
    ASSERT_EQ(RunBatchProgramSaying("all boat.qdoc shape.txt --quiet --opset Both --out both").status, 0);
    EXPECT_NE(LineOfFile(folder / "both/batch-default.csv", 2).find(",8, 20, -, "), std::string::npos)
        << LineOfFile(folder / "both/batch-default.csv", 2);

    // Flown unsheeted, the reference genoa's leech lies through the main: the case is
    // refused before it is solved, its row written without results, and run exits 10
    // plus the analysis's status for sails that cross.
    folder.Folder().WriteBytes("unsheeted.txt", "1\n" + BatchShapeCaseLine("Beat", {}, "0,0"));
    BatchProgramRun crossed = RunBatchProgramSaying("run boat.qdoc unsheeted.txt --opset Both --case 0 --out crossed");
    EXPECT_EQ(crossed.status, 10 + static_cast<int>(AeroMultiSail::RunStatus::SailsCross)) << crossed.err;
    EXPECT_NE(crossed.err.find("cross"), std::string::npos) << crossed.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "crossed/case-000000.csv"));

    BatchProgramRun missing = RunBatchProgramSaying("count boat.qdoc shape.txt --opset Downwind");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no operating set \"Downwind\"; its sets: \"A main alone\", \"Both\""),
              std::string::npos)
        << missing.err;
}

// A shape file's case line as the help gives it: ten case values, three wake points,
// then a record of a label and eleven percentages for each of three sails, the main's
// camber percentage as given.
std::string ShapeCaseLine(const std::string& name, const std::string& mainCamber)
{
    return BatchShapeCaseLine(name, {{0, mainCamber}});
}

// The comma-separated fields of a table line.
std::vector<std::string> BatchProgramRowFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    return fields;
}

TEST(QuorrAeroBatchProgramTest, AShapeFileGivesARowACaseAndAPercentageMovesItsSail)
{
    WorkingFolder folder;
    StoreBatchDesignDocument(folder / "boat.qdoc");
    folder.Folder().WriteBytes("plain.txt", "1\n" + ShapeCaseLine("Plain", "0"));
    folder.Folder().WriteBytes("two.txt", "2\n" + ShapeCaseLine("Plain", "0") + ShapeCaseLine("Fuller", "50"));
    EXPECT_EQ(RunBatchProgramSaying("count boat.qdoc two.txt").out, "2\n");
    BatchProgramRun two = RunBatchProgramSaying("all boat.qdoc two.txt --quiet --out two");
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_NE(two.out.find("2 of 2 cases solved"), std::string::npos) << two.out;
    ASSERT_EQ(RunBatchProgramSaying("all boat.qdoc plain.txt --quiet --out plain").status, 0);

    // The case of no change is the one-case file's row; the fuller main has the same
    // inputs and another force.
    const std::string plain = LineOfFile(folder / "two/batch-default.csv", 2);
    EXPECT_EQ(plain, LineOfFile(folder / "plain/batch-default.csv", 2));
    const std::vector<std::string> a = BatchProgramRowFields(plain);
    const std::vector<std::string> b = BatchProgramRowFields(LineOfFile(folder / "two/batch-default.csv", 3));
    ASSERT_EQ(a.size(), b.size());
    constexpr size_t kInputColumns = 10;
    constexpr size_t kTotalForce = 14;
    ASSERT_GT(a.size(), kTotalForce);
    for (size_t k = 0; k < kInputColumns; ++k)
        EXPECT_EQ(a[k], b[k]) << k;
    EXPECT_GT(std::strtod(b[kTotalForce].c_str(), nullptr), 1.02 * std::strtod(a[kTotalForce].c_str(), nullptr))
        << plain;
}

// A shape case whose main's luff and foot are given as percentages.
std::string CutMainCaseLine(const std::string& name, int luff, int foot)
{
    return BatchShapeCaseLine(name, {{5, std::to_string(luff)}, {6, std::to_string(foot)}});
}

TEST(QuorrAeroBatchProgramTest, ACutMainsForceGoesWithItsAreaAndItsCentreStaysBelowItsHead)
{
    WorkingFolder folder;
    StoreBatchDesignDocument(folder / "boat.qdoc");
    const struct {
        int luff;
        int foot;
    } cuts[] = {{0, 0}, {-30, 0}, {0, -30}, {-30, -30}, {-50, -50}, {20, 10}};
    std::string text = std::to_string(std::size(cuts)) + "\n";
    for (const auto& cut : cuts)
        text += CutMainCaseLine("Cut", cut.luff, cut.foot);
    folder.Folder().WriteBytes("cuts.txt", text);
    BatchProgramRun run = RunBatchProgramSaying("all boat.qdoc cuts.txt --quiet --out cuts");
    ASSERT_EQ(run.status, 0) << run.err;

    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    const std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    const double metre = UnitTables::kModelUnitsPerUnit[0];
    const double tack = main->GetOrigin(MAST_MAX_BEND).z / metre;
    const double hoist = main->GetHead(true, MAST_MAX_BEND).z / metre - tack;
    constexpr size_t kTotalForce = 14;
    constexpr size_t kCentreHeight = 20;
    double uncut = 0.0;
    for (size_t k = 0; k < std::size(cuts); ++k) {
        const std::vector<std::string> row = BatchProgramRowFields(LineOfFile(folder / "cuts/batch-default.csv", 2 + static_cast<int>(k)));
        ASSERT_GT(row.size(), kCentreHeight) << k;
        const double force = std::strtod(row[kTotalForce].c_str(), nullptr);
        const double height = std::strtod(row[kCentreHeight].c_str(), nullptr);
        if (k == 0)
            uncut = force;
        // About the uncut force scaled by the area, which goes with luff times foot.
        const double area = (1 + cuts[k].luff / 100.0) * (1 + cuts[k].foot / 100.0);
        EXPECT_GT(force, 0.6 * area * uncut) << "luff " << cuts[k].luff << " foot " << cuts[k].foot;
        EXPECT_LT(force, 1.4 * area * uncut) << "luff " << cuts[k].luff << " foot " << cuts[k].foot;
        EXPECT_GT(height, tack) << "luff " << cuts[k].luff << " foot " << cuts[k].foot;
        EXPECT_LT(height, tack + (1 + cuts[k].luff / 100.0) * hoist * 0.6) << "luff " << cuts[k].luff << " foot " << cuts[k].foot;
    }

    // A cut that leaves too little to mesh fails its case, naming the shape record and
    // what it left, wherever the case stands in its file (run keeps case K alone, so
    // the fault is read at that case's new place); the row keeps the sail's columns
    // without results.
    for (const int k : {0, 1}) {
        std::string cases = std::to_string(k + 1) + "\n";
        for (int before = 0; before < k; ++before)
            cases += CutMainCaseLine("Whole", 0, 0);
        folder.Folder().WriteBytes("nearly.txt", cases + CutMainCaseLine("Nearly", -99, 0));
        const std::string out = "nearly" + std::to_string(k);
        const std::string number = std::to_string(k);
        BatchProgramRun nearly = RunBatchProgramSaying("run boat.qdoc nearly.txt --case " + number + " --out " + out);
        EXPECT_EQ(nearly.status, 10 + static_cast<int>(AeroMultiSail::RunStatus::NotInitialised)) << nearly.err;
        EXPECT_NE(nearly.err.find("case " + number + " did not solve: the first shape record leaves sail 1 of the set "
                                  "(a main) a luff of 0."),
                  std::string::npos)
            << nearly.err;
        // A one-sail row: the header's 66 fields.
        const std::string row = LineOfFile(folder / (out + "/case-00000" + number + ".csv"), 0);
        EXPECT_EQ(BatchProgramRowFields(row).size(), 66u) << row;
    }

    // A cut of a whole length leaves no sail to build: the file is refused, naming the field.
    folder.Folder().WriteBytes("away.txt", "1\n" + CutMainCaseLine("Away", 0, -100));
    BatchProgramRun away = RunBatchProgramSaying("count boat.qdoc away.txt");
    EXPECT_EQ(away.status, 3);
    EXPECT_NE(away.err.find("away.txt line 2: the first shape record's foot \"-100\" leaves no length"),
              std::string::npos)
        << away.err;
}

TEST(QuorrAeroBatchProgramTest, AFieldThatIsNotANumberRefusesItsFileNamingTheLineAndTheField)
{
    WorkingFolder folder;
    StoreBatchBase(folder / "base.bin", 1);
    StoreBatchDesignDocument(folder / "boat.qdoc");
    const std::string beat = "Beat,8,0,0,0,0,30,12,0,0\n";
    std::string wake = ShapeCaseLine("Beat", "0");
    wake.replace(wake.find(",3,main"), 2, ",x");
    std::string back = ShapeCaseLine("Back", "0");
    back.replace(back.find(",30,12,"), 7, ",30,-12,");
    const struct {
        const char* base;
        std::string text;
        const char* said;
        bool everyCommand = false; // run and all refuse it too, leaving no folder
    } files[] = {
        {"base.bin", "2\nBeat,eight,0,0,0,0,30,12,0,0\n" + beat, "cfg.txt line 2: the first sheeting angle \"eight\" is not a number"},
        {"base.bin", "2\n" + beat + "\nReach,8,0,0,0,0,60, nan ,0,0\n", "cfg.txt line 4: the wind speed \"nan\" is not a finite number"},
        {"base.bin", "2\nBeat,8,0,0,1e400,0,30,12,0,0\n" + beat, "cfg.txt line 2: the heel \"1e400\" is not a finite number"},
        {"base.bin", "1\nBeat,8,0,0,0,,30,12,0,0\n", "cfg.txt line 2: the leeway \"\" is not a number"},
        {"base.bin", "1\nBeat,8,0,0,0,0,30,12,0,0.5\n", "cfg.txt line 2: the twisted flag \"0.5\" is not a whole number"},
        {"boat.qdoc", "1\n" + wake, "cfg.txt line 2: the wake point count \"x\" is not a whole number"},
        {"boat.qdoc", "2\n" + ShapeCaseLine("Beat", "0") + ShapeCaseLine("Full", "ten"),
         "cfg.txt line 3: the first shape record's camber \"ten\" is not a number"},
        // A wind blows and a boat does not sail backwards: the wind from the other side
        // would solve with every force negated.
        {"base.bin", "2\n" + beat + "Back,8,0,0,0,0,30,-12,0,0\n", "cfg.txt line 3: the wind speed \"-12\" is not above 0", true},
        {"base.bin", "1\nCalm,8,0,0,0,0,30,0,0,0\n", "cfg.txt line 2: the wind speed \"0\" is not above 0"},
        {"base.bin", "1\nAstern,8,0,0,0,0,30,12,-5,1\n", "cfg.txt line 2: the boat speed \"-5\" is below 0", true},
        {"boat.qdoc", "1\n" + back, "cfg.txt line 2: the wind speed \"-12\" is not above 0"},
        // A case past the count would be dropped without a word.
        {"base.bin", "1\n" + beat + beat + "garbage\n",
         "cfg.txt is not a batch configuration file: its first line counts 1 case and it holds more, from line 3 on",
         true},
        {"boat.qdoc", "1\n" + ShapeCaseLine("Beat", "0") + "\n" + ShapeCaseLine("Full", "10"),
         "cfg.txt is not a shape configuration file: its first line counts 1 case and it holds more, from line 4 on"},
    };
    for (const auto& f : files) {
        folder.Folder().WriteBytes("cfg.txt", f.text);
        for (const char* command : {"count ", "run ", "all "}) {
            if (command[0] != 'c' && !f.everyCommand)
                continue;
            const std::string arguments = std::string(command) + f.base + " cfg.txt" +
                                          (command[0] == 'r' ? " --case 0 --out o" : command[0] == 'a' ? " --out o" : "");
            BatchProgramRun run = RunBatchProgramSaying(arguments);
            EXPECT_EQ(run.status, 3) << arguments << ": " << f.said;
            EXPECT_EQ(run.out, "") << arguments << ": " << f.said;
            EXPECT_NE(run.err.find(f.said), std::string::npos) << arguments << ": " << run.err;
            EXPECT_FALSE(std::filesystem::exists(folder / "o")) << arguments;
        }
    }
}

// A row file's line with field k (from 0) given the text.
std::string RowWithFieldGiven(std::string row, int k, const std::string& text)
{
    size_t begin = 0;
    for (int i = 0; i < k; ++i)
        begin = row.find(',', begin) + 1;
    return row.replace(begin, row.find_first_of(",\r\n", begin) - begin, text);
}

TEST(QuorrAeroBatchProgramTest, MergeTakesRowsOfOneToThreeSailsAndReadsEveryValueAsTheNumberItMustBe)
{
    WorkingFolder folder;
    // The second case sheets the main round onto the genoa: with a genoa it does not
    // solve, and its row, without results, merges with the solved one.
    folder.Folder().WriteBytes("two.txt", "2\nBeat,8,20,4,0,0,30,12,0,0\n" + CrossedCaseLine());
    for (int sails = 1; sails <= 3; ++sails) {
        const std::string n = std::to_string(sails);
        StoreBatchBase(folder / ("base" + n + ".bin"), sails);
        EXPECT_EQ(RunBatchProgram("run base" + n + ".bin two.txt --case 0 --out rows" + n), 0) << sails;
        EXPECT_EQ(RunBatchProgram("run base" + n + ".bin two.txt --case 1 --out rows" + n), sails > 1 ? 17 : 0)
            << sails;
        BatchProgramRun merged = RunBatchProgramSaying("merge rows" + n);
        EXPECT_EQ(merged.status, 0) << sails << ": " << merged.err;
        EXPECT_EQ(merged.out, "2 rows merged into rows" + n + "/batch-default.csv\n");
    }

    // A field past the most a row holds, and values damaged, are refused, naming the
    // file and the field; no table is written.
    const std::string three = FileBytes(folder / "rows3/case-000000.csv");
    folder.Folder().WriteBytes("rows3/case-000000.csv", three.substr(0, three.size() - 2) + ",\r\n");
    std::filesystem::remove(folder / "rows3/batch-default.csv");
    BatchProgramRun past = RunBatchProgramSaying("merge rows3");
    EXPECT_EQ(past.status, 3);
    EXPECT_NE(past.err.find("rows3/case-000000.csv is not a case row: a row is one line of 66 to 68 comma-separated "
                            "fields (one more a sail past the first), and it holds 69 fields"),
              std::string::npos)
        << past.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "rows3/batch-default.csv"));

    const std::string table = FileBytes(folder / "rows2/batch-default.csv");
    const std::string solved = FileBytes(folder / "rows2/case-000000.csv");
    const std::string failed = FileBytes(folder / "rows2/case-000001.csv");
    // A true wind's case that did not solve leaves its apparent wind blank too.
    std::string trueWind = failed;
    for (const auto& [k, text] : {std::pair{0, ""}, {1, ""}, {4, "30"}, {5, "12"}, {6, "3"}})
        trueWind = RowWithFieldGiven(trueWind, k, text);
    folder.Folder().WriteBytes("rows2/case-000001.csv", trueWind);
    BatchProgramRun twisted = RunBatchProgramSaying("merge rows2");
    EXPECT_EQ(twisted.status, 0) << trueWind << twisted.err;
    folder.Folder().WriteBytes("rows2/case-000001.csv", failed);
    ASSERT_EQ(RunBatchProgram("merge rows2"), 0);
    const struct {
        const std::string& row;
        int field;
        const char* text;
        const char* said;
    } damages[] = {
        {solved, 0, "abc", "field 1 (AWA) \"abc\" is not a number"},
        {solved, 1, "15x5.84", "field 2 (AWS) \"15x5.84\" is not a number"},
        {solved, 12, "", "field 13 (Fy) \"\" is not a number"},
        {solved, 37, "1e", "field 38 (F2x) \"1e\" is not a number"},
        {solved, 9, "5", "field 10 (Sheet3) \"5\" is not \"-\""},
        {solved, 10, "x", "field 11 \"x\" is not blank"},
        {failed, 7, "1O", "field 8 (Sheet1) \"1O\" is not a number"},
        {failed, 14, "0", "field 15 (Ftotal) \"0\" is not blank"},
        {failed, 0, "", "field 1 (AWA) \"\" is not a number"}, // an apparent wind is an input
    };
    for (const auto& d : damages) {
        const std::string name = &d.row == &solved ? "rows2/case-000000.csv" : "rows2/case-000001.csv";
        folder.Folder().WriteBytes(name, RowWithFieldGiven(d.row, d.field, d.text));
        BatchProgramRun run = RunBatchProgramSaying("merge rows2");
        EXPECT_EQ(run.status, 3) << d.said;
        EXPECT_NE(run.err.find(name + " is not a case row as run writes it: its " + d.said), std::string::npos)
            << run.err;
        EXPECT_EQ(FileBytes(folder / "rows2/batch-default.csv"), table);
        folder.Folder().WriteBytes(name, d.row);
    }
}

TEST(QuorrAeroBatchProgramTest, AViewerProjectAnUnwritableRowAndAFileThatIsNoRowAreRefused)
{
    WorkingFolder folder;
    StoreBatchBase(folder / "base.bin", 1);
    folder.Folder().WriteBytes("configs.txt", "2\nBeat,8,0,0,0,0,30,12,0,0\nReach,8,0,0,0,0,60,12,0,0\n");

    // A viewer project opens with its document's class, which this program does not know.
    const char project[] = "\xff\xff\x05\x00\x0e\x00"
                           "CSailglanceDoc\x01\x00\x00\x00";
    folder.Folder().WriteBytes("boat.KLD", std::string(project, sizeof project - 1));
    BatchProgramRun viewer = RunBatchProgramSaying("count boat.KLD configs.txt");
    EXPECT_EQ(viewer.status, 3);
    EXPECT_NE(viewer.err.find("boat.KLD holds neither a multi-sail analysis nor a design document"),
              std::string::npos)
        << viewer.err;

    // The row's place is tried before anything is read or solved.
    std::filesystem::create_directories(folder / "blocked/case-000000.csv");
    BatchProgramRun blocked = RunBatchProgramSaying("run missing.bin configs.txt --case 0 --out blocked");
    EXPECT_EQ(blocked.status, 3);
    EXPECT_NE(blocked.err.find("cannot write blocked/case-000000.csv"), std::string::npos) << blocked.err;

    // Where the row's write itself fails once its place was tried (a full disk; here
    // a file-size limit of 0), the run fails naming the file, with the system's reason.
    BatchProgramRun full = RunBatchProgramWithoutFileRoom("run base.bin configs.txt --case 0 --out full");
    EXPECT_EQ(full.status, 3) << full.err;
    EXPECT_NE(full.err.find("cannot write full/case-000000.csv (File too large)"), std::string::npos) << full.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "full/case-000000.csv"));

    // The rows of two cases merge; a file named as a row that is not one is refused,
    // naming it, and the table stays as it was.
    EXPECT_EQ(RunBatchProgram("run base.bin configs.txt --case 0 --out rows"), 0);
    EXPECT_EQ(RunBatchProgram("run base.bin configs.txt --case 1 --out rows"), 0);
    BatchProgramRun merged = RunBatchProgramSaying("merge rows");
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, "2 rows merged into rows/batch-default.csv\n");
    const std::string table = FileBytes(folder / "rows/batch-default.csv");
    const std::string row = FileBytes(folder / "rows/case-000000.csv");
    // A one-sail row: the header's 66 fields; a row of more sails, one more a sail.
    const std::string fewer = row.substr(0, row.rfind(',')) + "\r\n";
    const std::string more = row.substr(0, row.size() - 2) + ",\r\n";
    const std::string form = "rows/case-000002.csv is not a case row: a row is one line of 66 to 68 comma-separated "
                             "fields (one more a sail past the first), and it ";
    const struct {
        std::string text;
        std::string said;
    } rows[] = {
        {"1,2\r\n", form + "holds 2 fields"},
        {row + row, form + "holds 2 lines"},
        {fewer, form + "holds 65 fields"},
        {more, "rows/case-000002.csv is not a row of this batch: it holds 67 fields, and rows/case-000000.csv holds 66"},
    };
    for (const auto& r : rows) {
        folder.Folder().WriteBytes("rows/case-000002.csv", r.text);
        BatchProgramRun run = RunBatchProgramSaying("merge rows");
        EXPECT_EQ(run.status, 3) << r.said;
        EXPECT_NE(run.err.find(r.said), std::string::npos) << run.err;
        EXPECT_EQ(FileBytes(folder / "rows/batch-default.csv"), table);
    }
}

// The files of a folder by name, sorted.
std::vector<std::string> FilesOfFolder(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A FIFO that no program reads stands where an output goes, or where merge looks for a
// row: each is refused at once, in words a user can act on, and a run refused at its
// end takes back the files it made. Every run has a time limit: waiting is the fault.
TEST(QuorrAeroBatchProgramTest, AFifoNoProgramReadsIsRefusedAtOnceAndARefusedRunLeavesNothingOfItsOwn)
{
    WorkingFolder folder;
    StoreBatchBase(folder / "base.bin", 1);
    folder.Folder().WriteBytes("configs.txt", "2\nBeat,8,0,0,0,0,30,12,0,0\nReach,8,0,0,0,0,60,12,0,0\n");
    const auto fifoAt = [&](const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(folder / path).parent_path());
        ASSERT_EQ(::mkfifo((folder / path).c_str(), 0644), 0) << path;
    };

    fifoAt("row/case-000000.csv");
    BatchProgramRun row = RunBatchProgramSaying("run base.bin configs.txt --case 0 --out row", 60);
    EXPECT_EQ(row.status, 3);
    EXPECT_EQ(row.err,
              "quorr_aero_batch: cannot write row/case-000000.csv: no program is reading it (No such device or address)\n");

    // The log written before the cases are solved goes again with the refused table.
    fifoAt("all/batch-default.csv");
    BatchProgramRun all = RunBatchProgramSaying("all base.bin configs.txt --out all --quiet", 60);
    EXPECT_EQ(all.status, 3);
    EXPECT_EQ(all.err, "quorr_aero_batch: cannot write all/batch-default.csv: no program is reading it (No such "
                       "device or address)\n");
    EXPECT_EQ(FilesOfFolder(folder / "all"), std::vector<std::string>{"batch-default.csv"});
    // A log that took an earlier one's place cannot give it back: the refusal names it.
    fifoAt("again/batch-polar.txt");
    folder.Folder().WriteBytes("again/aeroConfigs.txt", "an earlier run's log\n");
    BatchProgramRun again = RunBatchProgramSaying("all base.bin configs.txt --out again --quiet", 60);
    EXPECT_EQ(again.status, 3);
    EXPECT_EQ(again.err, "quorr_aero_batch: cannot write again/batch-polar.txt: no program is reading it (No such "
                         "device or address); this run's again/aeroConfigs.txt stays, written before the refusal\n");
    EXPECT_EQ(FilesOfFolder(folder / "again"), (std::vector<std::string>{"aeroConfigs.txt", "batch-polar.txt"}));

    // A row is read from a file only: a FIFO no program writes is refused by its name.
    ASSERT_EQ(RunBatchProgram("run base.bin configs.txt --case 0 --out rows"), 0);
    fifoAt("rows/case-000001.csv");
    BatchProgramRun merge = RunBatchProgramSaying("merge rows", 60);
    EXPECT_EQ(merge.status, 3);
    EXPECT_EQ(merge.err, "quorr_aero_batch: cannot read rows/case-000001.csv: it is a FIFO, and merge reads a row "
                         "from a file only\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "rows/batch-default.csv"));
}

// A file given as BASE that is none is named with what it holds instead; given the
// other way round, the two files are named for what they are.
TEST(QuorrAeroBatchProgramTest, ABaseThatIsNoneIsNamedWithWhatItHolds)
{
    WorkingFolder folder;
    StoreBatchBase(folder / "base.bin", 1);
    folder.Folder().WriteBytes("configs.txt", "2\nBeat,8,0,0,0,0,30,12,0,0\nReach,8,0,0,0,0,60,12,0,0\n");
    folder.Folder().WriteBytes("empty.bin", "");
    folder.Folder().WriteBytes("notes.txt", "a sail's notes\n");
    const std::string noBase = " holds neither a multi-sail analysis nor a design document, as BASE must: ";
    const struct {
        const char* arguments;
        std::string said;
    } cases[] = {
        {"run configs.txt base.bin --case 0 --out o",
         "configs.txt" + noBase + "it is a batch configuration file of 2 cases, which goes second, as CONFIG; "
                                  "base.bin, given as CONFIG, holds a multi-sail analysis: BASE comes first, then CONFIG"},
        {"count configs.txt configs.txt",
         "configs.txt" + noBase + "it is a batch configuration file of 2 cases, which goes second, as CONFIG"},
        {"count empty.bin configs.txt", "empty.bin" + noBase + "it is empty"},
        {"count notes.txt configs.txt", "notes.txt" + noBase + "it holds text"},
    };
    for (const auto& c : cases) {
        BatchProgramRun run = RunBatchProgramSaying(c.arguments);
        EXPECT_EQ(run.status, 3) << c.arguments;
        EXPECT_EQ(run.err, "quorr_aero_batch: " + c.said + "\n") << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "o"));
}

} // namespace
