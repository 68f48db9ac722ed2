// The entry and exit angles of a section curve from its camber and draft: a circular
// arc of that depth over a unit chord whose stations are drawn towards the draft. The
// design sections take their angles from it, and so do the other curves of the system
// shaped by a depth and a position of maximum depth (spreader and stanchion rails,
// fibre and tape distributions).
#pragma once

// c the camber as a fraction of the chord, d the draft as a fraction of the chord from
// the luff; entry and exit in degrees (the exit negative for a positive camber). Not
// finite for c = 0 or d outside (0, 1): callers pass non-zero values.
void compute_entry_exit_angles(const double& c, const double& d, double& entry, double& exit);

// Four-point Lagrange interpolation of ys at x in a table of n ascending xs, held
// inside the table at its ends.
double interpolate_cubic_table(const double* xs, const double* ys, double x, int n);

// The polynomial of that degree through the degree + 1 points, at x.
double lagrange_interpolate(const double* xs, const double* ys, int degree, double x);
