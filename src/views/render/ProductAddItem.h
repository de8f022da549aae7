#pragma once
#include "vo/ProductVO.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// One diary entry in the ration list: its name, four description lines, a delete and an edit icon.
class ProductAddItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString Name READ name NOTIFY textChanged FINAL)
    Q_PROPERTY(QString Desc1 READ desc1 NOTIFY textChanged FINAL)
    Q_PROPERTY(QString Desc2 READ desc2 NOTIFY textChanged FINAL)
    Q_PROPERTY(QString Desc3 READ desc3 NOTIFY textChanged FINAL)
    Q_PROPERTY(QString Desc4 READ desc4 NOTIFY textChanged FINAL)
    Q_PROPERTY(double deleteAlpha READ deleteAlpha NOTIFY alphaChanged FINAL)
    Q_PROPERTY(double editAlpha READ editAlpha NOTIFY alphaChanged FINAL)
    Q_PROPERTY(int height READ height NOTIFY textChanged FINAL)
public:
    // Least heights: an entry with its four lines, one with a single line, one with its name alone
    // (water); a long name that wraps makes its row taller.
    static constexpr int HEIGHT = 106;
    static constexpr int SHORT_HEIGHT = 64;
    static constexpr int COMPACT_HEIGHT = 48;
    static constexpr double PRESSED_ALPHA = 0.5;

    using QObject::QObject;

    // Fills Name and, for an entry with a weight, the four description lines; a calories-only entry
    // gets its kcal as its one line.
    void setProduct(const ProductVO& entry, int indexInDiary);

    std::optional<ProductVO> product;
    // Where the entry stands in the stored diary, so removal and editing find that very entry.
    int index = -1;
    std::function<void(const ProductVO&, ProductAddItem*)> remove;

    QString name() const { return m_name; }
    QString desc1() const { return m_desc[0]; }
    QString desc2() const { return m_desc[1]; }
    QString desc3() const { return m_desc[2]; }
    QString desc4() const { return m_desc[3]; }
    double deleteAlpha() const { return m_deletePressed ? PRESSED_ALPHA : 1.0; }
    double editAlpha() const { return m_editPressed ? PRESSED_ALPHA : 1.0; }
    int height() const { return m_height; }

    Q_INVOKABLE void pressDelete(bool down);
    Q_INVOKABLE void pressEdit(bool down);
    Q_INVOKABLE void clickDelete();
    Q_INVOKABLE void clickEdit();

    // Opens the edit screen for the entry standing at indexInDiary in the stored diary.
    static void openEditScreen(const ProductVO& entry, int indexInDiary);

signals:
    void textChanged();
    void alphaChanged();

private:
    QString m_name;
    QString m_desc[4];
    int m_height = HEIGHT;
    bool m_deletePressed = false;
    bool m_editPressed = false;
};
