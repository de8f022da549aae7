/*
 * Builds a food row described by a weight and the kilocalories of that weight.
 */
#include "QuickFoodRender.h"

#include "model/Portion.h"
#include "utils/TextUtil.h"

namespace {
QString describe(const ProductVO& p) {
    return TextUtil::shortest(p.weight) + QStringLiteral(" г, ") + Portion::kkalText(p.kkal, p.weight);
}
} // namespace

// The product is copied into the base, not moved, because describe reads it in the same call and
// argument order is unspecified.
QuickFoodRender::QuickFoodRender(ProductVO product, QString section, QObject* parent)
    : ProductRender(product, describe(product), parent), m_section(std::move(section)) {}
