// Beam and cable elements: construction, sections, materials, preload and the archive.
#include "rig/beam/BeamElem.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/StoredRecord.h"
#include "rig/CableProperties.h"
#include "rig/library/BeamMaterial.h"
#include "rig/library/CompositeMaterial.h"

#include <cmath>

// Builds, copies, sizes and stores one structural member between two nodes. A constructor sets
// ends, kind and section dimensions, a material call supplies stiffness and density, and
// SetComputedSection turns dimensions and wall into area and moments. An empty elasticMatrix means
// area, youngs and staticMoment carry the stiffness; a filled one takes their place and makes
// density a mass per metre. The wall must be set before the section is computed, and an isotropic
// element needs its section before linear density, a length preload or end moments are asked for.
IMPLEMENT_SERIAL(BeamElem, CObject, VERSIONABLE_SCHEMA | 12)

namespace {

// An element's stored form since schema 12: ends, sections, solver kind, material,
// preload and type, moments, area and its moments, the panel's values, mast index, end
// masses and the widest section's place.
constexpr size_t kElemRecordBytes = 2 * sizeof(int) + 2 * sizeof(double) + sizeof(int) + 5 * sizeof(double) + 1 +
                                    sizeof(double) + sizeof(int) + 2 * sizeof(double) + 2 * sizeof(Point3d) +
                                    sizeof(double) + sizeof(Point3d) + 4 * sizeof(double) + sizeof(int) +
                                    3 * sizeof(double);

} // namespace

namespace {
// The solver's kinds of element.
constexpr int kBeamKind = 0;
constexpr int kAttachmentKind = 1;
constexpr int kCableKind = 2;
constexpr int kFinalTensionCableKind = 3;

// pi/4 as the section formulas have always written it.
constexpr double kQuarterPi = 0.7853981633974475;

// Isotropic shear modulus, E / (2(1 + nu)): E of 70e9 with nu of 0.25 gives 28e9.
double ShearOf(double e, double nu) { return e / ((nu + 1.0) * 2.0); }
} // namespace

BeamElem::BeamElem(Type t, double sLong, double sTran, int n0, int n1, int mast, int part)
    : node0Id(n0),
      node1Id(n1),
      sectionTran(sTran),
      sectionLong(sLong),
      solverKind(t == Attachment ? kAttachmentKind : t == Cable ? kCableKind : kBeamKind),
      type(t),
      partIndex(part),
      mastIndex(mast)
{
}

BeamElem::BeamElem(const CableProperties& cable) : type(Cable)
{
    sectionTran = sectionLong = cable.GetDiameter().value;
    const BeamMaterial m = cable.GetMaterial();
    density = m.GetDensity();
    youngs = m.GetYoungs();
    shear = ShearOf(m.GetYoungs(), m.GetPoisson());
    preloadIsLoad = cable.TuningUseLoad();
    // The flag and the number belong together: preload is a force when preloadIsLoad is true and a
    // length difference otherwise, and GetPreLoad reads it that way.
    preload = preloadIsLoad ? cable.GetTuningLoad().value : cable.GetTuningLength().value;
    solverKind = kCableKind;
}

BeamElem::BeamElem(const CableProperties& cable, int n0, int n1) : BeamElem(cable)
{
    node0Id = n0;
    node1Id = n1;
    // Overrides the kind 2 set by the delegated constructor. Both flags are needed, so a wire
    // tuned by length stays an ordinary cable.
    if (cable.GetUseFinalTension() && cable.TuningUseLoad())
        solverKind = kFinalTensionCableKind;
}

BeamElem::BeamElem(const BeamElem& other) : CObject() { *this = other; }

