// A sail drawing for printing, as DXF: every entity the model writes goes straight
// into the ENTITIES section on layer "0"; blocks are not made, so a viewer or plotter
// that ignores blocks still shows the whole drawing.
#pragma once

#include "exchange/CDXFRenderer.h"

class CSailPrintRenderer : public CDXFRenderer {
public:
    explicit CSailPrintRenderer(const CString& path);
    CSailPrintRenderer(const CSailPrintRenderer&) = default;
    ~CSailPrintRenderer() override;

    // The head (its comment holds the path), an empty BLOCKS section and the opening
    // of ENTITIES; a file that cannot be created shows the writers' box.
    int StartDocument() override;
    // Ends ENTITIES and the file and puts it in place.
    int EndDocument() override;
    // Nothing: the layer stays "0" and no block is made.
    void StartBlock(CString name, CString layer, Point3d base, Point3d insert) override;
    void EndBlock(CString name) override;
};
