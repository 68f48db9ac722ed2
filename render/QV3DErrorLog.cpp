// The render error list and how an entry is composed.
#include "render/QV3DErrorLog.h"

#include "platform/MessageSink.h"

#include <cstdio>

// Collects render errors as finished text lines and shows them together in one message box.
// SetCurrentState records what is being drawn, and PushError puts that context into the entry at
// once, so the state must be set before the error is pushed. Later state changes do not alter
// stored entries.
std::vector<CString> QV3DErrorLog::m_errors;
QV3DErrorLog::EntityType QV3DErrorLog::m_entityType = QV3DErrorLog::None;
int QV3DErrorLog::m_renderGroup = 0;

namespace {

const char* SourcePrefix(QV3DErrorLog::ErrorSource source)
{
    switch (source) {
    case QV3DErrorLog::OpenGL:
        return "OpenGL Error: ";
    case QV3DErrorLog::Application:
        return "Application Error: ";
    }
    return "";
}

// Each format must hold exactly one %d, filled with the render group. None and FullScreenQuad
// yield null, and the entry then goes without context.
const char* ContextFormat(QV3DErrorLog::EntityType type)
{
    switch (type) {
    case QV3DErrorLog::Mesh3D:
        return "Rendering Mesh 3D, Render group: %d: ";
    case QV3DErrorLog::Mesh2D:
        return "Rendering Mesh 2D, Render group: %d: ";
    case QV3DErrorLog::Lines3D:
        return "Rendering Lines 3D, Render group: %d: ";
    default:
        return nullptr;
    }
}

} // namespace

void QV3DErrorLog::PushError(ErrorSource source, const char* message)
{
    CString entry = SourcePrefix(source);
    if (const char* format = ContextFormat(m_entityType)) {
        char context[96];
        std::snprintf(context, sizeof context, format, m_renderGroup);
        entry += context;
    }
    if (message)
        entry += message;
    m_errors.push_back(entry);
}

void QV3DErrorLog::PushError(ErrorSource source, const CString& message) { PushError(source, message.GetString()); }

void QV3DErrorLog::PushError(ErrorSource source, const char* message, EntityType type, int renderGroup)
{
    SetCurrentState(type, renderGroup);
    PushError(source, message);
}

void QV3DErrorLog::SetCurrentState(EntityType type, int renderGroup)
{
    m_entityType = type;
    m_renderGroup = renderGroup;
}

void QV3DErrorLog::ClearErrors() { m_errors.clear(); }

// Showing the list does not empty it; without ClearErrors the same entries appear again next time.
void QV3DErrorLog::ReportErrors()
{
    if (m_errors.empty())
        return;
    CString text;
    for (const CString& e : m_errors) {
        text += e;
        text += "\n";
    }
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONERROR);
}
