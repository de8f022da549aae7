#include "ProductAddItem.h"

#include "Norvel.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"

void ProductAddItem::setProduct(const ProductVO& entry, int indexInDiary) {
    product = entry;
    index = indexInDiary;
    m_name = entry.name;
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
    }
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
    Q_UNUSED(entry);
    Q_UNUSED(indexInDiary);
    // The edit screen takes the entry and its index once it exists; until then a titled stand-in.
    Norvel::Instance()->navigator()->push<PlaceholderView>(QStringLiteral("Редактирование"), true, false);
}
