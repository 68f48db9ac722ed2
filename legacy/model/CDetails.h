// What a legacy headsail or mainsail carries: up to 12 battens, 3 reefs, 12 windows, 4
// draft stripes and a maker's mark, each list with its count in use. The details are
// the last part of the base sail's record; their layout follows the sail type, the
// new-format flag and the zone format version of the sail's own file.
#pragma once

#include "legacy/curves/LegacyPoints.h"
#include "platform/ObArray.h"

class CBatten : public CObject {
    DECLARE_SERIAL(CBatten)

public:
    // The full-batten value (0.0 unless the full flag is set), leech position, length
    // and angle; reading takes the four values as stored.
    void Serialize(CArchive& ar) override;

    double fullValue = 0; // not 0 only for a full batten
    double leechPosition = 0; // fraction of the leech from the clew
    double length = 0; // inches
    double angle = 0; // radians
    point3d leechEnd; // not stored
    point3d innerEnd; // not stored
    int full = 0; // not stored; set when read
};

class CReef : public CObject {
    DECLARE_SERIAL(CReef)

public:
    // Luff and leech heights, the reef points as a WORD (read zero-extended), the drop.
    void Serialize(CArchive& ar) override;
    void Reset();

    double luffHeight = 0;
    double leechHeight = 0;
    double pointDrop = 0;
    int reefPoints = -1; // -1 for an unused reef
};

class CBrel6SailWindow : public CObject {
    DECLARE_SERIAL(CBrel6SailWindow)

public:
    // Height, then chordwise position.
    void Serialize(CArchive& ar) override;

    double height = 0.0; // fraction of the head height
    double position = -1.0; // fraction of the way from the leech point to the luff point
};

// The maker's mark: a window's place (its run-time class is the window's), with two
// values that are not stored and the number of marks in use.
class CMakerMark : public CBrel6SailWindow {
public:
    double extra[2] = {};
    int inUse = 0; // 0 or 1
};

// A list that owns its entries, made full at construction and never resized.
template <class T>
class COwningList : public CObArray {
public:
    explicit COwningList(int count)
    {
        SetSize(count);
        for (int i = 0; i < count; ++i)
            SetAt(i, new T);
    }
    COwningList(const COwningList&) = delete;
    COwningList& operator=(const COwningList&) = delete;
    ~COwningList() override
    {
        for (int i = 0; i < GetSize(); ++i)
            delete GetAt(i);
        RemoveAll();
    }
    T* Get(int i) const { return static_cast<T*>(GetAt(i)); }
};

class CBattens : public COwningList<CBatten> {
    DECLARE_DYNAMIC(CBattens)

public:
    static constexpr int kCount = 12;
    CBattens() : COwningList(kCount) {}
    // inUse, 0 when outside 0..12.
    int GetInUse() const { return inUse >= 0 && inUse <= kCount ? inUse : 0; }
    // By leech position, highest first (stable).
    void SortByLeechPosition();

    int style = 0; // 3: full battens in an older mainsail file
    int leechSettingA = 0; // a mainsail counts as battened only when this is not 0
    int leechSettingB = 0; // with A, switches the leech's batten segments on
    double leechRatio = -0.0075;
    int inUse = 0;
};

class CReefs : public COwningList<CReef> {
    DECLARE_DYNAMIC(CReefs)

public:
    static constexpr int kCount = 3;
    CReefs() : COwningList(kCount) {}
    int GetInUse() const { return inUse >= 0 && inUse <= kCount ? inUse : 0; }

    int inUse = 0;
};

class CSailWindows : public COwningList<CBrel6SailWindow> {
    DECLARE_DYNAMIC(CSailWindows)

public:
    static constexpr int kCount = 12;
    CSailWindows() : COwningList(kCount) {}
    int GetInUse() const { return inUse >= 0 && inUse <= kCount ? inUse : 0; }

    int inUse = 0;
};

class CDraftStripes : public CObject {
    DECLARE_DYNAMIC(CDraftStripes)

public:
    static constexpr int kCount = 4;
    int GetInUse() const { return inUse >= 0 && inUse <= kCount ? inUse : 0; }

    double heights[kCount] = {}; // fractions of the head height
    int inUse = 0;
};

class CDetails : public CObject {
    DECLARE_SERIAL(CDetails)

public:
    // The details record of sail type k. Writing always has the current layout (the
    // maker's mark only with the new-format flag). Reading follows the flag and
    // fileVersion: older headsails hold 10 battens, older records 4 windows; counts
    // above their range are not stored; the battens are sorted highest first and the
    // reefs beyond the count in use reset.
    virtual void SerializeWithKind(CArchive& ar, int sailType);
    // The five counts in use, each 0 when outside its range.
    int CountDetails() const;
    int GetMarksInUse() const { return makerMark.inUse == 0 || makerMark.inUse == 1 ? makerMark.inUse : 0; }

    CBattens battens;
    CReefs reefs;
    CDraftStripes draftStripes;
    CSailWindows windows;
    CMakerMark makerMark;
    int newFormat = 1;
    // The zone format version of the file being read, set by the base sail from its
    // layout's record before the details are read.
    int fileVersion = 11;
};
