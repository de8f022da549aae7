/*
 * Formats a diary entry into the texts and least height of its row and passes the row's taps on.
 * setProduct has to come first: until then product is empty and both click methods do nothing.
 * Deletion is left to the remove callback, while editing opens the edit screen directly with the
 * entry's diary position.
 */
#include "ProductAddItem.h"

#include "Norvel.h"
#include "model/Diary.h"
#include "utils/TextUtil.h"

#include "views/Navigator.h"
#include "views/subprofile/EditProductView.h"
#include <cmath>

void ProductAddItem::setProduct(const ProductVO& entry, int indexInDiary) {
    product = entry;
    index = indexInDiary;
    m_name = entry.name;
    // The row may have held another entry before, and the shorter branches below write one line or
    // none, so old lines would otherwise remain.
    for (QString& d : m_desc)
        d.clear();
    if (entry.weight != 0) {
        m_desc[0] = QStringLiteral("Вес: ") + TextUtil::shortest(entry.weight) + QStringLiteral(" грамм; ") +
                    TextUtil::oneDecimal(entry.kkal) + QStringLiteral(" ккал.");
        m_desc[1] = QStringLiteral("Жиры: ") + TextUtil::oneDecimal(entry.fat) + QStringLiteral(" грамм");
        m_desc[2] =
            QStringLiteral("Белки: ") + TextUtil::oneDecimal(entry.protaine) + QStringLiteral(" грамм");
        m_desc[3] =
            QStringLiteral("Углеводы: ") + TextUtil::oneDecimal(entry.carbone) + QStringLiteral(" грамм");
        m_height = HEIGHT;
    } else if (!Diary::isWaterEntry(entry) && std::isfinite(entry.kkal) && entry.kkal != 0) {
        // A calories-only entry has no weight to show, but its calories are the whole point of it.
        m_desc[0] = TextUtil::oneDecimal(entry.kkal) + QStringLiteral(" ккал.");
        m_height = SHORT_HEIGHT;
    } else {
        m_height = COMPACT_HEIGHT;
    }
    // The height property notifies through this signal too, so it is emitted only after a branch
    // has set m_height.
    emit textChanged();
}

void ProductAddItem::pressDelete(bool down) {
    if (m_deletePressed == down) return;
    m_deletePressed = down;
    emit alphaChanged();
}

void ProductAddItem::pressEdit(bool down) {
    if (m_editPressed == down) return;
    m_editPressed = down;
    emit alphaChanged();
}

void ProductAddItem::clickDelete() {
    if (product && remove) remove(*product, this);
}

void ProductAddItem::clickEdit() {
    if (product) openEditScreen(*product, index);
}

void ProductAddItem::openEditScreen(const ProductVO& entry, int indexInDiary) {
    Norvel::Instance()->navigator()->push<EditProductView>(entry, indexInDiary);
}
