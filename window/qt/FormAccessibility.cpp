#include "window/qt/FormAccessibility.h"

#include "window/FormDescription.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace tamrivex {

namespace {

QAccessibleInterface* FormAsDialog(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || widget->objectName() != QLatin1StringView(form::Form1.Name))
        return nullptr; // Qt's own interface
    return new QAccessibleWidget(widget, QAccessible::Dialog);
}

} // namespace

void InstallFormAccessibility()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(FormAsDialog);
    installed = true;
}

} // namespace tamrivex
