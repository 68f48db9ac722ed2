// The cutting pattern's panel archive for the fibre and tape laying machines.
#include "cutting/zones/CSailCuttingPattern.h"

#include "platform/Archive.h"

namespace {
constexpr int kPanelArchiveVersion = 1;
}

void CSailCuttingPattern::WritePanelsX7MP(CArchive& ar)
{
    if (!ar.IsStoring())
        throw CArchiveException(CArchiveException::readOnly, ar.m_strFileName);
    ar << kPanelArchiveVersion << m_rootZone.GetZoneData().GetNumDevPanels();
    int labelCounter = 1;
    m_rootZone.WritePanelsX7MP(ar, Point2d(0.0, 0.0), labelCounter);
}
