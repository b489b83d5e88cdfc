#include "window/AppIdentity.h"
#include "window/Fortune.h"
#include "window/qt/Application.h"
#include "window/qt/EndWithWindow.h"
#include "window/qt/Form1.h"
#include "window/qt/StartUp.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    tamrivex::OpenStandardStreams();
    tamrivex::RefusePlatformsWithoutADesktop();
    tamrivex::NoCommandLine qtArguments(argc > 0 ? argv[0] : nullptr);
    tamrivex::ConfigureIdentity();
    tamrivex::QuietStart();
    tamrivex::WindowSystemGuard guard;
    QApplication app(qtArguments.Argc, qtArguments.Argv);
    guard.Release();
    tamrivex::ConfigureApplication();

    tamrivex::Form1 form;
    if (!form.Load()) {
        std::fprintf(stderr, "%s: %s Check the system clock and the time zone (TZ).\n",
                     tamrivex::ApplicationName, tamrivex::form::NoReading);
        return EXIT_FAILURE;
    }
    form.show();
    guard.Finish();
    // Once the window is up: a font check made before would be no verdict
    // where the window system then fails (too few files to open, say).
    QTimer::singleShot(0, &tamrivex::WarnWithoutJapaneseFont);
    tamrivex::EndWithWindow endWithWindow(form);
    app.installNativeEventFilter(&endWithWindow);
    return app.exec();
}
