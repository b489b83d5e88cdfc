#pragma once

#include "window/FormScale.h"
#include "window/LocalClock.h"

#include <QAction>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QScreen;

namespace tamrivex {

class WrappedLabel;

// The one window: two labels that show the reading of the moment it loaded.
class Form1 : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<std::optional<ClockFields>()>;

    // Created hidden with the creation texts; the clock is read by Load.
    explicit Form1(Clock clock = ReadClock);

    // Run once, before the window is first shown: reads the clock, works out
    // the reading and puts its texts in the labels, at a size that shows
    // them whole. False where the clock gives nothing to read: the window is
    // then not to be shown.
    bool Load();

    // The fortune as the clipboard and assistive tools take it: the
    // verdict, a line break, the attribute text.
    QString FortuneText() const;
    // Where no font can show Japanese: the labels say so, in English in the
    // window's own face, in place of the fortune, which the clipboard and
    // assistive tools still get.
    void ExplainNoJapaneseFont();
    void CopyFortune() const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int DesktopEm() const;
    void FollowTextSize();
    void FollowScreen(QScreen* screen);
    void FollowPixelRatio();
    void FollowFrame();
    form::PixelSize FrameExtra() const;
    std::array<int, 2> FitLabels(int desktopEm, int layoutDpi, int room);
    void AlignInk();
    void ShowMenu(QPoint at, bool fromKeyboard);

    Clock clock_;
    QAction* copy_;
    bool loaded_ = false;
    form::PixelSize laidOutFrame_{}; // what the frame added when last laid out
    bool followingScreens_ = false;
    qreal shownRatio_ = 0; // the device pixel ratio the window was last sized for
    QMetaObject::Connection screenGeometry_, screenArea_, screenDpi_; // the screen the window is on
    WrappedLabel* label2_;
    WrappedLabel* label1_;
};

} // namespace tamrivex
