// Writes the 3DM test models with a real 3DM writer. Run by hand, never by the build:
//   mkdir -p /tmp/rh && (cd /tmp/rh && npm install rhino3dm)
//   NODE_PATH=/tmp/rh/node_modules node tests/data/exchange/3dm/make3dm.mjs
// from the repository's root. The files it writes are committed beside it.
import { createRequire } from 'module';
import { writeFileSync } from 'fs';
import { crc32 } from 'zlib';
import { dirname, join } from 'path';
import { fileURLToPath } from 'url';

const require = createRequire(import.meta.url);
const rhino3dm = require('rhino3dm');
const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..', '..', '..');

const rh = await rhino3dm();

function addLayer(doc, name, visible) {
    const layer = new rh.Layer();
    layer.name = name;
    layer.visible = visible;
    return doc.layers().add(layer);
}

function attrs(name, layer, material) {
    const a = new rh.ObjectAttributes();
    a.name = name;
    a.layerIndex = layer;
    if (material !== undefined) {
        a.materialSource = rh.ObjectMaterialSource.MaterialFromObject;
        a.materialIndex = material;
    }
    return a;
}

function polyline(points) {
    return new rh.PolylineCurve(points);
}

function addMaterial(doc, name, ambient, diffuse, specular, shine) {
    const m = new rh.Material();
    m.name = name;
    const colour = (c) => ({ r: c[0], g: c[1], b: c[2], a: c[3] });
    m.ambientColor = colour(ambient);
    m.diffuseColor = colour(diffuse);
    m.specularColor = colour(specular);
    m.shine = shine;
    doc.materials().add(m);
    return doc.materials().count - 1;
}

// A quad mesh of two faces (one with equal diagonals) and a triangle, with normals
// and texture coordinates.
function quadMesh(withNormals) {
    const mesh = new rh.Mesh();
    const v = [[0, 0, 0], [2, 0, 0], [2, 2, 0], [0, 2, 0], [4, 0, 0], [4, 1, 0]];
    for (const p of v) mesh.vertices().add(p[0], p[1], p[2]);
    mesh.faces().addQuadFace(0, 1, 2, 3);
    mesh.faces().addQuadFace(1, 4, 5, 2);
    mesh.faces().addTriFace(0, 4, 5);
    if (withNormals)
        for (let i = 0; i < v.length; ++i) mesh.normals().add(0, 0, 1);
    // Texture coordinates, one a vertex: the points' own x and y over 4.
    for (const p of v) mesh.textureCoordinates().add(p[0] / 4, p[1] / 4);
    return mesh;
}

function bilinearSurface() {
    const s = rh.NurbsSurface.create(3, false, 2, 2, 2, 2);
    const pts = s.points();
    pts.set(0, 0, [0, 0, 0, 1]);
    pts.set(1, 0, [1, 0, 0, 1]);
    pts.set(0, 1, [0, 1, 0, 1]);
    pts.set(1, 1, [1, 1, 1, 1]);
    const ku = s.knotsU(), kv = s.knotsV();
    ku.set(0, 0); ku.set(1, 1);
    kv.set(0, 0); kv.set(1, 1);
    return s;
}

// The named sail of the tests: millimetres, three layers ("Hidden" not shown), the
// edges as polylines, a NURBS "Luff" in front of the polyline one, pockets 0, 1 and 12
// (12 a line), a reef polycurve, a patch, a fibre, a mesh and a surface with materials.
function sailModel() {
    const doc = new rh.File3dm();
    doc.settings().modelUnitSystem = rh.UnitSystem.Millimeters;
    const sail = addLayer(doc, 'Sail', true);
    const hidden = addLayer(doc, 'Hidden', false);
    const hull = addLayer(doc, 'Hull', true);
    addLayer(doc, 'Unused', true);
    const red = addMaterial(doc, 'Red', [255, 0, 0, 255], [200, 10, 20, 255], [128, 64, 0, 255], 51);
    const dull = addMaterial(doc, 'Dull', [0, 0, 0, 255], [10, 20, 30, 255], [255, 255, 255, 255], 0);
    const o = doc.objects();
    o.add(polyline([[9, 9, 9], [9, 9, 10]]), attrs('Luff', hidden));
    o.add(rh.NurbsCurve.create(false, 3, [[0, 0, 0], [1, 0, 1], [0, 0, 2], [0, 0, 3]]), attrs('Luff', sail));
    o.add(polyline([[0, 0, 0], [0.1, 0, 5], [0.2, 0, 10]]), attrs('Luff', sail));
    o.add(polyline([[0.2, 0, 10], [4, 0, 0.5]]), attrs('Leech', sail));
    o.add(polyline([[0, 0, 0], [2, 0.3, 0.1], [4, 0, 0.5]]), attrs('Foot', sail));
    o.add(polyline([[0.2, 0, 10], [0.3, 0, 10]]), attrs('Head', sail));
    o.add(polyline([[0.05, 0, 2.5], [1, 0.2, 2.5], [3, 0, 2.5]]), attrs('mould section 0', sail));
    o.add(polyline([[0.1, 0, 5], [1, 0.2, 5], [2, 0, 5]]), attrs('mould section 1', sail));
    o.add(polyline([[0.05, 0, 2.5], [0.12, 0, 2.5]]), attrs('Pocket 0', sail));
    o.add(polyline([[1.5, 0, 5], [2, 0, 5]]), attrs('Pocket 1', sail));
    o.add(new rh.LineCurve([1, 0, 7], [1.5, 0, 7]), attrs('Pocket 12', sail));
    const reef = new rh.PolyCurve();
    reef.appendSegment(new rh.LineCurve([0, 0, 1], [2, 0, 1]));
    reef.appendSegment(new rh.LineCurve([2, 0, 1], [3, 0, 1.5]));
    o.add(reef, attrs('Reef_1', sail));
    o.add(polyline([[1, 0, 1], [1.2, 0, 1.2], [1, 0, 1.4], [1, 0, 1]]), attrs('Patch', sail));
    o.add(polyline([[0, 0, 0], [1, 0, 1]]), attrs('Fiber - Yarn_A1_B_layout2', sail));
    o.add(quadMesh(true), attrs('Hull mesh', hull, red));
    o.add(bilinearSurface(), attrs('Deck', hull, dull));
    // An arc of 135 degrees and the writer's own NURBS form of it: drawn alike.
    const arc = rh.ArcCurve.createFromArc(new rh.Arc([1, 2, 3], 2, Math.PI * 0.75));
    o.add(arc, attrs('Arc', sail));
    o.add(arc.toNurbsCurve(), attrs('Arc NURBS', sail));
    return doc;
}

