// The CORVIN block DXF dialect: single points and their diamonds.
#include "output/writers/CORVINDxfWriter.h"

namespace {
constexpr int kMarkLayer = 9;
// Half the diagonal of a mark's diamond, model units (2 mm).
constexpr double kDiamond = 200.0;
} // namespace

CORVINDxfWriter::CORVINDxfWriter(const CString& path, const CString& comment, bool strokeText)
    : AeronautDXFWriter(path, comment, strokeText)
{
}

// Points and diamonds stay out of the extents and of the cut outline.
int CORVINDxfWriter::WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse)
{
    if (count != 1 || points == nullptr)
        return AeronautDXFWriter::WritePolyLine(kind, cutFlag, edgeCode, points, count, reverse);
    if (!file.IsOpen())
        return 0;
    const bool mark = kind != nullptr && kind[0] == 'd';
    const int layer = mark ? kMarkLayer : KindCode(kind);
    const Point3d at = Placed(points[0]);
    file.Format("0\nPOINT\n8\n%d\n62\n%d\n10\n%.4f\n20\n%.4f\n", layer, layer, at.x, at.y);
    if (!mark)
        return 0;
    file.Format("0\nPOLYLINE\n8\n%d\n62\n%d\n66\n1\n6\nCONTINUOUS\n70\n1\n", layer, layer);
    const Point2d corners[] = {{kDiamond, 0.0}, {0.0, kDiamond}, {-kDiamond, 0.0}, {0.0, -kDiamond}};
    for (const Point2d& corner : corners) {
        const Point3d q = Placed(points[0] + corner);
        file.Format("0\nVERTEX\n8\n%d\n10\n%.4f\n20\n%.4f\n", layer, q.x, q.y);
    }
    file.Write("0\nSEQEND\n");
    return 0;
}
