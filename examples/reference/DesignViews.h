// The reference sails' 2D design views as the design editor shows them: the whole
// design view (rig, outline, sections, battens, details, luff and leech with the
// batten spacings) and a parameter plot, for the demonstration job, the picture tests
// and the benches.
#pragma once

class CBasicSail;
class CDC;
namespace Gdiplus {
class Graphics;
}

namespace referencedesigns {

// Fits the design view to width x height and draws every layer of the side view.
void DrawDesignView(Gdiplus::Graphics& g, CBasicSail& sail, int width, int height);

// The camber plot with its data curve (the maximum-depth curve).
void DrawCamberPlot(CDC* dc, CBasicSail& sail, int width, int height);

} // namespace referencedesigns
