// Our reader of 3DM files (versions 5 to 8): the length unit, the layer and material
// tables and the objects' names, layers, materials and the geometry kinds a sail
// model or an imported hull uses. Everything read is checked against the bytes that
// hold it before it is used: a file that is truncated, fails a CRC or is otherwise
// damaged gives no model at all.
#pragma once

#include "exchange/3dm/Geometry3dm.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace file3dm {

// The length unit system's number for custom units.
constexpr int kCustomUnits = 11;

struct Layer {
    // UTF-16 in the file; each character's low byte.
    std::string name;
    bool hidden = false;
    int materialIndex = -1;
};

struct Material {
    // Red, green, blue.
    std::array<std::uint8_t, 3> ambient{};
    std::array<std::uint8_t, 3> diffuse{};
    std::array<std::uint8_t, 3> specular{};
    double shine = 0.0;
};

enum class Kind { Polyline, Curve, PolyCurve, Mesh, Surface, Brep, Extrusion, Other };

// Where an object takes its render material from: its layer or itself.
enum class MaterialSource { Layer = 0, Object = 1, Parent = 2 };

struct Object {
    std::string name;
    int layer = -1;
    MaterialSource materialSource = MaterialSource::Layer;
    int materialIndex = -1;
    Kind kind = Kind::Other;
    // A polyline's vertices.
    std::vector<Point3d> vertices;
    // A curve's NURBS form; a polycurve's segments in order.
    std::vector<NurbsCurve> curves;
    // A mesh; the meshes a brep caches for its faces; an extrusion's render mesh.
    std::vector<Mesh> meshes;
    std::vector<NurbsSurface> surfaces;
};

struct Model {
    // 50, 60, 70 or 80.
    int version = 0;
    int unitSystem = 0;
    double metresPerUnit = 1.0;
    std::vector<Layer> layers;
    std::vector<Material> materials;
    std::vector<Object> objects;

    // The material an object is drawn with, if the model has one for it.
    const Material* MaterialOf(const Object& object) const;
};

// The model the bytes hold, or nothing when they are not a whole, sound 3DM file of
// a version read here.
std::optional<Model> Read(std::span<const std::byte> bytes);
std::optional<Model> ReadFile(const char* path);
// The version a 3DM file's header names, ten times the major number (40 for a version
// 4 file); 0 when the file cannot be opened or its header is not a 3DM header.
int ReadFileVersion(const char* path);
// The versions read here, ten times the major number.
constexpr int kFirstVersionRead = 50;
constexpr int kLastVersionRead = 80;

} // namespace file3dm
