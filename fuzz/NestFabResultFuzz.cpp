// Any bytes as a NestFab nesting result: read without crashing or hanging, every
// placement kept has finite numbers, and the replay names each sheet's file beside
// the base name.
#include "FuzzSupport.h"
#include "output/writers/NestFabXMLWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using fuzzsupport::MustHold;

// Takes the replay and checks the file name of each sheet.
class NestReplayCheck : public panelWriter {
public:
    NestReplayCheck() : panelWriter(false, ".chk", false) { font.clear(); }
    int StartDocument(int) override
    {
        const std::string name = filename.str();
        MustHold(name.rfind("base_", 0) == 0, "a sheet's file starts with the base name");
        MustHold(name.find('/') == std::string::npos && name.find("..") == std::string::npos,
                 "a sheet's file stays beside the base name");
        return 0;
    }
    int EndDocument() override { return 0; }
    int SetOffset(Point2d) override { return 1; }
    int StartPattern(Point2d origin, double angle, char*, Point2d) override
    {
        MustHold(std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(angle), "placements are finite");
        return 0;
    }
    int EndPattern() override { return 0; }
    int WritePolyLine(char*, int, int, Point2d*, int, bool) override { return 0; }
    int WritePolySpline(char*, int, int, Point2d*, int, bool) override { return 0; }
    int WriteNativeString(char*, char*, Point2d, double, double) override { return 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NestFabXMLWriter nest(CString("job.xml"), CString(""), false);
    char name[] = "P1", cut[] = "cut";
    Point2d line[] = {{0.0, 0.0}, {100.0, 0.0}};
    nest.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
    nest.WritePolyLine(cut, 1, 0, line, 2, false);
    nest.EndPattern();
    nest.ReadNestFabResultXML(reinterpret_cast<const char*>(data), size);
    NestReplayCheck check;
    nest.WriteNestedFrames(&check, CString("base.xml"));
    return 0;
}
