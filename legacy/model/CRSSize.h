// The dimensions of a legacy sail and its rig: the rig values (CRig on CMainRig), the
// design and measured sizes (CSailSize) and the rigging (CRigging), with their
// records by sail type (0 headsail, 1 main, 2 spinnaker, 3 asymmetric) and format.
#pragma once

#include "legacy/curves/CBezSect.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/model/CRigging.h"

#include <memory>

class CMainRig : public CObject {
    DECLARE_SERIAL(CMainRig)

public:
    // Mast rake, rake angle, sheeting angle: the reverse of the member order.
    void Serialize(CArchive& ar) override;

    double sheetingAngle = legacyunits::kNotSet; // degrees
    double rakeAngle = legacyunits::kNotSet; // radians
    double mastRake = legacyunits::kNotSet; // inches
};

class CRig : public CMainRig {
    DECLARE_SERIAL(CRig)

public:
    // For a headsail (0) or an asymmetric (3) the three values below, then for every
    // type the main rig's record.
    virtual void SerializeWithKind(CArchive& ar, int sailType);

    // Headsail: foretriangle values 4, 5 and 6; main: mast length, boom length, mast
    // rake; spinnaker and others 0.
    double forestayHeight = legacyunits::kNotSet;
    double secondValue = legacyunits::kNotSet;
    double forestayBase = legacyunits::kNotSet;
};

class CSailSize : public CObject {
    DECLARE_SERIAL(CSailSize)

public:
    static constexpr int kLeechOffsets = 6;

    CSailSize() = default;
    CSailSize(const CSailSize& other) : CObject() { Copy(other); }
    CSailSize& operator=(const CSailSize& other)
    {
        Copy(other);
        return *this;
    }

    // The sizes of sail type k in the order of the stored record; the fields a type
    // lacks read as 0 (LP ratio, foot round depth) where the record says so. The
    // section curve (spinnakers, new format) is its seven control points, after a
    // WORD that is 1 for a CABez for an asymmetric; a spinnaker without a curve writes
    // zeros there so that its record reads back.
    virtual void SerializeWithKind(CArchive& ar, int sailType);

    // The asymmetric clew height for type 3, the clew height otherwise.
    double& ClewHeightRef(int sailType) { return sailType == 3 ? asymClewHeight : clewHeight; }
    bool IsComplete(int sailType);
    // Clew height and foot length from the section curve; whether leech, foot and
    // clew are set.
    bool UpdateFromCurve(int sailType);
    // Every value and a copy of the section curve.
    void Copy(const CSailSize& other);

    double leechLength = legacyunits::kNotSet;
    double footLength = legacyunits::kNotSet;
    double clewHeight = 0.0;
    std::unique_ptr<CBezSect> sectionCurve; // spinnakers only
    int newFormat = 1;
    double footRoundPosition = 0.5; // fraction of the foot
    double asymClewHeight = 0.5;
    double leechRoundPosition = legacyunits::kNotSet; // percent along the leech chord
    double leechRoundDepth = legacyunits::kNotSet;
    double lpRatio = legacyunits::kNotSet; // LP over the forestay base
    double footRoundDepth = 0.0;
    double luffLength = 360.0;
    double headWidth = legacyunits::kNotSet;
    int leechOffsetsGiven = 0;
    double leechOffsets[kLeechOffsets] = {legacyunits::kNotSet, legacyunits::kNotSet, legacyunits::kNotSet,
                                          legacyunits::kNotSet, legacyunits::kNotSet, legacyunits::kNotSet};
};

class CRSSize : public CObject {
    DECLARE_SERIAL(CRSSize)

public:
    // Writing first refreshes the rig from the rigging; then the rig's record (types
    // below 2, and the asymmetric in the new format), the design sizes, and in the
    // new format for types below 2 the clew mode as a WORD.
    virtual void SerializeWithKind(CArchive& ar, int sailType);

    void SetNewFormat(int flag)
    {
        newFormat = flag;
        design.newFormat = flag;
    }
    // Whether the clew is placed by height, deciding an undecided mode.
    int IsClewByHeight(int flag);
    void DecideClewMode(int isMainsail);
    void CopyRiggingToRig(int sailType);
    // fill set: empty rigging values from the rig and sizes; clear: the rig and sizes
    // into the rigging.
    void SyncRigging(int fill, int sailType);

    CRig rig;
    CSailSize design; // stored
    CSailSize measured; // measured on the computed sail; not stored
    CRigging rigging; // stored in the rig file only
    int newFormat = 1;
    int clewMode = 2; // 1 by height, 0 by leech length, 2 undecided
};
