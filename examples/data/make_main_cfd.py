#!/usr/bin/python3
# Writes main-cfd.vtk: a small CFD result of a mainsail like the reference main (luff
# 14 m, foot 4.8 m, sheeted 10 degrees, upright), both sides of every cell as the
# solver writes them, with the pressure (p, kinematic) and wall shear (tauw) fields.
# Run from this folder; the output is committed.
import math

COLUMNS, ROWS = 8, 12
LUFF, FOOT, HEAD = 14.0, 4.8, 0.15
SHEET = math.radians(10.0)


def point(r, c):
    t, s = r / ROWS, c / COLUMNS
    chord = FOOT + (HEAD - FOOT) * t
    x = s * chord + 0.02 * LUFF * t
    y = 0.11 * chord * math.sin(math.pi * s) * (1.0 - 0.4 * s)
    z = 0.8 + LUFF * t
    return (x * math.cos(SHEET) - y * math.sin(SHEET), x * math.sin(SHEET) + y * math.cos(SHEET), z)


def index(r, c):
    return r * (COLUMNS + 1) + c


def side_a(rows):
    cells = []
    for r in rows:
        for c in range(COLUMNS):
            p00, p10, p01, p11 = index(r, c), index(r, c + 1), index(r + 1, c), index(r + 1, c + 1)
            cells += [(p00, p10, p11), (p01, p00, p11)]
    return cells


def side_b(rows):
    return [(c, b, a) for (a, b, c) in side_a(rows)]


points = [point(r, c) for r in range(ROWS + 1) for c in range(COLUMNS + 1)]
lower, upper = range(0, ROWS // 2), range(ROWS // 2, ROWS)
parts = [lower, upper]
cells, pressure, shear = [], [], []
for rows in parts:
    for side in range(2):
        part_cells = side_a(rows) if side == 0 else side_b(rows)
        cells += part_cells
        for k, (a, b, c) in enumerate(side_a(rows)):
            centre = [sum(points[i][d] for i in (a, b, c)) / 3 for d in range(3)]
            s = min(1.0, max(0.0, (centre[0] * math.cos(SHEET) + centre[1] * math.sin(SHEET)) / FOOT))
            # Suction to leeward strongest near the luff, pressure to windward.
            value = -12.0 * (1.0 - s) ** 2 - 2.0 if side == 0 else 4.0 * (1.0 - s) + 1.0
            pressure.append(value)
            shear.append((0.004 * (1 - s), 0.0, 0.0005))

with open("main-cfd.vtk", "w", newline="\n") as f:
    f.write("# vtk DataFile Version 2.0\nreference main, both sides\nASCII\nDATASET UNSTRUCTURED_GRID\n")
    f.write("POINTS %d float\n" % len(points))
    for p in points:
        f.write("%.6f %.6f %.6f\n" % p)
    f.write("CELLS %d %d\n" % (len(cells), 4 * len(cells)))
    for c in cells:
        f.write("3 %d %d %d\n" % c)
    f.write("CELL_TYPES %d\n" % len(cells))
    f.write("5\n" * len(cells))
    f.write("CELL_DATA %d\nFIELD FieldData 2\n" % len(cells))
    f.write("p 1 %d double\n" % len(cells))
    f.write("\n".join("%.6f" % v for v in pressure) + "\n")
    f.write("tauw 3 %d double\n" % len(cells))
    for s in shear:
        f.write("%.6f %.6f %.6f\n" % s)
