// libxml2's text writer on a memory buffer; its headers stay in this file.
#include "output/writers/detail/XmlTextWriter.h"

#include "exchange/WriterFileError.h"
#include "platform/ImageFile.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

#include <libxml/xmlwriter.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

namespace {

// Tab, line feed and carriage return are the only control characters XML 1.0 holds.
bool IsXmlControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// Null becomes empty text. The value is decoded first, so the filter below runs on UTF-8, where a
// byte under 0x20 is a whole character; dropping it cannot cut a longer sequence. A, 0x01, B comes
// out as AB.
std::string XmlText(const char* value)
{
    std::string out = platform::DisplayText(value != nullptr ? value : "");
    std::erase_if(out, [](char c) { return IsXmlControl(static_cast<unsigned char>(c)); });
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
    // The writer needs the buffer, so it is made second. If either call fails, writer stays null,
    // and that is what IsOpen tests.
    state->buffer = xmlBufferCreate();
    if (state->buffer != nullptr)
        state->writer = xmlNewTextWriterMemory(state->buffer, 0);
}

XmlTextWriter::~XmlTextWriter()
{
    // The writer goes first: it may still hand pending output to the buffer while it is being
    // freed.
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
    // The cleaned copy is held in a local so that the pointer passed to libxml2 stays valid for
    // the whole call.
    const std::string text = XmlText(value);
    return xmlTextWriterWriteAttribute(state->writer, X(name), X(text.c_str()));
}

int XmlTextWriter::EndElement() { return IsOpen() ? xmlTextWriterEndElement(state->writer) : -1; }

int XmlTextWriter::EndDocument() { return IsOpen() ? xmlTextWriterEndDocument(state->writer) : -1; }

std::string XmlTextWriter::Bytes()
{
    if (!IsOpen())
        return {};
    // libxml2 may still hold output that has not reached the buffer; without the flush the copy
    // taken below could be cut short.
    xmlTextWriterFlush(state->writer);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(state->buffer)),
                       static_cast<std::size_t>(xmlBufferLength(state->buffer)));
}

int XmlTextWriter::EndDocumentAndWrite(const char* path)
{
    // A failed write does not change the answer: result is taken before the file is touched, and
    // WriteFile's own result is dropped here.
    const int result = EndDocument();
    WriteFile(path);
    return result;
}

bool XmlTextWriter::WriteFile(const char* path)
{
    const std::string bytes = Bytes();
    // Cleared so that an error left by an earlier call is not reported as the cause. If the write
    // fails without setting errno, EIO stands in for it.
    errno = 0;
    if (platform::WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
        return true;
    exchange::ShowCreateFileError(path, errno != 0 ? errno : EIO);
    return false;
}

bool XmlTextWriter::CanCreate(const char* path)
{
    // The probe is opened only to learn whether that works, and discarded so that nothing of it is
    // kept.
    platform::TextFileWriter probe;
    const bool ok = exchange::OpenWriterFile(probe, path);
    probe.Discard();
    return ok;
}
