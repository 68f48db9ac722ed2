// The multi-sail analysis: its sails, its copy and the settings it reads.
#include "analysis/aero/AeroMultiSail.h"

#include "platform/Archive.h"

#include "analysis/aero/Constants.h"

IMPLEMENT_SERIAL(AeroMultiSail, CObject, VERSIONABLE_SCHEMA | 2)

namespace {
// Without the library's constants, silently: the analysis is built by hosts and
// archives that may not have started the library.
constexpr AeroConstants kConstructionFallback{1e-5, 1e-4, 2, 1e-5, 1.229};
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
