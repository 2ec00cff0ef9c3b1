// SPDX-License-Identifier: MIT
// The window driven as a user drives it: text typed into Edit1, clicks on
// Button1, the lines read back from ListBox1, the error box and the context
// menus read and closed.
#include <gmpxx.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QTranslator>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>

#include "Listings.h"
#include "app/QtGermanTexts.h"
#include "app/TForm1.h"
#include "app/TInWindowBox.h"
#include "app/TTitleBar.h"
#include "app/WaylandShell.h"
#include "run/CalculationRun.h"

namespace {

struct TBoxReading {
  QString title;
  // The message as a screen reader reads it.
  QString text;
  QMessageBox::Icon icon;
  // Whether the wait cursor was still on while the box was open.
  bool waitCursor;
  // The message as the box draws it, and whether all of it fits the box.
  QString drawnText;
  bool drawnInFull;
};

struct TMenuReading {
  QStringList texts;
  // The texts of the entries that can be picked.
  QStringList enabled;
};

// Types text into the field as keystrokes; keyClicks takes ASCII only, so
// any other character (a surrogate pair as one) is sent as a key event of
// its own.
void TypeText(QLineEdit* edit, const QString& text) {
  edit->clear();
  for (const char32_t character : text.toUcs4()) {
    if (character < 0x80) {
      QTest::keyClicks(edit, QString(QChar(character)));
    } else {
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUcs4(&character, 1),
                          Qt::NoModifier);
    }
  }
}

QString ScreenReaderText(QObject* control, QAccessible::Text what = QAccessible::Name) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  return accessible ? accessible->text(what) : QStringLiteral("<not accessible>");
}

// The label of the box that holds the message (the other one holds the icon).
QLabel* MessageLabel(const QMessageBox* box) {
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) return label;
  }
  return nullptr;
}

// The label's text as it is drawn: zero-width spaces only mark where a line
// may break.
QString DrawnText(const QLabel* label) {
  if (!label->text().isValidUtf16()) return QStringLiteral("<broken UTF-16>");
  return QString(label->text()).remove(QChar(0x200B));
}

// Whether the label's text, wrapped as the label wraps it, fits the label,
// the label the box, and the box its screen.
bool DrawnInFull(const QMessageBox* box, const QLabel* label) {
  const QRect room = label->contentsRect();
  const QRect needed = label->fontMetrics().boundingRect(
      room, static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
  return room.contains(needed) && box->rect().contains(label->geometry()) &&
         box->screen()->availableGeometry().contains(box->frameGeometry());
}

// Opens a context menu with open(), reads the menu's entries, clicks the
// entry named pick if there is one, and closes the menu. Menus that block
// (exec) and menus that pop up alike.
template <typename TOpen>
std::optional<TMenuReading> ReadContextMenu(TOpen open, const QString& pick = QString()) {
  std::optional<TMenuReading> reading;
  QTimer watcher;
  watcher.setInterval(20);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || reading) return;
    reading.emplace();
    QAction* picked = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      reading->texts.append(action->text());
      if (action->isEnabled()) reading->enabled.append(action->text());
      if (action->text() == pick) picked = action;
    }
    if (picked != nullptr) {
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                        menu->actionGeometry(picked).center());
    }
    if (menu->isVisible()) menu->close();
  });
  watcher.start();
  open();
  if (!QTest::qWaitFor([&] { return reading && QApplication::activePopupWidget() == nullptr; })) {
    return std::nullopt;
  }
  return reading;
}

// Opens target's context menu as a right click in its middle does.
std::optional<TMenuReading> OpenContextMenu(QWidget* target, const QString& pick = QString()) {
  return ReadContextMenu(
      [target] {
        const QPoint middle = target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, middle, target->mapToGlobal(middle));
        QApplication::sendEvent(target, &event);
      },
      pick);
}

// The contrast of two colours as the ratio of their relative luminances,
// each plus 0.05; normal text needs 4.5 to be read.
double ContrastRatio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& colour) {
    const auto linear = [](float value) {
      const auto c = static_cast<double>(value);
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark colour scheme as a desktop sets it: dark window, view and button,
// light text.
QPalette DarkScheme() {
  const QColor window(49, 54, 59);
  const QColor view(35, 38, 41);
  const QColor text(239, 240, 241);
  QPalette dark(text, window);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, view);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
  dark.setColor(QPalette::HighlightedText, text);
  return dark;
}

// The accessible object of the list's last line.
QAccessibleInterface* LastLineForScreenReader(QListWidget* list) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
  if (accessible == nullptr || accessible->childCount() == 0) return nullptr;
  return accessible->child(accessible->childCount() - 1);
}

// The row at the top of the list's view.
int FirstVisibleRow(const QListWidget* list) {
  return list->indexAt(QPoint(1, 1)).row();
}

QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int row = 0; row < list->count(); ++row) lines.append(list->item(row)->text());
  return lines;
}

QStringList ToQStringList(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list.append(QString::fromStdString(line));
  return list;
}

// The lines of the headless run for the same text: what the list must show.
QStringList HeadlessLines(const QString& text) {
  TStringList items;
  const std::string input = text.toStdString();
  TTextWindow window(input, items);
  RunCalculation(window);
  return ToQStringList(items.Lines());
}

// The run that Button1 starts, as a test puts it back.
void WindowRun(TCalculationWindow& window, TRunResult& result) {
  RecordCalculation(window, result, TMinusOne::Skip);
}

// The whole run, then exhausted memory: a run that found how it ends and
// still fails, as when the list takes no more lines.
void WindowRunThenOutOfMemory(TCalculationWindow& window, TRunResult& result) {
  WindowRun(window, result);
  throw std::bad_alloc();
}

// The run of D = 61 under the header that the text gives it.
QStringList Run61WithHeader(const QString& header) {
  QStringList lines = ToQStringList(listings::kRun61);
  lines[0] = header;
  return lines;
}

// The next widget that Tab moves the focus to.
QWidget* NextTabStop(QWidget* widget) {
  QWidget* next = widget->nextInFocusChain();
  while (next != widget && (next->focusPolicy() & Qt::TabFocus) == 0)
    next = next->nextInFocusChain();
  return next;
}

// What the error box inside the window showed while it was open.
struct TInWindowBoxReading {
  QString title;
  QString text;
  QAccessible::Role role;
  // From the box's centre to the window's.
  QPoint offCentre;
  bool formBlocked;
  bool focusInBox;
  bool closeRefused;
  // The window's background beside the box, dimmed behind it, and without it.
  QColor besideBox;
  // What Ctrl+C in the box put on the clipboard.
  QString copied;
  bool closedByKey;
  // Whether the whole message is drawn, and the whole box within the window.
  bool drawnInFull;
};

// A point of the form's own background, left of the list, above where the
// error box opens.
constexpr QPoint kBesideTheBox(2, 45);

