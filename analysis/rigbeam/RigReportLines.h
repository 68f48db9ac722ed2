// The line formats the rig text reports share: the newer analysis' report and the older
// model's use the same header, load, cable, panel, displacement and force lines, so a
// reader finds the same columns in both. Every number goes through CString::Format ("C"
// locale); lines end "\n", which the path forms of the reports turn into CR LF.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"

#include <functional>
#include <initializer_list>
#include <ostream>

class BeamElem;
class CableProperties;
class CompositeMaterial;

namespace rigreport {

// What `write` writes, as a file with CR LF line ends that replaces path only when it
// is whole; false (the old file kept) when it cannot be written.
bool WriteReportFile(const char* path, const std::function<void(std::ostream&)>& write);

// The text as it stands.
void Put(std::ostream& out, const CString& text);
void Put(std::ostream& out, const char* text);
// A number as the stream's default insertion writes one ("%g"), but always in "C".
void PutNumber(std::ostream& out, double value);

// Which way the bends and sags of the rig results are positive, in words: they are
// measured off the spar's or stay's chord in the plane through it and a point aft, so
// that forward and to port are positive, against the model's axes (x aft, y to
// starboard).
inline constexpr const char* kForeAndAftPositive = "positive forward";
inline constexpr const char* kSidewaysPositive = "positive to port";

// v in percent of the length; 0 for a model with no length to measure against, where
// the division would print "inf".
inline double PercentOfLength(double v, double length) { return length > 0.0 ? v * 100.0 / length : 0.0; }

// "Sailing Condition" with, as the flags say, the self weight and centre of mass and
// the sail load total (N, m). The self weight is the whole model's, every spar (the boom
// too when it is modelled), wire and fitting, and its line says so: the rig's weight
// budget (BeamAnalysisResults::GetTotalWeightRecord) leaves the boom out.
void SailingCondition(std::ostream& out, bool weight, double totalWeight, const Point3d& centreOfMass, bool sail,
                      double sailLoad);
// The boom, mast-top and shroud-attachment applied loads, as their lengths (N).
void AppliedLoads(std::ostream& out, const Point3d& boom, const Point3d& mastTop, const Point3d& shroudAttachment);

// "\t %-12s ... \n\n": the titles, left-aligned in 12 columns; ends with its own two
// line ends.
void HeaderLine(std::ostream& out, std::initializer_list<const char*> titles);
// "\t %12s %12.3f %12.3f \n": the name, 0 (the report has no tuning for spars) and the
// load; no further line end.
void LoadLine(std::ostream& out, const char* name, double load);
// The tuning (load "N" or length "mm") and the tension, "Slack" for a tension below 0
// or one that is not a number; ends the line.
void CableLine(std::ostream& out, const char* name, const CableProperties& props, double tension);
// Young's modulus (GPa), density and wall thickness (m, written in mm); ends the line.
void BeamPanelLine(std::ostream& out, const char* name, double youngsGPa, double density, double wallThickness);
// The longitudinal material and wall (mm); with `transverse`, the transverse one too.
void CompositePanelLine(std::ostream& out, const char* name, const CompositeMaterial& longitudinal,
                        const CompositeMaterial* transverse);
// The deformation block's lead-in and separator before the displacement rows.
void DisplacementHeader(std::ostream& out);
// Height (m), displacement (m) and rotation (rad) of one node; ends the line.
void DisplacementRow(std::ostream& out, double height, const Point3d& displacement, const Point3d& rotation);
// The two blank lines, titles, units and separator before the force rows.
void ForceHeader(std::ostream& out);
// The end results of one spar element as two rows, at z and at z + length: the shears
// from the end moments, the thrust, the bending moments (the second end's first, the
// first end's negated at the top) and the torque.
struct ElementEndResults {
    double length = 0.0;
    double thrust = 0.0;
    double torque = 0.0;
    double aLong = 0.0;
    double aLat = 0.0;
    double bLong = 0.0;
    double bLat = 0.0;
};
// The results intake keeps the torque and the first end's moments in endMoment0 (Q,
// A_long, A_lat) and the second end's in endMoment1 (unused, B_long, B_lat).
ElementEndResults EndResultsOf(const BeamElem& e, double length);
// The text report's rows are tab-separated; the CSV report's (`csv`) have commas and
// no blanks, unlike its other tables.
void ForceRows(std::ostream& out, double z, const ElementEndResults& r, bool csv = false);
// A line of `count` "=" characters.
void Separator(std::ostream& out, int count);

} // namespace rigreport
