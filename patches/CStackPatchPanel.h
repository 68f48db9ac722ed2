// One stack panel of a patch ply cut from strips of cloth: the pieces of the ply's flat
// outline that lie in its strip between two stack seams, the seams that bound it and
// the overlap by which it reaches under the next panel.
#pragma once

#include "geometry/Point2d.h"

#include <string>
#include <vector>

// A stack seam across a ply's flat outline: where it leaves the outline on the side
// away from where the seam was started, then where it enters.
struct PatchSeamLine {
    Point2d farPoint;
    Point2d nearPoint;
};

class panelWriter;
struct PrintEntityOutputData;

class CStackPatchPanel {
public:
    // What the seams line up with.
    enum Alignment : int { AlignEdge2 = 0, AlignEdge3 = 1, AlignBisector = 2, AlignBySailEdge = 3 };
    // Seams along the reference or across it.
    enum AlignmentAngle : int { AlongReference = 0, AcrossReference = 1 };

    // One piece of the panel's outline in the order the outline runs: reversed pieces
    // are walked from their last point; outline pieces are the ply's free outline (the
    // spline part of a cutting file).
    struct OutlinePiece {
        const std::vector<Point2d>* points = nullptr;
        bool reversed = false;
        bool outline = false;
    };

    // seamOrder: the start seam follows the edge-2 piece round the outline (else the
    // end seam does).
    CStackPatchPanel(bool seamOrder, Alignment alignment, AlignmentAngle alignmentAngle, Point2d seamDirection);
    // A whole copy, detail lines and directions included: output and mirrored panels
    // are made from copies.
    CStackPatchPanel(const CStackPatchPanel& other);
    CStackPatchPanel& operator=(const CStackPatchPanel&) = delete;

    // The runs are the ply's free outline (e1), its edge along the first sail edge (e2)
    // and along the second (e3), both from the corner; a null or empty run adds nothing.
    // The panel of a ply without seams: the whole outline.
    void BuildSingle(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3);
    // The panel before the first seam, up to five cloth widths back from it.
    void BuildFirst(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3,
                    const PatchSeamLine& seam, double clothWidth);
    void BuildMiddle(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3,
                     const PatchSeamLine& previous, const PatchSeamLine& next);
    // The panel after the last seam, up to five cloth widths on from it.
    void BuildLast(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3,
                   const PatchSeamLine& seam, double clothWidth);
    // The pieces of the runs in the strip between the lines x-y and z-w.
    void BuildBetweenSeams(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3,
                           Point2d x, Point2d y, Point2d z, Point2d w);
    // The first and the last part (each longer than 0.5 mm) of the run inside the strip
    // between the lines x-y and z-w, both lines taken 10 m past their ends; empty when
    // there is none (second also when there is only one).
    static void ClipRunToStrip(std::vector<Point2d>& first, std::vector<Point2d>& second, const Point2d* run,
                               int n, Point2d x, Point2d y, Point2d z, Point2d w);
    // Carries the end seam out by the seam width, the pieces that meet it extended to
    // the new seam. Without a piece to carry at either end the seam stays where it was.
    void AddSeamAllowance(double seamWidth);
    // Extends the end of the piece that lies on a (the end at a of the seam a-b) by
    // the overlap measured across the seam; out receives the new end. False, and the
    // piece unchanged, when no end lies on a or the piece runs along the seam.
    bool ExtendPieceToAllowance(std::vector<Point2d>& piece, Point2d& out, Point2d a, Point2d b);
    // The pieces chained end to end round the panel; pieces that join nothing are left out.
    std::vector<OutlinePiece> GetOutlinePieces() const;
    // The chained pieces' points one after the other (shared ends appear twice).
    std::vector<Point2d> GetOutline() const;
    // Mirror image about the vertical line at x.
    void MirrorX(int x);