// Clicks Button1 of a window that shows its error box inside itself; while
// the box is open, reads it and the window, then types key into the box,
// which must close it. A box that stays open is rejected at the end, so that
// a failing test cannot hang.
std::optional<TInWindowBoxReading> ClickButton1ForBoxInWindow(TForm1& form, Qt::Key key,
                                                              Qt::KeyboardModifiers modifiers) {
  std::optional<TInWindowBoxReading> reading;
  QTimer watcher;
  watcher.setInterval(20);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = form.findChild<QMessageBox*>();
    if (box == nullptr || !box->isVisible()) return;
    // A box of its own, or one that the key left open.
    if (reading || box->isWindow()) {
      if (reading) reading->closedByKey = false;
      box->reject();
      return;
    }
    QLabel* message = MessageLabel(box);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(form.focusWidget(), Qt::Key_C, Qt::ControlModifier);
    reading = TInWindowBoxReading{
        accessible ? accessible->text(QAccessible::Name) : QString(),
        message ? ScreenReaderText(message) : QString(),
        accessible ? accessible->role() : QAccessible::NoRole,
        box->geometry().center() - form.rect().center(),
        !form.Edit1->isEnabled() && !form.Button1->isEnabled() && !form.ListBox1->isEnabled(),
        box->isAncestorOf(form.focusWidget()),
        !form.close() && form.isVisible(),
        form.grab(QRect(kBesideTheBox, QSize(1, 1))).toImage().pixelColor(0, 0),
        QGuiApplication::clipboard()->text(),
        true,
        message != nullptr && DrawnInFull(box, message) && form.rect().contains(box->geometry())};
    QTest::keyClick(form.focusWidget(), key, modifiers);
  });
  watcher.start();
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  watcher.stop();
  return reading;
}

// The names of the accessible objects of the tree below root, root
// included, that report the focus.
void CollectFocused(QAccessibleInterface* root, QStringList& names) {
  QList<QAccessibleInterface*> pending{root};
  while (!pending.isEmpty()) {
    QAccessibleInterface* accessible = pending.takeFirst();
    if (accessible == nullptr) continue;
    if (accessible->state().focused) names.append(accessible->text(QAccessible::Name));
    for (int child = 0; child < accessible->childCount(); ++child) {
      pending.append(accessible->child(child));
    }
  }
}

// What a screen reader is told as the error box opens, and what it finds there.
struct TBoxFocusReading {
  // Every control that took the focus from the press until the box had it.
  QStringList focusSteps;
  // Every object of the application's windows that reports the focus.
  QStringList focused;
  QString iconName;
};

// Presses Button1 as a screen reader does, without moving the focus to it,
// on a text that opens the error box; reads where the focus goes, and closes
// the box.
std::optional<TBoxFocusReading> PressButton1ForBoxFocus(TForm1& form) {
  std::optional<TBoxFocusReading> reading;
  QStringList steps;
  const auto name = [](QWidget* widget) { return ScreenReaderText(widget); };
  const QMetaObject::Connection recorder = QObject::connect(
      qApp, &QApplication::focusChanged,
      [&](QWidget* /*before*/, QWidget* now) { steps.append(now ? name(now) : "<none>"); });
  QTimer watcher;
  watcher.setInterval(20);
  int ticks = 0;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = form.findChild<QMessageBox*>();
    if (box == nullptr || !box->isVisible()) return;
    // A box of its own takes the focus once the window system activates it.
    if (!reading && !box->isAncestorOf(QApplication::focusWidget()) && ++ticks < 100) return;
    if (!reading) {
      reading.emplace();
      reading->focusSteps = steps;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
          CollectFocused(QAccessible::queryAccessibleInterface(window), reading->focused);
        }
      }
      if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        reading->iconName = ScreenReaderText(icon);
      }
    }
    box->reject();
  });
  watcher.start();
  form.Button1->click();
  watcher.stop();
  QObject::disconnect(recorder);
  return reading;
}

}  // namespace

class TForm1Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void ListsTheRunOfTheText_data();
  void ListsTheRunOfTheText();
  void DefaultTextTwiceGivesTheSameLines();
  void RejectedTextShowsBoxAndLeavesListEmpty_data();
  void RejectedTextShowsBoxAndLeavesListEmpty();
  void NegativeDKeepsTheHeaderLines();
  void ExhaustedMemoryShowsBoxAndWindowStaysUsable();
  void ShowsTheWaitCursorOnlyWhileBusy();
  void WindowFollowsItsDescription();
  void EveryRunOpensAtItsFirstLine_data();
  void EveryRunOpensAtItsFirstLine();
  void ReturnAndEnterPressButton1ButNotEdit1_data();
  void ReturnAndEnterPressButton1ButNotEdit1();
  void AltSpaceAsksForTheWindowMenuOnly_data();
  void AltSpaceAsksForTheWindowMenuOnly();
  void QtsOwnMenusAreGerman_data();
  void QtsOwnMenusAreGerman();
  void ScreenReaderNamesTheControls();
  void CtrlCAndTheMenuCopyTheSelectedLines();
  void ListMenuOffersWhatTheListShows_data();
  void ListMenuOffersWhatTheListShows();
  void ListMenuCopiesXAndYAsOneNumber_data();
  void ListMenuCopiesXAndYAsOneNumber();
  void DarkSchemeKeepsEveryTextReadable_data();
  void DarkSchemeKeepsEveryTextReadable();
  void PasteKeepsTheFirstLine_data();
  void PasteKeepsTheFirstLine();
  void DefaultTextIsSelectedAtShow();
  void NoSolutionLineSaysWhy_data();
  void NoSolutionLineSaysWhy();
  void ShiftF10OpensTheContextMenu_data();
  void ShiftF10OpensTheContextMenu();
  void TabIntoTheListShowsTheFocus_data();
  void TabIntoTheListShowsTheFocus();
  void CurrentLineLooksSelectedOnlyWhenItIs();
  void ScreenReaderAnnouncesAWindow();
  void ErrorBoxInWindowBlocksTheFormUntilClosed_data();
  void ErrorBoxInWindowBlocksTheFormUntilClosed();
  void DialogTooTallForTheWindowOpensOnItsOwn();
  void LongMessageIsCutInTheMiddle_data();
  void LongMessageIsCutInTheMiddle();
  void ErrorBoxTakesTheFocusInOneStep_data();
  void ErrorBoxTakesTheFocusInOneStep();
  void TitleBarWindowSizing_data();
  void TitleBarWindowSizing();
  void TitleBarMessageBoxOfFreeSizeKeepsItsSize();

 private:
  // Clicks Button1 and returns the message box that the click opened, if
  // any, after pressing its OK button. A timer armed before the click reads
  // and closes the modal box, which otherwise blocks the click for good.
  std::optional<TBoxReading> ClickButton1();

  QTranslator qtTexts_;
  std::unique_ptr<TForm1> form_;
};

// As the window program does before it opens the window.
void TForm1Test::initTestCase() {
  QVERIFY(InstallQtGermanTexts(qtTexts_));
}

