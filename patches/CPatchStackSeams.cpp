// A patch ply's stack seam settings as stored, and the stack panels cut between the
// seam lines, or their mirror image on the other half of a symmetric sail.
#include "patches/CPatchStackSeams.h"

#include "platform/Archive.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CPatchStackSeams, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr UINT kSchema = 2;

// The panels of a layout: between the seams, the first panel's start seam follows its
// edge-2 piece round the outline when the seams cross edge run 2's direction.
bool SeamOrderOf(int alignment, int alignmentAngle)
{
    if (alignment == CStackPatchPanel::AlignEdge2)
        return alignmentAngle != CStackPatchPanel::AcrossReference;
    if (alignment == CStackPatchPanel::AlignEdge3)
        return alignmentAngle == CStackPatchPanel::AcrossReference;
    return true;
}

Point2d MirroredX(const Point2d& p, int x) { return Point2d(2.0 * x - p.x, p.y); }

} // namespace

CPatchStackSeams::~CPatchStackSeams() = default;

void CPatchStackSeams::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CPatchStackSeams));
    if (ar.IsStoring()) {
        ar << m_seamWidth << m_clothWidth << m_alignmentEnabled << m_alignment << m_alignmentAngle
           << m_alignmentAngleToEdge;
        return;
    }
    const UINT schema = std::min(ar.GetObjectSchema(), kSchema);
    // Read whole before anything changes, so a short record leaves the settings as they were.
    int seamWidth = 0;
    int clothWidth = 0;
    bool enabled = false;
    int alignment = 0;
    int alignmentAngle = 0;
    double angleToEdge = m_alignmentAngleToEdge;
    ar >> seamWidth >> clothWidth >> enabled >> alignment >> alignmentAngle;
    if (schema >= 2)
        ar >> angleToEdge;
    m_seamWidth = seamWidth;
    m_clothWidth = clothWidth;
    m_alignmentEnabled = enabled;
    m_alignment = alignment;
    m_alignmentAngle = alignmentAngle;
    m_alignmentAngleToEdge = angleToEdge;
}

void CPatchStackSeams::BuildPanels(CSailPatch& patch, const Point2d* e1, int n1, const Point2d* e2, int n2,
                                   const Point2d* e3, int n3, bool standardHeadPatch, bool reefUpsideDown)
{
    ClearPanels();
    BuildSeamLines(patch, e1, n1, e2, n2, e3, n3, standardHeadPatch, reefUpsideDown);
    int a = m_alignment;
    if (reefUpsideDown && (a == 0 || a == 1))
        a = 1 - a;
    const auto alignment = static_cast<CStackPatchPanel::Alignment>(a);
    const auto angle = static_cast<CStackPatchPanel::AlignmentAngle>(m_alignmentAngle);
    if (m_seamLines.empty()) {
        auto panel = std::make_unique<CStackPatchPanel>(a != 1, alignment, angle, m_seamDirection);
        panel->BuildSingle(e1, n1, e2, n2, e3, n3);
        panel->SetAngleToEdge(m_alignmentAngleToEdge);
        m_panels.push_back(std::move(panel));
        return;
    }
    const bool order = SeamOrderOf(a, m_alignmentAngle);
    const auto newPanel = [&]() {
        m_panels.push_back(std::make_unique<CStackPatchPanel>(order, alignment, angle, m_seamDirection));
        return m_panels.back().get();
    };
    CStackPatchPanel* first = newPanel();
    first->BuildFirst(e1, n1, e2, n2, e3, n3, m_seamLines.front(), m_clothWidth);
    first->AddSeamAllowance(m_seamWidth);
    for (size_t i = 1; i < m_seamLines.size(); ++i) {
        CStackPatchPanel* middle = newPanel();
        middle->BuildMiddle(e1, n1, e2, n2, e3, n3, m_seamLines[i - 1], m_seamLines[i]);
        middle->AddSeamAllowance(m_seamWidth);
    }
    newPanel()->BuildLast(e1, n1, e2, n2, e3, n3, m_seamLines.back(), m_clothWidth);
}

