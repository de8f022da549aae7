#pragma once
#include <QString>

// One step of a recipe: its photo's address and its description.
struct RecipeVO {
    RecipeVO() = default;
    RecipeVO(QString image, QString desc) : image(std::move(image)), desc(std::move(desc)) {}
    QString image;
    QString desc;
    bool operator==(const RecipeVO&) const = default;
};
