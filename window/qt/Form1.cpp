#include "window/qt/Form1.h"

#include "window/CopyCommand.h"
#include "window/FormScale.h"
#include "window/Fortune.h"
#include "window/qt/Conversions.h"
#include "window/qt/JapaneseFont.h"
#include "window/qt/QtColours.h"
#include "window/qt/WrappedLabel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace tamrivex {

namespace {

// How much narrower than the text it draws Fusion (also under qt6ct's style,
// which wraps it) sizes a menu item, as Qt 6.4 and 6.8 alike do; it elides
// the difference away ("コピー(&C)" to "コピ…C)"). Its elision counts the
// access key's hidden "&" as room taken, and it draws the check column 0.79
// of the item's height wide (21 px at least) where it sized it at the least:
// from 16 pt up the text loses that too. Other styles size what they draw.
int ItemTextShortfall(const QMenu& menu, QAction* item)
{
    const QStyle* style = menu.style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    if (style->name() != QLatin1StringView("fusion"))
        return 0;
    const int accessKey = qCeil(QFontMetricsF(menu.font()).horizontalAdvance(QLatin1Char('&')));
    const int leastCheckColumn = qRound(21 * menu.logicalDpiX() / 96.0);
    const int checkColumn = int(menu.actionGeometry(item).height() * 0.79);
    return accessKey + std::max(0, checkColumn - leastCheckColumn);
}

} // namespace

// A fixed-size window: it can be moved, minimised and closed; it offers no
// maximise, in its title-bar hints (Motif) and its size hints alike.
Form1::Form1(Clock clock)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      clock_(std::move(clock))
{
    setObjectName(QLatin1StringView(form::Form1.Name));
    setWindowTitle(QLatin1StringView(form::Form1.Title));
    setAccessibleName(windowTitle());
    // The client area's place and size; Qt puts the frame around it.
    setGeometry(ToQRect(form::Form1.ClientArea.Pixels()));
    setFixedSize(size());

    // Label2 is the window's first child, Label1 its second.
    label2_ = new WrappedLabel(form::Label2, this);
    label1_ = new WrappedLabel(form::Label1, this);
    for (WrappedLabel* label : {label1_, label2_})
        label->setFont(JapaneseFont(font()));

    // The keys, as the window's actions: Ctrl+C (and whatever else the
    // platform calls Copy: Ctrl+Insert on X11) copies; Escape closes, as a
    // message box does; Shift+F10 opens the menu, as the Menu key does (Qt
    // turns that one into a context menu event itself).
    copy_ = new QAction(ToQString(form::CopyCommand), this);
    copy_->setShortcuts(QKeySequence::Copy);
    copy_->setShortcutVisibleInContextMenu(true);
    connect(copy_, &QAction::triggered, this, &Form1::CopyFortune);
    auto* close = new QAction(this);
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QAction::triggered, this, &QWidget::close);
    auto* menu = new QAction(this);
    menu->setShortcut(QKeyCombination(Qt::ShiftModifier, Qt::Key_F10));
    connect(menu, &QAction::triggered, this, [this] { ShowMenu({}, true); });
    addActions({copy_, close, menu});
}

bool Form1::Load()
{
    const std::optional<ClockFields> clock = clock_();
    if (!clock)
        return false;
    const Reading reading = ComputeReading(*clock);
    label1_->SetText(ToQString(reading.VerdictText));
    label2_->SetText(ToQString(reading.AttributeText));
    loaded_ = true;
    FollowTextSize();
    // Read out when the window appears: the window's description.
    setAccessibleDescription(FortuneText());
    return true;
}

// The desktop's em in pixels: the window's font, as the theme sets it.
int Form1::DesktopEm() const
{
    const QFont desktop = font();
    // (Where no font file could be read, Qt knows no pixel size: the points.)
    int em = QFontInfo(desktop).pixelSize();
    if (em <= 0)
        em = qRound(desktop.pointSizeF() * logicalDpiY() / 72.0);
    return em > 0 ? em : form::FloorEm(96);
}

