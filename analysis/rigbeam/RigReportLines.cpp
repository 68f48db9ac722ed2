// The line formats shared by the rig text reports.
#include "analysis/rigbeam/RigReportLines.h"

#include "rig/CableProperties.h"
#include "rig/beam/BeamElem.h"
#include "rig/library/CompositeMaterial.h"
#include "platform/TextFile.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>

namespace rigreport {

namespace {

// Formats the blocks and rows of the rig text reports. Table rows are built in a CString and
// handed to Put, so the stream's own number settings do not touch the columns. A force table takes
// ForceHeader once, then for each element EndResultsOf to unpack it and ForceRows to print it. No
// state is kept between calls, so the caller holds the order and the heights. WriteReportFile runs
// such a sequence into a file.
constexpr double kMetresToMillimetres = 1000.0;

} // namespace

bool WriteReportFile(const char* path, const std::function<void(std::ostream&)>& write)
{
    // The whole report is gathered in memory first, so an exception thrown by the callback leaves
    // before the file is touched.
    std::ostringstream text;
    write(text);
    return platform::WriteTextFile(path, text.view());
}

void Put(std::ostream& out, const CString& text) { out.write(text.GetString(), text.GetLength()); }

void Put(std::ostream& out, const char* text) { out << text; }

void PutNumber(std::ostream& out, double value)
{
    // "%g" keeps six significant digits: 1234567 comes out as 1.23457e+06.
    CString s;
    s.Format("%g", value);
    Put(out, s);
}

void SailingCondition(std::ostream& out, bool weight, double totalWeight, const Point3d& centreOfMass, bool sail,
                      double sailLoad)
{
    Put(out, "Sailing Condition\n");
    if (weight) {
        Put(out, "Self Weight   \t");
        PutNumber(out, totalWeight);
        Put(out, " N (whole model: every spar, wire and fitting) \nCentre of Mass\t");
        PutNumber(out, centreOfMass.x);
        Put(out, " ");
        PutNumber(out, centreOfMass.y);
        Put(out, " ");
        PutNumber(out, centreOfMass.z);
        out << std::endl;
    }
    if (sail) {
        Put(out, "Sail Loads \t");
        PutNumber(out, sailLoad);
        Put(out, " N \n");
    }
}

void AppliedLoads(std::ostream& out, const Point3d& boom, const Point3d& mastTop, const Point3d& shroudAttachment)
{
    const std::pair<const char*, Point3d> applied[] = {{"Boom Load        \t", boom},
                                                       {"Mast Top         \t", mastTop},
                                                       {"Shroud Attachment\t", shroudAttachment}};
    for (const auto& [title, load] : applied) {
        Put(out, title);
        // Only the magnitude is printed, so the sign and direction are lost: (3, -4, 0) gives 5.
        PutNumber(out, load.norm());
        Put(out, " N\n");
    }
}

void HeaderLine(std::ostream& out, std::initializer_list<const char*> titles)
{
    CString line("\t");
    for (const char* title : titles)
        line.AppendFormat(" %-12s", title);
    line += " \n\n";
    Put(out, line);
}

void LoadLine(std::ostream& out, const char* name, double load)
{
    CString line;
    line.Format("\t %12s %12.3f %12.3f \n", name, 0.0, load);
    Put(out, line);
}

void CableLine(std::ostream& out, const char* name, const CableProperties& props, double tension)
{
    // NaN compares false with everything, so the sign test alone would let it through. A tension
    // of exactly 0 is not slack and prints as 0.000.
    const bool slack = tension < 0.0 || std::isnan(tension);
    const bool byLoad = props.TuningUseLoad();
    // Value and unit hang on the same flag and must change together, or a length would be labelled
    // as a load.
    const double tuning = byLoad ? props.GetTuningLoad().value : props.GetTuningLengthMM();
    const char* unit = byLoad ? "N" : "mm";
    CString line;
    if (slack)
        line.Format("\t%12s %12.3f%s %12s\n", name, tuning, unit, "Slack");
    else
        line.Format("\t%12s %12.3f%s %12.3f\n", name, tuning, unit, tension);
    Put(out, line);
}

void BeamPanelLine(std::ostream& out, const char* name, double youngsGPa, double density, double wallThickness)
{
    CString line;
    // A wall of 0 makes the section solid (the stress check and the section computed
    // from the panel read it so); "0.000" would read as a missing wall.
    if (wallThickness == 0.0)
        line.Format("\t%12s %12.3f %12.3f %12s\n", name, youngsGPa, density, "solid");
    else
        line.Format("\t%12s %12.3f %12.3f %12.3f\n", name, youngsGPa, density, wallThickness * kMetresToMillimetres);
    Put(out, line);
}

void CompositePanelLine(std::ostream& out, const char* name, const CompositeMaterial& longitudinal,
                        const CompositeMaterial* transverse)
{
    CString line;
    // A null transverse selects the short form. The names are cast to const char* because Format
    // takes variable arguments, where no conversion to the type of "%s" takes place.
    if (transverse)
        line.Format("\t%12s Composite: Long: %s, %12.3f  Trans: %s, %12.3f\n", name,
                    static_cast<const char*>(longitudinal.GetName()),
                    longitudinal.GetWallThickness() * kMetresToMillimetres,
                    static_cast<const char*>(transverse->GetName()),
                    transverse->GetWallThickness() * kMetresToMillimetres);
    else
        line.Format("\t%12s Composite: %s, %12.3f\n", name, static_cast<const char*>(longitudinal.GetName()),
                    longitudinal.GetWallThickness() * kMetresToMillimetres);
    Put(out, line);
}

void DisplacementHeader(std::ostream& out)
{
    Put(out, "\nDisplacements \n Height(m)\tDisplacement(m)\tRotation (rad)\n");
    Separator(out, 92);
}

void DisplacementRow(std::ostream& out, double height, const Point3d& d, const Point3d& r)
{
    CString line;
    line.Format("%.3f:\t (%.3f, %.3f, %.3f)\t (%.3f, %.3f, %.3f)\n", height, d.x, d.y, d.z, r.x, r.y, r.z);
    Put(out, line);
}

void ForceHeader(std::ostream& out)
{
    Put(out, "\n\nHeight  \tLong Shear\tLat Shear\tThrust  \tLat Bending\tLong Bending\tTorque\n"
             "z [m]   \tFx [N]  \tFy [N]  \tFz [N]  \tMx [Nm] \tMy [Nm] \tMz [Nm]\n");
    Separator(out, 107);
}

ElementEndResults EndResultsOf(const BeamElem& e, double length)
{
    // One torque, the first end's, serves the whole element; endMoment1.x is not read.
    ElementEndResults r;
    r.length = length;
    r.thrust = e.axialForce;
    r.torque = e.endMoment0.x;
    r.aLong = e.endMoment0.y;
    r.aLat = e.endMoment0.z;
    r.bLong = e.endMoment1.y;
    r.bLat = e.endMoment1.z;
    return r;
}

void ForceRows(std::ostream& out, double z, const ElementEndResults& r, bool csv)
{
    // A zero-length element has no shear to speak of; the division would print nan.
    const double longShear = r.length > 0.0 ? -(r.aLong + r.bLong) / r.length : 0.0;
    // The shear is the slope of the bending moment between the two rows: with aLong 100, bLong 200
    // and length 2 it is -150, and the moment runs from 200 down to -100 over those 2 m.
    const double latShear = r.length > 0.0 ? -(r.aLat + r.bLat) / r.length : 0.0;
    // Shears, thrust and torque are the same at both ends, so only the height and the moments are
    // passed in. Lateral bending comes before longitudinal, the reverse of the shears, to match
    // the titles in ForceHeader.
    auto row = [&](double at, double latBending, double longBending) {
        CString line;
        if (csv)
            line.Format("%11.4g,%11.4g,%11.4g,%11.4g,%11.4g,%11.4g,%11.4g\n", at, longShear, latShear, r.thrust,
                        latBending, longBending, r.torque);
        else
            line.Format("%11.4g\t%11.4g\t%11.4g\t%11.4g\t%11.4g\t%11.4g\t%11.4g\n", at, longShear, latShear, r.thrust,
                        latBending, longBending, r.torque);
        Put(out, line);
    };
    row(z, r.bLat, r.bLong);
    row(z + r.length, -r.aLat, -r.aLong);
}

void Separator(std::ostream& out, int count)
{
    // A negative count would turn into a huge size_t, so it is clamped to 0 and leaves just the
    // line end.
    out << std::string(static_cast<size_t>(count > 0 ? count : 0), '=') << '\n';
}

} // namespace rigreport
