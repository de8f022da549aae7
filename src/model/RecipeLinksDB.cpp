/*
 * Rebuilds the shared link list from a compiled-in table, clearing it first so repeated
 * construction adds no duplicates.
 */
#include "RecipeLinksDB.h"

#include "Settings.h"

#include <vector>

namespace {
struct Row {
    const char* file;
    int kkal;
};
const std::vector<Row> kRows = {
#include "RecipeLinksTable.inc"
};
} // namespace

RecipeLinksDB::RecipeLinksDB() {
    _db.clear();
    for (const Row& r : kRows) _db.append({Settings::RECIPE_FOLDER + QString::fromUtf8(r.file), r.kkal});
}