void TForm1Test::init() {
  form_ = std::make_unique<TForm1>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TForm1Test::cleanup() {
  form_.reset();
}

std::optional<TBoxReading> TForm1Test::ClickButton1() {
  std::optional<TBoxReading> reading;
  QTimer watcher;
  watcher.setInterval(20);
  connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    QLabel* message = MessageLabel(box);
    reading = TBoxReading{box->windowTitle(),
                          message ? ScreenReaderText(message) : QString(),
                          box->icon(),
                          QApplication::overrideCursor() != nullptr,
                          message ? DrawnText(message) : QString(),
                          message != nullptr && DrawnInFull(box, message)};
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  });
  watcher.start();
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  watcher.stop();
  return reading;
}

void TForm1Test::ListsTheRunOfTheText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("61") << "61" << Run61WithHeader("D = 61");
  QTest::newRow("4")
      << "4"
      << QStringList{
             "D = 4",       "", "Kettenbruch Wurzel(D) = ", "[2, ]", "Periodenlänge = 0", "",
             "keine Lösung"};
  QTest::newRow("space $3D") << " $3D" << Run61WithHeader("D =  $3D");
}

void TForm1Test::ListsTheRunOfTheText() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  TypeText(form_->Edit1, text);
  const std::optional<TBoxReading> box = ClickButton1();
  QVERIFY2(!box, qPrintable(box ? box->text : QString()));
  QCOMPARE(Lines(form_->ListBox1), lines);
  QCOMPARE(form_->Edit1->text(), text);
}

void TForm1Test::DefaultTextTwiceGivesTheSameLines() {
  QVERIFY(!ClickButton1());
  const QStringList first = Lines(form_->ListBox1);
  QCOMPARE(first.size(), 200);
  QCOMPARE(first.front(), "D = 1018879");
  QCOMPARE(first[3], "[1009, 2; 1; 1; 8; 36; 1; 1; 2; 3; 4; 5; 4; 1; 3; 1; 5; 2; 2; ");
  QCOMPARE(first[138], "4; 3; 2; 1; 1; 36; 8; 1; 1; 2; 2018; ]");
  QCOMPARE(first[139], "Periodenlänge = 2672");
  QCOMPARE(first, HeadlessLines("1018879"));
  // Every line fits the width: no horizontal scroll bar cuts into the last line.
  QVERIFY(!form_->ListBox1->horizontalScrollBar()->isVisible());
  // The second run clears the list before it writes.
  QVERIFY(!ClickButton1());
  QCOMPARE(Lines(form_->ListBox1), first);
}

void TForm1Test::RejectedTextShowsBoxAndLeavesListEmpty_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::newRow("abc") << "abc"
                       << "'abc' ist kein gültiger Integerwert.";
  QTest::newRow("empty") << ""
                         << "'' ist kein gültiger Integerwert.";
  QTest::newRow("61 space") << "61 "
                            << "'61 ' ist kein gültiger Integerwert.";
  QTest::newRow("2147483648") << "2147483648"
                              << "'2147483648' ist kein gültiger Integerwert.";
  QTest::newRow("6ö1") << "6ö1"
                       << "'6ö1' ist kein gültiger Integerwert.";
  // An "&" is no key mark for a screen reader.
  QTest::newRow("6&1") << "6&1"
                       << "'6&1' ist kein gültiger Integerwert.";
  // A word far wider than the box.
  const QString digits = QString("1234567890").repeated(20);
  QTest::newRow("200 digits") << digits << "'" + digits + "' ist kein gültiger Integerwert.";
  const QString faces = QString::fromUtf8("\U0001F600").repeated(40);
  QTest::newRow("40 faces beyond the BMP")
      << faces << "'" + faces + "' ist kein gültiger Integerwert.";
}

void TForm1Test::RejectedTextShowsBoxAndLeavesListEmpty() {
  QFETCH(QString, text);
  QFETCH(QString, message);
  // A successful run first: the rejected one must clear its lines.
  TypeText(form_->Edit1, "61");
  QVERIFY(!ClickButton1());
  TypeText(form_->Edit1, text);
  const std::optional<TBoxReading> box = ClickButton1();
  QVERIFY(box);
  QCOMPARE(box->title, "Pellsche Gleichung");
  QCOMPARE(box->text, message);
  QCOMPARE(box->drawnText, message);
  QVERIFY(box->drawnInFull);
  QCOMPARE(box->icon, QMessageBox::Critical);
  QCOMPARE(form_->ListBox1->count(), 0);
}

void TForm1Test::NegativeDKeepsTheHeaderLines() {
  TypeText(form_->Edit1, "-5");
  const std::optional<TBoxReading> box = ClickButton1();
  QVERIFY(box);
  QCOMPARE(box->title, "Pellsche Gleichung");
  QCOMPARE(box->text, "Ungültige Gleitkommaoperation.");
  QCOMPARE(Lines(form_->ListBox1), (QStringList{"D = -5", "", "Kettenbruch Wurzel(D) = "}));
}

void TForm1Test::ExhaustedMemoryShowsBoxAndWindowStaysUsable() {
  // A run that runs out of memory after its first lines.
  form_->SetRun([](TCalculationWindow& window, TRunResult&) {
    window.Items().Clear();
    window.Items().Add("D = " + window.InputText());
    window.Items().Add("");
    throw std::bad_alloc();
  });
  TypeText(form_->Edit1, "61");
  const std::optional<TBoxReading> box = ClickButton1();
  QVERIFY(box);
  QCOMPARE(box->title, "Pellsche Gleichung");
  QCOMPARE(box->text, "Zu wenig Arbeitsspeicher.");
  QCOMPARE(Lines(form_->ListBox1), (QStringList{"D = 61", ""}));

  form_->SetRun(WindowRun);
  QVERIFY(!ClickButton1());
  QCOMPARE(form_->ListBox1->count(), 11);
  QCOMPARE(form_->ListBox1->item(10)->text(), "  226153980    ");
}

