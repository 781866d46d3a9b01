/*
 * Moves the extended keys of the profile into combo boxes, check boxes and edits, and back again
 * at OK. Fill lists a choice table in a box and Chosen reads the value back by position, so both
 * calls for one box must name the same table. The constructor loads each control once, then sets
 * up two handlers that grey the controls the current output code or HTML switch leaves without
 * effect. OnOK stores from the controls directly, after the list mark has passed its check.
 */
#include "CExtendedDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <span>
#include <string_view>
#include <vector>

#include "DialogSupport.h"
#include "ExtendedChoices.h"
#include "LayoutDefaults.h"
#include "ProfileSchema.h"
#include "ResourceIds.h"
#include "RunSetUp.h"
#include "SettingsStore.h"
#include "UiText.h"

namespace velmara {

namespace {

namespace id = res::extended;

// Fills the box and selects the item of `stored`; a value not listed selects the first item,
// the key's default.
void Fill(QComboBox& box, std::span<const Choice> choices, std::string_view stored) {
    // Items go in table order, so an item's index in the box is also its index in the table;
    // Chosen relies on this. Sorting the box or adding an extra item would make it store the wrong
    // value.
    for (const Choice& choice : choices) box.addItem(FromUtf8(choice.label));
    box.setCurrentIndex(0);
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].value == stored) box.setCurrentIndex(static_cast<int>(i));
    }
}

// Maps the selected position back to the table's value. With nothing selected Qt reports -1, which
// is taken as entry 0, so the table must have at least one entry.
std::string_view Chosen(const QComboBox& box, std::span<const Choice> choices) {
    const int at = box.currentIndex();
    return choices[at < 0 ? 0 : static_cast<size_t>(at)].value;
}

}  // namespace

