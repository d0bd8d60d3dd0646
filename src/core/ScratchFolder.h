#pragma once

#include <QString>

// Where a load puts its scratch file. Beside the program whenever the user can write there, as
// a copy run from its build folder can; otherwise, as for an installed copy, in the user's own
// cache folder: $XDG_CACHE_HOME/eqmap/, by default ~/.cache/eqmap/. Both end with '/'.
namespace ScratchFolder {

// The folder for a program whose folder is `appFolder`.
QString choose(const QString& appFolder);

// The user's cache folder for eqmap: XDG_CACHE_HOME when it holds an absolute path, else
// HOME/.cache, followed by "eqmap/".
QString userCache();

// Makes `folder` if it is missing, readable and writable by its owner alone (mode 0700), with
// the folders above it as the system makes them. False, with the system's error number in
// `error`, when it cannot be made.
bool make(const QString& folder, int& error);

} // namespace ScratchFolder