// The form at the desktop's text size: the window and both boxes laid out
// at the layout DPI that size asks for (as far as the screen's free area
// holds the window and its frame), the labels' em fitted again, the labels
// made taller where the screen's width held the form back (so that the
// text keeps the user's size in more lines), and the window moved only as
// far as it takes to stay on the screen. Qt lays out at 96 DPI in
// device-independent pixels, whatever the screen's scale. Where Qt knows no
// usable screen area (a nonsense scale factor), the form grows with the text
// where it stands.
void Form1::FollowTextSize()
{
    const int desktopEm = DesktopEm();
    const QScreen* const shownOn = screen();
    const std::optional<form::PixelRect> area =
        shownOn ? form::Usable(ToEdges(shownOn->availableGeometry())) : std::nullopt;
    // Known once a window manager has framed the window; none before.
    const form::PixelSize frame = FrameExtra();
    laidOutFrame_ = frame;
    const int textDpi = form::LayoutDpi(96, desktopEm);
    int layoutDpi = textDpi, room = 0;
    if (area) {
        const form::PixelSize available{area->Width, area->Height};
        layoutDpi = form::CappedLayoutDpi(textDpi, 96, frame, available);
        room = form::RoomToGrow(textDpi, layoutDpi, frame, available);
    }
    const int inset = form::Inset(layoutDpi);
    const form::FormBoxes base = form::BoxesAt(layoutDpi);
    label1_->SetBox(ToQRect(base.Label1), inset);
    label2_->SetBox(ToQRect(base.Label2), inset);
    const form::FormBoxes boxes = form::BoxesAt(layoutDpi, FitLabels(desktopEm, layoutDpi, room));
    label1_->SetBox(ToQRect(boxes.Label1), inset);
    label2_->SetBox(ToQRect(boxes.Label2), inset);
    AlignInk();
    const QSize client(boxes.Client.Width, boxes.Client.Height);
    setFixedSize(client);
    const std::optional<form::PixelRect> outer = form::Usable(ToEdges(frameGeometry()));
    if (area && outer) {
        const form::PixelRect kept = form::KeepInside(
            {outer->X, outer->Y, client.width() + frame.Width, client.height() + frame.Height},
            *area);
        // The client area's place: the frame's, less the frame's top-left edges.
        const QPoint edges = geometry().topLeft() - QPoint(outer->X, outer->Y);
        setGeometry(QRect(QPoint(kept.X, kept.Y) + edges, client));
    }
}

// Where the screen the window is on changes size, free area or DPI (xrandr,
// a panel added, a monitor's mode, the desktop's text scale), the window is
// laid out again as a fresh start there would be, so that it and its frame stay whole on it.
// Queued: a resize brings both signals, and the window manager's new work area comes after them.
void Form1::FollowScreen(QScreen* screen)
{
    disconnect(screenGeometry_);
    disconnect(screenArea_);
    disconnect(screenDpi_);
    if (!screen)
        return;
    const auto layOut = [this] {
        QMetaObject::invokeMethod(this, &Form1::FollowTextSize, Qt::QueuedConnection);
    };
    screenGeometry_ = connect(screen, &QScreen::geometryChanged, this, layOut);
    screenArea_ = connect(screen, &QScreen::availableGeometryChanged, this, layOut);
    // (Qt 6.4's word for a new device pixel ratio; later ones send an event.)
    screenDpi_ =
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Form1::FollowPixelRatio);
}

// A new DPI (Xft/DPI through XSETTINGS, as GNOME's Large Text sets it on
// X11) gives the screen a new device pixel ratio. Qt (6.4 to 6.8, xcb) draws
// the text at it but keeps the native window, its fixed-size hints and the
// rest of what it drew at the old one: asked again for its fixed size, it sets
// the window and hints anew, and the window is drawn again. The screen's
// area in pixels changed with it, so the form is laid out again too.
void Form1::FollowPixelRatio()
{
    // (Only for a ratio the window was not yet drawn at: asking makes Qt
    // check the ratio again, and say so again. Qt also says so as it makes
    // the window, at the right size, and a nonsense scale factor gives no
    // ratio at all and a geometry past what an int holds.)
    const qreal ratio = devicePixelRatioF();
    if (!isVisible() || !windowHandle() || !std::isfinite(ratio) || ratio == shownRatio_)
        return;
    shownRatio_ = ratio;
    windowHandle()->resize(minimumSize());
    update();
    QMetaObject::invokeMethod(this, &Form1::FollowTextSize, Qt::QueuedConnection);
}

// (Qt 6.6 and later's word for a new device pixel ratio.)
bool Form1::event(QEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        FollowPixelRatio();
#endif
    return QWidget::event(event);
}

form::PixelSize Form1::FrameExtra() const
{
    return form::FrameExtra(ToEdges(frameGeometry()), ToEdges(geometry()));
}

