// The fibre layout written out: its groups to a 3D geometry writer and, projected on
// the mold, to a cutting-file writer; developed onto the mold's panels; and its report
// of groups, head configurations and material usage.
#include "fibres/CSailFiberLayout.h"

#include "exchange/panelWriter.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/curves/MeshWriter.h"
#include "molds/CSailMold.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const char* const kRule = "==================================\n";
} // namespace

void CSailFiberLayout::DrawMesh(MeshWriter& writer)
{
    for (size_t i = 0; i < bundles.size(); ++i) {
        CSailFiberBundle* b = bundles[i];
        if (!b->Show())
            continue;
        const CString name = "Group_" + b->GetName();
        writer.StartBlock(name, name, Point3d(0.0, 0.0, 0.0), Point3d(0.0, 0.0, 0.0));
        // The index is the position among all bundles, so hidden ones leave gaps: with only the
        // first and third shown, the indices are 0 and 2.
        b->DrawMesh(writer, static_cast<int>(i), system);
        writer.EndBlock(name);
    }
}

void CSailFiberLayout::WriteMoldProjection(panelWriter* writer)
{
    if (!writer)
        return;
    for (size_t i = 0; i < bundles.size(); ++i) {
        // The longest name fits: 11 characters of text, at most 10 digits of a 32-bit index and
        // the terminator make 22.
        char name[32];
        std::snprintf(name, sizeof(name), "Fiber Group%d", static_cast<int>(i));
        // The fibre group is nested inside the pattern, so the two are closed in reverse order
        // below. Both carry the same name, counted from 0.
        writer->StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
        writer->StartFiberGroup(name, static_cast<int>(i));
        bundles[i]->WriteMoldProjection(static_cast<int>(i), writer);
        writer->EndFiberGroup();
        writer->EndPattern();
    }
}

void CSailFiberLayout::DrawFiberGroupsToMold()
{
    // Every bundle gets its number, shown or not, so that the numbers on the panels
    // match the list.
    for (size_t i = 0; i < bundles.size(); ++i) {
        // The number is set before the paths are handed over, so that the bundle already has it
        // while drawing. Position 0 becomes group 1, whereas WriteMoldProjection counts from 0.
        bundles[i]->SetGroupIndex(static_cast<int>(i) + 1);
        bundles[i]->DrawFibersToPanels();
    }
}

void CSailFiberLayout::DevelopPanels()
{
    if (!mold)
        return;
    // The mold develops its panels before the fibre groups are drawn to them; the seams and the
    // final flips follow once the fibres are in place.
    mold->DevelopPanels(system);
    DrawFiberGroupsToMold();
    mold->BuildPanelSeams();
    mold->DoPostFiberFlips();
}

// Builds the text in three parts: one line per bundle, which also collects the head configurations
// in use, then one block per configuration, then the material lengths. With no bundles, the
// headings are still written.
CString CSailFiberLayout::GetGroupData()
{
    GlobalSettings& settings = *GetGlobalSettings();
    LibraryTemplate<CFiberHeadConfig>& heads = settings.GetFiberHeadConfigLib();
    LibraryTemplate<FiberMaterial>& fibres = settings.GetFiberMaterialLib();
    CString text = "\nFiber Groups\n";
    text += kRule;
    std::vector<int> used;
    for (CSailFiberBundle* b : bundles) {
        text += b->GetName();
        text += "\t";
        // A configuration id missing from the library leaves the name blank, but the bundle keeps
        // its line.
        if (const CFiberHeadConfig* head = heads.Find(b->GetHeadConfig()))
            text += head->GetName();
        text += "\n";
        // Each id is kept once, in order of first use: bundles with 5, 2, 5 give the list 5, 2.
        if (std::find(used.begin(), used.end(), b->GetHeadConfig()) == used.end())
            used.push_back(b->GetHeadConfig());
    }

    text += "\nGroup Configurations\n";
    text += kRule;
    for (int id : used) {
        // An id with no library entry was collected above all the same, so its whole block is
        // skipped here.
        const CFiberHeadConfig* head = heads.Find(id);
        if (!head)
            continue;
        text += head->GetName();
        text += "\t";
        const int n = head->GetNumStrings();
        text.AppendFormat("%d \nSpacings:\n\t", n);
        const int* spacings = head->GetSpacings();
        // Spacings lie between neighbouring strings, so there is one fewer than strings: 4 strings
        // print 3 values, and 0 or 1 string prints none. A null array also prints none.
        for (int s = 0; spacings && s + 1 < n; ++s) {
            text.AppendFormat("%.2g", settings.ToUiUnitsSmall(spacings[s]));
            text += settings.GetUiUnitSmallStr();
            text += " ";
        }
        text += "\nMaterials\n";
        // Materials missing from the library are left out of the list.
        for (int material : head->GetMaterials())
            if (const FiberMaterial* m = fibres.Find(material)) {
                text += "\t";
                text += m->GetName();
                text += "\n";
            }
        text += "\n";
    }

    // The usage is rebuilt before it is read, so the lengths reflect the bundles as they are now
    // and not as they were at an earlier call.
    build_material_usage();
    text += "\nMaterial Usage\n";
    text += kRule;
    // The map iterates in ascending material id. An id unknown to the library still prints its
    // length, only without a name.
    for (const auto& [id, length] : materialUsage) {
        if (const FiberMaterial* m = fibres.Find(id))
            text += m->GetName();
        text += ":\t";
        text.AppendFormat("%.3f", settings.ToUiUnits(length));
        text += settings.GetUiUnitStr();
        text += "\n";
    }
    return text;
}
