// A ply cover's panels: plies of the sail's developed panels, cut to the part the
// cover lies over and given the cover's excess.
#include "patches/CUVCover.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "settings/GlobalSettings.h"
#include "sail/CBasicSail.h"

#include <memory>

// Turns the panels of the sail into the cover's own plies and stores them in m_panels. A helper
// copies one source panel into a new ply with the cover's excesses, and the builder then trims
// each ply against the inner outline and the perimeter. The builder first deletes the earlier
// plies, so pointers to them die with each rebuild. Every ply returned by the helper belongs to
// its caller until it is pushed into m_panels, which DeletePanels frees.
UVPanel2d* CUVCover::get_basic_uvpanel(Panel2d* panel, bool flip)
{
    auto ply = std::make_unique<UVPanel2d>();
    CSailCuttingPattern* pattern = m_sail != nullptr ? m_sail->GetCuttingPattern() : nullptr;
    // A null or unmatched panel still yields a ply, only without initialisation, so callers can
    // dereference the result without a null test.
    if (panel == nullptr)
        return ply.release();
    if (auto* radial = dynamic_cast<RadialPanel2d*>(panel); radial != nullptr && panel->GetType() == Panel2d::radial) {
        // Clearing extras and flipping act on a local copy, which leaves the sail's own panel
        // unchanged for the next build.
        RadialPanel2d copy(radial);
        copy.ClearExtras();
        if (flip)
            copy.Flip();
        ply->InitialisePly(&copy, m_luffExcess, m_leechExcess, m_footExcess, m_headExcess, m_outlineExcess, pattern);
    } else if (auto* cross = dynamic_cast<CrossPanel2d*>(panel); cross != nullptr && panel->GetType() == Panel2d::cross) {
        CrossPanel2d copy(cross);
        copy.ClearExtras();
        if (flip)
            copy.Flip(cross->GetFlipOrigin());
        // A cross ply's cut edges take the bottom cross-seam width.
        const int seamWidth = static_cast<int>(copy.GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM));
        ply->InitialiseCoverPly(&copy, m_luffExcess, m_leechExcess, m_footExcess, m_headExcess, m_outlineExcess,
                                pattern, seamWidth);
    }
    return ply.release();
}

void CUVCover::BuildSecondPlyPanels(std::vector<Panel2d*>& panels, bool cutOnly)
{
    DeletePanels();
    int count = 0;
    // The returned array is owned here and copied into A; a null result leaves A empty.
    std::unique_ptr<Point3i[]> inner(GetOutlinePoints3d(0.0, 100.0, count));
    const std::vector<Point3i> A = inner != nullptr ? std::vector<Point3i>(inner.get(), inner.get() + count)
                                                    : std::vector<Point3i>();
    const std::vector<Point3i> B = GetPerimeter();
    const GlobalSettings* settings = GetGlobalSettings();
    const bool flip = settings != nullptr && settings->GetFlipped();
    const bool spline = m_outline.GetSpline();

    if (cutOnly) {
        for (Panel2d* source : panels) {
            std::unique_ptr<UVPanel2d> ply(get_basic_uvpanel(source, flip));
            ply->Cut3dPointsToPerimeter(B, A, !m_clockwise, !spline);
            // A ply is kept when the cut took effect or when it lies wholly inside the perimeter;
            // otherwise the unique_ptr frees it at the end of the pass.
            if (ply->GetPly3dDone() || ply->CheckInside(B, m_clockwise))
                m_panels.push_back(ply.release());
        }
    } else {
        for (Panel2d* source : panels) {
            std::unique_ptr<UVPanel2d> ply(get_basic_uvpanel(source, flip));
            std::vector<std::vector<Point2d>> parts = ply->Get2dPointsInPanelEx(A);
            // No part of the outline crosses this panel, so it is either wholly in the cover and
            // kept uncut, or left out.
            if (parts.empty()) {
                if (ply->CheckInside(B, m_clockwise))
                    m_panels.push_back(ply.release());
                continue;
            }
            ply->CutSecondPly(parts[0], B, m_clockwise);
            // The outline crosses the panel twice: a ply that cannot hold the second
            // crossing as well leaves it to a ply of its own.
            if (parts.size() == 2 && !ply->CutSecondPly(parts[1], B, m_clockwise)) {
                // The first ply has already been cut along parts[0], so the second starts again
                // from the source panel. It enters m_panels ahead of the first.
                UVPanel2d* second = get_basic_uvpanel(source, flip);
                second->CutSecondPly(parts[1], B, m_clockwise);
                m_panels.push_back(second);
            }
            m_panels.push_back(ply.release());
        }
        // Runs only once every ply exists, so split plies and those kept whole get the same seams,
        // flip and final cut.
        for (UVPanel2d* ply : m_panels) {
            ply->BuildPlySeams();
            if (m_coverSide == 1)
                ply->Flip();
            ply->Cut3dPointsToPerimeter(B, A, !m_clockwise, !spline);
        }
    }
    // Counted from the result, since a source panel can give no ply, one or two: three panels, one
    // outside and one split, give 0 + 2 + 1 = 3.
    m_plyPanelCount = static_cast<int>(m_panels.size());
    m_developed = true;
    m_secondPlyBuilt = true;
}
