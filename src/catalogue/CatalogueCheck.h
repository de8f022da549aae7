#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The rules a shipped catalogue keeps, checked cell by cell ("name|kcal|protein|fat|carbs[|tag]").
// Energy must agree with E = 4·P + 9·F + 4·C within max(20, 0.2·E) kcal, except rows tagged in an
// optional sixth field (which the app does not read): "alcohol" may exceed E by up to 7 kcal per gram
// of what is not protein, fat or carbohydrate; "polyol" and "fibre" may fall as low as 0.3·E.
namespace CatalogueCheck {
struct Problem {
    int index = 0; // 0-based position among the cells; -1 for the catalogue as a whole
    QString name;
    QString text;
};
static constexpr int MIN_ENTRIES = 1000;
static constexpr int MAX_ENTRIES = 1298;

// The problems of one cell (duplicates and counts need the whole list).
QStringList checkCell(const QString& cell);
// Every problem of the list; countBounds adds the shipped catalogue's size rule.
QList<Problem> check(const QStringList& cells, bool countBounds = true);
// "row 12: Кефир: kcal 90 differs …" — one line per problem.
QString describe(const Problem& p);
} // namespace CatalogueCheck
