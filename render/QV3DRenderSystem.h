// The render system of one 3D view's OpenGL context: made by GenerateContext at the
// best level the driver grants, it keeps materials, textures and fonts by id and
// draws the scene managers' entities (the OpenGL 1 and 2 paths; QVRenderSystemGL3
// draws the 3.3 core path).
#pragma once

#include "platform/CString.h"
#include "render/Matrix4x4.h"

#include <map>
#include <string>
#include <vector>

namespace platform {
class GLDevice;
struct GLConfigInfo;
} // namespace platform

namespace Gdiplus {
class Bitmap;
} // namespace Gdiplus

class ModelMaterial;
class colourRef;
class Model3D;
class QV3DCADCamera;
class QV3DFont;
class QV3DLight;
class QV3DLinesEntity;
class QV3DModelEntity;
class QV3DModelEntity2D;
class QV3DModelResource;
class QV3DRenderTargetDepthPeeling;
class QV3DRenderTargetTexture;
class QV3DShader;
class QV3DTextureResource;
struct QV3DDrawCall;

// The shader programs a render system makes.
enum ShaderType : int {
    LitMesh = 1,
    LitMeshDepthPeel = 2,
    TexturedQuad = 3,
    Lines = 4,
    LinesDepthPeel = 5,
    ExtrudedLines = 6,
    ExtrudedLinesDepthPeel = 7,
};

class QV3DRenderSystem {
public:
    // A new render system for the device's surface, or null after a message box
    // saying why; no context is current on return.
    static QV3DRenderSystem* GenerateContext(platform::GLDevice* device);
    // Of configurations offering four samples, the first of the deepest depth
    // (never 0) whose channels are 8 bits each; -1 for none.
    static int ChooseMultisampleFormat(const std::vector<platform::GLConfigInfo>& configs);

    QV3DRenderSystem(void* context, int samples);
    // The render system owns what it names by id; copies would free it twice.
    QV3DRenderSystem(const QV3DRenderSystem&) = delete;
    QV3DRenderSystem& operator=(const QV3DRenderSystem&) = delete;

    virtual void BindMaterial(unsigned materialId, float& alpha);
    virtual void InitViewport(QV3DCADCamera& camera);
    virtual void InitLighting(const std::vector<QV3DLight*>& lights);
    virtual void Render(const std::vector<QV3DModelEntity*>& entities, const std::vector<QV3DDrawCall>& drawCalls);
    virtual void RenderOpaqueLines(const std::vector<QV3DLinesEntity*>& entities);
    virtual void Render2D(const std::vector<QV3DModelEntity2D*>& entities, QV3DCADCamera& camera);
    virtual void RenderCartesianAxis(QV3DCADCamera& camera);

protected:
    virtual void RenderFullScreenQuad(int width, int height);

public:
    virtual void RenderFullScreenQuad(QV3DRenderTargetDepthPeeling* target, int width, int height, int layer);
    virtual void RenderFullScreenQuad(QV3DRenderTargetTexture* target, int width, int height);
    virtual void RendeExtrudedLines(const std::vector<QV3DLinesEntity*>& entities);
    virtual void RenderTexturedQuad(QV3DCADCamera& camera, unsigned textureId, unsigned x, unsigned y);
    virtual QV3DShader* CreateShader(ShaderType type);
    virtual void ActivateShader(QV3DShader* shader, QV3DCADCamera& camera);

protected:
    virtual void DestroyResources();
    virtual bool BindVertexBuffer(QV3DModelEntity2D* entity);
    virtual bool BindVertexBuffer(QV3DLinesEntity* entity);
    virtual bool BindVertexBuffer(QV3DModelResource* resource);
    virtual void DoRenderCommandsExt(QV3DLinesEntity* entity);

public:
    virtual ~QV3DRenderSystem();

    // The OpenGL vendor, renderer, version (extensions below version 3), the
    // capability flags, samples and level; the context must be current.
    CString GetInfo() const;
    // The file's path in the folder "Resources3D" beside the running program.
    static CString GetResourcesFilePath(const char* name);
    // Binds the context, empties the error log and switches debug output by the
    // settings; true when the context became current.
    bool MakeCurrentContext(platform::GLDevice* device);
    // Unbinds the context and, with error checking on, reports the log (kept).
    void ReleaseContext();
    // Binds, frees the OpenGL resources and deletes the context.
    void DestroyContext(platform::GLDevice* device);

