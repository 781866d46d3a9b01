/*
 * Decides which code a text is in from its first bytes. A byte-order mark settles it; otherwise
 * the Shift-JIS, EUC-JP and UTF-8 readings are scored, and a declaration in the head counts only
 * where the bytes leave doubt. Later windows of text go through the same scoring without marks or
 * declaration. Each finding carries the basis it rests on.
 */
#include "codes/InputCode.h"

#include "codes/CodeEvidence.h"

namespace velmara {

namespace {

// A reading this far ahead of the others decides, whatever the head declares.
constexpr int kDecisiveGap = 8 * kCodeCharacterWorth;

// Any code but UTF-8 and EUC-JP gets the Shift-JIS reading, so callers must rule out JIS first.
const CodeReading& ReadingOf(const CodeEvidence& e, InputCode code) {
    return code == InputCode::Utf8 ? e.utf8 : code == InputCode::Euc ? e.euc : e.sjis;
}

}  // namespace

// Knows the same three marks as FindInputCode, so the two must change together; a mark cut short
// gives 0.
size_t ByteOrderMarkLength(std::string_view prefix) {
    if (prefix.starts_with("\xEF\xBB\xBF")) return 3;
    if (prefix.starts_with("\xFF\xFE") || prefix.starts_with("\xFE\xFF")) return 2;
    return 0;
}

namespace {

// The finding after the byte-order marks; the head's declaration is read when `atStart`.
InputCodeFinding FindByBytes(std::string_view prefix, bool atStart) {
    using Basis = InputCodeFinding::Basis;
    const CodeEvidence e = WeighCodes(prefix, kDecisiveGap);
    // Without eight-bit bytes the scores are not compared: escapes mean JIS, then the declaration
    // decides, then Shift-JIS.
    if (!e.eightBit) {
        if (e.escapes) return {InputCode::Jis, Basis::Escapes};
        if (!atStart) return {InputCode::Sjis, Basis::Fallback};
        if (const auto declared = DeclaredInputCode(prefix)) return {*declared, Basis::Declaration};
        return {InputCode::Sjis, Basis::Fallback};
    }
    // Only a strictly higher score replaces the best, so UTF-8 wins ties, and Shift-JIS wins them
    // against EUC-JP.
    InputCode best = InputCode::Utf8;
    for (const InputCode code : {InputCode::Sjis, InputCode::Euc})
        if (ReadingOf(e, code).score > ReadingOf(e, best).score) best = code;
    // The head is read only when another reading comes within a character of the best.
    const int bestScore = ReadingOf(e, best).score;
    bool close = false;
    for (const InputCode code : {InputCode::Sjis, InputCode::Euc, InputCode::Utf8}) {
        const CodeReading& reading = ReadingOf(e, code);
        // A gap of exactly one character's worth still counts as close, but a reading with errors
        // never does.
        if (code != best && reading.errors == 0 && bestScore - reading.score <= kCodeCharacterWorth)
            close = true;
    }
    if (!close || !atStart) return {best, Basis::Bytes};
    const std::optional<InputCode> declared = DeclaredInputCode(prefix);
    // JIS is refused because ReadingOf would answer with Shift-JIS's score; a declaration that
    // agrees with the best leaves the basis as Bytes.
    if (declared && *declared != best && *declared != InputCode::Jis) {
        const CodeReading& reading = ReadingOf(e, *declared);
        if (reading.errors == 0 && bestScore - reading.score <= kCodeCharacterWorth)
            return {*declared, Basis::Declaration};
    }
    return {best, Basis::Bytes};
}

}  // namespace

InputCodeFinding FindInputCode(std::string_view prefix) {
    using Basis = InputCodeFinding::Basis;
    prefix = prefix.substr(0, kInputCodePrefixBytes);
    if (prefix.starts_with("\xEF\xBB\xBF")) return {InputCode::Utf8, Basis::ByteOrderMark};
    if (prefix.starts_with("\xFF\xFE")) return {InputCode::Utf16Le, Basis::ByteOrderMark};
    if (prefix.starts_with("\xFE\xFF")) return {InputCode::Utf16Be, Basis::ByteOrderMark};
    return FindByBytes(prefix, true);
}

InputCodeFinding FindInputCodeFurther(std::string_view window) {
    return FindByBytes(window.substr(0, kInputCodePrefixBytes), false);
}

const char* InputCodeName(InputCode code) {
    switch (code) {
        case InputCode::Sjis:
            return "Shift-JIS";
        case InputCode::Euc:
            return "EUC-JP";
        case InputCode::Jis:
            return "JIS";
        case InputCode::Utf8:
            return "UTF-8";
        case InputCode::Utf16Le:
            return "UTF-16LE";
        case InputCode::Utf16Be:
            return "UTF-16BE";
    }
    return "";
}

}  // namespace velmara
