#pragma once
#include <QList>
#include <QString>

// The built-in table of recipe pages.
class RecipeLinksDB {
public:
    struct Link {
        QString path;
        int kkal;
    };
    RecipeLinksDB();
    static inline QList<Link> _db;
};
