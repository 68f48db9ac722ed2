// Any bytes as a stored parameter quick editor: its record is the spinnaker quick-design
// class's record alone. Damage, or a record of another class, may only raise
// CArchiveException and leave the editor as it was; a record read whole writes the one
// record the editor always stores.
#include "FuzzSupport.h"
#include "analysis/editors/CParamQuickEditor.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CParamQuickEditor editor;
    const std::vector<BYTE> fresh = testsupport::Store(editor);
    fuzzsupport::ReadStored(editor, data, size);
    MustHold(testsupport::Store(editor) == fresh);
    MustHold(editor.GetSail() == nullptr && editor.GetParameter() == 0);
    return 0;
}