    const std::vector<Point2d>& GetStartSeam() const { return m_startSeam; }
    const std::vector<Point2d>& GetEndSeam() const { return m_endSeam; }
    // The end seam where it lies on the outline, before the overlap moved it.
    const std::vector<Point2d>& GetEndSeamLine() const { return m_endSeamLine; }
    const std::vector<Point2d>& GetEdge2Piece() const { return m_edge2Piece; }
    const std::vector<Point2d>& GetEdge3Piece() const { return m_edge3Piece; }
    const std::vector<Point2d>& GetOutlinePiece() const { return m_outlinePiece; }
    const std::vector<Point2d>& GetSecondOutlinePiece() const { return m_secondOutlinePiece; }
    const std::vector<Point2d>& GetBasePiece() const { return m_basePiece; }
    double GetSeamAllowance() const { return m_seamAllowance; }
    bool GetSeamOrder() const { return m_seamOrder; }
    Alignment GetAlignment() const { return m_alignment; }
    AlignmentAngle GetAlignmentAngle() const { return m_alignmentAngle; }
    Point2d GetSeamDirection() const { return m_seamDirection; }
    bool GetUsesStoredDirection() const { return m_usesStoredDirection; }
    // A single wrap-around panel is lined up with the seam direction it was built with.
    void SetStoredDirection(Point2d direction)
    {
        m_usesStoredDirection = true;
        m_storedDirection = direction;
    }
    Point2d GetStoredDirection() const { return m_storedDirection; }
    bool GetMirrored() const { return m_mirrored; }
    double GetAngleToEdge() const { return m_angleToEdge; }
    void SetAngleToEdge(double angle) { m_angleToEdge = angle; }
    const std::vector<std::vector<Point2d>>& GetDetailLines() const { return m_detailLines; }

    // ---- Trimming and output (CStackPatchPanelOutput.cpp).
    // Keeps the part of the line inside the panel as a detail line.
    void AddDetailLine(const std::vector<Point2d>& line);
    // Cuts away what lies beyond the trim line; corner, p2 and p3 close the region
    // when the line rises above the corner. A line that misses the panel changes nothing.
    void Trim(const std::vector<Point2d>& line, Point2d corner, Point2d p2, Point2d p3);
    // One cutting pattern; the panel is moved into its output frame (and mirrored when
    // flipped), so callers write from a copy.
    void Write(panelWriter& writer, Point2d origin, const std::string& label, bool flipped, bool splineOutline,
               int location);
    // Moves and turns the panel into its output frame; answers the turn, offset the move.
    double AlignForOutput(Point2d& offset, bool flipped);
    // (lowest y, highest y) over the cut pieces.
    Point2d GetVerticalExtent() const;
    void GetLabelReferencePoints(Point2d& p1, Point2d& p2, int location) const;
    void GetLabelPosition(Point2d& position, double& angle, int location) const;
    // The panel as one printed piece in its output frame (mirrored first when the output
    // is flipped): outline, measures, corners and edge bows. Moves the panel like Write.
    void GetPrintEntities(PrintEntityOutputData* entity);
    void Flip();
    void Translate(double dx, double dy);
    // Counter-clockwise about the origin.
    void Rotate(double angle);

private:
    // Every piece and detail line, for the operations that move them all.
    template <class F>
    void ForEachLine(F f);
    std::vector<Point2d> m_startSeam;
    std::vector<Point2d> m_endSeam;
    std::vector<Point2d> m_endSeamLine;
    std::vector<Point2d> m_edge2Piece;
    std::vector<Point2d> m_edge3Piece;
    std::vector<Point2d> m_outlinePiece;
    std::vector<Point2d> m_secondOutlinePiece;
    std::vector<Point2d> m_basePiece;
    double m_seamAllowance = 0.0;
    bool m_seamOrder;
    Alignment m_alignment;
    AlignmentAngle m_alignmentAngle;
    Point2d m_seamDirection;
    bool m_usesStoredDirection = false;
    bool m_mirrored = false;
    Point2d m_storedDirection{0.0, 0.0};
    std::vector<std::vector<Point2d>> m_detailLines;
    double m_angleToEdge = 0.0;

    void CopyGeometry(const CStackPatchPanel& other);
    // The candidate pieces in the order the outline would visit them.
    std::vector<OutlinePiece> CollectOutlinePieces() const;
    static std::vector<OutlinePiece> ChainOutlinePieces(const std::vector<OutlinePiece>& pieces);
    // The first piece (not the chain's last) with an end within 1 unit of end; -1 when none.
    static int FindNextPiece(const std::vector<OutlinePiece>& pieces, const std::vector<Point2d>* last,
                             const Point2d& end, bool& reversed);
};
