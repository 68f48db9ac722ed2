// quorr_aero_batch: a batch of multi-sail aerodynamic runs from the command line.
//
//   quorr_aero_batch count BASE CONFIG                  prints the number of cases
//   quorr_aero_batch run BASE CONFIG --case K --out DIR  runs case K alone, writes DIR/case-K.csv
//   quorr_aero_batch merge DIR                          writes DIR/batch-default.csv from the rows
//   quorr_aero_batch all BASE CONFIG [--threads T] --out DIR
//                                                       runs every case on a thread pool
//
// BASE is a file holding one stored multi-sail analysis, whose copies CONFIG (a batch
// configuration file) sets up; or a design document, whose sails and rig CONFIG (a
// shape configuration file) scales and meshes anew for every case. `run` is how a job
// array (Slurm's --array=0-(N-1) with $SLURM_ARRAY_TASK_ID, or a Ray task) runs a
// batch past one machine: each process builds and runs its own case only, writes no
// configuration log (the processes share the working folder) and its row is the same
// bytes as the pool's.
//
// Exit status: 0 done; 2 wrong arguments; 3 an input that cannot be read or an output
// that cannot be written; for `run` a case that did not solve gives 10 plus its
// AeroMultiSail::RunStatus (12 no sails, 13 not initialised, 14 sails that differ,
// 15 no apparent wind, 16 singular), its row written all the same.
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"
#include "analysis/core/LibQuorr.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "document/CQBSailRecord.h"
#include "document/CRigRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CquorrbaseDoc.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/TextFile.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kUsage = 2;
constexpr int kInput = 3;
constexpr int kCaseFailed = 10;

struct Failure {
    int code;
    std::string message;
};

void Usage()
{
    std::fprintf(stderr, "usage:\n"
                         "  quorr_aero_batch count BASE CONFIG\n"
                         "  quorr_aero_batch run BASE CONFIG --case K --out DIR\n"
                         "  quorr_aero_batch merge DIR\n"
                         "  quorr_aero_batch all BASE CONFIG [--threads T] --out DIR\n");
}

// A whole non-negative number, or -1.
int Count(const char* text)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 1000000000)
        return -1;
    return static_cast<int>(v);
}

std::string CaseFile(const std::string& dir, int k)
{
    char name[32];
    std::snprintf(name, sizeof name, "case-%06d.csv", k);
    return (std::filesystem::path(dir) / name).string();
}

// The batch and what it was made from, which must outlive it.
class BatchInput {
public:
    // shapedMesher: the shaped batch list is built (every case meshed); without it a
    // shaped batch holds its configurations only.
    BatchInput(const std::string& basePath, const std::string& configPath, bool buildShaped, bool log)
    {
        std::vector<BYTE> bytes;
        if (!ReadAll(basePath, bytes))
            throw Failure{kInput, "cannot read " + basePath};
        const std::string kind = ClassOf(bytes);
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        if (kind == "AeroMultiSail") {
            m_base = std::make_unique<AeroMultiSail>();
            m_base->Serialize(ar);
            m_batch = std::make_unique<CBatchAero>(m_base.get());
            m_batch->SetWriteConfigLog(log);
            m_batch->LoadBatchConfig(configPath.c_str());
        } else if (kind == "CquorrbaseDoc") {
            m_document = std::make_unique<CquorrbaseDoc>();
            m_document->Serialize(ar);
            m_batch = std::make_unique<CBatchAero>(DesignSails());
            m_batch->SetWriteConfigLog(log);
            m_batch->LoadBatchShapeConfig(configPath.c_str(), buildShaped ? &m_mesher : nullptr);
            m_shaped = true;
        } else {
            throw Failure{kInput, basePath + " holds neither a multi-sail analysis nor a design document"};
        }
        if (m_batch->GetConfigs().empty())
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
    static bool ReadAll(const std::string& path, std::vector<BYTE>& bytes)
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            return false;
        BYTE buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        const bool ok = std::ferror(f) == 0;
        std::fclose(f);
        return ok;
    }

    // The class of the archive's first object.
    static std::string ClassOf(const std::vector<BYTE>& bytes)
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        const CRuntimeClass* c = ar.ReadClass();
        return c != nullptr && c->m_lpszClassName != nullptr ? c->m_lpszClassName : "";
    }

    // The latest design of every sail of the document, on the document's last rig.
    std::vector<CBasicSail*> DesignSails() const
    {
        CRigData* rig = nullptr;
        for (CRigRecord* r : m_document->GetRigList())
            if (r != nullptr && r->GetData() != nullptr)
                rig = r->GetData();
        std::vector<CBasicSail*> sails;
        for (CQBSailRecord* record : m_document->GetSailList()) {
            CRireVavuruRecord* design = record != nullptr ? record->GetMostRecent() : nullptr;
            CBasicSail* sail = design != nullptr ? design->GetRireVavuru() : nullptr;
            if (sail == nullptr)
                continue;
            if (rig != nullptr)
                sail->SetRigData(rig);
            sails.push_back(sail);
        }
        if (sails.empty())
            throw Failure{kInput, "the design document holds no sail"};
        return sails;
    }

    std::unique_ptr<AeroMultiSail> m_base;
    std::unique_ptr<CquorrbaseDoc> m_document;
    CMeshCreateUtilsBase m_mesher;
    std::unique_ptr<CBatchAero> m_batch;
    bool m_shaped = false;
};

