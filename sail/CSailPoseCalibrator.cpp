// The camera pose solve of the photo tool, through OpenCV's perspective-n-point solver.
// OpenCV's headers are read here and nowhere else.
#include "sail/CSailPoseCalibrator.h"

#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <cmath>

namespace {

// Solves a camera pose from point pairs and translates between two ways of holding a camera.
// BuildCalibrationPoints fills m_points with image and world positions, and UpdatePoint then moves
// an image position. RunCalibration turns those into pixels, converts the current camera to a
// rotation vector and translation as the starting guess, lets OpenCV refine it, and converts the
// result back into position, direction and up. Points, field of view and camera therefore have to
// be set before the solve. The error and message members describe the latest run.
Point3d ToPoint(const cv::Vec3d& v) { return Point3d(v[0], v[1], v[2]); }

Point3d RowOf(const cv::Matx33d& m, int r) { return Point3d(m(r, 0), m(r, 1), m(r, 2)); }

} // namespace

// With fov = (135, 90) and a 1500 x 1000 picture the aspect is 1.5 and t is tan 45 = 1, so fx =
// 750 / 1 / 1.5 = 500 and fy = 500 / 1 - 1 = 499.
void CSailPoseCalibrator::FocalLengths(const Point2d& fov, int width, int height, double& fx, double& fy)
{
    const double t = std::tan(fov.y * modelunits::kPi / 360.0);
    const double aspect = fov.x / fov.y;
    const double halfWidth = static_cast<float>(width) * 0.5f;
    const double halfHeight = static_cast<float>(height) * 0.5f;
    fx = halfWidth / t / aspect;
    fy = halfHeight / t - 1.0;
}

void CSailPoseCalibrator::UpdatePoint(Point2d imagePoint, int i)
{
    // The index follows the order of BuildCalibrationPoints: 0 is the head, 1 the luff point or
    // clew, 2 the leech point or origin.
    if (i >= 0 && i < static_cast<int>(m_points.size()))
        m_points[static_cast<size_t>(i)].imagePoint = imagePoint;
}

// The sail must not be null. Earlier points, dragged ones included, are dropped.
void CSailPoseCalibrator::BuildCalibrationPoints(CBasicSail* sail, MyMatrix camera, double h)
{
    const MyMatrix S = sail->GetFullSailTransformGL();
    m_points.clear();
    std::vector<Point3i> model{sail->GetHead(true, MAST_MAX_BEND)};
    if (h > 0.0) {
        model.push_back(sail->GetLuffSurface(h, h));
        model.push_back(sail->GetLeechSurface(h, h));
    } else {
        model.push_back(sail->GetClew());
        model.push_back(sail->GetOrigin(MAST_MAX_BEND));
    }
    for (const Point3i& m : model) {
        const Point3d p(m.x, m.y, m.z);
        // The camera matrix is applied to the model point itself, not to the GL point, so it has
        // to include the sail's own transform. The world point below goes through S instead.
        const MyMatrix shown = camera * MyMatrix::BuildVertVector(p);
        const double w = shown(3, 0);
        CalibrationPoint point;
        // The perspective divide needs a non-zero w; otherwise the image point keeps its default.
        if (w != 0.0)
            point.imagePoint = Point2d(shown(0, 0) / w, shown(1, 0) / w);
        point.worldPoint = (S * MyMatrix::BuildVertVector(p)).GetQuadVector();
        m_points.push_back(point);
    }
}

void CSailPoseCalibrator::ConvertCameraRepresentationToCV(Point3d position, Point3d direction, Point3d up,
                                                          std::vector<double>& tvec, std::vector<double>& rvec) const
{
    if (tvec.size() != 3 || rvec.size() != 3)
        return;
    // The direction must not be zero and up must not be parallel to it, because both vectors are
    // divided by their lengths.
    const Point3d F = direction / direction.norm();
    Point3d R = F.cross_prod(up);
    R = R / R.norm();
    // Up is derived again from R and F, so M is a pure rotation even when the given up is not
    // perpendicular to the direction.
    const Point3d U = R.cross_prod(F);
    // The third row is the reversed viewing direction, so a point ahead of the camera has a
    // negative camera z.
    const cv::Matx33d M(R.x, R.y, R.z, U.x, U.y, U.z, -F.x, -F.y, -F.z);
    cv::Vec3d r;
    cv::Rodrigues(M, r);
    std::vector<cv::Vec3d> moved;
    cv::transform(std::vector<cv::Vec3d>{cv::Vec3d(position.x, position.y, position.z)}, moved, M);
    for (int k = 0; k < 3; ++k) {
        rvec[static_cast<size_t>(k)] = r[k];
        // The translation is minus the rotated position. A camera at (0, 0, 10) looking along (0,
        // 0, -1) with up (0, 1, 0) gives M = identity and tvec = (0, 0, -10).
        tvec[static_cast<size_t>(k)] = -moved[0][k];
    }
}

