#include "window/qt/FormAccessibility.h"

#include "window/qt/Form1.h"

#include <QAccessibleWidget>
#include <QList>
#include <QWidget>

#include <algorithm>

namespace tamrivex {

namespace {

// The window as a dialog whose children come in the order they read, from
// the top down: the verdict, then the attributes. (Qt walks a widget's
// children in the order they were made, and Label2 was made first.)
class FormInterface final : public QAccessibleWidget {
public:
    explicit FormInterface(QWidget* form) : QAccessibleWidget(form, QAccessible::Dialog) {}

    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> children = InReadingOrder();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(InReadingOrder().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> InReadingOrder() const
    {
        QList<QAccessibleInterface*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            children.append(QAccessibleWidget::child(i));
        std::stable_sort(children.begin(), children.end(),
                         [](QAccessibleInterface* a, QAccessibleInterface* b) {
                             return a && b && a->rect().top() < b->rect().top();
                         });
        return children;
    }
};

QAccessibleInterface* FormAsDialog(const QString&, QObject* object)
{
    auto* form = qobject_cast<Form1*>(object);
    if (!form)
        return nullptr; // Qt's own interface
    return new FormInterface(form);
}

} // namespace

void InstallFormAccessibility() { QAccessible::installFactory(FormAsDialog); }

} // namespace tamrivex
