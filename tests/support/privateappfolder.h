#ifndef PRIVATEAPPFOLDER_H
#define PRIVATEAPPFOLDER_H

#include <QStringList>

// Plug-ins are found beside the program that loads them, and some keep files there. A test
// program therefore copies itself and the plug-ins it needs into a temporary folder and runs
// that copy, so every run has a private application folder that is deleted afterwards.
namespace PrivateAppFolder {

// In the copy: false. In the original: copies the program and each named plug-in ("Options",
// "Folvane", ...: NAME.so of the build's program folder), runs the copy with the same
// arguments and returns true with its exit code in *exitCode.
bool runFromPrivateFolder(int argc, char **argv, int *exitCode, const QStringList &plugins);

// The private folder the copy runs in; empty in the original.
QString folder();

} // namespace PrivateAppFolder

#endif // PRIVATEAPPFOLDER_H
