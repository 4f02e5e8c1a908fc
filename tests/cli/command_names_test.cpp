// The subcommands the program tells from a file to open are those the
// command line has.
#include "cli/command_names.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_harness.hpp"

namespace velkaro::cli {
namespace {

TEST(CommandNames, AreTheSubcommandsOfTheHelp) {
    CliHarness h;
    const RunResult r = h.run({"--help"});
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::vector<std::string> listed;
    bool inList = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Subcommands:", 0) == 0 || line.rfind("SUBCOMMANDS:", 0) == 0) {
            inList = true;
        } else if (inList && line.rfind("  ", 0) == 0) {
            // The name runs from column 2 to the next space. With no space after it, the count
            // wraps to a huge value and substr takes the rest of the line.
            listed.push_back(line.substr(2, line.find(' ', 2) - 2));
        } else if (inList && !line.empty()) {
            // Blank lines within the list are passed over; the first unindented text after it ends
            // the search.
            break;
        }
    }
    // The vectors are compared in order, so kCommandNames must follow the order of the help as
    // well.
    EXPECT_EQ(listed, std::vector<std::string>(kCommandNames.begin(), kCommandNames.end()));
    EXPECT_NE(r.out.find("'velkaro FILE'"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace velkaro::cli
