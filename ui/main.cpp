// velmara: the window.

#include <QApplication>

#include "CVelmaraApp.h"
#include "ProfileFile.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    // The command line is not looked at: the profile is the only configuration.
    velmara::CVelmaraApp app(velmara::DefaultProfilePath(), velmara::DefaultHelpPage());
    app.InitInstance();
    return qt.exec();
}
