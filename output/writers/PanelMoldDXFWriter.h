// The block DXF cutting file of a fibre panel mold: the caller opens one block per
// mold block and every pattern it writes inside lands in that block, placed where
// the caller puts it.
#pragma once

#include "output/writers/AeronautDXFWriter.h"

class PanelMoldDXFWriter : public AeronautDXFWriter {
public:
    PanelMoldDXFWriter(const CString& path, const CString& comment, bool strokeText);

    // Only the placement; no block is opened.
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    // Ends an outline left open; the mold block stays open.
    int EndPattern() override;
    int StartMoldBlock() override;
    int EndMoldBlock() override;
};
