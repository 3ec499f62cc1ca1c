#pragma once

#include <QGroupBox>

namespace zalk {

// The worksheet's guidance on reading a correlation matrix from a file ("pnlHelp"): hidden
// below the client area until Help with matrix... opens it over the input rows.
class MatrixHelpPanel : public QGroupBox {
    Q_OBJECT

  public:
    // Placed just below a client area `clientHeight` pixels high, out of sight.
    MatrixHelpPanel(QWidget *client, int clientHeight);

    // Shown over the input rows, its texts built on first opening.
    void open();

  private:
    void fill();
};

} // namespace zalk
