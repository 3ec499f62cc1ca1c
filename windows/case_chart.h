#pragma once

#include "case_history.h"

#include <QWidget>

#include <vector>

namespace zalk {

// The three T scores of a case's visits over their dates, each with its 95% limits as a bar:
// how a person's memory ratings moved from visit to visit.
class CaseChart : public QWidget {
    Q_OBJECT

  public:
    explicit CaseChart(QWidget *parent = nullptr);
    void setVisits(const std::vector<CaseVisit> &visits);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    std::vector<CaseVisit> visits_;
};

// Where each visit stands across a chart `width` wide: by its date, the first at 0 and the last
// at `width`; visits on one date, or a single visit, spread evenly.
std::vector<double> VisitPositions(const std::vector<CaseVisit> &visits, double width);

} // namespace zalk
