// SPDX-License-Identifier: MIT
#include "app/TForm1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFocusFrame>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/Contrast.h"
#include "app/TInWindowBox.h"
#include "app/TSingleLineEdit.h"
#include "app/TTitleBar.h"
#include "app/WaitCursor.h"
#include "app/WaylandShell.h"
#include "app/WindowTexts.h"
#include "platform/Exceptions.h"
#include "run/DefaultInput.h"
#include "run/PeriodNote.h"

namespace {

constexpr int kClientWidth = 502;
constexpr int kClientHeight = 511;
constexpr int kFontPixelSize = 12;
constexpr int kItemHeight = 14;
// Between the list's last whole line and its frame's bottom edge.
constexpr int kBottomEdgeRoom = 1;
// The project's icon, built into the program as a Qt resource.
constexpr char kIconResource[] = ":/pellsche-gleichung.svg";
// A word of the error box longer than this may break between any two characters.
constexpr qsizetype kLongestUnbrokenWord = 30;
// The error box shows at most this many lines of its message: enough to see
// what was wrong, and a box that fits any screen a window of 502 x 511
// pixels is used on, at scale 2 too, its OK within reach.
constexpr int kMostMessageLines = 8;
// Of the screen's free height, what the box leaves for a window manager's
// title bar and a compositor's panel, which the program cannot always see.
constexpr int kScreenReserve = 96;
// The contrast that normal text needs against its background to be read
// (the ratio of the two relative luminances, each plus 0.05).
constexpr double kReadableContrast = 4.5;

// A top-level QWidget is announced as a plain client area; TForm1 is the
// application's window, and a screen reader should say so.
QAccessibleInterface* AccessibleForm(const QString& className, QObject* object) {
  if (className != QLatin1String("TForm1") || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

// Every line of ListBox1 is kItemHeight pixels high, whatever the font
// that stands in for Verdana asks for. The current line, once the keyboard
// has moved the focus (or the window got it back, after a restore), is
// framed by a dotted line: the style would tint it, and a tinted line looks
// selected when it is not.
class TListLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kItemHeight);
    return size;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem line(option);
    line.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, line, index);
    if ((option.state & QStyle::State_HasFocus) == 0 ||
        (option.state & QStyle::State_KeyboardFocusChange) == 0) {
      return;
    }
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->setPen(
        QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 0,
             Qt::DotLine));
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
};

// The lines of ListBox1 as the run writes them. They are collected and added
// in one batch: a long period gives over a thousand lines, and adding them one
// at a time lays out the list each time. Flush is called after a failed run
// as well, so the lines appended before the failure are shown.
class TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(QListWidget* list) : list_(list) {}
  void Clear() override {
    pending_.clear();
    list_->clear();
  }
  void Add(const std::string& line) override {
    pending_.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  }
  void Flush() {
    list_->addItems(pending_);
    pending_.clear();
  }

 private:
  QListWidget* list_;
  QStringList pending_;
};

// The window as the run sees it: the text of Edit1 and the lines of ListBox1.
class TFormCalculationWindow : public TCalculationWindow {
 public:
  TFormCalculationWindow(QLineEdit* edit, TListBoxStrings& items) : edit_(edit), items_(items) {}
  std::string InputText() override { return edit_->text().toStdString(); }
  TStrings& Items() override { return items_; }

 private:
  QLineEdit* edit_;
  TListBoxStrings& items_;
};

// Where each character as the reader sees it begins in text, and its end:
// a surrogate pair or an accent with its letter is one character.
std::vector<qsizetype> CharacterBoundaries(const QString& text) {
  std::vector<qsizetype> boundaries{0};
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
    boundaries.push_back(end);
  }
  return boundaries;
}

// QMessageBox wraps its text between words only, so a long input text, one
// word in quotes, would run off the box's edge. A zero-width space between
// the characters of every long word lets a line break anywhere in it.
QString WrappableAnywhere(const QString& message) {
  QStringList words = message.split(QLatin1Char(' '));
  for (QString& word : words) {
    if (word.size() <= kLongestUnbrokenWord) continue;
    // Between characters as the reader sees them.
    const std::vector<qsizetype> boundaries = CharacterBoundaries(word);
    QString wrappable;
    for (std::size_t next = 1; next < boundaries.size(); ++next) {
      if (next > 1) wrappable += QChar(0x200B);
      wrappable += word.sliced(boundaries[next - 1], boundaries[next] - boundaries[next - 1]);
    }
    word = wrappable;
  }
  return words.join(QLatin1Char(' '));
}

// The first and the last kept characters of text, an ellipsis between them.
QString CutInTheMiddle(const QString& text, const std::vector<qsizetype>& boundaries,
                       std::size_t kept) {
  const std::size_t characters = boundaries.size() - 1;
  return text.first(boundaries[kept]) + QChar(0x2026) + text.sliced(boundaries[characters - kept]);
}

