// Storage of the render error list.
#include "render/QV3DErrorLog.h"

std::vector<CString> QV3DErrorLog::m_errors;
