// The libraries' message boxes, beeps and file dialogs shown as Qt's on the
// user-interface thread.
#pragma once

namespace viewerqt {

void InstallDialogSinks();
// Puts the built-in sinks back (before the application object goes).
void RemoveDialogSinks();

} // namespace viewerqt
