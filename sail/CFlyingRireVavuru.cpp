// The flying shape's data, camera, record and camera file, and the hand-off to the pose
// calibration.
#include "sail/CFlyingRireVavuru.h"

#include "platform/Archive.h"
#include "platform/TextFile.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/SerializeVector.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

// Keeps a sail as seen in an image: the curves drawn on screen, the camera that saw them and a
// private copy of a design sail that is shaped to match. SetBaseSail makes that copy, ties it to
// the base's rig and rebuilds it when the curves fit. The camera and the copy's GL transform
// together take sail points to the screen, and calibration solves the camera again from that
// projection. The camera's direction is kept as a target point, not a unit vector, and its up
// vector and roll are updated together. The state can be archived whole, or the camera alone
// written to a text file.
IMPLEMENT_SERIAL(CFlyingRireVavuru, CObject, VERSIONABLE_SCHEMA | 4)

namespace {

// The longest label and the longest rest of a line the camera file reader looks at.
constexpr std::streamsize kCameraFieldLength = 255;

// Reads one camera line: label, three numbers with one separator character between
// them, the rest of the line dropped. False when the stream fails or the label differs.
bool ReadCameraLine(std::istream& in, const char* label, double& a, double& b, double& c)
{
    char text[kCameraFieldLength + 1] = {};
    // Reads up to the first comma, which is taken from the stream but not stored. A label too long
    // for the buffer sets the fail state and so rejects the line.
    in.getline(text, kCameraFieldLength + 1, ',');
    char separator = 0;
    in >> a >> separator >> b >> separator >> c;
    // Drops the rest of the line so that the next call starts on its label. The last line needs
    // its newline too, as WriteCameraData writes it: when reading the number has already reached
    // the end of the stream, this call sets the fail state.
    in.ignore(kCameraFieldLength, '\n');
    return !in.fail() && std::string(text) == label;
}

} // namespace

// The flying sail and the sections are owned here; the base sail is merely referred to and is left
// alone.
CFlyingRireVavuru::~CFlyingRireVavuru()
{
    delete m_flyingSail;
    for (CSailSection* s : m_flyingSections)
        delete s;
}

void CFlyingRireVavuru::SetSailName(const CString& name)
{
    m_sailName = name;
    m_dataChanged = true;
}

void CFlyingRireVavuru::SetImageLocation(const CString& location)
{
    m_imageLocation = location;
    m_dataChanged = true;
}

void CFlyingRireVavuru::SetScreenCurves(const std::vector<CEditableCurve>& curves)
{
    m_screenCurves = curves;
    m_dataChanged = true;
}

void CFlyingRireVavuru::SetCameraPosition(const Point3d& p)
{
    m_position = p;
    m_dataChanged = true;
}

void CFlyingRireVavuru::SetCameraDirection(const Point3d& p)
{
    m_direction = p;
    m_dataChanged = true;
}

void CFlyingRireVavuru::SetCameraFoV(const Point2d& fov)
{
    m_fov = fov;
    m_dataChanged = true;
}

void CFlyingRireVavuru::SetCameraRoll(double r)
{
    m_roll = r;
    // The up vector follows the roll at once, because the view matrix is built from m_up and not
    // from the angle.
    m_up = GetCameraUpVector(r);
}

// The angle is in radians and turns in the x-y plane whatever the camera's direction: 0 gives (0,
// 1, 0) and a quarter turn gives (1, 0, 0).
Point3d CFlyingRireVavuru::GetCameraUpVector(double r) { return Point3d(std::sin(r), std::cos(r), 0.0); }

void CFlyingRireVavuru::SetCameraPositionStored(const Point3d& p)
{
    m_storedPosition = p;
    // Each of the three stored-camera setters raises this flag, so setting one part is enough for
    // the stored camera to count as present.
    m_hasStoredCamera = true;
}

void CFlyingRireVavuru::SetCameraDirectionStored(const Point3d& p)
{
    m_storedDirection = p;
    m_hasStoredCamera = true;
}

void CFlyingRireVavuru::SetCameraFoVStored(const Point2d& fov)
{
    m_storedFov = fov;
    m_hasStoredCamera = true;
}

MyMatrix CFlyingRireVavuru::GetCameraPoseTransform() const
{
    const MyMatrix V = MyMatrix::BuildLookAtMatrix(m_position, m_direction, m_up);
    // The aspect ratio is taken from the two view angles, width over height: angles of 60 and 40
    // give 1.5. The height must not be zero.
    const MyMatrix P = MyMatrix::BuildProjectionMatrix(m_fov.y, m_fov.x / m_fov.y, m_near, m_far);
    // The rightmost matrix acts first, so points go through the view and then the projection.
    // GetCameraTransform adds the sail's own GL transform on the right for the same reason.
    return P * V;
}

