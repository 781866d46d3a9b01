/*
 * Puts a dialog on screen for an ExistFileDialogLogic, which holds the whole state. The
 * constructor builds the controls from the template, lets the logic initialise itself and shows
 * the result. After that each user event goes to the logic first, and ShowState then copies the
 * logic's fields back to the controls, so a rule that changes several boxes at once shows
 * immediately. OnOK closes the dialog only if the logic agrees.
 */
#include "CExistFileDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PathLine.h"
#include "ResourceIds.h"
#include "TemplateBuilder.h"
#include "UiText.h"

namespace velmara {

CExistFileDlg::CExistFileDlg(SettingsStore& settings, RunScreen& screen, std::string existing,
                             QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_logic(settings, screen, std::move(existing)) {
    const BuiltTemplate built = BuildTemplate(res::kExistFileDialog, this);
    setWindowTitle(FromUtf8(res::kExistFileDialog.caption));
    setFixedSize(built.size);
    auto* ok = static_cast<QPushButton*>(built.controls.value(res::kOk));
    m_autoCheck = static_cast<QCheckBox*>(built.controls.value(res::kAutoCheck));
    m_overwriteCheck = static_cast<QCheckBox*>(built.controls.value(res::kOverwriteCheck));
    m_changeExtCheck = static_cast<QCheckBox*>(built.controls.value(res::kChangeExtCheck));
    m_noAskCheck = static_cast<QCheckBox*>(built.controls.value(res::kNoAskCheck));
    m_newExtEdit = static_cast<QLineEdit*>(built.controls.value(res::kNewExtEdit));
    ShowPathLine(*static_cast<QLabel*>(built.controls.value(res::kExistingName)),
                 DisplayText(m_logic.m_strName));

    // The logic must be initialised before ShowState reads its fields.
    m_logic.OnInitDialog();
    ShowState();

    // QCheckBox emits clicked for user clicks but not for setChecked, so the ShowState calls in
    // these handlers cannot set off another handler.
    connect(m_autoCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_logic.OnAutoClicked(checked);
        ShowState();
    });
    connect(m_overwriteCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_logic.OnOverwriteClicked(checked);
        ShowState();
    });
    connect(m_changeExtCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_logic.OnChangeExtClicked(checked);
        ShowState();
    });
    connect(m_noAskCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_logic.OnNoAskClicked(checked);
        ShowState();
    });
    // textEdited, unlike textChanged, stays silent when ShowState calls setText, so only typing
    // reaches the logic.
    connect(m_newExtEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_logic.OnNewExtChanged(ToSjis(text));
        ShowState();
    });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    ok->setFocus();  // the first control that takes the focus
}

void CExistFileDlg::ShowState() {
    m_autoCheck->setChecked(m_logic.m_bAuto);
    m_overwriteCheck->setChecked(m_logic.m_bOverwrite);
    m_changeExtCheck->setChecked(m_logic.m_bChangeExt);
    m_noAskCheck->setChecked(m_logic.m_bNoAsk);
    const QString ext = DisplayText(m_logic.m_strNewExt);
    // setText moves the cursor to the end, so the edit is left alone while it already shows the
    // logic's text; otherwise typing in the middle would lose its place.
    if (m_newExtEdit->text() != ext) m_newExtEdit->setText(ext);
}

void CExistFileDlg::OnOK() {
    if (m_logic.OnOK()) accept();
}

void CExistFileDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace velmara
