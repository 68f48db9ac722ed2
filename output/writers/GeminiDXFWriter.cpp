// The Gemini block DXF dialect.
#include "output/writers/GeminiDXFWriter.h"

#include "settings/GlobalSettings.h"

#include <cstring>

// Writes the block DXF of its base class with two changes: a prefix on label texts, and panel
// alignment that follows the aligned-output setting alone.
GeminiDXFWriter::GeminiDXFWriter(const CString& path, const CString& comment, bool strokeText)
    : AeronautDXFWriter(path, comment, strokeText)
{
}

std::string GeminiDXFWriter::TextOf(const char* kind, const char* text) const
{
    const std::string plain = AeronautDXFWriter::TextOf(kind, text);
    // The null test must come first, as strcmp cannot take a null kind.
    return kind != nullptr && std::strcmp(kind, "label") == 0 ? "L: " + plain : plain;
}

bool GeminiDXFWriter::AlignsPanels() const { return settings->GetDXFAlignedOutput(); }
