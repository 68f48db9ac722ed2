// One panel of the older cross-cut layout of a cutting pattern: a strip of cloth
// between two cross cuts, whose boundary on the sail is recomputed when marked invalid.
#pragma once

class CSailPanel {
public:
    bool IsBoundaryValid() const { return m_boundaryValid; }
    void SetBoundaryValid(bool valid) { m_boundaryValid = valid; }

private:
    bool m_boundaryValid = false;
};
