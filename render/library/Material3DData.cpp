// 3D display materials and their line in the 3D material library.
#include "render/library/Material3DData.h"

#include "settings/LibraryLine.h"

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
            path = rest.Mid(open + 1, close - open - 1);
            rest = rest.Mid(close + 1);
        } else {
            rest = rest.Mid(open + 1);
        }
    }
    imagePath = path;

    LibraryLineScanner scan(rest);
    float values[3] = {0.0f, 0.0f, 0.0f};
    if (!scan.ReadFloat(values[0]) || !scan.ReadFloat(values[1]) || !scan.ReadFloat(values[2]))
        return false;
    specular = values[0];
    shininess = values[1];
    tileScaling = values[2];
    build_id();
    return true;
}