    int GetMajorGLVersion() const { return m_majorGLVersion; }
    int GetMSAAMultiSamples() const { return m_msaaSamples; }
    bool GetVBOsEnabled() const { return m_vbosEnabled; }
    bool GetFBOsEnabled() const { return m_fbosEnabled; }
    bool GetGLSLEnabled() const { return m_glslEnabled; }
    bool GetFBOMultiSampleEnabled() const { return m_fboMultiSampleEnabled; }
    bool GetErrorChecking() const { return m_errorChecking; }

    // Font registry: ids from 1000000, 0 for a font that cannot be loaded.
    unsigned AddFont(const CString& path, unsigned pixelSize);
    unsigned AddFont(const char* name, unsigned pixelSize);
    QV3DFont* GetFont(unsigned id) const;
    // The smallest registered id; 0 without fonts.
    unsigned GetDefaultFont() const;

    // Materials: ids from 1000; every setter ignores an unknown id.
    unsigned AddMaterial();
    ModelMaterial* GetMaterial(unsigned id) const;
    void SetMaterialColour(unsigned id, const float rgba[4]);
    void SetMaterialColour(unsigned id, const float ambient[3], const float diffuse[3], float alpha);
    void SetMaterialColour(unsigned id, const colourRef& colour);
    void SetMaterialSpecular(unsigned id, float specular, float shininess);
    void SetMaterialTexture(unsigned id, unsigned textureId);
    void SetMaterialDepthBias(unsigned id, float bias);
    void SetMaterialWireframe(unsigned id, bool wireframe);
    void SetMaterialDepthTestDisabled(unsigned id, bool disabled);
    // With the flag, the material's texture goes first.
    void DeleteMaterial(unsigned id, bool withTexture);

    // Textures: ids from 100000, 0 when nothing was made (and no id is used up).
    // Sizes are kept as given, never rounded; the image's top row is row 0.
    unsigned AddTexture(const CString& path, bool mipmaps);
    unsigned AddTexture(const char* name, bool mipmaps);
    unsigned AddTexture(Gdiplus::Bitmap* bitmap, bool mipmaps);
    // Transparent black.
    unsigned AddTexture(unsigned width, unsigned height, bool mipmaps);
    // A copy of width x height x 4 bytes.
    unsigned AddTextureRGBA(const unsigned char* data, unsigned width, unsigned height, bool mipmaps);
    QV3DTextureResource* GetTexture(unsigned id) const;
    void DeleteTexture(unsigned id);
    // The OpenGL texture only; the caller deletes the resource.
    void DeleteTexture(QV3DTextureResource* texture);
    // Uploads on first use (the context current), then binds; a texture that cannot
    // be uploaded binds nothing.
    void BindTexture(QV3DTextureResource* texture);

    // Offscreen layers for depth peeling: null without FBOs, for a zero size, for a
    // layer count outside 2..7, or when the framebuffer is incomplete.
    QV3DRenderTargetDepthPeeling* CreateRenderTargetDepthPeel(unsigned width, unsigned height, unsigned layers);
    // Draws into the layer, reading the previous layer's depth on texture unit 1.
    void BindRenderTargetDepthPeel(QV3DRenderTargetDepthPeeling* target, int layer);
    // Resolves multisampled drawing into the layer and binds the window again.
    void FinishRenderTargetDepthPeel(QV3DRenderTargetDepthPeeling* target, int layer);
    // The OpenGL objects only; the caller deletes the target.
    void DestroyRenderTargetDepthPeel(QV3DRenderTargetDepthPeeling* target);
    // Made on first use; a target that could not be completed is never bound.
    void BindRenderTarget(QV3DRenderTargetTexture* target);
    void FinishRenderTarget(QV3DRenderTargetTexture* target);
    void DestroyRenderTarget(QV3DRenderTargetTexture* target);
    unsigned GetDepthPeelDepthTexture() const { return m_depthPeelDepthTexture; }

    // Depth writes and every colour channel on, then colour, depth and stencil cleared.
    void ClearBuffer(float r, float g, float b, float a);
    // Debugging aid: red lines along every vertex normal of the calls' meshes. On the
    // 3.3 core path they are drawn by the plain line pass, with its program active.
    void RenderNormals(const std::vector<QV3DModelEntity*>& entities, const std::vector<QV3DDrawCall>& drawCalls);

    // No program in use; the active shader stays recorded.
    void DeactivateShader();
    // The program only; the owner deletes the shader.
    void DeleteShader(QV3DShader* shader);

