// What a cutting-file line is, told by the first letter of the word the panel names
// it with ("cut", "plot", "ref", "label" ...): 'c' or 'C' cuts, 'p' or 'P' plots,
// anything else is drawn as another line.
#pragma once

namespace linekind {

enum class Kind { Cut, Plot, Other };

inline Kind Of(const char* kind)
{
    const char c = kind != nullptr ? kind[0] : '\0';
    if (c == 'c' || c == 'C')
        return Kind::Cut;
    if (c == 'p' || c == 'P')
        return Kind::Plot;
    return Kind::Other;
}

} // namespace linekind
