#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace zalk {

class Dialogs;

// The worksheet fields' rules while they are typed in: a key that is not part of a number is
// refused (text and caret stay as they were, the user hears why); on release of a key, a text
// longer than the fields take is cut, with the message, and selected.
class NumericEntryFilter : public QObject {
  public:
    NumericEntryFilter(Dialogs &dialogs, QObject *parent) : QObject(parent), dialogs_(dialogs) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // True when the key is refused.
    bool refusesKey(const QKeyEvent &event);
    void checkLength(QLineEdit &field);

    Dialogs &dialogs_;
};

} // namespace zalk
