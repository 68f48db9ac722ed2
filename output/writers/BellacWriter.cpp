// Bellac per-panel coordinate files.
#include "output/writers/BellacWriter.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "output/writers/detail/LineKind.h"
#include "output/writers/detail/WriterText.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {
constexpr double kMillimetresPerMetre = 1000.0;
} // namespace

BellacWriter::BellacWriter(const CString& path, const CString& comment_, bool strokeText)
    : panelWriter(strokeText, ".dat", true), comment(comment_), settings(GetGlobalSettings())
{
    filename = path;
}

BellacWriter::~BellacWriter() = default;

int BellacWriter::StartDocument(int)
{
    stem = writertext::WithoutExtension(filename.GetString(), ".dat");
    return 0;
}

int BellacWriter::EndDocument()
{
    file.Close();
    return 0;
}

// The argument is ignored: placement comes from the origin and angle given to StartPattern.
int BellacWriter::SetOffset(Point2d) { return 1; }

int BellacWriter::StartPattern(Point2d origin, double angle_, char* name, Point2d)
{
    // A panel left without its EndPattern is complete as far as it went.
    file.Close();
    // With the output path out/job.dat, a panel named "Jib 3" goes to out/job_Jib_3.dat.
    const std::string path = stem + "_" + writertext::FileLabel(name, '_', true) + ".dat";
    offset = origin;
    angle = angle_;
    // A failed open is not reported here; the writing methods test IsOpen and drop their lines.
    file.Open(path.c_str());
    return 0;
}

int BellacWriter::EndPattern()
{
    file.Close();
    return 0;
}

// The turn comes first, about the panel's own origin: with 180 degrees and offset (10, 0), the
// point (1, 0) lands at (9, 0), whereas moving first would give (-11, 0).
Point2d BellacWriter::Placed(Point2d p) const { return p.rotate(angle * modelunits::kDegree) + offset; }

int BellacWriter::WritePolyLine(char* kind, int, int, Point2d* points, int count, bool reverse)
{
    if (!file.IsOpen() || linekind::Of(kind) != linekind::Kind::Cut || points == nullptr || count < 2)
        return 0;
    // Coordinates are rounded to whole millimetres as they are written, so 1.2346 m becomes 1235.
    // With reverse, 4 points are taken in the order 3, 2, 1, 0.
    for (int i = 0; i < count; ++i) {
        const Point2d mm = GeomUtil::ToMeters(Placed(points[reverse ? count - 1 - i : i])) * kMillimetresPerMetre;
        file.Format("%.0f, ", mm.x);
        file.Format("%.0f\n", mm.y);
    }
    return 0;
}

int BellacWriter::WritePolySpline(char* kind, int, int, Point2d* points, int count, bool)
{
    if (!file.IsOpen() || points == nullptr || count < 2)
        return 0;
    const linekind::Kind k = linekind::Of(kind);
    const int code = k == linekind::Kind::Cut ? 1 : k == linekind::Kind::Plot ? 8 : 2;
    // Group 66 announces vertices, so SEQEND has to follow them. The kind's code serves as both
    // layer and colour.
    file.Format("0\nPOLYLINE\n8\n%d\n62\n%d\n66\n1\n6\nCONTINUOUS\n", code, code);
    for (int i = 0; i < count; ++i) {
        // DXF units with four decimals, unlike the whole millimetres of the cut lines.
        const Point2d q = settings->ToDXFUnits(Placed(points[i]));
        file.Format("0\nVERTEX\n8\n%d\n10\n%.4f\n20\n%.4f\n", code, q.x, q.y);
    }
    file.Write("0\nSEQEND\n");
    return 0;
}

// Texts and 3D lines are dropped, with the same 0 the other writing methods return.
int BellacWriter::WriteNativeString(char*, char*, Point2d, double, double) { return 0; }

int BellacWriter::WritePolyLineFiber3d(char*, int, bool, Point3d*, int, int) { return 0; }

int BellacWriter::WritePolyLine3d(char*, int, int, Point3i*, int, bool) { return 0; }
