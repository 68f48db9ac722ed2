// Materials and textures the entities name by id, and the texture upload.
#include "render/QV3DRenderSystem.h"

#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "render/ModelMaterial.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DTextureResource.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

// Ids come from a counter and are not handed out again after a deletion, so an old id finds
// nothing instead of another material. The map owns the object until DeleteMaterial.
unsigned QV3DRenderSystem::AddMaterial()
{
    auto* material = new ModelMaterial;
    material->m_id = m_nextMaterialId++;
    m_materials[material->m_id] = material;
    return material->m_id;
}

// Returns null for an unknown id. The setters below turn that into doing nothing, and BindMaterial
// keeps the previous material.
ModelMaterial* QV3DRenderSystem::GetMaterial(unsigned id) const
{
    const auto it = m_materials.find(id);
    return it == m_materials.end() ? nullptr : it->second;
}

// Uses the same colour for ambient and diffuse. The colourRef overload comes through here too, and
// both end in the overload that writes the material.
void QV3DRenderSystem::SetMaterialColour(unsigned id, const float rgba[4])
{
    SetMaterialColour(id, rgba, rgba, rgba[3]);
}

void QV3DRenderSystem::SetMaterialColour(unsigned id, const float ambient[3], const float diffuse[3], float alpha)
{
    ModelMaterial* material = GetMaterial(id);
    if (!material)
        return;
    // The size of the member sets how much is copied, so both arrays must hold at least that many
    // floats.
    std::memcpy(material->m_ambient, ambient, sizeof material->m_ambient);
    std::memcpy(material->m_diffuse, diffuse, sizeof material->m_diffuse);
    material->m_alpha = alpha;
}

void QV3DRenderSystem::SetMaterialColour(unsigned id, const colourRef& colour)
{
    const float rgba[4] = {colour.GetRedf(), colour.GetGreenf(), colour.GetBluef(), colour.GetAlphaf()};
    SetMaterialColour(id, rgba);
}

// Stored as given; BindMaterial limits the shininess to 1..128 when it sends it to GL.
void QV3DRenderSystem::SetMaterialSpecular(unsigned id, float specular, float shininess)
{
    if (ModelMaterial* material = GetMaterial(id)) {
        material->m_specular = specular;
        material->m_shininess = shininess;
    }
}

// Id 0 means no texture, and the material is then drawn with plain white. The texture used before
// is not deleted and stays available under its id.
void QV3DRenderSystem::SetMaterialTexture(unsigned id, unsigned textureId)
{
    if (ModelMaterial* material = GetMaterial(id))
        material->m_textureId = textureId;
}

// Reaches the shader when BindMaterial next runs, and only for the two lit mesh programs.
void QV3DRenderSystem::SetMaterialDepthBias(unsigned id, float bias)
{
    if (ModelMaterial* material = GetMaterial(id))
        material->m_depthBias = bias;
}

void QV3DRenderSystem::SetMaterialWireframe(unsigned id, bool wireframe)
{
    if (ModelMaterial* material = GetMaterial(id))
        material->m_wireframe = wireframe;
}

void QV3DRenderSystem::SetMaterialDepthTestDisabled(unsigned id, bool disabled)
{
    if (ModelMaterial* material = GetMaterial(id))
        material->m_depthTestDisabled = disabled;
}

// withTexture also deletes the texture under its id. Other materials naming that id keep it, but
// find nothing and fall back to white. As this may free a GL texture, the context should be
// current.
void QV3DRenderSystem::DeleteMaterial(unsigned id, bool withTexture)
{
    const auto it = m_materials.find(id);
    if (it == m_materials.end())
        return;
    if (withTexture && it->second->m_textureId != 0)
        DeleteTexture(it->second->m_textureId);
    delete it->second;
    m_materials.erase(it);
}

// Takes ownership of the texture and gives it an id. Nothing is sent to GL here: the upload waits
// for the first BindTexture, so textures can be added without a current context.
unsigned QV3DRenderSystem::StoreTexture(QV3DTextureResource* texture, bool mipmaps)
{
    texture->m_id = m_nextTextureId++;
    texture->m_mipmaps = mipmaps;
    m_textures[texture->m_id] = texture;
    return texture->m_id;
}

// Returns 0 if the image cannot be loaded or is empty, the value materials take as no texture. The
// failure goes to the error log, with a very long path cut to fit the message.
unsigned QV3DRenderSystem::AddTexture(const CString& path, bool mipmaps)
{
    // The path goes to the loader as the bytes the file system takes, so names
    // beyond ASCII open as they are.
    Gdiplus::Bitmap bitmap(path.GetString());
    if (bitmap.GetLastStatus() != Gdiplus::Ok || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0) {
        char message[1024];
        std::snprintf(message, sizeof message, "Could not load image: %s", path.GetString());
        QV3DErrorLog::PushError(QV3DErrorLog::Application, message);
        return 0;
    }
    // The bitmap lives only in this function; the overload copies its pixels before returning.
    return AddTexture(&bitmap, mipmaps);
}

