// The mainsail's fitting measurements: tack fitting, gate, slide stop, cunningham,
// reef hooks and reef points, clew car, bolt rope, slides and luff attachment, all
// lengths in model units.
#pragma once

#include "rig/SailRigMeasurements.h"

#include <span>

class MainsailRigMeasurements : public SailRigMeasurements {
    DECLARE_SERIAL(MainsailRigMeasurements)

public:
    MainsailRigMeasurements() = default;
    MainsailRigMeasurements(const MainsailRigMeasurements& other) : SailRigMeasurements() { Copy(other); }
    MainsailRigMeasurements& operator=(const MainsailRigMeasurements& other)
    {
        Copy(other);
        return *this;
    }
    ~MainsailRigMeasurements() override = default;

    // Every field, the name and notes included.
    void Copy(const MainsailRigMeasurements& other);

    // Schema 2: its class record, name, notes (from schema 2), the six fitting
    // lengths, the cunningham switch, the reef, clew car and bolt rope lengths,
    // slides and luff attachment.
    void Serialize(CArchive& ar) override;
    // "Main Sail Name: ", notes, slides and luff attachment, then the lengths; the
    // cunningham line only with a cunningham.
    CString ToString() const;
    // The length keys take metres, "HasCunningham" is on only for "true", the text
    // keys store the value; other keys go to the name and notes.
    void SetXMLValue(const CString& key, const CString& value);

    int GetTackAttachmentHeight() const { return m_tackAttachmentHeight; }
    void SetTackAttachmentHeight(int v) { m_tackAttachmentHeight = v; }
    int GetTackAttachmentSetback() const { return m_tackAttachmentSetback; }
    void SetTackAttachmentSetback(int v) { m_tackAttachmentSetback = v; }
    int GetGateHeight() const { return m_gateHeight; }
    void SetGateHeight(int v) { m_gateHeight = v; }
    int GetGateLength() const { return m_gateLength; }
    void SetGateLength(int v) { m_gateLength = v; }
    int GetSlideStop() const { return m_slideStop; }
    void SetSlideStop(int v) { m_slideStop = v; }
    int GetCunninghamHeight() const { return m_cunninghamHeight; }
    void SetCunninghamHeight(int v) { m_cunninghamHeight = v; }
    int GetReefHookHeight() const { return m_reefHookHeight; }
    void SetReefHookHeight(int v) { m_reefHookHeight = v; }
    int GetReefHookSetback() const { return m_reefHookSetback; }
    void SetReefHookSetback(int v) { m_reefHookSetback = v; }
    int GetReefHeight1() const { return m_reefHeight1; }
    void SetReefHeight1(int v) { m_reefHeight1 = v; }
    int GetReefHeight2() const { return m_reefHeight2; }
    void SetReefHeight2(int v) { m_reefHeight2 = v; }
    int GetReefHeight3() const { return m_reefHeight3; }
    void SetReefHeight3(int v) { m_reefHeight3 = v; }
    int GetReefHeight4() const { return m_reefHeight4; }
    void SetReefHeight4(int v) { m_reefHeight4 = v; }
    int GetReefFoot1() const { return m_reefFoot1; }
    void SetReefFoot1(int v) { m_reefFoot1 = v; }
    int GetReefFoot2() const { return m_reefFoot2; }
    void SetReefFoot2(int v) { m_reefFoot2 = v; }
    int GetReefFoot3() const { return m_reefFoot3; }
    void SetReefFoot3(int v) { m_reefFoot3 = v; }
    int GetReefFoot4() const { return m_reefFoot4; }
    void SetReefFoot4(int v) { m_reefFoot4 = v; }
    int GetClewCarWidth() const { return m_clewCarWidth; }
    void SetClewCarWidth(int v) { m_clewCarWidth = v; }
    int GetClewCarDepth() const { return m_clewCarDepth; }
    void SetClewCarDepth(int v) { m_clewCarDepth = v; }
    int GetBoltRopeDiameter() const { return m_boltRopeDiameter; }
    void SetBoltRopeDiameter(int v) { m_boltRopeDiameter = v; }
    bool GetHasCunningham() const { return m_hasCunningham; }
    void SetHasCunningham(bool v) { m_hasCunningham = v; }
    const CString& GetSlidesInfo() const { return m_slidesInfo; }
    void SetSlidesInfo(const CString& v) { m_slidesInfo = v; }
    const CString& GetLuffAttachType() const { return m_luffAttachType; }
    void SetLuffAttachType(const CString& v) { m_luffAttachType = v; }

private:
    // One length field: its form key, report line and member, in stored order.
    struct Field;
    static std::span<const Field> Fields();

    int m_tackAttachmentHeight = 0;
    int m_tackAttachmentSetback = 0;
    int m_gateHeight = 0;
    int m_gateLength = 0;
    int m_slideStop = 0;
    int m_cunninghamHeight = 0;
    int m_reefHookHeight = 0;
    int m_reefHookSetback = 0;
    int m_reefHeight1 = 0;
    int m_reefHeight2 = 0;
    int m_reefHeight3 = 0;
    int m_reefHeight4 = 0;
    int m_reefFoot1 = 0;
    int m_reefFoot2 = 0;
    int m_reefFoot3 = 0;
    int m_reefFoot4 = 0;
    int m_clewCarWidth = 0;
    int m_clewCarDepth = 0;
    int m_boltRopeDiameter = 0;
    bool m_hasCunningham = false;
    CString m_slidesInfo;
    CString m_luffAttachType;
};
