// 3D display materials and their line in the 3D material library.
#include "render/library/Material3DData.h"

#include "platform/Archive.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "settings/LibraryLine.h"

#include <memory>

// Holds a display material and moves it between memory, a text line of the library and a binary
// archive. The two forms treat the id differently: FromStr derives it again from the name, while
// Serialize stores and restores the number itself. The archived picture hangs on a raw pointer
// that the material owns, so copying, assigning, loading and destroying each have to leave it with
// exactly one owner.
IMPLEMENT_SERIAL(Material3DData, CObject, VERSIONABLE_SCHEMA | 1)

Material3DData::Material3DData(const Material3DData& other)
    : CObject(), LibraryEntryKey(other), name(other.name), imagePath(other.imagePath), specular(other.specular),
      shininess(other.shininess), tileScaling(other.tileScaling),
      archivedImage(other.archivedImage != nullptr ? other.archivedImage->Clone() : nullptr)
{
}

Material3DData& Material3DData::operator=(const Material3DData& other)
{
    if (this == &other)
        return *this;
    // The clone is taken before any member changes and the old picture is deleted only after the
    // other fields are copied, so archivedImage points to a live picture or is null at every step.
    Gdiplus::Bitmap* image = other.archivedImage != nullptr ? other.archivedImage->Clone() : nullptr;
    LibraryEntryKey::operator=(other);
    name = other.name;
    imagePath = other.imagePath;
    specular = other.specular;
    shininess = other.shininess;
    tileScaling = other.tileScaling;
    delete archivedImage;
    archivedImage = image;
    return *this;
}

Material3DData::~Material3DData() { delete archivedImage; }

// SetName does not call this, so after a rename the id still belongs to the old name until
// build_id runs.
void Material3DData::build_id() { id = LibraryEntryId(name); }

void Material3DData::ToStr(CString& line) const
{
    line.Format("Ver%d %s: \"%s\" %.4f %.4f %.4f", LINE_VERSION, name.GetString(), imagePath.GetString(), specular,
                shininess, tileScaling);
}

bool Material3DData::FromStr(const CString& line)
{
    int v = 0;
    CString n;
    CString rest;
    if (!SplitVersionedLine(line, v, n, rest) || v != LINE_VERSION)
        return false;
    name = n;

    // The picture path lies between the first two double quotes; a line without them
    // has no picture.
    CString path;
    const int open = rest.Find('"');
    if (open >= 0) {
        const int close = rest.Find('"', open + 1);
        if (close >= 0) {
            // For rest = "a.png" 1.0 with its quotes, open is 0 and close is 6, so Mid(1, 5) gives
            // a.png and the numbers are scanned from index 7 on.
            path = rest.Mid(open + 1, close - open - 1);
            rest = rest.Mid(close + 1);
        } else {
            rest = rest.Mid(open + 1);
        }
    }
    imagePath = path;

    LibraryLineScanner scan(rest);
    float values[3] = {0.0f, 0.0f, 0.0f};
    // All three numbers have to be read before the first is assigned, so a short line leaves the
    // numeric fields and the id unchanged.
    if (!scan.ReadFloat(values[0]) || !scan.ReadFloat(values[1]) || !scan.ReadFloat(values[2]))
        return false;
    specular = values[0];
    shininess = values[1];
    tileScaling = values[2];
    build_id();
    return true;
}

void Material3DData::Serialize(CArchive& ar, bool withImage)
{
    ar.SerializeClass(RUNTIME_CLASS(Material3DData));
    if (ar.IsStoring()) {
        ar << name << imagePath << specular << shininess << tileScaling;
        ar << static_cast<BYTE>(userData ? 1 : 0) << id;
        ar << static_cast<BYTE>(withImage ? 1 : 0);
        if (withImage) {
            // The picture comes afresh from the file at imagePath, not from archivedImage; the
            // unique_ptr frees it once it is written.
            const std::unique_ptr<Gdiplus::Bitmap> picture(UiUtils::LoadGdiPlusBitmap(imagePath));
            Gdiplus::Bitmap* stored = picture.get();
            UiUtils::SerializeImage(ar, &stored);
        }
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    if (schema != 1)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    // Read whole into locals first, so that a cut record leaves the material as it was.
    CString readName, readPath;
    double readSpecular = 0.0, readShininess = 0.0, readTiling = 0.0;
    BYTE user = 0, picture = 0;
    int readId = 0;
    ar >> readName >> readPath >> readSpecular >> readShininess >> readTiling >> user >> readId >> picture;
    // SerializeImage frees the picture it replaces only once its bytes are read whole,
    // and leaves it when the record holds none.
    Gdiplus::Bitmap* image = archivedImage;
    if (picture != 0)
        UiUtils::SerializeImage(ar, &image);
    name = readName;
    imagePath = readPath;
    specular = readSpecular;
    shininess = readShininess;
    tileScaling = readTiling;
    userData = user != 0;
    id = readId;
    archivedImage = image;
}
