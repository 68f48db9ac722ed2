// Thread-local switch to the "C" locale around number formatting.
#include "platform/NumericLocale.h"

#include <clocale>
#include <locale.h>

namespace platform {
namespace {
locale_t cLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}
} // namespace

CLocaleScope::CLocaleScope() : m_previous(static_cast<void*>(uselocale(cLocale()))) {}

CLocaleScope::~CLocaleScope() { uselocale(static_cast<locale_t>(m_previous)); }

} // namespace platform
