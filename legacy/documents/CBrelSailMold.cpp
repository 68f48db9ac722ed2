// The legacy design as a sail mold.
#include "legacy/documents/CBrelSailMold.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3i.h"
#include "legacy/curves/CPoly3.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/documents/LegacyDesignFile.h"
#include "legacy/model/CSail.h"
#include "platform/Archive.h"
#include "render/UiUtils.h"

#include <GL/gl.h>

// Answers a sail mold's geometry questions from a legacy design document, which comes either from
// a design file or from an archive the mold was stored in. Both ways finish with InitialiseSail,
// so the sail is prepared before it is queried. A query fetches the sail through one accessor,
// converts model units to inches where it takes a point, asks the legacy curves or surface, and
// scales the answer back; without a sail it returns a fallback or leaves the point alone. The main
// flag picks the document class and file extension, and the row and column counts size the grid
// that is sampled and drawn.
IMPLEMENT_SERIAL(CBrelSailMold, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

using legacyunits::kModelUnitsPerInch;

// Puts the archive's file name back however the embedded design's streaming ends. The
// design chooses its layout from the name: "fib" reads as the design file's extension,
// and a name that still names no design file takes that extension in place of its own.
// Such a name would otherwise store the sail's records alone, which no reader takes
// back (the records read in the older layout), and the mold would be lost.
class ArchiveNameSwap {
public:
    // With flag 1, "a.fib" becomes "a.mnd" by the replacement alone. With flag 0, "a.dat" has no
    // "fib" to replace and is still of neither kind, so its extension is changed to give "a.gnd".
    ArchiveNameSwap(CArchive& ar, CBrel6Doc& doc, int mainFlag) : m_ar(ar), m_saved(ar.GetFilePath())
    {
        CString name = m_saved;
        const char* extension = mainFlag == 1 ? "mnd" : "gnd";
        name.Replace("fib", extension);
        if (doc.GetFileKind(name) == CSail::kNoFile)
            name = CBrel6Doc::ChangeExtension(name, extension);
        m_ar.SetFilePath(name);
    }
    ~ArchiveNameSwap() { m_ar.SetFilePath(m_saved); }
    ArchiveNameSwap(const ArchiveNameSwap&) = delete;
    ArchiveNameSwap& operator=(const ArchiveNameSwap&) = delete;

private:
    CArchive& m_ar;
    CString m_saved;
};

// Any flag other than 1 gives a headsail document, the same split that picks the extension in
// ArchiveNameSwap, so class and name agree.
std::unique_ptr<CBrel6Doc> NewDocumentOfFlag(int mainFlag)
{
    if (mainFlag == 1)
        return std::make_unique<CMainDoc>();
    return std::make_unique<CGenoaDoc>();
}

} // namespace

CBrelSailMold::CBrelSailMold() : CSailMold(mold_imported), m_rows(legacydesign::kMeshRows),
    m_columns(legacydesign::kMeshColumns)
{
}

CBrelSailMold::CBrelSailMold(CString path) : CBrelSailMold()
{
    m_document = legacydesign::LoadDesignFile(path, m_mainFlag);
    legacydesign::InitialiseSail(m_document.get());
}

CBrelSailMold::~CBrelSailMold() = default;

// Null both without a document and when the document's sail is not a CHMSail, so callers need one
// test only.
CHMSail* CBrelSailMold::sail() const
{
    return m_document ? dynamic_cast<CHMSail*>(m_document->GetSail()) : nullptr;
}

Point3d CBrelSailMold::ToAP(const point3d& p) { return legacydesign::ToAP(p); }

point3d CBrelSailMold::ToBrel(const Point3d& p) { return legacydesign::ToBrel(p); }

void CBrelSailMold::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CBrelSailMold));
    if (ar.IsStoring()) {
        // The flag goes ahead of the design because the reader must know which document class to
        // create before it can read the records.
        ar << m_mainFlag;
        {
            std::unique_ptr<CBrel6Doc> fresh;
            CBrel6Doc* doc = m_document.get();
            if (doc == nullptr) {
                // A new design of the mold's kind, with the rig file name a new
                // design has, so that every generation's reader stays in step.
                fresh = NewDocumentOfFlag(m_mainFlag);
                fresh->OnNewDocument();
                doc = fresh.get();
            }
            // Lives only to the end of this block, so the archive has its own name again before
            // the grid counts are written, and also when Serialize throws.
            const ArchiveNameSwap swap(ar, *doc, m_mainFlag);
            doc->Serialize(ar);
        }
        ar << m_rows << m_columns;
        return;
    }
    ar.GetObjectSchema();
    int flag = 0;
    ar >> flag;
    // Checked before a document is created or the name swapped, so the exception carries the
    // archive's real name.
    if (flag != 0 && flag != 1)
        throw CArchiveException(CArchiveException::badIndex, ar.GetFilePath());
    std::unique_ptr<CBrel6Doc> doc = NewDocumentOfFlag(flag);
    {
        const ArchiveNameSwap swap(ar, *doc, flag);
        // Must come before Serialize, since the rig file name read there is resolved against this
        // path.
        doc->SetDocumentPath(ar.GetFilePath());
        doc->Serialize(ar);
    }
    int rows = 0;
    int columns = 0;
    ar >> rows >> columns;
    // Members change only once the whole record has been read; an exception before this point
    // leaves the mold with its former design.
    m_mainFlag = flag;
    m_document = std::move(doc);
    m_rows = rows;
    m_columns = columns;
    legacydesign::InitialiseSail(m_document.get());
}

Point3d CBrelSailMold::GetHeadFwd()
{
    const CHMSail* s = sail();
    return s != nullptr ? ToAP(s->head) : Point3d(0, 0, 0);
}

