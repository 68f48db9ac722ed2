// A patch ply drawn in the patch editor and on printed patch sheets.
#include "patches/CPatchLayer.h"

#include "cutting/panels/RadialPanel2d.h"
#include "geometry/selectPoint.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "patches/detail/PrintLabel.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The pick points of the outline in the editor are this many times the settings' radius.
constexpr double kPickRadiusFactor = 3.0;

// Each byte goes through unsigned char, so one above 127 keeps its value instead of being
// sign-extended: byte 0xE9 becomes character 233. A null pointer gives an empty string.
std::wstring WideLabel(const char* text)
{
    std::wstring wide;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        wide.push_back(static_cast<unsigned char>(*c));
    return wide;
}

} // namespace

// The lines come from the flat runs that UpdateOutline caches, so it has to run first. A list
// passed in selectPoints is emptied and refilled with the pick points of the present outline.
void CPatchLayer::Draw(Gdiplus::Graphics& g, Point2i origin, double scale, std::list<selectPoint*>* selectPoints,
                       bool drawGores, bool mirror, bool thick)
{
    UpdateOutline(false);
    // This test takes in every type but Stack and Ply. DrawPrintout asks for Gores or NarrowGores
    // by name.
    const bool goreLayer = m_layerType != Stack && m_layerType != Ply && m_gores != nullptr;
    if (goreLayer)
        DevelopPatches(true);
    // A ply without a sail is drawn in this black. The alpha the sail returns is not used, since
    // the colour is always built opaque.
    unsigned char rgba[4] = {0, 0, 0, 255};
    if (m_sail != nullptr)
        m_sail->GetMaterialColour(static_cast<int>(m_material), rgba);
    const Gdiplus::Color colour(255, rgba[0], rgba[1], rgba[2]);
    const double width = thick ? 2.0 : 1.0;
    // Adding a half before floor rounds to the nearest whole number: a settings factor of 1.5
    // gives 4.5 and so a radius of 5.
    const int radius = static_cast<int>(
        std::floor(kPickRadiusFactor * GetGlobalSettings()->GetSelectPointDisplayRadiusFactor() + 0.5));

    UiUtils::DrawCurve(g, m_edge1Points, m_numEdge1Points, colour, origin, scale, width, mirror);
    UiUtils::DrawCurve(g, m_edge2Points, m_numEdge2Points, colour, origin, scale, width, mirror);
    if (!m_writeStraightGoreEnds || m_layerType == Stack)
        UiUtils::DrawCurve(g, m_curvePoints, m_numCurvePoints, colour, origin, scale, width, mirror);
    else if (goreLayer)
        m_gores->DrawOutline(g, origin, scale, colour, mirror);
    // This line joins the starts of the two edge runs. Without a patch board UpdateOutline sets
    // both starts to the same corner, and the line shrinks to a point.
    if (m_edge1Points != nullptr && m_edge2Points != nullptr && m_numEdge1Points > 0 && m_numEdge2Points > 0) {
        Point2d board[2] = {m_edge1Points[0], m_edge2Points[0]};
        UiUtils::DrawCurve(g, board, 2, colour, origin, scale, width, mirror);
    }

    if (selectPoints != nullptr) {
        // The list owns its points, so they are deleted before the pointers are dropped. A caller
        // must not keep a pointer from an earlier drawing.
        for (selectPoint* p : *selectPoints)
            delete p;
        selectPoints->clear();
        if (m_outline != nullptr) {
            int n = 0;
            std::unique_ptr<Point2d[]> straight(m_outline->GetPolylineStraight(n));
            UiUtils::DrawSelectPoints(g, straight.get(), n, 1, *selectPoints, Gdiplus::Color(0xFFFF0000), origin,
                                      scale, radius, axis_type{}, mirror);
        }
    }
    if (goreLayer && drawGores)
        m_gores->Draw(g, origin, scale, mirror);
}

