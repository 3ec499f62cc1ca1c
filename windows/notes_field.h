#pragma once

#include <QObject>

#include <vector>

class QPlainTextEdit;
class QWidget;

namespace zalk {

// The worksheet's notes: one line high while they hold one line, taller while they are typed
// in with more; at most NotesMaxLength characters, the excess of an insertion cut from its end
// so that what was there stays.
class NotesField : public QObject {
  public:
    // `overlapped`: the controls the taller notes reach over; they stay visible and take their
    // own clicks.
    NotesField(QPlainTextEdit *memo, std::vector<QWidget *> overlapped);

    // The focus came into the notes.
    void entered();
    // The focus left them.
    void left();
    void keyReleased(int key);

  private:
    void resize(int height);
    void limitLength();

    QPlainTextEdit *memo_;
    std::vector<QWidget *> overlapped_;
    int insertEnd_ = 0; // where the latest change ended
};

} // namespace zalk
