// The one output file of a cutting-file writer: created through the writers' shared
// box, written in text mode with numbers in the "C" conventions, and put in place of
// its target only when it is complete. A file the writer never finishes is dropped,
// and a write that did not reach the disk is reported with the same box instead of
// leaving a short file behind in silence.
#pragma once

#include "platform/TextFile.h"

#include <string>

class WriterFile {
public:
    WriterFile() = default;
    WriterFile(const WriterFile&) = delete;
    WriterFile& operator=(const WriterFile&) = delete;

    // Starts the file at path, dropping an unfinished one; false (with the box shown)
    // when it cannot be created.
    bool Open(const char* path);
    bool IsOpen() const { return file.IsOpen(); }

    // printf-style text; nothing while no file is open.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void Write(const char* text);

    // Completes the file; when a write or the completion failed the box is shown and
    // any earlier file of that name stays as it was. Nothing when no file is open.
    void Close();

private:
    platform::TextFileWriter file;
    std::string path;
};
