#pragma once

#include <QFont>

namespace zalk {

// "System": the interface font at a pixel size.
QFont SystemFont(int pixelSize, bool bold = false);
// "MS Sans Serif": the sans-serif interface font at a pixel size.
QFont SansFont(int pixelSize, bool bold = false);
// "Courier New" (Liberation Mono where it is missing: same metrics).
QFont CourierNewPixels(int pixelSize);
QFont CourierNewPoints(int pointSize);

} // namespace zalk
