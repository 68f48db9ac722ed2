// The 3D geometry writer of STEP exchange files (ISO 10303-21 clear text, AP203
// "CONFIG_CONTROL_DESIGN"): rig, hull, sails and molds write themselves through it as
// through any MeshWriter, and a CAD program imports the file at its true size.
// Polylines and lines become composite curves, Bezier surfaces bare surfaces of the
// geometric set; the quads of a polyface mesh and the quarters of an oval pipe become
// bounded B-spline faces of one open shell each. The entities are kept in memory,
// numbered in append order, and written with the fixed product, date, approval and
// security block and the representation trailer at EndDocument.
//
// Coordinates are written in the settings' DXF output unit (millimetres by default),
// and the trailer's length unit declares that unit. The file is written through
// platform::TextFileWriter and takes its target's place only at EndDocument.
#pragma once

#include "exchange/STEP_Entity.h"
#include "geometry/curves/MeshWriter.h"
#include "platform/CString.h"
#include "platform/TextFile.h"
#include "platform/Time.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

class CSTEPRenderer : public MeshWriter {
public:
    // The writer of the file at path: closed, no entities, polyface mode Surfaces.
    explicit CSTEPRenderer(const CString& path);
    // Destroys the entities; writes nothing, so an unfinished file never appears.
    ~CSTEPRenderer() override;
    CSTEPRenderer(const CSTEPRenderer&) = delete;
    CSTEPRenderer& operator=(const CSTEPRenderer&) = delete;

    // Opens the file (the writers' error box when it cannot be created) and writes the
    // preamble and HEADER section. Starts with empty entity lists. Returns 0.
    int StartDocument() override;
    // With a file open: appends the header entities, writes every entity line and the
    // trailer, and puts the file in place; the writers' box when that fails. Returns 0.
    int EndDocument() override;
    // The block name names the shell and surface model of the next polyface mesh.
    void StartBlock(CString name, CString layer, Point3d base, Point3d insert) override;
    void EndBlock(CString name) override;

    // One quad of the polyface mesh, corners in ladder order; written at EndPolyFaceMesh.
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override;
    // Composite curves of the converted points; the caller's points stay as they are.
    void WritePolyLine(Point3i* points, int n) override;
    void WritePolyLine(Point3d* points, int n) override;
    void WritePolyLine(CString name, Point3i* points, int n) override;
    void WritePolyLine(CString name, Point3d* points, int n) override;
    void WriteLine(Point3d a, Point3d b) override;
    void WriteLine(CString name, Point3d a, Point3d b) override;
    // Writes nothing.
    int WriteString(const char* layer, const char* text, Point3d position, Point3d rotation, double height) override;
    // Placement, then whole model units (floor(v + 0.5)), then the DXF output unit.
    Point3d AppToFile(Point3d p) override;

    // The surfaces convert the caller's points in place and build their entities even
    // with no file open (they are then never written). nu, nv >= 1 and segments >= 1
    // are the callers' to keep.
    void WriteBezierSurface(int nu, int nv, Point3d* control) override;
    void WriteOvalPipe(CString name, Point3d* rails, int segments) override;
    // Without the placement; the inner control points laid off along the two axes.
    void WriteOvalPipe(CString name, Point3d* rails, int segments, Point3d axis1, Point3d axis2) override;
    using MeshWriter::WriteOvalPipe;

    // The triangle lists the pushes fill never reach the file; faces come only
    // through WriteFace.
    virtual bool SupportsPolyfaceMesh() { return false; }

    // Appends the entity (taking it over) and gives it its number, the new list length.
    int AddEntity(STEP_Entity* entity);
    void AddSurfaceModel(int number) { m_surfaceModels.push_back(number); }
    // The name's composite curve of the points, already in file units.
    void WriteCompositeCurve(CString name, Point3d* points, int count);
    // The DATA section's entity lines and the trailer.
    void WriteEntities(std::FILE* file);

    // The header's date and time: the moment StartDocument ran unless set here.
    void SetExportTime(CTime time) { m_fixedTime = time; }

protected:
    // Empty the vertex, triangle and quad lists.
    void StartPolyFaceMesh() override;
    // Every quad of the list as a bounded face of one shell named with the block name
    // (the name argument is not used). The lists stay as they are.
    void EndPolyFaceMesh(CString name) override;
    void EndPolyFaceMesh() override;

    // The 33 product, context, date, approval and security entities.
    void insert_step_basic_entities();

private:
    using ControlRow = std::array<Point3d, 4>;

    // Whole model units, then the DXF output unit, without the placement.
    static Point3d ToFileUnits(Point3d p);
    // A cubic B-spline surface through the rows, its four boundary curves between four
    // vertices, the loop, the bound and the face; the face joins the shell.
    void AddBoundedFace(const std::vector<ControlRow>& grid, Open_Shell& shell);
    // The shell, then its surface model, which joins the manifold representation.
    void AddShellModel(std::unique_ptr<Open_Shell> shell, const CString& name);
    void WriteOvalPipeQuarters(const CString& name, Point3d* rails, int segments,
                               const std::optional<std::array<Point3d, 2>>& axes);
    int Add(std::unique_ptr<STEP_Entity> entity) { return AddEntity(entity.release()); }

    platform::TextFileWriter m_file;
    CString m_blockName;
    std::vector<std::unique_ptr<STEP_Entity>> m_entities;
    std::vector<int> m_geometricSet;
    std::vector<int> m_surfaceModels;
    // The product definition shape the representations are attached to.
    int m_productShape = 0;
    std::optional<CTime> m_fixedTime;
    CTime m_documentTime;
};
