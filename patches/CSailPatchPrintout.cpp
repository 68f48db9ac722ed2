// A patch on printed sheets (all plies on one sheet, or a page per ply), its stack
// seams over the plies, and the boxes and scale its callers place it by.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "platform/GdiPlus.h"
#include "sail/CBasicSail.h"

namespace {

// A stack ply without seams prints on the first page with the others; every other
// ply also gets a page of its own.
bool IsPagePly(CPatchLayer& ply) { return !(ply.GetLayerType() == CPatchLayer::Stack && ply.GetNumStackSeams() == 0); }

} // namespace

double CSailPatch::getAbsFactor() const { return m_sail != nullptr ? m_sail->GetLuffLength() : 1.0; }

void CSailPatch::GetBoundingBox(Point3i& min, Point3i& max)
{
    for (CPatchLayer* ply : m_layers)
        if (ply != nullptr)
            ply->GetBoundingBox(min, max);
}

void CSailPatch::GetBoundingBox(Point2d& min, Point2d& max)
{
    for (CPatchLayer* ply : m_layers) {
        if (ply == nullptr)
            continue;
        Point2d lo = min;
        Point2d hi = max;
        ply->GetBoundingBox(lo, hi);
        min = Point2d::min(min, lo);
        max = Point2d::max(max, hi);
    }
}

void CSailPatch::DrawStackLayerSeams(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror)
{
    for (CPatchLayer* ply : m_layers)
        if (ply != nullptr && ply->GetLayerType() == CPatchLayer::Stack && ply->GetStackSeams().GetAlignmentEnabled())
            ply->GetStackSeams().DrawSeamLines(g, offset, scale, mirror);
}

int CSailPatch::GetNumPrintoutSingle()
{
    if (!GetValidPatchLocation() || !m_active)
        return 0;
    // The first page is printed whenever there is a ply, page plies or not: counting
    // it only beside a stack ply without seams left a patch of page plies alone one
    // page short, so its last ply fell off the printed sheets.
    int pages = 0;
    bool anyPly = false;
    for (CPatchLayer* ply : m_layers) {
        if (ply == nullptr)
            continue;
        anyPly = true;
        if (IsPagePly(*ply))
            ++pages;
    }
    return anyPly ? pages + 1 : 0;
}

bool CSailPatch::DrawPrintoutSingle(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror, int page,
                                    bool measureOnly)
{
    if (!GetValidPatchLocation() || !m_active)
        return false;
    if (page <= 0) {
        bool anyPage = false;
        for (size_t i = 0; i < m_layers.size(); ++i) {
            CPatchLayer* ply = m_layers[i];
            if (ply == nullptr)
                continue;
            anyPage = anyPage || IsPagePly(*ply);
            if (!measureOnly)
                ply->DrawPrintout(g, offset, scale, mirror, true, true, false, true, static_cast<int>(i) + 1, true);
        }
        return anyPage;
    }
    int seen = 0;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        CPatchLayer* ply = m_layers[i];
        if (ply == nullptr || !IsPagePly(*ply))
            continue;
        ++seen;
        if (seen < page)
            continue;
        if (seen == page) {
            if (!measureOnly)
                ply->DrawPrintout(g, offset, scale, mirror, false, true, true, true, static_cast<int>(i) + 1, true);
            continue;
        }
        // Another page ply follows the one drawn.
        return true;
    }
    return false;
}

void CSailPatch::DrawPrintout(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror)
{
    if (!GetValidPatchLocation() || !m_active)
        return;
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i] != nullptr)
            m_layers[i]->DrawPrintout(g, offset, scale, mirror, false, false, false, false, 0, false);
}

void CSailPatch::DrawLayout(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror)
{
    for (CPatchLayer* ply : m_layers)
        if (ply != nullptr)
            ply->Draw(g, offset, scale, nullptr, true, mirror, false);
}

void CSailPatch::DrawOutlines(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror)
{
    if (!GetValidPatchLocation())
        return;
    for (CPatchLayer* ply : m_layers)
        if (ply != nullptr)
            ply->Draw(g, offset, scale, nullptr, false, mirror, false);
}

void CSailPatch::DrawLargestOutline(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror)
{
    if (!GetValidPatchLocation())
        return;
    CPatchLayer* largest = nullptr;
    for (CPatchLayer* ply : m_layers)
        if (ply != nullptr && (largest == nullptr || ply->GetLength() > largest->GetLength()))
            largest = ply;
    if (largest != nullptr)
        largest->Draw(g, offset, scale, nullptr, false, mirror, false);
}