// A custom-unit model; the writer stores 1 metre per unit for it.
function customModel() {
    const doc = new rh.File3dm();
    doc.settings().modelUnitSystem = rh.UnitSystem.CustomUnits;
    const sail = addLayer(doc, 'Sail', true);
    doc.objects().add(polyline([[0, 0, 0], [0, 0, 1000]]), attrs('Luff', sail));
    return doc;
}

// The writer offers no way to set the metres of a custom unit: the same file with the
// factor in its units-and-tolerances chunk changed, and that chunk's CRC made again.
function withMetresPerUnit(bytes, metres) {
    const out = Buffer.from(bytes);
    const code = Buffer.from([0x31, 0x80, 0x00, 0x20]);
    const at = out.indexOf(code, 32);
    const length = Number(out.readBigInt64LE(at + 4));
    const data = at + 12;
    // Version, unit system, three tolerances, display mode and precision come first.
    out.writeDoubleLE(metres, data + 40);
    out.writeUInt32LE(crc32(out.subarray(data, data + length - 4)), data + length - 4);
    return out;
}

// The demo's model: a sail's edges, a section and a pocket, and a hull mesh on its own layer.
function demoModel() {
    const doc = new rh.File3dm();
    doc.settings().modelUnitSystem = rh.UnitSystem.Meters;
    const sail = addLayer(doc, 'Sail', true);
    const hull = addLayer(doc, 'Hull', true);
    const grey = addMaterial(doc, 'Hull grey', [60, 60, 60, 255], [150, 150, 160, 255], [200, 200, 200, 255], 100);
    const o = doc.objects();
    o.add(polyline([[0, 0, 1], [0.2, 0, 6], [0.5, 0, 11]]), attrs('Luff', sail));
    o.add(polyline([[0.5, 0, 11], [2.5, 0, 5], [4, 0, 1.2]]), attrs('Leech', sail));
    o.add(polyline([[0, 0, 1], [2, 0.4, 1.1], [4, 0, 1.2]]), attrs('Foot', sail));
    o.add(polyline([[0.5, 0, 11], [0.6, 0, 11]]), attrs('Head', sail));
    o.add(polyline([[0.1, 0, 4], [1.5, 0.3, 4], [3.2, 0, 4]]), attrs('mould section 0', sail));
    o.add(polyline([[0.2, 0, 7], [1, 0.2, 7], [2, 0, 7]]), attrs('mould section 1', sail));
    o.add(polyline([[2.3, 0, 4], [3.2, 0, 4]]), attrs('Pocket 0', sail));
    // A round-bilged hull 10 m long from its bow at x = 0, z up, its sheer about
    // 0.7 m above the water and its keel 0.5 m below: nine stations of three points.
    const mesh = new rh.Mesh();
    const len = 10, beam = 1.8, n = 9;
    for (let i = 0; i < n; ++i) {
        const x = (len * i) / (n - 1), f = Math.sin((Math.PI * (i + 1)) / (n + 1));
        const w = beam * f, sheer = 0.6 + 0.2 * (1 - i / (n - 1)), keel = -0.5 * f;
        mesh.vertices().add(x, -w, sheer);
        mesh.vertices().add(x, 0, keel);
        mesh.vertices().add(x, w, sheer);
    }
    for (let i = 0; i + 1 < n; ++i) {
        const a = 3 * i, b = 3 * (i + 1);
        mesh.faces().addQuadFace(a, b, b + 1, a + 1);
        mesh.faces().addQuadFace(a + 1, b + 1, b + 2, a + 2);
    }
    mesh.normals().computeNormals();
    o.add(mesh, attrs('Hull', hull, grey));
    return doc;
}

for (const version of [5, 6, 7, 8]) {
    const options = new rh.File3dmWriteOptions();
    options.version = version;
    writeFileSync(join(here, `sail_v${version}.3dm`), sailModel().toByteArrayOptions(options));
}
{
    const options = new rh.File3dmWriteOptions();
    options.version = 8;
    const custom = customModel().toByteArrayOptions(options);
    writeFileSync(join(here, 'custom_units_v8.3dm'), custom);
    writeFileSync(join(here, 'custom_mm_v8.3dm'), withMetresPerUnit(custom, 0.001));
    writeFileSync(join(root, 'examples', 'data', 'imported_sail.3dm'), demoModel().toByteArrayOptions(options));
}
