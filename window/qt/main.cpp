#include "window/qt/Application.h"
#include "window/qt/Form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    tamrivex::ConfigureIdentity();
    tamrivex::WindowSystemGuard guard;
    QApplication app(argc, argv);
    guard.Release();
    tamrivex::ConfigureApplication();

    tamrivex::Form1 form;
    form.show();
    return app.exec();
}
