// The results window's case register: the switch that keeps reports in it, the Cases window and
// the register's backup.
#include "template_results.h"

#include "accessibility.h"
#include "cases_window.h"
#include "dialogs.h"
#include "export_path.h"
#include "native_path.h"
#include "qt_text.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QStandardPaths>

namespace zalk {

// Builds the menu and connects its three actions. The tick is read from keeper_, which holds the
// real state of the switch.
void TfrmTemplateResults::createRegisterMenu() {
    QMenu *menu = menuBar()->addMenu(QStringLiteral("Case &register"));
    menu->setObjectName(QStringLiteral("mnuRegister"));
    keepInRegister_ = menu->addAction(QStringLiteral("Keep reports in the case register"));
    keepInRegister_->setObjectName(QStringLiteral("mnuKeepInRegister"));
    keepInRegister_->setCheckable(true);
    keepInRegister_->setChecked(keeper_.turnedOn());
    // Connected to triggered, which a user's click emits and setChecked() does not. The slot can
    // therefore correct the tick itself without being called again.
    connect(keepInRegister_, &QAction::triggered, this,
            &TfrmTemplateResults::mnuKeepInRegisterClick);
    QAction *cases = menu->addAction(QStringLiteral("Cases..."));
    cases->setObjectName(QStringLiteral("mnuCases"));
    cases->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    connect(cases, &QAction::triggered, this, &TfrmTemplateResults::mnuCasesClick);
    QAction *backUp = menu->addAction(QStringLiteral("Back up register..."));
    backUp->setObjectName(QStringLiteral("mnuBackUpRegister"));
    connect(backUp, &QAction::triggered, this, &TfrmTemplateResults::mnuBackUpRegisterClick);
}

// Qt has already flipped the tick when this runs, so `on` is what the user asks for and not yet
// what holds. The last line sets the tick from keeper_ again, which takes it back after a refusal
// or a failed switch.
void TfrmTemplateResults::mnuKeepInRegisterClick(bool on) {
    // Only turning on is explained and confirmed; for turning off, `!on` settles the condition
    // before the question is asked.
    const bool agreed =
        !on || dialogs_.confirm(KeepingExplanation(keeper_.registerPath()), Dialogs::Default::No);
    // A refusal counts as done: keeper_ is left alone and there is no error to show.
    const Outcome switched = agreed ? keeper_.turnOn(on) : Outcome::Done();
    Succeeded(dialogs_, switched);
    // Reports already shown are not swept in: the screen said "from now on".
    keepInRegister_->setChecked(keeper_.turnedOn());
}

// `index` counts in sections_->computed(), and the same number is passed to keeper_ along with the
// report. The question about moving a visit is handed over as a function, so it is asked only if
// keeper_ calls it.
void TfrmTemplateResults::keepReport(std::size_t index) {
    // A changed identifier is most often a corrected one: moving the visit is the default.
    const auto moveToCaseNow = [this](const std::string &earlierCase, const std::string &caseNow) {
        return dialogs_.confirm("This report was kept as a visit of " + earlierCase +
                                    ".\rMove that visit to " + caseNow +
                                    "?\r\rYes moves it (the identifier was mistyped); No keeps "
                                    "it under both cases.",
                                Dialogs::Default::Yes);
    };
    const Result<std::string> kept =
        keeper_.keep(index, sections_->computed()[index], moveToCaseNow);
    // A success with an empty message has nothing to tell, so the status line keeps the text it
    // has.
    if (Succeeded(dialogs_, kept.outcome()) && !kept.value().empty())
        ShowStatus(statusLine_, ToQString(kept.value()));
}

// Gives the opened register, or null once the user has been told why there is none, so callers
// just return on null. They use the pointer without deleting it.
CaseRegister *TfrmTemplateResults::existingRegister() {
    if (!QFileInfo::exists(keeper_.registerPath())) {
        // Not a failure: nothing has been kept yet.
        dialogs_.information("No report has been kept in the case register yet. Turn on \"Keep "
                             "reports in the case register\" in this menu: every Compute whose "
                             "report has a case identifier is then kept.");
        return nullptr;
    }
    // Reached only when the file was there a moment ago, so a failure here is a real one and is
    // shown as such.
    const Result<CaseRegister *> opened = keeper_.openRegister(CaseRegister::Missing::Fail);
    return Succeeded(dialogs_, opened.outcome()) ? opened.value() : nullptr;
}

void TfrmTemplateResults::mnuCasesClick() {
    CaseRegister *caseRegister = existingRegister();
    if (!caseRegister)
        return;
    // A Cases window that is already open is used again. Closing it deletes it, so casesWindow_
    // has to read as null from then on for the next click to make a new one.
    if (!casesWindow_) {
        casesWindow_ = new CasesWindow(*caseRegister, dialogs_, devices_.saveDialog, this);
        casesWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // show() alone would leave an open window behind the others; the two calls after it bring it
    // to the front and ask for the keyboard focus.
    casesWindow_->show();
    casesWindow_->raise();
    casesWindow_->activateWindow();
}

void TfrmTemplateResults::mnuBackUpRegisterClick() {
    // A register that does not exist or does not open ends the command before any file name is
    // asked for.
    CaseRegister *caseRegister = existingRegister();
    if (!caseRegister)
        return;
    // Beside the user's documents, not wherever the program happened to be started.
    const QString proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("case-register-%1.sqlite")
                          .arg(QDate::currentDate().toString(Qt::ISODate)));
    const QString path =
        AskExportPath(this, devices_.saveDialog, dialogs_, proposed, QStringLiteral("sqlite"));
    if (path.isEmpty())
        return;
    // The register object makes the copy itself, through the register that is open, instead of the
    // file being copied from outside.
    const Outcome copied = caseRegister->backUp(path);
    showOutcome(copied.ok() ? Result<QString>(
                                  QStringLiteral("Register backed up to %1").arg(ShownPath(path)))
                            : Result<QString>(copied));
}

} // namespace zalk
