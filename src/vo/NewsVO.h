#pragma once
#include <QString>
#include <QStringList>

// One news item, handed from a feed card to the single-item screen.
struct NewsVO {
    NewsVO() = default;
    NewsVO(QString image, QString text, QString title, double imageRation)
        : image(std::move(image)), text(std::move(text)), title(std::move(title)), imageRation(imageRation) {}
    QString image;
    QString text; // line breaks as "\n"
    QString title;
    double imageRation = 0.75; // picture height over width
    int ID = -1;               // position in the server's feed

    // Declared by the record; nothing fills them.
    int like_id = 0;
    double owner_id = 0;
    double from_id = 0;
    double post_id = 0;
    QString likes;
    QString date;
    QString access_key;
    QString videoPath;
    QStringList photos;
};
