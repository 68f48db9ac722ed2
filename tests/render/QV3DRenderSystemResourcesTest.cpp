// Materials and textures kept by id: ids, setters, every way to make a texture, the
// upload, and what is left after the resources are freed.
#include "render/QV3DRenderSystem.h"

#include "support/GLDisplay.h"

#include "geometry/colourRef.h"
#include "platform/GLDevice.h"
#include "platform/ImageFile.h"
#include "render/ModelMaterial.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DTextureResource.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace rendersystemresourcestest {

// Reaches the protected members the drawing operations use.
class ResourceSystem : public QV3DRenderSystem {
public:
    // The null and zero stand in for a device, so the tests built on this class need neither a
    // display nor a current context. They check what the system keeps in memory; the upload to GL
    // is tested further down with a real device.
    ResourceSystem() : QV3DRenderSystem(nullptr, 0) {}
    using QV3DRenderSystem::DestroyResources;
    using QV3DRenderSystem::GetPlainWhiteTexture;
};

// Each test gets a new fixture and so a new system, which is why the tests can count on the first
// ids being 1000 and 100000. The error log is static and outlives the fixture, so it is cleared on
// both sides of each test.
class RenderResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { QV3DErrorLog::ClearErrors(); }
    void TearDown() override { QV3DErrorLog::ClearErrors(); }
    ResourceSystem system;
};

TEST_F(RenderResourcesTest, IdsCountUpPerKindAndFailedTexturesUseNoId)
{
    EXPECT_EQ(system.AddMaterial(), 1000u);
    EXPECT_EQ(system.AddMaterial(), 1001u);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    // A zero width, a zero height, null pixels and a null bitmap each answer 0. The counter must
    // not move for them: the first call that succeeds below still gets 100000.
    EXPECT_EQ(system.AddTexture(0u, 16u, false), 0u);
    EXPECT_EQ(system.AddTexture(16u, 0u, false), 0u);
    EXPECT_EQ(system.AddTextureRGBA(nullptr, 4, 4, false), 0u);
    // The cast picks the bitmap overload; a bare nullptr does not say which pointer type is meant.
    EXPECT_EQ(system.AddTexture(static_cast<Gdiplus::Bitmap*>(nullptr), false), 0u);
    EXPECT_EQ(system.AddTextureRGBA(pixel, 1, 1, true), 100000u);
    EXPECT_EQ(system.AddTexture(2u, 3u, false), 100001u);
    // A deleted id is never given again.
    system.DeleteTexture(100001u);
    EXPECT_EQ(system.GetTexture(100001u), nullptr);
    // The id after the deleted 100001 is 100002. A material that still carries 100001 therefore
    // finds no texture rather than somebody else's.
    EXPECT_EQ(system.AddTexture(1u, 1u, false), 100002u);

    const QV3DTextureResource* rgba = system.GetTexture(100000u);
    ASSERT_TRUE(rgba);
    EXPECT_TRUE(rgba->m_mipmaps);
    // One pixel is 1 * 1 * 4 = 4 bytes, and they must arrive in the caller's order.
    EXPECT_EQ(rgba->m_pixels, std::vector<unsigned char>(pixel, pixel + 4));
    const QV3DTextureResource* empty = system.GetTexture(100002u);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->m_pixels, std::vector<unsigned char>(4, 0)) << "new textures are transparent black";
}

