// A model imported from a 3DM file (a hull drawn in another program) with its
// placement: scale, offset, rotation about z, the file's path and which of its layers
// are shown. Until this build reads 3DM files, the placement and layers are kept and
// stored, and loading a file reports failure.
#pragma once

#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class Filehandler_3dm : public CObject {
    DECLARE_SERIAL(Filehandler_3dm)
public:
    struct Layer {
        bool active = true;
        CString name;
    };

    Filehandler_3dm() = default;
    ~Filehandler_3dm() override = default;

    // Schema 2: scale, offset, rotation, path, the layers (schema 1 without names).
    // Loading replaces the fields once the record is read whole, then tries the file.
    void Serialize(CArchive& ar) override;

    // Reads the model at path. True when it was read; an empty path or a file that
    // cannot be read leaves the object unchanged and gives false.
    bool Load(const CString& path);
    // Copies the placement, path and layers, and reads the model again.
    void DeepCopy(const Filehandler_3dm& other);

    Point3i GetOffset() const { return m_offset; }
    double GetScale() const { return m_scale; }
    // Degrees about z.
    double GetRot() const { return m_rotation; }
    const CString& GetPath() const { return m_path; }
    bool IsInitialised() const { return m_initialised; }
    std::vector<Layer>& GetLayers() { return m_layers; }

    void SetOffset(Point3i offset) { m_offset = offset; }
    void SetScale(double scale) { m_scale = scale; }
    void SetRot(double degrees) { m_rotation = degrees; }

private:
    double m_scale = 1.0;
    Point3i m_offset;
    double m_rotation = 0.0;
    CString m_path;
    std::vector<Layer> m_layers;
    bool m_initialised = false;
};
