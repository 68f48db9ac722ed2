// A line entity frees its list; the render system frees its buffer.
#include "render/QV3DLinesEntity.h"

#include "render/LineList3D.h"

QV3DLinesEntity::~QV3DLinesEntity() { delete m_lines; }
