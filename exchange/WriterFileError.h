// The one box every geometry and cutting-file writer shows when its output file
// cannot be created: caption "Error", the error icon, the system's text for the
// error and the path. The writer then stays without a file; no caller is told.
#pragma once

#include "platform/TextFile.h"

namespace exchange {

// Shows the box for errorNumber (an errno value) and path. The system's text is
// cut to 200 characters, as the desktop platform's message buffer held.
void ShowCreateFileError(const char* path, int errorNumber);

// Opens file at path; when that fails shows the box and returns false.
bool OpenWriterFile(platform::TextFileWriter& file, const char* path);

} // namespace exchange
