#pragma once
// The options a Linux user gives the program before the arguments the
// manual's own run modes read (a document path, "/h", "/t"):
//   --help            what the program takes, then exit
//   --version         the program's name and version, then exit
//   --manual DIR      show the manual of that folder instead of the one
//   --manual=DIR      beside the program
//   --demo            show the demo manual installed with the program
//   --                the arguments after it are the run modes' own
// Every other argument is passed on unchanged and in order.

#include <optional>
#include <string>
#include <vector>

namespace carmanual {

struct TProgramOptions {
    bool ShowHelp = false;
    bool ShowVersion = false;
    std::optional<std::string> ManualFolder;
    bool Demo = false;
    std::vector<std::string> Arguments; // for the run modes
    std::string Error;                  // not empty: the command line is wrong
};

// arguments: the command line without the program's name.
TProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string ProgramUsage();

} // namespace carmanual
