// Writes the 3DM test models of the surface kinds a viewer shows as NURBS with a real
// 3DM writer: a plane surface and a surface of revolution, versions 5 and 8, and points
// of the writer's own NURBS form of each (plane_surface.txt, rev_surface.txt), for the
// tests to compare our reader with. Run by
// hand, never by the build:
//   mkdir -p /tmp/rh && (cd /tmp/rh && npm install rhino3dm)
//   NODE_PATH=/tmp/rh/node_modules node tests/data/exchange/3dm/make3dm_surfaces.mjs
// from the repository's root. The files it writes are committed beside it.
//
// The writer has no sum surface: its JavaScript build offers plane and revolution
// surfaces and extrusions only.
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

// One file a version, one object in it; the points of the writer's NURBS form of the
// version 8 object at its corners and inside.
function write(name, objectName, make) {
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
        writeFileSync(join(here, `${name}_v${version}.3dm`), Buffer.from(doc.toByteArrayOptions(options)));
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
