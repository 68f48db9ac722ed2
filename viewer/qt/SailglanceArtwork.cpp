// Icons and pictures drawn with simple strokes in the viewer's colours.
#include "viewer/qt/SailglanceArtwork.h"

#include "viewer/core/SailglanceCommands.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace sailglance;

namespace {

// QColor is a plain value that needs no application object, so these can be constants built before
// main; a QPixmap could not.
const QColor kSea(40, 90, 160);
const QColor kSail(245, 245, 235);
const QColor kInk(30, 30, 30);

// A mainsail's triangle in a square of the size, luff on the left.
QPainterPath SailPath(double s)
{
    // The corners are fractions of the size: for 64 they are (16, 6.4), (16, 54.4) and (54.4,
    // 54.4). DrawGlyph repeats these fractions to place details on the sail.
    QPainterPath path;
    path.moveTo(0.25 * s, 0.1 * s);
    path.lineTo(0.25 * s, 0.85 * s);
    path.lineTo(0.85 * s, 0.85 * s);
    path.closeSubpath();
    return path;
}

// Draws one toolbar picture in a square of side s. Many offsets are fixed pixels, so the glyphs do
// not scale freely with s. It expects a fresh painter: cases that set no brush rely on the default
// of none. An unknown id draws nothing.
void DrawGlyph(QPainter& p, unsigned id, double s)
{
    p.setPen(QPen(kInk, 1.2));
    switch (id) {
    case ID_FILE_OPEN:
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(QRectF(1.5, 5.5, s - 4, s - 8));
        p.drawLine(QPointF(1.5, 5.5), QPointF(5, 3));
        break;
    case ID_APP_ABOUT:
        p.setBrush(kSea);
        p.drawEllipse(QRectF(1.5, 1.5, s - 3, s - 3));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(s / 2, 7), QPointF(s / 2, s - 4));
        p.drawPoint(QPointF(s / 2, 4.5));
        break;
    case ID_CONTEXT_HELP:
        p.drawLine(QPointF(2, 2), QPointF(2, 12));
        p.drawLine(QPointF(2, 2), QPointF(9, 9));
        p.drawText(QRectF(8, 4, 9, 13), Qt::AlignCenter, "?");
        break;
    case ID_MOUSE_ROTATE_CMD:
        p.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock. This one
        // runs from 30 to 330 degrees and leaves a 60 degree gap on the right, where the tick is
        // drawn.
        p.drawArc(QRectF(2, 2, s - 4, s - 4), 30 * 16, 300 * 16);
        p.drawLine(QPointF(s - 3, 5), QPointF(s - 3, 1));
        break;
    case ID_MOUSE_ZOOM_CMD:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 9, 9));
        p.setPen(QPen(kInk, 2.5));
        p.drawLine(QPointF(10, 10), QPointF(s - 2, s - 2));
        break;
    case ID_MOUSE_PAN_CMD:
        p.drawLine(QPointF(s / 2, 1.5), QPointF(s / 2, s - 1.5));
        p.drawLine(QPointF(1.5, s / 2), QPointF(s - 1.5, s / 2));
        p.drawLine(QPointF(s / 2, 1.5), QPointF(s / 2 - 2.5, 4));
        p.drawLine(QPointF(s / 2, 1.5), QPointF(s / 2 + 2.5, 4));
        break;
    case ID_VIEW_RESET_CMD:
        p.setBrush(kSail);
        // The triangle's base and the top of the rectangle share y = 8, so the two join as roof
        // and wall.
        p.drawPolygon(QPolygonF({QPointF(s / 2, 2), QPointF(s - 2, 8), QPointF(2, 8)}));
        p.drawRect(QRectF(4, 8, s - 8, s - 10));
        break;
    case ID_VIEW_SURFACE:
        p.setBrush(kSail);
        p.drawPath(SailPath(s));
        break;
    case ID_VIEW_PANELS:
        p.setBrush(kSail);
        p.drawPath(SailPath(s));
        // Cuts the sail's height of 0.75 and its width of 0.6 into quarters, 0.1875 and 0.15, so
        // each line ends exactly on the sloping edge: k = 2 ends at (0.55, 0.475), that edge's
        // midpoint.
        for (int k = 1; k < 4; ++k)
            p.drawLine(QPointF(0.25 * s, (0.1 + 0.1875 * k) * s), QPointF((0.25 + 0.15 * k) * s, (0.1 + 0.1875 * k) * s));
        break;
    case ID_VIEW_SEAMS:
        p.setBrush(Qt::NoBrush);
        // Each line climbs two pixels to the right, and they lie four apart: the first goes from y
        // = 3 to 1, the last from 15 to 13.
        for (int k = 0; k < 4; ++k)
            p.drawLine(QPointF(2, 3 + 4 * k), QPointF(s - 2, 1 + 4 * k));
        break;
    case ID_VIEW_DETAILS:
        p.setBrush(kSail);
        p.drawPath(SailPath(s));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(0.4 * s, 0.6 * s), 1, 1);
        p.drawEllipse(QPointF(0.6 * s, 0.6 * s), 1, 1);
        break;
    case ID_VIEW_PATCHES:
        p.setBrush(kSail);
        p.drawPath(SailPath(s));
        p.setBrush(QColor(200, 80, 60));
        // Sits in the right-angled corner: 0.25 to 0.45 across and 0.65 to 0.85 down, flush with
        // both straight edges.
        p.drawRect(QRectF(0.25 * s, 0.65 * s, 0.2 * s, 0.2 * s));
        break;
    case ID_VIEW_FIBERS: {
        p.setBrush(Qt::NoBrush);
        // Three curves fan out from the same lower left point. Moving the control point right by 4
        // and the end down by 3 on each pass spreads them.
        for (int k = 0; k < 3; ++k) {
            QPainterPath path;
            path.moveTo(2, s - 2);
            path.quadTo(QPointF(3 + 4 * k, 4), QPointF(s - 2, 2 + 3 * k));
            p.drawPath(path);
        }
        break;
    }
    case ID_VIEW_RIG:
        p.setPen(QPen(kInk, 2));
        p.drawLine(QPointF(s / 2, 1), QPointF(s / 2, s - 1));
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(s / 2, 1), QPointF(2, s - 1));
        p.drawLine(QPointF(s / 2, 1), QPointF(s - 2, s - 1));
        break;
    // The braces give hull a scope of its own; without them the jump to default would cross its
    // initialisation, which C++ rejects.
    case ID_VIEW_HULL: {
        p.setBrush(QColor(200, 200, 210));
        QPainterPath hull;
        hull.moveTo(1, 8);
        hull.lineTo(s - 1, 8);
        // Two curves meet at the bottom centre, and the second ends at the starting point, which
        // closes the outline under the straight deck line.
        hull.quadTo(QPointF(s - 4, s - 2), QPointF(s / 2, s - 3));
        hull.quadTo(QPointF(3, s - 3), QPointF(1, 8));
        p.drawPath(hull);
        break;
    }
    default:
        break;
    }
}

} // namespace

