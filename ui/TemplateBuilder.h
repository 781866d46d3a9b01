#pragma once
// Builds the widgets of a dialog template. Rectangles convert from dialog units to pixels with
// the template font's metrics: horizontally a quarter of the average character width,
// vertically an eighth of the character height.

#include <QFont>
#include <QHash>
#include <QRect>
#include <QSize>

#include "Templates.h"

class QWidget;

namespace velmara {

// The template's font, or an installed Japanese font of the same kind where it is missing.
QFont TemplateFont(const res::DialogTemplate& dialog);

struct DialogBaseUnits {
    int averageCharWidth;
    int charHeight;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);
QRect ToPixels(const res::DluRect& rect, DialogBaseUnits units);

struct BuiltTemplate {
    QHash<int, QWidget*> controls;  // by control id; captions and frames have none
    QSize size;                     // the template's size in pixels
};

// Creates the controls as children of `parent`, in template order (so the tab order follows
// it), and gives `parent` the template's font. Each widget's object name is the template's.
BuiltTemplate BuildTemplate(const res::DialogTemplate& dialog, QWidget* parent);

}  // namespace velmara
