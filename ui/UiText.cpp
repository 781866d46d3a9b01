#include "UiText.h"

#include <QList>
#include <QStringConverter>
#include <vector>

#include "SjisText.h"

namespace velmara {

namespace {

// A byte that is no Shift-JIS character stands for itself as U+F700 + byte: a private-use
// range that code page 932 does not use (its user-defined characters are U+E000 to U+E757).
constexpr char32_t kEscapeBase = 0xF700;

QChar EscapedByte(unsigned char byte) {
    return byte < 0x80 ? QChar(byte) : QChar(static_cast<char16_t>(kEscapeBase + byte));
}

// One character's bytes decoded, or "" when they are no character of code page 932.
QString DecodeSjisUnit(std::string_view unit) {
    if (unit.size() == 1 && static_cast<unsigned char>(unit[0]) < 0x80)
        return QString(QChar(static_cast<unsigned char>(unit[0])));
    QStringDecoder sjis("CP932");
    const QString text =
        sjis.decode(QByteArrayView(unit.data(), static_cast<qsizetype>(unit.size())));
    return sjis.hasError() || text.size() != 1 ? QString() : text;
}

// Appends the Shift-JIS bytes of one character; false when Shift-JIS has none for it.
bool AppendSjis(std::string& out, char32_t c) {
    if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
        out += static_cast<char>(c - kEscapeBase);
        return true;
    }
    if (c == U'\u00A5' || c == U'\u203E') {  // JIS X 0201: the yen sign 5C, the overline 7E
        out += c == U'\u00A5' ? '\x5C' : '\x7E';
        return true;
    }
    QStringEncoder sjis("CP932");
    const QByteArray bytes = sjis.encode(QString::fromUcs4(&c, 1));
    if (sjis.hasError() || bytes.isEmpty()) return false;
    out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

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

struct ShownUnit {
    std::string_view bytes;  // one character, or one byte that is none
    QString text;            // as an edit shows it
};

// The stored bytes cut into what FromSjis shows of each character.
std::vector<ShownUnit> ShownUnits(std::string_view bytes) {
    std::vector<ShownUnit> units;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool pair = IsSjisLeadByte(b) && i + 1 < bytes.size() &&
                          IsSjisTrailByte(static_cast<unsigned char>(bytes[i + 1]));
        const size_t length = pair ? 2 : 1;
        const std::string_view unit = bytes.substr(i, length);
        QString decoded = DecodeSjisUnit(unit);
        if (decoded.isEmpty()) {
            units.push_back({unit.substr(0, 1), QString(EscapedByte(b))});
            if (length == 2)
                units.push_back(
                    {unit.substr(1, 1), QString(EscapedByte(static_cast<unsigned char>(unit[1])))});
        } else {
            units.push_back({unit, std::move(decoded)});
        }
        i += length;
    }
    return units;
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
    for (const uint c : text.toUcs4())
        if (!AppendSjis(out, c)) out += '?';
    return out;
}

QString FromSjis(std::string_view bytes) {
    QString out;
    for (const ShownUnit& unit : ShownUnits(bytes)) out += unit.text;
    return out;
}

std::string ToSjisKeeping(const QString& text, std::string_view shownBytes) {
    const std::vector<ShownUnit> units = ShownUnits(shownBytes);
    // The characters kept at the start and at the end, as they were shown.
    size_t first = 0;
    qsizetype begin = 0;
    while (first < units.size() && QStringView(text).mid(begin).startsWith(units[first].text)) {
        begin += units[first].text.size();
        ++first;
    }
    size_t last = units.size();
    qsizetype end = text.size();
    while (last > first && QStringView(text).first(end).mid(begin).endsWith(units[last - 1].text)) {
        end -= units[last - 1].text.size();
        --last;
    }
    std::string out;
    for (size_t i = 0; i < first; ++i) out += units[i].bytes;
    out += ToSjis(text.mid(begin, end - begin));
    for (size_t i = last; i < units.size(); ++i) out += units[i].bytes;
    return out;
}

std::optional<std::string> ToSjisExact(const QString& text) {
    std::string out;
    for (const uint c : text.toUcs4())
        if (!AppendSjis(out, c)) return std::nullopt;
    return out;
}

QString CharsOutsideSjis(const QString& text) {
    QString outside;
    std::string ignored;
    for (const uint c : text.toUcs4()) {
        const char32_t character = c;
        const QString one = QString::fromUcs4(&character, 1);
        if (!AppendSjis(ignored, c) && !outside.contains(one)) outside += one;
    }
    return outside;
}

std::string ToPathBytes(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace velmara