void TForm1Test::ShowsTheWaitCursorOnlyWhileBusy() {
  std::optional<Qt::CursorShape> busyCursor;
  const auto recordCursor = [&busyCursor] {
    const QCursor* cursor = QApplication::overrideCursor();
    busyCursor = cursor ? std::optional(cursor->shape()) : std::nullopt;
  };
  form_->SetRun([&](TCalculationWindow&, TRunResult&) { recordCursor(); });
  QVERIFY(!ClickButton1());
  QCOMPARE(busyCursor, Qt::WaitCursor);
  QCOMPARE(QApplication::overrideCursor(), nullptr);

  // A failing run gives the cursor back before the box opens.
  form_->SetRun([](TCalculationWindow&, TRunResult&) { throw std::bad_alloc(); });
  const std::optional<TBoxReading> box = ClickButton1();
  QVERIFY(box);
  QVERIFY(!box->waitCursor);
  QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TForm1Test::WindowFollowsItsDescription() {
  TForm1& form = *form_;
  QCOMPARE(form.windowTitle(), "Pellsche Gleichung");
  // The project's icon, drawn from its SVG.
  QCOMPARE(form.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
  QCOMPARE(form.size(), QSize(502, 511));
  QCOMPARE(form.minimumSize(), QSize(502, 511));
  QCOMPARE(form.maximumSize(), QSize(502, 511));
  const Qt::WindowFlags flags = form.windowFlags();
  QVERIFY(flags & Qt::WindowMinimizeButtonHint);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
  QVERIFY(form.autoFillBackground());
  QCOMPARE(form.font().family(), "Verdana");
  QCOMPARE(form.font().pixelSize(), 12);

  QCOMPARE(form.Label1->geometry(), QRect(24, 20, 26, 14));
  QCOMPARE(form.Label1->text(), "D = ");
  QCOMPARE(form.Edit1->geometry(), QRect(72, 16, 121, 22));
  QCOMPARE(form.Edit1->text(), "1018879");
  // 438 pixels high, or shortened to whole lines of 14 pixels.
  const QRect listGeometry = form.ListBox1->geometry();
  QCOMPARE(listGeometry.topLeft(), QPoint(16, 56));
  QCOMPARE(listGeometry.width(), 473);
  QVERIFY2(listGeometry.height() > 438 - 14 && listGeometry.height() <= 438,
           qPrintable(QString::number(listGeometry.height())));
  QCOMPARE(form.ListBox1->count(), 0);
  QVERIFY(!form.ListBox1->isSortingEnabled());
  QCOMPARE(form.Button1->geometry(), QRect(208, 16, 177, 25));
  QCOMPARE(form.Button1->text(), "Berechnen");

  QCOMPARE(form.focusWidget(), form.Edit1);
  // Active on the offscreen platform and on the X server alike, window
  // manager or not: the check of the focus must not pass without it.
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QCOMPARE(QApplication::focusWidget(), form.Edit1);
  QCOMPARE(NextTabStop(form.Edit1), form.ListBox1);
  QCOMPARE(NextTabStop(form.ListBox1), form.Button1);
  QCOMPARE(NextTabStop(form.Button1), form.Edit1);

  // Centred on the screen.
  const QPoint screenCentre = form.screen()->availableGeometry().center();
  QVERIFY2((form.frameGeometry().center() - screenCentre).manhattanLength() <= 30,
           qPrintable(QString("window centre %1,%2, screen centre %3,%4")
                          .arg(form.frameGeometry().center().x())
                          .arg(form.frameGeometry().center().y())
                          .arg(screenCentre.x())
                          .arg(screenCentre.y())));

  // Lines are 14 pixels high and the list shows whole lines only, with one
  // pixel below the last one that keeps the frame's bottom edge at
  // fractional scales (the desktop test reads the edges from a screenshot).
  TypeText(form.Edit1, "61");
  QVERIFY(!ClickButton1());
  QCOMPARE(form.ListBox1->visualItemRect(form.ListBox1->item(0)).height(), 14);
  QCOMPARE(form.ListBox1->verticalScrollMode(), QAbstractItemView::ScrollPerItem);
  QCOMPARE(form.ListBox1->viewport()->height() % 14, 1);
}

void TForm1Test::EveryRunOpensAtItsFirstLine_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("fails");
  QTest::newRow("solved") << "1018879" << false;
  QTest::newRow("keine Lösung") << "6938779" << false;
  QTest::newRow("failed after its lines") << "1018879" << true;
}

void TForm1Test::EveryRunOpensAtItsFirstLine() {
  QFETCH(QString, text);
  QFETCH(bool, fails);
  QListWidget* list = form_->ListBox1;
  // A long list: a click on a line, then End scrolls to its last line and
  // selects it.
  QVERIFY(!ClickButton1());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(1)).center());
  QTest::keyClick(list, Qt::Key_End);
  QTRY_VERIFY(FirstVisibleRow(list) > 0);
  QCOMPARE(list->selectedItems().size(), 1);

  if (fails) form_->SetRun(WindowRunThenOutOfMemory);
  TypeText(form_->Edit1, text);
  const std::optional<TBoxReading> box = ClickButton1();
  QCOMPARE(box.has_value(), fails);
  QCOMPARE(list->item(0)->text(), "D = " + text);
  QVERIFY(list->verticalScrollBar()->isVisible());
  QTRY_COMPARE(FirstVisibleRow(list), 0);
  QCOMPARE(list->verticalScrollBar()->value(), 0);
  QVERIFY(list->selectedItems().isEmpty());
}

void TForm1Test::ReturnAndEnterPressButton1ButNotEdit1_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("starts");
  QTest::newRow("Return on Button1") << "Button1" << int(Qt::Key_Return) << true;
  QTest::newRow("Enter on Button1") << "Button1" << int(Qt::Key_Enter) << true;
  QTest::newRow("Space on Button1") << "Button1" << int(Qt::Key_Space) << true;
  QTest::newRow("Return in Edit1") << "Edit1" << int(Qt::Key_Return) << false;
  QTest::newRow("Enter in Edit1") << "Edit1" << int(Qt::Key_Enter) << false;
}

void TForm1Test::ReturnAndEnterPressButton1ButNotEdit1() {
  QFETCH(QString, control);
  QFETCH(int, key);
  QFETCH(bool, starts);
  // No default button: nothing that Enter in the field could press.
  QVERIFY(!form_->Button1->isDefault());
  TypeText(form_->Edit1, "61");
  QWidget* target = form_->findChild<QWidget*>(control);
  QVERIFY(target);
  target->setFocus();
  QTest::keyClick(target, static_cast<Qt::Key>(key));
  QCOMPARE(form_->ListBox1->count(), starts ? 11 : 0);
}

void TForm1Test::AltSpaceAsksForTheWindowMenuOnly_data() {
  QTest::addColumn<QString>("control");
  QTest::newRow("Button1") << "Button1";
  QTest::newRow("Edit1") << "Edit1";
  QTest::newRow("ListBox1") << "ListBox1";
}

void TForm1Test::AltSpaceAsksForTheWindowMenuOnly() {
  QFETCH(QString, control);
  // As on Wayland, where a compositor without a binding for the key hands it
  // on: whichever control has the focus, the key asks for the window menu
  // and neither presses the button nor types a space.
  wayland_shell::AddWindowMenuKey(form_.get());
  // A window's keys act only while it is active.
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  auto* key = form_->findChild<QShortcut*>();
  QVERIFY(key);
  QSignalSpy asked(key, &QShortcut::activated);
  TypeText(form_->Edit1, "61");
  QWidget* target = form_->findChild<QWidget*>(control);
  QVERIFY(target);
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Space, Qt::AltModifier);
  QCOMPARE(asked.count(), 1);
  QCOMPARE(form_->ListBox1->count(), 0);
  QCOMPARE(form_->Edit1->text(), QStringLiteral("61"));
}

void TForm1Test::QtsOwnMenusAreGerman_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QStringList>("texts");
  QTest::newRow("Edit1") << "Edit1"
                         << QStringList{"&Rückgängig",    "Wieder&herstellen", "&Ausschneiden",
                                        "&Kopieren",      "Einf&ügen",         "Löschen",
                                        "Alles auswählen"};
  QTest::newRow("scroll bar of ListBox1") << "scroll bar"
                                          << QStringList{"Hierher scrollen",
                                                         "Anfang",
                                                         "Ende",
                                                         "Eine Seite nach oben",
                                                         "Eine Seite nach unten",
                                                         "Nach oben scrollen",
                                                         "Nach unten scrollen"};
}

