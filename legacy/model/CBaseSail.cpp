// The identity, status and base sail records and the status the sail's parts give.
#include "legacy/model/CBaseSail.h"

#include "legacy/model/CPanels.h"
#include "legacy/model/LegacyReading.h"
#include "legacy/model/CShape.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/StrDate.h"

#include <algorithm>

// Reads and writes the first record of a legacy sail and derives status flags from its parts.
// SerializeWithKind fixes the order, and later steps lean on earlier ones: the shape is scaled by
// the luff length read with the sizes, and the details take their version from the panel layout.
// In memory the shape is scaled, while the file holds it unscaled; two copies kept from loading
// tell storeShape whether it has changed. The format flag has to be passed down by SetNewFormat
// before reading, since the identity's layout depends on it.
IMPLEMENT_SERIAL(CIdent, CObject, 1)
IMPLEMENT_SERIAL(CBrel6BasicSail, CObject, 1)
IMPLEMENT_SERIAL(CBaseSail, CBrel6BasicSail, 1)

namespace {

// The older identity's fixed fields, in the order stored.
constexpr int kOlderDateBytes = 8;
constexpr int kOlderNameBytes = 39;
// Types 0 and 1 lie below this and carry details in the record; the others end after the panel
// layout.
constexpr int kFirstSpinnakerType = 2;

// A fixed field's text: up to its first zero byte, without trailing white space.
CString ReadFixedField(CArchive& ar, int size)
{
    // Sized for the longest field, so size may not exceed kOlderNameBytes.
    char field[kOlderNameBytes] = {};
    if (ar.Read(field, static_cast<UINT>(size)) != static_cast<UINT>(size))
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    // A field filled to its last byte has no zero; find then returns field + size and the whole
    // field is taken.
    const char* end = std::find(field, field + size, '\0');
    CString text(field, static_cast<int>(end - field));
    text.TrimRight();
    return text;
}

// What the shape's record is for sail type k.
std::vector<BYTE> ShapeRecord(CShape& shape, int sailType)
{
    // Stores the shape into memory, so that two shapes can be compared by the bytes they would
    // write.
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        shape.SerializeWithKind(ar, sailType);
        // Closing flushes the archive's buffer into the memory file; the bytes taken below would
        // otherwise be incomplete.
        ar.Close();
    }
    return mem.Bytes();
}

} // namespace

CIdent::CIdent() : boatName("Boat Name"), designName("Design")
{
    // Eight characters of date and the closing zero.
    char today[9];
    date = _strdate(today);
}

void CIdent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << date << boatName << designName << fourthText;
        return;
    }
    if (newFormat) {
        ar >> date >> boatName >> designName >> fourthText;
        return;
    }
    // The older layout has no fourth text, so fourthText keeps the value it had.
    date = ReadFixedField(ar, kOlderDateBytes);
    boatName = ReadFixedField(ar, kOlderNameBytes);
    designName = ReadFixedField(ar, kOlderNameBytes);
}

CSailStatus::CSailStatus()
{
    flags[3] = 1;
    flags[14] = 1;
}

void CSailStatus::Set(int number, int value)
{
    // Flags 8 and 13 are the status's own summaries: only UpdateStatus sets them.
    if (number < 0 || number >= kFlags || number == 8 || number == 13)
        return;
    flags[number] = value;
}

void CBrel6BasicSail::Serialize(CArchive& ar)
{
    ident.Serialize(ar);
    if (ar.IsStoring()) {
        // Only the low 16 bits are kept: 65537 is stored as 1, and -1 reads back as 65535.
        ar << static_cast<WORD>(storedValue) << static_cast<WORD>(0);
        return;
    }
    WORD value = 0;
    WORD spare = 0;
    ar >> value >> spare;
    storedValue = value;
}

void CBrel6BasicSail::SetStatus(int number, int value)
{
    // In a CBaseSail the update that follows recomputes flags 2, 6, 7, 9, 10 and 12, so a value
    // set here for one of those doesn't last.
    status.Set(number, value);
    UpdateStatus();
}

// Defined here, where CShape and CPanels are complete types, as the unique_ptr members need.
CBaseSail::CBaseSail() = default;
CBaseSail::~CBaseSail() = default;

int CBaseSail::GetSailType() const
{
    // A null shape fails each cast and gives 4. A cast also accepts derived classes, so a derived
    // shape has to be tested before its base.
    const CShape* s = shape.get();
    if (dynamic_cast<const CMainShape*>(s))
        return 1;
    if (dynamic_cast<const CGenoaShape*>(s))
        return 0;
    if (dynamic_cast<const CASpinShape*>(s))
        return 3;
    if (dynamic_cast<const CSpinShape*>(s))
        return 2;
    return 4;
}

