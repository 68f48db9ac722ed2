// The operating set's exports: the aerodynamic summary text and STL files of its sails.
#include "document/COpSetRecord.h"

#include "document/CRvDataMap.h"
#include "exchange/WriterFileError.h"
#include "platform/TextFile.h"

#include <locale>
#include <sstream>
#include <string>

namespace {

// The column names of the summary's sail setting table, under the column count the
// summary reader expects (one more than the names, as it has always been written).
constexpr const char* kSettingColumns[] = {"AWA",     "Heel",    "Lee",    "Travel", "CamberM", "TwistM", "Track",
                                           "CamberG", "TWS10",   "TWA",    "AWS",    "BS",      "FX1",    "FX2",
                                           "FX3",     "MX3",     "MX2",    "MX1",    "CE(fa)",  "CE(ps)", "CE(vt)"};

// The values of a data row: an array key, or null for a literal "0".
constexpr const char* kRowKeys[] = {"awa",  "heel", "leeway", nullptr, "travel", nullptr, nullptr, "track",
                                    nullptr, nullptr, nullptr, "aws",  "bs",     "fx1",   "fx2",   "fx3",
                                    "mx1",  "mx2",  "mx3",    "ce(fa)", "ce(ps)", "ce(vt)"};

// The second and third line of a sail by its type; none for other types.
const char* const* SailTypeLines(int type)
{
    static const char* const main[] = {"MAIN", "Main_0"};
    static const char* const head[] = {"HEAD", "Jib_0"};
    static const char* const spin[] = {"SPIN", "Spin_0"};
    static const char* const aspin[] = {"SPIN", "ASpin_0"};
    switch (type) {
    case CBasicSail::Main:
        return main;
    case CBasicSail::Genoa:
        return head;
    case CBasicSail::Spinnaker:
        return spin;
    case CBasicSail::Asym:
        return aspin;
    default:
        return nullptr;
    }
}

// A sail name as part of a file name: no folder changes, no control characters.
std::string FileNamePart(const CString& name)
{
    std::string part;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            continue;
        part.push_back(static_cast<char>(c));
    }
    return part;
}

} // namespace

void COpSetRecord::ExportTFA(const CString& path) const
{
    // The summary's numbers in the standard stream's default form and "C" conventions.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "1.0\n" << m_name.GetString() << "\n";
    double totalArea = 0.0;
    for (const CSailMeshRecord* mesh : m_meshes.GetSailMeshes()) {
        out << "***Component\nSAIL\n" << mesh->GetSailName().GetString() << "\n1\n";
        if (const char* const* lines = SailTypeLines(static_cast<int>(mesh->GetSailType())))
            out << lines[0] << "\n" << lines[1] << "\n";
        out << mesh->GetTotalArea() << "," << mesh->GetZRef() << "," << mesh->GetZExtent() << "\n";
        totalArea += mesh->GetTotalArea();
    }
    out << "***Component\nSST_COLS\n22\n";
    for (const char* column : kSettingColumns)
        out << column << "\n";
    out << "***Component\nSAILSETT\n" << m_name.GetString() << "\n0\n" << GetNumSails() << "\n";
    for (const CSailMeshRecord* mesh : m_meshes.GetSailMeshes())
        out << mesh->GetSailName().GetString() << "\n";
    out << totalArea << ", 2.0, 18.0\n";
    if (m_aeroData) {
        long long rows = 0;
        DoubleArray(*m_aeroData, "ce(vt)", rows);
        // Each array gives its values as far as "ce(vt)" runs; one that is missing or
        // shorter gives "0" for what it lacks.
        for (long long i = 0; i < rows; ++i) {
            out << "\n";
            const char* separator = "";
            for (const char* key : kRowKeys) {
                out << separator;
                separator = ",";
                long long count = 0;
                const double* values = key != nullptr ? DoubleArray(*m_aeroData, key, count) : nullptr;
                if (values != nullptr && i < count)
                    out << values[i];
                else
                    out << "0";
            }
        }
    }
    platform::TextFileWriter file;
    if (!exchange::OpenWriterFile(file, path.GetString()))
        return;
    file.Write(out.str());
    exchange::CommitWriterFile(file, path.GetString());
}

void COpSetRecord::ExportSTL(const CString& path, bool splitEdge, double edgeWidth) const
{
    const std::vector<CSailMeshRecord*> meshes = m_meshes.GetSailMeshes();
    if (meshes.size() == 1) {
        meshes.front()->WriteSTL(path, splitEdge, edgeWidth);
        return;
    }
    CString stem = path;
    stem.Replace(".stl", "");
    for (const CSailMeshRecord* mesh : meshes) {
        const CString file = stem + "-" + FileNamePart(mesh->GetSailName()).c_str() + ".stl";
        mesh->WriteSTL(file, splitEdge, edgeWidth);
    }
}