// The pieces or gores are drawn first, then the red outline, then the stack seams. The flat flag
// chooses between the cached flat runs and the points on the sail in space.
void CPatchLayer::DrawPrintout(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror, bool outlineOnly,
                               bool outlineWithGores, bool stackSeams, bool labels, int layerNumber, bool flat)
{
    DevelopPatches(true);
    if (m_sail == nullptr || m_parent == nullptr || m_curvePoints == nullptr)
        return;
    // Only x takes this sign, so mirroring flips the drawing about the vertical through the
    // origin.
    const double s = mirror ? -1.0 : 1.0;
    const std::wstring pos = WideLabel(m_parent->GetPositionLabel());
    const bool reef = IsAt(PatchLocation::ReefLuff) || IsAt(PatchLocation::ReefLeech);
    const bool goreLayer = m_gores != nullptr && (m_layerType == Gores || m_layerType == NarrowGores);

    if (m_layerType == Ply && !outlineOnly) {
        const std::string sep = GetGlobalSettings()->GetPanelLabelSeparator().GetString();
        const std::string label = std::string(m_parent->GetPositionLabel() != nullptr ? m_parent->GetPositionLabel() : "");
        for (size_t i = 0; i < m_plyPanels.size(); ++i) {
            // With position R, separator "-", layer 2 and the first piece, a ply prints R2-1. On a
            // reef patch whose GetReefNum is 0 it prints R1-2_1, the reef number coming before the
            // layer.
            const std::string text =
                reef ? label + std::to_string(m_parent->GetReefNum() + 1) + sep + std::to_string(layerNumber) + "_" +
                           std::to_string(i + 1)
                     : label + std::to_string(layerNumber) + sep + std::to_string(i + 1);
            m_plyPanels[i]->DrawPrintout2D(g, origin, scale, mirror, CString(text.c_str()));
        }
    } else if (goreLayer && !outlineOnly) {
        if (flat)
            m_gores->DrawPrintout2D(g, origin, scale, mirror, labels, pos, layerNumber);
        else
            m_gores->DrawPrintout(g, origin, scale, mirror, labels, pos, layerNumber);
    }

    // The outline as sail points: flat points stand in the side view's x-z plane.
    std::vector<Point3i> curve, e1, e2;
    if (flat) {
        // The flat y becomes z and the new y is zero, so both sources share the placing code
        // below. The cast drops the fraction towards zero: -3.7 becomes -3.
        const auto lift = [](const Point2d* pts, int n) {
            std::vector<Point3i> out;
            for (int i = 0; pts != nullptr && i < n; ++i)
                out.emplace_back(static_cast<int>(pts[i].x), 0, static_cast<int>(pts[i].y));
            return out;
        };
        curve = lift(m_curvePoints, m_numCurvePoints);
        e1 = lift(m_edge1Points, m_numEdge1Points);
        e2 = lift(m_edge2Points, m_numEdge2Points);
    } else {
        int n1 = 0, n2 = 0, nc = 0;
        // Both edges are fetched before the curve, because the curve call takes them and their
        // counts. A null result leaves its line empty, and the loop below skips it.
        std::unique_ptr<Point3i[]> a(m_parent->GetEdge1Points3d(this, n1));
        std::unique_ptr<Point3i[]> b(m_parent->GetEdge2Points3d(this, n2));
        std::unique_ptr<Point3i[]> c(GetAdjustedFinalCurvePointsFor3D(nc, a.get(), b.get(), n1, n2));
        if (a != nullptr)
            e1.assign(a.get(), a.get() + n1);
        if (b != nullptr)
            e2.assign(b.get(), b.get() + n2);
        if (c != nullptr)
            curve.assign(c.get(), c.get() + nc);
    }
    // Screen y grows downwards, so z is subtracted. With origin x 100 and scale 0.1, x 234 lands
    // on pixel 123, or on 77 when mirrored.
    const auto place = [&](const Point3i& p) {
        return Gdiplus::Point(static_cast<int>(std::floor(s * scale * p.x + origin.x + 0.5)),
                              static_cast<int>(std::floor(origin.y - scale * p.z + 0.5)));
    };
    const auto placeF = [&](const Point3i& p) {
        return std::make_pair(static_cast<float>(s * scale * p.x + origin.x),
                              static_cast<float>(origin.y - scale * p.z));
    };

    if (!goreLayer || outlineOnly || outlineWithGores) {
        Gdiplus::Pen red(Gdiplus::Color(255, 255, 0, 0), 2.0f);
        for (const std::vector<Point3i>* line : {&curve, &e1, &e2}) {
            if (line->empty())
                continue;
            std::vector<Gdiplus::Point> screen;
            for (const Point3i& p : *line)
                screen.push_back(place(p));
            g.DrawLines(&red, screen.data(), static_cast<int>(screen.size()));
        }
        // Seam lines are printed with labels of their own further down, so the plain layer label
        // is left out when there are any.
        const bool seamLabels = stackSeams && m_layerType == Stack && m_stackSeams.GetNumSeams() > 0;
        if (labels && (!goreLayer || outlineOnly) && (m_layerType != Ply || outlineOnly) && !seamLabels &&
            !curve.empty()) {
            const std::wstring text =
                reef ? pos + std::to_wstring(m_parent->GetReefNum() + 1) + L"/" + std::to_wstring(layerNumber)
                     : pos + std::to_wstring(layerNumber);
            // The label sits at the middle sample, not at half the curve's length: index 2 of five
            // samples.
            const auto [x, y] = placeF(curve[curve.size() / 2]);
            printlabel::Draw(g, printlabel::Fit(text), x, y);
        }
    }

    if (stackSeams && m_layerType == Stack) {
        m_stackSeams.PrintSeamLines(g, origin, scale, mirror, labels, pos, layerNumber);
        // The piece at the start of the first edge is labelled here. Three seams make four pieces,
        // so with alignment angle 1 its number is 4; with another angle it is 1.
        if (labels && !e1.empty()) {
            const std::wstring last =
                m_stackSeams.GetAlignmentAngle() == 1 ? std::to_wstring(m_stackSeams.GetNumSeams() + 1) : L"1";
            const auto [x, y] = placeF(e1.front());
            printlabel::Draw(g, printlabel::Fit(pos + std::to_wstring(layerNumber) + L"/" + last), x, y);
        }
    }
}
