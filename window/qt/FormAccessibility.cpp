/*
 * Registers a factory that Qt asks for an object's accessible interface, and which answers for
 * Form1 alone.
 */
#include "window/qt/FormAccessibility.h"

#include "window/qt/Form1.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace tamrivex {

namespace {

QAccessibleInterface* FormAsDialog(const QString&, QObject* object)
{
    auto* form = qobject_cast<Form1*>(object);
    if (!form)
        return nullptr; // Qt's own interface
    // Qt's accessibility cache takes ownership of it.
    return new QAccessibleWidget(form, QAccessible::Dialog);
}

} // namespace

void InstallFormAccessibility() { QAccessible::installFactory(FormAsDialog); }

} // namespace tamrivex
