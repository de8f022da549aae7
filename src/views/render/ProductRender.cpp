/*
 * Builds a search result row, working out its description once at construction.
 */
#include "ProductRender.h"

#include "model/ProductSearch.h"

// m_product is declared before m_description, so it is already filled when the description is made
// from it.
ProductRender::ProductRender(ProductVO product, QObject* parent)
    : QObject(parent), m_product(std::move(product)), m_description(ProductSearch::description(m_product)) {}
