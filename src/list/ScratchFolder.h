#pragma once

#include "list/ScratchFile.h"

#include <QString>

#include <optional>

// Where a load puts its scratch file. Beside the program when the user can write there, as a
// copy run from its build folder can; otherwise, and always for an installed copy (one started
// from the program folder of the prefix it was installed into) whoever runs it, in the user's
// own cache folder: $XDG_CACHE_HOME/eqmap/, by default ~/.cache/eqmap/. Both end with '/'.
namespace ScratchFolder {

// The folder for a program whose folder is `appFolder`.
QString choose(const QString& appFolder);

// Whether the program in `appFolder` is an installed copy: its folder is the prefix's program
// folder, beside the prefix's desktop entry of eqmap.
bool isInstalledCopy(const QString& appFolder);

// The user's cache folder for eqmap: XDG_CACHE_HOME when it holds an absolute path, else
// .cache in the home folder, followed by "eqmap/". The home folder is HOME, or the user's
// entry in the password database when HOME is unset or empty.
QString userCache();

// Makes `folder` if it is missing, readable and writable by its owner alone (mode 0700), with
// the folders above it as the system makes them. The user's cache folder, which holds the lists
// of the user alone, must also be the user's own and closed to others. Why it cannot be used,
// when it cannot.
std::optional<FileFailure> make(const QString& folder);

// The scratch folder of one run of the command line: choose()'s when it can be made, or, when
// that is the user's cache folder and it cannot be (no home folder, a read-only one, a file in
// its way), a new private folder (mkdtemp, 0700) in $TMPDIR or /tmp, removed with what is in it
// when the object goes. A cache folder that belongs to another user or is open to others is
// not passed over: the load says what is wrong with it and what to do.
class RunFolder {
  public:
    explicit RunFolder(const QString& appFolder);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const QString& path() const { return path_; } // ends with '/'
    bool isTemporary() const { return temporary_; }

  private:
    QString path_;
    bool temporary_ = false;
};

} // namespace ScratchFolder
