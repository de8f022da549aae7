#include "RecipeLinksDB.h"

RecipeLinksDB::RecipeLinksDB() {}
