// The headsail's fitting measurements: its stays, one table of its double lengths for
// archive, form keys and report, and its bolt rope and attachment texts.
#include "rig/HeadsailRigMeasurements.h"

#include "platform/Archive.h"
#include "rig/detail/MeasurementText.h"

#include <array>

// Keeps a headsail's fitting measurements and moves them between archive, form keys and report
// text. One static table pairs the key, report line and member of the double lengths, and copying,
// storing, reading, reporting and key lookup all walk it. The stays, the bolt rope and the texts
// are handled beside it, and the base class takes the name and notes.
IMPLEMENT_SERIAL(HeadsailRigMeasurements, CObject, VERSIONABLE_SCHEMA | 3)

struct HeadsailRigMeasurements::Field {
    const char* key;
    const char* line;
    // A member pointer lets one static table serve every object, through this->*f.member.
    double HeadsailRigMeasurements::*member;
};

namespace {

// The smallest stay record: a class back reference, a double and two int32.
constexpr ULONGLONG kMinStayBytes = 2 + 8 + 4 + 4;
// What follows the stays in every schema at the least: four doubles and two empty
// texts (one length byte each).
constexpr ULONGLONG kMinBytesAfterStays = 4 * 8 + 2;

// The bolt rope diameter is an int, so it cannot go in the table of double members.
const char* const kBoltRopeKey = "BoltRopeDiameter";
const char* const kBoltRopeLine = "Bolt Rope Diameter: %.2f%s \r\n";

} // namespace

std::span<const HeadsailRigMeasurements::Field> HeadsailRigMeasurements::Fields()
{
    using H = HeadsailRigMeasurements;
    // Row order is archive order. The rows are read without a schema check, so adding or moving
    // one would misread existing records.
    static const std::array<Field, 4> fields = {{
        {"PreFeederHeight", "Pre Feeder Height: %.2f%s\r\n", &H::m_preFeederHeight},
        {"FeederHeight", "Feeder Height: %.2f%s\r\n", &H::m_feederHeight},
        {"FoilSetBack", "Foil SetBack: %.2f%s\r\n", &H::m_foilSetBack},
        {"TackAttachSetback", "Tack Attach Setback: %.2f%s\r\n", &H::m_tackAttachSetback},
    }};
    return fields;
}

void HeadsailRigMeasurements::Copy(const HeadsailRigMeasurements& other)
{
    SailRigMeasurements::Copy(other);
    m_stays = other.m_stays;
    measurementtext::CopyLengths(Fields(), *this, other);
    m_boltRopeDiameter = other.m_boltRopeDiameter;
    m_slidesInfo = other.m_slidesInfo;
    m_luffAttachType = other.m_luffAttachType;
}

void HeadsailRigMeasurements::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(HeadsailRigMeasurements));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_stays.size());
        for (HeadsailStayMeasurements& stay : m_stays)
            stay.Serialize(ar);
        for (const Field& f : Fields())
            ar << this->*f.member;
        ar << m_sailName << m_sailNotes << m_boltRopeDiameter << m_slidesInfo << m_luffAttachType;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // The count is checked against the bytes left before the vector is sized. With 100 bytes left,
    // 34 are kept for what follows and the other 66 hold at most 3 stays of 18 bytes.
    const int count = platform::ReadStoredCount(ar, kMinStayBytes, kMinBytesAfterStays);
    std::vector<HeadsailStayMeasurements> read(static_cast<size_t>(count));
    for (HeadsailStayMeasurements& stay : read)
        stay.Serialize(ar);
    // Stays are read into a local list first, so an archive error among them leaves m_stays as it
    // was.
    m_stays.insert(m_stays.end(), read.begin(), read.end());
    for (const Field& f : Fields())
        ar >> this->*f.member;
    ar >> m_sailName;
    // Older records stop after the name or the notes, and the later fields then keep their values.
    if (schema >= 2)
        ar >> m_sailNotes;
    if (schema >= 3)
        ar >> m_boltRopeDiameter >> m_slidesInfo >> m_luffAttachType;
}

CString HeadsailRigMeasurements::ToString() const
{
    CString text = NameAndNotes("Head Sail Name: ") + AttachmentLines(m_slidesInfo, m_luffAttachType);
    text += measurementtext::LengthLine(kBoltRopeLine, m_boltRopeDiameter);
    for (const Field& f : Fields())
        text += measurementtext::LengthLine(f.line, this->*f.member);
    for (const HeadsailStayMeasurements& stay : m_stays)
        text += stay.ToString();
    return text;
}

void HeadsailRigMeasurements::SetXMLValue(const CString& key, const CString& value)
{
    // The table is tried first, then this class's own keys, and the rest go to the base class.
    if (measurementtext::SetLength(Fields(), *this, key, value))
        return;
    if (key == kBoltRopeKey)
        m_boltRopeDiameter = measurementtext::XmlLength(value);
    else if (key == "SlidesInfo")
        m_slidesInfo = value;
    else if (key == "LuffAttachType")
        m_luffAttachType = value;
    else
        SailRigMeasurements::SetXMLValue(key, value);
}