// The error box. Ctrl+C puts its message on the clipboard, as message boxes
// do on Windows, so that it can be pasted into a report without selecting it
// first.
class TErrorBox : public QMessageBox {
 public:
  TErrorBox(const QString& message, QWidget* parent)
      : QMessageBox(QMessageBox::Critical, QString::fromUtf8(window_texts::kApplicationTitle),
                    WrappableAnywhere(message), QMessageBox::Ok, parent),
        message_(message) {
    // A screen reader reads the message as it is, without the zero-width
    // spaces, and without taking an "&" of the input for a key mark; and it
    // names the icon, which says the box reports an error. Qt names the
    // box's labels so.
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      label->setAccessibleName(message);
    }
    if (auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
      icon->setAccessibleName(QString::fromUtf8(window_texts::kErrorIconName));
    }
    // The button row passes its focus on to OK, and so reports the focus as
    // its own: a screen reader would find two focused objects. Nothing
    // focuses the row itself; the box puts the focus on OK directly.
    if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->setFocusProxy(nullptr);
  }

 protected:
  // The box takes its size from its message as it is shown, before it is
  // drawn; it is fitted to its screen then.
  void showEvent(QShowEvent* event) override {
    // A window that nobody placed, which its dialog centres over its parent.
    const bool placedAsShown = isWindow() && !testAttribute(Qt::WA_Moved);
    QMessageBox::showEvent(event);
    // Centred again once cut: it was centred at its full height.
    if (FitMessageToScreen() && placedAsShown) adjustPosition(parentWidget());
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      QGuiApplication::clipboard()->setText(message_);
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

 private:
  // A message too long for the box is cut in the middle: its beginning and
  // its end (what was wrong with it) stay in view, and OK stays on the
  // screen. A screen reader and Ctrl+C still have all of it.
  // Whether the message was cut.
  bool FitMessageToScreen() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || screen() == nullptr) return false;
    const QFontMetrics metrics = label->fontMetrics();
    const int width = label->contentsRect().width();
    const auto height = [&](const QString& text) {
      return metrics
          .boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX),
                        static_cast<int>(label->alignment()) | Qt::TextWordWrap, text)
          .height();
    };
    const int textHeight = height(label->text());
    const int rest = this->height() - textHeight;
    const int room =
        std::max(metrics.lineSpacing(),
                 std::min(kMostMessageLines * metrics.lineSpacing(),
                          screen()->availableGeometry().height() - kScreenReserve - rest));
    if (textHeight <= room) return false;
    // The most characters kept at either end with which the text still fits.
    const std::vector<qsizetype> boundaries = CharacterBoundaries(message_);
    std::size_t fits = 0;
    std::size_t tooMany = (boundaries.size() - 1) / 2 + 1;
    while (tooMany - fits > 1) {
      const std::size_t kept = (fits + tooMany) / 2;
      (height(WrappableAnywhere(CutInTheMiddle(message_, boundaries, kept))) <= room ? fits
                                                                                     : tooMany) =
          kept;
    }
    setText(WrappableAnywhere(CutInTheMiddle(message_, boundaries, fits)));
    return true;
  }

  QString message_;
};

