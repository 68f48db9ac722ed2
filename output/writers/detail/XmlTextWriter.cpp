// libxml2's text writer on a memory buffer; its headers stay in this file.
#include "output/writers/detail/XmlTextWriter.h"

#include "exchange/WriterFileError.h"
#include "platform/ImageFile.h"
#include "platform/TextFile.h"

#include <libxml/xmlwriter.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

// Windows-1252's characters at 0x80 to 0x9F; 0 where the code page has none.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += n;
    }
    return true;
}

void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Tab, line feed and carriage return are the only control characters XML 1.0 holds.
bool IsXmlControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

std::string XmlText(const char* value)
{
    const std::string_view in = value != nullptr ? value : "";
    const bool utf8 = IsUtf8(in);
    std::string out;
    out.reserve(in.size());
    for (const char ch : in) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsXmlControl(c))
            continue;
        if (utf8 || c < 0x80)
            out += ch;
        else if (c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80] != 0 ? kCp1252High[c - 0x80] : '?');
        else
            AppendUtf8(out, c);
    }
    return out;
}

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

} // namespace

struct XmlTextWriter::State {
    xmlBufferPtr buffer = nullptr;
    xmlTextWriterPtr writer = nullptr;
};

XmlTextWriter::XmlTextWriter() : state(std::make_unique<State>())
{
    state->buffer = xmlBufferCreate();
    if (state->buffer != nullptr)
        state->writer = xmlNewTextWriterMemory(state->buffer, 0);
}

XmlTextWriter::~XmlTextWriter()
{
    if (state->writer != nullptr)
        xmlFreeTextWriter(state->writer);
    if (state->buffer != nullptr)
        xmlBufferFree(state->buffer);
}

bool XmlTextWriter::IsOpen() const { return state->writer != nullptr; }

int XmlTextWriter::StartDocument(const char* encoding)
{
    return IsOpen() ? xmlTextWriterStartDocument(state->writer, nullptr, encoding, nullptr) : -1;
}

int XmlTextWriter::StartElement(const char* name)
{
    return IsOpen() ? xmlTextWriterStartElement(state->writer, X(name)) : -1;
}

int XmlTextWriter::WriteAttribute(const char* name, const char* value)
{
    if (!IsOpen())
        return -1;
    const std::string text = XmlText(value);
    return xmlTextWriterWriteAttribute(state->writer, X(name), X(text.c_str()));
}

int XmlTextWriter::EndElement() { return IsOpen() ? xmlTextWriterEndElement(state->writer) : -1; }

int XmlTextWriter::EndDocument() { return IsOpen() ? xmlTextWriterEndDocument(state->writer) : -1; }

std::string XmlTextWriter::Bytes()
{
    if (!IsOpen())
        return {};
    xmlTextWriterFlush(state->writer);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(state->buffer)),
                       static_cast<std::size_t>(xmlBufferLength(state->buffer)));
}

bool XmlTextWriter::WriteFile(const char* path)
{
    const std::string bytes = Bytes();
    errno = 0;
    if (platform::WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
        return true;
    exchange::ShowCreateFileError(path, errno != 0 ? errno : EIO);
    return false;
}

bool XmlTextWriter::CanCreate(const char* path)
{
    platform::TextFileWriter probe;
    const bool ok = exchange::OpenWriterFile(probe, path);
    probe.Discard();
    return ok;
}
