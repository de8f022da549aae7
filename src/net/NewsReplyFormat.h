#pragma once
// What the app server and the app agree on for a news reply: one JSON object
// {"news":[{"title","text","image","width","height",...}]} between a one-character prefix and a
// two-character suffix (a callback-style wrapper). The app drops the wrapper unseen.
// Header-only: the server includes it without linking the app's library.
#include <QByteArray>

namespace NewsReplyFormat {
inline constexpr char PREFIX[] = "(";
inline constexpr char SUFFIX[] = ");";
inline QByteArray wrap(const QByteArray& jsonObject) { return PREFIX + jsonObject + SUFFIX; }
} // namespace NewsReplyFormat