Point3d CBrelSailMold::GetHeadAft()
{
    const CHMSail* s = sail();
    return s != nullptr ? ToAP(s->headAft) : Point3d(0, 0, 0);
}

Point3d CBrelSailMold::GetClew()
{
    const CHMSail* s = sail();
    return s != nullptr ? ToAP(s->ClewPoint()) : Point3d(0, 0, 0);
}

// Takes the height from p.z and writes x and y only.
void CBrelSailMold::GetLuffAt(Point3d& p)
{
    const CHMSail* s = sail();
    if (s == nullptr)
        return;
    const point3d q = s->luff.PointAtHeight(p.z / kModelUnitsPerInch);
    p.x = q.x * kModelUnitsPerInch;
    p.y = q.y * kModelUnitsPerInch;
}

Point3d CBrelSailMold::GetLuffAt(double fraction)
{
    const CHMSail* s = sail();
    return s != nullptr ? ToAP(s->luff.PointAtHeight(s->HeightAt(fraction))) : Point3d(0, 0, 0);
}

void CBrelSailMold::GetLeechAt(Point3d& p)
{
    const CHMSail* s = sail();
    if (s == nullptr)
        return;
    const point3d q = s->leech.PointAtHeight(p.z / kModelUnitsPerInch);
    // Rounded to whole model units here, while the luff counterpart keeps its fractions.
    p.x = modelunits::roundHalfUp(q.x * kModelUnitsPerInch);
    p.y = modelunits::roundHalfUp(q.y * kModelUnitsPerInch);
}

Point3d CBrelSailMold::GetLeechAt(double fraction)
{
    const CHMSail* s = sail();
    if (s == nullptr)
        return Point3d(0, 0, 0);
    // The fraction runs by height from clew to head, not along the curve: with the clew at 20
    // inches and the head at 420, 0.25 looks up height 120.
    return ToAP(s->leech.PointAtHeight(s->clewHeight + (s->head.z - s->clewHeight) * fraction));
}

void CBrelSailMold::GetFootAt(Point3d& p)
{
    const CHMSail* s = sail();
    if (s == nullptr)
        return;
    const point3d q = s->foot.PointAtX(ToBrel(p));
    p.y = q.y * kModelUnitsPerInch;
    p.z = q.z * kModelUnitsPerInch;
}

Point3d CBrelSailMold::GetFootAt(double fraction)
{
    const CHMSail* s = sail();
    return s != nullptr ? ToAP(s->foot.PointAtFraction(fraction)) : Point3d(0, 0, 0);
}

double CBrelSailMold::GetLuffLength()
{
    const CHMSail* s = sail();
    // The fallback is 1.0 rather than 0 so that a caller can divide by the length.
    return s != nullptr ? s->base.sizes.measured.luffLength * kModelUnitsPerInch : 1.0;
}

double CBrelSailMold::GetFootLength()
{
    const CHMSail* s = sail();
    return s != nullptr ? s->base.sizes.measured.footLength * kModelUnitsPerInch : 1.0;
}

bool CBrelSailMold::ComputeOffset(Point3d& p)
{
    CHMSail* s = sail();
    if (s == nullptr)
        return false;
    point3d q{p.x / kModelUnitsPerInch, 0, p.z / kModelUnitsPerInch};
    s->ComputeOffset(q, 0);
    p.y = q.y * kModelUnitsPerInch;
    return q.x * kModelUnitsPerInch == p.x && q.z * kModelUnitsPerInch == p.z;
}

bool CBrelSailMold::ComputeOffset(Point3i& p)
{
    CHMSail* s = sail();
    if (s == nullptr)
        return false;
    point3d q{p.x / kModelUnitsPerInch, 0, p.z / kModelUnitsPerInch};
    s->ComputeOffset(q, 0);
    p.y = modelunits::roundHalfUp(q.y * kModelUnitsPerInch);
    return q.x * kModelUnitsPerInch == p.x && q.z * kModelUnitsPerInch == p.z;
}

double CBrelSailMold::GetGeoDistance(Point3i a, Point3i b)
{
    CHMSail* s = sail();
    if (s == nullptr)
        return -1.0;
    // Measures along a line laid on the sail's surface, not straight between the points; the -1.0
    // above cannot be mistaken for a real distance.
    CPoly3 line;
    s->BuildSurfaceLine(line, 5, ToBrel(Point3d(a)), ToBrel(Point3d(b)));
    return line.GetLength() * kModelUnitsPerInch;
}

// On success the caller owns the new array; on failure *points is left untouched.
bool CBrelSailMold::BuildMesh(CBrel6Doc* doc, Point3d** points, double lift)
{
    const std::vector<Point3d> grid = legacydesign::BuildMeshGrid(doc, m_rows, m_columns, lift);
    if (grid.empty())
        return false;
    int count = 0;
    *points = newarray::Copy(grid, count);
    return true;
}

void CBrelSailMold::DrawGL(double, bool, bool, bool, bool)
{
    std::vector<Point3d> grid = legacydesign::BuildMeshGrid(m_document.get(), m_rows, m_columns, 0.0);
    if (grid.empty())
        return;
    // Scales the luff to two drawing units: a length of 10000 gives 0.0002. OpenGL applies the
    // later translation to the points first, so the centre is given in unscaled model units.
    const double scale = 2.0 / GetLuffLength();
    glScaled(scale, scale, scale);
    const Point3d centre = GetLuffAt(0.5);
    glTranslated(-centre.x, -centre.y, -centre.z);
    UiUtils::SurfaceRender(grid.data(), m_columns, m_rows, true, true, 1.0, nullptr, nullptr);
}