CExtendedDlg::CExtendedDlg(SettingsStore& settings, QWidget* owner)
    : QDialog(owner, kDialogFlags), m_settings(settings) {
    const BuiltTemplate built = BuildDialog(res::kExtendedDialog, *this);
    m_inputCombo = Control<QComboBox>(built, id::kInputCodeCombo);
    m_outputCombo = Control<QComboBox>(built, id::kOutputCodeCombo);
    m_lineEndsCombo = Control<QComboBox>(built, id::kLineEndsCombo);
    m_unmappableCombo = Control<QComboBox>(built, id::kUnmappableCombo);
    m_htmlCheck = Control<QCheckBox>(built, id::kHtmlCheck);
    m_keepNamesCheck = Control<QCheckBox>(built, id::kKeepNamesCheck);
    m_tablesCombo = Control<QComboBox>(built, id::kTablesCombo);
    m_wrapEdit = Control<QLineEdit>(built, id::kWrapEdit);
    m_listMarkEdit = Control<QLineEdit>(built, id::kListMarkEdit);

    CentreOnScreen(*this, owner);
    Fill(*m_inputCombo, kInputChoices, settings.GetString(setting::kInputCode));
    Fill(*m_outputCombo, kOutputChoices, settings.GetString(setting::kOutputCode));
    Fill(*m_lineEndsCombo, kLineEndChoices, settings.GetString(setting::kLineEnds));
    Fill(*m_unmappableCombo, kUnmappableChoices, settings.GetString(setting::kUnmappable));
    // Only a stored 1 ticks the box. A stored 2, for example, shows as off, and OK then stores 0.
    m_htmlCheck->setChecked(settings.GetInt(setting::kHtml) == 1);
    m_keepNamesCheck->setChecked(settings.GetInt(setting::kKeepNames) == 1);
    // The HTML switch's tables and wrap: a stored width past the widest shows as the widest,
    // a negative one as 0, as a run reads them.
    Fill(*m_tablesCombo, kTableChoices, settings.GetString(setting::kTables));
    // The validator restrains typing only; setText goes past it. That is why the stored width is
    // brought into range separately before it is shown.
    m_wrapEdit->setValidator(new QIntValidator(0, kMaxWrapColumns, m_wrapEdit));
    m_wrapEdit->setText(QString::number(WrapColumnsOf(settings.GetInt(setting::kWrap))));
    // Kept in its stored bytes, because OnOK compares the edit with it. An absent or empty mark is
    // shown as the default, and the default then becomes the value to compare with.
    m_shownListMark = settings.GetString(setting::kListMark);
    if (m_shownListMark.empty()) m_shownListMark = layout_default::kListMark;
    SetEditText(*m_listMarkEdit, FromSjis(m_shownListMark));

    // UTF-8 output holds every character: the unmappable mark, and its caption, are greyed.
    auto* unmappableCaption = findChild<QLabel*>(QStringLiteral("unmappableCaption"));
    // Compares the chosen value, not the label or the position, so reordering the output table
    // does not disturb it.
    auto followOutput = [this, unmappableCaption] {
        const bool used = Chosen(*m_outputCombo, kOutputChoices) != kUtf8Output;
        m_unmappableCombo->setEnabled(used);
        unmappableCaption->setEnabled(used);
    };
    // Called once by hand: the box was filled before the handler was connected, so no signal has
    // reported the loaded choice.
    followOutput();
    connect(m_outputCombo, &QComboBox::currentIndexChanged, this, followOutput);

    // The list mark, the tables and the wrap act only with the HTML switch on: greyed, captions
    // too, while it is off.
    const std::vector<QWidget*> htmlOnly = {m_listMarkEdit,
                                            findChild<QLabel*>(QStringLiteral("listMarkCaption")),
                                            m_tablesCombo,
                                            m_wrapEdit,
                                            findChild<QLabel*>(QStringLiteral("tablesCaption")),
                                            findChild<QLabel*>(QStringLiteral("wrapCaption")),
                                            findChild<QLabel*>(QStringLiteral("wrapNote"))};
    // The list is captured by value, since the constructor's local vector is gone by the time the
    // user toggles the switch.
    auto followHtml = [this, htmlOnly] {
        for (QWidget* widget : htmlOnly) widget->setEnabled(m_htmlCheck->isChecked());
    };
    followHtml();
    connect(m_htmlCheck, &QCheckBox::toggled, this, followHtml);

    connect(Control<QPushButton>(built, res::kOk), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(Control<QPushButton>(built, id::kCancel), &QPushButton::clicked, this,
            &QDialog::reject);
}

void CExtendedDlg::OnOK() {
    // Comes before the first write, so a refused list mark leaves the whole profile as it was and
    // the dialog open.
    if (RefuseOutsideSjis(this, {m_listMarkEdit->text()}, false)) return;
    // Greyed controls are stored as well: being disabled changes neither a selection nor a text,
    // so the choices return when the switch is turned on again.
    m_settings.PutString(setting::kInputCode, Chosen(*m_inputCombo, kInputChoices));
    m_settings.PutString(setting::kOutputCode, Chosen(*m_outputCombo, kOutputChoices));
    m_settings.PutString(setting::kLineEnds, Chosen(*m_lineEndsCombo, kLineEndChoices));
    m_settings.PutString(setting::kUnmappable, Chosen(*m_unmappableCombo, kUnmappableChoices));
    m_settings.PutInt(setting::kHtml, m_htmlCheck->isChecked() ? 1 : 0);
    m_settings.PutInt(setting::kKeepNames, m_keepNamesCheck->isChecked() ? 1 : 0);
    m_settings.PutString(setting::kTables, Chosen(*m_tablesCombo, kTableChoices));
    m_settings.PutInt(setting::kWrap, m_wrapEdit->text().toInt());  // empty: 0
    // An unchanged mark writes nothing: a profile that never chose one stays without the key.
    const std::string mark = ToSjisKeeping(m_listMarkEdit->text(), m_shownListMark);
    // An emptied mark differs from the shown one and is stored as an empty text; the next opening
    // then shows the default again.
    if (mark != m_shownListMark) m_settings.PutString(setting::kListMark, mark);
    accept();
}

}  // namespace velmara
