#pragma once
// The program's icon: the skin's car on a graphite tile.

#include <QImage>

class QPainter;

namespace skingen {

// Paints the icon into the square (0, 0, size, size) of the painter.
void PaintAppIcon(QPainter& p, qreal size);
QImage PaintAppIcon(int size);

} // namespace skingen
