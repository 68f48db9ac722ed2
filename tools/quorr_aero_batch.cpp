// quorr_aero_batch: a batch of multi-sail aerodynamic runs from the command line.
//
//   quorr_aero_batch count BASE CONFIG [--opset NAME]   prints the number of cases
//   quorr_aero_batch run BASE CONFIG --case K --out DIR [--opset NAME]
//                                                       runs case K alone, writes DIR/case-NNNNNN.csv
//   quorr_aero_batch merge DIR                          writes DIR/batch-default.csv from the rows
//   quorr_aero_batch all BASE CONFIG --out DIR [--threads T] [--opset NAME] [--quiet]
//                                                       runs every case on a thread pool
//
// BASE is a file holding one stored multi-sail analysis, whose copies CONFIG (a batch
// configuration file) sets up; or a design document, the sails of one of whose
// operating sets CONFIG (a shape configuration file) scales and meshes anew for every
// case. `run` is how a job array (Slurm's --array=0-(N-1) with $SLURM_ARRAY_TASK_ID,
// or a Ray task) runs a batch past one machine: each process builds and runs its own
// case only, writes no configuration log (the processes share the folder) and its row
// is the same bytes as the pool's.
//
// Exit status: 0 done; 2 wrong arguments; 3 an input that cannot be read or an output
// that cannot be written; 4 for `all` a case that did not solve (named on stderr, its
// row written without results); for `run` a case that did not solve gives 10 plus its
// AeroMultiSail::RunStatus (10 stopped with an error, 12 no sails, 13 not initialised,
// 14 sails that differ, 15 no apparent wind, 16 singular, 17 sails that cross), its row
// written all the same.
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"
#include "analysis/core/LibQuorr.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "document/CQBSailRecord.h"
#include "document/COpSetRecord.h"
#include "document/CRigRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CquorrbaseDoc.h"
#include "document/DesignObjects.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/NumberText.h"
#include "platform/SaveTarget.h"
#include "platform/SystemReason.h"
#include "platform/TextFile.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kUsage = 2;
constexpr int kInput = 3;
constexpr int kSomeFailed = 4;
constexpr int kCaseFailed = 10;

struct Failure {
    int code;
    std::string message;
};


// A case as the progress and the summary name it: by its number, as --case and the row
// files have it (from 0), and by its place among the cases, as a user counts them:
// "case 11 (12th of 12)".
std::string CaseName(int k, int total)
{
    const int place = k + 1;
    const int tens = place % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : place % 10 == 1        ? "st"
                         : place % 10 == 2        ? "nd"
                         : place % 10 == 3        ? "rd"
                                                  : "th";
    return "case " + std::to_string(k) + " (" + std::to_string(place) + suffix + " of " + std::to_string(total) + ")";
}

const char* const kUsageLines = "usage:\n"
                                "  quorr_aero_batch count BASE CONFIG [--opset NAME]\n"
                                "  quorr_aero_batch run BASE CONFIG --case K --out DIR [--opset NAME]\n"
                                "  quorr_aero_batch merge DIR\n"
                                "  quorr_aero_batch all BASE CONFIG --out DIR [--threads T] [--opset NAME] [--quiet]\n"
                                "  quorr_aero_batch --help\n";

void Usage() { std::fprintf(stderr, "%s(quorr_aero_batch --help says more)\n", kUsageLines); }

