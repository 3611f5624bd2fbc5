// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: turns the IEEE registry (ieee-data's oui.txt) into the vendor list the scanner
// reads, one "OUI<two spaces>name" line per assignment, in the registry's order.
//   make_vendor_list <oui.txt> <ieee-oui.txt>
#include <cctype>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_vendor_list <oui.txt> <ieee-oui.txt>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ofstream out(argv[2], std::ios::trunc);
    if (!in || !out) {
        std::cerr << "make_vendor_list: cannot open input or output\n";
        return 1;
    }
    out << "OUI     Organization (generated from the IEEE MA-L registry)\n";
    const std::string marker = "(base 16)";
    std::string line;
    size_t entries = 0;
    while (std::getline(in, line)) {
        // "002272     (base 16)		American Micro-Fuel Device Corp."
        const size_t at = line.find(marker);
        if (at == std::string::npos || line.size() < 6)
            continue;
        bool hex = true;
        for (int i = 0; i < 6; ++i)
            hex = hex && std::isxdigit(static_cast<unsigned char>(line[i]));
        if (!hex)
            continue;
        std::string name = line.substr(at + marker.size());
        const size_t first = name.find_first_not_of(" \t\r");
        const size_t last = name.find_last_not_of(" \t\r");
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        out << line.substr(0, 6) << "  " << name << '\n';
        ++entries;
    }
    if (!out || entries == 0) {
        std::cerr << "make_vendor_list: no entries written\n";
        return 1;
    }
    return 0;
}
