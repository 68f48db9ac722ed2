// The batten pocket's band along the batten, its caches and its cutting patterns.
#include "patches/BattenPatchPanel.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point2i.h"
#include "patches/detail/MaterialDrawColour.h"
#include "platform/GdiPlus.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"

#include <memory>
#include <string>

// Builds the pocket's band along the batten and serves it, with the two end patches, to the
// cutting output, the drawing and the 3D outlines. The builders find the band's two ends on the
// batten's 3D points and leave the panel to DetailPatch's cross-panel functions. Draw and
// GetOutlines3D use cached bands that are rebuilt when their stale flags are set, while
// WritePatches builds its own. All of them take the band's position from GetBattenPositioning, so
// the band and its end patches share one base line.
BattenPatchPanel::BattenPatchPanel() = default;
// Defined here because the unique_ptr members need the complete CrossPanel2d to delete it, and the
// header only declares that class.
BattenPatchPanel::~BattenPatchPanel() = default;

DetailPanelPos BattenPatchPanel::GetBattenPositioning()
{
    const GlobalSettings* settings = GetGlobalSettings();
    // The base line setting counts only when battens are drawn with double lines; with a single
    // line the band is centred on it.
    if (!settings->GetBattenDoubleLines())
        return DetailPanelCentred;
    switch (settings->GetBattenBaseLine()) {
    case 0:
        return DetailPanelRight;
    case 2:
        return DetailPanelLeft;
    default:
        return DetailPanelCentred;
    }
}

void BattenPatchPanel::GetPatchMaterialUsage(int counts[10]) const
{
    // The range check keeps the index inside the caller's ten counters. They are added to and not
    // cleared, so one array can gather the totals of several pockets.
    auto count = [counts](bool on, int material) {
        if (on && material >= 0 && material < 10)
            ++counts[material];
    };
    count(m_bandEnabled, m_materialPocket);
    count(m_inner.GetEnabled(), m_materialInnerEnd);
    count(m_leech.GetEnabled(), m_materialLeechEnd);
}

CrossPanel2d* BattenPatchPanel::BuildBattenBandCrossPanel(CBasicSail& sail, CSailBatten& batten) const
{
    const int w = static_cast<int>(batten.GetWidth());
    // What the band has beyond the batten is split between the two sides, and the cast drops the
    // fraction: a band of 101 on a batten of 40 gives 30 a side. A band narrower than the batten
    // gives a negative excess: 30 on 40 gives -5.
    const int e = static_cast<int>((m_bandWidth - w) * 0.5);
    return BuildBattenBandCrossPanel(sail, batten, w, e);
}

CrossPanel2d* BattenPatchPanel::BuildBattenBandCrossPanel(CBasicSail& sail, CSailBatten& batten, int width,
                                                          int excess) const
{
    const DetailPanelPos pos = GetBattenPositioning();
    int n = 0;
    std::unique_ptr<Point3i[]> pts(batten.GetPoints3d(n, -1.0, true));
    // A line needs two points; callers must be ready for the null that results.
    if (!pts || n < 2)
        return nullptr;
    const bool full = batten.IsFullBatten();
    // A partial batten's band ends at this distance along the polyline: length 8000 with an inner
    // seam of 50 ends it at 8050. A full batten ignores the reach, takes the last point and passes
    // 0 as the end length.
    const double reach = static_cast<double>(batten.GetLength()) + m_innerSeamWidth;
    const Point3i end = full ? pts[n - 1] : GeomUtil::PointOnPolyLine(pts.get(), n, reach);
    const double endLength = full ? 0.0 : reach;
    if (batten.GetVertBatten())
        return BuildBandCrossPanelVerticalNext(sail, pts[0], end, width, pos, excess, endLength);
    return BuildBandCrossPanelNext(sail, pts[0], end, width, pos, excess, endLength);
}

CrossPanel2d* BattenPatchPanel::GetBandCrossPanel(CBasicSail& sail, CSailBatten& batten)
{
    // A failed build clears the flag but leaves the pointer null, so the next call tries again. A
    // rebuild deletes the previous band, so callers must not keep the returned pointer across
    // calls.
    if (!m_bandPanel || m_bandPanelStale) {
        m_bandPanel.reset(BuildBattenBandCrossPanel(sail, batten));
        m_bandPanelStale = false;
    }
    return m_bandPanel.get();
}

CrossPanel2d* BattenPatchPanel::GetBandCrossPanelDrawing(CBasicSail& sail, CSailBatten& batten)
{
    if (!m_drawingBandPanel || m_drawingBandPanelStale) {
        m_drawingBandPanel.reset(BuildBattenBandCrossPanel(sail, batten));
        // The excesses are cut from a separate panel, so the plain band in m_bandPanel stays
        // whole. That is why the excess setters need to mark only the drawing band stale.
        if (m_drawingBandPanel)
            m_drawingBandPanel->ApplyNegativeExcess(&sail, m_excessInner, m_excessLeech);
        m_drawingBandPanelStale = false;
    }
    return m_drawingBandPanel.get();
}

