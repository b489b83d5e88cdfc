#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>

namespace tamrivex {

// Ends the program, with status 0, when something other than the user's
// close destroys the window (xdotool windowclose, a crashed window manager's
// clean-up): Qt would otherwise run on with no window and no way to close it.
class EndWithWindow : public QAbstractNativeEventFilter {
public:
    explicit EndWithWindow(const QWidget& window) : window_(window) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
};

} // namespace tamrivex
