#include "window/Fortune.h"
#include "window/qt/Application.h"
#include "window/qt/EndWithWindow.h"
#include "window/qt/Form1.h"
#include "window/qt/GnomeTextSize.h"
#include "window/qt/Messages.h"
#include "window/qt/StartUp.h"
#include "window/qt/WindowSystem.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    tamrivex::KeepStandardStreams();
    tamrivex::CheckWindowSystem();
    const bool quietRuntimeFolder = tamrivex::QuietStart();
    tamrivex::ConfigureIdentity();
    tamrivex::SayQtMessages();
    tamrivex::LeaveOutRuntimeFolderLines(quietRuntimeFolder);
    tamrivex::NoCommandLine qtArguments(argc > 0 ? argv[0] : nullptr);
    QApplication app(qtArguments.Argc, qtArguments.Argv);
    tamrivex::LeaveOutRuntimeFolderLines(false);
    tamrivex::ConfigureApplication();
    tamrivex::FollowGnomeTextSize();

    tamrivex::Form1 form;
    if (!form.Load()) {
        tamrivex::Say(std::string(tamrivex::form::NoReading) +
                      " Check the system clock and the time zone (TZ).");
        return EXIT_FAILURE;
    }
    tamrivex::UseFullIconSetAfterFirstPaint(form);
    form.show();
    // Once the window is up: a font check made before would be no verdict
    // where the window system then fails (too few files to open, say).
    QTimer::singleShot(0, &form, [&form] {
        if (!tamrivex::WarnWithoutJapaneseFont())
            form.ExplainNoJapaneseFont();
    });
    tamrivex::EndWithWindow endWithWindow(form);
    app.installNativeEventFilter(&endWithWindow);
    return app.exec();
}
