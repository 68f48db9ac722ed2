// One design station of a legacy shape: camber, draft, entry, exit and twist at a
// height fraction of the luff, with the tangent factors of its Bezier section.
#pragma once

#include "legacy/curves/LegacyUnits.h"
#include "platform/Object.h"

class CArchive;

class CSection2 : public CObject {
    DECLARE_SERIAL(CSection2)

public:
    // Three doubles in field order.
    void Serialize(CArchive& ar) override;
    bool IsEqual(const CSection2& other) const;

    double entryTangent = legacyunits::kNotSet;
    double exitTangent = legacyunits::kNotSet;
    double topTangent = legacyunits::kNotSet; // half-width of the top handles over the draft
};

class CSection : public CObject {
    DECLARE_SERIAL(CSection)

public:
    CSection() = default;
    CSection(const CSection&) = default;
    CSection& operator=(const CSection&) = default;

    // The station record of sail kind k (0 genoa, 1 main, 2 spinnaker, 3 asymmetric)
    // and new-format flag f: height, camber, draft, twist, entry, exit (not for a
    // spinnaker), six marker doubles (the first the asymmetric extra in the new
    // format), then the tangents. Reading: the older asymmetric record permutes
    // draft, entry, exit and twist; tangents are read for k >= 2 in the new format or
    // when the last marker is exactly 1.0, else derived when still unset. Nothing
    // changes until the station is read whole.
    virtual void SerializeWithKind(CArchive& ar, int kind, int newFormat);

    // The seven doubles and the tangents.
    void CopyValues(const CSection& other);
    bool IsEqualValues(const CSection& other) const;

    double height = 0; // fraction of the luff, foot 0 to head 1
    double camber = 0; // depth over chord
    double draft = 0; // position of the depth, fraction of the chord
    double entry = 0; // degrees added to the arc's entry angle
    double exit = 0; // degrees added to the arc's exit angle
    double twist = 0; // degrees
    double extra = 0; // kept for asymmetric spinnakers only
    CSection2 tangents;

private:
    // Tangents for a station stored without them.
    void DeriveTangents();
};
