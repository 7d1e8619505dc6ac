#include "programoptions.h"

namespace carmanual {

namespace {

const std::string kManual = "--manual";

} // namespace

TProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments) {
    TProgramOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || a.size() < 3 || a.compare(0, 2, "--") != 0) {
            options.Arguments.push_back(a);
            continue;
        }
        if (a == "--help") {
            options.ShowHelp = true;
        } else if (a == "--version") {
            options.ShowVersion = true;
        } else if (a == "--demo") {
            options.Demo = true;
        } else if (a == kManual) {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                options.Error = "option '--manual' needs the manual's folder";
                return options;
            }
            options.ManualFolder = arguments[++i];
        } else if (a.compare(0, kManual.size() + 1, kManual + "=") == 0) {
            if (a.size() == kManual.size() + 1) {
                options.Error = "option '--manual' needs the manual's folder";
                return options;
            }
            options.ManualFolder = a.substr(kManual.size() + 1);
        } else {
            options.Error = "unknown option '" + a + "'";
            return options;
        }
    }
    return options;
}

std::string ProgramUsage() {
    return "Usage: carmanual [--manual DIR | --demo] [DOCUMENT [/h]]\n"
           "       carmanual [--manual DIR | --demo] /t\n"
           "Shows a car repair manual in its own skinned window.\n"
           "\n"
           "  --manual DIR  show the manual in DIR (the folder that holds interface.dat);\n"
           "                without it, the manual beside the program, else the one\n"
           "                shown last with --manual, else the demo manual\n"
           "  --demo        show the demo manual installed with the program\n"
           "  DOCUMENT      open a page or picture of the manual in a document window\n"
           "  /h            caption that window as the manual's help\n"
           "  /t            open the manual's thesaurus window\n"
           "  --help        show this help and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "Exit status: 0 on success, 1 on a wrong command line, 2 when the folder holds\n"
           "no manual, 3 when the manual's interface.dat is damaged.\n";
}

} // namespace carmanual
