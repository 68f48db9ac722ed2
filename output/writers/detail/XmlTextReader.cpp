// libxml2's text reader over bytes in memory; its headers stay in this file.
#include "output/writers/detail/XmlTextReader.h"

#include <libxml/xmlreader.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace {

// No network, no error printing of libxml2's own; neither entity substitution
// (XML_PARSE_NOENT) nor DTD loading (XML_PARSE_DTDLOAD) is asked for.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Takes over a string that libxml2 allocated: it is copied and then released with xmlFree, the
// library's own deallocator. Null becomes an empty string.
std::string Owned(xmlChar* s)
{
    if (s == nullptr)
        return {};
    std::string out(reinterpret_cast<const char*>(s));
    xmlFree(s);
    return out;
}

} // namespace

// The bytes sit beside the reader because it may parse straight from them as it advances, so they
// must not change or go away while it exists.
struct XmlTextReader::State {
    xmlTextReaderPtr reader = nullptr;
    std::string bytes; // a file's contents, read by us
};

XmlTextReader::XmlTextReader(std::unique_ptr<State> state_) : state(std::move(state_)) {}

// Runs before the state member is destroyed, so the reader is freed while the bytes it was opened
// on still exist.
XmlTextReader::~XmlTextReader() { xmlFreeTextReader(state->reader); }

// The buffer is not copied here, so the caller has to keep it alive and unchanged as long as the
// reader is used.
std::unique_ptr<XmlTextReader> XmlTextReader::ForMemory(const char* buffer, std::size_t length)
{
    // libxml2 takes the length as an int; a larger value would not survive the cast below.
    if (buffer == nullptr || length > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    auto state = std::make_unique<State>();
    state->reader = xmlReaderForMemory(buffer, static_cast<int>(length), nullptr, nullptr, kOptions);
    if (state->reader == nullptr)
        return nullptr;
    return std::unique_ptr<XmlTextReader>(new XmlTextReader(std::move(state)));
}

std::unique_ptr<XmlTextReader> XmlTextReader::ForFile(const char* path)
{
    if (path == nullptr)
        return nullptr;
    // The path is opened as a plain file instead of being passed to libxml2, which could take it
    // for a URL. Binary mode hands the parser the bytes unaltered, leaving encoding and line ends
    // to it.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    auto state = std::make_unique<State>();
    state->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || state->bytes.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    // The bytes already have their final address: they live inside the heap-allocated State, and
    // moving the unique_ptr later does not move them.
    state->reader = xmlReaderForMemory(state->bytes.data(), static_cast<int>(state->bytes.size()), nullptr, nullptr,
                                       kOptions);
    if (state->reader == nullptr)
        return nullptr;
    return std::unique_ptr<XmlTextReader>(new XmlTextReader(std::move(state)));
}

int XmlTextReader::Read() { return xmlTextReaderRead(state->reader); }

int XmlTextReader::NodeType() const { return xmlTextReaderNodeType(state->reader); }

// libxml2 answers 1, 0 or -1 for an error; comparing with 1 makes an error count as false, here
// and in the two calls below.
bool XmlTextReader::IsEmptyElement() const { return xmlTextReaderIsEmptyElement(state->reader) == 1; }

bool XmlTextReader::HasAttributes() const { return xmlTextReaderHasAttributes(state->reader) == 1; }

bool XmlTextReader::MoveToNextAttribute() { return xmlTextReaderMoveToNextAttribute(state->reader) == 1; }

std::string XmlTextReader::Name() const { return Owned(xmlTextReaderName(state->reader)); }

std::string XmlTextReader::Value() const
{
    // Unlike the name above, this string still belongs to the reader and may go away at the next
    // Read, so it is copied and must not be freed.
    const xmlChar* value = xmlTextReaderConstValue(state->reader);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}
