// Writes the program's icon as a PNG file for the desktop's icon theme.

#include <QImage>
#include <cstdio>

#include "Icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmara-make-icon OUTPUT.png\n");
        return 2;
    }
    const QImage icon(velmara::res::IconXpm());
    return icon.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