void Help()
{
    std::printf(
        "%s\n"
        "BASE is one of two files:\n"
        "  a stored multi-sail analysis (the archive one analysis writes, as make run's\n"
        "  batch-base.bin): every case is a copy of it set up by CONFIG, a batch\n"
        "  configuration file;\n"
        "  a design document (.qdoc): every case flies the sails of one of its operating\n"
        "  sets (--opset NAME, the first set by default; count lists them), each on the\n"
        "  rig the set names, scaled and meshed anew by CONFIG, a shape configuration file.\n"
        "  --opset is refused with a stored analysis, which flies the sails it holds.\n"
        "CONFIG holds the number of cases alone on its first line, then that many cases,\n"
        "a case a line, and nothing after them.\n"
        "  A batch configuration case is ten comma-separated values:\n"
        "    name, sheeting 1, sheeting 2, sheeting 3, heel, leeway, wind angle,\n"
        "    wind speed, boat speed, twisted\n"
        "  (degrees and knots; the wind speed above 0, the boat speed 0 or more; twisted\n"
        "  a whole number: 0 an apparent wind, any other a true wind and boat speed).\n"
        "  A shape configuration case is those ten, the wake points a wake line, then\n"
        "  three shape records, for the set's first, second and third sail, of a label\n"
        "  and eleven percentages each (camber, draft, twist, roach, head board width,\n"
        "  luff, foot, luff perpendicular, mast height, forestay height, forestay base):\n"
        "  47 values. A main's or genoa's leech follows its cut or stretched luff and\n"
        "  foot, so the sail keeps the angle at its tack; a length cut by 100 %% or\n"
        "  more is refused (a head board may be cut to nothing); a case whose record\n"
        "  leaves a sail too small to mesh does not solve, and says what it left.\n"
        "  Every value but the name and the labels is a number (the twisted flag and the\n"
        "  wake points whole numbers): a file holding one that is not is refused.\n"
        "\n"
        "count  prints the number of cases.\n"
        "run    solves case K alone (K 0 or more: cases are numbered from 0) into\n"
        "       DIR/case-NNNNNN.csv (K in six digits: case 3 writes case-000003.csv), as\n"
        "       one task of a job array; merge joins those rows into DIR/batch-default.csv\n"
        "       (a file named as a row that is not one, or a row whose value is no\n"
        "       number, is refused, naming the file and the field, and nothing written).\n"
        "all    solves every case on a thread pool (--threads T: T workers, 1 or more;\n"
        "       by default one a CPU the process may run on, as taskset or a scheduler\n"
        "       allows) into DIR/batch-default.csv and DIR/batch-polar.txt, logging the\n"
        "       cases in DIR/aeroConfigs.txt; a line a finished case on stderr unless\n"
        "       --quiet.\n"
        "DIR is made when it does not exist, once BASE and CONFIG are read and judged: a\n"
        "command refused before leaves no folder behind. The row of a case that did not\n"
        "solve keeps its input columns and leaves every computed value empty.\n"
        "\n"
        "Exit status: 0 done; 2 wrong arguments; 3 an input that cannot be read or an\n"
        "output that cannot be written (the system's reason given); 4 (all) some case\n"
        "did not solve; for run 10 plus why the case did not solve (10 it stopped with\n"
        "an error, 12 no sails, 13 a sail without lattice, 14 sails that differ, 15 no\n"
        "apparent wind, 16 singular, 17 sails that cross).\n",
        kUsageLines);
}

// Why a case gave no results, in a user's words.
std::string WhyNotSolved(AeroMultiSail::RunStatus status)
{
    switch (status) {
    case AeroMultiSail::RunStatus::Solved: return "solved";
    case AeroMultiSail::RunStatus::NoSails: return "the analysis has no sails";
    case AeroMultiSail::RunStatus::NotInitialised: return "a sail has no lattice";
    case AeroMultiSail::RunStatus::SailsDiffer: return "the sails' lattices differ in their wake lines or points";
    case AeroMultiSail::RunStatus::NoApparentWind: return "no apparent wind (the first sail's apparent wind speed is 0)";
    case AeroMultiSail::RunStatus::Singular:
        return "the system could not be solved (singular, or a value in the lattice that is not a number)";
    case AeroMultiSail::RunStatus::SailsCross:
        return "two sails' lattices cross each other (the sails are not sheeted apart)";
    case AeroMultiSail::RunStatus::NotRun: break;
    }
    return "the case stopped with an error before it solved";
}

// Why the case at a place of the batch list did not solve: what its build found first.
std::string WhyNotSolved(const CBatchAero& batch, int position, AeroMultiSail::RunStatus status)
{
    const std::string fault = batch.CaseFault(position);
    return fault.empty() ? WhyNotSolved(status) : fault;
}

// An option's whole number, `least` or more.
int WholeNumber(const std::string& option, const char* text, int least)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v > 1000000000 || v < -1000000000)
        throw Failure{kUsage, option + " needs a whole number, given \"" + text + "\""};
    if (v < least)
        throw Failure{kUsage, option + " must be " + std::to_string(least) + " or more, given " + text};
    return static_cast<int>(v);
}

std::string CaseFile(const std::string& dir, int k)
{
    char name[32];
    std::snprintf(name, sizeof name, "case-%06d.csv", k);
    return (std::filesystem::path(dir) / name).string();
}

// The output folder, made when it is missing, once the input is read and judged and
// before any case is solved: a command refused before leaves no empty folder behind.
void MakeOutputFolder(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir))
        throw Failure{kInput, "cannot make the folder " + dir +
                                  (ec ? platform::SystemReason(ec.value())
                                      : std::filesystem::exists(dir) ? " (a file stands in its place)" : "")};
}

