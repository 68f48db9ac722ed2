// Where a headsail's tack sits on one forestay: the tack pin height measured on the
// boat, with the mast and stay it belongs to (both counted from 0).
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class CArchive;

class HeadsailStayMeasurements : public CObject {
    DECLARE_SERIAL(HeadsailStayMeasurements)

public:
    HeadsailStayMeasurements() = default;
    HeadsailStayMeasurements(const HeadsailStayMeasurements& other) : CObject() { Copy(other); }
    HeadsailStayMeasurements& operator=(const HeadsailStayMeasurements& other)
    {
        Copy(other);
        return *this;
    }
    ~HeadsailStayMeasurements() override = default;

    void Copy(const HeadsailStayMeasurements& other);

    // Schema 1: its class record, TackPinHeight (double), MastIndex, StayIndex (int32).
    void Serialize(CArchive& ar) override;
    // "Mast %d Stay %d: Tack Pin Height: %.2f%s \r\n", mast and stay counted from 1.
    CString ToString() const;
    // "TackPinHeight" takes metres; "MastIndex" and "StayIndex" take the value's
    // leading number, held to the int range and truncated; other keys are ignored.
    void SetXMLValue(const CString& key, const CString& value);

    // Model units, whole when set from the form.
    double GetTackPinHeight() const { return m_tackPinHeight; }
    void SetTackPinHeight(double v) { m_tackPinHeight = v; }
    int GetMastIndex() const { return m_mastIndex; }
    void SetMastIndex(int v) { m_mastIndex = v; }
    int GetStayIndex() const { return m_stayIndex; }
    void SetStayIndex(int v) { m_stayIndex = v; }

private:
    double m_tackPinHeight = 0.0;
    int m_mastIndex = 0;
    int m_stayIndex = 0;
};