void CSailPoseCalibrator::ConvertCameraRepresentationToAP(Point3d& position, Point3d& direction, Point3d& up,
                                                          const std::vector<double>& tvec,
                                                          const std::vector<double>& rvec) const
{
    if (tvec.size() != 3 || rvec.size() != 3)
        return;
    cv::Matx33d M;
    cv::Rodrigues(cv::Vec3d(rvec[0], rvec[1], rvec[2]), M);
    cv::Matx33d Mt;
    // The transpose of a rotation is its inverse, so -Mt * tvec undoes the translation made in
    // ConvertCameraRepresentationToCV: (0, 0, -10) gives back (0, 0, 10).
    cv::transpose(M, Mt);
    std::vector<cv::Vec3d> moved;
    cv::transform(std::vector<cv::Vec3d>{cv::Vec3d(tvec[0], tvec[1], tvec[2])}, moved, Mt);
    position = ToPoint(-moved[0]);
    direction = RowOf(M, 2) * -1.0;
    up = RowOf(M, 1);
}

Point2d CSailPoseCalibrator::ImageToPixelSpace(Point2d p, double w, double h)
{
    // A width of 1000.9 counts as 1000. Then x = 0.5 lands on column 250, and PixelToImageSpace
    // returns 1 - 500 / 1000 = 0.5.
    const int W = static_cast<int>(w);
    const int H = static_cast<int>(h);
    return Point2d((1.0 - p.x) * W / 2.0, (1.0 + p.y) * H / 2.0);
}

Point2d CSailPoseCalibrator::PixelToImageSpace(Point2d q, double w, double h)
{
    const int W = static_cast<int>(w);
    const int H = static_cast<int>(h);
    return Point2d(1.0 - 2.0 * q.x / W, 2.0 * q.y / H - 1.0);
}

void CSailPoseCalibrator::RunCalibration(int width, int height, bool fixPosition, bool fixRoll)
{
    double fx = 0.0, fy = 0.0;
    FocalLengths(m_fov, width, height, fx, fy);
    const cv::Matx33d K(fx, 0.0, width / 2.0, 0.0, fy, height / 2.0, 0.0, 0.0, 1.0);
    std::vector<cv::Point2d> image;
    std::vector<cv::Point3d> object;
    // The picture's columns run against the device x (ImageToPixelSpace).
    for (const CalibrationPoint& p : m_points) {
        image.emplace_back((1.0 - p.imagePoint.x) * width * 0.5, (1.0 + p.imagePoint.y) * height * 0.5);
        object.emplace_back(p.worldPoint.x, p.worldPoint.y, p.worldPoint.z);
    }
    // Sized to three beforehand, since the conversion leaves vectors of another size untouched.
    std::vector<double> tvec(3), rvec(3);
    ConvertCameraRepresentationToCV(m_position, m_direction, m_up, tvec, rvec);
    // The matrices copy the data, so rvec and tvec still hold the guess if the solver fails after
    // writing to r or t.
    cv::Mat r(rvec, true);
    cv::Mat t(tvec, true);
    m_message.clear();
    try {
        // With a starting pose the iterative solver accepts three points, which is what
        // BuildCalibrationPoints supplies; without one it needs more.
        cv::solvePnP(object, image, K, cv::noArray(), r, t, true, cv::SOLVEPNP_ITERATIVE);
    } catch (const cv::Exception& e) {
        // The solve failed: its text is kept and the camera goes on from the guess.
        m_message = e.what();
        r = cv::Mat(rvec, true);
        t = cv::Mat(tvec, true);
    }
    // Points that are each off by (3, 4) pixels add 25 apiece, so three give 75. After a failed
    // solve this measures the guess.
    m_error = 0.0;
    if (!object.empty()) {
        std::vector<cv::Point2d> projected;
        cv::projectPoints(object, r, t, K, cv::noArray(), projected, cv::noArray(), 0.0);
        for (size_t i = 0; i < projected.size(); ++i) {
            const cv::Point2d d = projected[i] - image[i];
            m_error += d.x * d.x + d.y * d.y;
        }
    }
    const std::vector<double> solvedR{r.at<double>(0), r.at<double>(1), r.at<double>(2)};
    const std::vector<double> solvedT{t.at<double>(0), t.at<double>(1), t.at<double>(2)};
    Point3d position, direction, up;
    ConvertCameraRepresentationToAP(position, direction, up, solvedT, solvedR);
    // The solve itself is free in position and roll; the flags just decide what is copied back.
    // m_error belongs to the full solved pose, even where a part of it is discarded here.
    m_direction = direction;
    if (!fixPosition)
        m_position = position;
    if (!fixRoll)
        m_up = up;
}
