// The radial gores of one gore ply of a reinforcement patch: the strips of cloth
// that fan out from a sail corner. Here the ply's link to its sail and patch and
// the marks that its developed gores and their widths must be made again; the gore
// inputs, their development and output come with the gores themselves.
#pragma once

#include "geometry/Point2d.h"
#include "patches/CPatchLayer.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CSailPatch;

class CRadialPatchGores : public CObject {
public:
    CRadialPatchGores(CBasicSail* sail, CSailPatch* parent) : m_sail(sail), m_parent(parent) {}
    CRadialPatchGores(const CRadialPatchGores&) = delete;
    CRadialPatchGores& operator=(const CRadialPatchGores&) = delete;

    void SetParentData(CBasicSail* sail, CSailPatch* parent)
    {
        m_sail = sail;
        m_parent = parent;
    }
    CBasicSail* GetSail() const { return m_sail; }
    CSailPatch* GetParent() const { return m_parent; }
    // The developed gores are made again on their next use.
    void SetGoresDirty() { m_goresDirty = true; }
    bool IsGoresDirty() const { return m_goresDirty; }
    // The common gore width is solved again on its next use.
    void SetWidthsDirty() { m_widthsDirty = true; }
    bool IsWidthsDirty() const { return m_widthsDirty; }
    // What developing the gores and solving their widths leave.
    void ClearDirty()
    {
        m_goresDirty = false;
        m_widthsDirty = false;
    }

    // ---- The developed gores and the detail lines drawn on them. A developed gore's
    // ---- outline comes in up to six pieces, each its own array with its count (null
    // ---- and 0 when absent); gore development fills them.
    struct DevelopedGore {
        DevelopedGore() = default;
        DevelopedGore(const DevelopedGore&) = delete;
        DevelopedGore& operator=(const DevelopedGore&) = delete;
        ~DevelopedGore()
        {
            for (Point2d* piece : {edge1Piece, edge2Piece, outerPiece, side1, side2, basePiece})
                delete[] piece;
        }
        Point2d* edge1Piece = nullptr;
        int numEdge1Piece = 0;
        Point2d* edge2Piece = nullptr;
        int numEdge2Piece = 0;
        Point2d* outerPiece = nullptr;
        int numOuterPiece = 0;
        Point2d* side1 = nullptr;
        int numSide1 = 0;
        Point2d* side2 = nullptr;
        int numSide2 = 0;
        Point2d* basePiece = nullptr;
        int numBasePiece = 0;
        double overlap = 0.0;
        CPatchLayer::patch_material material{1};
        // Lies wholly in a trimmed-off region and is not written.
        bool trimmed = false;
        std::vector<std::vector<Point2d>> detailLines;
    };
    ~CRadialPatchGores() override;
    const std::vector<DevelopedGore*>& GetDevelopedGores() const { return m_developedGores; }
    // Every developed gore forgets its detail lines.
    void ClearDetailLines();

private:
    CBasicSail* m_sail = nullptr;
    CSailPatch* m_parent = nullptr;
    bool m_goresDirty = true;
    bool m_widthsDirty = true;
    // Owned.
    std::vector<DevelopedGore*> m_developedGores;
};
