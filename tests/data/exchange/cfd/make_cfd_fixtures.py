#!/usr/bin/python3
# Writes the CFD result fixtures of the VTK reader's tests: the same heeled, sheeted
# two-part sail (both sides of every cell, as the solver writes them) once by hand in
# legacy ASCII form and twice through meshio (python3-meshio), in the classic cell form
# of format 4.2 and in the offsets and connectivity of format 5.1, whose cell data
# arrive as FIELD arrays; and two small grids whose row walk ends gathering the head's
# pairs or distributing them over the rows. Run from this folder with /usr/bin/python3;
# the outputs are committed.
import math

import meshio
import numpy as np

COLUMNS, ROWS = 4, 4
HEEL, SHEET = math.radians(12.0), math.radians(8.0)


def point(r, c):
    # Rows shorten toward the head; a little camber across.
    x = c * (1.0 - 0.1 * r)
    y = 0.15 * math.sin(math.pi * c / COLUMNS)
    z = 2.0 * r
    # Sheet about z, then heel about x (right-handed), as the sail stands on the boat.
    x, y = x * math.cos(SHEET) - y * math.sin(SHEET), x * math.sin(SHEET) + y * math.cos(SHEET)
    y, z = y * math.cos(HEEL) - z * math.sin(HEEL), y * math.sin(HEEL) + z * math.cos(HEEL)
    return (x, y, z)


def index(r, c):
    return r * (COLUMNS + 1) + c


points = [point(r, c) for r in range(ROWS + 1) for c in range(COLUMNS + 1)]


def side_a(rows):
    cells = []
    for r in rows:
        for c in range(COLUMNS):
            p00, p10, p01, p11 = index(r, c), index(r, c + 1), index(r + 1, c), index(r + 1, c + 1)
            cells += [(p00, p10, p11), (p01, p00, p11)]
    return cells


def side_b(rows):
    # The other side, turned over: its first cell ends at the part's first point.
    return [(c, b, a) for (a, b, c) in side_a(rows)]


lower, upper = range(0, 2), range(2, ROWS)
cells = side_a(lower) + side_b(lower) + side_a(upper) + side_b(upper)
per_part = len(side_a(lower))
pressure, shear = [], []
for part in range(2):
    for side in range(2):
        for k in range(per_part):
            pressure.append((-1.0 - 0.1 * k) if side == 0 else (2.0 + 0.05 * k + part))
            shear.append((0.01 * (side + 1), 0.0, 0.001 * k))


def fmt(v):
    return repr(float(v))


with open("sail-hand.vtk", "w", newline="\n") as f:
    f.write("# vtk DataFile Version 2.0\nsail surface, both sides\nASCII\nDATASET UNSTRUCTURED_GRID\n")
    f.write("POINTS %d float\n" % len(points))
    for p in points:
        f.write(" ".join(fmt(v) for v in p) + "\n")
    f.write("CELLS %d %d\n" % (len(cells), 4 * len(cells)))
    for c in cells:
        f.write("3 %d %d %d\n" % c)
    f.write("CELL_TYPES %d\n" % len(cells))
    f.write("5\n" * len(cells))
    f.write("CELL_DATA %d\nFIELD FieldData 2\n" % len(cells))
    f.write("p 1 %d double\n" % len(cells))
    f.write("\n".join(fmt(v) for v in pressure) + "\n")
    f.write("tauw 3 %d double\n" % len(cells))
    for s in shear:
        f.write(" ".join(fmt(v) for v in s) + "\n")

mesh = meshio.Mesh(
    np.array(points),
    [("triangle", np.array(cells))],
    cell_data={"p": [np.array(pressure)], "tauw": [np.array(shear)]},
)
meshio.vtk.write("sail-meshio.vtk", mesh, fmt_version="4.2", binary=False)
meshio.vtk.write("sail-meshio-51.vtk", mesh, fmt_version="5.1", binary=False)


def walk_grid(name, quads):
    # One quad of two triangles per (x, z) corner, both sides, in the walk's order.
    pts, side = [], []
    for (x, z) in quads:
        k = len(pts)
        pts += [(x, 0.0, z), (x + 0.5, 0.0, z), (x, 0.0, z + 0.5), (x + 0.5, 0.0, z + 0.5)]
        side += [(k, k + 1, k + 3), (k + 2, k, k + 3)]
    grid = meshio.Mesh(np.array(pts), [("triangle", np.array(side + [(c, b, a) for (a, b, c) in side]))])
    meshio.vtk.write(name, grid, fmt_version="4.2", binary=False)


# Two rows of three quads, then a drop of more than ten units to the head's quads: the
# walk gathers them, and with no sideways jump among them it ends gathering; a jump of
# three units sends it distributing them over the rows, which it ends doing.
foot = [(0.0, 0.0), (1.0, 0.0), (2.0, 0.0), (0.0, 20.0), (1.0, 20.0), (2.0, 20.0)]
walk_grid("walk-gather.vtk", foot + [(0.0, 5.0), (0.9, 5.0)])
walk_grid("walk-distribute.vtk", foot + [(0.0, 5.0), (3.0, 5.0)])


# A side of 25 triangles: three rows of quads, then one triangle at the head with no
# partner. One part; its expected total force (each side-A cell's unit normal
# (C - A) x (B - A) times its area and 1.225 times side B's pressure less side A's) is
# printed for the reader's test.
lone_rows = range(0, 3)
head = len(points)
lone_points = points + [point(3.5, 0.5)]
lone_side = side_a(lone_rows) + [(index(3, 0), index(3, 1), head)]
lone_cells = lone_side + [(c, b, a) for (a, b, c) in lone_side]
lone_pressure = [(-1.0 - 0.1 * k) for k in range(len(lone_side))] + [(2.0 + 0.05 * k) for k in range(len(lone_side))]
lone_shear = [(0.01, 0.0, 0.001 * k) for k in range(len(lone_side))] * 2
meshio.vtk.write(
    "side-of-25.vtk",
    meshio.Mesh(
        np.array(lone_points),
        [("triangle", np.array(lone_cells))],
        cell_data={"p": [np.array(lone_pressure)], "tauw": [np.array(lone_shear)]},
    ),
    fmt_version="4.2",
    binary=False,
)
total = np.zeros(3)
for k, (a, b, c) in enumerate(lone_side):
    A, B, C = (np.array(lone_points[i]) for i in (a, b, c))
    normal = np.cross(C - A, B - A)
    area = 0.5 * np.linalg.norm(np.cross(B - A, C - A))
    p = 1.225 * (lone_pressure[k + len(lone_side)] - lone_pressure[k])
    total += normal / np.linalg.norm(normal) * area * p
print("side-of-25.vtk total force: %.17g %.17g %.17g" % tuple(total))
