// Where the 3DM reader takes its model's objects from: the geometry objects in model
// order, each with its name, whether its layer exists and is shown, and, for a
// polyline curve, its vertices in the file's raw coordinates; and the model's length
// unit. The file reader fills one from a file; a memory source is filled by hand.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"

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
};

class Filehandler3dmSource {
public:
    virtual ~Filehandler3dmSource() = default;
    virtual std::span<const Filehandler3dmObject> Objects() const = 0;
    // True when the model's length unit is custom units, with its metres per unit.
    virtual bool CustomUnits() const = 0;
    virtual double MetresPerUnit() const = 0;
};

// A model held in memory: what a host builds from another source, and what tests and
// the fuzz targets hand the reader.
class Filehandler3dmMemorySource : public Filehandler3dmSource {
public:
    std::span<const Filehandler3dmObject> Objects() const override { return m_objects; }
    bool CustomUnits() const override { return m_custom; }
    double MetresPerUnit() const override { return m_metresPerUnit; }

    // Appends a shown polyline object.
    void AddPolyline(const CString& name, std::vector<Point3d> vertices)
    {
        m_objects.push_back({name, true, true, std::move(vertices)});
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
