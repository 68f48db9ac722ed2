// The lighting of a 3D scene: a sun (intensity, colour temperature, elevation,
// azimuth), a spot light, how sail panels reflect and pass light, a bounce light off
// the water and the sky and ground ambient colours. The settings keep one and store
// part of it as "lighting3D.txt" in the per-user data folder.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/colourRef.h"

class SceneLighting {
public:
    // The newest lighting file version that Load reads and the one Store writes.
    static constexpr int FILE_VERSION = 1;

    SceneLighting() = default;
    SceneLighting(const SceneLighting& other) = default;
    SceneLighting& operator=(const SceneLighting& other) = default;
    ~SceneLighting() = default;

    // The lighting of the editing views: no sun and no bounce, spot light 0.55, a 0.4
    // grey ambient above and below.
    static SceneLighting GetEditorView();

    void Copy(const SceneLighting& other) { *this = other; }

    double GetSunIntensity() const { return sunIntensity; }
    void SetSunIntensity(double v) { sunIntensity = v; }
    // 0 to 1 from 2500 K to 8500 K (see GetColorFromTemp).
    double GetSunTemperature() const { return sunTemperature; }
    void SetSunTemperature(double v) { sunTemperature = v; }
    // Radians.
    double GetSunLightElevation() const { return sunLightElevation; }
    void SetSunLightElevation(double v) { sunLightElevation = v; }
    double GetSunLightAzimuth() const { return sunLightAzimuth; }
    void SetSunLightAzimuth(double v) { sunLightAzimuth = v; }
    double GetSpotLightIntensity() const { return spotLightIntensity; }
    void SetSpotLightIntensity(double v) { spotLightIntensity = v; }
    double GetPanelSpecular() const { return panelSpecular; }
    void SetPanelSpecular(double v) { panelSpecular = v; }
    double GetPanelShininess() const { return panelShininess; }
    void SetPanelShininess(double v) { panelShininess = v; }
    double GetPanelTranslucency() const { return panelTranslucency; }
    void SetPanelTranslucency(double v) { panelTranslucency = v; }
    double GetBounceFactor() const { return bounceFactor; }
    void SetBounceFactor(double v) { bounceFactor = v; }
    double GetBounceFallOff() const { return bounceFallOff; }
    void SetBounceFallOff(double v) { bounceFallOff = v; }
    // Colours as (r, g, b), each 0 to 1.
    const Point3d& GetAmbientSky() const { return ambientSky; }
    void SetAmbientSky(const Point3d& c) { ambientSky = c; }
    const Point3d& GetAmbientGround() const { return ambientGround; }
    void SetAmbientGround(const Point3d& c) { ambientGround = c; }

    // The colour of a sun temperature parameter t (clamped to 0..1), r, g, b in 0..1.
    static Point3d GetColorFromTemp(double t);
    // The same, opaque.
    static colourRef GetColorRefFromTemp(double t);

    // Writes the version, the sun and spot intensities, the panel specular and
    // shininess as "key=value" lines; false when the file cannot be written. The other
    // settings are not part of the file.
    bool Store(const char* path) const;
    // Reads those keys into this lighting. False when the file cannot be opened, when a
    // value is no number or the file's version is newer than FILE_VERSION (reading
    // stops there), or when no version above 0 was read; values read stay in every case.
    bool Load(const char* path);

private:
    double sunIntensity = 0.5;
    double sunTemperature = 0.41;
    double sunLightElevation = modelunits::kHalfPi; // straight up
    double sunLightAzimuth = 0.0;
    double spotLightIntensity = 0.5;
    double panelSpecular = 0.5;
    double panelShininess = 60.0;
    double panelTranslucency = 0.5;
    double bounceFactor = 1.0;
    double bounceFallOff = 0.0;
    Point3d ambientSky{0.47, 0.47, 0.47};
    Point3d ambientGround{0.47, 0.47, 0.47};
};
