// Where the 3DM reader takes its model's objects from: the geometry objects in model
// order, each with its name, its layer (name, and whether it exists and is shown),
// for a polyline curve its vertices in the file's raw coordinates, and what display
// needs (curves in NURBS form, meshes, surfaces, the render material); and the model's
// length unit. The file reader fills one from a file; a memory source is filled by hand.
#pragma once

#include "exchange/3dm/File3dm.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"

#include <optional>
#include <span>
#include <vector>

struct Filehandler3dmObject {
    CString name;
    // False for an object whose layer is missing from the model or hidden.
    bool layerShown = true;
    // Only polyline curves give points; any other geometry is passed over.
    bool polyline = true;
    // Raw (X, Y, Z) in the file's unit.
    std::vector<Point3d> vertices;
    // The layer's name, and false when the model has no such layer.
    CString layer = "Default";
    bool layerExists = true;
    // For display: a curve's NURBS form, or a polycurve's segments (a polyline without
    // it is drawn through its vertices); meshes; surfaces; the render material.
    std::vector<file3dm::NurbsCurve> curves{};
    bool polycurve = false;
    std::vector<file3dm::Mesh> meshes{};
    std::vector<file3dm::NurbsSurface> surfaces{};
    std::optional<file3dm::Material> material{};
};

class Filehandler3dmSource {
public:
    virtual ~Filehandler3dmSource() = default;
    virtual std::span<const Filehandler3dmObject> Objects() const = 0;
    // True when the model's length unit is custom units, with its metres per unit.
    virtual bool CustomUnits() const = 0;
    virtual double MetresPerUnit() const = 0;
};

// A model held in memory: what the file reader hands over, what a host builds from
// another source, and what tests and the fuzz targets hand the reader.
class Filehandler3dmMemorySource : public Filehandler3dmSource {
public:
    Filehandler3dmMemorySource() = default;
    // The objects of a model read from a file.
    explicit Filehandler3dmMemorySource(file3dm::Model model);

    std::span<const Filehandler3dmObject> Objects() const override { return m_objects; }
    bool CustomUnits() const override { return m_custom; }
    double MetresPerUnit() const override { return m_metresPerUnit; }

    // Appends a shown polyline object.
    void AddPolyline(const CString& name, std::vector<Point3d> vertices)
    {
        Filehandler3dmObject o;
        o.name = name;
        o.vertices = std::move(vertices);
        m_objects.push_back(std::move(o));
    }
    void Add(Filehandler3dmObject object) { m_objects.push_back(std::move(object)); }
    void SetCustomUnits(double metresPerUnit)
    {
        m_custom = true;
        m_metresPerUnit = metresPerUnit;
    }

private:
    std::vector<Filehandler3dmObject> m_objects;
    bool m_custom = false;
    double m_metresPerUnit = 1.0;
};
