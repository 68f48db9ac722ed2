// The text form that the per-user libraries share: a first line holding the number
// of entry lines, then one entry per line. Files are read through the platform's
// text streams (LF and CR LF alike) and written whole or not at all.
#pragma once

#include "platform/CString.h"

#include <cstdio>

class LibraryFileReader {
public:
    explicit LibraryFileReader(const char* path);
    ~LibraryFileReader();
    LibraryFileReader(const LibraryFileReader&) = delete;
    LibraryFileReader& operator=(const LibraryFileReader&) = delete;

    bool IsOpen() const { return m_fp != nullptr; }

    // The count line, read as the pattern "%d\n" always read it: the number, then
    // every white space after it, so blank lines and the next line's leading blanks
    // go with it. A file that does not begin with a number, or a negative number,
    // gives 0 (no entry is read); a number too large for an int gives the largest
    // int (the file is then read to its end).
    int ReadCount();

    // A version line "Ver<n>", read as the pattern "Ver%d\n" read it; false, with
    // the version untouched, when the file does not go on so. What matched before
    // a mismatch is consumed.
    bool ReadVersion(int& version);

    // The next line without its line end (the last line needs none); false at the
    // end of the file.
    bool ReadLine(CString& line);

private:
    // "%d" and the white space after it: false when there are no digits.
    bool readNumber(int& value);

    std::FILE* m_fp = nullptr;
};
