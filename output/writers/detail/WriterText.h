// The texts a cutting-file writer puts into its lines and file names. Every format
// here is line-based, so a line end inside a name or a text would split a record
// (a DXF group from its value, a DAZ record from its points): such characters go
// out as blanks. A name that becomes part of a file name loses its separators and
// control characters.
#pragma once

#include <string>

namespace writertext {

// The text with each CR and LF as a blank; a null text is empty.
std::string OneLine(const char* text);

// The panel name as part of a file name: each '/' and '\' (and, with blankToo, each
// blank) becomes replacement, and control characters are dropped.
std::string FileLabel(const char* name, char replacement, bool blankToo);

// The path without its extension when it ends in ext (any case), else unchanged.
std::string WithoutExtension(const std::string& path, const char* ext);

} // namespace writertext
