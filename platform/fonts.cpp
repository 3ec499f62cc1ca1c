#include "fonts.h"

namespace zalk {

namespace {
QFont withPixelSize(QFont font, int pixelSize, bool bold) {
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont courierNew() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}
} // namespace

// Liberation Sans keeps the labels at the widths their places allow; where it is missing the
// default sans font stands in.
QFont interfaceFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont SystemFont(int pixelSize, bool bold) {
    return withPixelSize(interfaceFont(), pixelSize, bold);
}

QFont SansFont(int pixelSize, bool bold) {
    return withPixelSize(interfaceFont(), pixelSize, bold);
}

QFont CourierNewPixels(int pixelSize) {
    return withPixelSize(courierNew(), pixelSize, false);
}

QFont CourierNewPoints(int pointSize) {
    QFont font = courierNew();
    font.setPointSize(pointSize);
    return font;
}

} // namespace zalk