// A design document whose design objects go with it.
struct LoadedDocument {
    CquorrbaseDoc doc;
    LoadedDocument() = default;
    LoadedDocument(const LoadedDocument&) = delete;
    LoadedDocument& operator=(const LoadedDocument&) = delete;
    ~LoadedDocument() { DeleteDesignObjects(doc); }
};

// The batch and what it was made from, which must outlive it.
class BatchInput {
public:
    struct Choice {
        std::string opset; // a design document's operating set by name; empty: the first
        bool buildShaped = false; // the shaped batch list built (every case meshed)
        bool listSets = false;    // a design document's operating sets listed on stderr
    };

    BatchInput(const std::string& basePath, const std::string& configPath, const Choice& choice)
    {
        std::vector<BYTE> bytes;
        if (const int error = ReadAll(basePath, bytes); error != 0)
            throw Failure{kInput, "cannot read " + basePath + platform::SystemReason(error)};
        const std::string kind = ClassOf(bytes, basePath);
        const bool shaped = kind == "CquorrbaseDoc";
        if (kind != "AeroMultiSail" && !shaped)
            throw Failure{kInput, NoBase(basePath, bytes, configPath)};
        if (!shaped && !choice.opset.empty())
            throw Failure{kUsage, "--opset names an operating set of a design document, and " + basePath +
                                      " holds a multi-sail analysis, which flies the sails it holds"};
        // The configuration's kind is the base's: a file of the other kind is refused
        // before anything is built from it.
        int counted = 0;
        const std::string fault = CBatchAero::ConfigFileFault(configPath, shaped, &counted);
        if (!fault.empty())
            throw Failure{kInput, fault};
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        // Errors read from memory name the file they came from.
        file.SetFilePath(basePath.c_str());
        CArchive ar(&file, CArchive::load);
        if (!shaped) {
            m_base = std::make_unique<AeroMultiSail>();
            m_base->Serialize(ar);
            m_batch = std::make_unique<CBatchAero>(m_base.get());
            // The log is the caller's to write, once it has made the folder for it.
            m_batch->SetWriteConfigLog(false);
            m_batch->LoadBatchConfig(configPath.c_str());
        } else {
            m_document = std::make_unique<LoadedDocument>();
            m_document->doc.Serialize(ar);
            if (choice.listSets)
                ListOperatingSets(basePath, choice.opset);
            m_batch = std::make_unique<CBatchAero>(DesignSails(basePath, choice.opset));
            m_batch->SetWriteConfigLog(false);
            m_batch->LoadBatchShapeConfig(configPath.c_str(), choice.buildShaped ? &m_mesher : nullptr);
            m_shaped = true;
        }
        // A reader that parts from the form just checked loses cases without a word.
        const int read = static_cast<int>(m_batch->GetConfigs().size());
        if (read != counted)
            throw Failure{kInput, configPath + " counts " + platform::CountText(counted, "case") +
                                      " on its first line, and " + std::to_string(read) + " " +
                                      (read == 1 ? "was" : "were") + " read"};
        if (read == 0)
            throw Failure{kInput, "no configuration in " + configPath};
    }

    CBatchAero& Batch() { return *m_batch; }
    int Cases() const { return static_cast<int>(m_batch->GetConfigs().size()); }
    // Case k alone, built; null when it gave no analysis.
    AeroMultiSail* Case(int k)
    {
        if (!m_batch->KeepOnlyConfig(k, m_shaped ? &m_mesher : nullptr))
            return nullptr;
        const CBatchAero::BatchList* list = m_batch->GetBatchList();
        return list != nullptr && list->size() == 1 ? list->front() : nullptr;
    }

    ~BatchInput()
    {
        // The batch list is left to its taker: here, this program.
        if (m_batch && m_batch->GetBatchList() != nullptr) {
            CBatchAero::BatchList* list = m_batch->GetBatchList();
            for (AeroMultiSail* a : *list)
                delete a;
            delete list;
        }
    }

private:
    // The file's bytes; the system's error number when it cannot be read, else 0.
    static int ReadAll(const std::string& path, std::vector<BYTE>& bytes)
    {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            return EISDIR;
        errno = 0;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            return errno != 0 ? errno : ENOENT;
        BYTE buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        const int error = std::ferror(f) != 0 ? (errno != 0 ? errno : EIO) : 0;
        std::fclose(f);
        return error;
    }

