#pragma once

// The results window's module (ziredevev-results.so): the results window with what only it needs
// (the document's Pango and Cairo, printing, the case register's SQLite), loaded by the program
// at the first Compute so that the worksheet starts without those libraries.

class QWidget;

namespace zalk {
class Dialogs;
}

// The one name the module gives: a new results window, its messages to `dialogs`, its files and
// printers the platform's own, its register the user's (DefaultCaseRegisterPath). The caller
// owns it.
extern "C" QWidget *ZalkMakeResultsWindow(zalk::Dialogs &dialogs);

using MakeResultsWindowFunction = decltype(&ZalkMakeResultsWindow);
inline constexpr char MakeResultsWindowName[] = "ZalkMakeResultsWindow";
