#pragma once

#include <QTableWidget>

namespace zalk {

// The worksheet's item grid: a table widget of its own class, so that the accessibility rules
// can tell it from Qt's own tables (see InstallAccessibilityRules): hidden, it offers no cells.
class ItemGrid : public QTableWidget {
    Q_OBJECT
  public:
    using QTableWidget::QTableWidget;
    // Showing or hiding it renews what assistive technology sees of it.
    void setVisible(bool visible) override;
};

} // namespace zalk