void TForm1Test::QtsOwnMenusAreGerman() {
  QFETCH(QString, control);
  QFETCH(QStringList, texts);
  // A long list, so that its scroll bar shows.
  QVERIFY(!ClickButton1());
  QWidget* target = control == "Edit1" ? static_cast<QWidget*>(form_->Edit1)
                                       : form_->ListBox1->verticalScrollBar();
  const std::optional<TMenuReading> menu = OpenContextMenu(target);
  QVERIFY(menu);
  // The keys after the tab follow the platform's key bindings (Redo is
  // Ctrl+Y on some, Ctrl+Shift+Z on others); their names are German.
  QStringList words;
  for (const QString& text : menu->texts) {
    words.append(text.section('\t', 0, 0));
    const QString keys = text.section('\t', 1);
    QVERIFY2(keys.isEmpty() || keys.startsWith("Strg+"), qPrintable(text));
  }
  QCOMPARE(words, texts);
}

void TForm1Test::ScreenReaderNamesTheControls() {
  QCOMPARE(ScreenReaderText(form_->Edit1), "D = ");
  QCOMPARE(ScreenReaderText(form_->ListBox1), "Kettenbruch und Lösung");
  QCOMPARE(ScreenReaderText(form_->Button1), "Berechnen");
  QCOMPARE(ScreenReaderText(form_->Label1), "D = ");
  // The control names stay the widgets' object names, which a screen reader
  // does not say.
  QStringList objectNames;
  for (QWidget* control :
       QList<QWidget*>{form_->Edit1, form_->ListBox1, form_->Button1, form_->Label1}) {
    objectNames.append(control->objectName());
    QCOMPARE(ScreenReaderText(control, QAccessible::Description), "");
  }
  QCOMPARE(objectNames, (QStringList{"Edit1", "ListBox1", "Button1", "Label1"}));
}

void TForm1Test::CtrlCAndTheMenuCopyTheSelectedLines() {
  TypeText(form_->Edit1, "61");
  QVERIFY(!ClickButton1());
  QListWidget* list = form_->ListBox1;
  QWidget* lines = list->viewport();
  const auto rowCentre = [list](int row) { return list->visualItemRect(list->item(row)).center(); };

  // A range with Shift, in list order.
  QTest::mouseClick(lines, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
  QTest::mouseClick(lines, Qt::LeftButton, Qt::ShiftModifier, rowCentre(3));
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(),
           "D = 61\n\nKettenbruch Wurzel(D) = \n[7, 1; 4; 3; 1; 2; 2; 1; 3; 4; 1; 14; ]");

  // Single lines with Ctrl, picked from the bottom up: still in list order.
  QTest::mouseClick(lines, Qt::LeftButton, Qt::NoModifier, rowCentre(10));
  QTest::mouseClick(lines, Qt::LeftButton, Qt::ControlModifier, rowCentre(8));
  QTest::mouseClick(lines, Qt::LeftButton, Qt::ControlModifier, rowCentre(4));
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(),
           "Periodenlänge = 11\n  1766319049    \n  226153980    ");

  // Every line, through the menu.
  QVERIFY(OpenContextMenu(lines, "&Alles auswählen\tStrg+A"));
  QCOMPARE(list->selectedItems().size(), 11);
  QVERIFY(OpenContextMenu(lines, "&Kopieren\tStrg+C"));
  QCOMPARE(QGuiApplication::clipboard()->text(), ToQStringList(listings::kRun61).join('\n'));
}

void TForm1Test::ListMenuOffersWhatTheListShows_data() {
  QTest::addColumn<QString>("text");
  // "", "before y" (the list stops within the digits) or "after the run".
  QTest::addColumn<QString>("outOfMemory");
  QTest::addColumn<bool>("selectsALine");
  QTest::addColumn<QStringList>("enabled");
  const QString copyLines = "&Kopieren\tStrg+C";
  const QString selectAll = "&Alles auswählen\tStrg+A";
  const QString copyX = "&x kopieren";
  const QString copyY = "&y kopieren";
  QTest::newRow("before the first run") << ""
                                        << "" << false << QStringList{};
  QTest::newRow("solved") << "61"
                          << "" << false << QStringList{selectAll, copyX, copyY};
  QTest::newRow("solved, a line selected")
      << "61"
      << "" << true << QStringList{copyLines, selectAll, copyX, copyY};
  QTest::newRow("keine Lösung, a square") << "4"
                                          << "" << false << QStringList{selectAll};
  QTest::newRow("keine Lösung, period too long") << "6938779"
                                                 << "" << false << QStringList{selectAll};
  QTest::newRow("failed within the digits") << "61"
                                            << "before y" << false << QStringList{selectAll};
  QTest::newRow("failed after a solved run") << "61"
                                             << "after the run" << false << QStringList{selectAll};
}

void TForm1Test::ListMenuOffersWhatTheListShows() {
  QFETCH(QString, text);
  QFETCH(QString, outOfMemory);
  QFETCH(bool, selectsALine);
  QFETCH(QStringList, enabled);
  if (outOfMemory == "before y") {
    form_->SetRun([](TCalculationWindow& window, TRunResult&) {
      window.Items().Clear();
      for (std::size_t line = 0; line + 1 < listings::kRun61.size(); ++line) {
        window.Items().Add(listings::kRun61[line]);
      }
      throw std::bad_alloc();
    });
  }
  if (outOfMemory == "after the run") form_->SetRun(WindowRunThenOutOfMemory);
  if (!text.isEmpty()) {
    TypeText(form_->Edit1, text);
    QCOMPARE(ClickButton1().has_value(), !outOfMemory.isEmpty());
  }
  if (selectsALine) form_->ListBox1->item(0)->setSelected(true);
  const std::optional<TMenuReading> menu = OpenContextMenu(form_->ListBox1->viewport());
  QVERIFY(menu);
  QCOMPARE(menu->texts, (QStringList{"&Kopieren\tStrg+C", "&Alles auswählen\tStrg+A", "&x kopieren",
                                     "&y kopieren"}));
  QCOMPARE(menu->enabled, enabled);
}

void TForm1Test::ListMenuCopiesXAndYAsOneNumber_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("d");
  QTest::addColumn<QString>("x");
  QTest::addColumn<QString>("y");
  QTest::addColumn<int>("xDigits");
  QTest::addColumn<int>("yDigits");
  QTest::newRow("61") << "61" << 61 << "1766319049"
                      << "226153980" << 10 << 9;
  // Too long to write out: the identity x² − D·y² = 1 checks the digits.
  QTest::newRow("1018879") << "1018879" << 1018879 << QString() << QString() << 1368 << 1365;
}

