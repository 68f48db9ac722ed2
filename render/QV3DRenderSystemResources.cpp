// What the render system owns by id (materials, textures, fonts) and its release.
#include "render/QV3DRenderSystem.h"

#include "render/ModelMaterial.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DFont.h"
#include "render/QV3DTextureResource.h"

#include <GL/glew.h>

#include <cstdio>

// Materials, textures and fonts sit in maps keyed by id that own what they point to, beside a
// white texture held on its own. DestroyResources also does the GL side of the release, so it
// needs a current context, and it empties the maps, which leaves the destructor nothing to delete
// twice. AddFont fills the font map and GetFont looks ids up in it.
QV3DRenderSystem::~QV3DRenderSystem()
{
    for (auto& [id, material] : m_materials)
        delete material;
    for (auto& [id, texture] : m_textures)
        delete texture;
    for (auto& [id, font] : m_fonts)
        delete font;
    delete m_whiteTexture;
}

void QV3DRenderSystem::DestroyResources()
{
    // Everything goes, maps and pointer included: a lookup after this (a scene still
    // naming an id) finds nothing instead of freed memory.
    for (auto& [id, material] : m_materials)
        delete material;
    m_materials.clear();
    for (auto& [id, texture] : m_textures) {
        DeleteTexture(texture);
        delete texture;
    }
    m_textures.clear();
    if (m_whiteTexture) {
        DeleteTexture(m_whiteTexture);
        delete m_whiteTexture;
        m_whiteTexture = nullptr;
    }
    for (auto& [id, font] : m_fonts) {
        if (font->m_texture != 0)
            glDeleteTextures(1, &font->m_texture);
        delete font;
    }
    m_fonts.clear();
}

// Returns the new id, or 0 when the font data does not load; the failure is then logged and no
// entry is made.
unsigned QV3DRenderSystem::AddFont(const CString& path, unsigned pixelSize)
{
    auto* font = new QV3DFont(pixelSize);
    if (!font->LoadFreeTypeData(path.GetString())) {
        char message[1024];
        // A long path is cut so that the message fits 1023 characters and its terminator.
        std::snprintf(message, sizeof message, "Could not load font: %s", path.GetString());
        QV3DErrorLog::PushError(QV3DErrorLog::Application, message);
        delete font;
        return 0;
    }
    font->BuildAtlas();
    const unsigned id = m_nextFontId++;
    m_fonts[id] = font;
    return id;
}

unsigned QV3DRenderSystem::AddFont(const char* name, unsigned pixelSize)
{
    return AddFont(GetResourcesFilePath(name), pixelSize);
}

QV3DFont* QV3DRenderSystem::GetFont(unsigned id) const
{
    const auto it = m_fonts.find(id);
    return it == m_fonts.end() ? nullptr : it->second;
}

// 0 means no font, as in AddFont.
unsigned QV3DRenderSystem::GetDefaultFont() const { return m_fonts.empty() ? 0 : m_fonts.begin()->first; }
