// A headsail's fitting measurements: its tack pin on each forestay, the feeders, foil
// setback, tack attachment, bolt rope, slides and luff attachment, lengths in model
// units.
#pragma once

#include "rig/HeadsailStayMeasurements.h"
#include "rig/SailRigMeasurements.h"

#include <span>
#include <vector>

class HeadsailRigMeasurements : public SailRigMeasurements {
    DECLARE_SERIAL(HeadsailRigMeasurements)

public:
    HeadsailRigMeasurements() = default;
    HeadsailRigMeasurements(const HeadsailRigMeasurements& other) : SailRigMeasurements() { Copy(other); }
    HeadsailRigMeasurements& operator=(const HeadsailRigMeasurements& other)
    {
        Copy(other);
        return *this;
    }
    ~HeadsailRigMeasurements() override = default;

    // Every field, the stays, name and notes included.
    void Copy(const HeadsailRigMeasurements& other);

    // Schema 3: its class record, the stay count and each stay's own record, the four
    // feeder and setback lengths (doubles), name, notes (from schema 2), bolt rope,
    // slides and luff attachment (from schema 3). Loaded stays are appended to the
    // list once every one of them has been read; a count that cannot fit in what the
    // archive still holds raises an archive error before anything is made.
    void Serialize(CArchive& ar) override;
    // "Head Sail Name: ", notes, slides and luff attachment, the lengths, then one
    // line per stay.
    CString ToString() const;
    // The length keys take metres (the double fields receive whole model units), the
    // text keys store the value; other keys go to the name and notes.
    void SetXMLValue(const CString& key, const CString& value);

    std::vector<HeadsailStayMeasurements> GetStayMeasurements() const { return m_stays; }
    void AddStayMeasurement(const HeadsailStayMeasurements& stay) { m_stays.push_back(stay); }
    double GetPreFeederHeight() const { return m_preFeederHeight; }
    void SetPreFeederHeight(double v) { m_preFeederHeight = v; }
    double GetFeederHeight() const { return m_feederHeight; }
    void SetFeederHeight(double v) { m_feederHeight = v; }
    double GetFoilSetBack() const { return m_foilSetBack; }
    void SetFoilSetBack(double v) { m_foilSetBack = v; }
    double GetTackAttachSetback() const { return m_tackAttachSetback; }
    void SetTackAttachSetback(double v) { m_tackAttachSetback = v; }
    int GetBoltRopeDiameter() const { return m_boltRopeDiameter; }
    void SetBoltRopeDiameter(int v) { m_boltRopeDiameter = v; }
    const CString& GetSlidesInfo() const { return m_slidesInfo; }
    void SetSlidesInfo(const CString& v) { m_slidesInfo = v; }
    const CString& GetLuffAttachType() const { return m_luffAttachType; }
    void SetLuffAttachType(const CString& v) { m_luffAttachType = v; }

private:
    // One double length: its form key, report line and member, in stored order.
    struct Field;
    static std::span<const Field> Fields();

    std::vector<HeadsailStayMeasurements> m_stays;
    double m_preFeederHeight = 0.0;
    double m_feederHeight = 0.0;
    double m_foilSetBack = 0.0;
    double m_tackAttachSetback = 0.0;
    int m_boltRopeDiameter = 0;
    CString m_slidesInfo;
    CString m_luffAttachType;
};
