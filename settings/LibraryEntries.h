// Every entry class of the settings object's libraries and the owned objects it
// creates, copies and deletes, complete: for the code that reads, writes, copies or
// destroys the libraries.
#pragma once

#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "fibres/library/CFiberScrim.h"
#include "fibres/library/CUDTapeMachine.h"
#include "render/library/Material3DData.h"
#include "render/library/SceneLighting.h"
#include "rig/library/BeamMaterial.h"
#include "rig/library/CompositeBaseMaterial.h"
#include "rig/library/CompositeMaterial.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "settings/FiberMaterial.h"
#include "settings/GLMaterial.h"
#include "settings/SavedCurve.h"
#include "settings/ViewLocation.h"
