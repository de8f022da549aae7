#pragma once
#include "NewsStore.h"

#include <QSize>
#include <QStringList>

// The shipped content: news items as plain files (news/items/NNN.txt: title, picture file name, an
// empty line, then paragraphs separated by empty lines) with their pictures in news/pictures. An
// item's file name is its key: an import into a running feed updates the item of the same name.
namespace NewsContent {

struct Loaded {
    QList<NewsStore::News> items;
    QStringList problems; // one line per file that was left out, and why
};

Loaded load(const QString& contentDir);
// Parses one item file's text; nullopt (with `why`) when it lacks a title or a picture line.
std::optional<NewsStore::News> parseItem(const QString& text, QString* why);
// Paragraphs joined by "<br>"; a line break inside a paragraph becomes one blank.
QString joinParagraphs(const QStringList& lines);
// Width and height from a PNG or JPEG file's header; an invalid size when it is neither.
QSize pictureSize(const QByteArray& head);

} // namespace NewsContent
