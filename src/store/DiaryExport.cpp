/*
 * Turns diary entries and the weight log into CSV or JSON, either as one byte array or streamed
 * into a file. csvRow() and jsonEntry() make the text of one entry for both routes, so a streamed
 * file holds the same bytes as csv() or json() would give. The list forms of saveCsv() and
 * saveJson() wrap their list as a reader and go through the streaming forms. Files are written
 * through QSaveFile, so a failure leaves an earlier file as it was; the cause goes to the trace
 * and the user gets one fixed message.
 */
#include "DiaryExport.h"

#include "platform/Trace.h"
#include "utils/TextUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>
#include <functional>

// With `text` the quotes are put on even when nothing in the value needs them. Without it 12,5
// passes through bare, while a"b;c becomes "a""b;c".
QString DiaryExport::csvField(const QString& value, bool text) {
    const bool quote = text || value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!quote) return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString DiaryExport::csvNumber(double v) {
    if (!std::isfinite(v)) return QString();
    return TextUtil::shortest(TextUtil::hundredths(v)).replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {
const char* const CSV_HEAD = "\xEF\xBB\xBF";
const QString CANNOT_SAVE =
    QStringLiteral("Не удалось сохранить файл. Выберите папку, доступную для записи.");
QString csvHeader() {
    return QStringLiteral("Дата;Продукт;Вес, г;Ккал;Белки, г;Жиры, г;Углеводы, г\r\n");
}
// The name is the one field forced into quotes, so an empty name still shows as "" and the row
// keeps its seven fields.
QString csvRow(const ProductVO& e) {
    using namespace DiaryExport;
    const QStringList row{csvField(dateText(e)), csvField(e.name, true), csvNumber(e.weight),
                          csvNumber(e.kkal),     csvNumber(e.protaine),  csvNumber(e.fat),
                          csvNumber(e.carbone)};
    return row.join(QLatin1Char(';')) + QLatin1String("\r\n");
}
// The weight log's table, after an empty line; nothing without a log.
QString csvWeights(const QList<WeightVO>& weights) {
    if (weights.isEmpty()) return QString();
    QString out = QStringLiteral("\r\nДата;Вес, кг\r\n");
    for (const WeightVO& w : weights)
        out += DiaryExport::csvField(DiaryExport::dateText(w)) + QLatin1Char(';') +
               QString::number(w.weight) + QLatin1String("\r\n");
    return out;
}
QJsonObject jsonEntry(const ProductVO& e) {
    // Qt writes a double in its shortest form, so rounding first leaves no float noise in the text.
    auto number = [](double v) {
        return std::isfinite(v) ? QJsonValue(TextUtil::hundredths(v)) : QJsonValue(QJsonValue::Null);
    };
    return QJsonObject{{"date", DiaryExport::dateText(e)}, {"name", e.name},
                       {"weight", number(e.weight)},       {"kcal", number(e.kkal)},
                       {"protein", number(e.protaine)},    {"fat", number(e.fat)},
                       {"carbohydrate", number(e.carbone)}};
}
QJsonObject jsonDocument(QJsonArray entries, const QList<WeightVO>& weights) {
    QJsonObject doc{{"format", "norvel-diary"}, {"version", 1}, {"entries", entries}};
    // Without a log the key is left out altogether, not written as an empty list.
    if (!weights.isEmpty()) {
        QJsonArray log;
        for (const WeightVO& w : weights)
            log.append(QJsonObject{{"date", DiaryExport::dateText(w)}, {"kg", w.weight}});
        doc.insert(QStringLiteral("weights"), log);
    }
    return doc;
}

// The file written as it is made, a block at a time; committed whole or not at all.
QString saveByParts(const QString& file, const std::function<bool(QSaveFile&)>& write) {
    QSaveFile f(file);
    // The steps stop at the first failure. Without commit() the destructor drops the temporary
    // file, so a partial document never takes the target's name.
    if (f.open(QIODevice::WriteOnly) && write(f) && f.commit()) return QString();
    Trace::line(QStringLiteral("export to ") + file + QStringLiteral(" failed: ") + f.errorString());
    return CANNOT_SAVE;
}
bool put(QSaveFile& f, const QByteArray& bytes) {
    // write() gives -1 on error, which no size equals, so one comparison covers both errors and
    // short writes.
    return f.write(bytes) == bytes.size();
}
} // namespace

QByteArray DiaryExport::csv(const QList<ProductVO>& entries, const QList<WeightVO>& weights) {
    QString out = csvHeader();
    for (const ProductVO& e : entries)
        out += csvRow(e);
    return QByteArray(CSV_HEAD) + (out + csvWeights(weights)).toUtf8();
}

QByteArray DiaryExport::json(const QList<ProductVO>& entries, const QList<WeightVO>& weights) {
    QJsonArray list;
    for (const ProductVO& e : entries)
        list.append(jsonEntry(e));
    return QJsonDocument(jsonDocument(list, weights)).toJson(QJsonDocument::Indented);
}

namespace {
// The reader keeps a reference to the list, not a copy, so it must not outlive it; saveCsv() and
// saveJson() are done with it before they return.
DiaryExport::EachEntry ofList(const QList<ProductVO>& entries) {
    return [&entries](const std::function<void(const ProductVO&)>& each) {
        for (const ProductVO& e : entries)
            each(e);
        return true;
    };
}
} // namespace

QString DiaryExport::saveCsv(const QString& file, const QList<ProductVO>& entries,
                             const QList<WeightVO>& weights) {
    return saveCsv(file, ofList(entries), weights);
}

QString DiaryExport::saveJson(const QString& file, const QList<ProductVO>& entries,
                              const QList<WeightVO>& weights) {
    return saveJson(file, ofList(entries), weights);
}

QString DiaryExport::saveCsv(const QString& file, const EachEntry& entries, const QList<WeightVO>& weights) {
    return saveByParts(file, [&](QSaveFile& f) {
        if (!put(f, QByteArray(CSV_HEAD) + csvHeader().toUtf8())) return false;
        bool written = true;
        // The callback cannot stop the reader. After a failed write the remaining entries are
        // still read, but `written` stays false and put() is skipped.
        const bool read =
            entries([&](const ProductVO& e) { written = written && put(f, csvRow(e).toUtf8()); });
        return read && written && put(f, csvWeights(weights).toUtf8());
    });
}

QString DiaryExport::saveJson(const QString& file, const EachEntry& entries, const QList<WeightVO>& weights) {
    // The document's frame as the JSON writer lays it out, with each entry, indented as it, in the
    // place of the list.
    const QByteArray frame =
        QJsonDocument(jsonDocument(QJsonArray{QJsonObject{}}, weights)).toJson(QJsonDocument::Indented);
    const QByteArray mark = "        {\n        }";
    // QJsonObject keeps its keys sorted, so "entries" comes first and the first match is the
    // placeholder, whatever the weights hold.
    const qsizetype at = frame.indexOf(mark);
    // If the writer's layout ever differs from `mark`, the entries are gathered and written in one
    // piece, at the cost of memory.
    if (at < 0) {
        QList<ProductVO> all;
        if (!entries([&](const ProductVO& e) { all.append(e); })) return CANNOT_SAVE;
        return save(file, json(all, weights));
    }
    return saveByParts(file, [&](QSaveFile& f) {
        qsizetype n = 0;
        bool written = true;
        const bool read = entries([&](const ProductVO& e) {
            QByteArray one = QJsonDocument(jsonEntry(e)).toJson(QJsonDocument::Indented);
            one.chop(1); // its own last line end
            // Line breaks inside a name are escaped in JSON, so each raw newline here is layout
            // and can take eight more spaces.
            one.replace("\n", "\n        ");
            // The first entry brings the frame's text before the mark, later ones a comma. n grows
            // only while writes succeed.
            written =
                written && put(f, (n++ ? QByteArray(",\n        ") : frame.left(at) + "        ") + one);
        });
        // Tested before n == 0, because a failed read can also leave n at zero and must not pass
        // for an empty diary.
        if (!read || !written) return false;
        // No entries: the writer's own layout of an empty list.
        if (n == 0) return put(f, json({}, weights));
        return put(f, frame.mid(at + mark.size()));
    });
}

QString DiaryExport::save(const QString& file, const QByteArray& bytes) {
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return QString();
    Trace::line(QStringLiteral("export to ") + file + QStringLiteral(" failed: ") + f.errorString());
    return CANNOT_SAVE;
}