void TForm1Test::ListMenuCopiesXAndYAsOneNumber() {
  QFETCH(QString, text);
  QFETCH(int, d);
  QFETCH(QString, x);
  QFETCH(QString, y);
  QFETCH(int, xDigits);
  QFETCH(int, yDigits);
  TypeText(form_->Edit1, text);
  QVERIFY(!ClickButton1());
  QWidget* lines = form_->ListBox1->viewport();
  QVERIFY(OpenContextMenu(lines, "&x kopieren"));
  const QString copiedX = QGuiApplication::clipboard()->text();
  QVERIFY(OpenContextMenu(lines, "&y kopieren"));
  const QString copiedY = QGuiApplication::clipboard()->text();

  const QRegularExpression number("\\A[1-9][0-9]*\\z");
  QVERIFY2(number.match(copiedX).hasMatch(), qPrintable(copiedX));
  QVERIFY2(number.match(copiedY).hasMatch(), qPrintable(copiedY));
  QCOMPARE(copiedX.size(), xDigits);
  QCOMPARE(copiedY.size(), yDigits);
  if (!x.isEmpty()) QCOMPARE(copiedX, x);
  if (!y.isEmpty()) QCOMPARE(copiedY, y);
  const mpz_class solutionX(copiedX.toStdString());
  const mpz_class solutionY(copiedY.toStdString());
  QVERIFY(solutionX * solutionX - d * solutionY * solutionY == 1);
}

void TForm1Test::DarkSchemeKeepsEveryTextReadable_data() {
  QTest::addColumn<bool>("switchedWhileOpen");
  QTest::newRow("dark scheme at start") << false;
  QTest::newRow("switched to dark while open") << true;
}

void TForm1Test::DarkSchemeKeepsEveryTextReadable() {
  QFETCH(bool, switchedWhileOpen);
  const QPalette light = QApplication::palette();
  // The light scheme keeps the white form.
  QCOMPARE(form_->palette().color(QPalette::Window), QColor(Qt::white));
  if (!switchedWhileOpen) form_.reset();
  QApplication::setPalette(DarkScheme());
  if (!switchedWhileOpen) init();
  // The desktop's change reaches an open window as a posted event.
  QTRY_VERIFY(form_->palette().color(QPalette::Window) != QColor(Qt::white));
  const QColor background = form_->palette().color(QPalette::Window);
  const QColor label = form_->Label1->palette().color(QPalette::WindowText);
  const QColor painted = form_->grab().toImage().pixelColor(4, 4);
  QApplication::setPalette(light);

  QVERIFY2(background.lightnessF() < 0.5F, qPrintable(background.name()));
  QCOMPARE(painted, background);
  QVERIFY2(ContrastRatio(label, background) >= 4.5,
           qPrintable(label.name() + " on " + background.name()));
  // Back to the light scheme, back to white.
  QTRY_COMPARE(form_->palette().color(QPalette::Window), QColor(Qt::white));
}

void TForm1Test::PasteKeepsTheFirstLine_data() {
  QTest::addColumn<QString>("copied");
  QTest::addColumn<QString>("how");
  for (const QString how : {"Ctrl+V", "Shift+Insert", "Einfügen", "middle button"}) {
    QTest::addRow("61 LF, %s", qPrintable(how)) << "61\n" << how;
    QTest::addRow("61 CR LF, %s", qPrintable(how)) << "61\r\n" << how;
    QTest::addRow("61 LF abc, %s", qPrintable(how)) << "61\nabc" << how;
  }
  QTest::newRow("61 without a line break, Ctrl+V") << "61"
                                                   << "Ctrl+V";
}

void TForm1Test::PasteKeepsTheFirstLine() {
  QFETCH(QString, copied);
  QFETCH(QString, how);
  QClipboard* clipboard = QGuiApplication::clipboard();
  QLineEdit* edit = form_->Edit1;
  edit->setFocus();
  edit->selectAll();
  if (how == "middle button") {
    if (!clipboard->supportsSelection()) QSKIP("this platform has no selection to paste");
    clipboard->setText(copied, QClipboard::Selection);
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), copied);
    edit->clear();
    QTest::mouseClick(edit, Qt::MiddleButton);
  } else {
    clipboard->setText(copied);
    QTRY_COMPARE(clipboard->text(), copied);
    if (how == "Ctrl+V") QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    if (how == "Shift+Insert") QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    if (how == "Einfügen") QVERIFY(OpenContextMenu(edit, "Einf&ügen\tStrg+V"));
  }
  QCOMPARE(edit->text(), "61");
  QVERIFY(!ClickButton1());
  QCOMPARE(Lines(form_->ListBox1), Run61WithHeader("D = 61"));
}

void TForm1Test::DefaultTextIsSelectedAtShow() {
  QCOMPARE(form_->Edit1->selectedText(), "1018879");
  QTest::keyClicks(form_->Edit1, "61");
  QCOMPARE(form_->Edit1->text(), "61");
}

void TForm1Test::NoSolutionLineSaysWhy_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("failsAfterItsLines");
  QTest::addColumn<QString>("note");
  QTest::newRow("2147483647, period 13004")
      << "2147483647" << false
      << "D = 2147483647: Die Periode hat 13004 Glieder, mehr als die 7499, die der Löser "
         "verarbeitet; die Lösung wurde nicht berechnet.";
  QTest::newRow("hex $7FFFFFFF")
      << "$7FFFFFFF" << false
      << "D = 2147483647: Die Periode hat 13004 Glieder, mehr als die 7499, die der Löser "
         "verarbeitet; die Lösung wurde nicht berechnet.";
  QTest::newRow("6938779, period 7514")
      << "6938779" << false
      << "D = 6938779: Die Periode hat 7514 Glieder, mehr als die 7499, die der Löser "
         "verarbeitet; die Lösung wurde nicht berechnet.";
  QTest::newRow("16, a square") << "16" << false << QString();
  QTest::newRow("1") << "1" << false << QString();
  QTest::newRow("61, solved") << "61" << false << QString();
  // The error box tells what happened; the list may not show the whole run.
  QTest::newRow("2147483647, failed after its lines") << "2147483647" << true << QString();
}

void TForm1Test::NoSolutionLineSaysWhy() {
  QFETCH(QString, text);
  QFETCH(bool, failsAfterItsLines);
  QFETCH(QString, note);
  if (failsAfterItsLines) form_->SetRun(WindowRunThenOutOfMemory);
  TypeText(form_->Edit1, text);
  QCOMPARE(ClickButton1().has_value(), failsAfterItsLines);
  QCOMPARE(Lines(form_->ListBox1), HeadlessLines(text));
  QListWidget* list = form_->ListBox1;
  QAccessibleInterface* lastLine = LastLineForScreenReader(list);
  QVERIFY(lastLine);
  QCOMPARE(lastLine->text(QAccessible::Name), list->item(list->count() - 1)->text());
  QCOMPARE(lastLine->text(QAccessible::Description), note);
  QCOMPARE(list->item(list->count() - 1)->toolTip(), note);
  // No other line carries the note.
  for (int row = 0; row + 1 < list->count(); ++row) QCOMPARE(list->item(row)->toolTip(), "");
}

