#pragma once
#include "vo/ProductVO.h"
#include "vo/WeightVO.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The whole diary as a file the user keeps: CSV for spreadsheets, JSON for programs.
namespace DiaryExport {
// The date column: "dd.MM.yyyy" where the entry knows its year, its stored day key otherwise.
template <class Entry> QString dateText(const Entry& e) {
    if constexpr (requires { e.year; }) {
        if (e.year > 0) return e.date + QLatin1Char('.') + QString::number(e.year);
    }
    return e.date;
}

// UTF-8 with a byte-order mark, ";" between fields, CRLF line ends, decimal comma (a spreadsheet in a
// Russian locale reads "12,5" as a number), fields quoted as RFC 4180 says; a header row first.
// The weight log, when there is one, follows as a second table after an empty line.
QByteArray csv(const QList<ProductVO>& entries, const QList<WeightVO>& weights = {});
// {"format":"norvel-diary","version":1,"entries":[{date,name,weight,kcal,protein,fat,carbohydrate}]},
// with "weights":[{date,kg}] when there is a weight log.
QByteArray json(const QList<ProductVO>& entries, const QList<WeightVO>& weights = {});

// One CSV field: quoted when it holds ";", a quote, CR or LF (quotes doubled), or when `text` asks.
QString csvField(const QString& value, bool text = false);
// A number as the screens show it (two decimals at most, shortest form) with a decimal comma; empty for
// NaN and infinities.
QString csvNumber(double v);

// Writes the bytes atomically; a Russian message for the user on failure, empty on success.
QString save(const QString& file, const QByteArray& bytes);
// The same for the bytes csv() and json() give, written as they are made: years of history are never
// held whole as text.
QString saveCsv(const QString& file, const QList<ProductVO>& entries, const QList<WeightVO>& weights = {});
QString saveJson(const QString& file, const QList<ProductVO>& entries, const QList<WeightVO>& weights = {});
// The entries handed to `each` one at a time, in stored order; false when they could not all be read.
using EachEntry = std::function<bool(const std::function<void(const ProductVO&)>& each)>;
// The same with the entries read as they are written: the diary is never held whole either. Nothing is
// written when they could not all be read.
QString saveCsv(const QString& file, const EachEntry& entries, const QList<WeightVO>& weights = {});
QString saveJson(const QString& file, const EachEntry& entries, const QList<WeightVO>& weights = {});
} // namespace DiaryExport
