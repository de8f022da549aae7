#pragma once
#include <QString>
#include <QStringList>

class Screen;

// The screen ids of the side menu and the screens they open.
namespace ScreenTable {
// Pushes a new instance of the screen for the id; an unknown id pushes nothing (returns nullptr).
Screen* push(const QString& idTab);
// Not of the menu: the add-eaten screen over the tracker, as its eat button opens it (--open, pictures).
inline const QString ADD_EATEN = QStringLiteral("add_eaten");
// Every id of the table, in menu order.
QStringList ids();
}  // namespace ScreenTable
