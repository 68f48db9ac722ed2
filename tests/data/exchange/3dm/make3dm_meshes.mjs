// Writes the 3DM test models of cached and stored meshes with a real 3DM writer, and
// what that writer's own reader finds in each file (meshes_v*.txt), for the tests to
// compare our reader with. Run by hand, never by the build:
//   mkdir -p /tmp/rh && (cd /tmp/rh && npm install rhino3dm)
//   NODE_PATH=/tmp/rh/node_modules node tests/data/exchange/3dm/make3dm_meshes.mjs
// from the repository's root. The files it writes are committed beside it.
//
// double_only_v8.3dm is meshes_v8.3dm with chunks rewritten (their lengths redone; the
// CRCs still hold) so that its "Double only" mesh stores no single-precision points,
// only its double-precision ones: the writer always stores both, and its reader
// refuses this file. attributes_v5 and _v8 hold objects whose attributes use every item
// of the item form the writer has for them.
import { createRequire } from 'module';
import { writeFileSync } from 'fs';
import { dirname, join } from 'path';
import { fileURLToPath } from 'url';

const require = createRequire(import.meta.url);
const rhino3dm = require('rhino3dm');
const here = dirname(fileURLToPath(import.meta.url));

const rh = await rhino3dm();

// ---- chunks ----------------------------------------------------------------
// A chunk is a 4-byte code and an 8-byte length (version 5 on; 4 bytes before);
// a code with the top bit set holds a value in place of a length.
const SHORT = 0x80000000;
const CRC = 0x8000;
const CONTAINERS = new Set([0x10000013, 0x20008070, 0x00027ffa]);

function parseChunks(buf, start, end, lengthSize) {
    const out = [];
    let p = start;
    while (p < end) {
        const code = buf.readUInt32LE(p);
        const length = lengthSize === 8 ? Number(buf.readBigInt64LE(p + 4)) : buf.readUInt32LE(p + 4);
        const header = 4 + lengthSize;
        if ((code & SHORT) >>> 0 !== 0) {
            out.push({ code, raw: buf.subarray(p, p + header) });
            p += header;
            continue;
        }
        const body = buf.subarray(p + header, p + header + length);
        if (CONTAINERS.has(code)) {
            const crc = (code & CRC) !== 0;
            const inner = crc ? body.subarray(0, body.length - 4) : body;
            out.push({ code, children: parseChunks(buf, p + header, p + header + inner.length, lengthSize),
                       tail: crc ? body.subarray(body.length - 4) : Buffer.alloc(0) });
        } else {
            out.push({ code, body });
        }
        p += header + length;
    }
    return out;
}

function writeChunks(nodes) {
    const parts = [];
    for (const n of nodes) {
        if (n.raw) {
            parts.push(n.raw);
            continue;
        }
        const body = n.children ? Buffer.concat([writeChunks(n.children), n.tail]) : n.body;
        const head = Buffer.alloc(12);
        head.writeUInt32LE(n.code >>> 0, 0);
        head.writeBigInt64LE(BigInt(body.length), 4);
        parts.push(head, body);
    }
    return Buffer.concat(parts);
}

// The whole file with the object table's records changed by edit(record, index), and
// its end-of-file chunk's length made the new file size again.
function rewriteObjects(bytes, edit) {
    const buf = Buffer.from(bytes);
    const top = parseChunks(buf, 32, buf.length, 8);
    const table = top.find((n) => n.code === 0x10000013);
    let index = 0;
    for (const record of table.children)
        if (record.code === 0x20008070)
            edit(record, index++);
    const out = Buffer.concat([buf.subarray(0, 32), writeChunks(top)]);
    // The end-of-file chunk, the file's last 20 bytes, holds the file's size.
    out.writeBigInt64LE(BigInt(out.length), out.length - 8);
    return out;
}

const MESH_CLASS = Buffer.from('e4d4d74e47e9d311bfe50010830122f0', 'hex');

