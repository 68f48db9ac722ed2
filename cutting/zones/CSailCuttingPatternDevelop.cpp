// Developing the whole cutting pattern into flat panels: the finished lengths first,
// then every leaf zone, then the sail's details marked into the panels and the
// knockback cut-out's extra cuts trimmed.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "patches/SailWindowPanel.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

namespace {
constexpr const char* kConvergeQuestion = "Finished lengths require convergence. Converge now?";

bool UserAgreesToConverge() { return AfxMessageBox(kConvergeQuestion, MB_ICONWARNING | MB_YESNO) == IDYES; }
} // namespace

void CSailCuttingPattern::DevelopPanels(bool drawDetails, ask_converge_mode mode, bool trimCuts)
{
    // The fallback is written into the pattern's own settings, so it stays there after this call.
    if (m_s.splitSeamWidth == 0)
        m_s.splitSeamWidth = m_s.radialSeamWidth;
    if (m_sail != nullptr) {
        // Silent mode converges even when the lengths already have; the asking mode puts its
        // question only while they have not.
        if (mode == convergeSilently)
            m_sail->ConvergeFinished();
        else if (mode == askToConverge && !m_sail->GetFinishedConverged() && UserAgreesToConverge())
            m_sail->ConvergeFinished();
    }
    m_rootZone.DevelopPanels(this);
    EnforcePatchSymmetry();
    if (drawDetails)
        DrawDetails(false);
    DevelopSecondPlies();
    EnforcePatchPanelSymmetry();
    DevelopUVCovers();
    if (trimCuts) {
        const int n = GetCutoutNum();
        // A root with no child zones holds the panels itself, so its own zone data is trimmed.
        if (m_rootZone.GetZones().empty())
            m_rootZone.GetZoneData().TrimExtraCuts(n);
        else
            for (CSailZone* zone : m_rootZone.GetZones())
                zone->TrimExtraCuts(n);
    }
    DevelopCorvinReinforcementPanels();
    // The pattern owns these panels. They are freed on each development, so with export switched
    // off none are left over.
    for (SailWindowPanel* panel : m_windowPanels)
        delete panel;
    m_windowPanels.clear();
    if (GetGlobalSettings()->GetWindowPanelExport())
        DevelopWindowPanels();
}

// Convergence is always asked for here, never silent, and declining still develops the panels.
void CSailCuttingPattern::DevelopFiberPanels(int fibreSet)
{
    if (m_sail != nullptr && !m_sail->GetFinishedConverged() && UserAgreesToConverge())
        m_sail->ConvergeFinished();
    m_rootZone.DevelopPanelsFiber(this, fibreSet);
    DrawDetails(true);
}
