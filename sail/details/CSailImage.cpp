// The sail picture's construction, placement values, bitmap and texture, and its
// records, current and old.
#include "sail/details/CSailImage.h"

#include "cutting/panels/ImagePanel2d.h"
#include "platform/Archive.h"
#include "platform/Folders.h"
#include "platform/GdiPlus.h"
#include "render/Texture2D.h"
#include "render/UiUtils.h"
#include "sail/details/CSailWindow.h"

#include <cstdint>

// Keeps a sail picture's placement, bitmap and texture together while it is copied, edited and
// stored. Placement changes only raise the dirty flag, and the grid is rebuilt later by the code
// that needs it. Pixels come from the file path through load_data, which makes the texture
// straight after the bitmap; a copy loads its own instead of sharing them. Both record forms share
// twelve placement fields, and only the current one adds the angle and, on request, the picture
// itself.
IMPLEMENT_SERIAL(CSailImage, CObject, VERSIONABLE_SCHEMA | 4)

namespace {

// Every picture is shown at three quarters of its brightness in the 3D view.
constexpr double kTextureBrightness = 0.75;
constexpr Gdiplus::ARGB kUnreadablePixel = 0xFF000000;

} // namespace

CSailImage::CSailImage() = default;

CSailImage::CSailImage(CBasicSail* sail, double luffPos, double luffOffset, CString character)
    : m_luffPosRel(luffPos), m_luffOffsetAbs(static_cast<int>(luffOffset)), m_character(character), m_sail(sail)
{
}

CSailImage::CSailImage(bool absolute, double luffPos, double luffOffset, CString character)
    : m_character(character), m_absolute(absolute)
{
    if (absolute) {
        m_luffPosAbs = static_cast<int>(luffPos);
        m_luffOffsetAbs = static_cast<int>(luffOffset);
    } else {
        m_luffPosRel = luffPos;
        m_luffOffsetRel = luffOffset;
    }
}

CSailImage::CSailImage(const CSailImage& other) : CObject()
{
    CopyPlacement(other);
    load_data();
}

CSailImage& CSailImage::operator=(const CSailImage& other)
{
    // Assigning a picture to itself would drop its grids and read the file again for nothing.
    if (this != &other) {
        CopyPlacement(other);
        load_data();
    }
    return *this;
}

// Defined here because the header only forward-declares the bitmap, texture and panel types, and
// unique_ptr needs them complete to delete them.
CSailImage::~CSailImage() = default;

void CSailImage::CopyPlacement(const CSailImage& other)
{
    m_luffPosRel = other.m_luffPosRel;
    m_luffOffsetAbs = other.m_luffOffsetAbs;
    m_luffPosAbs = other.m_luffPosAbs;
    m_luffOffsetRel = other.m_luffOffsetRel;
    m_widthRel = other.m_widthRel;
    m_heightRel = other.m_heightRel;
    m_widthAbs = other.m_widthAbs;
    m_heightAbs = other.m_heightAbs;
    m_absolute = other.m_absolute;
    m_side = other.m_side;
    m_character = other.m_character;
    m_file = other.m_file;
    m_angle = other.m_angle;
    m_sail = other.m_sail;
    m_lockedAspect = false;
    // The built grids and panel belong to the placement just replaced.
    ClearGrid();
    m_dirty = true;
}

// The sizes are zeroed together with the vectors because Node computes its index from m_rows. The
// centre and the corner points keep their last values.
void CSailImage::ClearGrid()
{
    m_panelTris.clear();
    m_panelNodes.clear();
    m_frontGrid.clear();
    m_backGrid.clear();
    m_extensionFlags.clear();
    m_rows = 0;
    m_columns = 0;
    m_translationPanel.reset();
    m_panelAlignmentAngle = 0.0;
}

void CSailImage::Serialize(CArchive&) {}

void CSailImage::SetFile(const CString& file)
{
    m_file = file;
    m_dirty = true;
    load_data();
}

void CSailImage::SetLuffPosition(bool absolute, double v)
{
    if (absolute)
        m_luffPosAbs = static_cast<int>(v);
    else
        m_luffPosRel = v;
    m_dirty = true;
}

void CSailImage::SetLuffOffset(bool absolute, double v)
{
    // Truncation is toward zero: 1250.9 is kept as 1250 and -3.7 as -3.
    if (absolute)
        m_luffOffsetAbs = static_cast<int>(v);
    else
        m_luffOffsetRel = v;
    m_dirty = true;
}

// Neither the mode nor the absolute set changes here, so the two sets agree again only after a
// Calculate call.
void CSailImage::SetPlacementRelative(double luffPos, double luffOffset, double width, double height)
{
    m_luffPosRel = luffPos;
    m_luffOffsetRel = luffOffset;
    m_widthRel = width;
    m_heightRel = height;
    m_dirty = true;
}

void CSailImage::SetPlacementAbsolute(int luffPos, int luffOffset, int width, int height)
{
    m_luffPosAbs = luffPos;
    m_luffOffsetAbs = luffOffset;
    m_widthAbs = width;
    m_heightAbs = height;
    m_dirty = true;
}

double CSailImage::GetAspectRatio()
{
    const Gdiplus::Bitmap* b = GetImageData();
    // A failed load gives a height of 0, which must not reach the division.
    if (b == nullptr || b->GetHeight() == 0)
        return 0.0;
    // The cast keeps the fraction: 300 by 200 pixels gives 1.5, not 1.
    return static_cast<double>(b->GetWidth()) / b->GetHeight();
}

void CSailImage::load_data()
{
    // Stored paths are bytes, as the file system takes them.
    m_bitmap = std::make_unique<Gdiplus::Bitmap>(m_file.GetString());
    gen_texture();
}

