// The cutting pattern's developed panels sent out: to a cutting-file writer, to the text
// report of their edge lengths, or as their outlines on the sail.
#include "cutting/CSailCuttingPattern.h"

#include "platform/NumericLocale.h"
#include "platform/TextFile.h"

void CSailCuttingPattern::WritePanels(panelWriter& writer, int option)
{
    int counter = 1;
    m_rootZone.WritePanels(writer, option, Point2d(0.0, 0.0), counter);
}

void CSailCuttingPattern::WritePanelDetails(CString path)
{
    platform::TextFileWriter file;
    if (!file.Open(path.GetString()))
        return;
    int luff = 0;
    int leech = 0;
    int foot = 0;
    {
        const platform::CLocaleScope cLocale;
        m_rootZone.WritePanelDetails(file.Stream(), luff, leech, foot);
        std::fprintf(file.Stream(), "\nLuff: %.3d\n", luff);
        std::fprintf(file.Stream(), "\nLeech: %.3d\n", leech);
        std::fprintf(file.Stream(), "\nFoot: %.3d\n", foot);
    }
    file.Commit();
}

void CSailCuttingPattern::WriteMoldProjection(panelWriter* writer)
{
    m_rootZone.DevelopPanels(this);
    m_rootZone.WriteMoldProjection(writer);
}
