// Developing the whole cutting pattern into flat panels: the finished lengths first,
// then every leaf zone, then the sail's details marked into the panels.
#include "cutting/CSailCuttingPattern.h"

#include "cutting/CSailZone.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"

void CSailCuttingPattern::DevelopPanels(bool drawDetails, ask_converge_mode mode, bool)
{
    if (m_s.splitSeamWidth == 0)
        m_s.splitSeamWidth = m_s.radialSeamWidth;
    if (m_sail != nullptr) {
        if (mode == convergeSilently)
            m_sail->ConvergeFinished();
        else if (mode == askToConverge && !m_sail->GetFinishedConverged() &&
                 AfxMessageBox("Finished lengths require convergence. Converge now?", MB_ICONWARNING | MB_YESNO) ==
                     IDYES)
            m_sail->ConvergeFinished();
    }
    m_rootZone.DevelopPanels(this);
    if (drawDetails)
        DrawDetails(false);
}
