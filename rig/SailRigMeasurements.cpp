// The sail fitting measurement base: name and notes, their archive and report, the
// form's keys they take, and the report pieces the sail kinds share.
#include "rig/SailRigMeasurements.h"

#include "platform/Archive.h"

// The name and notes come in through the form's keys or an archive and go out as report text.
// VERSIONABLE_SCHEMA lets the archive accept a stored schema number other than 1.
IMPLEMENT_SERIAL(SailRigMeasurements, CObject, VERSIONABLE_SCHEMA | 1)

void SailRigMeasurements::Copy(const SailRigMeasurements& other)
{
    // The copy constructor and the assignment both rely on this, so a new field must be added here
    // too.
    m_sailName = other.m_sailName;
    m_sailNotes = other.m_sailNotes;
}

void SailRigMeasurements::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(SailRigMeasurements));
    SerializeNameAndNotes(ar);
}

void SailRigMeasurements::SerializeNameAndNotes(CArchive& ar)
{
    // Both branches must keep the same field order, or the name and notes would be swapped on
    // loading.
    if (ar.IsStoring())
        ar << m_sailName << m_sailNotes;
    else
        ar >> m_sailName >> m_sailNotes;
}

CString SailRigMeasurements::ToString() const { return NameAndNotes("Sail Name: "); }

void SailRigMeasurements::SetXMLValue(const CString& key, const CString& value)
{
    if (key == "SailName") {
        m_sailName = value;
    } else if (key == "SailNotes") {
        m_sailNotes = value;
        m_sailNotes.Replace("\n", "\r\n");
    }
}

CString SailRigMeasurements::NameAndNotes(const char* nameLabel) const
{
    // m_sailName makes the first + a CString operation; two plain character strings could not be
    // joined this way.
    return nameLabel + m_sailName + "\r\n\r\n" + "Notes: \r\n\r\n" + m_sailNotes + "\r\n\r\n";
}

CString SailRigMeasurements::AttachmentLines(const CString& slides, const CString& luff)
{
    return "Slides Config: " + slides + "\r\n" + "Luff Attachment: " + luff + "\r\n";
}
