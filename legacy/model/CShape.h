// The shape of a legacy sail: six design stations from the foot to the head, the
// foot blend, and what each sail kind adds (the genoa's forestay sag, the main's mast
// bend, the spinnakers' Bezier sections). It is stored inside the base sail's record,
// its layout chosen by the sail kind and the file's new-format flag.
#pragma once

#include "legacy/curves/CBezSect.h"
#include "legacy/model/CLuffObj.h"
#include "legacy/model/CSection.h"

class CFoot : public CObject {
    DECLARE_SERIAL(CFoot)

public:
    // depth, blendHeight.
    void Serialize(CArchive& ar) override;

    double depth = legacyunits::kNotSet; // the camber the lowest stations blend toward
    double blendHeight = legacyunits::kNotSet; // height fraction of the blend
};

class CShape : public CObject {
    DECLARE_SERIAL(CShape)

public:
    static constexpr int kStations = 6;

    CShape();
    CShape(const CShape&) = delete;
    CShape& operator=(const CShape&) = delete;

    // Stations, their validity, values and tangents, the foot and isValid; not
    // newFormat.
    virtual void CopyFrom(const CShape& other);
    virtual int IsEqual(const CShape& other) const;
    virtual int IsLuffValid(int full) const;
    virtual int HasFoot() const;
    // This shape's values in target (a new shape of this class when null).
    virtual CShape* Clone(CShape* target) const;
    virtual int GetLuffKind() const;
    virtual void Scale(double) {}
    virtual void Unscale(double) {}
    virtual void SetNewFormat(int flag) { newFormat = flag; }
    // The six stations; with isValid 0 (on writing and reading) station heights at or
    // below 0 become k/5 and the validity is recomputed; then for kinds 0 and 1 the
    // foot, whose depth is capped by station 0's camber after every read or write.
    virtual void SerializeWithKind(CArchive& ar, int kind);

    double GetMeanCamber() const;
    double GetFootDepth() const { return foot.depth; }
    double GetFootBlendHeight() const { return foot.blendHeight; }
    // The sag or bend that follows the stations' shape, or null.
    virtual CLuffObj* GetLuffObj() { return nullptr; }

    CSection sections[kStations];
    CFoot foot;
    int isValid = 0;
    int newFormat = 0;

protected:
    bool IsEqualStations(const CShape& other) const;
};

class CGenoaShape : public CShape {
    DECLARE_SERIAL(CGenoaShape)

public:
    int IsLuffValid(int full) const override { return sag.IsValid(full); }
    CShape* Clone(CShape* target) const override;
    int GetLuffKind() const override { return sag.kind; }
    // Values 3 and 5 times x; the offsets too when the third is below 0.1 (tested
    // before scaling).
    void Scale(double x) override;
    // Values 3 and 5 divided by x; the offsets stay.
    void Unscale(double x) override;
    void SetNewFormat(int flag) override;
    // The sag record, then the stations with kind 0 (the kind given is ignored).
    void SerializeWithKind(CArchive& ar, int kind) override;
    CLuffObj* GetLuffObj() override { return &sag; }

    void Copy(const CGenoaShape& other);
    int IsEqualShape(const CGenoaShape& other) const;

    CSag sag;
};

class CMainShape : public CShape {
    DECLARE_SERIAL(CMainShape)

public:
    CShape* Clone(CShape* target) const override;
    // The bend points' offsets times (or divided by) x.
    void Scale(double x) override;
    void Unscale(double x) override;
    void SetNewFormat(int flag) override;
    // The bend record, then the stations with kind 1.
    void SerializeWithKind(CArchive& ar, int kind) override;
    CLuffObj* GetLuffObj() override { return &bend; }

    // The kind of the bend for 0, of its second luff otherwise.
    int GetBendKind(int which) const { return which == 0 ? bend.kind : bend.secondLuff.kind; }
    void Copy(const CMainShape& other);
    // Bend values and luff records, then the stations (not the bend points nor the
    // second luff).
    int IsEqualShape(const CMainShape& other) const;

    CBend bend;
};

class CSpinShape : public CShape {
    DECLARE_SERIAL(CSpinShape)

public:
    CSpinShape() { newFormat = 1; }

    // The tested depth (the maximum section's top when it is valid, else maxDepth) is
    // set.
    int IsLuffValid(int full) const override;
    int HasFoot() const override { return 1; }
    CShape* Clone(CShape* target) const override;
    int GetLuffKind() const override { return 1; }
    // The stations, then the 49 control points of the maximum and station sections;
    // older files hold maxDepth alone instead, which newer ones do not store.
    void SerializeWithKind(CArchive& ar, int kind) override;

    void Copy(const CSpinShape& other);
    int IsEqualShape(const CSpinShape& other) const;

    double maxDepth = legacyunits::kNotSet;
    CBezSect maxSection;
    CBezSect stationSections[kStations];
};

class CASpinShape : public CSpinShape {
    DECLARE_SERIAL(CASpinShape)

public:
    CShape* Clone(CShape* target) const override;
    // The spinnaker record with kind 3, then (new format) the asymmetric curve's seven
    // points and the six asymmetric drafts; an archive that ends among those drafts
    // ends the record quietly. The older format stores nothing more: the asymmetric
    // stations copy the stations and the curve takes its default points.
    void SerializeWithKind(CArchive& ar, int kind) override;

    void CopyAsym(const CASpinShape& other);
    int IsEqualAsym(const CASpinShape& other) const;

    CSection asymSections[kStations];
    CABez asymCurve;

private:
    void SetDefaultCurve();
};

// The genoa computations' profile, evaluated at the height fractions 0.2 .. 0.8.
double ProfilePolynomial(double x);
