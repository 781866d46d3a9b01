// The form's construction, its set-up and the exchange between its controls and its fields.

#include "CVelmaraFormView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Alerts.h"
#include "DirectoryListing.h"
#include "Flags.h"
#include "FormItems.h"
#include "MountPoints.h"
#include "PathLine.h"
#include "ProfileSchema.h"
#include "ResourceIds.h"
#include "RunTexts.h"
#include "ShortTextComboBox.h"
#include "Strings.h"
#include "TemplateBuilder.h"
#include "UiText.h"

namespace velmara {

namespace {
constexpr int kMaxPatternLength = 260;

template <typename W>
W* Control(const BuiltTemplate& built, int id) {
    // The cast checks nothing, so W must be the class, or a base of it, that the template builds
    // for this id.
    return static_cast<W*>(built.controls.value(id));
}
}  // namespace

CVelmaraFormView::CVelmaraFormView(Application& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_run(app, *this) {
    const BuiltTemplate built = BuildTemplate(res::kForm, this);
    m_formSize = built.size;
    setFixedSize(m_formSize);
    m_runButton = Control<QPushButton>(built, res::kRunButton);
    m_patternCombo = Control<QComboBox>(built, res::kPatternCombo);
    m_dirList = Control<QListWidget>(built, res::kDirList);
    m_driveCombo = Control<ShortTextComboBox>(built, res::kDriveCombo);
    m_englishCheck = Control<QCheckBox>(built, res::kEnglishCheck);
    m_columnsEdit = Control<QLineEdit>(built, res::kColumnsEdit);
    m_dirEdit = Control<QLineEdit>(built, res::kDirEdit);
    m_fileList = Control<QListWidget>(built, res::kFileList);
    m_statusLine1 = Control<QLabel>(built, res::kStatusLine1);
    m_conv2NormCheck = Control<QCheckBox>(built, res::kConv2NormCheck);
    m_timeModeCheck = Control<QCheckBox>(built, res::kTimeModeCheck);
    m_statusLine2 = Control<QLabel>(built, res::kStatusLine2);
    m_mmddyyCheck = Control<QCheckBox>(built, res::kMmddyyCheck);
    m_yymmddLabel = Control<QLabel>(built, res::kYymmddLabel);
    m_shortExtCheck = Control<QCheckBox>(built, res::kShortExtCheck);
    m_patternCombo->lineEdit()->setMaxLength(kMaxPatternLength);

    connect(m_runButton, &QPushButton::clicked, this, [this] { m_run.OnStartRun(); });
    connect(m_driveCombo, &QComboBox::activated, this, [this] { OnDriveChange(); });
    connect(m_dirList, &QListWidget::itemDoubleClicked, this, [this] { OnDirDblClk(); });
    connect(m_fileList, &QListWidget::itemDoubleClicked, this, [this] { OnFileDblClk(); });
    connect(m_timeModeCheck, &QCheckBox::clicked, this, [this] { OnTimeMode(); });
    connect(m_mmddyyCheck, &QCheckBox::clicked, this, [this] { OnMmddyy(); });
    connect(m_patternCombo, &QComboBox::activated, this, [this] { OnPatternSelChange(); });
    connect(m_patternCombo->lineEdit(), &QLineEdit::textEdited, this,
            [this] { OnPatternEditUpdate(); });
    connect(m_shortExtCheck, &QCheckBox::clicked, this, [this] { OnShortExt(); });
    for (QCheckBox* check : {m_englishCheck, m_conv2NormCheck, m_timeModeCheck})
        connect(check, &QCheckBox::toggled, this, &CVelmaraFormView::SwitchesEdited);
    connect(m_columnsEdit, &QLineEdit::textChanged, this, &CVelmaraFormView::SwitchesEdited);
}

CVelmaraFormView::~CVelmaraFormView() = default;

void CVelmaraFormView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier by itself, so it counts as plain with that
    // modifier alone. Shift+Enter and the like go on to QWidget, as does Enter while the run
    // button is disabled.
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (enter && plain && m_runButton->isEnabled()) {
        m_runButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::map<int, std::function<void()>> CVelmaraFormView::CommandHandlers() {
    return {{res::kCmdOptions, [this] { OnOptions(); }},
            {res::kCmdReplaceStrings, [this] { OnReplaceStrings(); }},
            {res::kCmdStopWork, [this] { m_run.OnStopWork(); }},
            {res::kCmdDiacritics, [this] { OnDiacritics(); }},
            {res::kCmdExtended, [this] { OnExtended(); }},
            {res::kCmdPreview, [this] { OnPreview(); }}};
}

void CVelmaraFormView::OnInitialUpdate() {
    SettingsStore& settings = m_app.Settings();
    setAcceptDrops(true);
    m_bShreExt = settings.GetInt(setting::kShreExt);
    m_switches.m_strFileName = settings.GetString(setting::kFileName);
    FillPatternCombo();
    m_switches.m_strDir = settings.GetString(setting::kPrevDir);
    m_switches.m_bTimeMode = settings.GetInt(setting::kTimeMode);
    m_switches.m_bConv2Norm = settings.GetInt(setting::kConv2Norm);
    m_switches.m_bTimeRenDir = settings.GetInt(setting::kTimeRenDir);
    if (settings.GetInt(setting::kSubDir) == 0 && IsOn(m_switches.m_bTimeRenDir)) ConfirmSubDir();
    // A directory that is gone or cannot be listed (a stale "PrevDir") starts the form as an
    // empty one does, so it is not brought back at every start.
    if (m_switches.m_strDir.empty() || !CanListDirectory(m_switches.m_strDir)) {
        m_switches.m_strDir = ToPathBytes(QDir::currentPath());
        if (!m_switches.m_strDir.ends_with('/')) m_switches.m_strDir += '/';
    }
    FillDriveCombo();
    RefreshDirList();
    RefreshFileList();
    ShowPathLine(*m_statusLine1, SelectionCountText());
    m_app.running = 0;
    if (m_switches.m_bTimeMode == 0) {
        m_switches.m_bTimeRenDir = 0;
        m_mmddyyCheck->setEnabled(false);
        m_yymmddLabel->setEnabled(false);
        UpdateData(false);
    } else {
        m_mmddyyCheck->setEnabled(true);
        m_yymmddLabel->setEnabled(true);
    }
    ShowIdleRunCaption();
    UpdateData(false);
}

void CVelmaraFormView::ShowIdleRunCaption() {
    const bool replace =
        ReadingsOfReplace(m_app.Settings().GetInt(setting::kReplace)).replaceCaption;
    m_runButton->setText(FromSjis(replace ? text::kReplaceCaption : text::kDeleteCaption));
}

// Yes is written to the settings at once; No only clears the form's field and leaves the stored
// kTimeRenDir as it was.
void CVelmaraFormView::ConfirmSubDir() {
    Alerts::Beep();
    if (Alerts::AskYesNo(this, FromUtf8(res::kSubDirQuestion), FromUtf8(res::kSubDirCaption)))
        m_app.Settings().PutInt(setting::kSubDir, 1);
    else
        m_switches.m_bTimeRenDir = 0;
}

int CVelmaraFormView::SelectedPatternIndex() const {
    const QString text = m_patternCombo->currentText();
    // The current index can stay on the entry chosen last while the user types over its text, so
    // it counts only if the two still agree.
    const int current = m_patternCombo->currentIndex();
    if (current >= 0 && m_patternCombo->itemText(current) == text) return current;
    // The list follows the typed text to the first entry that begins with it.
    if (text.isEmpty()) return -1;
    // Typing "*.h" with the entries "*.txt", "*.htm" and "*.html" gives 1, the first match; case
    // is ignored. The result is therefore a guess at an entry, and a caller that needs the exact
    // pattern must compare the texts.
    for (int i = 0; i < m_patternCombo->count(); ++i)
        if (m_patternCombo->itemText(i).startsWith(text, Qt::CaseInsensitive)) return i;
    return -1;
}

FormSwitches CVelmaraFormView::TakeSwitches() {
    UpdateData(true);
    return m_switches;
}

void CVelmaraFormView::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        // 107 is read-only: m_switches.m_strDir is what the form put there.
        m_switches.m_bEnglish = m_englishCheck->isChecked() ? 1 : 0;
        m_switches.m_strColumns = ToSjis(m_columnsEdit->text());
        const QListWidgetItem* selected = m_fileList->currentItem();
        m_strSelectedFile = selected && selected->isSelected() ? ItemBytes(selected) : "";
        m_switches.m_bConv2Norm = m_conv2NormCheck->isChecked() ? 1 : 0;
        m_switches.m_bTimeMode = m_timeModeCheck->isChecked() ? 1 : 0;
        // A run that goes on converts its next lines with them.
        m_run.Engine().SetFormSwitches(IsOn(m_switches.m_bConv2Norm), IsOn(m_switches.m_bTimeMode));
        m_switches.m_bTimeRenDir = m_mmddyyCheck->isChecked() ? 1 : 0;
        const int index = SelectedPatternIndex();
        m_switches.m_strFileName =
            index >= 0 && m_patternCombo->itemText(index) == m_patternCombo->currentText()
                ? ItemBytes(*m_patternCombo, index)
                : ToPathBytes(m_patternCombo->currentText());
        m_bShreExt = m_shortExtCheck->isChecked() ? 1 : 0;
        return;
    }
    m_dirEdit->setText(DisplayText(m_switches.m_strDir));
    m_englishCheck->setChecked(IsOn(m_switches.m_bEnglish));
    m_columnsEdit->setText(DisplayText(m_switches.m_strColumns));
    SelectByPrefix(*m_fileList, m_strSelectedFile);
    m_conv2NormCheck->setChecked(IsOn(m_switches.m_bConv2Norm));
    m_timeModeCheck->setChecked(IsOn(m_switches.m_bTimeMode));
    m_mmddyyCheck->setChecked(IsOn(m_switches.m_bTimeRenDir));
    // An entry is chosen only when it is the pattern itself: "*.htm" must not turn into
    // "*.html", which is another set of files here.
    // The edit is only written when its text changes, so typing keeps its cursor.
    const int entry = FindEntry(*m_patternCombo, m_switches.m_strFileName);
    if (entry >= 0 && m_patternCombo->currentIndex() != entry)
        m_patternCombo->setCurrentIndex(entry);
    const QString shown =
        entry >= 0 ? m_patternCombo->itemText(entry) : DisplayText(m_switches.m_strFileName);
    if (m_patternCombo->currentText() != shown) m_patternCombo->setEditText(shown);
    m_shortExtCheck->setChecked(IsOn(m_bShreExt));
}

}  // namespace velmara
