// An independent reader for the STEP files the writer makes: OpenCASCADE's
// STEPControl_Reader imports the file given on the command line, transfers every root
// and prints what a CAD program would get, one fact a line:
//   roots <n>, edges <n>, faces <n> (distinct sub-shapes of all transferred shapes),
//   box <xmin> <ymin> <zmin> <xmax> <ymax> <zmax> in millimetres (only with a shape),
//   fail <text> for every fail message of the load and of the transfer.
// Exits 0 when the file was read, 1 when the reader rejected it, 2 on a bad call.
// Built only for the tests; OpenCASCADE's headers stay in this file.
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <STEPControl_Reader.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Builder.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <cstdio>

namespace {

void PrintFails(const Interface_CheckIterator& checks)
{
    for (Interface_CheckIterator it = checks; it.More(); it.Next()) {
        const Handle(Interface_Check)& check = it.Value();
        for (Standard_Integer i = 1; i <= check->NbFails(); ++i)
            std::printf("fail %s\n", check->CFail(i));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.step\n", argv[0]);
        return 2;
    }
    STEPControl_Reader reader;
    if (reader.ReadFile(argv[1]) != IFSelect_RetDone) {
        std::printf("fail the file could not be read\n");
        return 1;
    }
    PrintFails(reader.WS()->ModelCheckList());
    const Standard_Integer roots = reader.TransferRoots();
    PrintFails(reader.WS()->TransferReader()->LastCheckList());
    std::printf("roots %d\n", static_cast<int>(roots));

    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (Standard_Integer i = 1; i <= reader.NbShapes(); ++i)
        builder.Add(all, reader.Shape(i));
    TopTools_IndexedMapOfShape edges;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(all, TopAbs_EDGE, edges);
    TopExp::MapShapes(all, TopAbs_FACE, faces);
    std::printf("edges %d\nfaces %d\n", edges.Extent(), faces.Extent());
    Bnd_Box box;
    BRepBndLib::Add(all, box);
    if (!box.IsVoid()) {
        box.SetGap(0.0);
        Standard_Real x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        std::printf("box %.6f %.6f %.6f %.6f %.6f %.6f\n", x0, y0, z0, x1, y1, z1);
    }
    return 0;
}
