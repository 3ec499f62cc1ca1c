#include "item_grid.h"

#include <QAccessible>

namespace zalk {

void ItemGrid::setVisible(bool visible) {
    const bool changes = visible != isVisibleTo(window());
    QTableWidget::setVisible(visible);
    if (!changes || !QAccessible::isActive())
        return;
    if (QAccessibleInterface *known = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

} // namespace zalk
