// The analysis library's exported start-up and close, called once each by the viewer
// or any other host around its use of the library.
#pragma once

#include "platform/ExtensionModule.h"

class Constants;

// Links the library into the host's chain of modules and makes a new constants object
// with the built-in defaults, which becomes the current one and is returned; null
// when it could not be allocated. An earlier object stays valid until CloseLibQuorr.
QUORR_EXPORT_C Constants* InitLibQuorr();
// The same start-up under the name older hosts call.
QUORR_EXPORT_C Constants* InitLibQuorrX7();
// Frees every constants object the start-up made; GetLibConstants is null afterwards.
// Nothing to do without a start-up, or a second time.
QUORR_EXPORT_C void CloseLibQuorr();
