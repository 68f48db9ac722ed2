// The length and load units in which the user sees and enters values, with their
// factors to model units (1e-5 m) and their display texts.
#pragma once

namespace UnitTables {

constexpr int LENGTH_UNIT_COUNT = 5; // m, mm, cm, Ft, In
constexpr int LOAD_UNIT_COUNT = 4;   // newton, tonne, gigapascal, kilogram

// Model units per unit, indexed m, mm, cm, Ft, In. The DXF unit uses the same table.
inline constexpr double kModelUnitsPerUnit[LENGTH_UNIT_COUNT] = {100000.0, 100.0, 1000.0, 30480.0, 2540.0};

// Model units squared per unit squared. The square foot is one step of double
// precision above 30480 squared, as the product of 0.3048 squared and 1e10 comes
// out; shown areas in square feet depend on it, so the literal is kept.
inline constexpr double kModelAreaPerUnitArea[LENGTH_UNIT_COUNT] = {1e10, 10000.0, 1000000.0, 929030400.0000001,
                                                                     6451600.0};

inline constexpr const char* kUnitText[LENGTH_UNIT_COUNT] = {"m", "mm", "cm", "Ft", "In"};

// Decimals shown for a length in each unit.
inline constexpr int kUnitPrecision[LENGTH_UNIT_COUNT] = {3, 1, 2, 3, 2};

constexpr int METRE = 0;
constexpr int MILLIMETRE = 1;
constexpr int FOOT = 3;
constexpr int INCH = 4;

// The superscript two of the Windows-1252 code page: area suffixes are byte text
// in that code page, like every other text the system shows or writes.
constexpr char kSuperscriptTwo = '\xB2';

// Converts kilograms and tonnes to newtons (m/s^2).
constexpr double kGravity = 9.81;

inline constexpr const char* kLoadText[LOAD_UNIT_COUNT] = {"Newton", "Tonne", "GPa", "Kg"};
inline constexpr const char* kLoadTextShort[LOAD_UNIT_COUNT] = {"N", "t", "GPa", "Kg"};

constexpr bool IsLengthUnit(int unit) { return unit >= 0 && unit < LENGTH_UNIT_COUNT; }
constexpr bool IsLoadUnit(int unit) { return unit >= 0 && unit < LOAD_UNIT_COUNT; }
constexpr bool IsMetric(int unit) { return unit >= 0 && unit <= 2; }
constexpr bool IsImperial(int unit) { return unit == FOOT || unit == INCH; }

} // namespace UnitTables
