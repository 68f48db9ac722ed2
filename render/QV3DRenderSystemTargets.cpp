// Framebuffer objects for offscreen drawing: depth-peel layers and texture targets.
// The core framebuffer entry points serve both paths: every context this system
// makes offers them, and they behave as the EXT forms do.
#include "render/QV3DRenderSystem.h"

#include "render/QV3DErrorLog.h"
#include "render/QV3DRenderTarget.h"

#include <GL/glew.h>

namespace {

// Creates, binds, resolves and frees the framebuffers used for depth peeling and for drawing into
// a texture. Both kinds run the same way: Bind selects the multisampled framebuffer if there is
// one and the textured one otherwise, the caller draws, and Finish resolves the samples into the
// textures and returns to framebuffer 0. Depth-peel targets are built whole by
// CreateRenderTargetDepthPeel, texture targets at their first bind. A name of 0 means there is no
// GL object, and the delete helpers restore it, so a repeated destroy finds nothing to free.
void DeleteTextureName(unsigned& name)
{
    if (name != 0)
        glDeleteTextures(1, &name);
    name = 0;
}

void DeleteRenderbufferName(unsigned& name)
{
    if (name != 0)
        glDeleteRenderbuffers(1, &name);
    name = 0;
}

void DeleteFramebufferName(unsigned& name)
{
    if (name != 0)
        glDeleteFramebuffers(1, &name);
    name = 0;
}

// Acts on the texture bound at the time. The default minifying filter expects mipmaps, and with
// only level 0 allocated the texture would be incomplete, so the filter has to be set.
void ClampedNearest()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Colour linearly, then depth exactly, from the multisampled framebuffer.
void Resolve(unsigned from, unsigned to, int width, int height)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Two blits, because GL rejects a linear filter when the mask includes depth. Source and
    // destination sizes are equal, as a multisample resolve needs.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

} // namespace

// Returns false and leaves the names untouched when fewer than 2 samples are set or the feature is
// off; callers go by the framebuffer name and then draw straight into the textures. On success the
// new framebuffer stays bound.
bool QV3DRenderSystem::GenMultiSampleFBO(int width, int height, unsigned& framebuffer, unsigned& colour,
                                         unsigned& depth, bool withDepth)
{
    if (m_msaaSamples < 2 || !m_fboMultiSampleEnabled)
        return false;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_msaaSamples, GL_RGBA8, width, height);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Sized as the depth textures it resolves into: a depth blit needs equal formats.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_msaaSamples, GL_DEPTH_COMPONENT24, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (withDepth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return true;
}

// Colour only: with withDepth false no depth buffer is made, so the dummy name never receives one.
bool QV3DRenderSystem::GenMultiSampleFBO(int width, int height, unsigned& framebuffer, unsigned& colour)
{
    unsigned unused = 0;
    return GenMultiSampleFBO(width, height, framebuffer, colour, unused, false);
}

