// The reference sails' 2D design views as the design editor shows them: the whole
// design view (rig, outline, sections, battens, details, luff and leech with the
// batten spacings) and a parameter plot, for the demonstration job, the picture tests
// and the benches; and a rig's beam model from abeam.
#pragma once

class CBasicSail;
class CBeamAnalysisBase;
class CDC;
namespace Gdiplus {
class Graphics;
}

namespace referencedesigns {

// Fits the design view to width x height and draws every layer of the side view.
void DrawDesignView(Gdiplus::Graphics& g, CBasicSail& sail, int width, int height);

// The camber plot with its data curve (the maximum-depth curve).
void DrawCamberPlot(CDC* dc, CBasicSail& sail, int width, int height);

// A rig's beam and cable model seen from abeam in the current OpenGL context, on white:
// metres, x to the right and z up, from 6 m forward of the mast foot to 7 m aft and
// from 1 m below it to 18.5 m, the 2 : 3 of a picture 160 by 240.
void DrawRigModelFromAbeam(CBeamAnalysisBase& model);
// The same frame with the solved model's displaced nodes, displacements times `scale`.
void DrawSolvedRigModelFromAbeam(CBeamAnalysisBase& model, double scale);

} // namespace referencedesigns