// The run that Button1 starts unless a test replaces it.
void RecordWindowCalculation(TCalculationWindow& window, TRunResult& result) {
  RecordCalculation(window, result, TMinusOne::Skip);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      run_(RecordWindowCalculation),
      errorBoxInWindow_(TInWindowBox::Wanted()) {
  // Installed once, before anything asks for the window's accessible object.
  static const bool accessibleFormInstalled = (QAccessible::installFactory(AccessibleForm), true);
  (void)accessibleFormInstalled;
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(window_texts::kApplicationTitle));
  // No Verdana on the machine: the font matcher picks its stand-in.
  QFont font(QStringLiteral("Verdana"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kFontPixelSize);
  setFont(font);
  UseSchemeColours();
  setAutoFillBackground(true);
  setFixedSize(kClientWidth, kClientHeight);
  setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));

  // The label first, as it reads from left to right; the tab order is set below.
  Label1 = new QLabel(QString::fromUtf8(window_texts::kLabelCaption), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(24, 20, 26, 14);

  Edit1 = new TSingleLineEdit(QString::fromUtf8(run_texts::kDefaultInput), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(72, 16, 121, 22);
  // Selected, as a focused field's text is: the first keystroke replaces it.
  Edit1->selectAll();
  Edit1->installEventFilter(this);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  // Whole lines only: the list is shortened to its frame plus whole lines,
  // the largest such height within 438 pixels. One pixel more below the
  // lines keeps the frame's bottom edge: at a fractional scale (1.25, 1.5)
  // the lines' area is rounded out to whole screen pixels and would paint
  // over an edge that lies right below it.
  const int frameHeight = 2 * ListBox1->frameWidth() + kBottomEdgeRoom;
  ListBox1->setGeometry(16, 56, 473, frameHeight + (438 - frameHeight) / kItemHeight * kItemHeight);
  ListBox1->setSortingEnabled(false);
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Scrolling by whole items keeps the top line whole.
  ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  ListBox1->setItemDelegate(new TListLineDelegate(ListBox1));
  ListBox1->installEventFilter(this);
  // The style draws no focus on the list's frame, and an empty list has no
  // current line to mark: a frame around the list shows where Tab went.
  listFocusFrame_ = new QFocusFrame(this);
  CreateListMenu();

  Button1 = new QPushButton(QString::fromUtf8(window_texts::kButtonCaption), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(208, 16, 177, 25);
  // No default button: Enter in Edit1 starts nothing. Return and Enter on
  // the focused button press it (see eventFilter).
  Button1->setAutoDefault(false);
  Button1->setDefault(false);
  Button1->installEventFilter(this);

  // What a screen reader says: the label names the field, as its buddy; the
  // button says its caption; the list says what it holds.
  Label1->setBuddy(Edit1);
  ListBox1->setAccessibleName(QString::fromUtf8(window_texts::kListName));

  setTabOrder(Edit1, ListBox1);
  setTabOrder(ListBox1, Button1);
  Edit1->setFocus();

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

  // Centred on the screen when shown. Where the screen is too small (a high
  // scale factor), the frame's top-left corner stays inside its free area,
  // so that the title bar can be reached to move the window.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QPoint centred = area.center() - rect().center();
    move(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
  }

  // Qt's own title bar on Wayland offers maximise, which a window of fixed
  // size cannot follow: the compositor may end the connection (weston) or
  // move the window (mutter). The program draws its own there instead.
  if (TTitleBar::Needed()) TTitleBar::AddTo(this, TTitleBar::TButtons::MinimiseAndClose);
  // Alt+Space would press the focused button where the compositor hands the
  // key on (weston, KWin); it asks for the window menu there instead.
  if (wayland_shell::OnWayland()) wayland_shell::AddWindowMenuKey(this);
  wayland_shell::KeepTitleBarOnScreen(this);
}

void TForm1::UseSchemeColours() {
  // White, as the window has always been, wherever the scheme's text reads
  // on white: a light scheme. A dark scheme's light text would vanish on
  // white, and the field, the button and the list are dark there: the form
  // takes the scheme's own window colour then, as they take theirs.
  const QPalette scheme = QApplication::palette(this);
  QPalette colours;
  if (Contrast(scheme.color(QPalette::WindowText), Qt::white) >= kReadableContrast) {
    colours.setColor(QPalette::Window, Qt::white);
  }
  setPalette(colours);
}

bool TForm1::event(QEvent* event) {
  // The user switched the colour scheme while the window is open.
  if (event->type() == QEvent::ApplicationPaletteChange) UseSchemeColours();
  return QWidget::event(event);
}

void TForm1::CreateListMenu() {
  const auto addAction = [this](const QString& text, auto handler) {
    auto* action = new QAction(text, ListBox1);
    connect(action, &QAction::triggered, this, handler);
    ListBox1->addAction(action);
    return action;
  };
  // The list handles the keys itself (see eventFilter); the menu only names
  // them after a tab, as Qt's own context menus do.
  const auto withKey = [](const char* text, QKeySequence::StandardKey key) {
    return QString::fromUtf8(text) + QLatin1Char('\t') +
           QKeySequence(key).toString(QKeySequence::NativeText);
  };
  copyLinesAction_ =
      addAction(withKey(window_texts::kCopyLines, QKeySequence::Copy), &TForm1::CopySelectedLines);
  selectAllAction_ = addAction(withKey(window_texts::kSelectAllLines, QKeySequence::SelectAll),
                               [this] { ListBox1->selectAll(); });
  auto* separator = new QAction(ListBox1);
  separator->setSeparator(true);
  ListBox1->addAction(separator);
  const auto copy = [](const std::string& number) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(number));
  };
  copyXAction_ = addAction(QString::fromUtf8(window_texts::kCopyX),
                           [this, copy] { copy(lastRun_.solution.x); });
  copyYAction_ = addAction(QString::fromUtf8(window_texts::kCopyY),
                           [this, copy] { copy(lastRun_.solution.y); });
  ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TForm1::UpdateListMenu);
  UpdateListMenu();
}

