// Declaring stored classes whose archives carry a plain schema, which an older stored
// version must match exactly: the older design program's document classes. Kept
// beside Object.h, which nearly every file reads, for the one library that needs it.
#pragma once

#include "platform/Object.h"

namespace platform {

// As DeclareClasses, without the versionable flag on the schemas.
int DeclarePlainClasses(const DeclaredClass* table, int count);

} // namespace platform
