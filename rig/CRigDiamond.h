// A diamond set or a jumper of a mast: a spreader set whose wires run from its tips
// up and down to the mast (a jumper leaves the mast's forward face).
#pragma once

#include "platform/CString.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"

class CRigDiamond : public CRigSpreader {
    DECLARE_SERIAL(CRigDiamond)

public:
    CRigDiamond() = default;
    // The old archive form: top, bottom and strut heights, length, offset.
    CRigDiamond(int topHeight, int bottomHeight, int height, int length, int offset);
    CRigDiamond(const CRigDiamond& other) = default;
    ~CRigDiamond() override = default;

    // Its own record (schema 6), then the whole spreader record, then its fields.
    void Serialize(CArchive& ar) override;

    // Heights in x, fore-and-aft offsets in y.
    Point2i GetTopHeight() const { return m_topHeight; }
    void SetTopHeight(Point2i v) { m_topHeight = v; }
    void SetTopHeightX(int v) { m_topHeight.x = v; }
    void SetTopHeightY(int v) { m_topHeight.y = v; }
    Point2i GetBottomHeight() const { return m_bottomHeight; }
    void SetBottomHeight(Point2i v) { m_bottomHeight = v; }
    void SetBottomHeightX(int v) { m_bottomHeight.x = v; }
    void SetBottomHeightY(int v) { m_bottomHeight.y = v; }
    Point2i GetTopAttachHeightInferior() const { return m_topAttachHeightInferior; }
    void SetTopAttachHeightInferior(Point2i v) { m_topAttachHeightInferior = v; }
    void SetTopAttachHeightInferiorX(int v) { m_topAttachHeightInferior.x = v; }
    void SetTopAttachHeightInferiorY(int v) { m_topAttachHeightInferior.y = v; }
    Point2i GetBottomAttachHeightInferior() const { return m_bottomAttachHeightInferior; }
    void SetBottomAttachHeightInferior(Point2i v) { m_bottomAttachHeightInferior = v; }
    void SetBottomAttachHeightInferiorX(int v) { m_bottomAttachHeightInferior.x = v; }
    void SetBottomAttachHeightInferiorY(int v) { m_bottomAttachHeightInferior.y = v; }
    bool GetIsJumper() const { return m_isJumper; }
    void SetIsJumper(bool v) { m_isJumper = v; }
    bool GetHasDeckAttach() const { return m_hasDeckAttach; }
    void SetHasDeckAttach(bool v) { m_hasDeckAttach = v; }
    int GetDeckFwdDist() const { return m_deckFwdDist; }
    void SetDeckFwdDist(int v) { m_deckFwdDist = v; }
    int GetDeckOffset() const { return m_deckOffset; }
    void SetDeckOffset(int v) { m_deckOffset = v; }
    int GetDeckHeight() const { return m_deckHeight; }
    void SetDeckHeight(int v) { m_deckHeight = v; }
    bool GetJumperTriStay() const { return m_jumperTriStay; }
    void SetJumperTriStay(bool v) { m_jumperTriStay = v; }

    void UpdateOffsetsToMastCentreReference();
    // Appends one line, numbered index + 1, per attachment offset off the mast tube or
    // vertical offset below 0; true when it appended any.
    bool DoRigDiamondCableErrorCheck(CString& text, int index) const;

    // The mast end of a diamond or jumper wire at a height: a jumper's on the mast's
    // forward face, a diamond's on the mast's starboard side moved aft by the offset.
    // section receives the mast's (fore-and-aft, athwartships) section there. Without
    // an owner (0, 0, 0), section untouched.
    Point3i GetCableEndPoint(int height, int offset, Point2d& section);

    // The strut drawn as a spreader set; the second colour and the int are not used.
    void DrawGL(CRigData* rig, colourRef& colour, colourRef& second, int unused);
    void DrawGL(CMastData* mast, colourRef& colour, colourRef& second, int unused);
    // The wires of this strut, n its number from 1: lower and upper diamond (or jumper)
    // wires, a jumper's deck wires, and the second wires of the inferior attachments
    // (part index n + 100 upper, n + 200 lower).
    RigCables rigCables(int n);

    using CRigSpreader::DrawGL;
    using CRigSpreader::DrawMesh;

private:
    Point2i m_topHeight;
    Point2i m_bottomHeight;
    Point2i m_topAttachHeightInferior;
    Point2i m_bottomAttachHeightInferior;
    bool m_hasDeckAttach = false;
    int m_deckFwdDist = 0;
    int m_deckOffset = 0;
    int m_deckHeight = 0;
    bool m_jumperTriStay = false;
};