MyMatrix CFlyingRireVavuru::GetCameraTransform() const
{
    // Before a design is set the camera looks at the GL frame itself.
    return GetCameraPoseTransform() * (m_flyingSail ? m_flyingSail->GetFullSailTransformGL() : MyMatrix::BuildIdentity());
}

MyMatrix CFlyingRireVavuru::GetInverseCameraTransform() const { return GetCameraTransform().inverse(); }

// The fallback of 1 and the default origin below agree with the identity transform that
// GetCameraTransform uses while there is no flying sail.
double CFlyingRireVavuru::GetGLScale() const { return m_flyingSail ? m_flyingSail->GetScaleGL() : 1.0; }

Point3d CFlyingRireVavuru::GetGLOrigin() const { return m_flyingSail ? m_flyingSail->GetTranslateGL() : Point3d(); }

void CFlyingRireVavuru::SetBaseSail(CBasicSail* base, bool noRebuild)
{
    // The copy is made once. A later call with another base changes the base pointer and the rig
    // but keeps the shape already held, including one read from an archive.
    if (!m_flyingSail) {
        auto flying = std::make_unique<CBasicSail>();
        // The copy goes through the base's rig; without one the flying sail starts
        // empty and the rig check below reports it.
        if (base->HasRigData())
            flying->CopyBasicSail(*base);
        m_flyingSail = flying.release();
    }
    m_baseSail = base;
    CRigData& rig = base->GetRigData();
    // Rigs are compared by address, so an equal rig held in another object is still replaced.
    // HasRigData is tested first so that GetRigData is not called on a flying sail that has none,
    // and the geometry is marked dirty because it was built on another rig.
    if (!m_flyingSail->HasRigData() || &m_flyingSail->GetRigData() != &rig) {
        m_flyingSail->SetRigData(&rig);
        m_flyingSail->SetGeomDirty(true);
    }
    m_flyingSail->SetStaticTranslate(true);
    m_dataChanged = true;
    m_sectionListDirty = true;
    if (noRebuild || m_screenCurves.empty())
        return;
    // A rebuild needs one screen curve for each section and one set of batten points for each
    // batten. With five sections and four curves the sail stays as it is.
    if (m_flyingSail->GetNumSections() == static_cast<int>(m_screenCurves.size()) &&
        m_flyingSail->GetBattenList().size() == m_battenPoints.size()) {
        // The sail is rebuilt before the batten roach values, which are worked out on the new
        // shape.
        build_flying_sail();
        build_batten_roach_values();
    }
}

void CFlyingRireVavuru::WriteDesignData(const CString& path)
{
    if (m_flyingSail)
        m_flyingSail->WriteSectionDataCSV(path.GetString());
}

void CFlyingRireVavuru::BuildCalibrationPoints(double h)
{
    if (m_flyingSail)
        m_calibrator.BuildCalibrationPoints(m_flyingSail, GetCameraTransform(), h);
}

void CFlyingRireVavuru::RunCalibration(int width, int height)
{
    // m_direction is a target point, so the view direction is its difference from the position.
    // The two must not coincide, or the division by L below has no meaning.
    const Point3d toTarget = m_direction - m_position;
    const double L = toTarget.norm();
    const Point3d D = toTarget / L;
    m_calibrator.SetCameraPosition(m_position);
    m_calibrator.SetCameraDirection(D);
    m_calibrator.SetCameraUp(m_up);
    m_calibrator.SetCameraFoV(m_fov);
    m_calibrator.RunCalibration(width, height, m_calibrationFixPos, m_calibrationFixRoll);
    m_position = m_calibrator.GetCameraPosition();
    m_up = m_calibrator.GetCameraUp();
    const Point3d solved = m_calibrator.GetCameraDirection();
    // The calibrator works with a direction, so the target is set up again at its former distance:
    // from a position of 0 with L at 10, a solved (0.6, 0, 0.8) gives the target (6, 0, 8).
    m_direction = m_position + solved * L;
    m_roll = GetCameraRollAngle(m_up, solved);
    // Comes last because the curves are projected with the camera just solved.
    reproject_flying_sail_curves();
}