// Members are copied by hand and the copy constructor comes through here too, so a new field is
// lost in copies until it is listed.
BeamElem& BeamElem::operator=(const BeamElem& other)
{
    if (this == &other)
        return *this;
    node0Id = other.node0Id;
    node1Id = other.node1Id;
    sectionTran = other.sectionTran;
    sectionLong = other.sectionLong;
    maxWidthPosition = other.maxWidthPosition;
    solverKind = other.solverKind;
    preload = other.preload;
    preloadIsLoad = other.preloadIsLoad;
    axialForce = other.axialForce;
    density = other.density;
    youngs = other.youngs;
    shear = other.shear;
    wallThickness = other.wallThickness;
    X0 = other.X0;
    T1 = other.T1;
    T2 = other.T2;
    T3 = other.T3;
    elasticMatrix = other.elasticMatrix;
    type = other.type;
    staticMoment = other.staticMoment;
    area = other.area;
    initialMomentY0 = other.initialMomentY0;
    initialMomentY1 = other.initialMomentY1;
    endMoment0 = other.endMoment0;
    endMoment1 = other.endMoment1;
    node0Weight = other.node0Weight;
    node1Weight = other.node1Weight;
    id = other.id;
    partIndex = other.partIndex;
    mastIndex = other.mastIndex;
    return *this;
}

void BeamElem::swap_indices(int a, int b)
{
    for (int* n : {&node0Id, &node1Id}) {
        // The else keeps an end from being renamed twice: swapping 3 and 7 turns ends 3, 7 into 7,
        // 3, where two plain ifs would make both 3.
        if (*n == a)
            *n = b;
        else if (*n == b)
            *n = a;
    }
}

void BeamElem::SetComputedSection(double factor)
{
    const double pi = modelunits::kPi;
    const double a = sectionTran / 2.0;
    const double b = sectionLong / 2.0;
    const double t = wallThickness;
    area = pi * a * b;
    double iy = kQuarterPi * a * b * b * b;
    double iz = kQuarterPi * b * a * a * a;
    // Hollow only if the wall leaves a positive inner half-axis both ways, otherwise solid.
    // Half-axes of 0.05 and 0.10 with a wall of 0.01 lose 0.04 x 0.09 from 0.05 x 0.10, leaving an
    // area of pi x 0.0014.
    if (type != Cable && t > 0.0 && b - t > 0.0 && a - t > 0.0) {
        const double ai = a - t;
        const double bi = b - t;
        area -= pi * ai * bi;
        iy -= kQuarterPi * ai * bi * bi * bi;
        iz -= kQuarterPi * bi * ai * ai * ai;
    }
    double j = iy + iz;
    if (type == Cable) {
        // The moments follow the fourth power of a diameter, so a factor of 0.5 leaves one
        // sixteenth of them.
        const double f4 = factor * factor * factor * factor;
        j *= f4;
        iy *= f4;
        iz *= f4;
    }
    staticMoment = Point3d(j, iy, iz);
}

void BeamElem::SetMaterial(const BeamMaterial& m, double wall)
{
    wallThickness = wall;
    youngs = m.GetYoungs();
    shear = ShearOf(m.GetYoungs(), m.GetPoisson());
    density = m.GetDensity();
}

void BeamElem::SetCompositeMaterial(CompositeMaterial& m, Point2d dims, bool rect, bool useDims)
{
    // sectionLong goes first because x runs fore and aft; reversing the pair would exchange the
    // two bending directions.
    const Point2d xy = useDims ? dims : Point2d(sectionLong, sectionTran);
    elasticMatrix = m.GetElasticMatrix(xy.x, xy.y, rect);
    density = m.GetDensity();
}

void BeamElem::SetCompositeMaterial(CompositeMaterial& first, CompositeMaterial& second, Point2d dims, bool,
                                    bool useDims)
{
    const Point2d xy = useDims ? dims : Point2d(sectionLong, sectionTran);
    elasticMatrix = first.GetElasticMatrix(second, xy.x, xy.y, true);
    density = first.GetDensity(second);
}

double BeamElem::GetLinearDensity() const { return elasticMatrix.empty() ? area * density : density; }

double BeamElem::GetPreLoad(double length) const
{
    if (preloadIsLoad)
        return preload;
    const double k = elasticMatrix.empty() ? area * youngs : elasticMatrix[0];
    // Axial stiffness times the logarithmic strain from the unstretched length, length - preload.
    // At 10 m with a preload of 0.01 and k of 1e6 this is 1e6 x ln(10 / 9.99), about 1000.5 N.
    return k * std::log(length / (length - preload));
}

