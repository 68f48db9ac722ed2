// The wing mast ahead of a sail's luff and its section chord up the mast.
#include "analysis/aero/CWingMastDef.h"

#include "platform/Archive.h"
#include "platform/StoredRange.h"

#include <utility>

IMPLEMENT_SERIAL(CWingMastDef, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Returned where the list says nothing: an empty list, or no bracketing pair.
constexpr double kNoSection = 0.1;
// A stored section: height fraction, fore-and-aft and transverse dimensions.
constexpr ULONGLONG kSectionBytes = sizeof(double) + 2 * sizeof(int);
} // namespace

CWingMastDef::CWingMastDef() : m_sections(mastsections::Uniform(mastsections::kDefaultLong, mastsections::kDefaultTran))
{
}

CWingMastDef::CWingMastDef(const CWingMastDef& other)
    : CObject(other), m_includeWingMast(other.m_includeWingMast), m_sections(other.m_sections),
      m_wingAngle(other.m_wingAngle), m_pivotOffset(other.m_pivotOffset)
{
}

CWingMastDef CWingMastDef::operator=(const CWingMastDef& other)
{
    m_includeWingMast = other.m_includeWingMast;
    m_sections = other.m_sections;
    m_wingAngle = other.m_wingAngle;
    m_pivotOffset = other.m_pivotOffset;
    return *this;
}

void CWingMastDef::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CWingMastDef));
    if (ar.IsStoring()) {
        ar << m_includeWingMast << static_cast<int>(m_sections.size());
        for (const mastSection& s : m_sections)
            ar << s.fraction << s.longitudinal << s.transverse;
        ar << m_wingAngle << m_pivotOffset;
        return;
    }
    bool include = false;
    ar >> include;
    const int count = platform::ReadStoredCount(ar, kSectionBytes);
    std::vector<mastSection> sections(static_cast<size_t>(count));
    for (mastSection& s : sections) {
        ar >> s.fraction >> s.longitudinal >> s.transverse;
        // A section of no mast: negative, or wider than any stored length may be.
        platform::CheckStoredRange(ar, s.longitudinal, 0, platform::kMaxStoredLength);
        platform::CheckStoredRange(ar, s.transverse, 0, platform::kMaxStoredLength);
    }
    double angle = 0;
    double pivot = 0;
    ar >> angle >> pivot;
    m_includeWingMast = include;
    m_sections = std::move(sections);
    m_wingAngle = angle;
    m_pivotOffset = pivot;
}

double CWingMastDef::GetMastSectionAt(double t) const
{
    if (m_sections.empty())
        return kNoSection;
    if (t >= 1)
        return m_sections.back().longitudinal;
    if (t <= 0)
        return m_sections.front().longitudinal;
    double found = kNoSection;
    for (size_t i = 0; i + 1 < m_sections.size(); ++i) {
        const mastSection& a = m_sections[i];
        const mastSection& b = m_sections[i + 1];
        if (a.fraction <= t && t < b.fraction) // the last pair that brackets t wins
            found = a.longitudinal + (t - a.fraction) / (b.fraction - a.fraction) *
                                         (static_cast<double>(b.longitudinal) - a.longitudinal);
    }
    return found;
}
