#!/usr/bin/env python3
"""Reads the stored DXF cutting files of the writers (tests/data/output) with ezdxf:
each opens strictly as R12, audits without an error, and holds the blocks, inserts,
vertices and polyline flags its writer meant. Usage: CheckDxfFiles.py <folder>, or
CheckDxfFiles.py --files <dxf>... to open and audit the files named."""
import os
import sys

import ezdxf

results = {"passed": 0, "failed": 0}


def check(condition, what):
    if condition:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAILED:", what)


def polylines(block):
    return [e for e in block if e.dxftype() == "POLYLINE"]


def read(folder, name):
    path = os.path.join(folder, name)
    doc = ezdxf.readfile(path)
    check(doc.dxfversion == "AC1009", f"{name}: read as R12, not {doc.dxfversion}")
    auditor = doc.audit()
    check(not auditor.has_errors, f"{name}: audit errors {[str(e.message) for e in auditor.errors]}")
    raw = open(path, "rb").read()
    check(b"\r\n" in raw and raw.count(b"\n") == raw.count(b"\r\n"), f"{name}: every line ends in CR LF")
    # Every vertex in the file belongs to a polyline the reader kept.
    read_vertices = sum(len(p.vertices) for b in doc.blocks for p in polylines(b))
    read_vertices += sum(len(p.vertices) for p in polylines(doc.modelspace()))
    check(read_vertices == raw.count(b"0\r\nVERTEX\r\n"), f"{name}: {read_vertices} vertices read")
    return doc


def panel_blocks(doc):
    return sorted(b.name for b in doc.blocks if b.name.startswith("Panel"))


def inserts(doc):
    return [e.dxf.name for e in doc.modelspace() if e.dxftype() == "INSERT"]


def check_layered(folder, name, panels):
    doc = read(folder, name)
    names = [f"Panel{i}" for i in range(1, panels + 1)]
    check(panel_blocks(doc) == names, f"{name}: blocks {panel_blocks(doc)}")
    check(inserts(doc) == names, f"{name}: inserts {inserts(doc)}")
    for block in names:
        lines = polylines(doc.blocks.get(block))
        check(len(lines) > 0 and all(len(p.vertices) >= 2 for p in lines), f"{name}: {block} holds its lines")
        check(not any(p.is_closed for p in lines), f"{name}: {block}: layered lines are open")


def check_block_dialect(folder, name):
    doc = read(folder, name)
    check(panel_blocks(doc) == ["Panel1", "Panel2"], f"{name}: blocks {panel_blocks(doc)}")
    check(inserts(doc) == ["Panel1", "Panel2"], f"{name}: inserts {inserts(doc)}")
    for block in ("Panel1", "Panel2"):
        lines = polylines(doc.blocks.get(block))
        closed = [p for p in lines if p.is_closed]
        check(len(closed) == 1, f"{name}: {block} has one closed cut outline, not {len(closed)}")
        check(all(len(p.vertices) >= 4 for p in closed), f"{name}: {block}: the outline holds every cut edge")
        check(all(p.dxf.layer == "1" for p in closed) or name == "main-generic.dxf",
              f"{name}: {block}: the outline is on layer 1")


def check_mold(folder, name):
    doc = read(folder, name)
    check(panel_blocks(doc) == ["Panel1", "Panel2"], f"{name}: one block per mold block")
    check(inserts(doc) == ["Panel1", "Panel2"], f"{name}: inserts {inserts(doc)}")
    for block in ("Panel1", "Panel2"):
        lines = polylines(doc.blocks.get(block))
        outlines = [p for p in lines if p.is_closed]
        check(len(outlines) == 2 and all(p.is_3d_polyline for p in outlines),
              f"{name}: {block}: two closed 3D outlines")
        check(all(len(p.vertices) == 5 for p in outlines), f"{name}: {block}: 3 + 3 - 1 outline vertices")
        check(all(any(abs(v.dxf.location.z) > 0.5 for v in p.vertices) for p in outlines),
              f"{name}: {block}: the outlines keep their depth")
        open_3d = [p for p in lines if not p.is_closed]
        check(len(open_3d) == 4 and all(p.is_3d_polyline for p in open_3d), f"{name}: {block}: 3D seams and fibres")
        fibres = [p for p in open_3d if p.dxf.layer == "1002"]
        check(len(fibres) == 2 and all(len(p.vertices) == 3 for p in fibres), f"{name}: {block}: thinned fibres")
        texts = [e for e in doc.blocks.get(block) if e.dxftype() == "TEXT"]
        check(len(texts) == 2 and all(t.dxf.layer == "19" for t in texts), f"{name}: {block}: texts on layer 19")


def main():
    if sys.argv[1] == "--files":
        for path in sys.argv[2:]:
            read(os.path.dirname(path), os.path.basename(path))
        print(f"{results['passed']} passed, {results['failed']} failed")
        return 1 if results["failed"] else 0
    folder = sys.argv[1]
    check_layered(folder, "layered-empty.dxf", 0)
    check_layered(folder, "main-layered.dxf", 2)
    check_layered(folder, "main-essecci.dxf", 2)
    for name in ("main-block.dxf", "main-generic.dxf", "main-gemini.dxf", "main-corvin.dxf"):
        check_block_dialect(folder, name)
    check_mold(folder, "mold-3d.dxf")
    print(f"{results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