// The mesh record without its single-precision points: the points buffer's size set
// to 0 and its CRC, method and bytes dropped. The record's version byte, counts, ten
// doubles, sixteen floats, four bytes and five marks come first, then the index size
// and the faces.
function dropFloatPoints(data) {
    let p = 1 + 8 + 80 + 64 + 4 + 5;
    const faces = data.readInt32LE(5), indexSize = data.readInt32LE(p);
    p += 4 + faces * 4 * indexSize;
    const size = data.readUInt32LE(p);
    if (data[p + 8] !== 0)
        throw new Error('the points were deflated');
    const out = Buffer.concat([data.subarray(0, p), Buffer.alloc(4), data.subarray(p + 9 + size)]);
    return out;
}

// ---- models ----------------------------------------------------------------
function attrs(name, layer) {
    const a = new rh.ObjectAttributes();
    a.name = name;
    a.layerIndex = layer;
    return a;
}

function quad(z) {
    const m = new rh.Mesh();
    m.vertices().add(0, 0, z);
    m.vertices().add(1, 0, z);
    m.vertices().add(1, 1, z);
    m.vertices().add(0, 1, z);
    m.faces().addQuadFace(0, 1, 2, 3);
    return m;
}

// A box brep whose faces 0, 2 and 5 cache a render mesh (a quad at height 10 + face),
// an extrusion with a render and an analysis mesh, and two meshes of double-precision
// points, one to be stored with them alone.
function meshModel() {
    const doc = new rh.File3dm();
    doc.settings().modelUnitSystem = rh.UnitSystem.Meters;
    const layer = new rh.Layer();
    layer.name = 'Hull';
    const hull = doc.layers().add(layer);
    const o = doc.objects();

    const box = rh.Brep.createFromBoundingBox(new rh.BoundingBox([0, 0, 0], [1, 2, 3]));
    for (const f of [0, 2, 5])
        box.faces().get(f).setMesh(quad(10 + f), rh.MeshType.Render);
    box.faces().get(1).setMesh(quad(99), rh.MeshType.Analysis);
    o.add(box, attrs('Box', hull));

    const tube = rh.Extrusion.create(new rh.Circle(1.5).toNurbsCurve(), 4, true);
    const render = quad(7);
    render.vertices().add(2, 2, 7);
    render.faces().addTriFace(1, 4, 2);
    tube.setMesh(render, rh.MeshType.Render);
    tube.setMesh(quad(-1), rh.MeshType.Analysis);
    o.add(tube, attrs('Tube', hull));
    o.add(rh.Extrusion.create(new rh.Circle(1).toNurbsCurve(), 2, false), attrs('Bare tube', hull));

    for (const name of ['Double', 'Double only']) {
        const m = new rh.Mesh();
        m.vertices().useDoublePrecisionVertices = true;
        m.vertices().add(0.1, 0.2, 0.3);
        m.vertices().add(1.1, 0.2, 0.3);
        m.vertices().add(1.1, 1.2, 0.3);
        m.faces().addTriFace(0, 1, 2);
        o.add(m, attrs(name, hull));
    }
    return doc;
}

// Attributes of many items (link, colours, plot weight, decoration, wire density,
// mode, groups, space, viewport, display order) in front of the material source, and
// a plain object after them.
function attributesModel() {
    const doc = new rh.File3dm();
    doc.settings().modelUnitSystem = rh.UnitSystem.Millimeters;
    for (const name of ['Sail', 'Hull']) {
        const layer = new rh.Layer();
        layer.name = name;
        doc.layers().add(layer);
    }
    for (const name of ['Grey', 'Red']) {
        const m = new rh.Material();
        m.name = name;
        doc.materials().add(m);
    }
    doc.groups().add(new rh.Group());
    doc.groups().add(new rh.Group());
    const a = attrs('Hull mesh', 1);
    a.url = 'http://example.invalid/hull';
    a.mode = rh.ObjectMode.Locked;
    a.visible = false;
    a.colorSource = rh.ObjectColorSource.ColorFromObject;
    a.objectColor = { r: 1, g: 2, b: 3, a: 255 };
    a.plotColorSource = rh.ObjectPlotColorSource.PlotColorFromObject;
    a.plotColor = { r: 4, g: 5, b: 6, a: 255 };
    a.plotWeightSource = rh.ObjectPlotWeightSource.PlotWeightFromObject;
    a.plotWeight = 0.5;
    a.linetypeSource = rh.ObjectLinetypeSource.LinetypeFromObject;
    a.objectDecoration = rh.ObjectDecoration.EndArrowhead;
    a.wireDensity = 2;
    a.displayOrder = 3;
    a.castsShadows = false;
    a.receivesShadows = false;
    a.activeSpace = rh.ActiveSpace.PageSpace;
    a.viewportId = '01234567-89ab-cdef-0123-456789abcdef';
    a.addToGroup(0);
    a.addToGroup(1);
    a.materialSource = rh.ObjectMaterialSource.MaterialFromObject;
    a.materialIndex = 1;
    doc.objects().add(quad(0), a);
    doc.objects().add(new rh.PolylineCurve([[0, 0, 0], [0.1, 0, 5], [0.2, 0, 10]]), attrs('Luff', 0));
    return doc;
}

