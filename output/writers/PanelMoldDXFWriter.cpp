// The panel mold block DXF dialect: blocks per mold block.
#include "output/writers/PanelMoldDXFWriter.h"

// Writes patterns into DXF blocks whose bounds the caller controls: StartMoldBlock, then
// StartPattern and EndPattern around each pattern, then EndMoldBlock. StartPattern only sets the
// placement fields and clears the outline flag; EndPattern ends the outline.
PanelMoldDXFWriter::PanelMoldDXFWriter(const CString& path, const CString& comment, bool strokeText)
    : AeronautDXFWriter(path, comment, strokeText)
{
    SetFiberPanelMoldOutput(true);
}

int PanelMoldDXFWriter::StartPattern(Point2d origin, double angle_, char*, Point2d)
{
    offset = origin;
    angle = angle_;
    outlineOpen = false;
    return 0;
}

int PanelMoldDXFWriter::EndPattern()
{
    EndOutline();
    return 0;
}

int PanelMoldDXFWriter::StartMoldBlock()
{
    if (file.IsOpen())
        OpenBlock();
    return 0;
}

int PanelMoldDXFWriter::EndMoldBlock()
{
    file.Write("0\nENDBLK\n");
    return 0;
}