// One size for both labels: the desktop's, or the largest below it (down to
// the floor, which is lower where the screen made the form smaller than at
// 96 DPI) at which the verdict and the attributes both show whole, in boxes
// made taller by no more than room between them (what is left of it going to
// the leading of the ones that grew); and one side margin for
// both, the inset only where neither loses a line to it. Returns how much
// taller each box is to be (nothing where the text is cut even so).
std::array<int, 2> Form1::FitLabels(int desktopEm, int layoutDpi, int room)
{
    QFont japanese = JapaneseFont(font());
    const WrappedLabel* const labels[] = {label1_, label2_};
    const auto taller = [&] {
        return form::TallerToShowWhole(
            room, [&](int label, int taller) { return labels[label]->FitsWhole(japanese, taller); },
            [&](int label) { return labels[label]->TightestPitch(japanese); });
    };
    const int em = form::FittingEm(desktopEm, form::FloorEm(std::min(96, layoutDpi)), [&](int em) {
        japanese.setPixelSize(em);
        return taller().has_value();
    });
    japanese.setPixelSize(em);
    const std::array<int, 2> grown = form::WithLeading(
        taller().value_or(std::array<int, 2>{}), room,
        [&](int label, int taller) { return labels[label]->LeadingToGrow(japanese, taller); });
    const int side = std::min(label1_->SideMarginIn(japanese, grown[0]),
                              label2_->SideMarginIn(japanese, grown[1]));
    for (WrappedLabel* label : {label1_, label2_}) {
        label->setFont(japanese);
        label->SetSideMargin(side);
    }
    return grown;
}

// One left edge for the ink too, in the labels as laid out: the text whose
// first characters stand further in (ぎ beside 数) moves left to the
// other's, never into a narrower line.
void Form1::AlignInk()
{
    for (WrappedLabel* label : {label1_, label2_})
        label->SetInkShift(0);
    const int indents[] = {label1_->InkIndent(), label2_->InkIndent()};
    const int least = std::min(indents[0], indents[1]);
    label1_->SetInkShift(indents[0] - least);
    label2_->SetInkShift(indents[1] - least);
}

QString Form1::FortuneText() const
{
    QString fortune;
    form::WriteFortune(ToUtf16View(label1_->text()), ToUtf16View(label2_->text()), u"\n",
                       std::back_inserter(fortune));
    return fortune;
}

void Form1::ExplainNoJapaneseFont()
{
    label1_->ShowInstead(QStringLiteral(
        "No font on this system can show Japanese, so the fortune cannot be shown."));
    label2_->ShowInstead(QStringLiteral(
        "Install fonts-ipaexfont-gothic or fonts-noto-cjk. Ctrl+C copies the fortune."));
}

void Form1::CopyFortune() const { QGuiApplication::clipboard()->setText(FortuneText()); }

// Once shown, the window follows the screen it is on (Qt gives a window its
// screen only once it exists).
void Form1::showEvent(QShowEvent* event)
{
    if (!followingScreens_ && windowHandle()) {
        followingScreens_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            FollowScreen(screen);
            QMetaObject::invokeMethod(this, &Form1::FollowTextSize, Qt::QueuedConnection);
        });
        FollowScreen(windowHandle()->screen());
    }
    FollowFrame();
    QWidget::showEvent(event);
}

// Where the window's frame turns out other than it was laid out for (none is
// known before a window manager frames the window), it is laid out again for
// it, so that window and frame keep to the screen's free area. (A window
// manager frames a window before it maps it, so it is framed by its first
// paint; Qt has no event of its own for the frame.)
void Form1::FollowFrame()
{
    if (loaded_ && FrameExtra() != laidOutFrame_) {
        laidOutFrame_ = FrameExtra();
        QMetaObject::invokeMethod(this, &Form1::FollowTextSize, Qt::QueuedConnection);
    }
}

// What Qt asks to be painted: the window's own rect() overflows where a
// nonsense scale factor left Qt no sane geometry for it.
void Form1::paintEvent(QPaintEvent* event)
{
    FollowFrame();
    QPainter(this).fillRect(event->rect(),
                            ResolveColour(form::Form1.BackColour, QApplication::palette()));
}

// A maximise button that a window manager or Qt's own Wayland decoration
// draws all the same does nothing: the state is refused, the size never was.
// Where the desktop's font changes while open (a theme, its settings), the
// window takes it and grows or shrinks with it.
void Form1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    if (event->type() == QEvent::FontChange && loaded_)
        FollowTextSize();
    QWidget::changeEvent(event);
}

void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    ShowMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
}

// Made when asked for, so start-up pays nothing for it. From the keyboard it
// opens at the labels with its item active, so Return copies and a screen
// reader speaks the item.
void Form1::ShowMenu(QPoint at, bool fromKeyboard)
{
    QMenu menu(this);
    menu.setFont(JapaneseFont(font()));
    menu.addAction(copy_);
    menu.setMinimumWidth(menu.sizeHint().width() + ItemTextShortfall(menu, copy_));
    if (fromKeyboard) {
        at = label1_->mapToGlobal(QPoint(0, label1_->height() / 2));
        // Once the menu is up: made active before, no focus event would reach assistive tools.
        QMetaObject::invokeMethod(
            &menu, [&menu, this] { menu.setActiveAction(copy_); }, Qt::QueuedConnection);
    }
    menu.exec(at);
}

} // namespace tamrivex
