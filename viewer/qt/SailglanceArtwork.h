// The viewer's own artwork, painted rather than stored: the program icon, the 17 x 17
// toolbar icons and the About box's picture.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace sailglanceart {

QIcon ProgramIcon();
// The button of a toolbar command; an empty icon for another command.
QIcon ToolbarIcon(unsigned id);
// 163 x 223 dialog units' worth at the About box's scale.
QPixmap AboutPicture();

} // namespace sailglanceart
