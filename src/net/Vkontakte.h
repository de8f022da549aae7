#pragma once
#include "vo/NewsVO.h"

#include <QObject>
#include <functional>
#include <optional>

// The news client.
class Vkontakte : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const QString& body)>;
    // A reply never needs more than this; a longer one is dropped unread.
    static constexpr qint64 MAX_REPLY_BYTES = 1 << 20;
    // The ratio a card starts with, kept when the reply gives no usable width.
    static constexpr double DEFAULT_RATION = 0.75;

    using QObject::QObject;

    // Asks the news API for `count` items from feed position `offset`; the completion gets the body.
    void loadPost(Completion completion, int offset = 0, int count = 1);

    // Reads a news reply: the wrapper's first character and last two are dropped unseen, then
    // news[0] gives the record. Empty when the rest is not JSON or "news" is missing or empty.
    static std::optional<NewsVO> readPost(const QString& body);
    // The address when a picture may be loaded from it (http or https), otherwise empty.
    static QString pictureAddress(const QString& address);
};
