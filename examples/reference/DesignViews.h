// The reference sails' 2D design views as the design editor shows them: the whole
// design view (rig, outline, sections, battens, details, luff and leech with the
// batten spacings) and a parameter plot, for the demonstration job, the picture tests
// and the benches; a rig's beam model from abeam; section cuts from above; and the
// title, key and scale each of the demonstration's pictures is written with.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Rect.h"
#include "render/ResultPicture.h"

#include <map>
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
// Its title, the key of its layers' colours and its scale as the view fits the sail to
// width x height.
resultpicture::Labels DesignViewLabels(CBasicSail& sail, const std::string& name, int width, int height);

// The camber plot with its data curve (the maximum-depth curve), its value scales
// ticked at round values and the name of what runs along below it: drawn past the frame
// it is given, so a picture frames it on what it draws. Its title, which curve reads off
// which scale, and the design sections' dots and stations are its labels'.
constexpr const char* kCamberPlotTitle = "Camber and maximum depth up the luff";
constexpr const char* kCamberPlotAlong = "height up the luff (%)";
void DrawCamberPlot(CDC* dc, CBasicSail& sail, int width, int height);
resultpicture::Labels CamberPlotLabels(const std::string& name);

// A spinnaker's quick-design plots, as its quick editor draws them: its girth up the sail
// above its vertical camber, each over the height up the luff with its handle curve, the
// curve's handle legs and its handles, on a grey ground that shows the white handles; the
// value scales ticked at round values. kQuickPlotWidth wide and twice kQuickPlotHeight
// high; its labels say what each colour is.
constexpr int kQuickPlotWidth = 500;
constexpr int kQuickPlotHeight = 320;
void DrawQuickDesignPlots(CDC& dc, CBasicSail& sail);
resultpicture::Labels QuickDesignLabels(const std::string& name);

// A sail's plan from the side as a sailmaker labels it: the outline through its corners
// (grey), the luff and the leech as built (red), any further lines (blue) named overName,
// the title and the luff, leech and foot lengths above, each corner named beside it, and
// a one-metre scale bar below with the key of the lines' colours under it. Fitted by its
// corners into width x height less margin; the curves and labels may reach past that
// frame, so a picture frames it on what it draws.
struct PlanCorner {
    std::string name;
    Point3i point;
};
void DrawSailPlan(platform::Canvas& canvas, CBasicSail& sail, const std::vector<PlanCorner>& corners,
                  const std::vector<std::vector<Point3i>>& over, const std::string& overName,
                  const std::string& title, int width, int height, int margin);
// That key: the further lines' entry only where there are any.
std::vector<resultpicture::KeyEntry> SailPlanKey(bool withOver, const std::string& overName);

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
// Its title and the key of the developed panels' line colours.
resultpicture::Labels PanelSheetLabels(const std::string& name);

// Section cuts of a sail seen from above, metres, x to the right and depth y up, each at
// its own angle and drawn to one chord, `width` pixels from its luff end to its leech
// end, all from one luff point: the fan of the leech ends is the sail's twist. The
// design's cuts are black and the flying shape's red; each flying cut's name (its
// height up the luff) is written in a column right of every cut, level with the cut's
// aft end or pushed just clear of the name above, with a thin leader from the end, so
// that no line crosses a name. A cut without a chord is not drawn.
struct SectionCuts {
    std::vector<std::vector<Point3d>> design;
    std::vector<std::vector<Point3d>> flying;
    // One per flying cut.
    std::vector<std::string> names;
};
// The drawing's height, its cuts laid to a chord `width` long.
int SectionCutsHeight(const SectionCuts& cuts, int width);
void DrawSectionCuts(platform::Canvas& canvas, const SectionCuts& cuts, int width);
// Its title, key, and a scale bar of a share of the chord `width` pixels long.
resultpicture::Labels SectionCutsLabels(const std::string& title, int width);

// A rig's beam and cable model seen from abeam in the current OpenGL context, on white:
// metres, x to the right and z up, framed on its nodes with half a metre round them and
// centred in the viewport at one scale both ways. Returns the pixels per metre.
double DrawRigModelFromAbeam(CBeamAnalysisBase& model);
// The solved rig as a rigger reads its spars' bend: each mast where it was solved, its
// offset from the straight line between its solved foot and top magnified `scale`
// times, and each boom's from the line between its solved ends likewise, so that a mast
// bowed forward is drawn bowed forward however far it moved from its build. Spreaders
// and fittings go with the spar node they stand on, and wires run between their ends.
// Each mast as built is drawn the same way, off its own foot-top line, so that the
// bend the sails took out of it shows; the centre of mass keeps its place against the
// main mast. Metres in the model's frame, before the heel.
struct BentRig {
    // Where each node is drawn, by node id.
    std::map<int, Point3d> nodes;
    // Each mast foot to top, solved and as built, as drawn.
    std::vector<std::vector<Point3d>> masts;
    std::vector<std::vector<Point3d>> builtMasts;
    Point3d centreOfMass;
};
BentRig BendFromAbeam(CBeamAnalysisBase& model, double scale);
// That drawing, framed on what it draws (a boom's bend drawn a hundredfold stays in the
// picture), the masts as built in kBuiltMastColour behind the solved rig.
constexpr COLORREF kBuiltMastColour = RGB(150, 180, 235);
double DrawSolvedRigModelFromAbeam(CBeamAnalysisBase& model, double scale);
// The box from abeam (metres: left, bottom, right, top) that holds every node as drawn:
// as built for a `scale` of 0, else as BendFromAbeam draws them with the masts as built.
struct AbeamBox {
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
};
AbeamBox RigExtentFromAbeam(CBeamAnalysisBase& model, double scale);
// The rig pictures' title, key of the spars' and wires' colours, and scale; the solved
// picture's key (`solved` the model it draws, null for a model as built) also names the
// centre of mass and the masts as built, pre-bent when the model builds them so.
resultpicture::Labels RigFromAbeamLabels(const std::string& title, double pixelsPerMetre,
                                         const CBeamAnalysisBase* solved);
// The masts as built in a model's pictures, by what they are: "the mast as built,
// pre-bent forward" or "the mast as built, straight".
std::string BuiltMastName(const CBeamAnalysisBase& model);
// The solved picture's title: what is magnified, and how many times.
std::string BentRigTitle(const std::string& rig, double scale);

} // namespace referencedesigns
