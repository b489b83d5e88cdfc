/*
 * Quits the event loop once a raw X event reports the window destroyed.
 */
#include "window/qt/EndWithWindow.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace tamrivex {

bool EndWithWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masks off the bit that SendEvent sets.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // internalWinId(), unlike winId(), never creates a native window; it is 0 without one.
    if (window_.internalWinId() && destroyed->window == window_.internalWinId())
        QCoreApplication::quit();
    return false;
}

} // namespace tamrivex
