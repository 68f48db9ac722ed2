// Vertex buffers of the entities: lazy upload on first bind, the client arrays of the
// fixed-function path, and the draw commands over them.
#include "render/QV3DRenderSystem.h"

#include "render/LineList3D.h"
#include "render/Model2D.h"
#include "render/Model3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DModelResource.h"

#include <GL/glew.h>

#include <cstdint>

namespace {

// While a buffer is bound, OpenGL reads its pointer arguments as byte offsets into that buffer, so
// the number is passed in the shape of a pointer.
const void* ByteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }

// The result is false in every case, so a bind method can log and fail in one return statement.
bool ReportInvalidBuffer()
{
    QV3DErrorLog::PushError(QV3DErrorLog::Application, "Invalid vertex buffer.");
    return false;
}

// Segments need two vertices each.
bool DrawableLines(const LineList3D* lines)
{
    if (!lines)
        return false;
    const std::size_t count = lines->GetData().size();
    // Three vertices are refused because the last would have no partner; four make two segments.
    // An empty list is refused too.
    return count >= 2 && count % 2 == 0;
}

// A non-zero name of a buffer filled with the bytes, or 0.
unsigned UploadBuffer(GLenum target, const void* data, std::size_t bytes)
{
    unsigned name = 0;
    glGenBuffers(1, &name);
    if (name == 0)
        return 0;
    // The buffer stays bound to the target on return.
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    return name;
}

} // namespace

// True means the uploads were tried, not that both names exist: either can still be 0, which the
// caller has to check. On false both names keep their old values.
bool QV3DRenderSystem::GenVBO(Model3D* model, unsigned& vertexBuffer, unsigned& indexBuffer)
{
    if (!model || !model->CheckValid() || model->Vertices().empty() || model->Faces().empty())
        return false;
    vertexBuffer = UploadBuffer(GL_ARRAY_BUFFER, model->Vertices().data(), model->Vertices().size() * sizeof(ModelVertex));
    // Faces are copied as raw memory, so ModelFace must stay three unsigned 32-bit indices without
    // padding, as glDrawElements reads them later.
    indexBuffer = UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, model->Faces().data(), model->Faces().size() * sizeof(ModelFace));
    return true;
}

bool QV3DRenderSystem::BindVertexBuffer(QV3DModelResource* resource)
{
    if (!resource)
        return ReportInvalidBuffer();
    if (!m_vbosEnabled) {
        if (!resource->m_model || !resource->m_model->CheckValid())
            return ReportInvalidBuffer();
        // Without buffers the arrays point straight into the model's own memory, so its vertices
        // must not move or be freed before the draw.
        const auto* base = reinterpret_cast<const unsigned char*>(resource->m_model->Vertices().data());
        glVertexPointer(3, GL_FLOAT, sizeof(ModelVertex), base);
        // The normal follows the three position floats at byte 12 and the texture coordinates
        // follow the normal at 24; these offsets must change together with ModelVertex.
        glNormalPointer(GL_FLOAT, sizeof(ModelVertex), base + 12);
        glTexCoordPointer(2, GL_FLOAT, sizeof(ModelVertex), base + 24);
        return true;
    }
    // The upload is tried once. Its outcome is stored, so a failed mesh is not retried every
    // frame, and later edits to an uploaded model do not reach the buffer.
    if (resource->m_uploadState == 0) {
        GenVBO(resource->m_model, resource->m_vertexBuffer, resource->m_indexBuffer);
        // Both buffers are needed to draw, so a single missing name marks the whole resource as
        // unusable.
        resource->m_uploadState = resource->m_vertexBuffer != 0 && resource->m_indexBuffer != 0 ? 1 : 2;
    }
    if (resource->m_uploadState != 1 || !glIsBuffer(resource->m_vertexBuffer) || !glIsBuffer(resource->m_indexBuffer))
        return ReportInvalidBuffer();
    // The vertex buffer has to be bound before the pointer calls, since each of them records the
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, resource->m_vertexBuffer);
    glVertexPointer(3, GL_FLOAT, sizeof(ModelVertex), ByteOffset(0));
    glNormalPointer(GL_FLOAT, sizeof(ModelVertex), ByteOffset(12));
    glTexCoordPointer(2, GL_FLOAT, sizeof(ModelVertex), ByteOffset(24));
    // The index buffer is read from this binding when glDrawElements runs, so it must stay bound
    // until then.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, resource->m_indexBuffer);
    return true;
}

bool QV3DRenderSystem::BindVertexBuffer(QV3DLinesEntity* entity)
{
    if (!entity)
        return ReportInvalidBuffer();
    const LineList3D* lines = entity->m_lines;
    if (!m_vbosEnabled) {
        if (!DrawableLines(lines))
            return ReportInvalidBuffer();
        const auto* base = reinterpret_cast<const unsigned char*>(lines->GetData().data());
        glVertexPointer(3, GL_FLOAT, sizeof(LineList3D::Vertex), base);
        // The colour is four bytes directly after the three position floats, hence offset 12.
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(LineList3D::Vertex), base + 12);
        return true;
    }
    if (entity->m_uploadState == 0) {
        // Failure is recorded first, so an undrawable list and a missing buffer name both end in
        // state 2; only a successful upload changes it to 1.
        entity->m_uploadState = 2;
        if (DrawableLines(lines)) {
            entity->m_vertexBuffer = UploadBuffer(GL_ARRAY_BUFFER, lines->GetData().data(),
                                                  lines->GetData().size() * sizeof(LineList3D::Vertex));
            if (entity->m_vertexBuffer != 0)
                entity->m_uploadState = 1;
        }
    }
    if (entity->m_uploadState != 1 || !glIsBuffer(entity->m_vertexBuffer))
        return ReportInvalidBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, entity->m_vertexBuffer);
    glVertexPointer(3, GL_FLOAT, sizeof(LineList3D::Vertex), ByteOffset(0));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(LineList3D::Vertex), ByteOffset(12));
    return true;
}

