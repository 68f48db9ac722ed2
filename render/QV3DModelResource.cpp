/*
 * A resource deletes its model along with itself, but not its OpenGL buffers.
 */
#include "render/QV3DModelResource.h"

#include "render/Model3D.h"

QV3DModelResource::~QV3DModelResource() { delete m_model; }
