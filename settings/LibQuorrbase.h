// The core library's exported start-up functions, reached by the viewer, the
// analysis library and any other host.
#pragma once

#include "platform/ExtensionModule.h"

class GlobalSettings;

// Links the library's classes and resources into one more module of the host; each
// call adds one link, released when the library is unloaded.
QUORR_EXPORT_C CDynLinkLibrary* InitLibQuorrbase();
// Deletes the settings object. A second call does nothing.
QUORR_EXPORT_C void CloseLibQuorrbase();
// The one settings object, created when the library is loaded; null after
// CloseLibQuorrbase.
QUORR_EXPORT_C GlobalSettings* GetGlobalSettings();
