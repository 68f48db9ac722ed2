// The sail picture's records, current and old.
#include "sail/CSailImage.h"

#include "platform/Archive.h"
#include "platform/Folders.h"
#include "sail/CSailWindow.h"

// Reads and writes a picture's record in two forms that share one run of placement fields. The
// three-argument form adds the angle and then either the embedded PNG bytes or, when reading
// without them, a search for the picture file. The old form stops after the placement. Both
// readers leave the picture dirty, as the placement setters do.
IMPLEMENT_SERIAL(CSailImage, CObject, VERSIONABLE_SCHEMA | 4)

void CSailImage::Serialize(CArchive&) {}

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

// The mixed order of relative and absolute fields is the stored order: it must match LoadPlacement
// field for field, or everything read after the change shifts.
void CSailImage::StorePlacement(CArchive& ar) const
{
    ar << m_luffPosRel << m_luffOffsetAbs << m_character << m_luffPosAbs << m_luffOffsetRel << m_widthRel
       << m_heightRel << m_widthAbs << m_heightAbs << m_side << m_file << m_absolute;
}

void CSailImage::LoadPlacement(CArchive& ar)
{
    ar >> m_luffPosRel >> m_luffOffsetAbs >> m_character >> m_luffPosAbs >> m_luffOffsetRel >> m_widthRel >>
        m_heightRel >> m_widthAbs >> m_heightAbs >> m_side >> m_file >> m_absolute;
}

void CSailImage::Serialize(CArchive& ar, CBasicSail* sail, bool embedImage)
{
    // A null sail keeps the owner set earlier.
    if (sail != nullptr)
        m_sail = sail;
    ar.SerializeClass(RUNTIME_CLASS(CSailImage));
    if (ar.IsStoring()) {
        StorePlacement(ar);
        ar << m_angle;
        if (embedImage) {
            const bool hasPicture = !m_png.empty();
            ar << static_cast<BYTE>(hasPicture ? 1 : 0);
            if (hasPicture) {
                ar << static_cast<int>(m_png.size());
                ar.Write(m_png.data(), static_cast<UINT>(m_png.size()));
            }
        }
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    LoadPlacement(ar);
    if (schema >= 2)
        ar >> m_angle;
    // Schema 3 alone has one more flag after the angle. It is read and dropped so that the picture
    // byte is read from its right place.
    if (schema == 3) {
        bool unused = false;
        ar >> unused;
    }
    if (embedImage) {
        BYTE hasPicture = 0;
        ar >> hasPicture;
        if (hasPicture != 0) {
            const int size = platform::ReadStoredCount(ar, 1);
            // The bytes go into a local buffer first, so a short read throws with m_png unchanged.
            std::vector<BYTE> png(static_cast<size_t>(size));
            if (size > 0 && ar.Read(png.data(), static_cast<UINT>(size)) != static_cast<UINT>(size))
                throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            m_png = std::move(png);
        }
    } else {
        FindFile(ar);
    }
    m_dirty = true;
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
    LoadPlacement(ar);
    FindFile(ar);
    m_dirty = true;
}
