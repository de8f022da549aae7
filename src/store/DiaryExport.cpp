#include "DiaryExport.h"

#include "platform/Trace.h"
#include "utils/TextUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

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

QByteArray DiaryExport::csv(const QList<ProductVO>& entries, const QList<WeightVO>& weights) {
    QString out = QStringLiteral("Дата;Продукт;Вес, г;Ккал;Белки, г;Жиры, г;Углеводы, г\r\n");
    for (const ProductVO& e : entries) {
        const QStringList row{csvField(dateText(e)), csvField(e.name, true), csvNumber(e.weight),
                              csvNumber(e.kkal),     csvNumber(e.protaine),  csvNumber(e.fat),
                              csvNumber(e.carbone)};
        out += row.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    if (!weights.isEmpty()) {
        out += QStringLiteral("\r\nДата;Вес, кг\r\n");
        for (const WeightVO& w : weights)
            out +=
                csvField(dateText(w)) + QLatin1Char(';') + QString::number(w.weight) + QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QByteArray DiaryExport::json(const QList<ProductVO>& entries, const QList<WeightVO>& weights) {
    // Qt writes a double in its shortest form, so rounding first leaves no float noise in the text.
    auto number = [](double v) {
        return std::isfinite(v) ? QJsonValue(TextUtil::hundredths(v)) : QJsonValue(QJsonValue::Null);
    };
    QJsonArray list;
    for (const ProductVO& e : entries)
        list.append(QJsonObject{{"date", dateText(e)},
                                {"name", e.name},
                                {"weight", number(e.weight)},
                                {"kcal", number(e.kkal)},
                                {"protein", number(e.protaine)},
                                {"fat", number(e.fat)},
                                {"carbohydrate", number(e.carbone)}});
    QJsonObject doc{{"format", "norvel-diary"}, {"version", 1}, {"entries", list}};
    if (!weights.isEmpty()) {
        QJsonArray log;
        for (const WeightVO& w : weights)
            log.append(QJsonObject{{"date", dateText(w)}, {"kg", w.weight}});
        doc.insert(QStringLiteral("weights"), log);
    }
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

QString DiaryExport::save(const QString& file, const QByteArray& bytes) {
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return QString();
    Trace::line(QStringLiteral("export to ") + file + QStringLiteral(" failed: ") + f.errorString());
    return QStringLiteral("Не удалось сохранить файл. Выберите папку, доступную для записи.");
}
