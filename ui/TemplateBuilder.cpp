#include "TemplateBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

#include "Icon.h"
#include "ResourceIds.h"
#include "ShortTextComboBox.h"
#include "UiText.h"

namespace velmara {

namespace {

using res::ControlKind;
using res::ControlTemplate;

// Installed stand-ins for the template fonts (Debian's IPA fonts).
QStringList FontFamilies(std::string_view face) {
    const QString name = FromUtf8(face);
    if (name == QStringLiteral("ＭＳ 明朝"))
        return {name, QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho"),
                QStringLiteral("IPA明朝")};
    return {name, QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")};
}

// A click anywhere in a check box's rectangle toggles it, as with the system's check boxes;
// Qt's own reacts only on the mark and the label's text.
class CheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Turns typed ASCII letters into capitals, as the system's upper-case edits did (other letters,
// such as full-width ones, stay as typed). Text put in by the program is not changed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = c.toUpper();
        return Acceptable;
    }
};

// A list box without "no integral height" shows whole rows only: its height shrinks to the
// frame and the most rows that fit into the template's height, as the system's list boxes did.
void FitWholeRows(QListWidget& list) {
    list.ensurePolished();
    auto* probe = new QListWidgetItem(QStringLiteral("X"), &list);
    const int row = list.sizeHintForRow(0);
    delete probe;
    if (row <= 0) return;
    const int frame = 2 * list.frameWidth();
    const int rows = std::max(1, (list.height() - frame) / row);
    list.resize(list.width(), frame + rows * row);
}

// A multi-line edit: lines wrap at its width unless it scrolls sideways.
QWidget* MultiLineEdit(const ControlTemplate& c, const QString& text, QWidget* parent) {
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setReadOnly(c.style & res::kReadOnly);
    edit->setFrameShape((c.style & res::kBorder) ? QFrame::StyledPanel : QFrame::NoFrame);
    edit->setLineWrapMode((c.style & res::kAutoHScroll) ? QPlainTextEdit::NoWrap
                                                        : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy((c.style & res::kVScroll) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    edit->setAcceptDrops(false);
    return edit;
}

int MulDiv(int value, int numerator, int denominator) {
    return (value * numerator + denominator / 2) / denominator;
}

QWidget* CreateControl(const ControlTemplate& c, QWidget* parent, DialogBaseUnits units) {
    const QString text = FromUtf8(c.text);
    QWidget* widget = nullptr;
    switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(text, parent);
            button->setDefault(c.kind == ControlKind::DefaultPushButton);
            widget = button;
            break;
        }
        case ControlKind::Static: {
            auto* label = new QLabel(text, parent);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);  // the system's static texts wrap inside their rectangle
            label->setAlignment(((c.style & res::kCentered) ? Qt::AlignHCenter : Qt::AlignLeft) |
                                Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(parent);
            label->setPixmap(QPixmap(res::IconXpm()));
            widget = label;
            break;
        }
        case ControlKind::GroupBox:
            widget = new QGroupBox(text, parent);
            break;
        case ControlKind::CheckBox:
            widget = new CheckBox(text, parent);
            break;
        case ControlKind::Edit: {
            if (c.style & res::kMultiLine) {
                widget = MultiLineEdit(c, text, parent);
                break;
            }
            auto* edit = new QLineEdit(text, parent);
            edit->setReadOnly(c.style & res::kReadOnly);
            edit->setFrame(c.style & res::kBorder);
            edit->setAcceptDrops(false);  // dropped files belong to the window, not to an edit
            if (c.style & res::kUpperCase) edit->setValidator(new UpperCaseValidator(edit));
            widget = edit;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            list->setSelectionMode((c.style & res::kMultipleSelection)
                                       ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::SingleSelection);
            list->setFrameShape((c.style & res::kBorder) ? QFrame::StyledPanel : QFrame::NoFrame);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            widget = list;
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new ShortTextComboBox(parent);
            if (c.style & res::kDropDown) {
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setCompleter(nullptr);  // the typed text stays exactly as typed
                combo->lineEdit()->setAcceptDrops(false);
            }
            widget = combo;
            break;
        }
    }
    widget->setObjectName(FromUtf8(c.name));

    QRect rect = ToPixels(c.rect, units);
    if (c.kind == ControlKind::ComboBox) {
        // The template's height is that of the dropped-down list; the closed box keeps its own.
        auto* combo = static_cast<QComboBox*>(widget);
        const int itemHeight = QFontMetrics(parent->font()).height() + 2;
        combo->setMaxVisibleItems(std::max(1, rect.height() / itemHeight - 1));
        rect.setHeight(combo->sizeHint().height());
    } else if (c.kind == ControlKind::CheckBox) {
        // The check mark here is wider than the system's: keep the whole label readable.
        rect.setWidth(std::max(rect.width(), widget->sizeHint().width()));
    } else if (c.kind == ControlKind::Icon) {
        rect.setSize(QSize(32, 32));
    }
    widget->setGeometry(rect);
    if (c.kind == ControlKind::ListBox && !(c.style & res::kNoIntegralHeight))
        FitWholeRows(*static_cast<QListWidget*>(widget));
    if (c.kind == ControlKind::GroupBox) widget->lower();  // a frame stays behind what it frames
    return widget;
}

}  // namespace

QFont TemplateFont(const res::DialogTemplate& dialog) {
    QFont font;
    font.setFamilies(FontFamilies(dialog.fontFace));
    font.setPointSize(dialog.pointSize);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(alphabet + 26) / 52, metrics.height()};
}

QRect ToPixels(const res::DluRect& rect, DialogBaseUnits units) {
    return QRect(MulDiv(rect.x, units.averageCharWidth, 4), MulDiv(rect.y, units.charHeight, 8),
                 MulDiv(rect.width, units.averageCharWidth, 4),
                 MulDiv(rect.height, units.charHeight, 8));
}

BuiltTemplate BuildTemplate(const res::DialogTemplate& dialog, QWidget* parent) {
    parent->setFont(TemplateFont(dialog));
    const DialogBaseUnits units = BaseUnitsOf(parent->font());
    BuiltTemplate built;
    for (const ControlTemplate& c : dialog.controls) {
        QWidget* widget = CreateControl(c, parent, units);
        if (c.id != res::kNoId) built.controls.insert(c.id, widget);
    }
    built.size = ToPixels({0, 0, dialog.width, dialog.height}, units).size();
    return built;
}

}  // namespace velmara
