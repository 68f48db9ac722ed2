// The sail's share of the section editor: every design section's aft mid handle
// length set in proportion to its spans.
#include "sail/CBasicSail.h"

#include "sail/CSailSection.h"

void CBasicSail::SetDefaultMidMagAft()
{
    for (CSailSection* section : GetSections())
        section->SetDefaultMidMagAft();
}
