// The mainsail's fitting measurements: one table of its length fields serves the
// archive, the form's keys and the report.
#include "rig/MainsailRigMeasurements.h"

#include "platform/Archive.h"
#include "rig/detail/MeasurementText.h"

#include <array>
#include <string_view>

// Each length is described once in the table behind Fields(), and copying, storing, form input and
// the report reach the members through its member pointers. The table's order is the archive's
// order, while ToString keeps an order of its own and looks each key up. The cunningham switch and
// the two texts are not in the table, so each method handles them separately. Form keys not
// recognised here go on to the base class.
IMPLEMENT_SERIAL(MainsailRigMeasurements, CObject, VERSIONABLE_SCHEMA | 2)

struct MainsailRigMeasurements::Field {
    const char* key;
    const char* line;
    int MainsailRigMeasurements::*member;
};

namespace {

// The stored record holds the cunningham switch after this many length fields.
constexpr size_t kLengthsBeforeSwitch = 6;

} // namespace

std::span<const MainsailRigMeasurements::Field> MainsailRigMeasurements::Fields()
{
    using M = MainsailRigMeasurements;
    // The order is part of the file format: lengths are streamed by position with no key stored,
    // so moving or inserting an entry makes existing records load into the wrong members. The
    // array is static, which keeps the returned span valid after the call.
    static const std::array<Field, 19> fields = {{
        {"TackAttachmentHeight", "Tack Attachment Height: %.2f%s\r\n", &M::m_tackAttachmentHeight},
        {"TackAttachmentSetback", "Tack Attachment Setback: %.2f%s\r\n", &M::m_tackAttachmentSetback},
        {"GateHeight", "Gate Height: %.2f%s\r\n", &M::m_gateHeight},
        {"GateLength", "Gate Length: %.2f%s\r\n", &M::m_gateLength},
        {"SlideStop", "Slide Stop: %.2f%s\r\n", &M::m_slideStop},
        {"CunninghamHeight", "Cunningham Height: %.2f%s\r\n", &M::m_cunninghamHeight},
        {"ReefHookHeight", "Reef Hook Height: %.2f%s\r\n", &M::m_reefHookHeight},
        {"ReefHookSetback", "Reef Hook Setback: %.2f%s\r\n", &M::m_reefHookSetback},
        {"ReefHeight1", "Reef Height 1: %.2f%s\r\n", &M::m_reefHeight1},
        {"ReefHeight2", "Reef Height 2: %.2f%s\r\n", &M::m_reefHeight2},
        {"ReefHeight3", "Reef Height 3: %.2f%s\r\n", &M::m_reefHeight3},
        {"ReefHeight4", "Reef Height 4: %.2f%s\r\n", &M::m_reefHeight4},
        {"ReefFoot1", "Reef Foot 1: %.2f%s\r\n", &M::m_reefFoot1},
        {"ReefFoot2", "Reef Foot 2: %.2f%s\r\n", &M::m_reefFoot2},
        {"ReefFoot3", "Reef Foot 3: %.2f%s\r\n", &M::m_reefFoot3},
        {"ReefFoot4", "Reef Foot 4: %.2f%s\r\n", &M::m_reefFoot4},
        {"ClewCarWidth", "Clew Car Width: %.2f%s\r\n", &M::m_clewCarWidth},
        {"ClewCarDepth", "Clew Car Depth: %.2f%s\r\n", &M::m_clewCarDepth},
        {"BoltRopeDiameter", "Bolt Rope Diameter: %.2f%s \r\n", &M::m_boltRopeDiameter},
    }};
    return fields;
}

void MainsailRigMeasurements::Copy(const MainsailRigMeasurements& other)
{
    SailRigMeasurements::Copy(other);
    // Covers the int lengths alone; a member of another type needs its own line below.
    measurementtext::CopyLengths(Fields(), *this, other);
    m_hasCunningham = other.m_hasCunningham;
    m_slidesInfo = other.m_slidesInfo;
    m_luffAttachType = other.m_luffAttachType;
}

void MainsailRigMeasurements::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(MainsailRigMeasurements));
    const std::span<const Field> fields = Fields();
    if (ar.IsStoring()) {
        ar << m_sailName << m_sailNotes;
        for (size_t i = 0; i < fields.size(); ++i) {
            // Tested before the length is written: entries 0 to 5 go first, ending with
            // CunninghamHeight, then the switch, then entry 6, ReefHookHeight. The loading loop
            // makes the same test, and the two must stay in step.
            if (i == kLengthsBeforeSwitch)
                ar << m_hasCunningham;
            ar << this->*fields[i].member;
        }
        ar << m_slidesInfo << m_luffAttachType;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_sailName;
    // A schema 1 record goes straight from the name to the first length, so reading notes there
    // would shift every later field. The member then keeps the value it had before loading.
    if (schema >= 2)
        ar >> m_sailNotes;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i == kLengthsBeforeSwitch)
            ar >> m_hasCunningham;
        ar >> this->*fields[i].member;
    }
    ar >> m_slidesInfo >> m_luffAttachType;
}

CString MainsailRigMeasurements::ToString() const
{
    // The report's order, by form key; the cunningham line needs the switch.
    static const std::string_view kOrder[] = {
        "BoltRopeDiameter", "ClewCarWidth", "ClewCarDepth", "CunninghamHeight", "TackAttachmentHeight",
        "TackAttachmentSetback", "GateHeight", "GateLength", "SlideStop", "ReefHookSetback", "ReefHookHeight",
        "ReefHeight1", "ReefHeight2", "ReefHeight3", "ReefHeight4", "ReefFoot1", "ReefFoot2", "ReefFoot3",
        "ReefFoot4"};
    CString text = NameAndNotes("Main Sail Name: ") + AttachmentLines(m_slidesInfo, m_luffAttachType);
    for (std::string_view key : kOrder) {
        if (!m_hasCunningham && key == "CunninghamHeight")
            continue;
        // An entry missing from kOrder never reaches the report, and a key without an entry prints
        // nothing, so a new length has to be added in both places.
        for (const Field& f : Fields())
            if (key == f.key)
                text += measurementtext::LengthLine(f.line, this->*f.member);
    }
    return text;
}

void MainsailRigMeasurements::SetXMLValue(const CString& key, const CString& value)
{
    // True means the key named a length and was dealt with, so the tests below see other keys
    // only.
    if (measurementtext::SetLength(Fields(), *this, key, value))
        return;
    if (key == "HasCunningham")
        m_hasCunningham = value == "true";
    else if (key == "SlidesInfo")
        m_slidesInfo = value;
    else if (key == "LuffAttachType")
        m_luffAttachType = value;
    else
        SailRigMeasurements::SetXMLValue(key, value);
}
