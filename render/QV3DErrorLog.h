// The render errors collected while a 3D frame is built (OpenGL debug messages and
// the render system's own errors), shown to the user in one box when the frame ends.
// Process-wide and unguarded: one thread draws between making a context current and
// releasing it.
#pragma once

#include "platform/CString.h"

#include <vector>

class QV3DErrorLog {
public:
    enum ErrorSource { OpenGL = 0, Application = 1 };
    // What is being drawn now; the context text an entry carries.
    enum EntityType { None = 0, Mesh3D = 1, Mesh2D = 2, Lines3D = 3, FullScreenQuad = 4 };

    // Appends "<source prefix><context of what is drawn now><message>"; a source
    // other than the two has no prefix, a null message adds nothing after the context.
    static void PushError(ErrorSource source, const CString& message);
    static void PushError(ErrorSource source, const char* message);
    // Sets the current state first; it stays set after the call.
    static void PushError(ErrorSource source, const char* message, EntityType type, int renderGroup);
    static void SetCurrentState(EntityType type, int renderGroup);
    static void ClearErrors();
    // One error box of all entries, each ended by a newline; nothing when empty.
    static void ReportErrors();

    // Entries in the order pushed.
    static std::vector<CString> m_errors;
    static EntityType m_entityType;
    static int m_renderGroup;
};