namespace sailglanceart {

QIcon ProgramIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(kSea);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2));
    p.setBrush(kSail);
    p.drawPath(SailPath(64));
    return QIcon(pixmap);
}

QIcon ToolbarIcon(unsigned id)
{
    const auto& bar = Toolbar();
    // An id that is not on the toolbar gets a null icon, not a blank picture, so a caller can tell
    // with isNull().
    if (std::find(bar.begin(), bar.end(), id) == bar.end())
        return {};
    QPixmap pixmap(kToolbarButtonSize, kToolbarButtonSize);
    // A new pixmap's contents are undefined, so it is cleared before the painter opens on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlyph(p, id, kToolbarButtonSize);
    return QIcon(pixmap);
}

// The size is rounded up from 163 x 1.5 = 244.5 and 223 x 1.5 = 334.5. The painting goes from back
// to front: sky, sea, sail.
QPixmap AboutPicture()
{
    // 163 x 223 dialog units at the usual 1.5 pixels a unit.
    QPixmap pixmap(245, 335);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The last stop lies at 0.7 x 335 = 234.5, and below it the gradient keeps that colour down to
    // the sea at 260. The sky fill covers the whole pixmap, so no clearing is needed first.
    QLinearGradient sky(0, 0, 0, 335);
    sky.setColorAt(0, QColor(150, 190, 230));
    sky.setColorAt(0.7, QColor(220, 235, 250));
    p.fillRect(pixmap.rect(), sky);
    p.fillRect(QRect(0, 260, 245, 75), kSea);
    p.setPen(QPen(kInk, 2));
    p.setBrush(kSail);
    // Moves only what follows, so the background stays in pixmap coordinates. The sail's foot
    // lands at 20 + 0.85 x 230 = 215.5, above the sea's edge at 260.
    p.translate(20, 20);
    p.drawPath(SailPath(230));
    return pixmap;
}

} // namespace sailglanceart
