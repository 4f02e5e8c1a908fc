// Writes the man page with its section of patch keys: the configured page
// with the marker line replaced by the section `velkaro schema` is made from.
// Usage: velkaro-man-keys IN OUT

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/schema.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velkaro-man-keys IN OUT\n";
        return 2;
    }
    constexpr std::string_view kMarker = ".\\\" The patch keys, written at build time.";
    std::ifstream in(argv[1]);
    std::ostringstream page;
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        if (line == kMarker) {
            page << velkaro::cli::schemaManSection();
            found = true;
        } else {
            page << line << '\n';
        }
    }
    if (!in.eof() || !found) {
        std::cerr << "velkaro-man-keys: " << argv[1] << ": no marker line\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page.str();
    return out.flush() ? 0 : 1;
}
