#pragma once
#include "vo/PFCTaskVO.h"
#include "vo/ProductVO.h"

#include <QDate>
#include <QList>
#include <functional>

// The foods the diary shows a person eats: the most frequent of the last days and the last ones eaten,
// each as a product per 100 g with the weight last used, so one tap can log it again.
namespace RecentFoods {
struct Food {
    ProductVO product; // values per 100 g; weight = the weight last used
    int times = 0;     // entries of this name within the window
};
struct Lists {
    QList<Food> frequent; // eaten at least twice in the window, most often first (ties: latest first)
    QList<Food> recent;   // the last ones eaten, latest first, none of them also in frequent
};
constexpr int WINDOW_DAYS = 30;
constexpr int FREQUENT = 5;
constexpr int RECENT = 5;

// Water, coffee and calorie-only entries (and any of weight 0) are no food to pick again.
bool isFood(const ProductVO& entry);
Lists from(const PFCTaskVO& diary, const QDate& today);
// The same from the diary's entries given newest first a page at a time (an empty page ends them):
// only the pages the walk reaches are asked for.
Lists fromNewest(const std::function<QList<ProductVO>()>& olderPage, const QDate& today);
} // namespace RecentFoods