TEST_F(RenderResourcesTest, MaterialSettersChangeOnlyKnownIds)
{
    const unsigned id = system.AddMaterial();
    const float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Four floats fill both colours and the alpha: 0.3 lands in the third ambient component, 0.1
    // in the first diffuse one and 0.4 in the alpha.
    system.SetMaterialColour(id, rgba);
    // The pointer is fetched once and read after every later setter, so the setters have to change
    // the stored material in place. Replacing the object would leave this pointer dangling.
    ModelMaterial* material = system.GetMaterial(id);
    ASSERT_TRUE(material);
    EXPECT_FLOAT_EQ(material->m_ambient[2], 0.3f);
    EXPECT_FLOAT_EQ(material->m_diffuse[0], 0.1f);
    EXPECT_FLOAT_EQ(material->m_alpha, 0.4f);

    const float ambient[3] = {0.5f, 0.5f, 0.5f};
    const float diffuse[3] = {0.9f, 0.8f, 0.7f};
    // This overload takes ambient and diffuse apart, so the two are given different values; one
    // copied over the other would show.
    system.SetMaterialColour(id, ambient, diffuse, 0.25f);
    EXPECT_FLOAT_EQ(material->m_ambient[0], 0.5f);
    EXPECT_FLOAT_EQ(material->m_diffuse[2], 0.7f);
    // The call before passed an alpha of 0.25, so the 1.0 read back below has to come from this
    // overload: it writes the alpha as well as the colour.
    system.SetMaterialColour(id, colourRef(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(material->m_ambient[1], 1.0f);
    EXPECT_FLOAT_EQ(material->m_alpha, 1.0f);
    system.SetMaterialSpecular(id, 0.2f, 12.0f);
    // No texture 7 exists in this system. The setter stores the number without looking it up, so a
    // material can name a texture that is missing, and code that draws must expect a null from
    // GetTexture.
    system.SetMaterialTexture(id, 7);
    system.SetMaterialDepthBias(id, -0.01f);
    system.SetMaterialWireframe(id, true);
    system.SetMaterialDepthTestDisabled(id, true);
    EXPECT_FLOAT_EQ(material->m_specular, 0.2f);
    EXPECT_FLOAT_EQ(material->m_shininess, 12.0f);
    EXPECT_EQ(material->m_textureId, 7u);
    EXPECT_FLOAT_EQ(material->m_depthBias, -0.01f);
    EXPECT_TRUE(material->m_wireframe);
    EXPECT_TRUE(material->m_depthTestDisabled);

    // Unknown ids: no material appears, nothing crashes.
    system.SetMaterialColour(999, rgba);
    // Material ids start at 1000, so 999 can never become valid, however many materials are added.
    system.SetMaterialSpecular(999, 1, 1);
    system.SetMaterialTexture(999, 1);
    // Asking for the texture as well must not matter here, since there is no material to read a
    // texture id from.
    system.DeleteMaterial(999, true);
    EXPECT_EQ(system.GetMaterial(999), nullptr);
}

TEST_F(RenderResourcesTest, DeletingAMaterialTakesItsTextureOnlyWhenAsked)
{
    // Two materials share one texture and a third has none. The order of the deletions matters:
    // the first leaves the texture alone, so that the second still has something to take with it.
    const unsigned texture = system.AddTexture(4u, 4u, false);
    const unsigned kept = system.AddMaterial();
    const unsigned dropped = system.AddMaterial();
    const unsigned plain = system.AddMaterial();
    system.SetMaterialTexture(kept, texture);
    system.SetMaterialTexture(dropped, texture);

    system.DeleteMaterial(kept, false);
    EXPECT_EQ(system.GetMaterial(kept), nullptr);
    EXPECT_NE(system.GetTexture(texture), nullptr);
    system.DeleteMaterial(dropped, true);
    // The texture goes because its material was deleted with the flag set. No count of users is
    // seen here, so a caller passing true has to know that no other material still needs the
    // texture.
    EXPECT_EQ(system.GetTexture(texture), nullptr);
    // Texture id 0 names no texture: only the material goes.
    const unsigned other = system.AddTexture(1u, 1u, false);
    // The unrelated texture is there to be hit by mistake: it must outlive the deletion of a
    // material whose texture id is 0.
    system.DeleteMaterial(plain, true);
    EXPECT_EQ(system.GetMaterial(plain), nullptr);
    EXPECT_NE(system.GetTexture(other), nullptr);
}

TEST_F(RenderResourcesTest, ImageFilesKeepTheirSizeWithTheTopRowFirst)
{
    // 3 x 5, every pixel telling its place.
    platform::RgbaImage image(3, 5);
    // Red holds the column and green the row, so a flipped or transposed image cannot compare
    // equal. Alpha runs from 100 at (0, 0) to 106 at (2, 4), which also exposes a lost alpha or
    // colours multiplied by it.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) {
            // Rows are packed without padding, 3 * 4 = 12 bytes each. The cast makes the whole
            // index a size_t.
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 3 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 200;
            p[3] = static_cast<std::uint8_t>(100 + x + y);
        }
    const auto path = std::filesystem::temp_directory_path() / "rendersystemresourcestest-3x5.png";
    ASSERT_TRUE(platform::SaveImageFile(path.c_str(), image));
    const unsigned id = system.AddTexture(CString(path.c_str()), false);
    // The file is removed before the first assertion that could leave the test early, so a failed
    // load leaves nothing behind. It also shows that the texture holds its own copy of the pixels.
    std::filesystem::remove(path);
    const QV3DTextureResource* texture = system.GetTexture(id);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->m_textureWidth, 3u);
    EXPECT_EQ(texture->m_textureHeight, 5u);
    EXPECT_EQ(texture->m_pixels, image.pixels);
    // The offset is (4 * 3 + 2) * 4 = 56. Red there is the column, 2, and the next byte is the
    // row, 4; with the bottom row first, green would be 0 at this place.
    EXPECT_EQ(texture->m_pixels[56], 2) << "pixel (2, 4) starts at byte 56";
    EXPECT_EQ(texture->m_pixels[57], 4);
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(RenderResourcesTest, AMissingImageIsReportedWithItsPath)
{
    const CString missing("/nonexistent/rendersystemresourcestest.png");
    // A failed load leaves two traces: the 0 it answers and a single log entry that ends with the
    // path as it was given.
    EXPECT_EQ(system.AddTexture(missing, false), 0u);
    ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
    EXPECT_EQ(QV3DErrorLog::m_errors[0],
              CString("Application Error: Could not load image: /nonexistent/rendersystemresourcestest.png"));
    EXPECT_EQ(system.AddTexture(1u, 1u, false), 100000u) << "the failure used no id";
}

// A render system freed while a scene still names its ids must answer null, never
// hand out freed memory.
TEST_F(RenderResourcesTest, FreedResourcesLeaveNoDanglingEntries)
{
    const unsigned material = system.AddMaterial();
    const unsigned texture = system.AddTexture(2u, 2u, false);
    QV3DTextureResource* white = system.GetPlainWhiteTexture();
    ASSERT_TRUE(white);
    // The white texture carries id 0, outside the numbering that starts at 100000. Its 32 * 32 * 4
    // = 4096 bytes are all 255, which is opaque white.
    EXPECT_EQ(white->m_id, 0u);
    EXPECT_EQ(white->m_textureWidth, 32u);
    EXPECT_EQ(white->m_pixels, std::vector<unsigned char>(32 * 32 * 4, 255));
    EXPECT_EQ(system.GetPlainWhiteTexture(), white) << "one shared white texture";

    // From here on the ids are stale, and the pointer in white must not be followed. The setter
    // and the two deletions below have to find nothing and return quietly.
    system.DestroyResources();
    EXPECT_EQ(system.GetMaterial(material), nullptr);
    EXPECT_EQ(system.GetTexture(texture), nullptr);
    system.SetMaterialTexture(material, 1);
    system.DeleteMaterial(material, true);
    system.DeleteTexture(texture);
    EXPECT_EQ(system.GetDefaultFont(), 0u);
    // A fresh white texture is made on demand; the destructor then frees it once.
    EXPECT_NE(system.GetPlainWhiteTexture(), nullptr);
}

// The upload on a real context.
class RenderTextureUploadTest : public ::testing::Test {
protected:
    // The order is fixed: the device first, then the system made from it, then the context made
    // current, since GL calls in the test body need one. When there is no display the system stays
    // null.
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        device = std::make_unique<platform::GLDevice>(16, 16);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(system);
        ASSERT_TRUE(system->MakeCurrentContext(device.get()));
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, so the system may be null. Its
        // context is destroyed while the device is still there.
        if (system)
            system->DestroyContext(device.get());
        QV3DErrorLog::ClearErrors();
    }
    // Members are destroyed in reverse order, so the system declared below goes before the device
    // it was made from.
    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> system;
};