void BattenPatchPanel::WritePatches(CBasicSail& sail, CSailBatten& batten, int index, panelWriter& writer,
                                    Point2d origin, int materialFilter)
{
    const DetailPanelPos pos = GetBattenPositioning();
    const bool all = materialFilter < 0;
    // A band of no width is not drawn either: writing it would cut a sliver.
    if (GetEnabledBandAndValid() && (all || materialFilter == m_materialPocket)) {
        const std::string label = std::to_string(index);
        const std::string name = "batten pocket " + std::to_string(index);
        // Only a partial batten that is not vertical gets a placement distance, the same length
        // plus seam at which its band ends; the others pass 0.
        const int placement =
            !batten.IsFullBatten() && !batten.GetVertBatten() ? batten.GetLength() + m_innerSeamWidth : 0;
        std::unique_ptr<CrossPanel2d> band(BuildBattenBandCrossPanel(sail, batten));
        if (band)
            WriteCrossPanelPatch(writer, origin, band.get(), name.c_str(), label.c_str(), placement, m_excessInner,
                                 m_excessLeech, m_bandWidth);
    }
    if (m_inner.GetEnabled() && (all || materialFilter == m_materialInnerEnd)) {
        // Half the inner seam, fraction dropped (25 gives 12), is handed to the shape before it is
        // used. Draw and GetOutlines3D do the same, so all three work from the current seam width.
        m_inner.SetPatchEndOffset(static_cast<int>(m_innerSeamWidth * 0.5));
        // A full batten's inner end lies at the luff and takes the luff patch; a partial one ends
        // within the sail, and its patch also needs the seam width.
        if (batten.IsFullBatten())
            m_inner.WriteBattenLuffPatch(sail, batten, writer, origin, pos, index);
        else
            m_inner.WriteBattenSailPatch(sail, batten, writer, origin, pos, m_innerSeamWidth, index);
    }
    if (m_leech.GetEnabled() && (all || materialFilter == m_materialLeechEnd))
        m_leech.WriteBattenLeechPatch(sail, batten, writer, origin, pos, index);
}

void BattenPatchPanel::GetOutlines3D(CBasicSail& sail, CSailBatten& batten, LineList3D& lines)
{
    const DetailPanelPos pos = GetBattenPositioning();
    if (GetEnabledBandAndValid()) {
        if (CrossPanel2d* band = GetBandCrossPanelDrawing(sail, batten)) {
            using Edge = Point3i* (CrossPanel2d::*)(int&);
            // The casts pick the overloads that take an int&, so one loop can serve all four
            // edges. Each call hands over a new array, freed at the end of its pass.
            for (Edge edge : {Edge(&CrossPanel2d::Get3dTopPoints), Edge(&CrossPanel2d::Get3dBottomPoints),
                              Edge(&CrossPanel2d::GetLeft3d), Edge(&CrossPanel2d::GetRight3d)}) {
                int n = 0;
                std::unique_ptr<Point3i[]> pts((band->*edge)(n));
                if (pts && n > 0)
                    lines.InsertStrip(pts.get(), n);
            }
        }
    }
    if (m_inner.GetEnabledAndValid()) {
        m_inner.SetPatchEndOffset(static_cast<int>(m_innerSeamWidth * 0.5));
        m_inner.GetOutlines3D(sail, batten, pos, lines);
    }
    if (m_leech.GetEnabledAndValid())
        m_leech.GetOutlines3D(sail, batten, pos, lines);
}

void BattenPatchPanel::Draw(CBasicSail& sail, CSailBatten& batten, Gdiplus::Graphics& g, Point2i origin, double scale,
                            bool mirror)
{
    const DetailPanelPos pos = GetBattenPositioning();
    if (GetEnabledBandAndValid()) {
        const Gdiplus::Color colour = detailpatches::MaterialDrawColour(sail, m_materialPocket);
        // The plain band is used here because DrawBand receives the excesses itself; the drawing
        // band would have negative ones taken off already.
        if (CrossPanel2d* band = GetBandCrossPanel(sail, batten))
            DrawBand(g, *band, m_excessInner, m_excessLeech, colour, origin, scale, mirror);
    }
    if (m_inner.GetEnabledAndValid()) {
        m_inner.SetPatchEndOffset(static_cast<int>(m_innerSeamWidth * 0.5));
        m_inner.Draw(sail, batten, pos, g, origin, scale, mirror,
                     detailpatches::MaterialDrawColour(sail, m_materialInnerEnd));
    }
    if (m_leech.GetEnabledAndValid())
        m_leech.Draw(sail, batten, pos, g, origin, scale, mirror,
                     detailpatches::MaterialDrawColour(sail, m_materialLeechEnd));
}
