// The seam allowances of one panel or of one seam of a zone's layout: five widths and
// the two tapers that let an allowance change along its seam. Widths are model units
// (1e-5 m); a negative width puts the allowance on the other side of its seam.
#pragma once

#include "platform/Object.h"

// A plain value inside the seam record.
struct CPanelSeamTaper {
    // The allowance at and after the end of the taper.
    int width = 0;
    // From the far end of the whole seam back to the end of the transition.
    int endOffset = 0;
    // 0: the width changes linearly over the whole seam.
    int transitionLength = 0;
    // Where this panel's seam line begins and ends on the whole seam, as fractions.
    double start = 0.0;
    double end = 1.0;

    // The panel kinds apply a taper under exactly this test.
    bool HasTaper() const { return width > 0 && end > start; }
};

class CPanelSeamData : public CObject {
    DECLARE_SERIAL(CPanelSeamData)
public:
    // All widths 0, both tapers at their defaults.
    CPanelSeamData() = default;
    // Top and bottom take cross, both radial widths radial.
    CPanelSeamData(int cross, int radial, int vertical);
    CPanelSeamData(const CPanelSeamData& other) = default;
    CPanelSeamData& operator=(const CPanelSeamData& other) = default;
    void Copy(const CPanelSeamData& other) { *this = other; }

    // Schema 2, read back to schema 1 (which takes the radial end width equal to the
    // radial width). The tapers' start and end are not stored and keep their values
    // on loading; widths are not checked. A record cut short raises the archive's
    // exception and leaves this one as it was.
    void Serialize(CArchive& ar) override;

    // An English seam puts half the allowance on each panel: the four seam widths
    // become the integer part of their half; the radial end width and the tapers stay.
    void ApplyEnglishSeam();
    // Moves the radial and vertical allowances to the other side of their seams; the
    // radial end width stays.
    void ApplyRadialFlip();

    int crossSeamTop = 0;
    int crossSeamBottom = 0;
    int radialSeam = 0;
    int radialSeamEnd = 0;
    int verticalSeam = 0;
    CPanelSeamTaper bottomTaper;
    CPanelSeamTaper topTaper;
};
