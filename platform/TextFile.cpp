// Text files in the desktop platform's text mode, written atomically.
#include "platform/TextFile.h"

#include "platform/NumericLocale.h"
#include "platform/SaveTarget.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// The file behind a writing stream and what becomes of it when the stream closes:
// a temporary beside the target that replaces it, a staging copy in memory that is
// then written to an in-place target (a FIFO, a device), or the target itself when
// appending.
struct TextWriterState {
    enum class Kind { Replace, InPlace, Append };
    Kind kind = Kind::Replace;
    int fd = -1;
    std::string target;
    std::string temp; // the replacement, while Kind::Replace
    bool failed = false;
    bool commitOnClose = false;
};

namespace {

ssize_t writerWrite(void* cookie, const char* buf, size_t size)
{
    auto* state = static_cast<TextWriterState*>(cookie);
    if (state->failed)
        return -1;
    // Text mode: each LF goes out as CR LF.
    std::string out;
    out.reserve(size + size / 16 + 1);
    for (size_t i = 0; i < size; ++i) {
        if (buf[i] == '\n')
            out += '\r';
        out += buf[i];
    }
    if (!WriteAll(state->fd, out.data(), out.size())) {
        state->failed = true;
        return -1;
    }
    return static_cast<ssize_t>(size);
}

// Ends the stream's file; true when a committed file is in place (or appended).
bool finishWriter(TextWriterState* state)
{
    const bool commit = !state->failed && state->commitOnClose;
    switch (state->kind) {
    case TextWriterState::Kind::Append:
        return ::close(state->fd) == 0 && !state->failed;
    case TextWriterState::Kind::InPlace: {
        const bool ok = commit && WriteStagedInPlace(state->fd, state->target);
        const int error = errno;
        ::close(state->fd);
        errno = error;
        return ok || (!state->failed && !state->commitOnClose);
    }
    case TextWriterState::Kind::Replace:
        break;
    }
    if (!commit) {
        DropReplacement(state->fd, state->temp);
        return !state->failed && !state->commitOnClose;
    }
    return PutReplacement(state->fd, state->temp, state->target);
}

int writerClose(void* cookie)
{
    auto* state = static_cast<TextWriterState*>(cookie);
    const bool ok = finishWriter(state);
    delete state;
    return ok ? 0 : -1;
}

std::FILE* openWriterStream(TextWriterState* state)
{
    cookie_io_functions_t io{};
    io.write = writerWrite;
    io.close = writerClose;
    std::FILE* fp = ::fopencookie(state, "w", io);
    if (!fp) {
        ::close(state->fd);
        if (!state->temp.empty())
            ::unlink(state->temp.c_str());
        delete state;
    }
    return fp;
}

// A writing stream whose file takes path's place when the stream closes (if commit):
// it replaces a regular file, and is written into a FIFO or a device as it stands.
std::FILE* openAtomic(const char* path, bool commitOnClose, TextWriterState** stateOut = nullptr)
{
    SaveTarget target;
    if (!ResolveSaveTarget(path, target))
        return nullptr;
    auto* state = new TextWriterState;
    state->target = target.path;
    state->commitOnClose = commitOnClose;
    if (target.inPlace) {
        state->kind = TextWriterState::Kind::InPlace;
        state->fd = CreateStaging();
    } else {
        state->fd = CreateReplacement(state->target, state->temp);
    }
    if (state->fd < 0) {
        delete state;
        return nullptr;
    }
    if (stateOut)
        *stateOut = state;
    return openWriterStream(state);
}

std::FILE* openAppending(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const int fd = OpenWithoutWaiting(path, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return nullptr;
    auto* state = new TextWriterState;
    state->kind = TextWriterState::Kind::Append;
    state->fd = fd;
    state->target = path;
    return openWriterStream(state);
}

// Reading side of text mode: CR LF arrives as LF; any other CR is data.
struct ReaderState {
    std::FILE* raw = nullptr;
    bool pendingCR = false;
};

ssize_t readerRead(void* cookie, char* buf, size_t size)
{
    auto* state = static_cast<ReaderState*>(cookie);
    size_t out = 0;
    while (out < size) {
        const int c = std::getc(state->raw);
        if (c == EOF) {
            if (std::ferror(state->raw) && out == 0 && !state->pendingCR)
                return -1;
            if (state->pendingCR) {
                state->pendingCR = false;
                buf[out++] = '\r';
                continue;
            }
            break;
        }
        if (state->pendingCR) {
            state->pendingCR = false;
            if (c == '\n') {
                buf[out++] = '\n';
                continue;
            }
            buf[out++] = '\r';
            if (out == size) {
                std::ungetc(c, state->raw);
                break;
            }
        }
        if (c == '\r')
            state->pendingCR = true;
        else
            buf[out++] = static_cast<char>(c);
    }
    return static_cast<ssize_t>(out);
}

int readerClose(void* cookie)
{
    auto* state = static_cast<ReaderState*>(cookie);
    const int rc = std::fclose(state->raw);
    delete state;
    return rc == 0 ? 0 : -1;
}

std::FILE* openReading(const char* path)
{
    if (!path || !*path)
        return nullptr;
    std::FILE* raw = std::fopen(path, "rbe");
    if (!raw)
        return nullptr;
    auto* state = new ReaderState;
    state->raw = raw;
    cookie_io_functions_t io{};
    io.read = readerRead;
    io.close = readerClose;
    std::FILE* fp = ::fopencookie(state, "r", io);
    if (!fp) {
        std::fclose(raw);
        delete state;
    }
    return fp;
}

} // namespace

TextFileWriter::~TextFileWriter() { Discard(); }

bool TextFileWriter::Open(const char* path)
{
    Discard();
    m_stream = openAtomic(path, false, &m_state);
    if (!m_stream)
        m_state = nullptr;
    return m_stream != nullptr;
}

void TextFileWriter::Write(std::string_view text)
{
    if (m_stream && !text.empty())
        std::fwrite(text.data(), 1, text.size(), m_stream);
}

void TextFileWriter::WriteLine(std::string_view line)
{
    Write(line);
    Write("\n");
}

void TextFileWriter::WriteFormat(const char* fmt, ...)
{
    if (!m_stream)
        return;
    CLocaleScope cLocale;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(m_stream, fmt, args);
    va_end(args);
}

bool TextFileWriter::Good() const { return m_stream && !std::ferror(m_stream) && !m_state->failed; }

bool TextFileWriter::Commit()
{
    if (!m_stream)
        return false;
    // The stream's close puts the file in place, after flushing what is buffered.
    m_state->commitOnClose = !std::ferror(m_stream);
    std::FILE* fp = m_stream;
    m_stream = nullptr;
    m_state = nullptr;
    return std::fclose(fp) == 0;
}

void TextFileWriter::Discard()
{
    if (!m_stream)
        return;
    m_state->commitOnClose = false;
    std::fclose(m_stream);
    m_stream = nullptr;
    m_state = nullptr;
}

TextFileReader::~TextFileReader() { Close(); }

bool TextFileReader::Open(const char* path)
{
    Close();
    if (path && *path)
        m_fp = std::fopen(path, "rbe");
    return m_fp != nullptr;
}

void TextFileReader::Close()
{
    if (m_fp)
        std::fclose(m_fp);
    m_fp = nullptr;
    m_lines = 0;
}

bool TextFileReader::ReadLine(std::string& line)
{
    line.clear();
    if (!m_fp)
        return false;
    bool any = false;
    int c;
    while ((c = std::getc(m_fp)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!any)
        return false;
    // The CR of a CR LF pair, or a lone CR closing the last line.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    ++m_lines;
    return true;
}

bool TextFileReader::ReadLine(CString& line) { return ReadLine(line.str()); }

bool ReadTextFile(const char* path, std::string& text)
{
    text.clear();
    if (!path || !*path) {
        errno = ENOENT; // as the system names a file without a name
        return false;
    }
    std::FILE* fp = std::fopen(path, "rbe");
    if (!fp)
        return false;
    std::string raw;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
        raw.append(buf, n);
    const bool ok = !std::ferror(fp);
    // The read's reason, not the close's.
    const int readError = errno;
    std::fclose(fp);
    if (!ok) {
        errno = readError;
        return false;
    }
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return true;
}

bool ReadTextFile(const char* path, CString& text) { return ReadTextFile(path, text.str()); }

bool WriteTextFile(const char* path, std::string_view text)
{
    TextFileWriter writer(path);
    writer.Write(text);
    return writer.Commit();
}

std::FILE* OpenTextFile(const char* path, const char* mode)
{
    if (!mode) {
        errno = EINVAL;
        return nullptr;
    }
    if (std::strchr(mode, 'b'))
        return std::fopen(path, mode);
    if (std::strchr(mode, '+')) {
        errno = EINVAL; // read-and-write text streams are not offered
        return nullptr;
    }
    switch (mode[0]) {
    case 'r':
        return openReading(path);
    case 'w':
        return openAtomic(path, true);
    case 'a':
        return openAppending(path);
    default:
        errno = EINVAL;
        return nullptr;
    }
}

} // namespace platform
