// The details record and its entries' records.
#include "legacy/model/CDetails.h"

#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Stores and restores the details of a sail in one fixed sequence: battens, reefs, windows, draft
// stripes and, in the new format, the maker's mark. SerializeWithKind drives it and calls the
// Serialize of each entry directly, so the records carry no class tags and a misjudged count of
// records would shift all that follows. For that reason newFormat and fileVersion must be set
// before reading. The lists keep their slots throughout; a count in use says how many of them
// matter, not how many are stored.
IMPLEMENT_SERIAL(CBatten, CObject, 1)
IMPLEMENT_SERIAL(CReef, CObject, 1)
IMPLEMENT_SERIAL(CBrel6SailWindow, CObject, 1)
IMPLEMENT_SERIAL(CDetails, CObject, 1)
IMPLEMENT_DYNAMIC(CBattens, CObject)
IMPLEMENT_DYNAMIC(CReefs, CObject)
IMPLEMENT_DYNAMIC(CSailWindows, CObject)
IMPLEMENT_DYNAMIC(CDraftStripes, CObject)

namespace {

constexpr int kHeadsail = 0;
constexpr int kMainsail = 1;
// An older mainsail file marks full battens by this style.
constexpr int kFullBattenStyle = 3;
// What older records hold: 10 battens for a headsail, 4 windows.
constexpr int kOlderHeadsailBattens = 10;
constexpr int kOlderWindows = 4;
// Versions from which the records hold the batten leech settings; version 8 stored
// them before they had a meaning.
constexpr int kSettingAVersion = 7;
constexpr int kSettingBVersion = 8;
constexpr int kFullListsVersion = 6;

// A count WORD, stored in count only when it is within the list's range.
void ReadCount(CArchive& ar, int& count, int most)
{
    WORD stored = 0;
    ar >> stored;
    // The WORD is consumed even when it is refused, so the reads that follow stay aligned. With
    // most 12, a stored 13 leaves count as it was. WORD is unsigned, so no lower bound is needed.
    if (stored <= most)
        count = stored;
}

WORD ReadWord(CArchive& ar)
{
    WORD value = 0;
    ar >> value;
    return value;
}

} // namespace

void CBatten::Serialize(CArchive& ar)
{
    // The full flag itself is not stored: in the new format SerializeWithKind sets it again from
    // whether fullValue is 0.
    if (ar.IsStoring())
        ar << (full ? fullValue : 0.0) << leechPosition << length << angle;
    else
        ar >> fullValue >> leechPosition >> length >> angle;
}

void CReef::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << luffHeight << leechHeight << static_cast<WORD>(reefPoints) << pointDrop;
        return;
    }
    ar >> luffHeight >> leechHeight;
    // An unused reef's -1 is written as 65535 and comes back as 65535, not -1; SerializeWithKind
    // resets the reefs beyond the count, which restores the -1.
    reefPoints = ReadWord(ar);
    ar >> pointDrop;
}

void CReef::Reset()
{
    reefPoints = -1;
    luffHeight = 0;
    leechHeight = 0;
    pointDrop = 0;
}

void CBrel6SailWindow::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << height << position;
    else
        ar >> height >> position;
}

void CBattens::SortByLeechPosition()
{
    // The vector only borrows the pointers. Each one goes back into exactly one slot, so the list
    // still owns every batten once.
    std::vector<CBatten*> sorted;
    for (int i = 0; i < GetSize(); ++i)
        sorted.push_back(Get(i));
    // A position that is not a number sorts last, so that damaged values keep the order
    // a strict ordering needs.
    const auto key = [](const CBatten* b) {
        // Minus infinity is the lowest key in a highest-first order: positions 0.2, NaN, 0.8
        // become 0.8, 0.2, NaN.
        return std::isnan(b->leechPosition) ? -std::numeric_limits<double>::infinity() : b->leechPosition;
    };
    // All twelve slots take part, whatever the count in use; battens at equal positions keep their
    // order from the file.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const CBatten* a, const CBatten* b) { return key(a) > key(b); });
    for (int i = 0; i < GetSize(); ++i)
        SetAt(i, sorted[static_cast<size_t>(i)]);
}

