#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// One cell of a sheet: its row (1-based), its column (1-based, A = 1) and its text as a spreadsheet
// program shows it (shared and inline strings resolved, numbers in shortest decimal form).
struct XlsxCell {
    int row = 0;
    int column = 0;
    QString text;
};

// Bounds on what a workbook may make the reader do.
struct XlsxLimits {
    qint64 maxFileBytes = 64 * 1024 * 1024;  // the archive itself
    qint64 maxEntryBytes = 32 * 1024 * 1024; // any one inflated part
    qint64 maxTotalBytes = 96 * 1024 * 1024; // all inflated parts together
    int maxSharedStrings = 1'000'000;
    int maxSheets = 256;
    int maxRow = 1'048'576; // the format's own limits
    int maxColumn = 16'384;
    qint64 maxCells = 2'000'000; // all sheets together
};

class XlsxSheet {
public:
    QString name;
    // Cells in sheet order (rows ascending as written, cells of a row left to right as written).
    std::vector<XlsxCell> cells;

    // The cells of one column ("A", "AB" or 1-based index) over rows first..last, in sheet order.
    // Cells that are not in the sheet are simply absent.
    QList<XlsxCell> column(int column, int firstRow, int lastRow) const;
    QList<XlsxCell> column(const QString& letters, int firstRow, int lastRow) const;
};

// A read-only XLSX workbook: the package relationships lead to the workbook part, sheets are found
// by name through their relationship, shared strings are resolved. Everything is read at open, with
// bounds on every size and count, so a hostile file is refused rather than followed.
class XlsxWorkbook {
public:
    using Limits = XlsxLimits;

    // Opens from bytes, a file path or a Qt resource path (":/…"). On failure returns nullptr and
    // sets *error to a one-line reason. Runs on any thread; touches no global state.
    static std::unique_ptr<XlsxWorkbook> fromBytes(const QByteArray& bytes, QString* error,
                                                   const Limits& limits = Limits());
    static std::unique_ptr<XlsxWorkbook> fromFile(const QString& path, QString* error,
                                                  const Limits& limits = Limits());

    using Done = std::function<void(std::shared_ptr<XlsxWorkbook>)>;
    // Runs the work off the caller's thread and hands its result back on it. Tests may set a runner
    // that does both at once; nullptr restores the thread pool.
    using Runner = std::function<void(std::function<void()> work, std::function<void()> deliver)>;
    static void setRunner(Runner r);
    // Reads on a worker thread and calls done on the main thread with the workbook, or with nullptr
    // after a Trace line when it cannot be read. done is dropped if context is destroyed first.
    static void open(const QString& path, Done done, QObject* context = nullptr);

    QStringList sheetNames() const;
    // nullptr (with a Trace line) when there is no sheet of that name.
    const XlsxSheet* sheet(const QString& name) const;

    // Bytes inflated while opening: never above Limits::maxTotalBytes.
    qint64 inflatedBytes() const { return m_inflated; }

    // "A" → 1, "AB" → 28; 0 when not letters.
    static int columnIndex(const QString& letters);

private:
    XlsxWorkbook() = default;
    std::vector<XlsxSheet> m_sheets;
    QHash<QString, QString> m_brokenSheets; // name → why it cannot be given
    QStringList m_notes;                    // oddities worth a Trace line, not a refusal
    qint64 m_inflated = 0;
    friend class XlsxReader;
};
