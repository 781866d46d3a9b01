#pragma once
// A combo box whose closed box shows the chosen entry's short text where the entry has one,
// with the entry's whole text as the tooltip; the open list shows the whole texts. The drive
// box offers mount points so: "/media/usb" reads "usb" while the box is closed.

#include <QComboBox>

namespace velmara {

class ShortTextComboBox : public QComboBox {
public:
    explicit ShortTextComboBox(QWidget* parent);

    // The entry at `index` shows `text` in the closed box.
    void SetShortText(int index, const QString& text);
    // What the closed box shows: the current entry's short text, else its text.
    QString ClosedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateToolTip();
};

}  // namespace velmara
