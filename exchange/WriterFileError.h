// The one box every geometry and cutting-file writer shows when its output file
// cannot be created or completed: caption "Error", the error icon, the system's text
// for the error (a FIFO no program reads in a user's words beside it) and the path.
// A file that cannot be created leaves the writer without a file; no caller is told
// beyond what each writer returns.
#pragma once

#include "platform/TextFile.h"

namespace exchange {

// Shows the box for errorNumber (an errno value) and path. The system's text is
// cut to 200 characters, as the desktop platform's message buffer held.
void ShowCreateFileError(const char* path, int errorNumber);

// Opens file at path; when that fails shows the box and returns false.
bool OpenWriterFile(platform::TextFileWriter& file, const char* path);

// Completes file and puts it in place of path; when a write or the completion failed
// (a full disk, a FIFO no program reads) shows the box and returns false, and any
// earlier file at path stays as it was. A file not open is left alone (true).
bool CommitWriterFile(platform::TextFileWriter& file, const char* path);

} // namespace exchange
