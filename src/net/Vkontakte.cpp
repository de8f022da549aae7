/*
 * Requests a slice of the news and turns a reply body into a single post, the first in its list.
 * loadPost() hands the caller's completion to the loader; readPost() unwraps and parses a body,
 * returning nothing when the JSON or the list is unusable. pictureAddress() filters picture links
 * separately.
 */
#include "Vkontakte.h"

#include "Settings.h"
#include "platform/Trace.h"
#include "utils/LoadXml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <cmath>
#include <limits>

void Vkontakte::loadPost(Completion completion, int offset, int count) {
    const QString address = Settings::NEWS_API + QStringLiteral("?type=news&offset=") +
                            QString::number(offset) + QStringLiteral("&count=") + QString::number(count);
    Trace::line(QStringLiteral("api NEWS ") + address);
    new LoadXml(QUrl(address), std::move(completion), MAX_REPLY_BYTES);
}

namespace {
// A JSON number as a 32-bit integer, the fraction cut; out of range or not finite gives 0.
int cutToInt32(const QJsonValue& v) {
    const double d = v.toDouble();
    if (!std::isfinite(d)) return 0;
    // Cutting first lets 2147483647.5 pass as 2147483647.
    const double t = std::trunc(d);
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) return 0;
    return int(t);
}
} // namespace

std::optional<NewsVO> Vkontakte::readPost(const QString& body) {
    if (body.size() < 3) return std::nullopt;
    QJsonParseError error{};
    // Drops one character in front and two behind: "({});" leaves "{}".
    const QJsonDocument doc = QJsonDocument::fromJson(body.mid(1, body.size() - 3).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonArray news = doc.object().value(QLatin1String("news")).toArray();
    if (news.isEmpty()) return std::nullopt;
    const QJsonObject item = news.at(0).toObject();

    QString text;
    // Each piece gets a newline, the last included, so a text without breaks still ends in one.
    for (const QString& piece : item.value(QLatin1String("text")).toString().split(QStringLiteral("<br>")))
        text += piece + QLatin1Char('\n');

    const int width = cutToInt32(item.value(QLatin1String("width")));
    // A width of 400 and a height of 300 give a ratio of 0.75; height 0 with a valid width gives
    // 0.
    const int height = cutToInt32(item.value(QLatin1String("height")));
    // No usable width (0, missing, negative) keeps the card's starting ratio.
    const double ration = width > 0 && height >= 0 ? double(height) / double(width) : DEFAULT_RATION;
    return NewsVO(item.value(QLatin1String("image")).toString(), text,
                  item.value(QLatin1String("title")).toString(), ration);
}

QString Vkontakte::pictureAddress(const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme();
    // A scheme alone is not enough: an address without a host gives an empty string.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return address;
}
