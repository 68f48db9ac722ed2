// The solved rig as the analysis display's deformed-rig view draws it, seen from abeam on
// the rig's leeward side: the demonstration's picture of it and the tests that it shows
// what its key names share it.
#pragma once

#include "render/ResultPicture.h"

#include <string>

class CBeamAnalysisBase;
class CBeamAnalysisNew;
class CRigData;
class QV3DCADCamera;
class QV3DSceneManagerMesh;

namespace referencedesigns {

// Whether the rig's leeward side, the side its masthead moves to under its sails, is
// starboard.
bool LeewardIsStarboard(const CBeamAnalysisBase& model);

// Fills the scene's rig node with the deformed rig (displacements `scale` times, slack
// wires marked, texts in `font`) and places the camera orthographic from abeam on the
// leeward side, a little forward of abeam so that the shrouds part, the mast's height
// filling most of the view: a wire its sails leave slack, to leeward, stands in front
// of the mast and of the windward wires. Each mast as built is drawn beside it in
// kBuiltMastColour, so that the eye reads the movement from where the mast was built (a
// mast pre-bent forward and pushed back part of the way shows bent aft of its build, not
// inverted); the axes are those drawn through the origin, the corner's turned off so
// that its red, green and blue stand for nothing else. Returns the view's pixels per
// metre up the mast.
double ShowDeformedRigFromLeeward(QV3DSceneManagerMesh& scene, QV3DCADCamera& camera, CBeamAnalysisNew& model,
                                  CRigData& rig, double scale, unsigned font);
// That view's title (`rig` names the rig: "Reference rig sailing"), saying from which
// side it is seen and how many times the movement is drawn; and its labels: the
// display's key with the masts as built after the spars, and the scale.
std::string DeformedRigTitle(const std::string& rig, const CBeamAnalysisBase& model, double scale);
resultpicture::Labels DeformedRigLabels(const std::string& title, CBeamAnalysisNew& model, double pixelsPerMetre);

} // namespace referencedesigns
