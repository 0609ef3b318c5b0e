#pragma once

#include <string>

// The running executable's full path: the one recorded with SetExecutablePath
// when there is one (a start-up without the system's answer records argv[0]),
// else as the system tells it (Linux /proc, Windows GetModuleFileNameW).
std::string ExecutablePath();
void SetExecutablePath(const std::string& path);

// The executable's folder: its path up to and including the last path
// separator of this platform; empty when the path is unknown.
std::string ExecutableFolder();

// Where a data file the programs read (HashList.hld, CodeList.dat, a help
// page's relative path) is: beside the executable when it is there, else in
// the installed share folder, InstalledDataFolder() + name, when it is there;
// when neither holds it, beside the executable, so that a message about the
// missing file names the place it is first looked for.
std::string DataFilePath(const std::string& name);

// The folder of the data files as a whole, for a program that reads several
// from one folder: the executable's folder when it holds HashList.hld or
// CodeList.dat (a build tree, a copied program), else the installed share
// folder when that holds one of them; otherwise the executable's folder.
std::string DataFolder();

// The folder an installed program's data files are in: the executable's
// folder + "../share/lantern/", made plain ("/usr/share/lantern/" for
// "/usr/bin/lantern"); empty when the executable's path is unknown.
std::string InstalledDataFolder();

// Character that separates folders in this platform's paths.
constexpr char PathSeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}
