/*
 * The short text lives in the entry's own item data, so it goes when the entry is removed.
 * ClosedText picks between it and the full text, and both the painting and the tooltip rely on
 * that choice.
 */
#include "ShortTextComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace velmara {

namespace {
// Qt::UserRole itself is taken by the entry's bytes, which AddItem stores there.
constexpr int kShortTextRole = Qt::UserRole + 1;
}  // namespace

ShortTextComboBox::ShortTextComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] { UpdateToolTip(); });
}

void ShortTextComboBox::SetShortText(int index, const QString& text) {
    setItemData(index, text, kShortTextRole);
    // The first entry added to an empty box becomes current before its short text is set, so the
    // index signal alone would leave the tooltip out of date.
    UpdateToolTip();
}

QString ShortTextComboBox::ClosedText() const {
    const QVariant shortText = currentData(kShortTextRole);
    return shortText.isValid() ? shortText.toString() : currentText();
}

void ShortTextComboBox::UpdateToolTip() {
    setToolTip(ClosedText() == currentText() ? QString() : currentText());
}

void ShortTextComboBox::paintEvent(QPaintEvent*) {
    // As QComboBox paints itself, with the closed text in place of the entry's.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = ClosedText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace velmara
