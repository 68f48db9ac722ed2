// The library step of reading and writing the settings: which file of the per-user
// data folder feeds which library, in which order and as whose entries, and what is
// written back. Only the "_user" files are written, with the three single-file
// libraries (fibre machines, head configurations, saved curves) the exception.
#include "settings/GlobalSettings.h"

#include "platform/Folders.h"
#include "settings/LibraryEntries.h"

namespace {

constexpr bool kFactory = false;
constexpr bool kUser = true;

// The machine a new user starts with when no UD-tape machine has been saved.
const char* const kDefaultUDTapeMachine = "MTorres 4-8-4";

CString DataFile(const CString& folder, const char* name) { return platform::JoinPath(folder, name); }

} // namespace

// A missing file leaves its library as it was; nothing is cleared first, so a
// second reading adds every entry again (the id-keyed libraries keep both copies
// under raised ids, the name-keyed ones replace by name).
void GlobalSettings::ReadLibraries()
{
    const CString folder = platform::UserDataFolder();

    m_fiberMachineLib.AppendFromTextFile(DataFile(folder, "fibermachines.txt"), kFactory);
    m_fiberMaterialLib.AppendFromTextFile(DataFile(folder, "fiberlib.txt"), kFactory);
    m_fiberMaterialLib.AppendFromTextFile(DataFile(folder, "fiberlib_user.txt"), kUser);
    m_fiberHeadConfigLib.AppendFromTextFile(DataFile(folder, "fiberconfig.txt"), kFactory);
    m_viewLocationLib.AppendFromTextFile(DataFile(folder, "3dViewLib.txt"), kUser);
    m_savedCurveLib.AppendFromTextFile(m_curveLibFileName, kFactory);

    m_isoMatLib.AppendFromTextFile(DataFile(folder, "isomatlib.txt"), kFactory);
    m_isoMatLib.AppendFromTextFile(DataFile(folder, "isomatlib_user.txt"), kUser);
    m_orthoMatLib.AppendFromTextFile(DataFile(folder, "orthomatlib.txt"), kFactory);
    m_orthoMatLib.AppendFromTextFile(DataFile(folder, "orthomatlib_user.txt"), kUser);
    m_scrimMatLib.AppendFromTextFile(DataFile(folder, "scrimmatlib.txt"), kFactory);
    m_scrimMatLib.AppendFromTextFile(DataFile(folder, "scrimmatlib_user.txt"), kUser);
    m_filmMatLib.AppendFromTextFile(DataFile(folder, "filmmatlib.txt"), kFactory);
    m_filmMatLib.AppendFromTextFile(DataFile(folder, "filmmatlib_user.txt"), kUser);
    m_glueMatLib.AppendFromTextFile(DataFile(folder, "gluematlib.txt"), kFactory);
    m_glueMatLib.AppendFromTextFile(DataFile(folder, "gluematlib_user.txt"), kUser);

    GetUserMeasurementLib().Load(m_measureLibFilename);

    m_beamMaterialLib.AppendFromTextFile(DataFile(folder, "beamlib.txt"), kFactory);
    m_beamMaterialLib.AppendFromTextFile(DataFile(folder, "beamlib_user.txt"), kUser);
    m_compositeBaseMaterialLib.AppendFromTextFile(DataFile(folder, "compbaselib_user.txt"), kUser);
    m_compositeMaterialLib.AppendFromTextFile(DataFile(folder, "complib_user.txt"), kUser);
    m_densityMeasures.AppendFromTextFile(DataFile(folder, "fibdens_user.txt"), kUser);
    m_panelSectionLib.AppendFromTextFile(DataFile(folder, "mastpanel_user.txt"), kUser);
    m_fiberScrimLibrary.AppendFromTextFile(DataFile(folder, "fiberscrim.txt"), kFactory);
    m_fiberScrimLibrary.AppendFromTextFile(DataFile(folder, "fiberscrim_user.txt"), kUser);

    m_designCatalogueFolderData.Load(DataFile(folder, "design_folders.txt"));

    m_udTapeMachinesLib.AppendFromTextFile(DataFile(folder, "udtape_machines_user.txt"), kUser);
    if (m_udTapeMachinesLib.empty())
        m_udTapeMachinesLib.Add(new CUDTapeMachine(kDefaultUDTapeMachine));
    m_tapeMaterialLib.AppendFromTextFile(DataFile(folder, "udtape_material_user.txt"), kUser);

    // The factory file has always carried its extension twice; "material_3d.txt" is
    // not one of the libraries.
    m_material3DLib.AppendFromTextFile(DataFile(folder, "material_3d.txt.txt"), kFactory);
    m_material3DLib.AppendFromTextFile(DataFile(folder, "material_3d_user.txt"), kUser);

    GetSceneLighting()->Load(DataFile(folder, "lighting3D.txt"));
}

// An empty library leaves its file as it was (the cloth material files excepted,
// which are always rewritten). The saved curves are written only on request.
void GlobalSettings::WriteLibraries()
{
    const CString folder = platform::UserDataFolder();
    platform::CreateFolder(folder);

    m_fiberMachineLib.WriteToTextFile(DataFile(folder, "fibermachines.txt"), kFactory);
    m_fiberMaterialLib.WriteToTextFile(DataFile(folder, "fiberlib_user.txt"), kUser);
    m_fiberHeadConfigLib.WriteToTextFile(DataFile(folder, "fiberconfig.txt"), kFactory);
    m_viewLocationLib.WriteToTextFile(DataFile(folder, "3dViewLib.txt"), kUser);

    m_isoMatLib.WriteToTextFile(DataFile(folder, "isomatlib_user.txt"), kUser);
    m_orthoMatLib.WriteToTextFile(DataFile(folder, "orthomatlib_user.txt"), kUser);
    m_scrimMatLib.WriteToTextFile(DataFile(folder, "scrimmatlib_user.txt"), kUser);
    m_filmMatLib.WriteToTextFile(DataFile(folder, "filmmatlib_user.txt"), kUser);
    m_glueMatLib.WriteToTextFile(DataFile(folder, "gluematlib_user.txt"), kUser);

    GetUserMeasurementLib().Store(m_measureLibFilename);

    m_beamMaterialLib.WriteToTextFile(DataFile(folder, "beamlib_user.txt"), kUser);
    m_compositeMaterialLib.WriteToTextFile(DataFile(folder, "complib_user.txt"), kUser);
    m_compositeBaseMaterialLib.WriteToTextFile(DataFile(folder, "compbaselib_user.txt"), kUser);
    m_densityMeasures.WriteToTextFile(DataFile(folder, "fibdens_user.txt"), kUser);
    m_panelSectionLib.WriteToTextFile(DataFile(folder, "mastpanel_user.txt"), kUser);
    m_fiberScrimLibrary.WriteToTextFile(DataFile(folder, "fiberscrim_user.txt"), kUser);

    m_designCatalogueFolderData.Store(DataFile(folder, "design_folders.txt"));

    m_udTapeMachinesLib.WriteToTextFile(DataFile(folder, "udtape_machines_user.txt"), kUser);
    m_tapeMaterialLib.WriteToTextFile(DataFile(folder, "udtape_material_user.txt"), kUser);
    m_material3DLib.WriteToTextFile(DataFile(folder, "material_3d_user.txt"), kUser);

    GetSceneLighting()->Store(DataFile(folder, "lighting3D.txt"));
}