void QV3DRenderSystem::GenFBOColorTexture(int width, int height, unsigned& texture, bool withAlpha)
{
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    ClampedNearest();
    glTexImage2D(GL_TEXTURE_2D, 0, withAlpha ? GL_RGBA8 : GL_RGB8, width, height, 0, withAlpha ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
}

// Has the same 24-bit format as the multisampled depth buffer, which the depth blit in Resolve
// depends on. The texture is left bound but not attached.
void QV3DRenderSystem::GenFBODepthTexture(int width, int height, unsigned& texture)
{
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    ClampedNearest();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
}

// Unlike the texture makers, this also attaches its result, so the target framebuffer must be
// bound before the call.
void QV3DRenderSystem::GenFBODepthBuffer(int width, int height, unsigned& renderbuffer)
{
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

// Accepts 2 to 7 layers and sizes above 0, and returns null otherwise or when the framebuffer
// check fails. The returned object belongs to the caller, who frees the GL names with
// DestroyRenderTargetDepthPeel and then deletes it.
QV3DRenderTargetDepthPeeling* QV3DRenderSystem::CreateRenderTargetDepthPeel(unsigned width, unsigned height,
                                                                            unsigned layers)
{
    if (!m_fbosEnabled || width == 0 || height == 0 || layers < 2 || layers > 7)
        return nullptr;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    auto* target = new QV3DRenderTargetDepthPeeling(width, height, layers);
    target->m_colourTextures.assign(layers, 0);
    target->m_framebuffers.assign(layers, 0);
    for (unsigned& texture : target->m_colourTextures)
        GenFBOColorTexture(w, h, texture, true);
    for (unsigned& texture : target->m_depthTextures)
        GenFBODepthTexture(w, h, texture);
    for (unsigned i = 0; i < layers; ++i) {
        glGenFramebuffers(1, &target->m_framebuffers[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, target->m_framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->m_colourTextures[i], 0);
        // Each layer has its own colour texture, but the layers take turns with two depth
        // textures: 0, 2 and 4 write the first, 1, 3 and 5 the second. A layer can thus read its
        // predecessor's depth while writing its own.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target->m_depthTextures[i % 2], 0);
    }
    GenMultiSampleFBO(w, h, target->m_msFramebuffer, target->m_msColourBuffer, target->m_msDepthBuffer, true);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Frees the GL names only, so the object still needs its own delete.
        DestroyRenderTargetDepthPeel(target);
        delete target;
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Depth peeling frame buffer creation failed.");
        return nullptr;
    }
    return target;
}

// Layers have to be drawn in ascending order, each finished before the next is bound, since a
// layer reads the depth left by the one before and its texture is reused two layers later.
void QV3DRenderSystem::BindRenderTargetDepthPeel(QV3DRenderTargetDepthPeeling* target, int layer)
{
    if (!m_fbosEnabled || !target || layer < 0 || static_cast<unsigned>(layer) >= target->m_layers)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->m_msFramebuffer != 0 ? target->m_msFramebuffer
                                                                   : target->m_framebuffers[layer]);
    glActiveTexture(GL_TEXTURE1);
    if (layer >= 1) {
        // The depth texture this layer does not write: layer 3 writes index 1 and reads (3 + 1) %
        // 2 = 0, which layer 2 filled.
        m_depthPeelDepthTexture = target->m_depthTextures[(layer + 1) % 2];
        glBindTexture(GL_TEXTURE_2D, m_depthPeelDepthTexture);
    } else {
        // The first layer has nothing in front of it to peel away.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Back to unit 0, so that later texture binds do not replace the depth texture on unit 1.
    glActiveTexture(GL_TEXTURE0);
}

// With multisampling, the layer's textures hold its image and depth only after this resolve;
// without it, drawing went there directly.
void QV3DRenderSystem::FinishRenderTargetDepthPeel(QV3DRenderTargetDepthPeeling* target, int layer)
{
    if (!m_fbosEnabled || !target || layer < 0 || static_cast<unsigned>(layer) >= target->m_layers)
        return;
    if (target->m_msFramebuffer != 0)
        Resolve(target->m_msFramebuffer, target->m_framebuffers[layer], static_cast<int>(target->m_width),
                static_cast<int>(target->m_height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Unbinds first so that no framebuffer being deleted is still in use. The target object itself is
// left for the caller to delete.
void QV3DRenderSystem::DestroyRenderTargetDepthPeel(QV3DRenderTargetDepthPeeling* target)
{
    if (!m_fbosEnabled || !target)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (unsigned& texture : target->m_colourTextures)
        DeleteTextureName(texture);
    for (unsigned& texture : target->m_depthTextures)
        DeleteTextureName(texture);
    for (unsigned& framebuffer : target->m_framebuffers)
        DeleteFramebufferName(framebuffer);
    DeleteRenderbufferName(target->m_msColourBuffer);
    DeleteRenderbufferName(target->m_msDepthBuffer);
    DeleteFramebufferName(target->m_msFramebuffer);
}

// m_state 0 means not built yet, 1 ready, 2 failed. The GL objects are made at the first call, so
// a context must be current by then.
void QV3DRenderSystem::BindRenderTarget(QV3DRenderTargetTexture* target)
{
    if (!target)
        return;
    if (target->m_state == 0) {
        // Marked as failed up front, so an early return or a failed check is not retried at each
        // bind; DestroyRenderTarget sets 0 again and allows a new attempt.
        target->m_state = 2;
        if (target->m_width <= 0 || target->m_height <= 0)
            return;
        glGenFramebuffers(1, &target->m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target->m_framebuffer);
        GenFBOColorTexture(target->m_width, target->m_height, target->m_colourTexture, true);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->m_colourTexture, 0);
        if (target->m_depthAsTexture) {
            GenFBODepthTexture(target->m_width, target->m_height, target->m_depth);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target->m_depth, 0);
        } else {
            GenFBODepthBuffer(target->m_width, target->m_height, target->m_depth);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        GenMultiSampleFBO(target->m_width, target->m_height, target->m_msFramebuffer, target->m_msColourBuffer,
                          target->m_msDepthBuffer, true);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            target->m_state = 1;
    }
    if (target->m_state == 1)
        glBindFramebuffer(GL_FRAMEBUFFER, target->m_msFramebuffer != 0 ? target->m_msFramebuffer
                                                                        : target->m_framebuffer);
}

// Must follow the drawing before the colour texture is read, as multisampled content reaches it
// only through the resolve.
void QV3DRenderSystem::FinishRenderTarget(QV3DRenderTargetTexture* target)
{
    if (!target)
        return;
    if (target->m_state == 1 && target->m_msFramebuffer != 0)
        Resolve(target->m_msFramebuffer, target->m_framebuffer, target->m_width, target->m_height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void QV3DRenderSystem::DestroyRenderTarget(QV3DRenderTargetTexture* target)
{
    if (!target)
        return;
    DeleteRenderbufferName(target->m_msDepthBuffer);
    DeleteRenderbufferName(target->m_msColourBuffer);
    DeleteFramebufferName(target->m_msFramebuffer);
    DeleteTextureName(target->m_colourTexture);
    // m_depthAsTexture must still have the value it had at creation: textures and renderbuffers
    // have separate name spaces, so the wrong call would miss the object or free another.
    if (target->m_depthAsTexture)
        DeleteTextureName(target->m_depth);
    else
        DeleteRenderbufferName(target->m_depth);
    DeleteFramebufferName(target->m_framebuffer);
    // The next bind builds the target again, at whatever size it then has.
    target->m_state = 0;
}