    // The class of the archive's first object; empty for a class this program does not
    // know (a viewer project's document, say) and for bytes that are no archive (a
    // text file, an empty one), which the caller names as no base of its.
    static std::string ClassOf(const std::vector<BYTE>& bytes, const std::string& path)
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SetFilePath(path.c_str());
        CArchive ar(&file, CArchive::load);
        try {
            const CRuntimeClass* c = ar.ReadClass();
            return c != nullptr && c->m_lpszClassName != nullptr ? c->m_lpszClassName : "";
        } catch (const CArchiveException&) {
            return "";
        }
    }

    // Why a file given as BASE is none, with what it holds instead: given the other
    // way round, BASE is the configuration file and CONFIG the base, and the refusal
    // says so rather than that the file's format is invalid.
    static std::string NoBase(const std::string& basePath, const std::vector<BYTE>& bytes,
                              const std::string& configPath)
    {
        std::string said = basePath + " holds neither a multi-sail analysis nor a design document, as BASE must";
        int cases = 0;
        const bool batchConfig = CBatchAero::ConfigFileFault(basePath, false, &cases).empty();
        const bool shapeConfig = !batchConfig && CBatchAero::ConfigFileFault(basePath, true, &cases).empty();
        if (batchConfig || shapeConfig)
            said += std::string(": it is a ") + (batchConfig ? "batch" : "shape") + " configuration file of " +
                    platform::CountText(cases, "case") + ", which goes second, as CONFIG";
        else if (bytes.empty())
            said += ": it is empty";
        else if (std::find(bytes.begin(), bytes.end(), BYTE{0}) == bytes.end())
            said += ": it holds text";
        if (!batchConfig && !shapeConfig)
            return said;
        std::vector<BYTE> config;
        if (ReadAll(configPath, config) != 0)
            return said;
        const std::string kind = ClassOf(config, configPath);
        if (kind == "AeroMultiSail" || kind == "CquorrbaseDoc")
            said += "; " + configPath + ", given as CONFIG, holds " +
                    (kind == "AeroMultiSail" ? "a multi-sail analysis" : "a design document") +
                    ": BASE comes first, then CONFIG";
        return said;
    }

    // The names of the sail designs a set flies.
    std::string SailNames(const COpSetRecord& set) const
    {
        std::string names;
        for (int id : set.GetRireVavurus()) {
            const CRireVavuruRecord* design = m_document->doc.GetSail(id);
            if (design == nullptr)
                continue;
            names += (names.empty() ? "" : ", ") + design->GetSailName().str();
        }
        return names.empty() ? "no sail" : names;
    }

    void ListOperatingSets(const std::string& path, const std::string& chosen) const
    {
        const std::list<COpSetRecord*>& sets = m_document->doc.GetOpSetList();
        std::fprintf(stderr, "operating sets of %s (--opset NAME; the first by default):\n", path.c_str());
        const COpSetRecord* flown = ChosenSet(chosen);
        for (const COpSetRecord* set : sets)
            if (set != nullptr)
                std::fprintf(stderr, "  %s\"%s\": %s\n", set == flown ? "* " : "  ", set->GetName().GetString(),
                             SailNames(*set).c_str());
    }

    // The first set, or the newest of the name (the list is sorted by name and version).
    COpSetRecord* ChosenSet(const std::string& name) const
    {
        COpSetRecord* chosen = nullptr;
        for (COpSetRecord* set : m_document->doc.GetOpSetList()) {
            if (set == nullptr)
                continue;
            if (name.empty())
                return set;
            if (set->GetName().str() == name)
                chosen = set;
        }
        return chosen;
    }

    // The sails of the operating set, each on the rig the set names (a rig record among
    // its ids), else on the document's shown rig, else its last.
    std::vector<CBasicSail*> DesignSails(const std::string& path, const std::string& name) const
    {
        CquorrbaseDoc& doc = m_document->doc;
        if (doc.GetOpSetList().empty())
            throw Failure{kInput, path + " holds no operating set: a batch flies the sails of one"};
        const COpSetRecord* set = ChosenSet(name);
        if (set == nullptr) {
            std::string names;
            for (const COpSetRecord* s : doc.GetOpSetList())
                if (s != nullptr)
                    names += (names.empty() ? "\"" : ", \"") + s->GetName().str() + "\"";
            throw Failure{kUsage, path + " has no operating set \"" + name + "\"; its sets: " + names};
        }
        const std::string setName = "the operating set \"" + set->GetName().str() + "\" of " + path;
        CRigData* rig = nullptr;
        for (int id : set->GetRireVavurus())
            if (const CRigRecord* r = doc.GetRig(id); r != nullptr && r->GetData() != nullptr)
                rig = r->GetData();
        if (rig == nullptr && doc.GetVisibleRig() != nullptr)
            rig = doc.GetVisibleRig()->GetData();
        if (rig == nullptr && !doc.GetRigList().empty() && doc.GetRigList().back() != nullptr)
            rig = doc.GetRigList().back()->GetData();
        std::vector<CBasicSail*> sails;
        for (int id : set->GetRireVavurus()) {
            if (doc.GetRig(id) != nullptr)
                continue;
            const CRireVavuruRecord* design = doc.GetSail(id);
            CBasicSail* sail = design != nullptr ? design->GetRireVavuru() : nullptr;
            if (sail == nullptr)
                throw Failure{kInput, setName + " names the sail design " + std::to_string(id) +
                                          ", which the document does not hold"};
            if (rig != nullptr)
                sail->SetRigData(rig);
            sails.push_back(sail);
        }
        if (sails.empty())
            throw Failure{kInput, setName + " names no sail"};
        return sails;
    }

    std::unique_ptr<AeroMultiSail> m_base;
    std::unique_ptr<LoadedDocument> m_document;
    CMeshCreateUtilsBase m_mesher;
    std::unique_ptr<CBatchAero> m_batch;
    bool m_shaped = false;
};

