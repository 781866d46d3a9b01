#pragma once
// The About box (template 100), centred on the screen.

#include <QDialog>

namespace velmara {

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* owner);
};

}  // namespace velmara
