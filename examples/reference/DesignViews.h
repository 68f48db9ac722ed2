// The reference sails' 2D design views as the design editor shows them: the whole
// design view (rig, outline, sections, battens, details, luff and leech with the
// batten spacings) and a parameter plot, for the demonstration job, the picture tests
// and the benches; and a rig's beam model from abeam.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Rect.h"

#include <string>
#include <vector>

class CBasicSail;
class CBeamAnalysisBase;
class CDC;
class Panel2d;
namespace platform {
class Canvas;
}
namespace Gdiplus {
class Graphics;
}

namespace referencedesigns {

// Fits the design view to width x height and draws every layer of the side view.
void DrawDesignView(Gdiplus::Graphics& g, CBasicSail& sail, int width, int height);

// The camber plot with its data curve (the maximum-depth curve), its title and key of
// the two curves above it and the name of what runs along below it: drawn past the
// frame it is given, so a picture frames it on what it draws.
constexpr const char* kCamberPlotTitle = "Camber and maximum depth up the luff";
constexpr const char* kCamberPlotAlong = "height up the luff (%)";
void DrawCamberPlot(CDC* dc, CBasicSail& sail, int width, int height);

// A sail's plan from the side as a sailmaker labels it: the outline through its corners
// (grey), the luff and the leech as built (red), any further lines (blue), the title and
// the luff, leech and foot lengths above, each corner named beside it, and a one-metre
// scale bar below. Fitted by its corners into width x height less margin; the curves and
// labels may reach past that frame, so a picture frames it on what it draws.
struct PlanCorner {
    std::string name;
    Point3i point;
};
void DrawSailPlan(platform::Canvas& canvas, CBasicSail& sail, const std::vector<PlanCorner>& corners,
                  const std::vector<std::vector<Point3i>>& over, const std::string& title, int width, int height,
                  int margin);

// Developed panels side by side at one scale, as a sailmaker compares them: rows of
// `columns`, the first panel (the foot's) at the bottom left as the bands lie on the sail,
// each panel with its number and its length by width, and a one-metre scale bar. The
// scale is the largest at which every panel fits maxWidth by maxHeight pixels.
struct PanelSheet {
    // Pixels per model unit, the same for every panel.
    double scale = 0.0;
    // Each panel's own box: its extent at the scale, with the drawing's margins.
    std::vector<CRect> boxes;
    CSize size;
};
PanelSheet LayPanelSheet(const std::vector<Panel2d*>& panels, int columns, int maxWidth, int maxHeight);
void DrawPanelSheet(CDC& dc, const std::vector<Panel2d*>& panels, const PanelSheet& sheet);

// A rig's beam and cable model seen from abeam in the current OpenGL context, on white:
// metres, x to the right and z up, from 6 m forward of the mast foot to 7 m aft and
// from 1 m below it to 18.5 m, the 2 : 3 of a picture 160 by 240.
void DrawRigModelFromAbeam(CBeamAnalysisBase& model);
// The same frame with the solved model's displaced nodes, displacements times `scale`.
void DrawSolvedRigModelFromAbeam(CBeamAnalysisBase& model, double scale);

} // namespace referencedesigns
