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

// The main's sections: height, depth and twist (how far the leech end stands across).
const mainSections = [[0.6, 0.2, 0], [3.5, 0.35, 0.05], [7, 0.3, 0.15], [9.7, 0.05, 0.02]];
// The main's battens, at the heights where its leech bends.
const mainBattens = [4, 6.5];

// A battened main's leech: straight in the side view from the clew to each batten and
// on to the head, and standing across as its sections twist, so that every section
// ends on it.
function mainLeech(corners, height) {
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

    const main = kind === 'main';
    const height = 10;
    const luff = main ? [[0, 0, 0], [-0.05, 0, 2.5], [-0.07, 0, 5], [-0.05, 0, 7.5], [0, 0, height]]
                      : [[0, 0, 0], [1, 0, 3.3], [2, 0, 6.6], [3, 0, height]];
    const leech = main ? mainLeech([[4, 0, 0.5], [2.98, 0, mainBattens[0]], [2.1, 0, mainBattens[1]], [0.5, 0, height]],
                                   height)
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
    // A short pocket from the leech, and a full one that reaches the luff.
    const [b0, b1] = mainBattens;
    const p0 = atHeight(leech, b0), p1 = atHeight(leech, b1), l1 = atHeight(luff, b1);
    add('Pocket 0', [p0, [p0[0] - 1.2, 0, b0]]);
    add('Pocket 1', [p1, [(p1[0] + l1[0]) / 2, 0, b1], l1]);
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