void BeamElem::ComputeYMoments(double angle, const Point3d& p0, const Point3d& p1)
{
    // The points must differ, since the length divides both forms. A bending stiffness of 1000, an
    // angle of 0.02 and a length of 2 give 2 x 1000 x 0.02 / 2 = 20; a laminate with 4000 in entry
    // 14 gives 4000 x 0.02 / 4 = 20 as well.
    const double length = (p1 - p0).norm();
    // Entry 14 holds four times the bending stiffness.
    const double m = elasticMatrix.size() > 14 ? elasticMatrix[14] * angle / (2.0 * length)
                                               : 2.0 * youngs * staticMoment.y * angle / length;
    initialMomentY0 = m;
    initialMomentY1 = -m;
}

CString BeamElem::GetTypeString() const
{
    switch (type) {
    case MastSegment:
        return "Mast";
    case Crane:
        return "Crane";
    case Attachment:
        return "Attachment";
    case Boom:
        return "Boom";
    case Spreader:
        return "Spreader";
    case Cable:
        return "Cable";
    case Gaff:
        return "Gaff";
    case Diamond:
        return "Diamond";
    case Jumper:
        return "Jumper";
    default:
        return CString();
    }
}

void BeamElem::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(BeamElem));
    platform::StoredRecord<kElemRecordBytes> record;
    int storedType = static_cast<int>(type);
    if (ar.IsStoring()) {
        // The order of the Put calls is the stored layout, and the Take calls below repeat it. A
        // new field needs both lists, kElemRecordBytes and the schema number changed together, or
        // existing records are read out of step.
        record.Put(node0Id, node1Id, sectionTran, sectionLong, solverKind);
        record.Put(axialForce, density, youngs, shear, wallThickness);
        record.Put(preloadIsLoad, preload, storedType);
        record.Put(initialMomentY0, initialMomentY1, endMoment0, endMoment1);
        record.Put(area, staticMoment);
        record.Put(X0, T1, T2, T3, mastIndex, node0Weight, node1Weight, maxWidthPosition).Write(ar);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    if (schema >= 12) {
        record.Read(ar);
        record.Take(node0Id, node1Id, sectionTran, sectionLong, solverKind);
        record.Take(axialForce, density, youngs, shear, wallThickness);
        record.Take(preloadIsLoad, preload, storedType);
        record.Take(initialMomentY0, initialMomentY1, endMoment0, endMoment1);
        record.Take(area, staticMoment);
        record.Take(X0, T1, T2, T3, mastIndex, node0Weight, node1Weight, maxWidthPosition);
        type = static_cast<Type>(storedType);
        return;
    }
    // Older records are read field by field. Fields that a schema lacks keep what the object
    // already held, apart from preloadIsLoad and mastIndex, which get a substitute.
    ar >> node0Id >> node1Id >> sectionTran >> sectionLong;
    if (schema == 1) {
        // The first records held a beam flag where the solver kind now stands.
        bool isBeam = false;
        ar >> isBeam;
        solverKind = isBeam ? kBeamKind : kCableKind;
    } else {
        ar >> solverKind;
    }
    ar >> axialForce >> density >> youngs >> shear >> wallThickness;
    if (schema > 3)
        ar >> preloadIsLoad;
    else
        preloadIsLoad = false;
    ar >> preload;
    ar >> storedType;
    type = static_cast<Type>(storedType);
    if (schema >= 3)
        ar >> initialMomentY0 >> initialMomentY1;
    if (schema >= 5)
        ar >> endMoment0 >> endMoment1;
    if (schema >= 6)
        ar >> area >> staticMoment;
    if (schema == 7) {
        bool dropped = false;
        // The flag has no member to go to, but its byte must be consumed or the fields after it
        // would be read from the wrong place.
        ar >> dropped;
    }
    if (schema >= 9)
        ar >> X0 >> T1 >> T2 >> T3;
    // The substitute depends on type, which must have been read by now: a wire gets no mast, other
    // elements go to mast 0.
    if (schema >= 10)
        ar >> mastIndex;
    else
        mastIndex = type == Cable ? -1 : 0;
    if (schema >= 11)
        ar >> node0Weight >> node1Weight;
    if (schema >= 12)
        ar >> maxWidthPosition;
}
