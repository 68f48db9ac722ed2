// What the entries of the per-user text libraries share in their one-line form: the
// id made from a name, the "Ver%d name:" head of a line and a reader of the numbers
// that follow it, with the C scanner's rules and the "C" decimal point.
#pragma once

#include "platform/CString.h"
#include "platform/NumericLocale.h"

#include <istream>
#include <locale>
#include <sstream>

// The id of an entry of an id-keyed library: the sum of its name's bytes, each taken
// as a signed byte, so a Windows-1252 byte above 127 lowers the sum. An empty name
// gives 0.
int LibraryEntryId(const CString& name);

// False for a line holding a NUL byte. Lines are written through C strings, so the
// written form of such an entry would end at that byte and never read back: no entry
// is made from it. The line readers below refuse such a line; an entry that splits
// its line by hand asks first.
bool IsLibraryLineText(const CString& line);

// The head of a line "Ver<n> <name>:<rest>". The version is read as scanf's "Ver%d "
// reads it; the name is the text after the first blank up to the first ':' that
// follows, and must not be empty. False, with nothing set, when the line does not
// start that way or holds a NUL byte. Callers check the version before they take
// anything over.
bool SplitVersionedLine(const CString& line, int& version, CString& name, CString& rest);

// Reads numbers from the front of a text as scanf's %d, %f and %lf read them: white
// space before a number is skipped, a literal character must come next. A read that
// fails leaves its target unchanged and stops every later read, as a scanf stops at
// its first mismatch.
class LibraryLineScanner {
public:
    explicit LibraryLineScanner(const char* text) : m_pos(text ? text : "") {}

    bool ReadInt(int& value);
    // Single precision, as a "%f" conversion stores it.
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    // A literal character, after optional white space when skipSpace is set (a blank
    // before the character in a scanf format).
    bool Expect(char ch, bool skipSpace = false);

    bool Good() const { return m_good; }
    const char* Rest() const { return m_pos; }

private:
    void SkipSpace();

    platform::CLocaleScope m_locale;
    const char* m_pos;
    bool m_good = true;
};

// A stream over one library line for the entries that read their line item by item;
// numbers use the "C" decimal point whatever the host's locale. A line holding a NUL
// byte gives a stream that has already failed, so it reads nothing.
class LibraryLineStream : public std::istringstream {
public:
    explicit LibraryLineStream(const CString& line) : std::istringstream(line.str())
    {
        imbue(std::locale::classic());
        if (!IsLibraryLineText(line))
            setstate(std::ios::failbit);
    }
};

// Reads one item into a field, taking it only when it was read: a short line keeps
// the fields it lacks. After a failed read the stream reads nothing more.
template <class T>
bool ReadLineField(std::istream& in, T& field)
{
    T value{};
    if (!(in >> value))
        return false;
    field = value;
    return true;
}