void WriteOrFail(const std::string& path, const std::string& text)
{
    if (!platform::WriteTextFile(path.c_str(), text))
        throw Failure{kInput, "cannot write " + path};
}

int RunOne(const std::string& base, const std::string& config, int k, const std::string& out)
{
    BatchInput input(base, config, false, false);
    if (k < 0 || k >= input.Cases())
        throw Failure{kUsage, "case " + std::to_string(k) + " is not among the " + std::to_string(input.Cases())};
    AeroMultiSail* analysis = input.Case(k);
    if (analysis == nullptr)
        throw Failure{kInput, "case " + std::to_string(k) + " gave no analysis"};
    // Through the pool, one worker: OpenBLAS then runs on one thread as it does for the
    // pool's cases, so the processes of a job array share the cores without
    // oversubscribing them.
    BatchAeroPool::Options one;
    one.threads = 1;
    const AeroMultiSail::RunStatus status = BatchAeroPool::Run(*input.Batch().GetBatchList(), one).front();
    std::ostringstream row;
    CBatchAero::WriteAeroBatchLineResultDefault(row, analysis);
    WriteOrFail(CaseFile(out, k), row.str());
    return status == AeroMultiSail::RunStatus::Solved ? 0 : kCaseFailed + static_cast<int>(status);
}

int Merge(const std::string& dir)
{
    // Every row file, in case order; a gap means a case that never wrote its row.
    std::map<int, std::string> rows;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        int k = -1;
        char tail = 0;
        if (std::sscanf(name.c_str(), "case-%d.cs%c", &k, &tail) == 2 && tail == 'v' && k >= 0 &&
            name == std::filesystem::path(CaseFile(dir, k)).filename().string()) {
            std::string text;
            if (!platform::ReadTextFile(entry.path().string().c_str(), text))
                throw Failure{kInput, "cannot read " + entry.path().string()};
            rows[k] = text;
        }
    }
    if (ec)
        throw Failure{kInput, "cannot read the folder " + dir};
    if (rows.empty())
        throw Failure{kInput, "no case rows in " + dir};
    int expected = 0;
    for (const auto& [k, text] : rows)
        if (k != expected++)
            throw Failure{kInput, "the row of case " + std::to_string(expected - 1) + " is missing"};
    std::string table = CBatchAero::DefaultTableHeader();
    for (const auto& [k, text] : rows)
        table += text;
    WriteOrFail((std::filesystem::path(dir) / "batch-default.csv").string(), table);
    std::printf("%zu rows merged into %s\n", rows.size(), (std::filesystem::path(dir) / "batch-default.csv").c_str());
    return 0;
}

int RunAll(const std::string& base, const std::string& config, int threads, const std::string& out)
{
    BatchInput input(base, config, true, true);
    CBatchAero& batch = input.Batch();
    if (batch.GetBatchList() == nullptr)
        throw Failure{kInput, "the batch gave no analyses"};
    BatchAeroPool::Options options;
    options.threads = threads;
    const std::vector<AeroMultiSail::RunStatus> status = BatchAeroPool::Run(*batch.GetBatchList(), options);
    const auto solved = std::count(status.begin(), status.end(), AeroMultiSail::RunStatus::Solved);
    const std::string table = (std::filesystem::path(out) / "batch-default.csv").string();
    const std::string polar = (std::filesystem::path(out) / "batch-polar.txt").string();
    batch.SaveBatchResultsDefault(table.c_str());
    batch.SaveBatchResultsDunrell(polar.c_str(), false);
    if (!std::filesystem::exists(table))
        throw Failure{kInput, "cannot write " + table};
    std::printf("%zd of %zu cases solved; %s, %s\n", static_cast<ptrdiff_t>(solved), status.size(), table.c_str(),
                polar.c_str());
    return 0;
}

int Main(int argc, char** argv)
{
    if (argc < 2)
        throw Failure{kUsage, ""};
    const std::string mode = argv[1];
    std::vector<std::string> positional;
    int k = -1;
    int threads = 0;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--case" || a == "--threads" || a == "--out") && i + 1 < argc) {
            const char* value = argv[++i];
            if (a == "--out") {
                out = value;
            } else {
                const int v = Count(value);
                if (v < 0)
                    throw Failure{kUsage, a + " needs a whole number"};
                (a == "--case" ? k : threads) = v;
            }
        } else if (a.rfind("--", 0) == 0) {
            throw Failure{kUsage, "unknown option " + a};
        } else {
            positional.push_back(a);
        }
    }
    if (mode == "count" && positional.size() == 2) {
        BatchInput input(positional[0], positional[1], false, false);
        std::printf("%d\n", input.Cases());
        return 0;
    }
    if (mode == "run" && positional.size() == 2 && k >= 0 && !out.empty())
        return RunOne(positional[0], positional[1], k, out);
    if (mode == "merge" && positional.size() == 1)
        return Merge(positional[0]);
    if (mode == "all" && positional.size() == 2 && !out.empty())
        return RunAll(positional[0], positional[1], threads, out);
    throw Failure{kUsage, ""};
}

} // namespace

int main(int argc, char** argv)
{
    InitLibQuorr();
    int code = 0;
    try {
        code = Main(argc, argv);
    } catch (const Failure& f) {
        if (!f.message.empty())
            std::fprintf(stderr, "quorr_aero_batch: %s\n", f.message.c_str());
        if (f.code == kUsage)
            Usage();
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