Gdiplus::Bitmap* CSailImage::GetImageData()
{
    // A failed load still leaves a bitmap object, so a missing file is not tried again at each
    // call.
    if (!m_bitmap)
        load_data();
    return m_bitmap.get();
}

void CSailImage::DrawImage(Gdiplus::Graphics& g, const Gdiplus::Rect& r)
{
    g.DrawImage(GetImageData(), r);
}

void CSailImage::gen_texture()
{
    if (!m_bitmap)
        return;
    const int width = static_cast<int>(m_bitmap->GetWidth());
    const int height = static_cast<int>(m_bitmap->GetHeight());
    m_texture = std::make_unique<Texture2D>(width, height);
    std::uint8_t* texels = m_texture->GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Gdiplus::Color c;
            // A pixel that cannot be read becomes opaque black, so no texel is left unset.
            if (m_bitmap->GetPixel(x, y, &c) != Gdiplus::Ok)
                c = Gdiplus::Color(kUnreadablePixel);
            // Four bytes per texel, with rows as wide as the texture itself: at a width of 256,
            // pixel (3, 2) starts at (2 * 256 + 3) * 4 = 2060.
            std::uint8_t* t = texels + (static_cast<size_t>(y) * static_cast<size_t>(m_texture->GetWidth()) +
                                        static_cast<size_t>(x)) * 4;
            // The product is truncated, so 200 becomes 150 and 255 becomes 191.
            t[0] = static_cast<std::uint8_t>(c.GetR() * kTextureBrightness);
            t[1] = static_cast<std::uint8_t>(c.GetG() * kTextureBrightness);
            t[2] = static_cast<std::uint8_t>(c.GetB() * kTextureBrightness);
            t[3] = c.GetA();
        }
    }
}

void CSailImage::StorePlacement(CArchive& ar) const
{
    // The record interleaves the two sets as the first form of the class had them.
    ar << m_luffPosRel << m_luffOffsetAbs << m_character << m_luffPosAbs << m_luffOffsetRel << m_widthRel
       << m_heightRel << m_widthAbs << m_heightAbs << m_side << m_file << m_absolute;
}

struct CSailImage::StoredPlacement {
    double luffPosRel = 0.0;
    int luffOffsetAbs = 0;
    CString character;
    int luffPosAbs = 0;
    double luffOffsetRel = 0.0;
    double widthRel = 0.0;
    double heightRel = 0.0;
    int widthAbs = 0;
    int heightAbs = 0;
    bool side = false;
    CString file;
    bool absolute = false;
};

CSailImage::StoredPlacement CSailImage::LoadPlacement(CArchive& ar)
{
    StoredPlacement p;
    // Must follow the order and types of StorePlacement exactly; one field out of step shifts
    // everything read after it.
    ar >> p.luffPosRel >> p.luffOffsetAbs >> p.character >> p.luffPosAbs >> p.luffOffsetRel >> p.widthRel >>
        p.heightRel >> p.widthAbs >> p.heightAbs >> p.side >> p.file >> p.absolute;
    return p;
}

void CSailImage::TakePlacement(const StoredPlacement& p)
{
    m_luffPosRel = p.luffPosRel;
    m_luffOffsetAbs = p.luffOffsetAbs;
    m_character = p.character;
    m_luffPosAbs = p.luffPosAbs;
    m_luffOffsetRel = p.luffOffsetRel;
    m_widthRel = p.widthRel;
    m_heightRel = p.heightRel;
    m_widthAbs = p.widthAbs;
    m_heightAbs = p.heightAbs;
    m_side = p.side;
    m_file = p.file;
    m_absolute = p.absolute;
}

void CSailImage::Serialize(CArchive& ar, CBasicSail* sail, bool embedImage)
{
    // A null sail leaves the picture on the one it already has.
    if (sail != nullptr)
        m_sail = sail;
    ar.SerializeClass(RUNTIME_CLASS(CSailImage));
    if (ar.IsStoring()) {
        StorePlacement(ar);
        ar << m_angle;
        if (embedImage) {
            // No load is forced here, so a picture without a bitmap passes null.
            Gdiplus::Bitmap* bitmap = m_bitmap.get();
            UiUtils::SerializeImage(ar, &bitmap);
        }
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    const StoredPlacement placement = LoadPlacement(ar);
    // Schema 1 has no angle, so the picture then keeps the one it has.
    double angle = m_angle;
    if (schema >= 2)
        ar >> angle;
    // Only schema 3 carries this extra value; it must be consumed or the embedded picture would be
    // read from the wrong place.
    if (schema == 3) {
        bool unused = false;
        ar >> unused;
    }
    if (embedImage) {
        // The picture travels in the record: no file is read and no texture made.
        Gdiplus::Bitmap* bitmap = m_bitmap.get();
        UiUtils::SerializeImage(ar, &bitmap);
        if (bitmap != m_bitmap.get()) {
            (void)m_bitmap.release(); // SerializeImage deleted it
            // Without the release above, reset would delete the old bitmap a second time.
            m_bitmap.reset(bitmap);
        }
    }
    // Placement and angle change only once every read is done, so a read that throws leaves them
    // alone.
    TakePlacement(placement);
    m_angle = angle;
    m_dirty = true;
    if (embedImage)
        return;
    // Needs the stored path already in m_file, and must come before the load that uses the result.
    FindFile(ar);
    load_data();
}

void CSailImage::FindFile(const CArchive& ar)
{
    m_file = platform::ResolveStoredPath(m_file, ar.GetFilePath());
}

void CSailImage::SerializeOld(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailWindow));
    if (ar.IsStoring()) {
        StorePlacement(ar);
        return;
    }
    // This form has no angle, so m_angle keeps its value.
    TakePlacement(LoadPlacement(ar));
    FindFile(ar);
    load_data();
    m_dirty = true;
}
