// A window of a sail, placed by one reference point: a height on the luff and an
// offset from the luff along the cross cut there, with the label written beside it in
// the panels. Its point on the sail comes with the sail's details.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class CSailWindow : public CObject {
    DECLARE_SERIAL(CSailWindow)
public:
    CSailWindow() = default;
    // The values go to the absolute fields (truncated) or the relative ones.
    CSailWindow(bool absolute, double luffPosition, double luffOffset, const CString& character);

    // Schema 3, read back to schema 1; before schema 3 the missing forms are derived
    // at first use.
    void Serialize(CArchive& ar) override;

    bool GetAbsRel() const { return m_absRel; }
    void SetAbsRel(bool absolute) { m_absRel = absolute; }
    CString GetCharacter() const { return m_character; }
    void SetCharacter(CString character) { m_character = character; }
    double GetLuffPosition(bool absolute) const { return absolute ? m_luffPosAbs : m_luffPosRel; }
    double GetLuffOffset(bool absolute) const { return absolute ? m_luffOffsetAbs : m_luffOffsetRel; }
    bool IsOldLayout() const { return m_oldLayout; }

private:
    double m_luffPosRel = 0.0;
    int m_luffOffsetAbs = 0;
    int m_luffPosAbs = 0;
    double m_luffOffsetRel = 0.0;
    bool m_absRel = false;
    CString m_character;
    bool m_oldLayout = true;
};
