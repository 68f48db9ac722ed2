// Writes the 3DM sail designs of the import tests with a real 3DM writer: a main and a
// genoa drawn as named polylines (edges, sections, pockets, reef lines, draft stripes,
// luff slides, seams, a patch); the main goes to examples/data for the demo as well.
// Run by hand, never by the build:
//   mkdir -p /tmp/rh && (cd /tmp/rh && npm install rhino3dm)
//   NODE_PATH=/tmp/rh/node_modules node tests/data/exchange/3dm/make3dm_designs.mjs
// from the repository's root. The files it writes are committed beside it.
//
// Points are given in the sail's frame (metres; x aft, y across, z up) and stored as
// the import reads them: the file's Y is the sail's height and its Z the sail's y.
import { createRequire } from 'module';
import { writeFileSync } from 'fs';
import { dirname, join } from 'path';
import { fileURLToPath } from 'url';

const require = createRequire(import.meta.url);
const rhino3dm = require('rhino3dm');
const here = dirname(fileURLToPath(import.meta.url));

const rh = await rhino3dm();

const file = (p) => [p[0], p[2], p[1]];

// The point of a polyline (sail frame) at height z, between the vertices that span it.
function atHeight(points, z) {
    for (let i = 0; i + 1 < points.length; ++i) {
        const a = points[i], b = points[i + 1];
        if ((z - a[2]) * (z - b[2]) <= 0 && a[2] !== b[2]) {
            const t = (z - a[2]) / (b[2] - a[2]);
            return [a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), z];
        }
    }
    throw new Error(`no point at ${z}`);
}

// A section from the luff to the leech at height z, bellied by depth across and
// twisted so that its leech end stands where the leech does, twist further across.
function section(luff, leech, z, depth, twist) {
    const a = atHeight(luff, z), b = atHeight(leech, z);
    const out = [];
    for (let i = 0; i <= 8; ++i) {
        const t = i / 8;
        const belly = depth * Math.sin(Math.PI * Math.pow(t, 0.8));
        out.push([a[0] + t * (b[0] - a[0]), a[1] + belly + t * (b[1] - a[1] + twist), z]);
    }
    return out;
}

// The mains: luff height, sections (height, depth and twist: how far the leech end
// stands across), battens at the heights where the leech bends, and the leech's
// corners in the side view (clew, one at each batten, head). The 10 m one is the demo's;
// the 12 m one's highest section stands 0.4 m below the head with its leech 0.10 m
// across, so that a fit taking it for the head shows.
const mains = {
    main: {height: 10, sections: [[0.6, 0.2, 0], [3.5, 0.35, 0.05], [7, 0.3, 0.15], [9.7, 0.05, 0.02]],
           battens: [4, 6.5], leech: [[4, 0, 0.5], [2.98, 0, 4], [2.1, 0, 6.5], [0.5, 0, 10]]},
    main12: {height: 12,
             sections: [[0.5, 0.2, 0], [3.5, 0.35, 0.04], [6.5, 0.3, 0.08], [9.5, 0.2, 0.1], [11.6, 0.08, 0.1]],
             battens: [3, 6, 9], leech: [[4.6, 0, 0.5], [3.86, 0, 3], [2.84, 0, 6], [1.72, 0, 9], [0.5, 0, 12]]},
};

// A battened main's leech: straight in the side view from the clew to each batten and
// on to the head, and standing across as its sections twist, so that every section
// ends on it.
function mainLeech(corners, height, mainSections) {
    const twistAt = (z) => {
        const pts = [[corners[0][2], 0], ...mainSections.map(([h, , t]) => [h, t]), [height, 0]];
        return atHeight(pts.map(([h, t]) => [0, t, h]), z)[1];
    };
    const heights = [...new Set([...corners.map((p) => p[2]), ...mainSections.map(([h]) => h)])]
        .filter((z) => z >= corners[0][2])
        .sort((a, b) => a - b);
    return heights.map((z) => {
        const p = atHeight(corners, z);
        return [p[0], twistAt(z), z];
    });
}

