// The cutting pattern's developed panels sent out: to a cutting-file writer, to the text
// report of their edge lengths, or as their outlines on the sail; and the patches'
// pieces for the printed panel report.
#include "cutting/zones/CSailCuttingPattern.h"

#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "sail/CBasicSail.h"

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

bool CSailCuttingPattern::GetPanelOutputFileOffset(CString label, Point2d& offset)
{
    return m_rootZone.GetPanelOutputFileOffset(label, offset);
}

void CSailCuttingPattern::GetDevelopedPatchPrintEntities(std::vector<PrintEntityOutputData*>& entities)
{
    if (m_sail == nullptr)
        return;
    for (CSailPatch* patch : m_sail->GetPatchList()) {
        if (patch == nullptr || !patch->IsActive())
            continue;
        for (int i = 0; i < patch->GetNumLayers(); ++i)
            if (CPatchLayer* layer = patch->GetLayer(i))
                layer->GetDevelopedPatchPrintEntities(entities, i);
    }
}
