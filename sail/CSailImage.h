// A picture on a sail: placed by a height on the luff and an offset from it, with its
// size, angle and side, each held absolute and relative, and the picture file it shows.
// A viewer export embeds the picture itself. Its projection onto the surface, its
// drawing and the reading of picture files come with the sail's images.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"
#include "platform/Types.h"

#include <vector>

class CBasicSail;

class CSailImage : public CObject {
    DECLARE_SERIAL(CSailImage)
public:
    CSailImage() = default;
    ~CSailImage() override = default;

    // The framework's form stores nothing: the sail stores its pictures with the
    // three-argument form.
    void Serialize(CArchive& ar) override;
    // Schema 4. With embedImage the picture's PNG bytes follow (a byte 1 or 0, then a
    // count and the bytes); reader and writer must pass the same flag. Without them,
    // a picture file that is not where the record says is looked for beside the
    // archive's file and then in the current folder.
    virtual void Serialize(CArchive& ar, CBasicSail* sail, bool embedImage);
    // The form of sail archives before their schema 38, under the window's class
    // record: the placement, file and mode, without angle or picture.
    virtual void SerializeOld(CArchive& ar);

    void SetSail(CBasicSail* sail) { m_sail = sail; }
    CBasicSail* GetSail() const { return m_sail; }
    bool GetAbsRel() const { return m_absolute; }
    void SetAbsRel(bool absolute) { m_absolute = absolute; m_dirty = true; }
    CString GetCharacter() const { return m_character; }
    void SetCharacter(CString character) { m_character = character; }
    CString GetFile() const { return m_file; }
    CString GetName() const { return m_file; }
    void SetFile(const CString& file) { m_file = file; m_dirty = true; }
    // Radians about the y axis.
    double GetAngle() const { return m_angle; }
    void SetAngle(double a) { m_angle = a; m_dirty = true; }
    bool GetSide() const { return m_side; }
    void SetSide(bool side) { m_side = side; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    // Placement: the relative forms percent, the absolute ones model units.
    void SetPlacementRelative(double luffPos, double luffOffset, double width, double height);
    void SetPlacementAbsolute(int luffPos, int luffOffset, int width, int height);
    double GetLuffPosition(bool absolute) const { return absolute ? m_luffPosAbs : m_luffPosRel; }
    double GetLuffOffset(bool absolute) const { return absolute ? m_luffOffsetAbs : m_luffOffsetRel; }
    double GetWidth(bool absolute) const { return absolute ? m_widthAbs : m_widthRel; }
    double GetHeight(bool absolute) const { return absolute ? m_heightAbs : m_heightRel; }
    // The embedded picture as PNG bytes; empty when the sail holds none.
    std::vector<BYTE>& GetEmbeddedPng() { return m_png; }

protected:
    // Fields 1 to 12 of both forms.
    void StorePlacement(CArchive& ar) const;
    void LoadPlacement(CArchive& ar);
    // The stored file, or where it is found now.
    void FindFile(const CArchive& ar);

private:
    double m_luffPosRel = 0.0;
    int m_luffOffsetAbs = 0;
    CString m_character = "I";
    int m_luffPosAbs = 0;
    double m_luffOffsetRel = 0.0;
    double m_widthRel = 0.0;
    double m_heightRel = 0.0;
    int m_widthAbs = 0;
    int m_heightAbs = 0;
    bool m_side = false;
    CString m_file;
    bool m_absolute = false;
    double m_angle = 0.0;
    std::vector<BYTE> m_png;
    CBasicSail* m_sail = nullptr;
    bool m_dirty = true;
};
