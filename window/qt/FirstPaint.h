#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace tamrivex {

// Runs `then` once, when the window is first painted: the moment the user
// can first see it.
inline void AtFirstPaint(QWidget& window, std::function<void()> then)
{
    class Watch : public QObject {
    public:
        Watch(QWidget& window, std::function<void()> then)
            : QObject(&window), then_(std::move(then))
        {
            window.installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                deleteLater();
                then_();
            }
            return false;
        }

    private:
        std::function<void()> then_;
    };
    new Watch(window, std::move(then));
}

} // namespace tamrivex
