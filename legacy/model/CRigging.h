// The rig's dimensions as the older design program keeps them: keyword text lines in
// the companion ".rig" file ("mast", "foretriangle", "spreader", ...), read and
// written through the archive's file, and the mast geometry computed from them.
#pragma once

#include "legacy/curves/Splines3d.h"
#include "platform/Object.h"

class CString;

class CRigging : public CObject {
    DECLARE_SERIAL(CRigging)

public:
    static constexpr int kSpreaders = 6;

    struct Spreader {
        double height = 0; // in memory a fraction of the rig scale
        double value2 = 0;
        double value3 = 0;
        bool IsZero() const { return height == 0 && value2 == 0 && value3 == 0; }
    };

    CRigging() : mastBend(2) {}
    CRigging(const CRigging& other) : CObject(), mastBend(2) { Copy(other); }
    CRigging& operator=(const CRigging& other)
    {
        Copy(other);
        return *this;
    }

    // Writing: the keyword lines ("%s %6.3f ...", "\n" line ends) straight to the
    // archive's file after a flush, heights in inches. Reading: the text from the
    // archive's position to its end, LF or CR LF; keywords in any case, the last
    // matching keyword of the sixteen winning; missing values keep their old ones.
    // The spreaders of the first copy only are taken (the rig document wrote the text
    // twice, so reading stops at a second "mast" line); they are sorted by height,
    // empty ones last (one read from a line is not empty, whatever its values, and
    // counts among the spreaders written back), the lowest height forced to 0, the
    // others and the jumper heights divided by the rig scale. Damage ends the reading
    // with the values read.
    void Serialize(CArchive& ar) override;

    // The text as Serialize writes it.
    CString FormatText() const;
    // Reads keyword text as Serialize does (after the values it holds).
    void ReadText(const char* text, size_t length);

    // Every value and the mast bend, not the last keyword read.
    void Copy(const CRigging& other);
    int SetSailType(int type)
    {
        sailType = type;
        return type;
    }
    void SetMastLength(double value);
    void SetMastRake(double value);
    double GetRakeAngle() const { return rakeAngle; }
    // The mast's rake angle, top offset and the rig scale (its top height less the
    // raked mast's drop) from the mast and foretriangle values.
    void ComputeMast();

    double mast[5] = {}; // length, boom length, base height, rake, offset
    double foretriangle[6] = {}; // value 4 the forestay height I, values 5 and 6 the base J
    double backstay[3] = {};
    Spreader spreaders[kSpreaders];
    // How many of the spreaders, from the first, the rig has: one read from a line is
    // a spreader whatever its values, and each is written back with its line.
    int spreaderCount = 0;
    double spreaderTop = 1.0;
    double jumper[5] = {}; // values 1, 4 and 5 heights (fractions of the rig scale)
    double trackHeight[2] = {};
    double halfBreadth[2] = {};
    double distance[2] = {};
    double spinnaker[2] = {};

    CStaticSpline3d mastBend; // built by the mainsail computation
    int sailType = 0;
    int lastKeyword = 0;
    double mastRakeAngle = 0; // radians, from the mast geometry
    double rakeAngle = 0; // radians
    double mastTopOffset = 0;
    double mastTopOffset2 = 0; // always 0
    double rigScale = 1.0;
};
