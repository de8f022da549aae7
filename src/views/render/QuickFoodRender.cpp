#include "QuickFoodRender.h"

#include "model/Portion.h"
#include "utils/TextUtil.h"

QuickFoodRender::QuickFoodRender(ProductVO product, QString section, QObject* parent)
    : QObject(parent), m_product(std::move(product)), m_section(std::move(section)) {
    m_description = TextUtil::shortest(m_product.weight) + QStringLiteral(" г, ") +
                    Portion::kkalText(m_product.kkal, m_product.weight);
}