void CPatchStackSeams::BuildPanelsWrapAround(CSailPatch& patch, const Point2d* e1, int n1, const Point2d* e2,
                                             int n2, const Point2d* e3, int n3, const Point2d* e4, int n4, bool flip)
{
    ClearPanels();
    BuildSeamLinesWrapAround(patch, e1, n1, e2, n2, e3, n3, e4, n4, flip);
    const auto alignment = static_cast<CStackPatchPanel::Alignment>(m_alignment);
    const auto angle = static_cast<CStackPatchPanel::AlignmentAngle>(m_alignmentAngle);
    if (m_seamLines.empty()) {
        auto panel = std::make_unique<CStackPatchPanel>(m_alignment != 1, alignment, angle, m_seamDirection);
        panel->BuildSingle(e1, n1, e2, n2, e3, n3);
        panel->SetStoredDirection(flip ? -m_seamDirection : m_seamDirection);
        m_panels.push_back(std::move(panel));
        return;
    }
    // Round the corner the two edge runs are one side of the ply, joined where they
    // meet: both runs start at the corner, so the leading run is walked back to it
    // (taken as it is only when it already ends there); a side that jumped from one
    // run's far end to the other's would cut across the ply.
    std::vector<Point2d> side;
    const Point2d* lead = flip ? e2 : e3;
    const int leadCount = lead != nullptr ? (flip ? n2 : n3) : 0;
    const Point2d* rest = flip ? e3 : e2;
    const int restCount = rest != nullptr ? (flip ? n3 : n2) : 0;
    side.insert(side.end(), lead, lead + leadCount);
    if (leadCount > 1 && restCount > 0 &&
        (lead[0] - rest[0]).norm() < (lead[leadCount - 1] - rest[0]).norm())
        std::reverse(side.begin(), side.end());
    if (restCount > 1)
        side.insert(side.end(), rest + 1, rest + restCount);
    const Point2d* r = side.data();
    const int nr = static_cast<int>(side.size());
    const bool order = SeamOrderOf(m_alignment, m_alignmentAngle);
    const auto newPanel = [&]() {
        m_panels.push_back(std::make_unique<CStackPatchPanel>(order, alignment, angle, m_seamDirection));
        return m_panels.back().get();
    };
    CStackPatchPanel* first = newPanel();
    first->BuildFirst(e1, n1, r, nr, nullptr, 0, m_seamLines.front(), m_clothWidth);
    first->AddSeamAllowance(m_seamWidth);
    for (size_t i = 1; i < m_seamLines.size(); ++i) {
        CStackPatchPanel* middle = newPanel();
        middle->BuildMiddle(e1, n1, r, nr, nullptr, 0, m_seamLines[i - 1], m_seamLines[i]);
        middle->AddSeamAllowance(m_seamWidth);
    }
    newPanel()->BuildLast(e1, n1, r, nr, nullptr, 0, m_seamLines.back(), m_clothWidth);
}

void CPatchStackSeams::SymmetricReplace(const CPatchStackSeams& other, int x)
{
    if (&other == this) {
        // Mirrored onto itself: the same panels and seams, turned over in place.
        m_hasSymmetricPanels = true;
        for (const std::unique_ptr<CStackPatchPanel>& panel : m_panels)
            panel->MirrorX(x);
        for (PatchSeamLine& seam : m_seamLines)
            seam = {MirroredX(seam.farPoint, x), MirroredX(seam.nearPoint, x)};
        return;
    }
    m_hasSymmetricPanels = true;
    ClearPanels();
    for (const std::unique_ptr<CStackPatchPanel>& panel : other.m_panels) {
        auto copy = std::make_unique<CStackPatchPanel>(*panel);
        copy->MirrorX(x);
        m_panels.push_back(std::move(copy));
    }
    m_seamLines.clear();
    for (const PatchSeamLine& seam : other.m_seamLines)
        m_seamLines.push_back({MirroredX(seam.farPoint, x), MirroredX(seam.nearPoint, x)});
}
