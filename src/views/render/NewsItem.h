#pragma once
#include "vo/NewsVO.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A feed card: fetches the item at its feed position (or the favourite it stands for) and shows its
// title and picture; a tap on the picture opens the item.
class NewsItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(int ID READ id CONSTANT FINAL)
    Q_PROPERTY(int POSTS READ posts CONSTANT FINAL)
    Q_PROPERTY(QString title READ title NOTIFY loaded FINAL)
    Q_PROPERTY(QString image READ image NOTIFY loaded FINAL)
    Q_PROPERTY(double imageRation READ imageRation NOTIFY loaded FINAL)
    Q_PROPERTY(bool hasReply READ hasReply NOTIFY loaded FINAL)
    Q_PROPERTY(QColor bgColor READ bgQColor CONSTANT FINAL)
    Q_PROPERTY(bool imageFooterVisible READ imageFooterVisible NOTIFY imageFooterVisibleChanged FINAL)
    Q_PROPERTY(double clickRectCenterH READ clickRectCenterH NOTIFY clicked FINAL)
    Q_PROPERTY(double clickRectCenterV READ clickRectCenterV NOTIFY clicked FINAL)
public:
    static constexpr int FOOTER_DELAY_MS = 600;

    // id: the feed position shown (−1: none); posts: the favourites entry it stands for (−1: none).
    // A card with either sends one request at once.
    explicit NewsItem(int id, int posts = -1, QObject* parent = nullptr);

    int id() const { return m_id; }
    int posts() const { return m_posts; }
    // The feed position this card's item has: its own, or the favourite's.
    int feedPosition() const { return m_id != -1 ? m_id : m_posts; }
    QString title() const { return m_news.title; }
    // Loadable addresses only (http or https); otherwise empty.
    QString image() const;
    QString text() const { return m_news.text; }
    double imageRation() const { return m_news.imageRation; }
    bool hasReply() const { return m_hasReply; }
    int bgColor() const { return int(m_bgColor); }
    QColor bgQColor() const { return QColor::fromRgb(m_bgColor); }
    bool imageFooterVisible() const { return m_footer; }
    double clickRectCenterH() const { return m_clickH; }
    double clickRectCenterV() const { return m_clickV; }

    // The completion of the card's request.
    void completeHandler(const QString& body);
    // A tap on the picture area at (x, y) of a card of that size: ripple, then the item opens.
    Q_INVOKABLE void tap(double x, double y, double cardWidth, double cardHeight);
    // The record the single-item screen is opened with.
    NewsVO record() const;

signals:
    void loaded();
    void imageFooterVisibleChanged();
    void clicked();

private:
    int m_id;
    int m_posts;
    NewsVO m_news;
    bool m_hasReply = false;
    quint32 m_bgColor;
    bool m_footer = false;
    double m_clickH = 0;
    double m_clickV = 0;
};
