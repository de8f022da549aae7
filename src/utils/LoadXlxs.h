#pragma once
#include "vo/ProductVO.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class XlsxWorkbook;

// Reads the catalogue workbook into catalogue entries. Created with a completion callback, it starts at
// once; a workbook that cannot be read never calls back.
class LoadXlxs {
public:
    using Callback = std::function<void(QList<ProductVO>)>;
    static inline const QString ASSET_PATH = QStringLiteral(":/assets/data.xlsx");
    static inline const QString SHEET = QStringLiteral("Sheet1");
    static inline const QString COLUMN = QStringLiteral("A");
    static constexpr int FIRST_ROW = 1;
    static constexpr int LAST_ROW = 1298;
    // A workbook without cells is opened again, but after a growing pause and a bounded number of
    // times: re-opening at once and for ever would keep the processor busy for nothing.
    static constexpr int MAX_OPENS = 3;
    static constexpr int RETRY_PAUSE_MS = 1000; // doubled after each try

    // Starts loading; the loader keeps itself alive until it has called back or given up.
    static void start(Callback done, const QString& path = ASSET_PATH);

    // The cells the catalogue is made of (column A of "Sheet1", rows 1..1298), as text in sheet order;
    // nullopt (and *error) when the workbook or the sheet cannot be read.
    static std::optional<QStringList> cells(const XlsxWorkbook& wb, QString* error = nullptr);
    static std::optional<QStringList> readCells(const QString& path, QString* error = nullptr);

    // One entry per cell, every cell included.
    static QList<ProductVO> entries(const QStringList& cells);
    // "name|kcal|protein|fat|carbohydrate": an empty number field is 0, a missing or unreadable one NaN.
    static ProductVO entry(const QString& cell);
    // A decimal with a point, blanks around it ignored: empty → 0, unreadable → NaN.
    static double number(const QString& field);
    static double number(QStringView field);
};
