// The panel layout's own small records: CPsa, six values (and two more in the current
// format) that the zone manager carries and the import keeps without reading them, and
// CPsms, the older generation's layout record, read for its style and seam-curve
// settings and never written.
#pragma once

#include "platform/Object.h"

class CPsa : public CObject {
    DECLARE_SERIAL(CPsa)

public:
    // The six values, then with newFormat set the two extra values. Reading the older
    // form takes the second extra value from the third value.
    void Serialize(CArchive& ar) override;

    double values[6] = {};
    double extraValues[2] = {};
    int spare = 1; // never stored
    int newFormat = 1; // the layout's flag; the zone manager's record stores it
};

class CPsms : public CObject {
    DECLARE_SERIAL(CPsms)

public:
    static constexpr int kTables = 4;
    static constexpr int kRows = 6;
    static constexpr int kColumns = 20;

    // kind: 0 headsail, 1 mainsail, 2 spinnaker, 3 asymmetric layout.
    explicit CPsms(int kind = 0);

    // Reading only; the record's fields depend on the kind. Any error while reading
    // is absorbed: the record keeps what was read and the caller's archive goes on.
    void Serialize(CArchive& ar) override;

    double curveDepth = 0;
    double curveOffset = 0;
    double curveDraftPercent = 0;
    double oldValues[7] = {};
    int style = 0; // the layout style index
    int kind = 0; // never stored
    double gate = 0; // a mainsail record holds the gated value
    double gatedValue = 0;
    double pairValues[2] = {};
    double tables[kTables][kRows][kColumns] = {};
};