bool QV3DRenderSystem::BindVertexBuffer(QV3DModelEntity2D* entity)
{
    if (!entity)
        return ReportInvalidBuffer();
    const Model2D* model = entity->m_model;
    // Validity matters to the client arrays on every call, but to the buffer path only at the
    // first upload.
    const bool valid = model && model->CheckValid();
    if (!m_vbosEnabled) {
        if (!valid)
            return ReportInvalidBuffer();
        const auto* base = reinterpret_cast<const unsigned char*>(model->GetData().data());
        glVertexPointer(2, GL_FLOAT, sizeof(Model2D::Vertex), base);
        // Two position floats fill bytes 0 to 7, two texture coordinates 8 to 15, and the colour
        // bytes start at 16.
        glTexCoordPointer(2, GL_FLOAT, sizeof(Model2D::Vertex), base + 8);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Model2D::Vertex), base + 16);
        return true;
    }
    if (entity->m_uploadState == 0) {
        if (valid)
            entity->m_vertexBuffer = UploadBuffer(GL_ARRAY_BUFFER, model->GetData().data(),
                                                  model->GetData().size() * sizeof(Model2D::Vertex));
        // An invalid model skips the upload, leaves the name at 0 and so ends in state 2.
        entity->m_uploadState = entity->m_vertexBuffer != 0 ? 1 : 2;
    }
    if (entity->m_uploadState != 1 || !glIsBuffer(entity->m_vertexBuffer))
        return ReportInvalidBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, entity->m_vertexBuffer);
    glVertexPointer(2, GL_FLOAT, sizeof(Model2D::Vertex), ByteOffset(0));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Model2D::Vertex), ByteOffset(8));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Model2D::Vertex), ByteOffset(16));
    return true;
}

// Draws from the arrays set up by BindVertexBuffer, which must have succeeded for the same
// resource just before.
void QV3DRenderSystem::DoRenderCommands(QV3DModelResource* resource, int subMesh)
{
    if (!resource || !resource->m_model)
        return;
    const Model3D& model = *resource->m_model;
    std::size_t first = 0;
    std::size_t count = model.Faces().size();
    // The sign is tested before the cast, as -1 would otherwise turn into a huge unsigned index.
    // Any index out of range keeps the full face range set above.
    if (subMesh >= 0 && static_cast<std::size_t>(subMesh) < model.SubMeshes().size()) {
        first = static_cast<std::size_t>(model.SubMeshes()[subMesh].firstFace);
        count = static_cast<std::size_t>(model.SubMeshes()[subMesh].faceCount);
    }
    if (count == 0)
        return;
    // The same first face is a byte offset into the bound index buffer or an address in the
    // model's memory. With 12-byte faces, first = 10 gives offset 120.
    const void* indices = m_vbosEnabled ? ByteOffset(first * sizeof(ModelFace))
                                        : static_cast<const void*>(model.Faces().data() + first);
    // OpenGL counts indices, not triangles: two faces are drawn with a count of 6.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * count), GL_UNSIGNED_INT, indices);
}

void QV3DRenderSystem::DoRenderCommands(QV3DLinesEntity* entity)
{
    // The count is in vertices, two for each segment.
    if (entity && entity->m_lines)
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(entity->m_lines->GetData().size()));
}

// Draws the list's second vertex set, from GetDataExt, as triangles. The arrays bound beforehand
// must cover that set; the line BindVertexBuffer above sets up GetData instead.
void QV3DRenderSystem::DoRenderCommandsExt(QV3DLinesEntity* entity)
{
    if (entity && entity->m_lines)
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(entity->m_lines->GetDataExt().size()));
}

void QV3DRenderSystem::DoRenderCommands(QV3DModelEntity2D* entity)
{
    if (entity && entity->m_model)
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(entity->m_model->GetData().size()));
}

void QV3DRenderSystem::DestroyResource(QV3DModelResource* resource)
{
    // Without buffer support no names were ever made here, so there is nothing to delete.
    // Otherwise the context must be current.
    if (!m_vbosEnabled || !resource)
        return;
    if (resource->m_indexBuffer != 0)
        glDeleteBuffers(1, &resource->m_indexBuffer);
    if (resource->m_vertexBuffer != 0)
        glDeleteBuffers(1, &resource->m_vertexBuffer);
    // Zeroed names keep a second call from deleting again. The upload state is left alone, so a
    // resource that was uploaded is not uploaded anew by a later bind.
    resource->m_indexBuffer = 0;
    resource->m_vertexBuffer = 0;
}

void QV3DRenderSystem::DestroyResource(QV3DLinesEntity* entity)
{
    if (!m_vbosEnabled || !entity)
        return;
    if (entity->m_vertexBuffer != 0)
        glDeleteBuffers(1, &entity->m_vertexBuffer);
    // The line list itself stays; the entity's destructor frees it.
    entity->m_vertexBuffer = 0;
}

void QV3DRenderSystem::DestroyResource(QV3DModelEntity2D* entity)
{
    if (!m_vbosEnabled || !entity)
        return;
    if (entity->m_vertexBuffer != 0)
        glDeleteBuffers(1, &entity->m_vertexBuffer);
    // Only the buffer goes here, while the item keeps its model and its upload state.
    entity->m_vertexBuffer = 0;
}
