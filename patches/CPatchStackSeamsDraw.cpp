// The stack seam lines of a patch ply drawn over the ply in the editor and on printed
// sheets.
#include "patches/CPatchStackSeams.h"

#include "patches/detail/PrintLabel.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"

void CPatchStackSeams::DrawSeamLines(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror) const
{
    // Dashed black, so the seams read as lines to sew, not edges to cut.
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 2.0f);
    const Gdiplus::REAL dashes[] = {5.0f, 5.0f};
    pen.SetDashPattern(dashes, 2);
    for (const PatchSeamLine& seam : m_seamLines) {
        const Point2i a = UiUtils::AppToScreen(seam.nearPoint, origin, scale, mirror, 0.0);
        const Point2i b = UiUtils::AppToScreen(seam.farPoint, origin, scale, mirror, 0.0);
        g.DrawLine(&pen, a.x, a.y, b.x, b.y);
    }
}

void CPatchStackSeams::PrintSeamLines(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror, bool labels,
                                      const std::wstring& prefix, int number) const
{
    Gdiplus::Pen pen(Gdiplus::Color(255, 255, 0, 0), 2.0f);
    int seam = m_alignmentAngle == 1 ? 1 : 2;
    for (const PatchSeamLine& line : m_seamLines) {
        const Point2i a = UiUtils::AppToScreen(line.nearPoint, origin, scale, mirror, 0.0);
        const Point2i b = UiUtils::AppToScreen(line.farPoint, origin, scale, mirror, 0.0);
        g.DrawLine(&pen, a.x, a.y, b.x, b.y);
        if (labels)
            // Whole, however long the prefix: a cut label would name another seam.
            printlabel::Draw(g, prefix + std::to_wstring(number) + L"/" + std::to_wstring(seam),
                             Point2i((a.x + b.x) / 2, (a.y + b.y) / 2));
        ++seam;
    }
}