void TForm1Test::ShiftF10OpensTheContextMenu_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("firstEntry");
  QTest::newRow("Edit1") << "Edit1"
                         << "&Rückgängig\tStrg+Z";
  QTest::newRow("ListBox1") << "ListBox1"
                            << "&Kopieren\tStrg+C";
}

void TForm1Test::ShiftF10OpensTheContextMenu() {
  QFETCH(QString, control);
  QFETCH(QString, firstEntry);
  TypeText(form_->Edit1, "61");
  QVERIFY(!ClickButton1());
  QWidget* target = form_->findChild<QWidget*>(control);
  target->setFocus();
  const std::optional<TMenuReading> menu =
      ReadContextMenu([target] { QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier); });
  QVERIFY(menu);
  QVERIFY(!menu->texts.isEmpty());
  QCOMPARE(menu->texts.front(), firstEntry);
  // F10 alone opens nothing.
  QVERIFY(!ReadContextMenu([target] { QTest::keyClick(target, Qt::Key_F10); }));
}

void TForm1Test::TabIntoTheListShowsTheFocus_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("empty list") << QString();
  QTest::newRow("after a run of 61") << "61";
}

void TForm1Test::TabIntoTheListShowsTheFocus() {
  QFETCH(QString, text);
  if (!text.isEmpty()) {
    TypeText(form_->Edit1, text);
    QVERIFY(!ClickButton1());
  }
  QListWidget* list = form_->ListBox1;
  form_->activateWindow();
  if (!QTest::qWaitForWindowActive(form_.get(), 1000)) QSKIP("the window is not active");
  form_->Edit1->setFocus();
  QTRY_VERIFY(form_->Edit1->hasFocus());
  const QImage unfocused = form_->grab(list->geometry().adjusted(-3, -3, 3, 3)).toImage();
  QTest::keyClick(form_->Edit1, Qt::Key_Tab);
  QTRY_VERIFY(list->hasFocus());
  const QImage focused = form_->grab(list->geometry().adjusted(-3, -3, 3, 3)).toImage();
  QVERIFY2(focused != unfocused, "the list looks the same with and without the focus");
}

// The current line that Tab leads to is framed, not tinted: a tinted line
// looks selected. A selected line is highlighted.
void TForm1Test::CurrentLineLooksSelectedOnlyWhenItIs() {
  TypeText(form_->Edit1, "61");
  QVERIFY(!ClickButton1());
  QListWidget* list = form_->ListBox1;
  form_->activateWindow();
  if (!QTest::qWaitForWindowActive(form_.get(), 1000)) QSKIP("the window is not active");
  form_->Edit1->setFocus();
  QTRY_VERIFY(form_->Edit1->hasFocus());
  QTest::keyClick(form_->Edit1, Qt::Key_Tab);
  QTRY_VERIFY(list->hasFocus());
  QVERIFY(list->currentItem() != nullptr);
  QVERIFY(list->selectedItems().isEmpty());
  // Right of the line's text, inside its frame.
  const auto lineBackground = [list] {
    const QRect line = list->visualItemRect(list->currentItem());
    return list->viewport()->grab(line).toImage().pixelColor(line.width() - 20, line.height() / 2);
  };
  QCOMPARE(lineBackground(), list->palette().color(QPalette::Base));
  // The frame: the line's top row is not the background throughout.
  const QRect line = list->visualItemRect(list->currentItem());
  const QImage drawn = list->viewport()->grab(line).toImage();
  int framed = 0;
  for (int x = 0; x < drawn.width(); ++x) {
    if (drawn.pixelColor(x, 0) != list->palette().color(QPalette::Base)) ++framed;
  }
  QVERIFY2(framed > drawn.width() / 4, qPrintable(QString::number(framed)));
  list->currentItem()->setSelected(true);
  QCOMPARE(lineBackground(), list->palette().color(QPalette::Highlight));
}

void TForm1Test::ScreenReaderAnnouncesAWindow() {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), "Pellsche Gleichung");
  // Its controls stay its children.
  QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(form_->Edit1)) >= 0, true);
}

void TForm1Test::ErrorBoxInWindowBlocksTheFormUntilClosed_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  const QString longText = QString("1234567890").repeated(20);
  QTest::newRow("abc, Escape") << "abc" << Qt::Key_Escape << Qt::KeyboardModifiers();
  QTest::newRow("abc, Return") << "abc" << Qt::Key_Return << Qt::KeyboardModifiers();
  QTest::newRow("abc, Enter") << "abc" << Qt::Key_Enter
                              << Qt::KeyboardModifiers(Qt::KeypadModifier);
  QTest::newRow("200 digits, Escape") << longText << Qt::Key_Escape << Qt::KeyboardModifiers();
}

void TForm1Test::ErrorBoxInWindowBlocksTheFormUntilClosed() {
  QFETCH(QString, text);
  QFETCH(Qt::Key, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  const QString message = "'" + text + "' ist kein gültiger Integerwert.";
  form_->SetErrorBoxInWindow(true);
  const QColor background =
      form_->grab(QRect(kBesideTheBox, QSize(1, 1))).toImage().pixelColor(0, 0);
  form_->Edit1->setText(text);
  const std::optional<TInWindowBoxReading> box = ClickButton1ForBoxInWindow(*form_, key, modifiers);
  QVERIFY(box);
  // An alert with the title as its name, as a box of its own is.
  QCOMPARE(box->role, QAccessible::AlertMessage);
  QCOMPARE(box->title, "Pellsche Gleichung");
  QCOMPARE(box->text, message);
  QCOMPARE(box->copied, message);
  QVERIFY2(box->offCentre.manhattanLength() <= 1,
           qPrintable(QString("%1,%2").arg(box->offCentre.x()).arg(box->offCentre.y())));
  QVERIFY(box->formBlocked);
  QVERIFY(box->focusInBox);
  QVERIFY(box->closeRefused);
  QVERIFY2(box->besideBox.lightness() < background.lightness(),
           qPrintable(box->besideBox.name() + " behind the box, " + background.name()));
  QVERIFY(box->closedByKey);
  QVERIFY(box->drawnInFull);
  // Closed by the key: the form as it was, the focus back on Button1, where
  // the click put it.
  QVERIFY(form_->findChild<QMessageBox*>() == nullptr);
  QVERIFY(form_->Edit1->isEnabled() && form_->Button1->isEnabled() && form_->ListBox1->isEnabled());
  QCOMPARE(form_->focusWidget(), form_->Button1);
  QCOMPARE(form_->grab(QRect(kBesideTheBox, QSize(1, 1))).toImage().pixelColor(0, 0), background);
  QVERIFY(form_->close());
}

void TForm1Test::DialogTooTallForTheWindowOpensOnItsOwn() {
  // A dialog taller than the part of the window it may cover.
  QDialog dialog(form_.get());
  dialog.setFixedSize(200, 300);
  const Qt::WindowFlags flags = dialog.windowFlags();
  QVERIFY(!TInWindowBox::Exec(dialog, *form_, QRect(0, 0, 502, 250)));
  QVERIFY(!dialog.isVisible());
  QVERIFY(dialog.isWindow());
  QCOMPARE(dialog.parentWidget(), form_.get());
  QCOMPARE(dialog.windowFlags(), flags);
  // The window is not blocked.
  QVERIFY(form_->Edit1->isEnabled() && form_->Button1->isEnabled() && form_->ListBox1->isEnabled());
}

// However long the message, the box fits its screen with OK in it: the
// message is cut in the middle, its beginning and its end (what was wrong)
// drawn; a screen reader and Ctrl+C have all of it.
void TForm1Test::LongMessageIsCutInTheMiddle_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("inWindow");
  const QString digits = QString("1").repeated(3000);
  QString words = QString("Lösung ").repeated(3000);
  words.truncate(20000);
  QTest::newRow("3000 digits, box of its own") << digits << false;
  QTest::newRow("3000 digits, box in the window") << digits << true;
  QTest::newRow("20000 characters, box of its own") << words << false;
  QTest::newRow("20000 characters, box in the window") << words << true;
}

