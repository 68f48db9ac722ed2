// Every entry class of the settings object's libraries and the owned objects it
// creates, copies and deletes, complete: for the code that reads, writes, copies or
// destroys the libraries.
#pragma once

#include "fibres/CFiberDensityMeasureDefined.h"
#include "fibres/CFiberHeadConfig.h"
#include "fibres/CFiberMachine.h"
#include "fibres/CFiberScrim.h"
#include "fibres/CUDTapeMachine.h"
#include "render/Material3DData.h"
#include "render/SceneLighting.h"
#include "rig/BeamMaterial.h"
#include "rig/CompositeBaseMaterial.h"
#include "rig/CompositeMaterial.h"
#include "rig/MastPanelSectionInfo.h"
#include "sail/CUserMeasurementLib.h"
#include "settings/FiberMaterial.h"
#include "settings/GLMaterial.h"
#include "settings/SavedCurve.h"
#include "settings/ViewLocation.h"
