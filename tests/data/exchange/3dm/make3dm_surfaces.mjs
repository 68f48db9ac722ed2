// Writes the 3DM test models of the surface kinds a viewer shows as NURBS with a real
// 3DM writer: a plane surface, a surface of revolution and a sum surface, versions 5
// and 8, and points of the writer's own NURBS form of each (plane_surface.txt,
// rev_surface.txt, sum_surface.txt), for the tests to compare our reader with; and a
// sum surface whose NURBS form is too large to draw (sum_surface_large_v8.3dm). Run by
// hand, never by the build:
//   mkdir -p /tmp/rh && (cd /tmp/rh && npm install rhino3dm)
//   NODE_PATH=/tmp/rh/node_modules node tests/data/exchange/3dm/make3dm_surfaces.mjs
// from the repository's root. The files it writes are committed beside it.
//
// The writer's JavaScript build has no sum surface class of its own, but a brep face
// extruded along a path gets sum surfaces for its walls (an edge plus the path); one of
// them is written as an object by itself.
import { createRequire } from 'module';
import { writeFileSync } from 'fs';
import { dirname, join } from 'path';
import { fileURLToPath } from 'url';

const require = createRequire(import.meta.url);
const rhino3dm = require('rhino3dm');
const here = dirname(fileURLToPath(import.meta.url));

const rh = await rhino3dm();

// A plane turned about z and tilted, off the origin, with a domain other than its
// extents in both directions so that a reader that mixes them up shows.
function planeSurface() {
    const plane = rh.Plane.worldXY();
    plane.origin = [1, 2, 3];
    plane.xAxis = [0.6, 0.8, 0];
    plane.yAxis = [-0.64, 0.48, 0.6];
    plane.zAxis = [0.48, -0.36, 0.8];
    const s = new rh.PlaneSurface(plane, [0.5, 2], [-1, 3]);
    s.setDomain(0, [0, 10]);
    s.setDomain(1, [5, 6]);
    return s;
}

// A rational profile (a NURBS arc in the xz plane) turned 200 degrees, three arcs of
// the NURBS form across, about an axis off the origin and tilted.
function revSurface() {
    const arc = new rh.Arc(new rh.Circle([3, 0, 2], 1), Math.PI);
    const profile = rh.NurbsCurve.createFromArc(arc);
    profile.rotate(Math.PI / 2, [1, 0, 0], [3, 0, 2]);
    const axis = new rh.Line([0.5, 0.2, 0], [0.6, 0.1, 1]);
    return rh.RevSurface.create(profile, axis, 0.3, 0.3 + (200 * Math.PI) / 180);
}

// The face of a ruled surface between a rational arc and a cubic, extruded along a
// tilted rational arc: the wall over the arc edge, so that both curves are rational.
// The edge runs backwards there (its domain lies below zero) and the base point is off
// the origin.
function sumSurface() {
    const cubic = rh.NurbsCurve.create(false, 3, [[0, 0, 0], [1, 0.4, 0.1], [2, -0.3, 0], [3, 0.2, 0.2]]);
    const edge = rh.NurbsCurve.createFromArc(new rh.Arc(new rh.Circle([1.5, 2, 0], 1.5), Math.PI * 0.8));
    const face = rh.Brep.createFromSurface(rh.NurbsSurface.createRuledSurface(edge, cubic));
    const path = rh.NurbsCurve.createFromArc(new rh.Arc(new rh.Circle([0, 0, 0], 2), Math.PI / 3));
    path.rotate(Math.PI / 2, [1, 0, 0], [0, 0, 0]);
    path.rotate(0.4, [0, 0, 1], [0, 0, 0]);
    const solid = face.faces().get(0).createExtrusion(path, false);
    return solid.faces().get(1).underlyingSurface();
}

// The same wall over a wavy edge of 1100 control points, extruded along a wavy path of
// as many: its NURBS form would have 1.21 million.
function largeSumSurface() {
    const n = 1100;
    const wave = (f) => Array.from({ length: n }, (_, i) => f(i / (n - 1)));
    const edge = rh.NurbsCurve.create(false, 3, wave((t) => [3 * t, 0.1 * Math.sin(40 * t), 0]));
    const line = rh.NurbsCurve.create(false, 1, [[0, 1, 0], [3, 1, 0]]);
    const face = rh.Brep.createFromSurface(rh.NurbsSurface.createRuledSurface(edge, line));
    const path = rh.NurbsCurve.create(false, 3, wave((t) => [0.1 * Math.sin(30 * t), 0.1 * Math.cos(30 * t), 2 * t]));
    const solid = face.faces().get(0).createExtrusion(path, false);
    return solid.faces().get(1).underlyingSurface();
}

// The class identifier of a sum surface as a file stores it: the writer gives no other
// way to tell that the wall is one.
const sumSurfaceClass = Buffer.from([0x59, 0x53, 0xcd, 0xc4, 0x6d, 0x44, 0x90, 0x46,
                                     0x9f, 0xf5, 0x29, 0x05, 0x97, 0x32, 0x47, 0x2b]);

// One file a version, one object in it; the points of the writer's NURBS form of the
// version 8 object at its corners and inside.
function write(name, objectName, make, classId) {
    const lines = [];
    for (const version of [5, 8]) {
        const doc = new rh.File3dm();
        doc.settings().modelUnitSystem = rh.UnitSystem.Meters;
        const a = new rh.ObjectAttributes();
        a.name = objectName;
        const s = make();
        doc.objects().add(s, a);
        const options = new rh.File3dmWriteOptions();
        options.version = version;
        const bytes = Buffer.from(doc.toByteArrayOptions(options));
        if (classId && bytes.indexOf(classId) < 0)
            throw new Error(`${name}: the writer stored another class`);
        writeFileSync(join(here, `${name}_v${version}.3dm`), bytes);
        if (version === 8) {
            const n = s.toNurbsSurface();
            const u = n.domain(0), v = n.domain(1);
            lines.push(`domain ${u[0]} ${u[1]} ${v[0]} ${v[1]}`);
            const at = (fu, fv) => [u[0] + fu * (u[1] - u[0]), v[0] + fv * (v[1] - v[0])];
            for (const [pu, pv] of [at(0, 0), at(1, 0), at(0, 1), at(1, 1), at(0.5, 0.25), at(0.3, 0.8)])
                lines.push(`point ${pu} ${pv} ${n.pointAt(pu, pv).map((c) => c.toPrecision(17)).join(' ')}`);
        }
    }
    writeFileSync(join(here, `${name}.txt`), lines.join('\n') + '\n');
}

write('plane_surface', 'Plane', planeSurface);
write('rev_surface', 'Revolution', revSurface);
write('sum_surface', 'Sum', sumSurface, sumSurfaceClass);
{
    const doc = new rh.File3dm();
    doc.settings().modelUnitSystem = rh.UnitSystem.Meters;
    const a = new rh.ObjectAttributes();
    a.name = 'Large';
    doc.objects().add(largeSumSurface(), a);
    const options = new rh.File3dmWriteOptions();
    options.version = 8;
    const bytes = Buffer.from(doc.toByteArrayOptions(options));
    if (bytes.indexOf(sumSurfaceClass) < 0)
        throw new Error('sum_surface_large: the writer stored another class');
    writeFileSync(join(here, 'sum_surface_large_v8.3dm'), bytes);
}
