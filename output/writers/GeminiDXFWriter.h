// The block DXF cutting file for Gemini cutters: panel labels are marked "L: ", and
// aligned output stacks every panel, fibre mold panels included.
#pragma once

#include "output/writers/AeronautDXFWriter.h"

class GeminiDXFWriter : public AeronautDXFWriter {
public:
    GeminiDXFWriter(const CString& path, const CString& comment, bool strokeText);

protected:
    // Only kind "label", exactly as spelt, is a label.
    std::string TextOf(const char* kind, const char* text) const override;
    bool AlignsPanels() const override;
};
