// The camera pose solve: the two camera forms and their inverse, the pixel mappings,
// the calibration points of a sail, a synthetic camera recovered from its own view of
// the reference main, what the fix flags keep, and a failed solve's message with the
// error measured at the guess (where the one-less vertical focal length shows).
#include "sail/CSailPoseCalibrator.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/CFlyingRireVavuru.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace posecalibratortest {

// Compares component by component, so the tolerance bounds each axis and not the distance between
// the points. A tolerance of 0.0 asks for equal values, which the tests use where a call must
// leave a vector alone.
void ExpectNear(const Point3d& p, const Point3d& q, double tolerance)
{
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}

// The vector must not be zero, since it is divided by its own length.
Point3d Unit(const Point3d& v) { return v / v.norm(); }

// The reference main's flying shape seen by a camera a few metres off its side.
struct CalibratedMain {
    // Members are built in this order and destroyed in reverse: the sail is made from the boat and
    // handed to the flying shape as a raw pointer, so both must stay declared ahead of it.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CFlyingRireVavuru flying;
    CalibratedMain()
    {
        flying.SetBaseSail(sail.get(), true);
        // 60 / 40 is the same ratio as the 1200 x 800 picture the solves below use. By the focal
        // length rule checked in the last test, both focal lengths then start from 400 / tan(20°),
        // about 1099 pixels.
        flying.SetCameraFoV(Point2d(60.0, 40.0));
        flying.SetCameraPosition(Point3d(0.2, 0.6, 3.0));
        // On the flying shape the direction is a point being looked at, so the viewing vector is
        // this minus the position. The calibrator on its own takes a vector instead.
        flying.SetCameraDirection(Point3d(0.0, 0.5, 0.0));
    }
};

} // namespace posecalibratortest

using namespace posecalibratortest;

