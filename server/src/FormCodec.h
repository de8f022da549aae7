#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Strict application/x-www-form-urlencoded reading, used for query strings and POST bodies alike.
// Unlike QUrlQuery it refuses what it cannot read exactly: a '%' without two hex digits, or bytes
// that are not UTF-8 once decoded.
namespace FormCodec {
using Fields = QList<QPair<QString, QString>>;

// Decodes one component ('+' is a blank); nullopt when malformed.
std::optional<QString> decodeComponent(QByteArrayView raw, bool plusIsSpace = true);
// Splits at '&' and '='; empty pieces ("a=1&&b=2") are skipped; nullopt when any piece is malformed.
std::optional<Fields> parse(QByteArrayView raw);
// The value of the only field called `name`; nullopt when absent; `duplicate` set when repeated.
std::optional<QString> field(const Fields& fields, const QString& name, bool* duplicate = nullptr);
} // namespace FormCodec
