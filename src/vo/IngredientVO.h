#pragma once
#include <QString>

// One ingredient of a recipe; the amount may be empty.
struct IngredientVO {
    IngredientVO() = default;
    IngredientVO(QString name, QString value, QString type)
        : type(std::move(type)), value(std::move(value)), name(std::move(name)) {}
    QString type; // the unit, after the unit-form replacements
    QString value;
    QString name;
    bool operator==(const IngredientVO&) const = default;
};
