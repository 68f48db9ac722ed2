// The one text-file helper of the design code. Text files are written in the
// desktop platform's text mode, so every "\n" reaches the file as CR LF (a "\r\n"
// in the text therefore becomes CR CR LF, as it always has), and a file takes its
// target's place only once it is complete: an interrupted or failed write leaves
// the previous file untouched. A FIFO or a device in the target's place is never
// replaced: the complete file is written to it as it stands (see SaveTarget.h).
// Every reader accepts LF and CR LF alike.
// Numbers formatted here use the "C" conventions whatever the host's locale.
#pragma once

#include "platform/CString.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

struct TextWriterState;

// Writes one text file. Nothing appears at the path until Commit succeeds; a
// writer destroyed without a successful Commit removes its partial file.
class TextFileWriter {
public:
    TextFileWriter() = default;
    explicit TextFileWriter(const char* path) { Open(path); }
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Starts the file; false when it cannot be created (no folder, no permission, a
    // socket in its place), with errno saying why.
    bool Open(const char* path);
    bool IsOpen() const { return m_stream != nullptr; }

    void Write(std::string_view text);
    void WriteLine(std::string_view line);
    void WriteFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // The file as a C stream for code that writes with fprintf and fputs: its "\n"
    // becomes CR LF like everything else. Formatting through it uses the calling
    // thread's locale, so hold a platform::CLocaleScope around such writes.
    std::FILE* Stream() const { return m_stream; }

    // True while every write so far has reached the file.
    bool Good() const;

    // Completes the file and puts it in place of its target; false (target
    // untouched) when anything failed. The writer is closed afterwards.
    bool Commit();
    // Drops the partial file; the target stays as it was.
    void Discard();

private:
    std::FILE* m_stream = nullptr;
    TextWriterState* m_state = nullptr; // belongs to the stream, valid while it is open
};

// Reads a text file line by line. A line ends at LF; a CR before that LF is not
// part of it, nor is a lone CR ending the last line; a last line without a line
// end is read all the same.
class TextFileReader {
public:
    TextFileReader() = default;
    explicit TextFileReader(const char* path) { Open(path); }
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool Open(const char* path);
    bool IsOpen() const { return m_fp != nullptr; }
    void Close();

    // Next line without its line end; false at the end of the file (or on a read error).
    bool ReadLine(std::string& line);
    bool ReadLine(CString& line);
    // Lines read so far.
    int LineNumber() const { return m_lines; }

private:
    std::FILE* m_fp = nullptr;
    int m_lines = 0;
};

// The whole file with its CR LF pairs read as LF; false when it cannot be read, with
// errno saying why (a folder in its place reads as EISDIR).
bool ReadTextFile(const char* path, std::string& text);
bool ReadTextFile(const char* path, CString& text);

// Writes the whole file at once, as a TextFileWriter does; true when it is in place.
bool WriteTextFile(const char* path, std::string_view text);

// A C stream on a text file for code written against fopen in text mode:
//   "r": CR LF pairs read as LF (fgets, fscanf see what they always saw);
//   "w": "\n" written as CR LF; the file replaces its target only at fclose, and
//        only when every write succeeded (fclose then returns 0);
//   "a": "\n" written as CR LF at the end of the existing file (not atomic).
// A 't' in the mode is ignored; a 'b' opens the file untranslated with fopen.
// Returns null when the file cannot be opened.
std::FILE* OpenTextFile(const char* path, const char* mode);

} // namespace platform
