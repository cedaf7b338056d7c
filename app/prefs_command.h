#pragma once
// `parking prefs`: reads and edits the preference store of a data folder from the shell.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace parking::app {

// args: list | get KEY | set KEY VALUE | delete KEY. Returns the exit status: 0 done,
// 2 a usage error, a missing key or a value that is not a 32-bit integer, 1 any other failure
// (such as a data folder that cannot be used).
int runPrefsCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

}  // namespace parking::app
