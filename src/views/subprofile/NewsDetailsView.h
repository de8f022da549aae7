#pragma once
#include "views/Screen.h"
#include "vo/NewsVO.h"
#include <QColor>
#include <QVariantList>

#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class PhotoItem;

// The single news item: picture, title, text, a photo gallery moved by swipes, and the favourite star.
class NewsDetailsView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/render/PhotoItem.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString text READ text CONSTANT FINAL)
    Q_PROPERTY(QString image READ image CONSTANT FINAL)
    Q_PROPERTY(double imageRation READ imageRation CONSTANT FINAL)
    Q_PROPERTY(QColor bgColor READ bgQColor CONSTANT FINAL)
    Q_PROPERTY(QVariantList gallery READ galleryObjects NOTIFY galleryChanged FINAL)
    Q_PROPERTY(PhotoItem* activePhoto READ activePhoto NOTIFY moveChanged FINAL)
    Q_PROPERTY(bool moving READ moving NOTIFY moveChanged FINAL)
    Q_PROPERTY(double swipeFrom READ swipeFrom NOTIFY moveChanged FINAL)
    Q_PROPERTY(double swipeTo READ swipeTo NOTIFY moveChanged FINAL)
    Q_PROPERTY(int moveDuration READ moveDuration CONSTANT FINAL)
    Q_PROPERTY(bool scrollEnabled READ scrollEnabled NOTIFY moveChanged FINAL)
    Q_PROPERTY(bool favoriteAvailable READ favoriteAvailable CONSTANT FINAL)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged FINAL)
public:
    static constexpr int MOVE_MS = 400;
    // The drawings built into the app that follow the item's own picture in the gallery.
    static const QStringList BUILT_IN_PHOTOS;

    explicit NewsDetailsView(NewsVO news, QStringList builtIn = BUILT_IN_PHOTOS);
    QString look() const override { return QStringLiteral("NewsDetailsView"); }
    bool isSubScreen() const override { return true; }
    bool keepAlive() const override { return true; }
    void created() override;

    const NewsVO& news() const { return m_news; }
    QString title() const { return m_news.title; }
    QString text() const { return m_news.text; }
    QString image() const;
    double imageRation() const { return m_news.imageRation; }
    int bgColor() const { return int(m_bgColor); }
    QColor bgQColor() const { return QColor::fromRgb(m_bgColor); }

    // The gallery move for a horizontal swipe (positive: to the right).
    Q_INVOKABLE void Animation(double offsetX);
    // The width a waiting photo sits at, right of the one on view; the look sets it.
    Q_INVOKABLE void setGalleryWidth(double w);
    double galleryWidth() const { return m_width; }

    const QList<PhotoItem*>& gallery() const { return m_gallery; }
    PhotoItem* activePhoto() const { return m_activePhoto; }
    bool moving() const { return m_moving; }
    double swipeFrom() const { return m_swipeFrom; }
    double swipeTo() const { return m_swipeTo; }
    int moveDuration() const { return MOVE_MS; }
    bool scrollEnabled() const { return !m_moving; }

    // The star: the item's feed position in the favourites, stored at once.
    bool favoriteAvailable() const { return m_news.ID >= 0; }
    bool isFavorite() const;
    Q_INVOKABLE void toggleFavorite();

signals:
    void galleryChanged();
    void moveChanged();
    void isFavoriteChanged();

private:
    QVariantList galleryObjects() const;
    void arrange();
    void startMove(double from, double to, bool thenFirstToLast);
    NewsVO m_news;
    quint32 m_bgColor;
    QList<PhotoItem*> m_gallery;
    PhotoItem* m_activePhoto = nullptr;
    bool m_moving = false;
    double m_swipeFrom = 0;
    double m_swipeTo = 0;
    double m_width;
};
