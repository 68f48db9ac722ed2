// The older radial patch record: its stored form.
#include "patches/CSailRadialPatch.h"

#include "patches/detail/LegacyOutlineRecords.h"

// The schema number is written with each object, and VERSIONABLE_SCHEMA lets Serialize receive
// older records instead of the archive refusing them. A new stored field needs a higher number and
// its own schema test when read.
IMPLEMENT_SERIAL(CSailRadialPatch, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

// A stored gore: size, width and inner width, overlap.
constexpr ULONGLONG kStoredGoreBytes = 3 * sizeof(double) + 4;

} // namespace

CSailRadialPatch::~CSailRadialPatch()
{
    for (RadialGore* gore : m_gores)
        delete gore;
    for (CPatchOutline* outline : m_outlines)
        delete outline;
}

void CSailRadialPatch::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailRadialPatch));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_gores.size());
        for (const RadialGore* gore : m_gores)
            ar << gore->size << gore->width << gore->innerWidth << gore->overlap;
        ar << static_cast<int>(m_outlines.size());
        for (CPatchOutline* outline : m_outlines)
            legacyoutlinerecords::WriteOutline(ar, outline);
        ar << m_outlineStyle << m_firstExtraGoresEnabled << m_lastExtraGoresEnabled;
        return;
    }
    // Kept in a local because the archive hands out the schema only once per object.
    const UINT schema = ar.GetObjectSchema();
    m_numGores = platform::ReadStoredCount(ar, kStoredGoreBytes);
    for (int i = 0; i < m_numGores; ++i) {
        // The gore joins the list only after all four values are read; if the archive throws
        // midway, the unique_ptr frees it.
        auto gore = std::make_unique<RadialGore>();
        ar >> gore->size >> gore->width >> gore->innerWidth >> gore->overlap;
        m_gores.push_back(gore.release());
    }
    const int outlines = platform::ReadStoredCount(ar, legacyoutlinerecords::kLeastOutlineBytes);
    for (int i = 0; i < outlines; ++i)
        legacyoutlinerecords::ReadOutline(ar, m_outlines);
    // Older records end earlier, so fields they lack keep their present values.
    if (schema >= 2)
        ar >> m_outlineStyle;
    if (schema >= 3)
        ar >> m_firstExtraGoresEnabled >> m_lastExtraGoresEnabled;
}
