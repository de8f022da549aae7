/*
 * Decodes form-encoded bytes into name and value pairs, failing as a whole on a malformed
 * component. parse splits the raw bytes before decoding, so an encoded '&' or '=' (%26, %3D) stays
 * part of its component; field then searches the decoded pairs.
 */
#include "FormCodec.h"

#include <QStringDecoder>

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

namespace FormCodec {

std::optional<QString> decodeComponent(QByteArrayView raw, bool plusIsSpace) {
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '%') {
            // Both digits must lie inside the input: for "%4", i + 2 is already the size, 2.
            if (i + 2 >= raw.size()) return std::nullopt;
            const int hi = hexValue(raw[i + 1]), lo = hexValue(raw[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes.append(char(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            bytes.append(' ');
        } else {
            bytes.append(c);
        }
    }
    // Checked only once the bytes are complete, since one character may span escapes: "%C3%A9" is
    // a single letter.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

std::optional<Fields> parse(QByteArrayView raw) {
    Fields fields;
    qsizetype start = 0;
    while (start <= raw.size()) {
        qsizetype end = raw.indexOf('&', start);
        if (end < 0) end = raw.size();
        const QByteArrayView piece = raw.sliced(start, end - start);
        if (!piece.isEmpty()) {
            // Only the first '=' splits: "a=b=c" gives "a" and "b=c", while a bare "a" gets an
            // empty value.
            const qsizetype eq = piece.indexOf('=');
            const auto name = decodeComponent(eq < 0 ? piece : piece.first(eq));
            const auto value = decodeComponent(eq < 0 ? QByteArrayView() : piece.sliced(eq + 1));
            if (!name || !value) return std::nullopt;
            fields.append({*name, *value});
        }
        // After the last piece this is size + 1, which ends the loop.
        start = end + 1;
    }
    return fields;
}

std::optional<QString> field(const Fields& fields, const QString& name, bool* duplicate) {
    std::optional<QString> found;
    if (duplicate) *duplicate = false;
    for (const auto& f : fields) {
        if (f.first != name) continue;
        if (found && duplicate) *duplicate = true;
        // The first value wins; only `duplicate` tells the caller of a repeat.
        if (!found) found = f.second;
    }
    return found;
}

} // namespace FormCodec
