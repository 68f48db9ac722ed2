// Scene lighting: its defaults, the sun's colour by temperature and the lighting file.
#include "render/library/SceneLighting.h"

#include "platform/CString.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

SceneLighting SceneLighting::GetEditorView()
{
    SceneLighting l;
    l.sunIntensity = 0.0;
    l.sunTemperature = 0.0;
    l.sunLightElevation = 0.0;
    l.sunLightAzimuth = 0.0;
    l.spotLightIntensity = 0.55;
    l.bounceFactor = 0.0;
    l.bounceFallOff = 0.0;
    l.ambientSky = Point3d(0.4, 0.4, 0.4);
    l.ambientGround = Point3d(0.4, 0.4, 0.4);
    return l;
}

// A fit of the black-body colour over 2500 K to 8500 K in hundreds of kelvin. The
// constants are single-precision values widened to double; lit scenes depend on
// them as they are.
Point3d SceneLighting::GetColorFromTemp(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const double T = (t * t * 6000.0 + 2500.0) / 100.0;

    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    if (T <= 66.0) {
        r = 255.0;
        g = 99.4708023071289 * std::log(T) - 161.11956787109375;
    } else {
        r = 329.69873046875 * std::pow(T - 60.0, -0.13320475816726685);
        g = 288.1221618652344 * std::pow(T - 60.0, -0.07551484555006027);
    }
    if (T >= 66.0)
        b = 255.0;
    else if (T <= 19.0)
        b = 0.0;
    else
        b = 138.51773071289062 * std::log(T - 10.0) - 305.0447998046875;

    return Point3d(std::clamp(r, 0.0, 255.0) / 255.0, std::clamp(g, 0.0, 255.0) / 255.0,
                   std::clamp(b, 0.0, 255.0) / 255.0);
}

colourRef SceneLighting::GetColorRefFromTemp(double t)
{
    const Point3d c = GetColorFromTemp(t);
    return colourRef(c.x, c.y, c.z);
}

bool SceneLighting::Store(const char* path) const
{
    platform::TextFileWriter out;
    if (!out.Open(path))
        return false;
    // Numbers in the stream's default form: up to six significant digits.
    out.WriteFormat("Ver=%d\n", FILE_VERSION);
    out.WriteFormat("sunIntensity=%g\n", sunIntensity);
    out.WriteFormat("spotLightIntensity=%g\n", spotLightIntensity);
    out.WriteFormat("panelSpecular=%g\n", panelSpecular);
    out.WriteFormat("panelShininess=%g\n", panelShininess);
    return out.Commit();
}

bool SceneLighting::Load(const char* path)
{
    platform::TextFileReader in;
    if (!in.Open(path))
        return false;

    platform::CLocaleScope cLocale;
    int version = 0;
    std::string line;
    try {
        while (in.ReadLine(line)) {
            if (line.empty() || line[0] == '#')
                continue;
            const size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            const std::string key = line.substr(0, eq);
            const std::string value = line.substr(eq + 1);
            if (key == "Ver") {
                version = std::stoi(value);
                if (version > FILE_VERSION)
                    throw std::runtime_error("File version too new");
            } else if (key == "sunIntensity") {
                sunIntensity = std::stod(value);
            } else if (key == "spotLightIntensity") {
                spotLightIntensity = std::stod(value);
            } else if (key == "panelSpecular") {
                panelSpecular = std::stod(value);
            } else if (key == "panelShininess") {
                panelShininess = std::stod(value);
            }
        }
    } catch (const std::exception&) {
        // A value that is no number, or a file of a newer version: what was read
        // before stays, and the file counts as not read.
        return false;
    }
    return version > 0;
}
