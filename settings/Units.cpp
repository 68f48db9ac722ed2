// Conversions between model units (1e-5 m) and the user's, the DXF output's and
// the load display's units, and the texts that show them.
#include "settings/GlobalSettings.h"
#include "settings/Units.h"

#include "geometry/ModelRounding.h"

#include <cmath>

using namespace UnitTables;

namespace {

// Model units per unit of the current selector; a unit outside the table counts
// as the metre, the unit every profile starts with.
double FactorOf(int unit) { return IsLengthUnit(unit) ? kModelUnitsPerUnit[unit] : kModelUnitsPerUnit[METRE]; }

// The rounding to model units: halves go up (2.5 gives 3, -2.5 gives -2), and a length
// beyond the int range saturates as GeomUtil::FromMeters does.
int ToModelUnits(double v) { return modelunits::roundHalfUp(v); }

// The small unit of a unit's system: millimetres for the metric units, inches for
// the imperial ones; a unit of neither system uses the metre.
int SmallUnitOf(int unit)
{
    if (IsMetric(unit))
        return MILLIMETRE;
    if (IsImperial(unit))
        return INCH;
    return METRE;
}

const CString& UnitText(int unit)
{
    static const CString texts[LENGTH_UNIT_COUNT] = {kUnitText[0], kUnitText[1], kUnitText[2], kUnitText[3],
                                                     kUnitText[4]};
    return texts[IsLengthUnit(unit) ? unit : METRE];
}

} // namespace

double GlobalSettings::ToUiUnits(int v) const { return static_cast<double>(v) / FactorOf(m_uiUnits); }

double GlobalSettings::ToUiUnits(double v) const { return v / FactorOf(m_uiUnits); }

// An explicit unit outside the table converts nothing: 0, as FromUiUnits does.
double GlobalSettings::ToUiUnits(UiUnits_t unit, double v) const
{
    return IsLengthUnit(unit) ? v / kModelUnitsPerUnit[unit] : 0.0;
}

Point3d GlobalSettings::ToUiUnits(Point3i p) const
{
    const double f = FactorOf(m_uiUnits);
    return Point3d(p.x / f, p.y / f, p.z / f);
}

Point2d GlobalSettings::ToUiUnits(Point2d p) const
{
    const double f = FactorOf(m_uiUnits);
    return Point2d(p.x / f, p.y / f);
}

double GlobalSettings::ToUiUnitsSmall(double v) const { return v / kModelUnitsPerUnit[SmallUnitOf(m_uiUnits)]; }

// Areas show in square metres in the metric system and in square feet in the
// imperial one; another unit leaves the value as it is.
double GlobalSettings::ToUiUnitsSqr(double area) const
{
    if (IsMetric(m_uiUnits))
        return area / kModelAreaPerUnitArea[METRE];
    if (IsImperial(m_uiUnits))
        return area / kModelAreaPerUnitArea[FOOT];
    return area;
}

int GlobalSettings::FromUiUnits(double v) const { return ToModelUnits(FactorOf(m_uiUnits) * v); }

Point3i GlobalSettings::FromUiUnits(Point3d p) const
{
    const double f = FactorOf(m_uiUnits);
    return Point3i(ToModelUnits(f * p.x), ToModelUnits(f * p.y), ToModelUnits(f * p.z));
}

// Not rounded: 2D points keep fractions of model units.
Point2d GlobalSettings::FromUiUnits(Point2d p) const
{
    const double f = FactorOf(m_uiUnits);
    return Point2d(f * p.x, f * p.y);
}

Point3i GlobalSettings::FromUiUnits(UiUnits_t unit, Point3d p) const
{
    if (!IsLengthUnit(unit))
        return Point3i(0, 0, 0);
    const double f = kModelUnitsPerUnit[unit];
    return Point3i(ToModelUnits(f * p.x), ToModelUnits(f * p.y), ToModelUnits(f * p.z));
}

int GlobalSettings::FromUiUnits(UiUnits_t unit, double v) const
{
    return IsLengthUnit(unit) ? ToModelUnits(kModelUnitsPerUnit[unit] * v) : 0;
}

int GlobalSettings::FromUiUnitsSmall(double v) const
{
    return ToModelUnits(kModelUnitsPerUnit[SmallUnitOf(m_uiUnits)] * v);
}