// Writes a file through `write`, which gives whether the file is in place; refused
// with the system's reason.
template <class Write>
void WriteOrFail(const std::string& path, Write write)
{
    errno = 0;
    if (!write())
        throw Failure{kInput, "cannot write " + path + platform::SaveFailureReason(path, errno)};
}

void WriteOrFail(const std::string& path, const std::string& text)
{
    WriteOrFail(path, [&] { return platform::WriteTextFile(path.c_str(), text); });
}

// Tried before any case is solved, so that an output that cannot be written (its
// folder takes no file, or a folder stands in its place) costs no solving.
void ProbeOutput(const std::string& path)
{
    if (std::filesystem::is_directory(path))
        throw Failure{kInput, "cannot write " + path + platform::SystemReason(EISDIR)};
    platform::TextFileWriter probe; // never committed: nothing stays
    WriteOrFail(path, [&] { return probe.Open(path.c_str()); });
}

// Outputs in a folder that stands already are tried before anything is read; a
// folder still to be made holds nothing in their way.
void ProbeStandingOutputs(const std::string& dir, std::initializer_list<std::string> paths)
{
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec))
        return;
    MakeOutputFolder(dir); // refuses a file standing in the folder's place
    for (const std::string& path : paths)
        ProbeOutput(path);
}

struct Arguments {
    std::string mode;
    std::vector<std::string> positional;
    int k = -1;
    int threads = 0;
    bool threadsGiven = false;
    std::string out;
    std::string opset;
    bool quiet = false;
};

int RunOne(const Arguments& a)
{
    const std::string& out = a.out;
    const int k = a.k;
    const std::string file = CaseFile(out, k);
    ProbeStandingOutputs(out, {file});
    BatchInput input(a.positional[0], a.positional[1], {a.opset, false, false});
    if (k < 0 || k >= input.Cases())
        throw Failure{kUsage, "case " + std::to_string(k) + " is not " +
                                  (input.Cases() == 1 ? std::string("the one case, case 0")
                                                      : "among the " + std::to_string(input.Cases()) +
                                                            " cases (numbered from 0)")};
    AeroMultiSail* analysis = input.Case(k);
    if (analysis == nullptr)
        throw Failure{kInput, "case " + std::to_string(k) + " gave no analysis"};
    MakeOutputFolder(out);
    ProbeOutput(file);
    // Through the pool, one worker: OpenBLAS then runs on one thread as it does for the
    // pool's cases, so the processes of a job array share the cores without
    // oversubscribing them.
    BatchAeroPool::Options one;
    one.threads = 1;
    const AeroMultiSail::RunStatus status = BatchAeroPool::Run(*input.Batch().GetBatchList(), one).front();
    std::ostringstream row;
    CBatchAero::WriteAeroBatchLineResultDefault(row, analysis);
    WriteOrFail(file, row.str());
    if (status == AeroMultiSail::RunStatus::Solved)
        return 0;
    std::fprintf(stderr, "quorr_aero_batch: case %d did not solve: %s; its row in %s holds no results\n", k,
                 WhyNotSolved(input.Batch(), 0, status).c_str(), file.c_str());
    return kCaseFailed + static_cast<int>(status);
}

