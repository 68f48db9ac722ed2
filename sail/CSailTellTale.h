// A row of tell-tales across a sail: its height on the luff, the distance to the first
// streamer, their spacing, number and length, each held absolute and relative. Its
// points on the sail come with the sail's details.
#pragma once

#include "platform/Object.h"

class CSailTellTale : public CObject {
    DECLARE_SERIAL(CSailTellTale)
public:
    CSailTellTale() = default;
    CSailTellTale(double position, int distance, int spacing, int number)
        : m_positionRel(position), m_distance(distance), m_spacing(spacing), m_number(number)
    {
    }

    // Schema 3, read back to schema 1 (absolute distance and spacing only; the
    // relative values are derived at first use).
    void Serialize(CArchive& ar) override;

    int GetNumber() const { return m_number; }
    void SetNumber(int n) { m_number = n; }
    bool GetAbsRel() const { return m_absRel; }
    void SetAbsRel(bool absolute) { m_absRel = absolute; }
    // The absolute forms are model units; the relative ones percent.
    double GetPosition(bool absolute) const { return absolute ? m_positionAbs : m_positionRel; }
    void SetPosition(bool absolute, double v) { (absolute ? m_positionAbs : m_positionRel) = v; }
    double GetDistance(bool absolute) const { return absolute ? m_distance : m_distanceRel; }
    void SetDistance(bool absolute, double v)
    {
        if (absolute)
            m_distance = static_cast<int>(v);
        else
            m_distanceRel = v;
    }
    double GetSpacing(bool absolute) const { return absolute ? m_spacing : m_spacingRel; }
    void SetSpacing(bool absolute, double v)
    {
        if (absolute)
            m_spacing = static_cast<int>(v);
        else
            m_spacingRel = v;
    }
    int GetLength(bool absolute) const { return absolute ? m_length : static_cast<int>(m_lengthRel); }
    void SetLength(bool absolute, double v)
    {
        if (absolute)
            m_length = static_cast<int>(v);
        else
            m_lengthRel = v;
    }
    // Read from the first schema and not yet converted.
    bool IsOldLayout() const { return m_oldLayout; }

private:
    double m_positionRel = 0.0;
    int m_distance = 0;
    int m_spacing = 0;
    int m_number = 0;
    int m_length = 0;
    double m_positionAbs = 0.0;
    double m_distanceRel = 0.0;
    double m_spacingRel = 0.0;
    double m_lengthRel = 0.0;
    bool m_absRel = false;
    bool m_oldLayout = false;
};