TEST_F(RenderTextureUploadTest, FirstBindUploadsTheBytesUnchangedThenOnlyBinds)
{
    // 3 x 2: an odd row length, rows told apart by their first byte.
    std::vector<unsigned char> bytes(3 * 2 * 4);
    // The largest value is 23 * 9 = 207, which fits a byte, so no two bytes are equal and any swap
    // shows. Row 0 starts with 0 and row 1, at byte 12, with 108.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 9);
    for (const bool mipmaps : {false, true}) {
        SCOPED_TRACE(mipmaps);
        // Each pass adds its own texture, so the first bind below is a real first bind for both
        // settings.
        QV3DTextureResource* texture = system->GetTexture(system->AddTextureRGBA(bytes.data(), 3, 2, mipmaps));
        ASSERT_TRUE(texture);
        system->BindTexture(texture);
        EXPECT_EQ(texture->m_uploadState, 1u);
        const unsigned name = texture->m_textureName;
        ASSERT_NE(name, 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), name);
        std::vector<unsigned char> back(bytes.size());
        // A row is 3 * 4 = 12 bytes, a multiple of GL's default pack alignment of 4, so the rows
        // come back without padding and fit the buffer exactly.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        EXPECT_EQ(back, bytes) << "row 0 of the pixels is texture row t = 0";
        GLint minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);

        // Unbinding first is what gives the second bind something to prove; otherwise the query
        // below would find the name still bound from before.
        glBindTexture(GL_TEXTURE_2D, 0);
        system->BindTexture(texture);
        EXPECT_EQ(texture->m_textureName, name) << "a second bind uploads nothing";
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), name);
    }
    // No pixels: never uploadable, binds nothing from then on.
    QV3DTextureResource empty(0, 0, false, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    system->BindTexture(&empty);
    system->BindTexture(&empty);
    EXPECT_EQ(empty.m_uploadState, 2u);
    EXPECT_EQ(empty.m_textureName, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace rendersystemresourcestest
