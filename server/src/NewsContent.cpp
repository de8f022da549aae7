/*
 * Turns a content directory of text files and pictures into news items ready for an import. load()
 * takes the item files in name order, lets parseItem() split each into title, picture name and
 * body, and gets the dimensions from pictureSize(). A file that fails one of these steps goes into
 * the problem list and the loop carries on with the next. Nothing is kept between calls.
 */
#include "NewsContent.h"

#include <QDir>
#include <QFile>

namespace NewsContent {
namespace {
quint32 be16(const uchar* p) {
    return quint32(p[0]) << 8 | p[1];
}
quint32 be32(const uchar* p) {
    return be16(p) << 16 | be16(p + 2);
}
} // namespace

QSize pictureSize(const QByteArray& head) {
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const qsizetype n = head.size();
    // Width and height are the big-endian numbers at bytes 16 and 20, so 24 bytes are enough for a
    // PNG.
    if (n >= 24 && head.startsWith("\x89PNG\r\n\x1a\n") && head.mid(12, 4) == "IHDR")
        return QSize(int(be32(p + 16)), int(be32(p + 20)));
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return {};
    // JPEG: walk the marker segments to the first start-of-frame.
    for (qsizetype i = 2; i + 9 < n;) {
        if (p[i] != 0xFF) return {};
        const uchar marker = p[i + 1];
        // Extra 0xFF bytes may pad the space before a marker; step one byte and look again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone. Reading a length after one would misread the next segment.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const qsizetype length = be16(p + i + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // The height comes first, at i + 5. The loop condition i + 9 < n keeps these reads inside
        // the data.
        if (frame) return QSize(int(be16(p + i + 7)), int(be16(p + i + 5)));
        if (length < 2) return {};
        // The length counts its own two bytes but not the marker's: a length of 16 at i = 2 leads
        // to 20.
        i += 2 + length;
    }
    return {};
}

// The lines "a", "b", "", "", "c" give "a b<br>c": a run of empty lines makes one break.
QString joinParagraphs(const QStringList& lines) {
    QStringList paragraphs;
    QString current;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            if (!current.isEmpty()) paragraphs.append(current);
            current.clear();
        } else {
            current = current.isEmpty() ? line : current + u' ' + line;
        }
    }
    if (!current.isEmpty()) paragraphs.append(current);
    return paragraphs.join(QLatin1String("<br>"));
}

std::optional<NewsStore::News> parseItem(const QString& text, QString* why) {
    QString body = text;
    body.remove(u'\r');
    if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
    const QStringList lines = body.split(u'\n');
    NewsStore::News item;
    item.title = lines.value(0).trimmed();
    item.image = lines.value(1).trimmed();
    if (item.title.isEmpty()) return *why = QStringLiteral("no title on line 1"), std::nullopt;
    if (item.image.isEmpty() || item.image.contains(u'/') || item.image.contains(u'\\'))
        return *why = QStringLiteral("no picture file name on line 2"), std::nullopt;
    item.text = joinParagraphs(lines.mid(2));
    return item;
}

Loaded load(const QString& contentDir) {
    Loaded out;
    const QDir items(contentDir + QLatin1String("/news/items"));
    const QDir pictures(contentDir + QLatin1String("/news/pictures"));
    const QStringList files = items.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(items.filePath(name));
        QString why;
        if (!f.open(QIODevice::ReadOnly)) {
            out.problems.append(name + QLatin1String(": cannot be read"));
            continue;
        }
        const QByteArray bytes = f.readAll();
        const QString text = QString::fromUtf8(bytes);
        // Bytes that are not valid UTF-8 decode to replacement characters, so encoding the text
        // again gives different bytes.
        if (text.toUtf8() != bytes) {
            out.problems.append(name + QLatin1String(": not UTF-8"));
            continue;
        }
        auto item = parseItem(text, &why);
        if (!item) {
            out.problems.append(name + QLatin1String(": ") + why);
            continue;
        }
        QFile picture(pictures.filePath(item->image));
        // A JPEG whose frame header lies beyond the first 256 KB is reported as a problem.
        const QSize size =
            picture.open(QIODevice::ReadOnly) ? pictureSize(picture.read(256 * 1024)) : QSize();
        if (!size.isValid() || size.isEmpty()) {
            out.problems.append(name + QLatin1String(": picture ") + item->image +
                                QLatin1String(" is missing or not a PNG or JPEG file"));
            continue;
        }
        item->width = size.width();
        item->height = size.height();
        // Counts accepted items only: when the second of three files fails, the third gets
        // position 1.
        item->position = int(out.items.size());
        item->key = name;
        out.items.append(*item);
    }
    return out;
}

} // namespace NewsContent
