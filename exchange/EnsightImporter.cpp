// The EnSight geometry and pressure files of a CFD run.
#include "exchange/EnsightImporter.h"

#include "exchange/detail/EnsightRecords.h"

#include <fstream>

namespace {

constexpr int kExtentsFloats = 6;

// The header lines "node id given" and "element id ignore" say that the blocks carry
// an id per node or element.
bool IdsInFile(const std::string& record, const char* which)
{
    if (record.rfind(which, 0) != 0)
        return false;
    return record.find("given") != std::string::npos || record.find("ignore") != std::string::npos;
}

} // namespace

EnsightImporter::~EnsightImporter() = default;

bool EnsightImporter::Import(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    return in && ReadGeometry(in);
}

void EnsightImporter::ImportPressureData(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    if (in)
        ReadPressureData(in);
}

bool EnsightImporter::ReadGeometry(std::istream& in)
{
    bool nodeIds = false;
    bool elementIds = false;
    for (;;) {
        const std::string record = ensight::ReadRecord(in);
        if (!in)
            return true;
        // "part" alone, or after the record's first character, starts a part.
        if (record == "part" || record.find("part", 1) != std::string::npos) {
            auto part = std::make_unique<EnsightPart>();
            if (!part->ReadPart(in, nodeIds, elementIds))
                return false;
            m_parts.push_back(std::move(part));
        } else if (record == "extents") {
            if (!ensight::Skip(in, kExtentsFloats))
                return true;
        } else if (IdsInFile(record, "node id")) {
            nodeIds = true;
        } else if (IdsInFile(record, "element id")) {
            elementIds = true;
        }
    }
}

void EnsightImporter::ReadPressureData(std::istream& in)
{
    for (;;) {
        const std::string record = ensight::ReadRecord(in);
        if (!in)
            return;
        if (record != "part")
            continue;
        int number = 0;
        if (!ensight::ReadInt(in, number))
            return;
        for (const auto& part : m_parts)
            if (part && part->GetPartNumber() == number)
                part->ReadPressure(in);
        // The values of a part no slot holds (handed over, or never in the geometry), or
        // of element kinds a part does not keep, are no whole records: read as records
        // they would hide the next part's, whose pressures would then be lost.
        if (!ensight::SeekRecord(in, "part"))
            return;
    }
}

std::vector<CString> EnsightImporter::GetPartNames() const
{
    std::vector<CString> names;
    for (const auto& part : m_parts)
        if (part)
            names.push_back(part->GetPartName());
    return names;
}

EnsightPart* EnsightImporter::TransferPart(int index)
{
    if (index < 0 || index >= GetPartCount())
        return nullptr;
    return m_parts[static_cast<size_t>(index)].release();
}

const EnsightPart* EnsightImporter::GetPart(int index) const
{
    if (index < 0 || index >= GetPartCount())
        return nullptr;
    return m_parts[static_cast<size_t>(index)].get();
}

void EnsightImporter::DrawGL() const
{
    for (const auto& part : m_parts)
        if (part)
            part->DrawGL();
}
