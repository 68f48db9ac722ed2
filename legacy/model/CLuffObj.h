// The luff records of legacy shapes: the luff offsets at the six stations, the
// genoa's forestay sag (CSag) and the mainsail's mast bend with its points (CBend).
#pragma once

#include "legacy/curves/LegacyUnits.h"
#include "platform/ObArray.h"

class CLuffObj : public CObject {
    DECLARE_SERIAL(CLuffObj)

public:
    static constexpr int kOffsets = 6;

    // kind as a WORD (read back zero-extended), then the six offsets.
    void Serialize(CArchive& ar) override;
    virtual int IsValid(int full) const;
    bool IsEqual(const CLuffObj& other) const;
    bool IsZero() const;
    // The kind and the offsets.
    void CopyLuff(const CLuffObj& other);

    int kind = 0;
    double offsets[kOffsets] = {};
    int newFormat = 0; // not stored
};

class CSag : public CLuffObj {
    DECLARE_SERIAL(CSag)

public:
    // The five values, then the luff record.
    void Serialize(CArchive& ar) override;
    // Values 1 to 3 set; with full also 4 and 5.
    int IsValid(int full) const override;
    // The five values, the kind and the offsets.
    void Copy(const CSag& other);
    bool IsEqualSag(const CSag& other) const;

    double sagValue1 = legacyunits::kNotSet;
    double sagValue2 = legacyunits::kNotSet;
    double sagValue3 = legacyunits::kNotSet; // a length
    double sagValue4 = legacyunits::kNotSet; // input of the forestay sag formula
    double sagValue5 = legacyunits::kNotSet; // a length, input of the formula
};

// One point of a mast bend.
class CHtP : public CObject {
    DECLARE_SERIAL(CHtP)

public:
    CHtP() = default;
    CHtP(double o1, double o2, double h) : offset1(o1), offset2(o2), height(h) {}
    // Three doubles in field order.
    void Serialize(CArchive& ar) override;

    double offset1 = 0; // a length
    double offset2 = 0; // a length
    double height = 0; // fraction
};

class CBend : public CLuffObj {
    DECLARE_SERIAL(CBend)

public:
    CBend() = default;
    CBend(const CBend&) = delete;
    CBend& operator=(const CBend&) = delete;
    ~CBend() override;

    // Written, and read in the new format: value 1, the points as the framework's
    // object array of CHtP, values 3, 4, 2, the luff record, then in the new format
    // the second luff's record, after which both kinds are 1. Older files hold value
    // 1, five offsets that become points at quarter heights, five dropped values,
    // value 3 and a dropped one (value 2 becomes 1, value 4 0), then the luff record.
    // A stored point that is not a CHtP, or one stored twice, is damage.
    void Serialize(CArchive& ar) override;
    int IsValid(int) const override { return 1; }
    void Copy(const CBend& other);
    bool IsEqualBend(const CBend& other) const;
    // Scales (or divides) the points' two offsets.
    void ScalePoints(double factor, bool divide);

    // The values of point i, 0 for an empty slot; an index outside the points raises
    // CInvalidArgException.
    double GetPointOffset1(int i) const;
    double GetPointOffset2(int i) const;
    double GetPointHeight(int i) const;
    int GetPointCount() const { return points.GetSize(); }
    CHtP* GetPoint(int i) const { return static_cast<CHtP*>(points.GetAt(i)); }
    // Takes point (may be null) into the bend's ownership.
    void AddPoint(CHtP* point) { points.Add(point); }
    void DeletePoints();

    double bendValue1 = 0;
    double bendValue2 = 0;
    double spare = 0; // copied, neither stored nor compared
    double bendValue3 = 0;
    double bendValue4 = 0;
    CLuffObj secondLuff;

private:
    void ReadPoints(CArchive& ar);
    void ReadOlderLayout(CArchive& ar);

    CObArray points; // of CHtP, owned
};