TEST(CSailPoseCalibratorTest, CameraFormsAreInverseToEachOther)
{
    CSailPoseCalibrator calibrator;
    std::vector<double> tvec(3), rvec(3);
    // An eye on +z looking down -z with y up needs no rotation, so the rotation vector is zero and
    // the translation is simply the negated position.
    calibrator.ConvertCameraRepresentationToCV(Point3d(0, 0, 5), Point3d(0, 0, -1), Point3d(0, 1, 0), tvec, rvec);
    EXPECT_EQ(rvec, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(tvec, (std::vector<double>{0.0, 0.0, -5.0}));

    const Point3d position(1.5, -2.0, 4.0);
    const Point3d direction(0.3, 0.2, -2.0);
    // Here the direction is not of unit length and the up vector is not square to it. The way back
    // can therefore return only the position unchanged: the direction comes back normalised and
    // the up vector squared to it.
    calibrator.ConvertCameraRepresentationToCV(position, direction, Point3d(0.1, 1.0, 0.0), tvec, rvec);
    Point3d p, d, u;
    calibrator.ConvertCameraRepresentationToAP(p, d, u, tvec, rvec);
    ExpectNear(p, position, 1e-12);
    ExpectNear(d, Unit(direction), 1e-12);
    EXPECT_NEAR(u.dot(d), 0.0, 1e-12);
    EXPECT_NEAR(u.norm(), 1.0, 1e-12);

    // Only vectors of exactly three values are used or filled.
    std::vector<double> short2(2, 7.0), three(3, 7.0);
    // Each call gets one vector of the wrong size, first as the translation and then as the
    // rotation. The 7s and 9s are marks that would show a partial write to the valid argument.
    calibrator.ConvertCameraRepresentationToCV(position, direction, Point3d(0, 1, 0), short2, three);
    EXPECT_EQ(three, std::vector<double>(3, 7.0));
    Point3d untouched(9, 9, 9);
    calibrator.ConvertCameraRepresentationToAP(untouched, d, u, three, short2);
    ExpectNear(untouched, Point3d(9, 9, 9), 0.0);
}

TEST(CSailPoseCalibratorTest, PixelMappingsFlipTheColumns)
{
    const Point2d corner = CSailPoseCalibrator::ImageToPixelSpace(Point2d(1, -1), 640, 480);
    EXPECT_EQ(corner.x, 0.0);
    EXPECT_EQ(corner.y, 0.0);
    // Fractional picture sizes still give whole pixels: the far corner of 640.9 x 480.9 is (640,
    // 480).
    const Point2d opposite = CSailPoseCalibrator::ImageToPixelSpace(Point2d(-1, 1), 640.9, 480.9);
    EXPECT_EQ(opposite.x, 640.0);
    EXPECT_EQ(opposite.y, 480.0);
    // The round trip is exact only because this point falls on a whole pixel: (1 - 0.25) / 2 x 640
    // = 240 and (1 - 0.5) / 2 x 480 = 120.
    const Point2d back = CSailPoseCalibrator::PixelToImageSpace(CSailPoseCalibrator::ImageToPixelSpace(Point2d(0.25, -0.5), 640, 480), 640, 480);
    EXPECT_EQ(back.x, 0.25);
    EXPECT_EQ(back.y, -0.5);
}

TEST(CSailPoseCalibratorTest, CalibrationPointsAreWhereTheCameraShowsTheSail)
{
    CalibratedMain m;
    CBasicSail& sail = *m.flying.GetFlyingSail();
    const MyMatrix C = m.flying.GetCameraTransform();
    const MyMatrix S = sail.GetFullSailTransformGL();
    // Both halves of a calibration point must come from the same model point: the image point
    // through the camera transform, the world point through the sail's own transform.
    const auto expect = [&](const CSailPoseCalibrator::CalibrationPoint& point, const Point3i& model) {
        const Point3d p(model.x, model.y, model.z);
        const Point3d shown = (C * MyMatrix::BuildVertVector(p)).GetQuadVector();
        EXPECT_NEAR(point.imagePoint.x, shown.x, 1e-12);
        EXPECT_NEAR(point.imagePoint.y, shown.y, 1e-12);
        ExpectNear(point.worldPoint, (S * MyMatrix::BuildVertVector(p)).GetQuadVector(), 1e-12);
    };
    CSailPoseCalibrator calibrator;
    calibrator.BuildCalibrationPoints(&sail, C, 0.0);
    std::vector<CSailPoseCalibrator::CalibrationPoint> points = calibrator.GetPoints();
    ASSERT_EQ(points.size(), 3u);
    expect(points[0], sail.GetHead(true, MAST_MAX_BEND));
    expect(points[1], sail.GetClew());
    expect(points[2], sail.GetOrigin(MAST_MAX_BEND));

    // Building again replaces the three points. A fraction above zero swaps the clew and the
    // origin for the luff and leech at that height.
    calibrator.BuildCalibrationPoints(&sail, C, 0.5);
    points = calibrator.GetPoints();
    ASSERT_EQ(points.size(), 3u);
    expect(points[1], sail.GetLuffSurface(0.5, 0.5));
    expect(points[2], sail.GetLeechSurface(0.5, 0.5));

    calibrator.UpdatePoint(Point2d(0.5, 0.25), 2);
    // Indices outside 0 to 2 are ignored. The local list is a copy taken before the updates, so it
    // still holds the old image points to compare with.
    calibrator.UpdatePoint(Point2d(9, 9), 3);
    calibrator.UpdatePoint(Point2d(9, 9), -1);
    EXPECT_EQ(calibrator.GetPoints()[2].imagePoint.x, 0.5);
    EXPECT_EQ(calibrator.GetPoints()[1].imagePoint.x, points[1].imagePoint.x);
}

TEST(CSailPoseCalibratorTest, ASyntheticCameraIsRecoveredFromItsOwnView)
{
    CalibratedMain m;
    const Point3d eye = m.flying.GetCameraPosition();
    const Point3d target = m.flying.GetCameraDirection();
    // The points must be built while the camera still stands at its true place, because their
    // image points are what the solve has to reproduce.
    m.flying.BuildCalibrationPoints(0.0);
    const std::vector<CSailPoseCalibrator::CalibrationPoint> seen = m.flying.GetSailPoseCalibrator().GetPoints();

    // A camera 5 cm and a few degrees off; the picked points are those of the true one.
    m.flying.SetCameraPosition(eye + Point3d(0.03, -0.02, 0.04));
    m.flying.SetCameraDirection(target + Point3d(0.05, 0.03, 0.0));
    // Measured from the displaced guess, about 3.046 against 3.008 for the true camera, because
    // the solve keeps the guess's distance. This is why the looked-at points are not compared
    // below, only the viewing directions.
    const double distance = (m.flying.GetCameraDirection() - m.flying.GetCameraPosition()).norm();
    for (size_t i = 0; i < seen.size(); ++i)
        m.flying.GetSailPoseCalibrator().UpdatePoint(seen[i].imagePoint, static_cast<int>(i));
    m.flying.RunCalibration(1200, 800);

    const CSailPoseCalibrator& solved = m.flying.GetSailPoseCalibrator();
    EXPECT_TRUE(solved.GetMessage().empty()) << solved.GetMessage();
    // Within 5 mm and a third of a degree: the vertical focal length is a pixel short.
    ExpectNear(m.flying.GetCameraPosition(), eye, 5e-3);
    // The dot product of unit vectors is the cosine of the angle between them, so greater means
    // closer.
    EXPECT_GT(Unit(m.flying.GetCameraDirection() - m.flying.GetCameraPosition()).dot(Unit(target - eye)),
              std::cos(0.33 * modelunits::kPi / 180.0));
    EXPECT_NEAR((m.flying.GetCameraDirection() - m.flying.GetCameraPosition()).norm(), distance, 1e-12)
        << "the looked-at point keeps its distance from the eye";
    EXPECT_EQ(m.flying.GetCameraFoV().x, 60.0);
    // The near distance is a float widened to double, which is not equal to the double 0.1.
    EXPECT_EQ(m.flying.GetFovNear(), static_cast<double>(0.1f));
    EXPECT_LT(solved.GetError(), 1.0);
}

TEST(CSailPoseCalibratorTest, FixedPositionAndRollLeaveOnlyTheDirection)
{
    CalibratedMain m;
    m.flying.BuildCalibrationPoints(0.0);
    CSailPoseCalibrator& calibrator = m.flying.GetSailPoseCalibrator();
    // Moving the head's picked point off its true place gives the solve an error to reduce;
    // otherwise the guess would already fit and the direction need not change.
    calibrator.UpdatePoint(calibrator.GetPoints()[0].imagePoint + Point2d(0.05, 0.02), 0);
    const Point3d eye = m.flying.GetCameraPosition();
    const Point3d up = m.flying.GetCameraUpVector();
    const Point3d target = m.flying.GetCameraDirection();
    m.flying.SetCalibrationFixPos(true);
    m.flying.SetCalibrationFixRoll(true);
    m.flying.RunCalibration(1200, 800);
    ExpectNear(m.flying.GetCameraPosition(), eye, 0.0);
    ExpectNear(m.flying.GetCameraUpVector(), up, 0.0);
    EXPECT_GT((m.flying.GetCameraDirection() - target).norm(), 1e-4);
}

TEST(CSailPoseCalibratorTest, AFailedSolveKeepsItsTextAndTheCamera)
{
    CSailPoseCalibrator calibrator;
    calibrator.SetCameraPosition(Point3d(1, 2, 3));
    // The length of 2 lets the check below tell a normalised direction from one returned as it was
    // set.
    calibrator.SetCameraDirection(Point3d(0, 0, -2));
    calibrator.SetCameraUp(Point3d(0, 1, 0));
    calibrator.SetCameraFoV(Point2d(45, 30));
    ASSERT_FALSE(calibrator.GetHasPoints());
    calibrator.RunCalibration(640, 480, false, false);
    EXPECT_FALSE(calibrator.GetMessage().empty()) << "no points: the solver refuses";
    ExpectNear(calibrator.GetCameraPosition(), Point3d(1, 2, 3), 1e-12);
    // The guess's direction, as a unit vector.
    ExpectNear(calibrator.GetCameraDirection(), Point3d(0, 0, -1), 1e-12);
    ExpectNear(calibrator.GetCameraUp(), Point3d(0, 1, 0), 1e-12);
    EXPECT_EQ(calibrator.GetError(), 0.0);
}

TEST(CSailPoseCalibratorTest, TheVerticalFocalLengthIsOnePixelShort)
{
    // 30 degrees high on a 640 x 480 picture, 45 / 30 wide: the half sizes over the
    // half angle's tangent, the horizontal one over the aspect too.
    double fx = 0.0, fy = 0.0;
    // The aspect is that of the angles, 45 / 30 = 1.5, not the picture's 640 / 480. That gives
    // about 796.2 for the horizontal focal length and 894.7 for the vertical.
    CSailPoseCalibrator::FocalLengths(Point2d(45, 30), 640, 480, fx, fy);
    const double t = std::tan(30.0 * modelunits::kPi / 360.0);
    EXPECT_NEAR(fx, 320.0 / t / 1.5, 1e-9);
    EXPECT_NEAR(fy, 240.0 / t - 1.0, 1e-9);
}
