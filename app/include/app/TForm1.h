// SPDX-License-Identifier: MIT
// The main window: the input field for D, the button that starts a
// calculation and the list that shows it.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "run/CalculationRun.h"

class QAction;
class QFocusFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QPushButton;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // What Button1 runs on the window: it appends the lines, fills in what it
  // finds as it goes and throws when it fails. RecordCalculation unless replaced.
  using TRun = std::function<void(TCalculationWindow&, TRunResult&)>;

  explicit TForm1(QWidget* parent = nullptr);

  // Replaces the calculation that Button1 starts, so that a test can make a
  // run fail in ways no input text provokes (exhausted memory).
  void SetRun(TRun run);

  // Whether the error box is drawn inside the window, over the form, rather
  // than as a window of its own: on Wayland, where the compositor, not the
  // program, places a modal window and decides which window has the
  // keyboard. A test sets it to see that box on any platform.
  void SetErrorBoxInWindow(bool inWindow);

  // The controls: the field for D, the list of the run's lines, the button
  // that starts a run, the label before the field; owned by the window.
  QLineEdit* Edit1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label1 = nullptr;

 public slots:
  // One calculation on the text of Edit1; a failure is shown in a message box.
  void Button1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void UseSchemeColours();
  void CreateListMenu();
  void UpdateListMenu();
  void OpenContextMenuByKey(QWidget* control);
  void CopySelectedLines();
  // The error box with the run's message.
  void ShowError(const std::string& text);
  // The error box inside the window; false where it does not fit there.
  bool ShowErrorInWindow(QMessageBox& box);
  void NoteWhyThereIsNoSolution();

  TRun run_;
  // The list's context menu, with the keys people know for the first two.
  QAction* copyLinesAction_ = nullptr;
  QAction* selectAllAction_ = nullptr;
  QAction* copyXAction_ = nullptr;
  QAction* copyYAction_ = nullptr;
  // Drawn around the list while it has the focus.
  QFocusFrame* listFocusFrame_ = nullptr;
  // What the last run found and how it ended; Failed before the first run.
  TRunResult lastRun_;
  bool errorBoxInWindow_;
};