void TForm1::UpdateListMenu() {
  copyLinesAction_->setEnabled(!ListBox1->selectedItems().isEmpty());
  selectAllAction_->setEnabled(ListBox1->count() > 0);
  // A failed run may have stopped within the digits of x or y.
  const bool solved = lastRun_.end == TRunEnd::Solved;
  copyXAction_->setEnabled(solved);
  copyYAction_->setEnabled(solved);
}

void TForm1::SetRun(TRun run) {
  run_ = std::move(run);
}

void TForm1::Button1Click() {
  TRunResult result;
  std::exception_ptr error;
  {
    TWaitCursor busy;
    TListBoxStrings items(ListBox1);
    TFormCalculationWindow window(Edit1, items);
    try {
      run_(window, result);
    } catch (...) {
      error = std::current_exception();
    }
    // The lines appended before a failure stay.
    try {
      items.Flush();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  // A run that failed after it had found its end (the list took no more
  // lines, say) still failed: its list may stop short.
  if (error) {
    result.end = TRunEnd::Failed;
    result.error = ExceptionDisplayText(error);
  }
  lastRun_ = std::move(result);
  // The list shows this run alone: from its first line, whatever the last
  // run scrolled to.
  ListBox1->scrollToTop();
  UpdateListMenu();
  NoteWhyThereIsNoSolution();
  if (error) ShowError(lastRun_.error);
}

void TForm1::NoteWhyThereIsNoSolution() {
  // After a period longer than the solver takes, "keine Lösung" only says
  // that the solution was not computed; the note says so.
  if (lastRun_.end != TRunEnd::NoSolution || lastRun_.reason != TNoSolutionReason::PeriodTooLong ||
      ListBox1->count() == 0) {
    return;
  }
  // "keine Lösung" is the run's last line.
  QListWidgetItem* last = ListBox1->item(ListBox1->count() - 1);
  const QString note = QString::fromStdString(
      PeriodTooLongNote(*lastRun_.d, static_cast<std::size_t>(*lastRun_.period)));
  last->setToolTip(note);
  last->setData(Qt::AccessibleDescriptionRole, note);
}

void TForm1::ShowError(const std::string& text) {
  const QString message = QString::fromStdString(text);
  TErrorBox box(message, this);
  if (errorBoxInWindow_ && ShowErrorInWindow(box)) return;
  // Only closing ends the box: no maximise, and minimising would leave the
  // window blocked behind it.
  if (TTitleBar::Needed()) TTitleBar::AddTo(&box, TTitleBar::TButtons::CloseOnly);
  if (wayland_shell::OnWayland()) wayland_shell::AddWindowMenuKey(&box);
  box.exec();
}

void TForm1::SetErrorBoxInWindow(bool inWindow) {
  errorBoxInWindow_ = inWindow;
}

bool TForm1::ShowErrorInWindow(QMessageBox& box) {
  // Over the form below the title bar. A screen reader names a box inside
  // the window by its accessible name, not by its title.
  QRect form = rect();
  if (const auto* bar = findChild<TTitleBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    form.setTop(bar->geometry().bottom() + 1);
  }
  box.setAccessibleName(box.windowTitle());
  return TInWindowBox::Exec(box, *this, form);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::FocusIn) listFocusFrame_->setWidget(ListBox1);
  if (watched == ListBox1 && event->type() == QEvent::FocusOut) listFocusFrame_->setWidget(nullptr);
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Shift+F10 opens the context menu as the Menu key does, where the
  // keyboard works: at the field's cursor, at the list's current line.
  if ((watched == Edit1 || watched == ListBox1) && key->key() == Qt::Key_F10 &&
      key->modifiers() == Qt::ShiftModifier) {
    OpenContextMenuByKey(static_cast<QWidget*>(watched));
    return true;
  }
  // Once per press: held down, Return would start one run after the other.
  if (watched == Button1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    if (!key->isAutoRepeat()) Button1->click();
    return true;
  }
  // The list view's own Ctrl+C copies the current line only. Ctrl+A is the
  // view's own.
  if (watched == ListBox1 && key->matches(QKeySequence::Copy)) {
    CopySelectedLines();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::OpenContextMenuByKey(QWidget* control) {
  QPoint at = control->rect().center();
  if (control == Edit1) {
    at = Edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  } else if (QListWidgetItem* current = ListBox1->currentItem()) {
    at = ListBox1->viewport()->mapTo(ListBox1, ListBox1->visualItemRect(current).center());
  }
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
  QApplication::sendEvent(control, &menu);
}

void TForm1::CopySelectedLines() {
  QModelIndexList rows = ListBox1->selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  // Selection order is click order; the clipboard gets the lines in list order.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList lines;
  for (const QModelIndex& row : rows) lines.append(row.data().toString());
  QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}