function design(kind) {
    const doc = new rh.File3dm();
    doc.settings().modelUnitSystem = rh.UnitSystem.Meters;
    const layer = new rh.Layer();
    layer.name = 'Sail';
    const sail = doc.layers().add(layer);
    const add = (name, points) => {
        const a = new rh.ObjectAttributes();
        a.name = name;
        a.layerIndex = sail;
        doc.objects().add(new rh.PolylineCurve(points.map(file)), a);
    };

    const main = kind !== 'genoa';
    const shape = mains[main ? kind : 'main'];
    const {height, sections: mainSections, battens: mainBattens} = shape;
    const q = height / 4;
    const luff = main ? [[0, 0, 0], [-0.05, 0, q], [-0.07, 0, 2 * q], [-0.05, 0, 3 * q], [0, 0, height]]
                      : [[0, 0, 0], [1, 0, 3.3], [2, 0, 6.6], [3, 0, height]];
    const leech = main ? mainLeech(shape.leech, height, mainSections)
                       : [[5, 0, 0.4], [4.4, 0, 3.5], [3.7, 0, 7], [3.05, 0, height]];
    const head = main ? [[0, 0, height], [0.5, 0, height]] : [[3, 0, height], [3.05, 0, height]];
    const clew = leech[0];
    const foot = [];
    for (let i = 0; i <= 10; ++i) {
        const t = i / 10;
        foot.push([t * clew[0], 0.25 * Math.sin(Math.PI * t), t * clew[2] + 0.05 * Math.sin(Math.PI * t)]);
    }
    add('Foot', foot);
    add('Leech', leech);
    add('Luff', luff);
    add('Head', head);
    // The first section stands in for the foot and is replaced by it.
    // The main's leech carries its sections' twist; the genoa's stands flat, its sections
    // twisted off it.
    mainSections.forEach(([z, depth, twist], i) =>
        add(`mould section ${i}`, section(luff, leech, z, depth, main ? 0 : twist)));
    // Short pockets from the leech, the second a full one that reaches the luff.
    mainBattens.forEach((b, i) => {
        const p = atHeight(leech, b), l = atHeight(luff, b);
        add(`Pocket ${i}`, i === 1 ? [p, [(p[0] + l[0]) / 2, 0, b], l] : [p, [p[0] - 1.2, 0, b]]);
    });
    // Reefs: one drawn leech to luff, one luff to leech.
    add('Reef_1', [atHeight(leech, 1.5), atHeight(luff, 1.2)]);
    add('Reef_2', [atHeight(luff, 2.6), atHeight(leech, 3)]);
    // Draft stripes from the luff at 4 and 6 m, and from the leech at 4.5 m.
    add('ShapeStripe_1', [atHeight(luff, 4), [1.5, 0.2, 4]]);
    add('ShapeStripe_2', [atHeight(luff, 6), [1.2, 0.2, 6]]);
    add('ShapeStripe_3', [atHeight(leech, 4.5), [1.5, 0.2, 4.5]]);
    // Luff slides at 8, 2 and 5 m.
    for (const [i, z] of [[1, 8], [2, 2], [3, 5]]) {
        const p = atHeight(luff, z);
        add(`Slide_Luff_${i}`, [p, [p[0] + 0.05, 0, z]]);
    }
    // Seams: one drawn aft to forward.
    add('Seam 1', [atHeight(leech, 2), atHeight(luff, 2)]);
    add('Seam 2', [atHeight(luff, 5), atHeight(leech, 5)]);
    add('Patch', [[1, 0, 1], [1.3, 0, 1.2], [1, 0, 1.4], [1, 0, 1]]);
    const options = new rh.File3dmWriteOptions();
    options.version = 8;
    return Buffer.from(doc.toByteArrayOptions(options));
}

// The main is also the demo's bundled design.
const main = design('main');
writeFileSync(join(here, 'design_main_v8.3dm'), main);
writeFileSync(join(here, '..', '..', '..', '..', 'examples', 'data', 'imported_main.3dm'), main);
writeFileSync(join(here, 'design_genoa_v8.3dm'), design('genoa'));
writeFileSync(join(here, 'design_main12_v8.3dm'), design('main12'));