// Fields of a line of the default table, split at its commas.
long long TableLineFields(const std::string& line) { return std::count(line.begin(), line.end(), ',') + 1; }

// The fields of a row file's one line, refused unless it is a row of the table. A row
// of one sail has the header's fields; each further sail's block ends in a comma more
// (an empty column), up to the table's three sail blocks.
long long RowFileFields(const std::string& path, const std::string& text)
{
    const std::string header = CBatchAero::DefaultTableHeader();
    const long long fewest = TableLineFields(header.substr(0, header.find('\n')));
    const long long most = fewest + CBatchAero::kSlots - 1;
    const long long lines = std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() == '\n' ? 0 : 1);
    const std::string form = path + " is not a case row: a row is one line of " + std::to_string(fewest) + " to " +
                             std::to_string(most) + " comma-separated fields (one more a sail past the first), and it ";
    if (lines != 1)
        throw Failure{kInput, form + "holds " + platform::CountText(lines, "line")};
    const long long held = TableLineFields(text.substr(0, text.find('\n')));
    if (held < fewest || held > most)
        throw Failure{kInput, form + "holds " + platform::CountText(held, "field")};
    return held;
}

// A row is read from a file: a FIFO would hold the merge until some program wrote to
// it, and a device or a socket holds no row. A folder, or a link to nothing, is left
// to the read, which names it with the system's reason.
void RefuseRowOfNoFile(const std::filesystem::directory_entry& entry)
{
    std::error_code ec;
    const std::filesystem::file_type type = entry.status(ec).type();
    const char* kind = type == std::filesystem::file_type::fifo        ? "a FIFO"
                       : type == std::filesystem::file_type::socket    ? "a socket"
                       : type == std::filesystem::file_type::character ? "a device"
                       : type == std::filesystem::file_type::block     ? "a device"
                                                                       : nullptr;
    if (kind != nullptr)
        throw Failure{kInput, "cannot read " + entry.path().string() + ": it is " + kind +
                                  ", and merge reads a row from a file only"};
}

int Merge(const std::string& dir)
{
    // Every row file, in case order; a gap means a case that never wrote its row.
    struct Row {
        std::string path;
        std::string text;
        long long fields = 0;
    };
    std::map<int, Row> rows;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        int k = -1;
        char tail = 0;
        if (std::sscanf(name.c_str(), "case-%d.cs%c", &k, &tail) == 2 && tail == 'v' && k >= 0 &&
            name == std::filesystem::path(CaseFile(dir, k)).filename().string()) {
            RefuseRowOfNoFile(entry);
            std::string text;
            errno = 0;
            if (!platform::ReadTextFile(entry.path().string().c_str(), text))
                throw Failure{kInput, "cannot read " + entry.path().string() + platform::SystemReason(errno)};
            rows[k] = {entry.path().string(), text, RowFileFields(entry.path().string(), text)};
        }
    }
    if (ec)
        throw Failure{kInput, "cannot read the folder " + dir + platform::SystemReason(ec.value())};
    if (rows.empty())
        throw Failure{kInput, "no case rows in " + dir};
    int expected = 0;
    for (const auto& [k, row] : rows)
        if (k != expected++)
            throw Failure{kInput, "the row of case " + std::to_string(expected - 1) + " is missing"};
    // The cases of one batch fly the same sails: their rows have as many fields.
    const Row& first = rows.begin()->second;
    for (const auto& [k, row] : rows)
        if (row.fields != first.fields)
            throw Failure{kInput, row.path + " is not a row of this batch: it holds " +
                                      platform::CountText(row.fields, "field") + ", and " + first.path + " holds " +
                                      std::to_string(first.fields)};
    // Every value is read as the number it must be: a damaged one would pass into the
    // table as though a case had computed it.
    for (const auto& [k, row] : rows)
        if (const std::string fault = CBatchAero::DefaultTableRowFault(row.text.substr(0, row.text.find('\n')));
            !fault.empty())
            throw Failure{kInput, row.path + " is not a case row as run writes it: its " + fault};
    std::string table = CBatchAero::DefaultTableHeader();
    for (const auto& [k, row] : rows)
        table += row.text;
    WriteOrFail((std::filesystem::path(dir) / "batch-default.csv").string(), table);
    std::printf("%s merged into %s\n", platform::CountText(static_cast<long long>(rows.size()), "row").c_str(),
                (std::filesystem::path(dir) / "batch-default.csv").c_str());
    return 0;
}