double CFlyingRireVavuru::GetCameraRollAngle(Point3d up, Point3d dir)
{
    // Builds the up vector of a camera without roll, square to the view direction, and measures
    // the angle from it. The direction must not be parallel to the y axis, where this cross
    // product is zero and cannot be normalised.
    Point3d s = dir.cross_prod(Point3d(0.0, 1.0, 0.0));
    s = s / s.norm();
    const Point3d u = s.cross_prod(dir);
    const double lengths = u.norm() * up.norm();
    const double dot = up.dot(u);
    double c = lengths == 0.0 || dot == 0.0 ? 0.0 : dot / lengths;
    // Rounding can carry the cosine slightly past 1, where acos gives NaN.
    c = std::clamp(c, -1.0, 1.0);
    const double angle = std::acos(c);
    // acos gives no sign, so the side to which up leans is read from the cross product. Looking
    // along +z, an up of (1, 0, 0) gives plus a quarter turn.
    return up.cross_prod(u).dot(dir) < 0.0 ? -angle : angle;
}

void CFlyingRireVavuru::WriteCameraData(const CString& path)
{
    std::ostringstream out;
    // The classic locale writes a point for decimals and no digit grouping. A decimal comma would
    // be taken for the field separator on reading.
    out.imbue(std::locale::classic());
    out << "Position," << m_position.x << "," << m_position.y << "," << m_position.z << "\n";
    out << "Direction," << m_direction.x << "," << m_direction.y << "," << m_direction.z << "\n";
    out << "Camera," << m_fov.x << "," << m_fov.y << "," << m_roll << "\n";
    platform::WriteTextFile(path.GetString(), out.str());
}

void CFlyingRireVavuru::ReadCameraData(const CString& path)
{
    std::string text;
    if (!platform::ReadTextFile(path.GetString(), text))
        return;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // The values are read into locals and taken over only when the three lines have been read in
    // order, so a bad file leaves the camera unchanged.
    Point3d position, direction, camera;
    if (!ReadCameraLine(in, "Position", position.x, position.y, position.z) ||
        !ReadCameraLine(in, "Direction", direction.x, direction.y, direction.z) ||
        !ReadCameraLine(in, "Camera", camera.x, camera.y, camera.z))
        return;
    m_position = position;
    m_direction = direction;
    m_fov = Point2d(camera.x, camera.y);
    m_roll = camera.z;
    // The file holds the roll but no up vector, so it is derived again here.
    m_up = GetCameraUpVector(m_roll);
}

// Copies the points and leaves the array with its owner; null or a count of zero or less gives an
// empty list.
std::vector<Point3i> CFlyingRireVavuru::ToPointVector(const Point3i* points, int count)
{
    if (!points || count <= 0)
        return {};
    return std::vector<Point3i>(points, points + count);
}

void CFlyingRireVavuru::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CFlyingRireVavuru));
    if (ar.IsStoring()) {
        ar << m_sailName << m_imageLocation;
        ar << m_position << m_direction << m_fov;
        ar << m_storedPosition << m_storedDirection << m_storedFov << m_hasStoredCamera;
        SerializeVector(ar, m_screenCurves);
        SerializeVector(ar, m_battenPoints);
        SerializeVector(ar, m_sectionPolylines);
        ar << m_sectionPoints;
        // This flag tells the reader whether a sail follows in the stream.
        ar << (m_flyingSail != nullptr);
        if (m_flyingSail) {
            // A flying sail read back and not yet given its base has no rig to build
            // on: it is stored as it was read.
            if (m_flyingSail->HasRigData())
                m_flyingSail->ConvergeFinished();
            m_flyingSail->Serialize(ar);
        }
        ar << m_roll << m_storedRoll;
        ar << m_up;
        return;
    }
    // Fields must be read in the order they were written. Schema 2 brought the rolls, 3 the
    // section data and the flying sail, 4 the up vector. A schema 2 stream therefore goes straight
    // from the batten points to the rolls.
    const UINT schema = ar.GetObjectSchema();
    ar >> m_sailName >> m_imageLocation;
    ar >> m_position >> m_direction >> m_fov;
    ar >> m_storedPosition >> m_storedDirection >> m_storedFov >> m_hasStoredCamera;
    SerializeVector(ar, m_screenCurves);
    SerializeVector(ar, m_battenPoints);
    if (schema >= 3) {
        SerializeVector(ar, m_sectionPolylines);
        ar >> m_sectionPoints;
        bool present = false;
        ar >> present;
        if (present) {
            // The new sail is read completely before the old one is deleted, so an exception while
            // reading frees the new one and leaves the old in place.
            auto flying = std::make_unique<CBasicSail>();
            flying->Serialize(ar);
            delete m_flyingSail;
            m_flyingSail = flying.release();
        }
    }
    if (schema >= 2)
        ar >> m_roll >> m_storedRoll;
    if (schema >= 4)
        ar >> m_up;
    else
        m_up = GetCameraUpVector(m_roll);
    m_dataChanged = true;
}
