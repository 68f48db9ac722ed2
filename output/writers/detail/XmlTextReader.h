// XML read node by node with libxml2's text reader. Documents come from outside (a
// nesting program's result, a host's file), so they are parsed without network
// access, without loading an external DTD and without substituting entities; a file
// is read into memory first, so libxml2 never opens a path or a URL of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class XmlTextReader {
public:
    // Node types of the text reader, as it numbers them.
    static constexpr int kElement = 1;
    static constexpr int kText = 3;
    static constexpr int kEndElement = 15;

    ~XmlTextReader();
    XmlTextReader(const XmlTextReader&) = delete;
    XmlTextReader& operator=(const XmlTextReader&) = delete;

    // A reader over the bytes (which must outlive it); null when libxml2 refused.
    static std::unique_ptr<XmlTextReader> ForMemory(const char* buffer, std::size_t length);
    // A reader over the file's bytes; null when the file cannot be read.
    static std::unique_ptr<XmlTextReader> ForFile(const char* path);

    // The next node: 1 read, 0 the document ended, -1 a parse error.
    int Read();
    int NodeType() const;
    bool IsEmptyElement() const;
    bool HasAttributes() const;
    // Walks the current element's attributes in order; false after the last.
    bool MoveToNextAttribute();
    // The current node's (or attribute's) name and value, empty when it has none.
    std::string Name() const;
    std::string Value() const;

private:
    struct State;
    explicit XmlTextReader(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};