void CBaseSail::SetNewFormat(int flag)
{
    ident.newFormat = flag;
    sizes.SetNewFormat(flag);
    if (panels)
        panels->SetNewFormat(flag);
    details.newFormat = flag;
    if (shape)
        shape->SetNewFormat(flag);
}

void CBaseSail::SyncRigging(int fill) { sizes.SyncRigging(fill, GetSailType()); }

void CBaseSail::UpdateStatus()
{
    const int rigChecked = 1;
    const int sizesComplete = sizes.design.IsComplete(GetSailType()) ? 1 : 0;
    const int hasFoot = shape && shape->HasFoot() ? 1 : 0;
    const int luffValid = shape && shape->IsLuffValid(0) ? 1 : 0;
    const int stationsValid = shape && shape->isValid ? 1 : 0;
    int* flags = status.flags;
    flags[8] = sizesComplete;
    flags[13] = rigChecked && sizesComplete && hasFoot && luffValid && stationsValid ? 1 : 0;
    flags[6] = rigChecked;
    flags[7] = luffValid;
    // stationsValid is 1 only when there is a shape, so it must stay first to guard the
    // dereference.
    const int designable = stationsValid && shape->IsLuffValid(1) && hasFoot ? 1 : 0;
    flags[9] = designable;
    flags[10] = stationsValid;
    // Once non-zero, this flag stays as it is, even when the sail later stops being designable.
    if (flags[11] == 0)
        flags[11] = designable;
    const int detailsInUse = details.CountDetails() > 0 ? 1 : 0;
    flags[2] = detailsInUse;
    flags[12] = detailsInUse;
}

void CBaseSail::SerializeWithKind(CArchive& ar, int sailType)
{
    CBrel6BasicSail::Serialize(ar);
    sizes.SerializeWithKind(ar, sailType);
    if (shape) {
        if (ar.IsStoring())
            storeShape(ar, sailType);
        else
            loadShape(ar, sailType);
    }
    status.Set(0, 1);
    if (panels)
        panels->Serialize(ar);
    status.Set(1, 1);
    if (sailType < kFirstSpinnakerType) {
        if (ar.IsStoring()) {
            details.SerializeWithKind(ar, sailType);
        } else {
            // Has to be set before the details are read, and after the panel layout, whose zone
            // manager supplies the version.
            details.fileVersion = panels ? panels->zoneManager.version : CZoneManager::kCurrentVersion;
            // Tested before reading, to tell a file that simply stops before its details from one
            // that breaks off inside them. Only the second is noted as cut short.
            const bool present = !legacyreading::AtEnd(ar);
            try {
                details.SerializeWithKind(ar, sailType);
            } catch (const CArchiveException& e) {
                // A file that ends inside its details keeps what was read of them, and
                // the document learns that the file was cut short.
                if (present && e.m_cause == CArchiveException::endOfFile)
                    legacyreading::NoteCutShort();
            } catch (const CException&) {
            }
        }
    }
    status.Set(2, 1);
}

void CBaseSail::loadShape(CArchive& ar, int sailType)
{
    // Dropped first, so that a read that throws can't leave copies of an earlier shape to be
    // compared with the new one.
    m_shapeAsRead.reset();
    m_shapeAsScaled.reset();
    shape->SerializeWithKind(ar, sailType);
    // Copied before scaling, to keep the file's own values; the second copy, after scaling, is
    // what an untouched shape looks like in memory.
    m_shapeAsRead.reset(shape->Clone(nullptr));
    shape->Scale(sizes.design.luffLength);
    m_shapeAsScaled.reset(shape->Clone(nullptr));
}

void CBaseSail::storeShape(CArchive& ar, int sailType)
{
    if (!m_shapeAsRead) {
        shape->SerializeWithKind(ar, sailType); // never read: held as it is stored
        return;
    }
    // Compared in the format being written, so that an older design saved in the
    // current format keeps its values exactly.
    m_shapeAsRead->SetNewFormat(shape->newFormat);
    m_shapeAsScaled->SetNewFormat(shape->newFormat);
    // Equal bytes mean the shape has not changed since loading. Writing the copy as read then
    // avoids the rounding that scaling and unscaling would bring in.
    if (ShapeRecord(*shape, sailType) == ShapeRecord(*m_shapeAsScaled, sailType)) {
        m_shapeAsRead->SerializeWithKind(ar, sailType);
        return;
    }
    // Unscales a clone, so the shape in memory stays scaled and can be used or saved again.
    std::unique_ptr<CShape> stored(shape->Clone(nullptr));
    stored->SetNewFormat(shape->newFormat);
    stored->Unscale(sizes.design.luffLength);
    stored->SerializeWithKind(ar, sailType);
}