    float GetLineWidthScale() const { return m_lineWidthScale; }
    void SetLineWidthScale(float scale) { m_lineWidthScale = scale; }
    void SetAmbientLight(float r, float g, float b);
    void SetAmbientLightGround(float r, float g, float b);
    float GetWaterHeight() const { return m_waterHeight; }
    void SetWaterHeight(float height) { m_waterHeight = height; }
    void SetBounceLightParams(float factor, float falloff);
    const float* GetAmbientLight() const { return m_ambient; }
    const float* GetAmbientLightGround() const { return m_ambientGround; }
    const double* GetBounceLightParams() const { return m_bounce; }

    // The debug-output callback (OpenGL's GLDEBUGPROC): keeps errors and warnings
    // of every severity but notifications, in the error log.
    static void DebugCallback(unsigned source, unsigned type, unsigned id, unsigned severity, int length,
                              const char* message, const void* userParam);

protected:
    // 32 x 32 white, id 0, made on first call; stands in for materials without texture.
    QV3DTextureResource* GetPlainWhiteTexture();
    unsigned StoreTexture(QV3DTextureResource* texture, bool mipmaps);

    // False, and nothing made, without multisampled FBOs or two samples; the new
    // framebuffer stays bound.
    bool GenMultiSampleFBO(int width, int height, unsigned& framebuffer, unsigned& colour, unsigned& depth,
                           bool withDepth);
    bool GenMultiSampleFBO(int width, int height, unsigned& framebuffer, unsigned& colour);
    void GenFBOColorTexture(int width, int height, unsigned& texture, bool withAlpha);
    void GenFBODepthTexture(int width, int height, unsigned& texture);
    // Attached to the bound framebuffer's depth attachment.
    void GenFBODepthBuffer(int width, int height, unsigned& renderbuffer);

    // Uploads the atlas on first use, then binds it (texture 0 for an empty atlas).
    void BindFont(QV3DFont* font);

    // Compile and link; on failure the error text names the stage and carries its log.
    bool GenShader(unsigned& program, const std::string& vertexSource, const std::string& fragmentSource,
                   std::string& errorText);
    // The same through the ARB shader-object calls.
    bool GenShaderARB(unsigned& program, const std::string& vertexSource, const std::string& fragmentSource,
                      std::string& errorText);

    // Uploads the whole vertices and faces of a valid model; false leaves no names.
    bool GenVBO(Model3D* model, unsigned& vertexBuffer, unsigned& indexBuffer);
    // A sub-mesh index outside the model's sub-meshes draws every face.
    void DoRenderCommands(QV3DModelResource* resource, int subMesh);
    void DoRenderCommands(QV3DLinesEntity* entity);
    void DoRenderCommands(QV3DModelEntity2D* entity);
    void DestroyResource(QV3DModelResource* resource);
    void DestroyResource(QV3DLinesEntity* entity);
    void DestroyResource(QV3DModelEntity2D* entity);

    // The OpenGL context (an EGL context).
    void* m_context;
    std::map<unsigned, ModelMaterial*> m_materials;
    std::map<unsigned, QV3DTextureResource*> m_textures;
    std::map<unsigned, QV3DFont*> m_fonts;
    unsigned m_nextMaterialId = 1000;
    unsigned m_nextTextureId = 100000;
    unsigned m_nextFontId = 1000000;
    // 4 with a multisampled surface, else 0.
    int m_msaaSamples;
    // 1 legacy, 2 OpenGL 2.0, 3 OpenGL 3.3.
    int m_majorGLVersion = 0;
    bool m_vbosEnabled = false;
    bool m_fbosEnabled = false;
    bool m_glslEnabled = false;
    bool m_fboMultiSampleEnabled = false;
    // Copied from the settings on every MakeCurrentContext.
    bool m_errorChecking = true;
    float m_lineWidthScale = 1.0f;
    QV3DShader* m_activeShader = nullptr;
    QV3DTextureResource* m_whiteTexture = nullptr;
    // Depth texture of the previous peel layer.
    unsigned m_depthPeelDepthTexture = 0;
    Matrix4x4<float> m_projection;
    Matrix4x4<float> m_view;
    float m_ambient[3] = {0.3f, 0.3f, 0.3f};
    // The 3.3 path reads these every frame: the ground starts as the sky ambient
    // and the bounce light off.
    float m_ambientGround[3] = {0.3f, 0.3f, 0.3f};
    float m_waterHeight = 0.0f;
    // Factor and falloff.
    double m_bounce[2] = {0.0, 0.0};

private:
    // The scenes release the buffers of the entities they own.
    friend class QV3DSceneManagerBasic;

    static bool SetupPixelFormat(platform::GLDevice* device, int& samples);
};
