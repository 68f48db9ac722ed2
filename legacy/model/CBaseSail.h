// The part of a legacy sail the design file stores first: the design's identity, its
// status flags, the rig and sizes, the shape, the panel layout and the details, read
// and written as one record chosen by the sail type (0 headsail, 1 mainsail).
#pragma once

#include "legacy/model/CDetails.h"
#include "legacy/model/CRSSize.h"
#include "platform/CString.h"

#include <memory>

class CShape;
class CPanels;

class CIdent : public CObject {
    DECLARE_SERIAL(CIdent)

public:
    // A new design: "Boat Name", "Design", today's date ("MM/DD/YY"), no fourth text.
    CIdent();

    // Writing always: date, boat name, design name, fourth text. Reading the current
    // format the same; the older one three fixed fields of 8, 39 and 39 bytes (date,
    // boat, design), each ending at its first zero byte, without trailing blanks.
    void Serialize(CArchive& ar) override;

    CString boatName;
    CString date;
    CString designName;
    CString fourthText;
    int newFormat = 1;
};

class CSailStatus {
public:
    static constexpr int kFlags = 16;

    CSailStatus();
    virtual ~CSailStatus() = default;

    // Flags 0..7, 9..12, 14 and 15; 8, 13 and any other number are left alone.
    void Set(int number, int value);
    int Get(int number) const { return number >= 0 && number < kFlags ? flags[number] : 0; }

    int flags[kFlags] = {};
};

class CBrel6BasicSail : public CObject {
    DECLARE_SERIAL(CBrel6BasicSail)

public:
    // The identity, the stored value as a WORD and a spare WORD (0, skipped).
    void Serialize(CArchive& ar) override;
    virtual void UpdateStatus() {}
    void SetStatus(int number, int value);

    CIdent ident;
    CSailStatus status;
    int storedValue = 0;
};

class CBaseSail : public CBrel6BasicSail {
    DECLARE_SERIAL(CBaseSail)

public:
    CBaseSail();
    CBaseSail(const CBaseSail&) = delete;
    CBaseSail& operator=(const CBaseSail&) = delete;
    ~CBaseSail() override;

    // Flags 2 and 6 to 13 from the sizes, the shape and the details in use.
    void UpdateStatus() override;
    // The identity and WORDs, the rig and sizes, the shape (scaled by the design luff
    // length when read), the panel layout, and for headsails and mainsails the details,
    // whose damage ends the record quietly with what was read. The shape is written in
    // its stored form: as it was read while it is unchanged, else unscaled by the design
    // luff length, so that saving a design never scales its shape a second time.
    virtual void SerializeWithKind(CArchive& ar, int sailType);

    // 1 main, 0 genoa, 3 asymmetric, 2 spinnaker (tested in that order), 4 otherwise.
    int GetSailType() const;
    // Into the identity, sizes, panel layout, details and shape.
    void SetNewFormat(int flag);
    void SyncRigging(int fill);

    CRSSize sizes;
    std::unique_ptr<CShape> shape;
    std::unique_ptr<CPanels> panels;
    CDetails details;

private:
    void storeShape(CArchive& ar, int sailType);
    void loadShape(CArchive& ar, int sailType);

    // The shape as read and as scaled after reading (null until a read).
    std::unique_ptr<CShape> m_shapeAsRead;
    std::unique_ptr<CShape> m_shapeAsScaled;
};