unsigned QV3DRenderSystem::AddTexture(const char* name, bool mipmaps)
{
    return AddTexture(GetResourcesFilePath(name), mipmaps);
}

// Copies the image pixel by pixel into a new texture, so the caller keeps its bitmap and may free
// it afterwards.
unsigned QV3DRenderSystem::AddTexture(Gdiplus::Bitmap* bitmap, bool mipmaps)
{
    if (!bitmap || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0)
        return 0;
    const int width = static_cast<int>(bitmap->GetWidth());
    const int height = static_cast<int>(bitmap->GetHeight());
    auto* texture = new QV3DTextureResource(width, height, false, 0);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Gdiplus::Color colour;
            if (bitmap->GetPixel(x, y, &colour) != Gdiplus::Ok)
                colour = Gdiplus::Color(0xff000000u);
            texture->SetPixelValue(colour.GetR(), colour.GetG(), colour.GetB(), colour.GetA(), x, y);
        }
    }
    return StoreTexture(texture, mipmaps);
}

unsigned QV3DRenderSystem::AddTexture(unsigned width, unsigned height, bool mipmaps)
{
    if (width == 0 || height == 0)
        return 0;
    return StoreTexture(new QV3DTextureResource(static_cast<int>(width), static_cast<int>(height), false, 0),
                        mipmaps);
}

// Copies as many bytes as the new texture's pixel store holds, so data must be at least that long,
// with four bytes per pixel. The caller keeps its buffer.
unsigned QV3DRenderSystem::AddTextureRGBA(const unsigned char* data, unsigned width, unsigned height, bool mipmaps)
{
    if (!data || width == 0 || height == 0)
        return 0;
    auto* texture = new QV3DTextureResource(static_cast<int>(width), static_cast<int>(height), false, 0);
    std::memcpy(texture->m_pixels.data(), data, texture->m_pixels.size());
    return StoreTexture(texture, mipmaps);
}

QV3DTextureResource* QV3DRenderSystem::GetTexture(unsigned id) const
{
    const auto it = m_textures.find(id);
    return it == m_textures.end() ? nullptr : it->second;
}

// The GL texture is released first, while the object still knows its name; then the object and its
// map entry go. An unknown id is ignored.
void QV3DRenderSystem::DeleteTexture(unsigned id)
{
    const auto it = m_textures.find(id);
    if (it == m_textures.end())
        return;
    DeleteTexture(it->second);
    delete it->second;
    m_textures.erase(it);
}

void QV3DRenderSystem::DeleteTexture(QV3DTextureResource* texture)
{
    // Name 0 means never uploaded, so such a texture needs no GL call. Resetting the name makes a
    // second call harmless.
    if (texture && texture->m_textureName != 0) {
        glDeleteTextures(1, &texture->m_textureName);
        texture->m_textureName = 0;
    }
}

// Uploads on first use and only binds after that, so pixels changed later are not sent again from
// here. m_uploadState goes from 0 to 1 on upload, or to 2 for a texture without a size. In state 2
// the call binds nothing and the previous texture stays bound.
void QV3DRenderSystem::BindTexture(QV3DTextureResource* texture)
{
    if (!texture)
        return;
    if (texture->m_uploadState == 0) {
        if (texture->m_textureWidth == 0 || texture->m_textureHeight == 0) {
            texture->m_uploadState = 2;
            return;
        }
        glGenTextures(1, &texture->m_textureName);
        glBindTexture(GL_TEXTURE_2D, texture->m_textureName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The entry point is null where GLEW was not loaded or the driver lacks it. The filter
        // must then be plain linear, since a filter that expects mipmaps makes a texture without
        // them incomplete.
        const bool mipmaps = texture->m_mipmaps && glGenerateMipmap != nullptr;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(texture->m_textureWidth),
                     static_cast<GLsizei>(texture->m_textureHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->m_pixels.data());
        if (mipmaps)
            glGenerateMipmap(GL_TEXTURE_2D);
        texture->m_uploadState = 1;
        return;
    }
    if (texture->m_uploadState == 1)
        glBindTexture(GL_TEXTURE_2D, texture->m_textureName);
}

// Created on first request and kept outside m_textures, so it has no id there and DeleteTexture by
// id cannot remove it. Its upload goes through BindTexture like any other.
QV3DTextureResource* QV3DRenderSystem::GetPlainWhiteTexture()
{
    if (!m_whiteTexture)
        m_whiteTexture = new QV3DTextureResource(32, 32, false, 255);
    return m_whiteTexture;
}
