// One surface part of an outside CFD run read from an EnSight Gold C-binary geometry
// file, with a pressure per element from its variable file. The part finds the sail's
// three corners on its boundary, is turned into the design's position (heel and
// sheeting undone, luff angle and tack matched) and gives one application point and one
// force vector per loaded element for a load transfer. Lengths are the file's, angles
// radians.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/LargeBlocks.h"
#include "platform/Object.h"

#include <array>
#include <iosfwd>
#include <vector>

class MyMatrix;

class EnsightPart : public CObject {
    DECLARE_SERIAL(EnsightPart)

public:
    // Plain data, so that a list of millions is sized without being cleared:
    // Triangle{} is all zero, a Triangle declared bare is unset.
    struct Triangle {
        std::array<int, 3> node;
        double pressure;
    };
    struct Quad {
        std::array<int, 4> node{};
        double pressure = 0.0;
    };
    struct Polygon {
        std::vector<int> node;
        double pressure = 0.0;
    };
    // A part may hold millions of elements: their lists take blocks of their own.
    using TriangleList = std::vector<Triangle, platform::FillLaterAllocator<Triangle>>;
    using QuadList = std::vector<Quad, platform::LargeBlockAllocator<Quad>>;
    // A node and the number of elements it belongs to.
    struct NodeElemCount {
        int node = 0;
        int count = 0;
        Point3d pos;
    };

    EnsightPart() = default;
    EnsightPart(const EnsightPart&) = delete;
    EnsightPart& operator=(const EnsightPart&) = delete;
    ~EnsightPart() override = default;

    // Reads one part from the record after "part": its number, its name and its element
    // blocks up to the first keyword it does not know, which is left unread. False when
    // the part is damaged: a count the bytes left cannot hold, a file cut short, or an
    // element naming a node the part does not have; the part must then not be used.
    bool ReadPart(std::istream& in, bool nodeIdsPresent, bool elementIdsPresent);
    // Reads this part's element pressures from the blocks after its "part" record.
    void ReadPressure(std::istream& in);

    const CString& GetPartName() const { return m_name; }
    int GetPartNumber() const { return m_partNumber; }
    const std::vector<Point3d>& GetNodes() const { return m_nodes; }
    const TriangleList& GetTriangles() const { return m_triangles; }
    const QuadList& GetQuads() const { return m_quads; }
    const std::vector<Polygon>& GetPolygons() const { return m_polygons; }
    int GetTack() const { return m_tack; }
    int GetClew() const { return m_clew; }
    int GetHeadLuff() const { return m_head; }

    // The largest of 0 and every element pressure; the smallest element pressure (the
    // largest finite double when there are no elements).
    double GetMaxPressure() const;
    double GetMinPressure() const;

    // Finds the corners and brings the part into the design's position: tack onto
    // tackTarget, luff towards headTarget. Without all three corners, or with the tack
    // and head on one node (no luff to turn by), the nodes stay as they are. The two
    // angles do not enter the result.
    void AlignNodes(const Point3d& tackTarget, const Point3d& headTarget, double heel, double sheet);
    // Appends a point and a force (-pressure x area x normal) for every element whose
    // normal points to positive y.
    void GenerateCellCPAndForces();
    std::vector<Point3d> GetCellCP() const { return m_cellPoints; }
    std::vector<Point3d> GetForceVectors() const { return m_forces; }

    // Every node p becomes M p (3 x 3) or the first three rows of M (p, 1) (4 x 4); any
    // other size changes nothing.
    void Transform(const MyMatrix& m);
    void Translate(const Point3d& t);

    // Nodes, triangles and all three corners.
    bool GetValid() const;

    void DrawGL() const;
    void DrawForceVectorsGL() const;

    // Schema 1. Loading appends; an element or corner naming a node the part does not
    // hold raises the archive exception and leaves the part as it was.
    void Serialize(CArchive& ar) override;

private:
    bool ReadNodes(std::istream& in);
    bool ReadElemsTri(std::istream& in);
    bool ReadElemsQuad(std::istream& in);
    bool ReadElemsTet4(std::istream& in);
    bool ReadElemsPyramid5(std::istream& in);
    bool ReadElemsPenta6(std::istream& in);
    bool ReadElemsHexa8(std::istream& in);
    bool ReadElemsNSided(std::istream& in);
    bool ReadElemsNFaced(std::istream& in);
    // A block of elements of `nodes` node numbers each whose quad takes the given four.
    bool ReadElemsAsQuads(std::istream& in, int nodes, std::array<int, 4> taken);
    bool ElementNodesInRange() const;

    // The smallest and largest node index a block read by ReadPart named, taken as the
    // block is read, so that the range check needs no second pass over its list.
    struct NodeSpan {
        bool read = false;
        int lo = 0;
        int hi = -1;
        void Take(int i)
        {
            lo = i < lo ? i : lo;
            hi = i > hi ? i : hi;
        }
    };

    std::vector<NodeElemCount> GetNodeElemCount() const;
    void FindCorners();
    void FindTackCorner(const std::vector<NodeElemCount>& chain, double angle);
    void FindClewCorner(const std::vector<NodeElemCount>& chain, double angle);
    void FindHeadLuffCorner(const std::vector<NodeElemCount>& chain, double angle);
    void AlignLuffAngle(const Point3d& tackTarget, const Point3d& headTarget);
    void UndoHeelRotation();
    void UndoSheetRotation();

    std::vector<Point3d> m_nodes;
    TriangleList m_triangles;
    QuadList m_quads;
    std::vector<Polygon> m_polygons;
    std::vector<Point3d> m_cellPoints;
    std::vector<Point3d> m_forces;
    CString m_name;
    int m_partNumber = 0;
    int m_tack = -1;
    int m_clew = -1;
    int m_head = -1;
    bool m_nodeIdsPresent = false;
    bool m_elementIdsPresent = false;
    // Read state of the current ReadPart only.
    NodeSpan m_triangleSpan;
    NodeSpan m_quadSpan;
};
