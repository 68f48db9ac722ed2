// Fibre machines and their line in the fibre machine library.
#include "fibres/library/CFiberMachine.h"

#include "platform/Archive.h"
#include "settings/LibraryLine.h"

#include <cctype>

namespace {
// Written at the head of the X7MP fields; it is separate from the class schema and from the
// version of the library line.
constexpr int kX7MPRecordVersion = 1;

// The text after the first `count` blank-separated words.
const char* SkipWords(const char* text, int count)
{
    // Stops right behind the last word skipped: four words off "10 30000 0 1 0 1" leave " 0 1". A
    // shorter text ends at its terminator. The unsigned char casts are needed because isspace is
    // undefined for negative values.
    for (int i = 0; i < count; ++i) {
        while (*text && std::isspace(static_cast<unsigned char>(*text)))
            ++text;
        while (*text && !std::isspace(static_cast<unsigned char>(*text)))
            ++text;
    }
    return text;
}
} // namespace

// Serialize tells schemas 1 to 4 apart when loading; 5 and 6 are read like 4.
IMPLEMENT_SERIAL(CFiberMachine, CObject, VERSIONABLE_SCHEMA | 6)

CFiberMachine::CFiberMachine() : name("New Machine") { build_id(); }

void CFiberMachine::SetName(const CString& n)
{
    name = n;
    build_id();
}

void CFiberMachine::build_id() { id = LibraryEntryId(name); }

void CFiberMachine::ToStr(CString& line)
{
    // Setting the member is why this method is not const. The fields below must keep the order in
    // which FromStr reads them.
    version = LINE_VERSION;
    line.Format("Ver%d %s:%d %d %d %d", version, name.GetString(), maxStrings, width,
                static_cast<int>(originPosition), evenDistribution ? 1 : 0);
    line.AppendFormat(" %d %d %d %d %d %d %d", useTurn ? 1 : 0, curvedLoops ? 1 : 0, topAllowance,
                      bottomAllowance, sideAllowance, turnRadius, straightPaths ? 1 : 0);
}

bool CFiberMachine::FromStr(const CString& line)
{
    int v = 0;
    CString n;
    CString rest;
    if (!SplitVersionedLine(line, v, n, rest) || v < 1 || v > LINE_VERSION)
        return false;
    version = v;
    name = n;

    // Each value is taken as soon as it is read, as the scanner of the format did.
    int value = 0;
    LibraryLineScanner first(rest);
    if (first.ReadInt(value))
        maxStrings = value;
    if (first.ReadInt(value))
        width = value;
    if (first.ReadInt(value))
        originPosition = static_cast<origin_t>(value);
    if (first.ReadInt(value))
        evenDistribution = value != 0;
    bool accepted = first.Good();

    if (version >= 2) {
        // This scanner starts at the fifth word however far the first one got, so an unreadable
        // value among the first four does not shift the later fields.
        LibraryLineScanner second(SkipWords(rest, 4));
        bool* flags[2] = {&useTurn, &curvedLoops};
        int* lengths[4] = {&topAllowance, &bottomAllowance, &sideAllowance, &turnRadius};
        // A version 2 line has no curvedLoops. Reading two flags from it would take the top
        // allowance, say 30000, as a flag and move each length by one place.
        const int flagCount = version == 2 ? 1 : 2;
        for (int i = 0; i < flagCount; ++i)
            if (second.ReadInt(value))
                *flags[i] = value != 0;
        for (int* length : lengths)
            if (second.ReadInt(value))
                *length = value;
        if (version >= 4 && second.ReadInt(value))
            straightPaths = value != 0;
        // One good scanner is enough: a line whose first four values were read is accepted even if
        // the later ones are incomplete.
        accepted = accepted || second.Good();
    }
    // Needed even for a line that is not accepted, because the name has already been replaced.
    build_id();
    return accepted;
}

void CFiberMachine::WriteX7MP(CArchive& ar) const
{
    if (!ar.IsStoring())
        return;
    // The class is known by its stored name and schema; the machine is never read back
    // from this record, so it needs no object code of its own in the archive.
    ar.WriteClass(CRuntimeClass::FromName("CFiberMachine"));
    // The order is part of the format. Unlike Serialize, this record puts its own version before
    // the name and leaves out straightPaths.
    ar << kX7MPRecordVersion << name;
    ar << maxStrings << width << static_cast<int>(originPosition);
    ar << evenDistribution << useTurn << curvedLoops;
    ar << topAllowance << bottomAllowance << sideAllowance << turnRadius;
}

void CFiberMachine::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CFiberMachine));
    if (ar.IsStoring()) {
        ar << name << maxStrings << width << static_cast<int>(originPosition);
        ar << evenDistribution << useTurn << curvedLoops;
        ar << topAllowance << bottomAllowance << sideAllowance << turnRadius << straightPaths;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int origin = 0;
    ar >> name >> maxStrings >> width >> origin >> evenDistribution;
    originPosition = static_cast<origin_t>(origin);
    // The two tests for schema 2 cannot be merged: curvedLoops lies between useTurn and the
    // allowances in the stored order. In a schema 2 record the four lengths follow useTurn
    // directly. Fields a schema lacks keep the values the machine had.
    if (schema >= 2)
        ar >> useTurn;
    if (schema >= 3)
        ar >> curvedLoops;
    if (schema >= 2)
        ar >> topAllowance >> bottomAllowance >> sideAllowance >> turnRadius;
    if (schema >= 4)
        ar >> straightPaths;
    build_id();
}
