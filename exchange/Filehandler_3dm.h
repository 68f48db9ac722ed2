// A model imported from a 3DM file (a hull or a sail drawn in another program) with its
// placement: scale, offset, rotation about z, the file's path and which of its layers
// are shown. The file is read by our own 3DM reader (exchange/3dm).
#pragma once

#include "exchange/FiberPathData.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <map>
#include <memory>
#include <vector>

class Filehandler3dmSource;
struct Filehandler3dmObject;
class Model3D;
class ModelMaterial;
class colourRef;
class Point3f;
template <typename T>
class Matrix4x4;

class Filehandler_3dm : public CObject {
    DECLARE_SERIAL(Filehandler_3dm)
public:
    struct Layer {
        bool active = true;
        CString name;
    };

    Filehandler_3dm();
    ~Filehandler_3dm() override;

    // Schema 2: scale, offset, rotation, path, the layers (schema 1 without names).
    // Loading replaces the fields once the record is read whole, then tries the file.
    void Serialize(CArchive& ar) override;

    // Reads the model at path. True when it was read; an empty path or a file that
    // cannot be read leaves the object unchanged and gives false. Another path than
    // the stored one resets the scale and offset (the rotation stays); the layer table
    // is rebuilt keeping the active flags by name.
    bool Load(const CString& path);
    // Reads the stored path again.
    bool Load();
    // Copies the placement, path and layers, and reads the model again.
    void DeepCopy(const Filehandler_3dm& other);

    Point3i GetOffset() const { return m_offset; }
    double GetScale() const { return m_scale; }
    // Degrees about z.
    double GetRot() const { return m_rotation; }
    const CString& GetPath() const { return m_path; }
    const CString& GetFilePath() const { return m_path; }
    bool IsInitialised() const { return m_initialised; }
    bool IsValid() const { return true; }
    // The layer entries as they stand, loaded or not (the archive keeps them).
    std::vector<Layer>& GetLayerTable() { return m_layers; }

    // The layer table: each layer that holds an object, in the order objects first
    // name it. Out-of-range indices give empty names and false, and set nothing.
    int GetLayers() const;
    CString GetLayerName(int i) const;
    bool GetLayerActive(int i) const;
    bool GetLayerActive(const CString& name) const;
    void SetLayerActive(int i, bool on);
    void ToggleLayerActive(int i);

    void SetOffset(Point3i offset) { m_offset = offset; }
    void SetScale(double scale) { m_scale = scale; }
    void SetRot(double degrees) { m_rotation = degrees; }

    // Takes the model's objects from a source in place of a file: the model counts as
    // read from then on, and the layer table is rebuilt. A null source forgets the
    // objects again.
    void SetObjectSource(std::unique_ptr<Filehandler3dmSource> source);

    // The named polylines of the model. Only shown polyline objects count; names match
    // their leading characters case-sensitively; file coordinates (X, Y, Z) come back
    // as (X, Z, Y) times the unit scale. Nothing is found before a model is read.
    // The first object whose whole name is name; points are appended.
    bool GetObjectPoints(const char* name, std::vector<Point3d>& points) const;
    // Every object whose name begins with prefix, in model order, with its full name.
    bool GetObjectPoints(const char* prefix, std::vector<std::vector<Point3d>>& lists,
                         std::vector<CString>& names) const;
    // 1 + the largest number that follows prefix in an object name (of any geometry on
    // a shown layer), 0 when none matches.
    int GetCountOfObjects(const char* prefix) const;

    // New arrays of the named edge (n = 0 and an empty array when there is none; null
    // with n unchanged before a model is read); the caller deletes them.
    Point3d* GetLuffCurve(int& n) const;
    Point3d* GetLeechCurve(int& n) const;
    Point3d* GetHeadCurve(int& n) const;
    Point3d* GetFootCurve(int& n) const;
    std::vector<std::vector<Point3d>> GetPointsOnMouldCurve() const;
    std::vector<Point3d> GetPointsOnMouldCurve(int i) const;
    int GetCountOfMouldCurves() const;
    std::vector<std::vector<Point3d>> GetPointsOnReefs() const;
    std::vector<std::vector<Point3d>> GetPointsOnDraftStripes() const;
    std::vector<std::vector<Point3d>> GetPointsOnLuffSlides() const;
    std::vector<std::vector<Point3d>> GetPointsOnBattens() const;
    std::vector<Point3d> GetPointsOnBatten(int i) const;
    int GetCountOfBattens() const;
    // Luff points of the short batten pockets that end at the luff: the slides.
    std::vector<Point3d> GetPointsOnSlides() const;
    std::vector<std::vector<Point3d>> GetPointsPanels(std::vector<CString>& names) const;
    std::vector<std::vector<Point3d>> GetPointsPatches(std::vector<CString>& names) const;
    int GetCountOfPatches() const;
    int GetCountOfFibers() const;
    // Kept for their callers: the model's objects are not counted, nor its curves measured.
    int GetObjects() const { return 0; }
    double GetLengthOfMouldCurve(int) const { return 0.0; }
    double GetLengthOfLongestMouldCurve() const;
    // The fibre groups, keyed by what their names encode.
    std::map<int, FiberPathData> GetPointsOnFibers() const;
    // For display, in the file's raw coordinates (GetTransform3D places them): the
    // curves of the active layers as separate segments, 31 to a curve (a polycurve's
    // segments in one list), each in opaque black; and their meshes and surfaces, one
    // material per sub-mesh. Nothing until loaded or without layers. Hidden layers are
    // drawn while active: the layer table is the display's switch.
    void GetGeometry3D(std::vector<std::vector<Point3f>>& lines, std::vector<colourRef>& colours) const;
    void GetGeometry3D(Model3D& model, std::vector<ModelMaterial>& materials) const;
    // Raw coordinates to model units, turned about z, offset, then the user and unit scales.
    Matrix4x4<float> GetTransform3D() const;
    // Metres per file unit for a model in custom units, else 1 (standard units are
    // taken as metres); 1 before a model is read.
    double GetONUnitScale() const;

private:
    Point3d* GetEdge(const char* name, int& n) const;
    std::vector<std::vector<Point3d>> GetPrefixed(const char* prefix) const;
    void RebuildLayers();
    // Whether an object's layer exists and is active.
    bool Drawn(const Filehandler3dmObject& object) const;

    double m_scale = 1.0;
    Point3i m_offset;
    double m_rotation = 0.0;
    CString m_path;
    std::vector<Layer> m_layers;
    bool m_initialised = false;
    std::unique_ptr<Filehandler3dmSource> m_source;
};
