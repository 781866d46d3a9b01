/*
 * Builds the box from its template, fills in the version line and places the box in the middle of
 * the owner's screen.
 */
#include "CAboutDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "ResourceIds.h"
#include "Strings.h"
#include "TemplateBuilder.h"
#include "UiText.h"

namespace velmara {

CAboutDlg::CAboutDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    const BuiltTemplate built = BuildTemplate(res::kAboutBox, this);
    setWindowTitle(FromUtf8(res::kAboutBox.caption));
    setFixedSize(built.size);
    static_cast<QLabel*>(built.controls.value(res::kVersionLine))
        ->setText(FromUtf8(res::kVersionText));
    connect(static_cast<QPushButton*>(built.controls.value(res::kOk)), &QPushButton::clicked, this,
            &QDialog::accept);

    // Without an owner the primary screen is used.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // The size must already be fixed here. A 400-pixel box on a 1920-pixel screen starting at x
    // 1920 lands at 1920 + 760 = 2680.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

}  // namespace velmara
