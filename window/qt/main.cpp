/*
 * Prepares the process, starts Qt, shows the form and runs the event loop, whose result becomes
 * the exit status. The environment is checked and changed before QApplication is constructed; the
 * icon, the text shaping and the form come after it. A form that fails to load ends the program
 * before its window is shown.
 */
#include "window/LocalClock.h"
#include "window/qt/EndWithWindow.h"
#include "window/qt/Form1.h"
#include "window/qt/FormAccessibility.h"
#include "window/qt/GnomeTextSize.h"
#include "window/qt/Identity.h"
#include "window/qt/JapaneseFont.h"
#include "window/qt/JapaneseFontWarning.h"
#include "window/qt/Messages.h"
#include "window/qt/RuntimeFolderBeforeQt65.h"
#include "window/qt/StartDeadline.h"
#include "window/qt/StartRefusals.h"
#include "window/qt/StartUp.h"
#include "window/qt/WindowIcon.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <string>

int main(int argc, char* argv[])
{
    tamrivex::KeepStandardStreams();
    tamrivex::RefuseWhatQtCannotShow();
    // After the refusals, which judge the environment as the user set it: this call drops some of
    // its settings.
    tamrivex::QuietStart();
    tamrivex::ConfigureIdentity();
    tamrivex::ArmStartDeadline();
    tamrivex::HoldQtStartMessages();
    // Declared before app and so destroyed after it, as the reference QApplication holds requires.
    tamrivex::NoCommandLine qtArguments(argc > 0 ? argv[0] : nullptr);
    // An optional, so that it can be ended right after QApplication is constructed and not at the
    // end of main.
    auto runtimeFolder = std::make_optional<tamrivex::RuntimeFolderBeforeQt65>();
    QApplication app(qtArguments.Argc, qtArguments.Argv);
    runtimeFolder.reset();
    tamrivex::QtHasStarted();
    tamrivex::StartWaitsOnPlatform();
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
    tamrivex::EndStartDeadlineWhenShown(form);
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