int CDetails::CountDetails() const
{
    return battens.GetInUse() + reefs.GetInUse() + windows.GetInUse() + draftStripes.GetInUse() + GetMarksInUse();
}

void CDetails::SerializeWithKind(CArchive& ar, int sailType)
{
    if (ar.IsStoring()) {
        // GetInUse turns a count outside its range into 0 before it is written. The loops then
        // write all slots, used or not, so the record's length does not depend on the counts.
        ar << static_cast<WORD>(battens.GetInUse()) << static_cast<WORD>(battens.style)
           << static_cast<WORD>(battens.leechSettingA) << static_cast<WORD>(battens.leechSettingB) << battens.leechRatio;
        for (int i = 0; i < battens.GetSize(); ++i)
            battens.Get(i)->Serialize(ar);
        ar << static_cast<WORD>(reefs.GetInUse());
        for (int i = 0; i < reefs.GetSize(); ++i)
            reefs.Get(i)->Serialize(ar);
        ar << static_cast<WORD>(windows.GetInUse());
        for (int i = 0; i < windows.GetSize(); ++i)
            windows.Get(i)->Serialize(ar);
        ar << static_cast<WORD>(draftStripes.GetInUse());
        for (double h : draftStripes.heights)
            ar << h;
        if (newFormat) {
            ar << static_cast<WORD>(GetMarksInUse());
            makerMark.Serialize(ar);
        }
        return;
    }

    const int v = fileVersion;
    const bool current = newFormat != 0;
    ReadCount(ar, battens.inUse, CBattens::kCount);
    battens.style = ReadWord(ar);
    if (v >= kSettingAVersion && current)
        battens.leechSettingA = ReadWord(ar);
    // Version 7 holds setting A alone, so B and the ratio keep their values. Version 8 must still
    // read both words to reach the ratio, then clears them; its ratio is kept.
    if (v >= kSettingBVersion && current) {
        battens.leechSettingB = ReadWord(ar);
        if (v == kSettingBVersion) {
            battens.leechSettingA = 0;
            battens.leechSettingB = 0;
        }
        ar >> battens.leechRatio;
    }
    // A version 5 headsail reads 10 battens and 4 windows, a version 5 mainsail 12 and 4. Slots
    // without a record keep what they held.
    const bool olderLists = v < kFullListsVersion || !current;
    const int battenRecords = sailType == kHeadsail && olderLists ? kOlderHeadsailBattens : CBattens::kCount;
    for (int i = 0; i < battenRecords; ++i) {
        CBatten* batten = battens.Get(i);
        batten->Serialize(ar);
        // The new format decides for each batten by its own value; an older mainsail has one style
        // for the whole list. An older headsail leaves the flag alone.
        if (current)
            batten->full = batten->fullValue != 0 ? 1 : 0;
        else if (sailType == kMainsail)
            batten->full = battens.style == kFullBattenStyle ? 1 : 0;
    }
    // Sorting has to wait until the loop is done, since the loop matches slot i with record i of
    // the file.
    battens.SortByLeechPosition();

    ReadCount(ar, reefs.inUse, CReefs::kCount);
    for (int i = 0; i < reefs.GetSize(); ++i)
        reefs.Get(i)->Serialize(ar);
    // The file holds all three reefs, so they are read first and cleared afterwards: with a count
    // of 1, the second and third are reset.
    for (int i = reefs.GetInUse(); i < reefs.GetSize(); ++i)
        reefs.Get(i)->Reset();

    ReadCount(ar, windows.inUse, CSailWindows::kCount);
    const int windowRecords = olderLists ? kOlderWindows : CSailWindows::kCount;
    for (int i = 0; i < windowRecords; ++i)
        windows.Get(i)->Serialize(ar);

    ReadCount(ar, draftStripes.inUse, CDraftStripes::kCount);
    for (double& h : draftStripes.heights)
        ar >> h;

    if (current) {
        ReadCount(ar, makerMark.inUse, 1);
        makerMark.Serialize(ar);
    }
}
