#pragma once
#include "PopUp.h"

#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ButtonMDDialog;

// The rate prompt: five marks, 5 chosen on opening. Rating 4 or 5 opens the store page, 1 to 3 a
// feedback mail; either answer, or a dismissal, keeps it from coming back.
class RateAppPopUp : public PopUp {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/ButtonMDDialog.h")
    QML_ELEMENT
    QML_UNCREATABLE("A popup is made by the application object.")
    Q_PROPERTY(int rate READ rate NOTIFY rateChanged FINAL)
    Q_PROPERTY(QString rateTxt READ rateTxt NOTIFY rateChanged FINAL)
    Q_PROPERTY(ButtonMDDialog* backBtn READ backBtn CONSTANT FINAL)
    Q_PROPERTY(ButtonMDDialog* rateBtn READ rateBtn CONSTANT FINAL)
public:
    static inline const QStringList rateType{QStringLiteral("Ужасно"), QStringLiteral("Плохо"),
                                             QStringLiteral("Неплохо"), QStringLiteral("Хорошо"),
                                             QStringLiteral("Отлично")};
    static inline const QString MAIL_SUBJECT = QStringLiteral("Отзыв по приложению Norvel PRO");
    static inline const QString MAIL_TOAST = QStringLiteral("Напишите какие есть проблемы с приложением");

    explicit RateAppPopUp(QObject* parent = nullptr);
    QString look() const override { return QStringLiteral("RateAppPopUp"); }
    void dismiss() override { backClickHandler(); }

    // Mark k, 1 to 5, tapped.
    Q_INVOKABLE void starClick(int k);
    Q_INVOKABLE bool starFilled(int k) const { return k <= m_rate; }
    void backClickHandler();
    void rateClickHandler();

    // mailto (RFC 6068) to the feedback address with the subject, percent-encoded as UTF-8.
    static QUrl feedbackMail();

    int rate() const { return m_rate; }
    QString rateTxt() const { return rateType.value(m_rate - 1); }
    ButtonMDDialog* backBtn() const { return m_backBtn; }
    ButtonMDDialog* rateBtn() const { return m_rateBtn; }

signals:
    void rateChanged();

private:
    int m_rate = 5;
    ButtonMDDialog* m_backBtn;
    ButtonMDDialog* m_rateBtn;
};
