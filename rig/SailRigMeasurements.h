// A sail's fitting measurements taken on the boat, as a sailmaker records them per
// sail: this base holds the sail's name and free notes; the mainsail, headsail and
// spinnaker records add their figures. Filled from the key/value pairs of an XML
// measurement form, stored in archives and turned into a readable report.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class CArchive;

class SailRigMeasurements : public CObject {
    DECLARE_SERIAL(SailRigMeasurements)

public:
    SailRigMeasurements() = default;
    SailRigMeasurements(const SailRigMeasurements& other) : CObject() { Copy(other); }
    SailRigMeasurements& operator=(const SailRigMeasurements& other)
    {
        Copy(other);
        return *this;
    }
    ~SailRigMeasurements() override = default;

    void Copy(const SailRigMeasurements& other);

    // Schema 1: its class record, the name, the notes.
    void Serialize(CArchive& ar) override;
    // "Sail Name: ", the name and the notes, lines ended "\r\n".
    CString ToString() const;
    // "SailName" sets the name, "SailNotes" the notes with each "\n" made "\r\n"; keys
    // are compared exactly and any other key is ignored.
    void SetXMLValue(const CString& key, const CString& value);

    const CString& GetSailName() const { return m_sailName; }
    void SetSailName(const CString& v) { m_sailName = v; }
    const CString& GetSailNotes() const { return m_sailNotes; }
    void SetSailNotes(const CString& v) { m_sailNotes = v; }

protected:
    // The name and the notes, stored or loaded, after a class record.
    void SerializeNameAndNotes(CArchive& ar);
    // The report's opening: label + name, then the notes, each block closed by an
    // empty line.
    CString NameAndNotes(const char* nameLabel) const;
    // The sail's slides and luff attachment lines.
    static CString AttachmentLines(const CString& slides, const CString& luff);

    CString m_sailName;
    CString m_sailNotes;
};
