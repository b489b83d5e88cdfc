#include "window/LocalClock.h"
#include "window/qt/EndWithWindow.h"
#include "window/qt/Form1.h"
#include "window/qt/FormAccessibility.h"
#include "window/qt/GnomeTextSize.h"
#include "window/qt/JapaneseFont.h"
#include "window/qt/JapaneseFontWarning.h"
#include "window/qt/Messages.h"
#include "window/qt/StartUp.h"
#include "window/qt/WindowIcon.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    tamrivex::KeepStandardStreams();
    tamrivex::NoBusAutolaunch();
    tamrivex::ConfigureIdentity();
    tamrivex::AdviseWhereNoWindowCanOpen();
    // No command line: Qt sees the program's name only, not its own options
    // (-platform, -stylesheet, -reverse …), which would change the window.
    int qtArgc = std::min(argc, 1);
    QApplication app(qtArgc, argv);
    tamrivex::InstallFormAccessibility();
    tamrivex::ShapeTextAsJapanese();
    tamrivex::UseCompiledInIcon();
    tamrivex::FollowGnomeTextSize();

    tamrivex::Form1 form;
    if (!form.Load()) {
        tamrivex::Say(std::string(tamrivex::NoClockReading) +
                      " Check the system clock and the time zone (TZ).");
        return EXIT_FAILURE;
    }
    tamrivex::UseFullIconSetAfterFirstPaint(form);
    form.show();
    // Once the window is up, so that the check costs the start nothing.
    QTimer::singleShot(0, &form, [&form] {
        if (!tamrivex::WarnWithoutJapaneseFont())
            form.ExplainNoJapaneseFont();
    });
    tamrivex::EndWithWindow endWithWindow(form);
    app.installNativeEventFilter(&endWithWindow);
    return app.exec();
}
