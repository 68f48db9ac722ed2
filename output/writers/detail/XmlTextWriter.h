// The XML files of the pattern and nesting writers, built in memory with libxml2's
// text writer and handed out whole, so that a file is written at once or not at all.
// Every operation answers libxml2's result: the bytes it wrote, or -1.
#pragma once

#include <memory>
#include <string>

class XmlTextWriter {
public:
    // Starts an empty document in memory; IsOpen is false when libxml2 refused.
    XmlTextWriter();
    ~XmlTextWriter();
    XmlTextWriter(const XmlTextWriter&) = delete;
    XmlTextWriter& operator=(const XmlTextWriter&) = delete;

    bool IsOpen() const;

    // The declaration with the encoding; no indentation is ever added.
    int StartDocument(const char* encoding);
    int StartElement(const char* name);
    // The value is escaped by libxml2. Names come from panels and hosts as bytes: a
    // byte sequence that is not UTF-8 is read as Windows-1252, and control characters
    // that XML 1.0 cannot hold are left out, so the file stays well-formed.
    int WriteAttribute(const char* name, const char* value);
    int EndElement();
    // Closes every element still open and ends the document.
    int EndDocument();

    // The document written so far.
    std::string Bytes();
    // Writes the document (ended or not) to path whole, in place of any earlier file;
    // when that fails the writers' box is shown and an earlier file stays as it was.
    bool WriteFile(const char* path);

    // EndDocument, then WriteFile; answers EndDocument's result.
    int EndDocumentAndWrite(const char* path);

    // True when a file can be created at path, which is left as it was; else the
    // writers' box is shown.
    static bool CanCreate(const char* path);

private:
    struct State;
    std::unique_ptr<State> state;
};
