// Finds where the camera stood that took a photograph of a sail. A few characteristic
// points of the design (head, clew and tack, or head and the luff and leech ends of a
// cross cut) are shown where the current camera puts them; the user drags them onto
// the same points of the photograph, and the solve moves the camera so that the
// design's points land there. The field of view is not solved for: the focal length
// comes from it and the picture's size. The solver's own types stay in the .cpp.
#pragma once

#include "geometry/MyMatrix.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

#include <string>
#include <vector>

class CBasicSail;

class CSailPoseCalibrator {
public:
    struct CalibrationPoint {
        // Normalised device coordinates of the camera, x and y in -1..1.
        Point2d imagePoint;
        // The sail's GL frame.
        Point3d worldPoint;
    };

    CSailPoseCalibrator() = default;
    ~CSailPoseCalibrator() = default;
    CSailPoseCalibrator(const CSailPoseCalibrator&) = default;
    CSailPoseCalibrator& operator=(const CSailPoseCalibrator&) = default;

    Point3d GetCameraPosition() const { return m_position; }
    void SetCameraPosition(const Point3d& p) { m_position = p; }
    // A unit viewing direction (not the looked-at point of the flying shape's camera).
    Point3d GetCameraDirection() const { return m_direction; }
    void SetCameraDirection(const Point3d& d) { m_direction = d; }
    Point3d GetCameraUp() const { return m_up; }
    void SetCameraUp(const Point3d& u) { m_up = u; }
    // y: the vertical field of view in degrees; x / y: the picture's aspect ratio.
    Point2d GetCameraFoV() const { return m_fov; }
    void SetCameraFoV(const Point2d& fov) { m_fov = fov; }
    // Kept only: the solve does not use the clipping planes.
    void SetFovNear(double d) { m_near = d; }
    void SetFovFar(double d) { m_far = d; }
    // The sum over the points of the squared pixel distances (x and y) between the
    // picked point and the solved camera's projection of its world point.
    double GetError() const { return m_error; }
    // The solver's text when the last solve failed; empty otherwise.
    const std::string& GetMessage() const { return m_message; }
    std::vector<CalibrationPoint> GetPoints() const { return m_points; }
    bool GetHasPoints() const { return !m_points.empty(); }

    // Moves point i's image point; nothing out of range.
    void UpdatePoint(Point2d imagePoint, int i);
    // Three points of the sail where camera shows them: the head, then the luff and
    // leech points of the cross cut at h when h > 0, else the clew and the tack.
    void BuildCalibrationPoints(CBasicSail* sail, MyMatrix camera, double h);
    // Solves the pose for a picture of width x height pixels, starting from the
    // current camera. The direction is always replaced; the position unless fixPosition,
    // the up vector unless fixRoll. A failed solve keeps its text (GetMessage) and
    // leaves the camera where it was.
    void RunCalibration(int width, int height, bool fixPosition, bool fixRoll);

    // The camera as the solver holds it: rvec the Rodrigues vector of the world-to-
    // camera rotation, tvec the translation. Nothing unless both hold three values.
    void ConvertCameraRepresentationToCV(Point3d position, Point3d direction, Point3d up, std::vector<double>& tvec,
                                         std::vector<double>& rvec) const;
    void ConvertCameraRepresentationToAP(Point3d& position, Point3d& direction, Point3d& up,
                                         const std::vector<double>& tvec, const std::vector<double>& rvec) const;

    // The focal lengths in pixels the solve takes for a width x height picture: the half
    // sizes (in single precision) over the tangent of half the vertical angle, the
    // width's over the aspect too; fy is one less than that, as the poses solved so far
    // were solved with it.
    static void FocalLengths(const Point2d& fov, int width, int height, double& fx, double& fy);

    // Normalised device coordinates to pixels of a w x h picture (sizes truncated):
    // image x = 1 is pixel column 0, image y = -1 pixel row 0. And back.
    static Point2d ImageToPixelSpace(Point2d p, double w, double h);
    static Point2d PixelToImageSpace(Point2d q, double w, double h);

private:
    std::vector<CalibrationPoint> m_points;
    Point3d m_position;
    Point3d m_direction;
    Point3d m_up;
    Point2d m_fov;
    double m_near = 0.0;
    double m_far = 0.0;
    double m_error = 0.0;
    std::string m_message;
};