// ---- what the writer's reader finds ----------------------------------------
function fmt(x) {
    return Number(x).toPrecision(9);
}

function meshLine(kind, m) {
    const v = m.vertices(), f = m.faces();
    const points = [];
    for (let i = 0; i < v.count; ++i)
        points.push(v.get(i).map(fmt).join(' '));
    const faces = [];
    for (let i = 0; i < f.count; ++i)
        faces.push(f.get(i).join(' '));
    return `${kind} ${v.count} ${f.count} | ${points.join(' , ')} | ${faces.join(' , ')}`;
}

// One block an object: "object <name> layer <index> material <source> <index>", then a
// line for each mesh it holds for display, the vertices as they read in single precision.
function report(bytes) {
    const doc = rh.File3dm.fromByteArray(bytes);
    const lines = [];
    const objects = doc.objects();
    for (let i = 0; i < objects.count; ++i) {
        const obj = objects.get(i), a = obj.attributes(), g = obj.geometry();
        lines.push(`object ${a.name} layer ${a.layerIndex} material ${a.materialSource.value} ${a.materialIndex}`);
        if (g instanceof rh.Mesh) {
            lines.push(meshLine('mesh', g));
        } else if (g instanceof rh.Brep) {
            for (let k = 0; k < g.faces().count; ++k) {
                const m = g.faces().get(k).getMesh(rh.MeshType.Render);
                if (m)
                    lines.push(meshLine(`face ${k}`, m));
            }
        } else if (g instanceof rh.Extrusion) {
            const m = g.getMesh(rh.MeshType.Render);
            if (m)
                lines.push(meshLine('render', m));
        }
    }
    return lines.join('\n') + '\n';
}

for (const version of [5, 6, 8]) {
    const options = new rh.File3dmWriteOptions();
    options.version = version;
    const bytes = Buffer.from(meshModel().toByteArrayOptions(options));
    writeFileSync(join(here, `meshes_v${version}.3dm`), bytes);
    writeFileSync(join(here, `meshes_v${version}.txt`), report(bytes));
    if (version !== 8)
        continue;
    const doubleOnly = rewriteObjects(bytes, (record, index) => {
        if (index !== 4)
            return;
        const cls = record.children.find((n) => n.code === 0x00027ffa);
        const [id, data] = cls.children;
        if (!id.body.subarray(0, 16).equals(MESH_CLASS))
            throw new Error('object 4 is not the mesh');
        data.body = dropFloatPoints(data.body);
    });
    // The writer's reader refuses this file (it wants the single-precision points):
    // there is no report of it.
    if (rh.File3dm.fromByteArray(doubleOnly) !== null)
        throw new Error('the writer now reads a mesh of double points alone');
    writeFileSync(join(here, 'double_only_v8.3dm'), doubleOnly);
}

for (const version of [5, 8]) {
    const options = new rh.File3dmWriteOptions();
    options.version = version;
    const bytes = Buffer.from(attributesModel().toByteArrayOptions(options));
    writeFileSync(join(here, `attributes_v${version}.3dm`), bytes);
    writeFileSync(join(here, `attributes_v${version}.txt`), report(bytes));
}
