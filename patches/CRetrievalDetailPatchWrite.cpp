// A retrieval patch written to a cutting file: a pattern per layer, placed at the
// patch centre and turned with it, closed by the sail edge where the layer is cut.
#include "patches/CRetrievalDetailPatch.h"

#include "exchange/panelWriter.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/detail/PatchPatternParts.h"
#include "settings/GlobalSettings.h"

#include <string>
#include <vector>

namespace {

// Where a layer's label stands from its lowest outline point.
const Point2d kRetrievalLabelOffset(-750.0, 2500.0);

} // namespace

// Writes one pattern for each layer that has an outline and passes the material filter, where a
// negative material takes them all. Numbers follow the place in the list, so a layer left out does
// not renumber those after it.
void CRetrievalDetailPatch::WritePatches(CBasicSail& sail, int index, panelWriter& writer, Point2d origin,
                                         int material)
{
    const GlobalSettings* settings = GetGlobalSettings();
    const bool flipped = settings->GetFlipped();
    double angle = 0.0;
    const Point3i centre = GetPoint3d(sail, angle);
    Point2d direction = Point2d(1.0, 0.0).rotate(angle);
    // Mirroring reverses the sense of the turn: 30 degrees becomes -30. The position and the
    // points are mirrored to match.
    if (flipped)
        direction.y = -direction.y;
    const double patternAngle = direction.get_angle() * patchpattern::kDegreesPerRadian;
    const Point2d position = origin + Point2d(flipped ? -centre.x : centre.x, centre.z);
    // The label is built whole, whatever the separator's length.
    const std::string separator(static_cast<const char*>(settings->GetPanelLabelSeparator()));

    for (int k = 1; k <= GetNumLayers(); ++k) {
        CRetrievalDetailPatchLayer& layer = *m_layers[static_cast<size_t>(k - 1)];
        if (material >= 0 && material != layer.GetMaterial())
            continue;
        // The cached lines are read directly below, so they must be brought up to date first.
        layer.RebuildIfStale(sail, *this);
        if (layer.m_outline2d.empty())
            continue;
        // Copies, because the excess and the mirroring would otherwise alter the layer's cache.
        std::vector<Point2d> outline = layer.m_outline2d;
        std::vector<Point2d> edge = layer.m_edge2d;
        std::vector<Point2d> reference;
        // The size test must stand before the call, which reads the outline's second and last but
        // one points.
        if (!edge.empty() && outline.size() >= 2 && layer.GetPatchExcess() > 0 &&
            patchpattern::ExtendEdge(edge, outline[outline.size() - 2], outline[1], layer.GetPatchExcess(),
                                     reference)) {
            // The edge starts at the outline's end and ends at its start, so its back goes in
            // front and its front goes behind. The two lines then still meet after the extension.
            outline.insert(outline.begin(), edge.back());
            outline.push_back(edge.front());
        }
        // Mirrored only after the extension, so all three lines change together, and before the y
        // range and the label place are taken from them.
        if (flipped) {
            for (std::vector<Point2d>* line : {&edge, &outline, &reference})
                patchpattern::Mirror(*line);
        }
        // Both limits start at 0, the height of the patch centre in the layer's frame.
        double yMin = 0.0;
        double yMax = 0.0;
        patchpattern::WidenY(edge, yMin, yMax);
        patchpattern::WidenY(outline, yMin, yMax);
        const Point2d labelAt = patchpattern::Lowest(outline) + kRetrievalLabelOffset;

        // The index counts from 0 and k from 1: index 2 and layer 1 give "detail patch 3/1".
        std::string name = "detail patch " + std::to_string(index + 1) + "/" + std::to_string(k);
        writer.StartPattern(position, patternAngle, name.data(), Point2d(yMin, yMax));
        // The edge goes first because it ends where the outline begins, so the two cuts form one
        // continuous loop.
        patchpattern::WriteCut(writer, edge, false);
        patchpattern::WriteCut(writer, outline, false);
        writer.EndOutline();
        patchpattern::WriteReference(writer, reference);
        if (Panel2d::GetPanelWriterItemIsIncluded(writer, Panel2d::PANEL_ITEM_LABEL))
            patchpattern::WriteLabel(writer, "D" + std::to_string(index + 1) + separator + std::to_string(k),
                                     labelAt);
        writer.EndPattern();
    }
}
