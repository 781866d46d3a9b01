#include "UiText.h"

#include <QList>
#include <QStringConverter>

namespace velmara {

namespace {

bool IsValidUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringConverter::Utf8);
    // The decoding happens when its result is taken as a string.
    const QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

QString DecodeRun(std::string_view run) {
    const QByteArrayView view(run.data(), static_cast<qsizetype>(run.size()));
    if (IsValidUtf8(run)) return QString::fromUtf8(view);
    QStringDecoder sjis("CP932");
    const QString text = sjis.decode(view);
    return text;
}

}  // namespace

QString DisplayText(std::string_view bytes) {
    QString out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t start = pos;
        const bool separator = static_cast<unsigned char>(bytes[pos]) <= 0x20;
        while (pos < bytes.size() && (static_cast<unsigned char>(bytes[pos]) <= 0x20) == separator)
            ++pos;
        const std::string_view run = bytes.substr(start, pos - start);
        out += separator ? QString::fromLatin1(run.data(), static_cast<qsizetype>(run.size()))
                         : DecodeRun(run);
    }
    return out;
}

std::string ToSjis(const QString& text) {
    std::string out;
    for (const uint codePoint : text.toUcs4()) {
        QStringEncoder sjis("CP932");
        const char32_t c = codePoint;
        const QByteArray bytes = sjis.encode(QString::fromUcs4(&c, 1));
        if (sjis.hasError() || bytes.isEmpty())
            out += '?';
        else
            out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return out;
}

std::string ToPathBytes(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace velmara
