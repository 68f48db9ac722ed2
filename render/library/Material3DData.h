// One 3D display material: a name, a picture file, its specular level, shininess and
// tile scaling. An entry of the 3D material library "material_3d.txt.txt" and
// "material_3d_user.txt", keyed by its id.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"
#include "settings/LibraryEntryKey.h"

class CArchive;
namespace Gdiplus {
class Bitmap;
}

class Material3DData : public CObject, public LibraryEntryKey {
    DECLARE_SERIAL(Material3DData)
public:
    // Unnamed, no picture, specular 1, shininess 100, one repeat per metre, a factory
    // entry with id 0.
    Material3DData() = default;
    // Copies carry their own copy of the archived picture.
    Material3DData(const Material3DData& other);
    Material3DData& operator=(const Material3DData& other);
    ~Material3DData() override;

    const CString& GetName() const { return name; }
    void SetName(const CString& n) { name = n; }
    const CString& GetImagePath() const { return imagePath; }
    void SetImagePath(const CString& p) { imagePath = p; }
    double GetSpecular() const { return specular; }
    void SetSpecular(double v) { specular = v; }
    double GetShininess() const { return shininess; }
    void SetShininess(double v) { shininess = v; }
    // Model units covered by one repeat of the picture.
    double GetTileScaling() const { return tileScaling; }
    void SetTileScaling(double v) { tileScaling = v; }

    // The id of the name (LibraryEntryId).
    void build_id();

    // "Ver1 <name>: \"<image path>\" <specular> <shininess> <tile scaling>", four
    // decimals each; the numbers are read in single precision. The user flag is left
    // to the library that reads the line.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    // The archive form: the class record (schema 1), name, image path, specular,
    // shininess, tile scaling, the user flag byte, the id, then a byte saying whether
    // a picture follows. Storing with withImage reads the picture file and embeds it as
    // archived PNG bytes (a byte 0 in its place when the file gives no picture);
    // loading replaces the archived picture when one follows. A damaged or cut record
    // raises the archive exception.
    void Serialize(CArchive& ar, bool withImage);
    // The object base's one-argument form stays as it is: the material archives only
    // through the form above.
    using CObject::Serialize;
    // The picture read from an archive, owned by the material; null when none was read.
    Gdiplus::Bitmap* GetArchivedImage() const { return archivedImage; }

private:
    static constexpr int LINE_VERSION = 1;

    CString name;
    CString imagePath;
    double specular = 1.0;
    double shininess = 100.0;
    double tileScaling = 100000.0; // one metre
    Gdiplus::Bitmap* archivedImage = nullptr;
};
