// The toolkit's floor: a bare Qt 6 Widgets program with the same window and
// the same two texts as Tamrivex, and nothing else.
#include "engine/ReadingTexts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {
QString Text(std::u8string_view text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvenza"));
    window.setGeometry(145, 200, 419, 136);
    QLabel label1(Text(tamrivex::VerdictText(1)), &window);
    label1.setGeometry(32, 32, 361, 25);
    label1.setWordWrap(true);
    QLabel label2(Text(tamrivex::AttributeText(10)), &window);
    label2.setGeometry(32, 72, 361, 49);
    label2.setWordWrap(true);
    window.show();
    return app.exec();
}
