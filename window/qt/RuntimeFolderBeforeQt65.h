#pragma once

#include <QLoggingCategory>

namespace tamrivex {

// Qt before 6.5 (measured on 6.4.2, Debian 12), while QApplication is made,
// looks for a Flatpak marker in its runtime folder: where XDG_RUNTIME_DIR
// names no usable folder it makes one (TMPDIR's runtime-USER) and warns,
// uncategorised. Qt 6.5 on (measured on 6.8.2, Debian 13) looks for
// /.flatpak-info instead and touches no runtime folder at start.
//
// The program makes nothing, and nothing of its own has failed: on such a Qt
// without such a folder, the folder Qt would make is put where nothing can
// be made (TMPDIR and XDG_RUNTIME_DIR, changed for the whole run: they
// cannot be set back once Qt's threads run), and for as long as this lives
// Qt's uncategorised warnings and criticals are off. Asked of the Qt in use: a build for one may run with
// the other.
class RuntimeFolderBeforeQt65 {
public:
    RuntimeFolderBeforeQt65();
    ~RuntimeFolderBeforeQt65();
    RuntimeFolderBeforeQt65(const RuntimeFolderBeforeQt65&) = delete;
    RuntimeFolderBeforeQt65& operator=(const RuntimeFolderBeforeQt65&) = delete;

private:
    bool active_ = false;
};

} // namespace tamrivex
