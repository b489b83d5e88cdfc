#include "window/qt/RuntimeFolderBeforeQt65.h"

#include "window/qt/StartUp.h"

#include <QLibraryInfo>
#include <QVersionNumber>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace tamrivex {

namespace {

QLoggingCategory::CategoryFilter othersFilter = nullptr;

void UncategorisedWarningsOff(QLoggingCategory* category)
{
    othersFilter(category);
    if (std::strcmp(category->categoryName(), "default") == 0) {
        category->setEnabled(QtWarningMsg, false);
        category->setEnabled(QtCriticalMsg, false);
    }
}

} // namespace

RuntimeFolderBeforeQt65::RuntimeFolderBeforeQt65()
{
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (QLibraryInfo::version() >= QVersionNumber(6, 5) || IsUsableRuntimeFolder(runtimeDir))
        return;
    // A missing XDG_RUNTIME_DIR is named no more (no Wayland socket can be
    // in it), and the fallback goes to TMPDIR, which the program uses for
    // nothing else: Qt's mkdir fails there.
    struct stat info {};
    if (runtimeDir && *runtimeDir && lstat(runtimeDir, &info) != 0)
        unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", "/dev/null", 1);
    othersFilter = QLoggingCategory::installFilter(UncategorisedWarningsOff);
    active_ = true;
}

RuntimeFolderBeforeQt65::~RuntimeFolderBeforeQt65()
{
    if (active_)
        QLoggingCategory::installFilter(othersFilter);
}

} // namespace tamrivex
