// The multi-sail analysis: its sails, its copy and the settings it reads.
#include "analysis/aero/AeroMultiSail.h"

#include "platform/Archive.h"

#include "analysis/core/Constants.h"

IMPLEMENT_SERIAL(AeroMultiSail, CObject, VERSIONABLE_SCHEMA | 2)

namespace {
// Without the library's constants, silently: the analysis is built by hosts and
// archives that may not have started the library.
constexpr AeroConstants kConstructionFallback{1e-5, 1e-4, 2, 1e-5, 1.229};
// The least a stored sail takes: a class record's back reference.
constexpr ULONGLONG kMinSailBytes = 2;
} // namespace

AeroMultiSail::AeroMultiSail() { CopySettings(kConstructionFallback); }

AeroMultiSail::AeroMultiSail(const AeroMultiSail& other) : AeroMultiSail()
{
    m_heel = other.m_heel;
    for (const CAeroSailData* sail : other.m_sails)
        AddSail(new CAeroSailData(*sail));
    m_nSails = GetNumSails();
}

AeroMultiSail::~AeroMultiSail()
{
    CloseDebugFile();
    for (CAeroSailData* sail : m_sails)
        delete sail;
}

void AeroMultiSail::CopySettings(const AeroConstants& fallback)
{
    const AeroConstants c = CopyAeroConstants(fallback);
    m_rmin = c.coreMin;
    m_rc = c.coreMax;
    m_itn = c.iterations;
    m_dt = c.timeStep;
    m_airDensity = c.airDensity;
}

void AeroMultiSail::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(AeroMultiSail));
    if (ar.IsStoring()) {
        ar << GetNumSails();
        for (CAeroSailData* sail : m_sails)
            sail->Serialize(ar);
        ar << m_heel << m_CLRLateral << m_CLRVertical;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    const int count = platform::ReadStoredCount(ar, kMinSailBytes);
    // Read whole before anything changes: a damaged record appends no sail.
    std::vector<std::unique_ptr<CAeroSailData>> read;
    for (int i = 0; i < count; ++i) {
        read.push_back(std::make_unique<CAeroSailData>());
        read.back()->Serialize(ar);
    }
    double heel = 0;
    ar >> heel;
    double lateral = m_CLRLateral;
    double vertical = m_CLRVertical;
    if (schema >= 2)
        ar >> lateral >> vertical;
    m_sails.reserve(m_sails.size() + read.size());
    for (std::unique_ptr<CAeroSailData>& sail : read)
        m_sails.push_back(sail.release());
    m_heel = heel;
    m_CLRLateral = lateral;
    m_CLRVertical = vertical;
}

void AeroMultiSail::AddSail(CAeroSailData* sail)
{
    std::unique_ptr<CAeroSailData> owned(sail); // freed if the list cannot grow
    m_sails.push_back(sail);
    owned.release();
}

CAeroSailData* AeroMultiSail::GetSail(int index) const
{
    return index >= 0 && index < GetNumSails() ? m_sails[static_cast<size_t>(index)] : nullptr;
}

void AeroMultiSail::CloseDebugFile()
{
    if (m_debugFile) {
        std::fclose(m_debugFile);
        m_debugFile = nullptr;
    }
}
