#pragma once

#include "engine/Clock.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tamrivex {

class WrappedLabel;

// The one window: two labels that show the reading of the moment it loaded.
class Form1 : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<std::optional<ClockFields>()>;

    // Created hidden with the creation texts; the clock is read by Load.
    explicit Form1(Clock clock = ReadClock);

    // The first show runs Load, so the creation texts are never seen. Where
    // the clock gives nothing to read, the window stays hidden.
    void setVisible(bool visible) override;
    bool HasReading() const { return loaded_; }

    // The fortune as the clipboard and assistive tools take it: the
    // verdict, a line break, the attribute text.
    QString FortuneText() const;
    void CopyFortune() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Load();
    void FitLabels();
    void ShowMenu(QPoint at, bool fromKeyboard);

    Clock clock_;
    bool loaded_ = false;
    WrappedLabel* label2_;
    WrappedLabel* label1_;
};

} // namespace tamrivex
