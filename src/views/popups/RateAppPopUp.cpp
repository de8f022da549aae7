/*
 * Turns the chosen mark into an action. Both buttons record the answer through Shared::RateSO and
 * close the popup; the rating button also reports the mark and opens either the store page or a
 * mail draft. The mark is kept in m_rate, which changes only through starClick, so
 * rateClickHandler acts on the last valid tap.
 */
#include "RateAppPopUp.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "platform/Platform.h"
#include "utils/Shared.h"
#include "views/ui/ButtonMDDialog.h"

#include <QUrlQuery>

RateAppPopUp::RateAppPopUp(QObject* parent)
    : PopUp(parent), m_backBtn(new ButtonMDDialog(this)), m_rateBtn(new ButtonMDDialog(this)) {
    m_backBtn->setText(QStringLiteral("Не сейчас"));
    m_backBtn->clickFunction = [this](std::optional<QString>) { backClickHandler(); };
    m_rateBtn->setText(QStringLiteral("Оценить"));
    m_rateBtn->clickFunction = [this](std::optional<QString>) { rateClickHandler(); };
    starClick(5);
}

void RateAppPopUp::starClick(int k) {
    // An out-of-range mark leaves the previous one in place, which keeps the index m_rate - 1 used
    // by rateTxt within 0 to 4.
    if (k < 1 || k > 5) return;
    m_rate = k;
    emit rateChanged();
}

QUrl RateAppPopUp::feedbackMail() {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(Settings::FEEDBACK_MAIL);
    QUrlQuery query;
    // Fully escaped: RFC 6068 wants "%20" for a blank and no bare "&", "=", "+" or "#" in a value.
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(MAIL_SUBJECT)));
    url.setQuery(query);
    return url;
}

void RateAppPopUp::backClickHandler() {
    // What follows is a static call, so this object is not used after the popup is closed.
    Norvel::Instance()->closePopUp();
    Shared::RateSO(true);
}

void RateAppPopUp::rateClickHandler() {
    Shared::RateSO(true);
    Norvel* app = Norvel::Instance();
    app->analytic(QStringLiteral("rate"), QString::number(m_rate));
    if (m_rate >= 4) {
        Platform::urlOpener().open(QUrl(Settings::GOOGLE_PLAY_PATH));
    } else {
        Platform::urlOpener().open(feedbackMail());
        Message::toast(MAIL_TOAST, true);
    }
    app->closePopUp();
}
