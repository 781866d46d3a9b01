#pragma once
// One line of a static that shows a path, or a text with a path in it ("[ " + path + " ]==>"):
// the whole text when it fits, else the directory part is shortened in its middle, so that the
// file name always shows ("/home/…/news/INDEX.TXT"), and the whole text is the tooltip.

#include <QString>

class QFontMetrics;
class QLabel;

namespace velmara {

// The text as it fits into `width` pixels. The directory part loses whole names from its
// middle, those next to the root first, up to "/…/NAME"; a file name that does not fit even so
// is cut in its middle. A text without "/" that does not fit is cut at its end.
QString FittedPathText(const QString& text, const QFontMetrics& metrics, int width);

// Shows the text on one line of the label, fitted to its width, with the whole text as the
// tooltip when it had to be shortened.
void ShowPathLine(QLabel& label, const QString& text);

}  // namespace velmara
