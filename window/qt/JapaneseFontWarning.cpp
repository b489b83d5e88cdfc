#include "window/qt/JapaneseFontWarning.h"

#include "window/qt/Messages.h"

#include <QFontDatabase>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace tamrivex {

namespace {

// Whether the process may open no more files (ulimit -n), as it is now.
bool AtTheFileLimit()
{
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    close(fd);
    return false;
}

} // namespace

// Without any font that has Japanese glyphs the texts cannot be read; say
// what to install, and open the window all the same. Where fontconfig could
// read no font at all, or the process may open no more files, installing
// fonts would not help: that is said instead.
bool WarnWithoutJapaneseFont()
{
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        return true;
    if (AtTheFileLimit()) {
        Say("the program may open no more files (ulimit -n), not even its fonts, so the fortune "
            "cannot be read.");
    } else if (!QFontDatabase::families().isEmpty()) {
        Say("fontconfig finds no font with Japanese characters, so the fortune cannot be read. "
            "Install fonts-ipaexfont-gothic or fonts-noto-cjk; where one is, its cache may be "
            "stale: fc-cache -f.");
        Say("日本語のフォントが見つからないため、運勢を表示できません。"
            "fonts-ipaexfont-gothic か fonts-noto-cjk を入れてください。"
            "入っている場合は、キャッシュが古いのかもしれません（fc-cache -f）。");
    }
    return false;
}

} // namespace tamrivex