// The files a run writes one after another. When one of them is refused, the files
// the run made before it are taken back, so that no log or table stands for a run that
// did not end; one that took the place of an earlier file cannot give it back, and the
// refusal names it.
class RunFiles {
public:
    template <class Writer>
    void Write(const std::string& path, Writer write)
    {
        std::error_code ec;
        const std::filesystem::file_status before = std::filesystem::status(path, ec);
        try {
            WriteOrFail(path, write);
        } catch (Failure& refused) {
            refused.message += TakeBack();
            throw;
        }
        // Only a file that the save made or replaced is the run's to take back; bytes
        // sent into a FIFO or a device are gone.
        if (!std::filesystem::is_regular_file(path, ec))
            return;
        (std::filesystem::exists(before) ? m_replaced : m_made).push_back(path);
    }

private:
    std::string TakeBack() const
    {
        std::vector<std::string> left = m_replaced;
        for (const std::string& path : m_made) {
            std::error_code ec;
            if (!std::filesystem::remove(path, ec))
                left.push_back(path);
        }
        if (left.empty())
            return "";
        std::string names;
        for (const std::string& path : left)
            names += (names.empty() ? "" : ", ") + path;
        return "; this run's " + names + (left.size() == 1 ? " stays" : " stay") + ", written before the refusal";
    }

    std::vector<std::string> m_made;
    std::vector<std::string> m_replaced;
};

int RunAll(const Arguments& a)
{
    const std::string& out = a.out;
    const std::string table = (std::filesystem::path(out) / "batch-default.csv").string();
    const std::string polar = (std::filesystem::path(out) / "batch-polar.txt").string();
    ProbeStandingOutputs(out, {table, polar});
    BatchInput input(a.positional[0], a.positional[1], {a.opset, true, false});
    CBatchAero& batch = input.Batch();
    if (batch.GetBatchList() == nullptr)
        throw Failure{kInput, "the batch gave no analyses"};
    MakeOutputFolder(out);
    ProbeOutput(table);
    ProbeOutput(polar);
    batch.SetConfigLogFolder(out);
    RunFiles written;
    written.Write((std::filesystem::path(out) / "aeroConfigs.txt").string(), [&] { return batch.WriteConfigLog(); });
    BatchAeroPool::Options options;
    options.threads = a.threads;
    const int total = input.Cases();
    if (!a.quiet)
        options.finished = [total, &batch](int k, AeroMultiSail::RunStatus status, double seconds) {
            if (status == AeroMultiSail::RunStatus::Solved)
                std::fprintf(stderr, "%s solved in %.1f s\n", CaseName(k, total).c_str(), seconds);
            else
                std::fprintf(stderr, "%s failed in %.1f s: %s\n", CaseName(k, total).c_str(), seconds,
                             WhyNotSolved(batch, k, status).c_str());
        };
    const std::vector<AeroMultiSail::RunStatus> status = BatchAeroPool::Run(*batch.GetBatchList(), options);
    written.Write(table, [&] { return batch.SaveBatchResultsDefault(table.c_str()); });
    written.Write(polar, [&] { return batch.SaveBatchResultsDunrell(polar.c_str(), false); });
    std::string failed;
    int solved = 0;
    for (size_t k = 0; k < status.size(); ++k) {
        if (status[k] == AeroMultiSail::RunStatus::Solved)
            ++solved;
        else
            failed += "\n  " + CaseName(static_cast<int>(k), total) + ": " +
                      WhyNotSolved(batch, static_cast<int>(k), status[k]);
    }
    const int workers = BatchAeroPool::Workers(options.threads, static_cast<int>(status.size()));
    std::printf("%d of %s solved on %s; %s, %s\n", solved, platform::CountText(total, "case").c_str(),
                platform::CountText(workers, "worker").c_str(), table.c_str(), polar.c_str());
    if (failed.empty())
        return 0;
    const int unsolved = total - solved;
    std::fprintf(stderr, "quorr_aero_batch: %d of %s did not solve; %s in %s %s no results:%s\n", unsolved,
                 platform::CountText(total, "case").c_str(), unsolved == 1 ? "its row" : "their rows", table.c_str(),
                 unsolved == 1 ? "holds" : "hold", failed.c_str());
    return kSomeFailed;
}

