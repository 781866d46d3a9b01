// velmara-manual: writes the manual page velmara-cli.1 to standard output.

#include <cstdio>

#include "Manual.h"

int main() {
    std::fputs(velmara::ManualPage(VELMARA_VERSION).c_str(), stdout);
    return 0;
}
