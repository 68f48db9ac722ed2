// A headsail's tack pin height on one forestay: archive, form keys and report line.
#include "rig/HeadsailStayMeasurements.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "rig/detail/MeasurementText.h"

IMPLEMENT_SERIAL(HeadsailStayMeasurements, CObject, VERSIONABLE_SCHEMA | 1)

void HeadsailStayMeasurements::Copy(const HeadsailStayMeasurements& other)
{
    m_tackPinHeight = other.m_tackPinHeight;
    m_mastIndex = other.m_mastIndex;
    m_stayIndex = other.m_stayIndex;
}

void HeadsailStayMeasurements::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(HeadsailStayMeasurements));
    if (ar.IsStoring())
        ar << m_tackPinHeight << m_mastIndex << m_stayIndex;
    else
        ar >> m_tackPinHeight >> m_mastIndex >> m_stayIndex;
}

CString HeadsailStayMeasurements::ToString() const
{
    CString prefix;
    // Counted from 1 in 64 bits: an index at the top of the int range still reads right.
    prefix.Format("Mast %lld Stay %lld: ", static_cast<long long>(m_mastIndex) + 1,
                  static_cast<long long>(m_stayIndex) + 1);
    return prefix + measurementtext::LengthLine("Tack Pin Height: %.2f%s \r\n", m_tackPinHeight);
}

void HeadsailStayMeasurements::SetXMLValue(const CString& key, const CString& value)
{
    // The indices come from an outside form: out-of-range numbers are held to the int
    // range before they are truncated.
    if (key == "TackPinHeight")
        m_tackPinHeight = measurementtext::XmlLength(value);
    else if (key == "MastIndex")
        m_mastIndex = modelunits::truncate(measurementtext::LeadingNumber(value));
    else if (key == "StayIndex")
        m_stayIndex = modelunits::truncate(measurementtext::LeadingNumber(value));
}