Arguments Parse(int argc, char** argv)
{
    Arguments a;
    a.mode = argv[1];
    bool seenCase = false;
    bool seenThreads = false;
    bool seenOut = false;
    bool seenOpset = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            throw Failure{0, ""};
        if (arg == "--quiet") {
            a.quiet = true;
            continue;
        }
        if (arg == "--case" || arg == "--threads" || arg == "--out" || arg == "--opset") {
            bool& seen = arg == "--case" ? seenCase : arg == "--threads" ? seenThreads : arg == "--out" ? seenOut : seenOpset;
            if (seen)
                throw Failure{kUsage, arg + " is given twice"};
            seen = true;
            if (i + 1 >= argc)
                throw Failure{kUsage, arg + " needs a value"};
            const char* value = argv[++i];
            if (arg == "--out" || arg == "--opset") {
                (arg == "--out" ? a.out : a.opset) = value;
                if (*value == '\0')
                    throw Failure{kUsage, arg + " needs a value"};
            } else {
                // Cases are numbered from 0; a pool has a worker at least.
                (arg == "--case" ? a.k : a.threads) = WholeNumber(arg, value, arg == "--case" ? 0 : 1);
                a.threadsGiven = a.threadsGiven || arg == "--threads";
            }
        } else if (arg.rfind("--", 0) == 0) {
            throw Failure{kUsage, "unknown option " + arg};
        } else {
            a.positional.push_back(arg);
        }
    }
    return a;
}

int Main(int argc, char** argv)
{
    if (argc < 2)
        throw Failure{kUsage, ""};
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        throw Failure{0, ""};
    const Arguments a = Parse(argc, argv);
    const bool withConfig = a.mode == "count" || a.mode == "run" || a.mode == "all";
    if (!withConfig && a.mode != "merge")
        throw Failure{kUsage, "unknown command " + a.mode};
    const size_t wanted = withConfig ? 2 : 1;
    if (a.positional.size() != wanted)
        throw Failure{kUsage, a.mode + (withConfig ? " takes BASE and CONFIG" : " takes DIR") + ", given " +
                                  platform::CountText(static_cast<long long>(a.positional.size()), "name")};
    auto refuse = [&](bool given, const char* option) {
        if (given)
            throw Failure{kUsage, a.mode + " takes no " + option};
    };
    refuse(a.k >= 0 && a.mode != "run", "--case");
    refuse(a.threadsGiven && a.mode != "all", "--threads");
    refuse(a.quiet && a.mode != "all", "--quiet");
    refuse(!a.out.empty() && a.mode != "run" && a.mode != "all", "--out");
    refuse(!a.opset.empty() && a.mode == "merge", "--opset");
    if ((a.mode == "run" || a.mode == "all") && a.out.empty())
        throw Failure{kUsage, a.mode + " needs --out DIR, the folder its results go into"};
    if (a.mode == "run" && a.k < 0)
        throw Failure{kUsage, "run needs --case K, the case it solves (numbered from 0)"};
    if (a.mode == "count") {
        BatchInput input(a.positional[0], a.positional[1], {a.opset, false, true});
        std::printf("%d\n", input.Cases());
        return 0;
    }
    if (a.mode == "run")
        return RunOne(a);
    if (a.mode == "merge")
        return Merge(a.positional[0]);
    return RunAll(a);
}

} // namespace

int main(int argc, char** argv)
{
    InitLibQuorr();
    int code = 0;
    try {
        code = Main(argc, argv);
    } catch (const Failure& f) {
        if (f.code == 0) {
            Help();
        } else {
            if (!f.message.empty())
                std::fprintf(stderr, "quorr_aero_batch: %s\n", f.message.c_str());
            if (f.code == kUsage)
                Usage();
        }
        code = f.code;
    } catch (const CArchiveException& e) {
        std::fprintf(stderr, "quorr_aero_batch: %s\n", e.GetErrorMessage().GetString());
        code = kInput;
    } catch (const CFileException& e) {
        std::fprintf(stderr, "quorr_aero_batch: %s\n", e.GetErrorMessage().GetString());
        code = kInput;
    } catch (const char* text) {
        std::fprintf(stderr, "quorr_aero_batch: %s\n", text);
        code = kInput;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorr_aero_batch: %s\n", e.what());
        code = kInput;
    }
    CloseLibQuorr();
    return code;
}
