# Writes dxf-mold.dxf, the DXF mold drawing of the demo: a flat sail of three panels
# stacked on a 4 m foot (in metres, DXF X along the foot and Y up the sail), a fibre
# layer of five paths from the foot toward the head with the yarn head that lays them,
# and a header line. Run with the system's python3 and python3-ezdxf.
import sys
import ezdxf

doc = ezdxf.new("R12")
msp = doc.modelspace()


def piece(layer, pts):
    msp.add_polyline3d([(x, y, 0) for x, y in pts], dxfattribs={"layer": layer})


# Luff at x = 0; the leech runs in from 4 m at the foot to 0.5 m at the head, 6 m up.
heights = [0.0, 2.0, 4.0, 6.0]
leech = [4.0, 3.0, 1.8, 0.5]
for k in range(3):
    z0, z1 = heights[k], heights[k + 1]
    x0, x1 = leech[k], leech[k + 1]
    piece("2dbase", [(0, z1), (0, (z0 + z1) / 2), (0, z0)])
    piece("2dbase", [(0, z0), (x0 / 2, z0), (x0, z0)])
    piece("2dbase", [(x0, z0), (x1, z1)])
    piece("2dbase", [(x1, z1), (x1 / 2, z1), (0, z1)])
for i in range(5):
    x = 0.4 + 0.55 * i
    piece("Fibres", [(x, 0.1), (x * 0.6, 3.0), (x * 0.15 + 0.1, 5.8)])
msp.add_text("Demo mold: three flat panels", dxfattribs={"layer": "Header"})
msp.add_text("Fibres:3 10 10:Carbon:Carbon:Carbon:<LEFT>", dxfattribs={"layer": "YarnHeads"})
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "dxf-mold.dxf")
