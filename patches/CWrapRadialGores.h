// The gores of a reef ply that wraps round its reef point: a set above the reef line
// and a set of extra gores below it, each with its own spread of widths. A ply that
// wraps round makes these instead of plain gores; they are stored as plain gores are.
#pragma once

#include "patches/CRadialPatchGores.h"

class CWrapRadialGores : public CRadialPatchGores {
public:
    // Plain gores on the sail and patch, the extra gores spread evenly and not yet
    // marked for new widths.
    CWrapRadialGores(CBasicSail* sail, CSailPatch* parent);
    // The plain gores' inputs and settings and the extra spread; the extra widths are
    // not marked, and the copy is to be bound to its ply before use.
    CWrapRadialGores(const CWrapRadialGores& other);
    CWrapRadialGores& operator=(const CWrapRadialGores& other);
    ~CWrapRadialGores() override;

    // The spread exponent of the extra gores' widths (spelled as the design has it);
    // their widths are solved again.
    void SetExtraSpreadFuction(double spread)
    {
        m_extraSpreadFunction = spread;
        m_extraWidthsDirty = true;
    }
    double GetExtraSpreadFunction() const { return m_extraSpreadFunction; }
    void SetExtraWidthsDirty() { m_extraWidthsDirty = true; }
    bool IsExtraWidthsDirty() const { return m_extraWidthsDirty; }

private:
    double m_extraSpreadFunction = 1.0;
    bool m_extraWidthsDirty = false;
};
