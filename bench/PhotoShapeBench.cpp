// The photo tool's two solves on the reference main: the camera pose from its three
// calibration points beside OpenCV's solver given the same points alone, and the
// flying shape rebuilt from seven traced sections beside the seven section fits alone.
#include "sail/CFlyingRireVavuru.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/curves/SectionSmoothing.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPhotoWidth = 1200;
constexpr int kPhotoHeight = 800;

// The main's flying shape seen from a few metres off its side, its calibration points
// picked where a camera 5 cm off shows them, and seven traced sections.
struct PhotoBenchMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CFlyingRireVavuru flying;
    Point3d guessPosition;
    Point3d guessDirection;
    PhotoBenchMain()
    {
        flying.SetBaseSail(sail.get(), true);
        flying.SetCameraFoV(Point2d(60.0, 40.0));
        flying.SetCameraPosition(Point3d(0.2, 0.6, 3.0));
        flying.SetCameraDirection(Point3d(0.0, 0.5, 0.0));
        flying.BuildCalibrationPoints(0.0);
        const Point3d eye = flying.GetCameraPosition();
        const Point3d toTarget = flying.GetCameraDirection() - eye;
        guessPosition = eye + Point3d(0.03, -0.02, 0.04);
        guessDirection = Point3d(toTarget.x + 0.05, toTarget.y + 0.03, toTarget.z);
        guessDirection = guessDirection / guessDirection.norm();
        flying.ResetSections(7);
        flying.SetNumSectionPoints(12);
        flying.init_flying_sail_curves(Point2i());
    }
    void Guess(CSailPoseCalibrator& calibrator) const
    {
        calibrator.SetCameraPosition(guessPosition);
        calibrator.SetCameraDirection(guessDirection);
        calibrator.SetCameraUp(Point3d(0.0, 1.0, 0.0));
        calibrator.SetCameraFoV(flying.GetCameraFoV());
    }
};

void CSailPoseCalibratorRunCalibration(benchmark::State& state)
{
    PhotoBenchMain m;
    CSailPoseCalibrator calibrator = m.flying.GetSailPoseCalibrator();
    for (auto _ : state) {
        m.Guess(calibrator);
        calibrator.RunCalibration(kPhotoWidth, kPhotoHeight, false, false);
        benchmark::DoNotOptimize(calibrator.GetError());
    }
}
BENCHMARK(CSailPoseCalibratorRunCalibration)->Unit(benchmark::kMicrosecond);

// OpenCV's solver alone on the same points, camera matrix and starting pose.
void OpenCVSolvePnPDirect(benchmark::State& state)
{
    PhotoBenchMain m;
    CSailPoseCalibrator calibrator = m.flying.GetSailPoseCalibrator();
    m.Guess(calibrator);
    std::vector<cv::Point2d> image;
    std::vector<cv::Point3d> object;
    for (const CSailPoseCalibrator::CalibrationPoint& p : calibrator.GetPoints()) {
        image.emplace_back((1.0 - p.imagePoint.x) * kPhotoWidth * 0.5, (1.0 + p.imagePoint.y) * kPhotoHeight * 0.5);
        object.emplace_back(p.worldPoint.x, p.worldPoint.y, p.worldPoint.z);
    }
    double fx = 0.0, fy = 0.0;
    CSailPoseCalibrator::FocalLengths(m.flying.GetCameraFoV(), kPhotoWidth, kPhotoHeight, fx, fy);
    const cv::Matx33d K(fx, 0.0, kPhotoWidth / 2.0, 0.0, fy, kPhotoHeight / 2.0, 0.0, 0.0, 1.0);
    std::vector<double> tvec(3), rvec(3);
    calibrator.ConvertCameraRepresentationToCV(m.guessPosition, m.guessDirection, Point3d(0.0, 1.0, 0.0), tvec, rvec);
    for (auto _ : state) {
        cv::Mat r(rvec, true);
        cv::Mat t(tvec, true);
        cv::solvePnP(object, image, K, cv::noArray(), r, t, true, cv::SOLVEPNP_ITERATIVE);
        benchmark::DoNotOptimize(t.at<double>(0));
    }
}
BENCHMARK(OpenCVSolvePnPDirect)->Unit(benchmark::kMicrosecond);

// Each rebuild starts from traces made on the built flying sail, as after tracing: the
// sections a rebuild leaves dirty are built again outside the timing (their building
// is the sail's own work, timed by its own benches).
void CFlyingRireVavuruBuildFlyingSail(benchmark::State& state)
{
    PhotoBenchMain m;
    for (auto _ : state) {
        state.PauseTiming();
        m.flying.init_flying_sail_curves(Point2i());
        state.ResumeTiming();
        m.flying.build_flying_sail();
        benchmark::DoNotOptimize(m.flying.GetFlyingSail()->GetNumSections());
    }
}
// The same rebuild repeated on its own output: every reference section is dirty and is
// built again before its plane is taken.
void CFlyingRireVavuruBuildFlyingSailAgain(benchmark::State& state)
{
    PhotoBenchMain m;
    for (auto _ : state) {
        m.flying.build_flying_sail();
        benchmark::DoNotOptimize(m.flying.GetFlyingSail()->GetNumSections());
    }
}
BENCHMARK(CFlyingRireVavuruBuildFlyingSailAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(CFlyingRireVavuruBuildFlyingSail)->Unit(benchmark::kMillisecond);

// The seven section fits alone, on the traced sections' points, each into a section
// of the flying sail as the design gives it at that height (the fit follows the sail's
// type).
void SectionSmoothingSevenSectionFits(benchmark::State& state)
{
    PhotoBenchMain m;
    const std::vector<std::vector<Point3d>> traced = m.flying.GetSectionPolylines();
    std::vector<CSailSection> designed;
    for (CSailSection* s : m.flying.GetFlyingSail()->GetSections()) {
        std::unique_ptr<CSailSection> made(m.sail->CreateSectionAt(s->GetPosition()));
        made->SetSail(m.flying.GetFlyingSail());
        designed.push_back(*made);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < traced.size(); ++i) {
            CSailSection section(designed[i]);
            BezierCurveD fwd;
            BezierCurveD aft;
            double error = 0.0;
            SectionSmoothing::GetSectionParams(traced[i], fwd, aft, section, error);
            benchmark::DoNotOptimize(section.GetCamber());
        }
    }
}
BENCHMARK(SectionSmoothingSevenSectionFits)->Unit(benchmark::kMillisecond);

} // namespace
