// Panel result rows and their display names.
#include "rig/beam/MastPanelResults.h"

// Builds a panel's result row and turns its type, side and index into a display name; stress and
// axial force start at zero and are filled in by whoever owns the row.
MastPanelResults::MastPanelResults(int mast, int panel, const BeamMaterial& m, Type t, Side s)
    : mastIndex(mast), panelIndex(panel), type(t), side(s), material(m)
{
}

CString MastPanelResults::GetPanelName() const
{
    CString text;
    switch (type) {
    case Error:
        return "Error";
    case Panel:
        text.Format("Panel %d", panelIndex);
        return text;
    case Crane:
        return "Crane";
    case Spreader:
        text.Format(side == Starboard ? "Sp %d starb" : "Sp %d port", panelIndex);
        return text;
    case Jumper:
        text.Format("Ju %d", panelIndex);
        return text;
    case Diamond:
        text.Format(side == Starboard ? "Di %d starb" : "Di %d port", panelIndex);
        return text;
    case Gaff:
        return "Gaff";
    case Jackyard:
        return "Jackyard";
    case TopsailYard:
        return "Topsail Yard";
    }
    // Every named type returns above, so only a value outside the enum gets here and gives an
    // empty name.
    return CString();
}