void TForm1Test::LongMessageIsCutInTheMiddle() {
  QFETCH(QString, text);
  QFETCH(bool, inWindow);
  const QString message = "'" + text + "' ist kein gültiger Integerwert.";
  form_->SetErrorBoxInWindow(inWindow);
  form_->Edit1->setText(text);
  struct TReading {
    bool inWindow;
    bool fits;
    QString drawn;
    bool drawnInFull;
    QString screenReader;
    QString copied;
  };
  std::optional<TReading> reading;
  QTimer watcher;
  watcher.setInterval(20);
  connect(&watcher, &QTimer::timeout, [&] {
    auto* box = form_->findChild<QMessageBox*>();
    if (box == nullptr || !box->isVisible()) return;
    if (!reading) {
      QLabel* label = MessageLabel(box);
      const QAbstractButton* ok = box->button(QMessageBox::Ok);
      const QRect screen = box->screen()->availableGeometry();
      // The box and its OK on the screen, a box in the window within it.
      const bool fits =
          ok != nullptr && box->rect().contains(ok->geometry()) &&
          (box->isWindow()
               ? screen.contains(box->frameGeometry())
               : form_->rect().contains(box->geometry()) &&
                     screen.contains(form_->mapToGlobal(box->geometry().bottomRight())));
      QGuiApplication::clipboard()->clear();
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      reading = TReading{!box->isWindow(),
                         fits,
                         label ? DrawnText(label) : QString(),
                         label != nullptr && DrawnInFull(box, label),
                         label ? ScreenReaderText(label) : QString(),
                         QGuiApplication::clipboard()->text()};
    }
    box->reject();
  });
  watcher.start();
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  watcher.stop();
  QVERIFY(reading);
  QCOMPARE(reading->inWindow, inWindow);
  QVERIFY(reading->fits);
  QVERIFY(reading->drawnInFull);
  // Cut once, in the middle: as much of the beginning as of the end.
  const qsizetype cut = reading->drawn.indexOf(QChar(0x2026));
  QVERIFY2(cut > 40 && reading->drawn.count(QChar(0x2026)) == 1, qPrintable(reading->drawn));
  const qsizetype kept = reading->drawn.size() - 1 - cut;
  QCOMPARE(cut, kept);
  QCOMPARE(reading->drawn, message.first(kept) + QChar(0x2026) + message.last(kept));
  QCOMPARE(reading->screenReader, message);
  QCOMPARE(reading->copied, message);
}

// box reports.
void TForm1Test::ErrorBoxTakesTheFocusInOneStep_data() {
  QTest::addColumn<bool>("inWindow");
  QTest::newRow("box of its own") << false;
  QTest::newRow("box in the window") << true;
}

void TForm1Test::ErrorBoxTakesTheFocusInOneStep() {
  QFETCH(bool, inWindow);
  form_->SetErrorBoxInWindow(inWindow);
  form_->Edit1->setText("abc");
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  QCOMPARE(QApplication::focusWidget(), form_->Edit1);
  const std::optional<TBoxFocusReading> box = PressButton1ForBoxFocus(*form_);
  QVERIFY(box);
  QCOMPARE(box->focusSteps, QStringList{"OK"});
  QCOMPARE(box->focused, QStringList{"OK"});
  QCOMPARE(box->iconName, "Fehler");
}

// A window with its own title bar keeps its fixed size where the compositor
// holds it to it; of free size (weston maximises it all the same) it is
// bounded by nothing once shown and takes the size it is given, the bar
// across its width and its controls in the middle below the bar.
void TForm1Test::TitleBarWindowSizing_data() {
  QTest::addColumn<bool>("free");
  QTest::newRow("fixed") << false;
  QTest::newRow("free") << true;
}

void TForm1Test::TitleBarWindowSizing() {
  QFETCH(bool, free);
  QWidget window;
  window.setFixedSize(300, 200);
  auto* control = new QLabel(QStringLiteral("D = "), &window);
  control->setGeometry(10, 10, 40, 14);
  const TTitleBar* bar =
      TTitleBar::AddTo(&window, TTitleBar::TButtons::MinimiseAndClose,
                       free ? TTitleBar::TSizing::Free : TTitleBar::TSizing::Fixed);
  const QSize made(300, 200 + TTitleBar::kHeight);
  const QPoint below(10, 10 + TTitleBar::kHeight);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(window.size(), made);
  QCOMPARE(control->pos(), below);
  // The limits that the compositor is told.
  const QSize unbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QCOMPARE(window.windowHandle()->minimumSize(), free ? QSize(0, 0) : made);
  QCOMPARE(window.windowHandle()->maximumSize(), free ? unbounded : made);

  const QSize large(700, 500);
  window.resize(large);
  if (!free) {
    QCOMPARE(window.size(), made);
    return;
  }
  QTRY_COMPARE(window.size(), large);
  QCOMPARE(bar->width(), large.width());
  QCOMPARE(control->pos(), below + QPoint((700 - 300) / 2, (500 - 230) / 2));
  window.resize(made);
  QTRY_COMPARE(window.size(), made);
  QCOMPARE(control->pos(), below);
}

// A message box fixes its size anew whenever its layout asks; of free size
// it keeps the size it was given.
void TForm1Test::TitleBarMessageBoxOfFreeSizeKeepsItsSize() {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Pellsche Gleichung"),
                  QStringLiteral("'abc' ist kein gültiger Integerwert."), QMessageBox::Ok);
  const TTitleBar* bar =
      TTitleBar::AddTo(&box, TTitleBar::TButtons::CloseOnly, TTitleBar::TSizing::Free);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  const QSize large = box.size() + QSize(400, 300);
  box.resize(large);
  QTRY_COMPARE(box.size(), large);
  box.layout()->invalidate();
  QCoreApplication::sendPostedEvents(&box, QEvent::LayoutRequest);
  QCOMPARE(box.size(), large);
  QCOMPARE(bar->width(), large.width());
}

QTEST_MAIN(TForm1Test)
#include "tst_tform1.moc"