double GlobalSettings::FromUiUnitsSqr(double area) const
{
    if (IsMetric(m_uiUnits))
        return area * kModelAreaPerUnitArea[METRE];
    if (IsImperial(m_uiUnits))
        return area * kModelAreaPerUnitArea[FOOT];
    return area;
}

double GlobalSettings::ToDXFUnits(int v) const { return static_cast<double>(v) / FactorOf(m_dxfUnits); }

double GlobalSettings::ToDXFUnits(double v) const { return v / FactorOf(m_dxfUnits); }

Point3d GlobalSettings::ToDXFUnits(Point3i p) const
{
    const double f = FactorOf(m_dxfUnits);
    return Point3d(p.x / f, p.y / f, p.z / f);
}

Point2d GlobalSettings::ToDXFUnits(Point2d p) const
{
    const double f = FactorOf(m_dxfUnits);
    return Point2d(p.x / f, p.y / f);
}

Point2d GlobalSettings::FromDXFUnits(Point2d p) const
{
    const double f = FactorOf(m_dxfUnits);
    return Point2d(f * p.x, f * p.y);
}

const CString& GlobalSettings::GetUiUnitStr() const { return UnitText(m_uiUnits); }

const CString& GlobalSettings::GetUiUnitStr(UiUnits_t unit) const { return UnitText(unit); }

const CString& GlobalSettings::GetUiUnitSmallStr() const { return UnitText(SmallUnitOf(m_uiUnits)); }

// "m" or "Ft" followed by the superscript two (one Windows-1252 byte).
CString GlobalSettings::GetUiUnitSqrStr() const
{
    CString text = UnitText(IsImperial(m_uiUnits) ? FOOT : METRE);
    text += kSuperscriptTwo;
    return text;
}

int GlobalSettings::GetUiUnitPrecision() const
{
    constexpr int kOtherUnitPrecision = 4;
    return IsLengthUnit(m_uiUnits) ? kUnitPrecision[m_uiUnits] : kOtherUnitPrecision;
}

// Width 4 pads short numbers with blanks: 150 model units in millimetres give " 1.5mm".
CString GlobalSettings::ToUiUnitStr(double v) const
{
    static const char* const formats[LENGTH_UNIT_COUNT] = {"%4.3f", "%4.1f", "%4.2f", "%4.3f", "%4.2f"};
    const int unit = IsLengthUnit(m_uiUnits) ? m_uiUnits : METRE;
    CString text;
    text.Format(formats[unit], v / kModelUnitsPerUnit[unit]);
    return text + UnitText(unit);
}

CString GlobalSettings::ToUiUnitSmallStr(double v) const
{
    CString text;
    text.Format(IsImperial(m_uiUnits) ? "%4.2f" : "%4.1f", ToUiUnitsSmall(v));
    return text + GetUiUnitSmallStr();
}

CString GlobalSettings::ToUiUnitSqrStr(double area) const
{
    CString text;
    text.Format("%4.3f", ToUiUnitsSqr(area));
    return text + GetUiUnitSqrStr();
}

// Loads are newtons in the model. A unit outside the table converts as newtons.
double GlobalSettings::ToUILoadUnit(double v, double area) const
{
    switch (m_loadOutputUnit) {
    case LOAD_TONNE: return v / kGravity / 1000.0;
    case LOAD_GPA: return v / area * 1e-9;
    case LOAD_KG: return v / kGravity;
    default: return v;
    }
}

double GlobalSettings::FromUILoadUnit(double v, double area) const
{
    switch (m_loadOutputUnit) {
    case LOAD_TONNE: return v * kGravity * 1000.0;
    case LOAD_GPA: return v * area * 1e9;
    case LOAD_KG: return v * kGravity;
    default: return v;
    }
}

CString GlobalSettings::GetUILoadUnitStr() const
{
    return IsLoadUnit(m_loadOutputUnit) ? CString(kLoadText[m_loadOutputUnit]) : CString();
}

CString GlobalSettings::GetUILoadUnitStrShort() const
{
    return IsLoadUnit(m_loadOutputUnit) ? CString(kLoadTextShort[m_loadOutputUnit]) : CString();
}
