#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace zalk {

// The name a screen reader gives a field from the label beside it: the label's text without
// its trailing colon and blanks ("... PROSPECTIVE scale  :" gives "... PROSPECTIVE scale").
QString AccessibleNameFromLabel(const QString &labelText);

// Shows `text` in the label and names the field after it, in one step, so that the two never
// differ; the label is tied to the field as its buddy.
void SetFieldLabel(QLabel *label, QWidget *field, const QString &text);

// A button is named by its caption, without the blanks some captions carry ("Clear Data ").
void NameAfterCaption(QAbstractButton *button);

// Shows `text` in a status line and has assistive technology say it: the line's accessible
// name is its text, and each change is announced once (the same words again too). Empty text
// clears it.
void ShowStatus(QLabel *statusLine, const QString &text);

// Plain top-level widgets present themselves to assistive technology as windows (not as an
// unnamed filler), and a view hidden for the whole run hides its cells too. Call once.
void InstallAccessibilityRules();

} // namespace zalk
