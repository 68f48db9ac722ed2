// The NURBS surfaces (rational B-spline surfaces, entity 128) of an IGES file, each
// with its name, and the file's start section: read from the file, drawn, and kept in
// the design document's archive.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <istream>
#include <vector>

class CArchive;
class CNURBSSurface;

class IGESData : public CObject {
    DECLARE_SERIAL(IGESData)

public:
    // No surfaces, input scale 0.001 (file millimetres to metres).
    IGESData();
    IGESData(const IGESData&) = delete;
    IGESData& operator=(const IGESData&) = delete;
    // Deletes the surfaces it holds.
    ~IGESData() override;

    // Reads the surfaces of an IGES file, opened as a text stream, and appends them and
    // their names to what this object holds. Lines are used only when they have exactly
    // 80 columns once a CR of a Windows line end is dropped. An entity that cannot
    // make a surface is skipped. True when at least one surface was added; a stream that
    // is not open or a file with no readable surface changes nothing, start text
    // included.
    bool ReadFromFile(std::istream& file);

    // Surface i, or null when i is out of range.
    CNURBSSurface* GetNurbs(int i) const;
    std::vector<CNURBSSurface*>& GetNurbs() { return surfaces; }
    std::vector<CString>& GetNurbsNames() { return names; }
    // Takes over the surface; a null surface is not added.
    void AddSurface(CNURBSSurface* surface, CString name);

    const CString& GetStartText() const { return startText; }

    // Factor from the file's coordinates to the model's; not stored.
    double GetInputScale() const { return inputScale; }
    void SetInputScale(double scale) { inputScale = scale; }

    // The largest distance between the points at parameters (0, 0) and (1, 0) of any
    // surface, and at least 10.0.
    double GetZExtent() const;

    // Every surface's last tessellation. The fill flag is passed on as the surface's
    // control-point flag, as the callers have always had it; the second flag is unused.
    void DrawGL(bool fill, bool unused);

    // Class record (schema 1), start text, names, surfaces (each its own record). A
    // damaged archive raises the archive exception and leaves this object as it was.
    void Serialize(CArchive& ar) override;

private:
    CString startText;
    // Owned; in the order read.
    std::vector<CNURBSSurface*> surfaces;
    // One per surface, by index.
    std::vector<CString> names;
    double inputScale = 0.001;
};
