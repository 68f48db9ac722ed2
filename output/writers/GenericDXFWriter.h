// The block DXF cutting file with the cut and plot layers and colours the user chose
// in the settings (read when the writer is made). Any line of the cut colour joins
// the panel's cut outline.
#pragma once

#include "output/writers/AeronautDXFWriter.h"

class GenericDXFWriter : public AeronautDXFWriter {
public:
    GenericDXFWriter(const CString& path, const CString& comment, bool strokeText);

protected:
    LineStyle StyleOfLine(const char* kind) const override;
    // A backslash is written as "-".
    std::string TextOf(const char* kind, const char* text) const override;

    int cutColour;
    int plotColour;
    CString cutLayer;
    CString plotLayer;
};
