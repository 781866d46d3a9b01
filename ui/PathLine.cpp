/*
 * FittedPathText tries shortened forms in a fixed order and returns the first whose measured width
 * fits. ShowPathLine measures with the label's current font and width, so the text is fitted at
 * the time of the call and a later resize does not refit it.
 */
#include "PathLine.h"

#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <algorithm>

namespace velmara {

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
}  // namespace

QString FittedPathText(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const qsizetype last = text.lastIndexOf(QLatin1Char('/'));
    if (last < 0) return metrics.elidedText(text, Qt::ElideRight, width);

    // head: everything before the last "/" (the directory); tail: the file name with what
    // follows it.
    const QString head = text.left(last);
    const QString tail = text.mid(last);
    QList<qsizetype> slashes;
    for (qsizetype i = head.indexOf(QLatin1Char('/')); i >= 0;
         i = head.indexOf(QLatin1Char('/'), i + 1))
        slashes << i;

    // First keep the first name after the root ("/home/…"), then only the root ("/…").
    QString shortest = text;
    // For "/home/ann/news/INDEX.TXT" the slashes of head are 0, 5 and 9. The tries are
    // "/home/…/news/INDEX.TXT", "/home/…/INDEX.TXT", "/…/ann/news/INDEX.TXT", "/…/news/INDEX.TXT"
    // and "/…/INDEX.TXT". Without a slash in head, as in "/NAME", kept starts at -1 and the whole
    // text is elided below.
    for (qsizetype kept = std::min<qsizetype>(1, slashes.size() - 1); kept >= 0; --kept) {
        const QString left = head.left(slashes[kept] + 1) + kEllipsis;
        for (qsizetype from = kept + 1; from < slashes.size(); ++from) {
            const QString candidate = left + head.mid(slashes[from]) + tail;
            if (metrics.horizontalAdvance(candidate) <= width) return candidate;
        }
        shortest = left + tail;
        if (metrics.horizontalAdvance(shortest) <= width) return shortest;
    }
    return metrics.elidedText(shortest, Qt::ElideMiddle, width);
}

void ShowPathLine(QLabel& label, const QString& text) {
    label.setWordWrap(false);
    const QString shown = FittedPathText(text, label.fontMetrics(), label.width());
    label.setText(shown);
    label.setToolTip(shown == text ? QString() : text);
}

}  // namespace velmara
